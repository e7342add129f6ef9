/*
 * Prepares the global state the printing tests start from and reads back what they printed. One
 * QApplication is created for the whole run, then SetUp empties the data, installs the scripted
 * dialogs and points the printer at a PDF in the test's own folder. The builders append to the
 * global arrays, which count from 1, and tracks must be added before routes. The PDF readers run
 * outside programs on the file, so the print job must have ended first.
 */
#include "fixture.h"

#include <QApplication>
#include <QLocale>

#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/printer/printer.h"
#include "print/printdata.h"

namespace {

class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // QApplication keeps references to argc and argv for as long as it lives, so they must be
    // static.
    static int argc = 1;
    static char name[] = "test_print";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    QLocale::setDefault(QLocale::c());
  }
};

// Registered during static initialization, before the tests run. GoogleTest takes ownership and
// deletes the object.
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

// Waits without a time limit. A program that cannot be started gives an empty text.
QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(-1)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

void PrintTest::SetUp() {
  Load_English_Texts();
  before = Install_Dialogs(&dialogs);
  WaypointCount = PointCount = TrackCount = 0;
  SelectedWaypointCount = SelectedPointCount = 0;
  Reset_Data_Arrays();
  SemiMajorAxis = 6378137;
  InverseFlattening = 298.257223563;
  CurrentDatum = 217;  // WGS 84, with the UTM grid
  CurrentGrid = 0;
  qlrlib::LoadSystemVars(0, 217);
  qlrlib::LoadSystemVars(10, 0);
  CoordinateFormat = QStringLiteral("dd.ddddd");
  BearingFormat = 0;
  LengthUnitName = QStringLiteral("km");
  LengthUnitFactor = 1000;
  ImperialUnits = 0;
  UtcOffsetMinutes = 0;
  DefaultFontName.clear();
  DialogValue = DialogValue2 = 0;
  DialogReal = {0, 0};
  printer::Reset_Printer();
  printer::Printer().SetOutputFile(pdf());
  dialogs.Answer_Printer_Setup([](QPrinter&) { return false; });
}

void PrintTest::TearDown() {
  // A test that stops at a failed ASSERT can leave a job open, so it is dropped here.
  printer::Printer().KillDoc();
  // `dialogs` dies with the fixture, so the previous handler must be back in place before that.
  Install_Dialogs(before);
}

QString PrintTest::Pdf_Text(const QString& file) {
  // -layout keeps the columns of a printed row on one text line, which the line searches rely on.
  return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

int PrintTest::Pdf_Pages(const QString& file) {
  const QString info = run(QStringLiteral("pdfinfo"), {file});
  for (const QString& line : info.split(u'\n'))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

QStringList Lines_With(const QString& text, const QString& part) {
  QStringList out;
  for (const QString& line : text.split(u'\n'))
    if (line.contains(part)) out << line;
  return out;
}

std::int32_t PrintTest::Add_Waypoint(const QString& name, double lat, double lon, float alt, std::int32_t time,
                                     const QString& comment) {
  // Grows before the count goes up, so the new index is within the arrays.
  if (WaypointCount + 1 >= WaypointGrowBound) Grow_Data_Arrays_To(WaypointCount + 50, PointCount);
  const size_t i = size_t(++WaypointCount);
  WaypointName[i] = name;
  WaypointComment[i] = comment;
  WaypointLat[i] = lat;
  WaypointLon[i] = lon;
  WaypointAltitude[i] = alt;
  WaypointTime[i] = time;
  WaypointIcon[i] = 18;
  WaypointStyleIndex[i] = 1;
  WaypointTextAngle[i] = 0;
  return WaypointCount;
}

void PrintTest::Add_Track(const QString& name, std::int32_t owner, const std::vector<P>& points) {
  while (TrackCount + 2 >= TrackGrowBound) Grow_Track_Arrays();
  ++TrackCount;
  // The name is filed under the owner number, not under TrackCount, and the two may differ.
  if (owner >= 0 && owner < TrackGrowBound) TrackName[size_t(owner)] = name;
  for (const P& p : points) {
    if (PointCount + 2 >= PointGrowBound) Grow_Data_Arrays_To(WaypointCount, PointCount + 500);
    const size_t i = size_t(++PointCount);
    PointLat[i] = p.lat, PointLon[i] = p.lon, PointAltitude[i] = p.alt, PointTime[i] = p.time;
    PointOwner[i] = owner;
  }
  // A 0 owner after the last point closes the run. The + 2 in the growth check keeps room for this
  // extra slot.
  PointOwner[size_t(PointCount + 1)] = 0;
}

void PrintTest::Add_Route(const QString& name, std::int32_t owner, const std::vector<P>& points, std::int16_t symbol,
                          std::int16_t style) {
  // Stops are numbered from 1 after the track points: with four of them, point 5 gets
  // RouteStops[1]. A track added later would break that match.
  const std::int32_t trackPoints = Track_Point_Count();
  for (const P& p : points) {
    if (PointCount + 2 >= PointGrowBound) Grow_Data_Arrays_To(WaypointCount, PointCount + 500);
    const size_t i = size_t(++PointCount);
    PointLat[i] = p.lat, PointLon[i] = p.lon, PointAltitude[i] = p.alt, PointTime[i] = p.time;
    PointOwner[i] = owner;
    RouteStopInfo& r = RouteStops[size_t(PointCount - trackPoints)];
    r.RouteName = name;
    r.Name = QStringLiteral("RP%1").arg(PointCount);
    r.Comment = QStringLiteral("stop");
    r.Symbol = symbol;
    r.Display = style;
  }
  PointOwner[size_t(PointCount + 1)] = 0;
}
