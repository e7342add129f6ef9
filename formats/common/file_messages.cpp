/*
 * Puts together the texts for failed reads and writes and shows them. Save errors end in the same
 * box as platform errors, while a damaged file gets one of two numbered messages, chosen by
 * comparing the data counts with those taken before the read.
 */
#include "formats/common/file_messages.h"

#include "core/data.h"
#include "lang/messages.h"
#include "lang/own_texts.h"
#include "platform/app/dialogs.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

void Show_File_Error(const QString& description) { Msg_Box(description, 0, QStringLiteral("GPS Quillorant")); }

void Show_Save_Error(const QString& description, bool readOnly) {
  const QString what = Own_Text(readOnly ? OwnText::FileReadOnly : OwnText::FileNotWritten);
  // The user knows the file by its own name, not by the hidden ones it is written under
  // first (".name.saving-1a2b3c4d", maybe one within another).
  static const QRegularExpression beside(QStringLiteral("/\\.([^/\\n]+)\\.saving-[0-9a-f]{8}"));
  QString shown = description;
  // Each pass takes off one layer of hidden naming, at most three: "/.a.txt.saving-1a2b3c4d"
  // becomes "/a.txt".
  for (int i = 0; i < 3 && shown.contains(beside); ++i) shown.replace(beside, QStringLiteral("/\\1"));
  Show_File_Error(shown.isEmpty() ? what : what + QStringLiteral("\n\n") + shown);
}

DataCounts DataCounts::Now() { return {PointCount, WaypointCount}; }

void Show_Damaged_File(const QString& path, long line, const DataCounts& before, const QString& reason) {
  QString place = Fault_Place_Text(QFileInfo(path).fileName(), line);
  if (!reason.isEmpty()) place += u'\r' + reason;
  const std::int64_t points = std::int64_t(PointCount) - before.points;
  const std::int64_t waypoints = std::int64_t(WaypointCount) - before.waypoints;
  if (points <= 0 && waypoints <= 0) {
    Show_Message(OwnMessage::DamagedFile, place);
    return;
  }
  // One count may have fallen while the other rose; the fallen one is told as 0.
  Show_Message(OwnMessage::ReadInPart,
               place + u'\r' + Read_Counts_Text(std::max<std::int64_t>(points, 0), std::max<std::int64_t>(waypoints, 0)));
}
