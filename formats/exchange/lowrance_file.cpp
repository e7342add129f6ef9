/*
 * Connects the Lowrance format code, which works on bytes in memory, with files and messages on
 * screen. Reading loads the file, merges it into the data and shows a message when the format code
 * returns a number other than 0. Writing builds the bytes, saves them and then lists what did not
 * fit.
 */
#include "formats/exchange/lowrance_file.h"

#include "core/program_state.h"
#include "formats/common/file_messages.h"
#include "formats/exchange/exchange_files.h"
#include "formats/exchange/lowrance_format.h"
#include "lang/messages.h"
#include "platform/app/dialogs.h"

bool Read_Lowrance_File(const QString& path, std::int32_t& lastTrack) {
  QByteArray bytes;
  if (!exchange::Read_File(path, bytes)) return false;
  // Taken before Read adds anything, so that the damage message can tell what this file
  // contributed.
  const DataCounts before = DataCounts::Now();
  const lowrance::ReadResult r = lowrance::Read(bytes, lastTrack);
  if (r.message == 10) {
    // A damaged file: what came before the fault stays, and the message says how much.
    Show_Damaged_File(path, 0, before);
    return false;
  }
  if (r.message != 0) {
    Show_Message(r.message, QString());
    return false;
  }
  return true;
}

bool Write_Lowrance_File(const QString& path) {
  lowrance::Omitted omitted;
  const QByteArray bytes = lowrance::Write(omitted);
  if (!exchange::Write_One_File(path, bytes)) return false;
  // Reported after the file is saved; leaving entries out does not count as failure.
  if (omitted.any()) {
    QStringList parts;
    if (omitted.routePoints) parts << QStringLiteral("%1 route points (more than 1000: no routes)").arg(omitted.routePoints);
    if (omitted.waypoints) parts << QStringLiteral("%1 waypoints").arg(omitted.waypoints);
    if (omitted.icons) parts << QStringLiteral("%1 icons").arg(omitted.icons);
    if (omitted.trackPoints) parts << QStringLiteral("%1 track points").arg(omitted.trackPoints);
    Msg_Box(QStringLiteral("The file holds what a Lowrance file can hold; these were left out:\n") + parts.join(u'\n'),
            MsgStyle::OkOnly + MsgStyle::Information, Product_Title());
  }
  return true;
}
