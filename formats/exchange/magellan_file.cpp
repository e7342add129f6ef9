/*
 * Joins the Magellan converter, which works on bytes in memory, to the disk and the user: a
 * non-zero message number is shown and becomes false.
 */
#include "formats/exchange/magellan_file.h"

#include "core/program_state.h"
#include "formats/common/file_messages.h"
#include "formats/exchange/exchange_files.h"
#include "formats/exchange/magellan_format.h"
#include "lang/messages.h"

bool Read_Magellan_File(const QString& path, std::int32_t& lastTrack, bool routeNameLayout) {
  QByteArray bytes;
  if (!exchange::Read_File(path, bytes)) return false;
  const std::int32_t message = magellan::Read(bytes, lastTrack, routeNameLayout);
  bytes.clear();
  if (message != 0) {
    Show_Message(message, QString());
    return false;
  }
  return true;
}

bool Write_Magellan_File(const QString& path, std::int32_t mask) {
  const magellan::Export e = magellan::Write(mask, path);
  if (!exchange::Write_Files(e.files, e.refusedNames)) return false;
  // Checked after the writing, so the files finished before the message arose are handed over as
  // well.
  if (e.message != 0) {
    Show_Message(e.message, QString());
    return false;
  }
  return true;
}
