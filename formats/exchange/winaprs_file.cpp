#include "formats/exchange/winaprs_file.h"

#include "commands/outside.h"
#include "core/program_state.h"
#include "editing/dialog_slots.h"
#include "formats/exchange/exchange_files.h"
#include "formats/exchange/winaprs_format.h"
#include "lang/messages.h"
#include "platform/app/dialogs.h"
#include "settings/variables.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

bool Is_Program_Map_File() {
  QFile f(CurrentFileName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  return winaprs::Is_Program_Map(f.read(158));
}

bool Read_WinAPRS_Map(std::int32_t lastTrack) {
  QByteArray bytes;
  if (!exchange::Read_Current_File(bytes)) return false;
  const auto choose = [](bool utm, const QString& extent) {
    const std::int16_t datum = CurrentDatum;
    CurrentDatum = 217;
    DialogSingle = utm ? 2 : 1;
    DialogText = extent;
    DialogReal = {0, 0};
    DialogValue2 = 0;
    DialogText3 = QStringLiteral("9999");
    DialogText2.clear();
    DialogShort = 2;
    Show_Form("importfile", Show::Modal);
    CurrentDatum = datum;
    winaprs::Choice c;
    c.datum = DialogValue2;
    if (c.datum == 99999) return c;
    QCoreApplication::processEvents();
    if (utm) {
      if (DialogText == extent) {
        // Without the import window nobody named the zone of the grid.
        Msg_Box(QStringLiteral("This map is in UTM coordinates; its zone must be chosen in the data import window, "
                               "which is not available."),
                MsgStyle::OkOnly + MsgStyle::Information, Product_Title());
        c.datum = 99999;
        return c;
      }
      c.zone = DialogText;
      c.grid = DialogShort;
      CurrentGrid = DialogShort;
    }
    return c;
  };
  const winaprs::ReadResult r = winaprs::Read(bytes, lastTrack, choose);
  if (r.message != 0 || r.truncated) {
    Show_Message(10, QString());
    return false;
  }
  return true;
}

bool Write_WinAPRS_Map() { return exchange::Write_One_File(CurrentFileName, winaprs::Write(QFileInfo(CurrentFileName).fileName())); }
