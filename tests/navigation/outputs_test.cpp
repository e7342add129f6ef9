// What navigation leaves outside the program, checked by other programs: the autosave
// file (gzip), the live position for the globe viewer (temp.kml), and the heading.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "files/open_dispatch.h"
#include "nav_fixture.h"
#include "navigation/live_trail.h"
#include "platform/app/dialogs.h"
#include "support/absent_window.h"
#include "support/fake_dispatch_link.h"
#include "support/installed_formats.h"

namespace {

// Drives the navigation tick with made-up fixes and lets separate command-line programs judge the
// files and the heading it leaves. Fix() loads the global live-fix variables, moves the test clock
// on and runs one tick; the results are then read from globals or from disk and compared with what
// gzip, xmllint, gpsbabel or GeodSolve print. Each test calls Start_Navigation() before its first
// fix and sets the global intervals and switches it depends on.
struct ToolRun {
  int code = -1;
  QString out;
};

// Runs a program to its end, with no time limit. A code of -1 means that it did not start or did
// not exit normally, so a check against 0 fails in those cases too.
ToolRun tool(const QString& program, const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(-1)) return {};
  if (!input.isEmpty()) p.write(input);
  // A program that reads its input to the end, as GeodSolve does, finishes only once this channel
  // is closed; without it the unlimited wait below would never return.
  p.closeWriteChannel();
  p.waitForFinished(-1);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

class OutputsTest : public NavTest {
 protected:
  AbsentWindow window_;  // no main window: the readers' progress goes nowhere
  FakeDispatchLink link_;
  InstalledFormats formats_;
  QTemporaryDir dir;
  ScriptedDialogs dialogs;
  // Declared after dialogs and built on it, so it is destroyed first: members go in reverse order.
  std::unique_ptr<ScopedDialogs> scoped;
  int ticks = 0;
  QStringList messages() const {
    QStringList texts;
    for (const auto& s : dialogs.shown()) texts << s.message.text;
    return texts;
  }
  void SetUp() override {
    NavTest::SetUp();
    scoped = std::make_unique<ScopedDialogs>(dialogs);
    // The slash is needed because file names are appended directly, as in TempFolder + "temp.kml".
    TempFolder = dir.path() + u'/';
  }
  void Fix(double lat, double lon, float altitude = 0) {
    LiveFixLat = lat;
    LiveFixLon = lon;
    LiveAltitude = altitude;
    // ticks makes each fix time later than the last even if Gps(utc) gives the same second for two
    // calls half a second apart.
    LiveFixTime = Gps(utc) + ticks;
    LiveFixNew = -1;
    ++ticks;
    clock.now += 0.5;
    utc = utc.addMSecs(500);
    Run_Navigation_Tick();
  }
};

TEST_F(OutputsTest, AGzipAutosaveIsAGzipFileOurReaderTakesBack) {
  WaypointCount = 1;
  Grow_Data_Arrays_To(1, 0);
  WaypointName[1] = QStringLiteral("BASE");
  WaypointLat[1] = -23.5, WaypointLon[1] = -46.6;
  AutoSaveInterval = 5;
  // Not in the temporary folder, which a new document empties.
  QTemporaryDir data;
  AutoSaveFile = data.filePath(QStringLiteral("auto.gz"));
  CurrentFileName = data.filePath(QStringLiteral("mine.qlr"));
  LiveSource = 2;
  Start_Navigation();
  // The 120 fixes move the clock on by 60 seconds, many times the autosave interval of 5.
  for (int i = 0; i < 120; ++i) Fix(-23.5 + i * 1e-4, -46.6);  // past one full trail
  ASSERT_TRUE(QFile::exists(AutoSaveFile)) << messages().join(u'|').toStdString();
  // Autosaving must not take over the name of the open document.
  EXPECT_EQ(CurrentFileName, data.filePath(QStringLiteral("mine.qlr")));
  const ToolRun t = tool(QStringLiteral("gzip"), {QStringLiteral("-t"), AutoSaveFile});
  EXPECT_EQ(t.code, 0) << t.out.toStdString();

  const std::int32_t points = PointCount;
  Stop_Navigation();
  Reset_Data_Arrays();
  // Memory is emptied first, so whatever the checks below find can only have come from the file.
  PointCount = WaypointCount = TrackCount = 0;
  ASSERT_TRUE(Open_Data_File(OpenRequest{{AutoSaveFile}, true}, false)) << messages().join(u'|').toStdString();
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointName[1], QStringLiteral("BASE"));
  EXPECT_GT(PointCount, 1);
  // The file dates from some earlier tick, so it may hold fewer points than memory did at the end,
  // but never more.
  EXPECT_LE(PointCount, points);
  AutoSaveInterval = 0;
}

