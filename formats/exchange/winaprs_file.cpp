/*
 * Connects the WinAPRS codec to files, the import window and messages. Reading loads the file and
 * passes the codec a callback, which it runs after checking the header to learn the datum and, for
 * UTM files, the zone and grid. Writing passes the codec the file name without its folder.
 */
#include "formats/exchange/winaprs_file.h"

#include "core/program_state.h"
#include "core/variables.h"
#include "formats/exchange/exchange_files.h"
#include "formats/exchange/winaprs_format.h"
#include "formats/importfile.h"
#include "lang/messages.h"
#include "platform/app/dialogs.h"
#include "platform/app/events.h"

#include <QFile>
#include <QFileInfo>

bool Is_Program_Map_File(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  return winaprs::Is_Program_Map(f.read(158));
}

bool Read_WinAPRS_Map(const QString& path, std::int32_t lastTrack) {
  QByteArray bytes;
  if (!exchange::Read_File(path, bytes)) return false;
  const auto choose = [](bool utm, const QString& extent) {
    const std::int16_t datum = CurrentDatum;
    // The window opens with datum 217, which the codec also takes when the answer is 0; the datum
    // in use is back before the answer is handled.
    CurrentDatum = 217;
    ImportRequest request;
    request.DialogSingle = utm ? 2 : 1;
    request.DialogText = extent;
    request.DialogFileName = QStringLiteral("9999");
    request.DialogValue3 = 2;
    const ImportResult answer = Show_Import_Window(request);
    CurrentDatum = datum;
    winaprs::Choice c;
    c.datum = answer.DialogValue2;
    if (answer.Cancelled()) return c;
    Paint_Pending();
    if (utm) {
      c.zone = answer.DialogText;
      c.grid = answer.DialogValue3;
      CurrentGrid = answer.DialogValue3;
    }
    return c;
  };
  // The codec advances this function's own copy of lastTrack. Records merged ahead of a cut-off
  // end stay in the data.
  const winaprs::ReadResult r = winaprs::Read(bytes, lastTrack, choose);
  if (r.message != 0 || r.truncated) {
    Show_Message(10, QString());
    return false;
  }
  return true;
}

bool Write_WinAPRS_Map(const QString& path) { return exchange::Write_One_File(path, winaprs::Write(QFileInfo(path).fileName())); }
