/*
 * Connects the OziExplorer format code to disk files, the datum window and the message boxes. A
 * read loads the whole file, hands the bytes to ozi::Read with chooseDatum as a callback, and
 * turns its message number into what the user sees. The sniffer picks one of three readers by the
 * first line, and the export passes the files built by ozi::Write on to be written.
 */
#include "formats/exchange/ozi_file.h"

#include "core/data.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "formats/common/file_messages.h"
#include "formats/exchange/exchange_common.h"
#include "formats/exchange/exchange_files.h"
#include "formats/exchange/magellan_file.h"
#include "formats/exchange/ozi_format.h"
#include "formats/exchange/pcx5_file.h"
#include "formats/importfile.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "core/main_window.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString ui(int n) { return size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

// The data import window asks for the file's datum; 0 (the window not filled) is WGS 84.
std::int32_t chooseDatum(const QString& datumLine) {
  ImportRequest request;
  request.DialogSingle = 1;
  request.DialogValue3 = 2;
  request.DialogFileName = QStringLiteral("9999");
  request.DialogText = ui(882) + QStringLiteral(": ") + datumLine + u'\n' + ui(883) + u':';
  return Show_Import_Window(request).DialogValue2;
}

}  // namespace

bool Read_OziExplorer_File(const QString& path, std::int32_t& lastTrack, bool addFileName) {
  QByteArray bytes;
  if (!exchange::Read_File(path, bytes)) return false;
  // The counts must be taken before ozi::Read. Message 10 covers both a file refused whole and one
  // that broke off, and only a changed point or waypoint count tells them apart.
  const DataCounts before = DataCounts::Now();
  const ozi::ReadResult r = ozi::Read(bytes, lastTrack, addFileName, QFileInfo(path).fileName(), chooseDatum);
  if (r.message == 10 && (PointCount != before.points || WaypointCount != before.waypoints)) {
    // Damaged after some records: they stay, and the message says the file came in part.
    Show_Damaged_File(path, 0, before);
    return false;
  }
  if (r.message != 0) {
    Show_Message(r.message, QString());
    return false;
  }
  return true;
}

bool Sniff_WPT_RTE_File(const QString& path, std::int32_t& lastTrack) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = f.read(4096);
  f.close();
  const std::vector<QString> lines = exchange::Split_Lines(head);
  if (lines.empty()) return false;
  // Padding to 11 characters and upper-casing make the test independent of case and of short
  // lines. A line that matches neither format goes to the PCX5 reader.
  const QString first = lines.front().left(11).leftJustified(11, u' ').toUpper();
  if (first == QLatin1String("OZIEXPLORER")) return Read_OziExplorer_File(path, lastTrack, false);
  const QString line = lines.front();
  if (line.contains(QLatin1String("PMGNTRK")) || line.contains(QLatin1String("PMGNWPL"))) return Read_Magellan_File(path, lastTrack, true);
  return Read_PCX5_File(path, lastTrack);
}

bool Write_OziExplorer_Files(const QString& path, std::int32_t mask) {
  const int dpi = int(Main_Window().Dpi_Y());
  const ozi::Export e = ozi::Write(mask, path, dpi);
  // Files finished before the export stopped are written first; only then does the message appear.
  if (!exchange::Write_Files(e.files, e.refusedNames)) return false;
  if (e.message != 0) {
    Show_Message(e.message, QString());
    return false;
  }
  return true;
}
