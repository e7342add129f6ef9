/*
 * Joins the GPX writer and reader to files on disk: writing replaces the file atomically and hands
 * its error back, while reading shows its own message on failure.
 */
#include "formats/exchange/gpx_file.h"

#include "core/data.h"
#include "core/dates.h"
#include "core/program_state.h"
#include "formats/common/file_messages.h"
#include "formats/exchange/gpx_format.h"
#include "platform/atomic_file.h"
#include "platform/xml_writer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QIODevice>

bool Write_GPX_File(const QString& path, std::uint8_t mask, bool selectedOnly, QString* error) {
  const std::int64_t now = QDateTime::currentSecsSinceEpoch() - GpsEpochUnix;
  // A clock that does not fit in positive 32-bit seconds is passed on as 0.
  const std::int32_t seconds = now > 0 && now < INT32_MAX ? std::int32_t(now) : 0;
  return Write_File_Atomically(
      path,
      [&](QIODevice& out, QString*) {
        XmlWriter w(&out);
        gpx::Write_Document(w, mask, selectedOnly, seconds);
        return w.Ok();
      },
      error);
}

std::uint8_t Read_GPX_File(const QString& path, std::uint8_t mask, bool* ok) {
  // Counted before the read, because a fault leaves part of the file's data in the arrays and the
  // damage message needs the earlier counts.
  const DataCounts before = DataCounts::Now();
  const gpx::ReadResult r = gpx::Read_Document(path, QFileInfo(path).size(), mask);
  if (ok) *ok = r.ok;
  if (!r.ok) {
    // What was read before a fault stays; the message says so.
    if (r.damaged) Show_Damaged_File(path, r.line, before, r.reason);
    else Show_File_Error(r.error);
    return 0;
  }
  return r.kindsRead;
}
