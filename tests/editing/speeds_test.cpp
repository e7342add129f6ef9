// Point information and the speeds report: the figures of a point and its track, the
// report's block and units, and lengths checked against GeographicLib's GeodSolve.

#include <QProcess>
#include <QStandardPaths>
#include <QTimeZone>
#include <cmath>

#include "core/geodesic.h"
#include "editing/speeds_report.h"
#include "maptools/fixture.h"

namespace {

class Speeds : public MapToolsTest {};

// The ellipsoidal distance by GeodSolve (WGS 84), or a negative value without the tool.
double geodDistance(double lat1, double lon1, double lat2, double lon2) {
  if (QStandardPaths::findExecutable("GeodSolve").isEmpty()) return -1;
  QProcess p;
  p.start("GeodSolve", {"-i", "-p", "9"});
  p.waitForStarted(-1);
  p.write(QString("%1 %2 %3 %4\n").arg(lat1, 0, 'f', 12).arg(lon1, 0, 'f', 12).arg(lat2, 0, 'f', 12).arg(lon2, 0, 'f', 12).toLatin1());
  p.closeWriteChannel();
  p.waitForFinished(-1);
  const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
  return f.size() == 3 ? f[2].toDouble() : -1;
}

TEST_F(Speeds, LengthsAgreeWithGeodSolveWithTheAltitudeLeg) {
  struct Case {
    double lat1, lon1, lat2, lon2;
    float alt1, alt2;
  };
  const Case cases[] = {{-23.5, -46.5, -23.52, -46.47, 0, 0},
                        {-23.5, -46.5, -23.51, -46.52, 700, 950},
                        {-23.9, -46.9, -23.9, -46.88, 10, 10}};
  for (const Case& c : cases) {
    Doc::clear();
    Doc::track({{c.lat1, c.lon1, c.alt1}, {c.lat2, c.lon2, c.alt2}});
    const double flat = geodDistance(c.lat1, c.lon1, c.lat2, c.lon2);
    if (flat < 0) GTEST_SKIP() << "GeodSolve is not installed";
    const double dh = double(c.alt2) - c.alt1;
    EXPECT_NEAR(Segment_Length_3D(2), std::sqrt(flat * flat + dh * dh), 0.001);
  }
}

TEST_F(Speeds, PointInformation) {
  // Track 1: 3 timed points; a lone point; a route.
  Doc::track({{-23.5, -46.5, 100, 1000}, {-23.51, -46.5, 200, 1100}, {-23.52, -46.5, 200, 1100 + 2592000}}, "Walk");
  Doc::track({{-23.6, -46.6, 0, 5000}}, "Lone");
  Doc::route({{-23.7, -46.7}, {-23.71, -46.7}}, "  Trip ");
  TrackPointInfo info;
  Get_Point_Info(1, info);  // the first point reports the segment after it
  EXPECT_EQ(info.IndexInTrack, 1);
  EXPECT_EQ(info.PointsInTrack, 3);
  EXPECT_EQ(info.Name, "Walk");
  EXPECT_EQ(info.Number, 1);
  EXPECT_EQ(info.Interval, 100);
  EXPECT_FLOAT_EQ(info.MeanAltitude, 150);
  EXPECT_NEAR(info.Bearing, 180, 1e-6);
  EXPECT_FLOAT_EQ(info.SegmentSpeed, info.SegmentLength / 100);
  EXPECT_EQ(info.Duration, 2592100);
  EXPECT_EQ(info.FirstDate, QDateTime(QDate(1989, 12, 31), QTime(0, 16, 40), QTimeZone::utc()));
  Get_Point_Info(3, info);  // exactly 30 days stays
  EXPECT_EQ(info.Interval, 2592000);
  PointTime[3] += 1;
  Forget_Track_Measures();
  Get_Point_Info(3, info);  // one second more gives no interval and no speed
  EXPECT_EQ(info.Interval, 0);
  EXPECT_EQ(info.SegmentSpeed, 0);
  // The lone point reports itself alone, not its neighbours.
  Get_Point_Info(4, info);
  EXPECT_EQ(info.Name, "Lone");
  EXPECT_EQ(info.PointsInTrack, 1);
  EXPECT_EQ(info.IndexInTrack, 0);
  EXPECT_EQ(info.SegmentLength, 0);
  EXPECT_EQ(info.TrackLength, 0);
  // A route point: its number, its trimmed name, no times.
  Get_Point_Info(6, info);
  EXPECT_EQ(info.Number, 1);
  EXPECT_EQ(info.Name, "Trip");
  EXPECT_EQ(info.Duration, 0);
  EXPECT_EQ(info.PointDate, No_Time_Date());
  // An untimed end: no interval, no speed.
  PointTime[2] = 0;
  Get_Point_Info(2, info);
  EXPECT_EQ(info.Interval, 0);
  // Out of range: the record is left alone.
  info.Name = "kept";
  Get_Point_Info(0, info);
  Get_Point_Info(PointCount + 1, info);
  EXPECT_EQ(info.Name, "kept");
}

TEST_F(Speeds, DurationsAndUnits) {
  const std::pair<std::int64_t, const char*> durations[] = {
      {59, "00:00:59"}, {3661, "01:01:01"}, {86400, "01  00:00:00"}, {90061, "01  01:01:01"}, {864000 * 12, "120  00:00:00"}};
  for (auto [s, text] : durations) EXPECT_EQ(Duration_Text(s), text);
  struct Unit {
    int16_t imperial;
    const char* length;
    double factor;
    const char* name;
  };
  const Unit units[] = {{0, "km", 3.6, "km/h"}, {-1, "mi", 3.6 / 1.609344, "mi/h"}, {-1, "nmi", 3.6 / 1.852, "kt"}};
  for (const Unit& u : units) {
    ImperialUnits = u.imperial;
    LengthUnitName = u.length;
    QString name;
    EXPECT_DOUBLE_EQ(Speed_In_Unit(10, name), 10 * u.factor);
    EXPECT_EQ(name, u.name);
  }
}

TEST_F(Speeds, ReportBlocksStandNewestFirst) {
  start(true);
  // 36 km/h over the first segment; an untimed point in the second segment does not make a
  // slowest speed.
  Doc::track({{-23.5, -46.5}, {-23.5, -46.5}}, "Other");
  Doc::track({{-23.5, -46.5, 0, 1000}, {-23.5, -46.5, 0, 1000}, {-23.5, -46.5, 0, 0}}, "Walk");
  PointLat[4] = -23.5 - 0.009;  // about 1 km south
  PointTime[4] = 1100;
  const double v = Segment_Length_3D(4) / 100 * 3.6;
  Doc::selectPoints({4});
  Report_Track_Speeds();
  EXPECT_EQ(calls_, QStringList{"Show:relatorio(modal)"});
  const QString first = ReportText;
  EXPECT_TRUE(first.startsWith("** Speeds in Walk **\r\n")) << first.toStdString();
  EXPECT_TRUE(first.contains("Segment Speed: " + QString::number(v, 'f', 1) + " km/h\r\n"));
  EXPECT_TRUE(first.contains("Segment Time: 00:01:40\r\n"));
  EXPECT_TRUE(first.endsWith("Total Time: 00:01:40\r\n\r\n"));
  // Two points of different tracks: the track with the smaller number; minimum and maximum.
  Doc::selectPoints({5, 2});
  Report_Track_Speeds();
  EXPECT_TRUE(ReportText.startsWith("** Speeds in Other **\r\n"));
  EXPECT_TRUE(ReportText.contains("Minimum Speed: 0.0 km/h"));
  EXPECT_TRUE(ReportText.endsWith(first));
  Doc::selectPoints({5, 4});
  Report_Track_Speeds();
  EXPECT_TRUE(ReportText.contains("Maximum Speed: " + QString::number(v, 'f', 1) + " km/h\r\nMinimum Speed: " +
                                  QString::number(v, 'f', 1) + " km/h"));
  // Nothing selected, or a route point: message 41 and no report.
  const QString before = ReportText;
  calls_.clear();
  Doc::selectPoints({});
  Report_Track_Speeds();
  Doc::route({{-23.6, -46.6}, {-23.61, -46.6}});
  Doc::selectPoints({7});
  Report_Track_Speeds();
  Doc::selectPoints({99});
  Report_Track_Speeds();
  EXPECT_EQ(ReportText, before);
  EXPECT_TRUE(calls_.isEmpty());
  EXPECT_EQ(dialogs_.shown().size(), 3u);
}

}  // namespace
