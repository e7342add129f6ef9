/*
 * Turns a position into a web map address, writes the current map out for an earth viewer, finds
 * and opens the reference guide, and builds the upgrade page address. A map address runs from the
 * chosen source's template through datum change and shifts to placeholder replacement, then a
 * check before the browser gets it. Several steps work through program-wide state: the grid, the
 * coordinate format and the chosen map source. The grid and the format are changed for a moment
 * and put back, so code added between must not leave early.
 */
#include "commands/links.h"
#include "qlr_version.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>
#include <cmath>
#include <vector>

#include "commands/commands.h"
#include "core/data.h"
#include "formats/exchange/kml_file.h"
#include "maptools/tools.h"
#include "core/coordinates.h"
#include "core/geodesic.h"
#include "core/library.h"
#include "core/plane.h"
#include "core/platform_routines.h"
#include "core/program_state.h"
#include "core/text.h"
#include "platform/app/desktop.h"
#include "platform/vb.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "mainwindow/about.h"
#include "core/live_state.h"
#include "platform/app/dialogs.h"
#include "settings/internet_sources.h"
#include "core/variables.h"

using namespace vb;

std::uint32_t UpgradeCheckConstant = 0x51A7C0DEu;

namespace {

// Value of a control tag, its letter in any case: the text from after "<X=" up to the next
// ">". False when the tag is missing or not closed.
bool tagValue(const QString& text, QChar letter, QString& value) {
  // The value starts three characters on, past "<", the letter and "=": "<D=12>" gives "12".
  const qsizetype open = text.indexOf(QStringLiteral("<") + letter + QStringLiteral("="), 0, Qt::CaseInsensitive);
  if (open < 0) return false;
  const qsizetype close = text.indexOf(QLatin1Char('>'), open + 3);
  if (close < 0) return false;
  value = text.mid(open + 3, close - open - 3);
  return true;
}

// A number that CInt can't convert becomes 0, which the datum test in Fill_Map_Template rejects
// like a missing one.
int16_t toInt16(double v) {
  int16_t n = 0;
  return CInt(v, n) ? n : 0;
}

// The figures after the point of a value rounded to six places, "." and no trailing zeros;
// empty when it has none.
QString decimals(double value) {
  // The fixed six places guarantee a point, so the loop stops there and never eats zeros of the
  // whole part: 100 becomes "100.", then "100", and the result is empty. The sign and whole part
  // are dropped, so -23.5 gives ".5".
  QString t = QString::number(value, 'f', 6);
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  const qsizetype dot = t.indexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : t.mid(dot).left(7);
}

QString whole(double value) { return QString::number(static_cast<long long>(Fix(value))); }

// Whole degrees keep the sign of a position under one degree south or west, so that the
// degrees and their decimals side by side still name it.
QString wholeDegrees(double value) {
  // For -0.25 this gives "-0", which with ".25" reads -0.25; plain truncation would give "0" and
  // move the point across the equator or Greenwich.
  return value < 0 && Fix(value) == 0 ? QStringLiteral("-0") : whole(value);
}

// Moves the point in place by the distance in the tag. The sign of the value picks the bearing, so
// the distance itself is passed as positive. A missing, zero or non-finite value leaves the point
// alone.
void shift(const QString& tmpl, QChar letter, double positive, double negative, double& lat, double& lon) {
  QString value;
  if (!tagValue(tmpl, letter, value)) return;
  const double m = Val(value);
  if (m == 0 || !std::isfinite(m)) return;
  Point_At_Distance(lon, lat, std::fabs(m), m > 0 ? positive : negative);
  Clamp_Coordinates(lon, lat);
}

// Removes every closed tag that starts with the given text. An unclosed one ends the loop and
// stays in the text; without that exit the search would find it again forever.
void removeTags(QString& text, const QString& tag) {
  for (;;) {
    const qsizetype open = text.indexOf(tag);
    if (open < 0) return;
    const qsizetype close = text.indexOf(QLatin1Char('>'), open);
    if (close < 0) return;
    text.remove(open, close - open + 1);
  }
}

// Fills the <X=, <Y= and <Z= placeholders named by a three-character grid code. Each grid is made
// current in turn because the conversion and the name lookup take no grid argument, so the user's
// own grid has to be put back at the end.
void replaceGridValues(QString& text, double lat, double lon) {
  const int16_t savedGrid = CurrentGrid;
  try {
    for (int16_t g = 0; g <= MaxGridIndex; ++g) {
      if (g == 1) continue;  // the user grid has no placeholders
      CurrentGrid = g;
      Load_System_Vars(10, g);
      double northing = lat, easting = lon;
      QString zone;
      Convert_Geo_To_Grid(northing, easting, zone);
      // A zone of "---" marks a point the grid gives no position for: both coordinates are written
      // as 0, while the zone placeholder still receives the dashes.
      if (zone == QLatin1String("---")) northing = easting = 0;
      char code[4] = {' ', ' ', ' ', 0};
      qlrlib::GridName(0, code);
      const QString c = QString::fromLatin1(code, 3);
      text.replace(QStringLiteral("<X=") + c + QStringLiteral(">"), whole(easting));
      text.replace(QStringLiteral("<Y=") + c + QStringLiteral(">"), whole(northing));
      text.replace(QStringLiteral("<Z=") + c + QStringLiteral(">"), zone);
    }
  } catch (const qlrlib::LibraryError&) {
    // Without the library the grid placeholders stay as written.
  }
  // Placed after the catch so that it runs both when the loop completes and when the library fails
  // halfway through.
  CurrentGrid = savedGrid;
  Load_System_Vars(10, savedGrid);
}

bool openOwnFile(const QString& path) {
  const QFileInfo fi(path);
  if (!fi.isFile()) return false;
  const QUrl url = QUrl::fromLocalFile(fi.canonicalFilePath());
  return Current_Desktop().Open_Url(url);
}

// Qt keeps override cursors on a stack, so each call here needs exactly one toolPointer(true)
// later.
void hourglass() {
  QCoreApplication::processEvents();
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void toolPointer(bool restore) {
  if (restore) QApplication::restoreOverrideCursor();
  MostraMouse();
}

}  // namespace

QString Fill_Map_Template(const QString& address, double lat, double lon) {
  QString text = address;
  QString value;
  // lat and lon are the function's own copies, so the datum change and the shifts never reach the
  // caller. The datum comes first, since the shifts and all the figures must start from the
  // converted point.
  if (tagValue(text, QLatin1Char('D'), value)) {
    const int16_t n = toInt16(Val(value));
    if (n >= 1 && n < MaxDatumIndex && n != CurrentDatum) {
      try {
        qlrlib::ConvDatum(&lat, &lon, CurrentDatum, n);
      } catch (const qlrlib::LibraryError&) {
      }
    }
  }
  Clamp_Coordinates(lon, lat);
  // Shifts are worked on the ellipsoid, whatever the display's grid.
  const QString savedFormat = CoordinateFormat;
  CoordinateFormat = QStringLiteral("dd.ddddd");
  shift(text, QLatin1Char('H'), 90, 270, lat, lon);
  shift(text, QLatin1Char('V'), 0, 180, lat, lon);
  CoordinateFormat = savedFormat;

  // Works on the absolute value; the sign is carried by the degrees alone. For -46.6325 the
  // minutes are 37.95, giving m1 "37", m2 ".95" and s1 "57".
  auto sexagesimal = [](double v, QString& m1, QString& m2, QString& s1) {
    const double a = std::fabs(v);
    const double minutes = (a - std::floor(a)) * 60;
    double wholeMinutes = std::floor(minutes);
    double seconds = (minutes - wholeMinutes) * 60;
    const QString d = decimals(minutes);
    m2 = d.isEmpty() ? QStringLiteral(".0") : d;
    // Floating-point noise can turn a whole minute such as 33 into 32 minutes and 59.999999
    // seconds; this carries it back to 33 and 0. m2 agrees, because its rounding to six places
    // yields ".0".
    if (seconds >= 59.99999) {
      seconds = 0;
      wholeMinutes += 1;
    }
    m1 = QString::number(static_cast<long long>(wholeMinutes));
    s1 = QString::number(static_cast<long long>(RoundEven(seconds)));
  };
  QString ym1, ym2, ys1, xm1, xm2, xs1;
  sexagesimal(lat, ym1, ym2, ys1);
  sexagesimal(lon, xm1, xm2, xs1);
  const QString yd3 = decimals(lat), xd3 = decimals(lon);
  const std::pair<const char*, QString> values[] = {
      {"<Y=D1>", QString::number(lat, 'f', 6)}, {"<X=D1>", QString::number(lon, 'f', 6)},
      {"<Y=D2>", wholeDegrees(lat)},            {"<X=D2>", wholeDegrees(lon)},
      {"<Y=D3>", yd3.isEmpty() ? QStringLiteral("0") : yd3},
      {"<X=D3>", xd3.isEmpty() ? QStringLiteral("0") : xd3},
      {"<Y=M1>", ym1}, {"<X=M1>", xm1}, {"<Y=M2>", ym2}, {"<X=M2>", xm2}, {"<Y=S1>", ys1}, {"<X=S1>", xs1},
  };
  for (const auto& [placeholder, v] : values) text.replace(QLatin1String(placeholder), v);

  // The fixed placeholders are gone by now, so what remains can only be a grid's. Without any, the
  // pass over all grids and its switching of shared state is spared.
  if (text.contains(QLatin1String("<Z=")) || text.contains(QLatin1String("<Y=")) || text.contains(QLatin1String("<X=")))
    replaceGridValues(text, lat, lon);
  // These tags steer the calculation and have no place in the address. They go last, because their
  // values are read from this same text above.
  for (const char* tag : {"<D=", "<H=", "<V="}) removeTags(text, QLatin1String(tag));
  text.replace(QChar(0x00A7), QLatin1Char('|'));
  return text;
}

QString Internet_Map_Address(double latitude, double longitude) {
  for (const InternetSource& source : Read_Internet_Sources()) {
    // With no source chosen yet, the first in the list is taken and remembered for later calls. A
    // chosen id that is no longer listed gives an empty address, and Open_Internet_Map then does
    // nothing.
    if (InternetMapSource == 0) InternetMapSource = source.id;
    if (source.id == InternetMapSource) return Fill_Map_Template(source.storedTemplate, latitude, longitude);
  }
  return QString();
}

void Open_Internet_Map(double latitude, double longitude) {
  const QString address = Internet_Map_Address(latitude, longitude);
  if (address.isEmpty()) return;
  // The templates come from a file anyone can edit: only web addresses go to the browser,
  // and they go percent-encoded.
  const QUrl url(address, QUrl::TolerantMode);
  // The encoded text is both what is tested and what is opened, so the two can't differ.
  const QString encoded = url.isValid() ? url.toString(QUrl::FullyEncoded) : QString();
  if (encoded.isEmpty() || !Is_Safe_Internet_Url(encoded)) {
    Show_Message(51, QString());
    return;
  }
  Open_Document(encoded);
}

bool Open_Google_Earth() {
  hourglass();
  bool opened = false;
  const QString folder = TempFolder.endsWith(QLatin1Char('/')) ? TempFolder : TempFolder + QLatin1Char('/');
  const QString file = folder + (LiveSource != 0 ? QStringLiteral("link.kml") : QStringLiteral("temp.kml"));
  if (LiveSource != 0) {
    Write_Realtime_KML(file, 0, 0, 0, true);
  } else {
    // The writer gets a separate copy of the name, so file still holds the path that is tested and
    // opened below.
    QString target = file;
    Write_KML_File(target, true, CurrentImage);  // the viewer file carries the current image
  }
  if (!TempFolder.isEmpty() && QFileInfo(file).isFile()) {
    opened = openOwnFile(file);
    // The viewer's site is offered only when the file exists but could not be opened. The result
    // stays false even if the user goes there.
    if (!opened && Show_Message(116, QString()) == MsgAnswer::Ok) Open_Document(EarthViewerSite);
  }
  toolPointer(true);
  return opened;
}

QStringList Reference_Guide_Folders() {
  // The program folder first (a guide the user put there), then the guide that comes with
  // the program: beside it, or in the data folder of the installed tree.
  QStringList folders;
  const QString own = Program_Folder_Prefix();
  if (!own.isEmpty()) folders << own;
  const QString shipped = QString::fromLocal8Bit(qgetenv("QLR_GUIDE_DIR"));
  if (!shipped.isEmpty()) {
    folders << shipped;
  } else {
    const QString program = QCoreApplication::applicationDirPath();
    // A program in /usr/bin also looks in /usr/share/qlr. Either branch adds a folder, so the list
    // is never empty, and Open_Reference_Guide relies on that when it takes the last one.
    folders << program << QDir::cleanPath(program + QStringLiteral("/../share/qlr"));
  }
  return folders;
}

// Folder order outranks language: with only ref_guide_en.pdf in the first folder and
// ref_guide_pt.html in the second, "pt" still gets the English guide. Within one folder the asked
// language wins, otherwise the first document by name.
QString Find_Reference_Guide(const QStringList& folders, const QString& language) {
  const QString own = QStringLiteral("ref_guide_") + language + u'.';
  for (const QString& folder : folders) {
    const QDir dir(folder);
    QString first;
    // Only documents: a program placed under that name is never started.
    for (const QString& name : dir.entryList({QStringLiteral("ref_guide_*.*")}, QDir::Files, QDir::Name)) {
      // Only the part after the last point counts, so ref_guide_en.pdf.sh is passed over.
      const QString suffix = QFileInfo(name).suffix().toLower();
      if (suffix != QLatin1String("pdf") && suffix != QLatin1String("html") && suffix != QLatin1String("htm")) continue;
      if (name.startsWith(own, Qt::CaseInsensitive)) return dir.filePath(name);
      if (first.isEmpty()) first = dir.filePath(name);
    }
    if (!first.isEmpty()) return first;
  }
  return QString();
}

QString Reference_Guide_Language() { return CurrentLanguage == 2 ? QStringLiteral("pt") : QStringLiteral("en"); }

bool Open_Reference_Guide() {
  const QStringList folders = Reference_Guide_Folders();
  const QString guide = Find_Reference_Guide(folders, Reference_Guide_Language());
  if (guide.isEmpty()) {
    // No wait cursor has been set on this path, so there is none to take off the stack.
    toolPointer(false);
    // Said, not silent: F1 must never just do nothing. The place named is where the
    // program's own guide belongs.
    const QString expected = QStringLiteral("ref_guide_") + Reference_Guide_Language() + QStringLiteral(".html");
    Show_Message(OwnMessage::GuideNotFound, QDir::toNativeSeparators(QDir(folders.back()).filePath(expected)));
    return false;
  }
  hourglass();
  const bool opened = openOwnFile(guide);
  if (!opened && Show_Message(134, QString()) == MsgAnswer::Ok) Open_Document(GuideReaderSite);
  toolPointer(true);
  return opened;
}

QString Upgrade_Page_Address(const QDateTime& now) {
  const bool portuguese = Get_System_Language_Name() == QLatin1String("Portuguese") ||
                          UI_Text(3) == QString::fromUtf8("Portugu\u00eas");
  // Seconds since 1970 in UTC, from the clock's own zone rather than the offset setting.
  const auto id = static_cast<int32_t>(now.toSecsSinceEpoch());
  // XOR with the same constant turns pos back into id. The result is read as signed, so it can
  // appear in the address as a negative number.
  const auto pos = static_cast<int32_t>(static_cast<uint32_t>(id) ^ UpgradeCheckConstant);
  // The "?" is dropped because setQuery supplies its own.
  QUrl url(UpgradePageAddress.endsWith(QLatin1Char('?')) ? UpgradePageAddress.chopped(1) : UpgradePageAddress);
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("lang"), portuguese ? QStringLiteral("port") : QStringLiteral("eng"));
  query.addQueryItem(QStringLiteral("id"), QString::number(id));
  query.addQueryItem(QStringLiteral("pos"), QString::number(pos));
  query.addQueryItem(QStringLiteral("sid"), QStringLiteral("2"));
  query.addQueryItem(QStringLiteral("ver"), QStringLiteral(QLR_PROGRAM_VERSION ".%1;").arg(Program_Revision()));
  url.setQuery(query);
  return url.toString(QUrl::FullyEncoded);
}

void OpenUpgradePage() { Open_Document(Upgrade_Page_Address(QDateTime::currentDateTime())); }
