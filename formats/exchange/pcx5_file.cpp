/*
 * Joins the PCX5 codec to disk and screen: reading loads the whole file and shows the codec's
 * failure as a numbered message or as a text, writing takes the version from the options window
 * and passes the codec's bytes to the atomic writer.
 */
#include "formats/exchange/pcx5_file.h"

#include "core/program_state.h"
#include "formats/common/file_messages.h"
#include "formats/common/text_format_common.h"
#include "formats/exchange/exchange_window.h"
#include "formats/exchange/pcx5.h"
#include "formats/exchange/pcx5_format.h"
#include "lang/messages.h"
#include "core/main_window.h"
#include "platform/atomic_file.h"
#include "platform/app/events.h"

#include <QFile>

bool Read_PCX5_File(const QString& path, std::int32_t& lastTrack) {
  textfile::Progress::Report(0);
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    Show_File_Error(f.errorString());
    return false;
  }
  const QByteArray bytes = f.readAll();
  const pcx5_codec::ReadResult r = pcx5_codec::Read(bytes, lastTrack);
  if (r.message != 0) {
    Show_Message(r.message, r.extra);
    return false;
  }
  if (!r.error.isEmpty()) {
    Show_File_Error(r.error);
    return false;
  }
  return true;
}

bool Write_PCX5_File(const QString& path) {
  {
    // The inner block destroys the window before Paint_Pending runs and the data are formatted.
    pcx5 window(Main_Window().Owner());
    exchange::Show_Modal(window);
  }
  Paint_Pending();
  QString error;
  if (Write_File_Atomically(path, pcx5_codec::Write(Pcx5ExportVersion), &error)) return true;
  Show_Save_Error(error);
  return false;
}
