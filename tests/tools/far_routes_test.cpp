/*
 * Checks how waypoints far from the routes are selected, both through direct calls and through the
 * dialog. Each test fills the shared global arrays, runs the selection on a distance typed as
 * text, and reads the result back from SelectedWaypoints and SelectedWaypointCount. The distance
 * comes from the text and the unit setting, so ImperialUnits has to be set before the text is read
 * or the dialog is built. Hand-placed waypoints pin down the limits, and gpsbabel's arc filter
 * gives an independent answer on a larger grid.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

#include "core/data.h"
#include "core/variables.h"
#include "fixture.h"
#include "tools/far_routes.h"

namespace {

class FarRoutesTest : public ToolsTest {};

// The selection is 1-based: slot 0 is skipped, and slots beyond the count may hold stale numbers,
// so exactly SelectedWaypointCount entries are copied.
std::vector<int> selected() { return std::vector<int>(SelectedWaypoints.begin() + 1, SelectedWaypoints.begin() + 1 + SelectedWaypointCount); }

TEST_F(FarRoutesTest, TheDistanceIsReadInKilometresFromItsFirstThreeCharacters) {
  struct Case {
    int imperial;
    const char* typed;
    int km;
    // Clamping comes before conversion: 200 miles is cut to 125, and 125 * 1.609 gives 201 km.
    // "1000" loses its last digit and becomes 100, while "250" is cut to 200. A minus sign is
    // dropped from the value but stays in the text.
    const char* shown;
  } cases[] = {{1, "125", 201, "125"}, {1, "15", 24, "15"},   {1, "200", 201, "125"}, {0, "1000", 100, "100"},
               {0, "250", 200, "200"}, {0, "-30", 30, "-30"}, {0, "abc", 0, "abc"},   {0, "20.7", 20, "20."}};
  for (const Case& c : cases) {
    ImperialUnits = std::int16_t(c.imperial);
    // Read_Distance rewrites its argument to the text the box should show, so each case needs its
    // own copy.
    QString text = c.typed;
    EXPECT_EQ(FarFromRoutes::Read_Distance(text), c.km) << c.typed;
    EXPECT_EQ(text, c.shown);
  }
}

TEST_F(FarRoutesTest, AWaypointExactlyTheDistanceAwayIsFar) {
  Add_Route({{0, 0}, {0, 1}});
  // The latitude at which the great-circle distance to the equator turns from under 20 km
  // to 20 km or more, as the sphere of radius 6378.137 km gives it.
  const double k = 3.14159265358979 / 180;
  auto km = [k](double lat) {
    const double x = std::cos(lat * k);
    // This is the arc cosine written with atan, 2 * atan(1) being half of pi. The rounding matters
    // here, because the test looks for the exact double at which the result reaches 20. At
    // latitude 0 the root would be zero, but the search starts near 0.18 degrees.
    return (std::atan(-x / std::sqrt(1 - x * x)) + 2 * std::atan(1.0)) * 6378.137;
  };
  // The plain quotient lands within rounding of the limit. The first loop climbs to a value that
  // reaches 20 km, the second steps down while the next lower double still does, leaving
  // neighbours on either side of the limit.
  double lat = 20 / 6378.137 / k;
  while (km(lat) < 20) lat = std::nextafter(lat, 1.0);
  while (km(std::nextafter(lat, 0.0)) >= 20) lat = std::nextafter(lat, 0.0);
  Add_Waypoint(lat, 0.5);
  Add_Waypoint(std::nextafter(lat, 0.0), 0.5);
  Add_Waypoint(-0.1, 0.5);
  Add_Waypoint(0.1, 1.1);  // beyond the end by about 11 km, 11 km off the line
  // A quarter of a degree past the end of the route is about 28 km, so this one is far although it
  // lies just 11 km off the extended line.
  Add_Waypoint(0.1, 1.25);
  QString text = "20";
  EXPECT_EQ(FarFromRoutes::Select(text, false), 2);
  EXPECT_EQ(selected(), (std::vector<int>{1, 5}));
}

TEST_F(FarRoutesTest, TheBoxIsWidenedByTheDistanceOnTheGroundAndTheOrderStays) {
  // The track must not widen the box: if it counted, the upper edge would move from 60.68 to 60.78
  // and the second waypoint would fall inside.
  Add_Track({{60.55, 10.5}, {60.6, 10.6}});
  Add_Route({{60, 10}, {60.5, 11}});
  // 20 km: 0.18 degrees of latitude; of longitude 0.37 at the box's 60.68 degrees.
  const std::pair<double, double> at[] = {{60.6, 10.5}, {60.7, 10.5}, {60.2, 11.3}, {60.2, 11.45}, {59.85, 10.5}, {59.8, 10.5}};
  // The widened box spans about 59.82 to 60.68 in latitude and 9.63 to 11.37 in longitude. The
  // waypoints come in pairs, one just inside and one just outside the north, east and south edges,
  // so the even numbers are selected.
  for (const auto& [la, lo] : at) Add_Waypoint(la, lo);
  QString text = "20";
  EXPECT_EQ(FarFromRoutes::Select(text, true), 3);
  EXPECT_EQ(selected(), (std::vector<int>{2, 4, 6}));
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(WaypointName[size_t(i)], QStringLiteral("W%1").arg(i));
    EXPECT_EQ(WaypointLat[size_t(i)], at[i - 1].first);
  }
}

TEST_F(FarRoutesTest, TheDialogReportsMissingRoutesOrWaypoints) {
  struct Case {
    bool route, waypoint;
    const char* label2;
    const char* label3;
  } cases[] = {{false, true, "*** No Routes! ***", "*** No Routes! ***"},
               {true, false, "*** No Waypoints! ***", "*** No Waypoints! ***"},
               {false, false, "*** No Waypoints! ***", "*** No Routes! ***"}};
  for (const Case& c : cases) {
    SetUp();
    Add_Track({{0, 0}, {0, 1}});
    if (c.route) Add_Route({{0, 0}, {0, 1}});
    if (c.waypoint) Add_Waypoint(1, 1);
    // A leftover selection is planted so that the zero below shows that building the dialog clears
    // it, without a click.
    SelectedWaypointCount = 1;
    Macro d;
    EXPECT_EQ(d.windowTitle(), "Select Wpts far from Routes");
    EXPECT_EQ(d.Label2->text(), c.label2);
    EXPECT_EQ(d.Label3->text(), c.label3);
    EXPECT_FALSE(d.Command1->isEnabled());
    EXPECT_EQ(SelectedWaypointCount, 0);
  }
}

TEST_F(FarRoutesTest, TheDialogSelectsAndCountsWithItsDefaults) {
  for (int imperial : {0, 1}) {
    SetUp();
    ImperialUnits = std::int16_t(imperial);
    Add_Route({{0, 0}, {0, 1}});
    Add_Waypoint(0.1, 0.5);
    Add_Waypoint(3, 0.5);
    Macro d;
    d.show();
    EXPECT_EQ(d.Combo1->currentText(), imperial ? "15" : "20");
    EXPECT_EQ(d.Combo1->count(), imperial ? 12 : 13);
    EXPECT_TRUE(d.Label1->text().endsWith(imperial ? "< mi >" : "< km >"));
    d.Combo1->setEditText("1000");
    d.Command1->click();
    EXPECT_EQ(d.Combo1->currentText(), "100");
    EXPECT_EQ(d.Label2->text(), "Selected Waypoints : 1");
    EXPECT_EQ(d.Label3->text(), "Non selected Waypoints : 1");
    EXPECT_EQ(selected(), std::vector<int>{2});
    // The first waypoint is about 11 km from the route, beyond both 5 km and 5 miles (8 km). A
    // count of 2 also shows that a new run replaces the earlier selection.
    d.Combo1->setEditText("5");
    d.Command1->click();
    EXPECT_EQ(d.Label2->text(), "Selected Waypoints : 2");
  }
}

// Waypoints on a grid around a bent route, leaving out those within 10 % of the distance
// and those beside a route point, where the two measures of "near" part.
void gridFixture(ToolsTest& t, double lat0, std::vector<std::pair<double, double>> route, double dkm,
                 QString& gpx) {
  // Kilometres per degree of longitude and latitude, for a flat map around lat0. At 60 degrees a
  // degree of longitude shrinks to about 55.7 km.
  const double k = 3.14159265358979 / 180, kx = 111.32 * std::cos(lat0 * k), ky = 110.57;
  auto plane = [&](double la, double lo) { return std::pair<double, double>{(lo) * kx, (la - lat0) * ky}; };
  gpx = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
  int n = 0;
  for (double la = lat0 - 0.6; la <= lat0 + 1.3; la += 0.04)
    for (double lo = -0.6; lo <= 1.6; lo += 0.04) {
      const auto [wx, wy] = plane(la, lo);
      double best = 1e9, vertex = 1e9;
      for (size_t s = 0; s + 1 < route.size(); ++s) {
        const auto [ax, ay] = plane(route[s].first, route[s].second);
        const auto [bx, by] = plane(route[s + 1].first, route[s + 1].second);
        const double len2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
        // The clamp keeps the nearest point on the segment itself, between its ends. Successive
        // route points must differ, or len2 is zero.
        const double u = std::clamp(((wx - ax) * (bx - ax) + (wy - ay) * (by - ay)) / len2, 0.0, 1.0);
        best = std::min(best, std::hypot(wx - ax - u * (bx - ax), wy - ay - u * (by - ay)));
      }
      for (const auto& [rla, rlo] : route) {
        const auto [vx, vy] = plane(rla, rlo);
        vertex = std::min(vertex, std::hypot(wx - vx, wy - vy));
      }
      // For 20 km this drops waypoints 18 to 22 km from the line or less than 32 km from a route
      // point.
      if ((best > 0.9 * dkm && best < 1.1 * dkm) || vertex < 1.6 * dkm) continue;
      t.Add_Waypoint(la, lo);
      // Counted only for waypoints that are kept, so that the W names in the GPX match those in
      // the arrays.
      ++n;
      gpx += QStringLiteral("<wpt lat=\"%1\" lon=\"%2\"><name>W%3</name></wpt>\n").arg(la, 0, 'f', 9).arg(lo, 0, 'f', 9).arg(n);
    }
  gpx += "<rte><name>R</name>\n";
  for (const auto& [la, lo] : route) gpx += QStringLiteral("<rtept lat=\"%1\" lon=\"%2\"/>\n").arg(la, 0, 'f', 9).arg(lo, 0, 'f', 9);
  gpx += "</rte>\n</gpx>\n";
}

TEST_F(FarRoutesTest, TheSelectionIsWhatTheArcFilterKeepsFarFromTheRoute) {
  if (QStandardPaths::findExecutable("gpsbabel").isEmpty()) GTEST_SKIP() << "gpsbabel not installed";
  for (double lat0 : {0.0, 60.0}) {
    SCOPED_TRACE(lat0);
    SetUp();
    const std::vector<std::pair<double, double>> route{
        {lat0, 0}, {lat0 + 0.5, 0.3}, {lat0 + 0.2, 0.7}, {lat0 + 0.8, 1.0}};
    QString gpx;
    gridFixture(*this, lat0, route, 20, gpx);
    Add_Route(route);
    ASSERT_GT(WaypointCount, 200);
    QTemporaryDir dir;
    QFile in(dir.filePath("fx.gpx"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(gpx.toUtf8());
    // Closing flushes the buffered text, so gpsbabel reads a complete file.
    in.close();
    QProcess p;
    p.start("gpsbabel", {"-i", "gpx", "-f", in.fileName(), "-x", "arc,rte,distance=20K,exclude", "-o", "gpx", "-F",
                         dir.filePath("far.gpx")});
    ASSERT_TRUE(p.waitForFinished(-1));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile out(dir.filePath("far.gpx"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QString kept = QString::fromUtf8(out.readAll());
    QSet<QString> expected;
    // The name must directly follow the opening tag, which fits because the fixture gives its
    // waypoints neither elevation nor time.
    const QRegularExpression re("<wpt[^>]*>\\s*<name>(W\\d+)</name>");
    for (auto it = re.globalMatch(kept); it.hasNext();) expected.insert(it.next().captured(1));
    QString text = "20";
    FarFromRoutes::Select(text, false);
    QSet<QString> ours;
    for (int w : selected()) ours.insert(WaypointName[size_t(w)]);
    // Both bounds keep the comparison meaningful: a filter that kept nearly nothing or nearly
    // everything would prove little.
    EXPECT_GT(expected.size(), 10);
    EXPECT_LT(expected.size(), WaypointCount - 10);
    EXPECT_EQ(ours, expected);
  }
}

}  // namespace