TEST_F(OutputsTest, TheLivePositionForTheGlobeIsKmlThatOthersRead) {
  EarthRefresh = 1;
  double keptLat = 0, keptLon = 0;
  const QString kml = TempFolder + QStringLiteral("temp.kml");
  // The live position as it was when the file last changed.
  QByteArray written;
  // The file need not change on every tick, so the last fix is not always the one in it. Comparing
  // the contents after each tick keeps the position that belongs to the latest change.
  auto fix = [&](double lat, double lon) {
    Fix(lat, lon, 760);
    QFile f(kml);
    const QByteArray now = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (now != written) written = now, keptLat = LivePositionLat, keptLon = LivePositionLon;
  };
  LiveSource = 2;
  Start_Navigation();
  fix(-23.5, -46.6);
  EarthFollowOn = -1;
  for (int i = 1; i <= 8; ++i) fix(-23.5 + i * 1e-4, -46.6 + i * 2e-4);
  EarthFollowOn = 0;
  ASSERT_TRUE(QFile::exists(kml));
  const ToolRun lint = tool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), kml});
  EXPECT_EQ(lint.code, 0) << lint.out.toStdString();
  const ToolRun babel = tool(QStringLiteral("gpsbabel"), {QStringLiteral("-w"), QStringLiteral("-i"), QStringLiteral("kml"), QStringLiteral("-f"), kml,
                                                      QStringLiteral("-o"), QStringLiteral("unicsv"), QStringLiteral("-F"), QStringLiteral("-")});
  ASSERT_EQ(babel.code, 0) << babel.out.toStdString();
  const QStringList lines = babel.out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 2) << babel.out.toStdString();
  const QStringList head = lines[0].split(u',');
  const QStringList row = lines[1].split(u',');
  const int la = int(head.indexOf(QStringLiteral("Latitude"))), lo = int(head.indexOf(QStringLiteral("Longitude")));
  ASSERT_GE(la, 0);
  ASSERT_GE(lo, 0);
  // Still 0 if no change of the file was ever noticed; the comparisons below would then mean
  // nothing.
  EXPECT_NE(keptLat, 0);
  EXPECT_NEAR(row.value(la).toDouble(), keptLat, 1e-6);
  EXPECT_NEAR(row.value(lo).toDouble(), keptLon, 1e-6);
  Stop_Navigation();
}

// The heading between two accepted fixes is the geodesic's azimuth at the first of them
// (fixes a few metres apart; across the antimeridian the course is taken on the sphere).
TEST_F(OutputsTest, TheHeadingAgreesWithGeodSolve) {
  struct Case {
    double lat1, lon1, lat2, lon2;
  } cases[] = {{-23.5, -46.6, -23.49, -46.6},   {-23.5, -46.6, -23.5, -46.59}, {10, 20, 9.999, 19.998},
               {60, 5, 60.001, 5.003},           {-0.0005, 179.9, 0.0005, 179.9001}, {45, 0, 44.99, -0.02}};
  LiveSource = 2;
  Start_Navigation();
  for (const Case& c : cases) {
    Fix(c.lat1, c.lon1);
    Fix(c.lat2, c.lon2);
    // Makes sure the second fix was accepted; otherwise LiveHeading would belong to an earlier
    // pair.
    ASSERT_EQ(LivePositionLat, c.lat2);
    const ToolRun g = tool(QStringLiteral("GeodSolve"), {QStringLiteral("-i"), QStringLiteral("-p"), QStringLiteral("9")},
                       QStringLiteral("%1 %2 %3 %4\n").arg(c.lat1, 0, 'f', 9).arg(c.lon1, 0, 'f', 9).arg(c.lat2, 0, 'f', 9).arg(c.lon2, 0, 'f', 9).toLatin1());
    const QStringList v = g.out.split(u' ', Qt::SkipEmptyParts);
    ASSERT_GE(v.size(), 3) << g.out.toStdString();
    double azimuth = v[0].toDouble();
    // GeodSolve gives the azimuth from -180 to 180. The third case runs south-west, so about -117
    // becomes 243.
    if (azimuth < 0) azimuth += 360;
    double ours = LiveHeading;
    // Due north may come out on either side of 0. With ours at 359.99996 and an azimuth of 0, ours
    // becomes -0.00004 and the difference is small again.
    if (std::fabs(ours - azimuth) > 180) ours += ours < azimuth ? 360 : -360;
    EXPECT_NEAR(ours, azimuth, 1e-4) << c.lat1 << " " << c.lon1 << " -> " << c.lat2 << " " << c.lon2;
  }
  Stop_Navigation();
}

}  // namespace
