// Cell edits by view and column: what is stored, refused or put back.

#include <QProcess>
#include <QStandardPaths>
#include <cmath>

#include "core/data.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/variables.h"
#include "fixture.h"
#include "table/columns.h"
#include "table/validate.h"

namespace {

class ValidateTest : public TableTest {
 protected:
  // Types the text into the cell as the editor would and commits it; gives the cell text.
  QString Edit(std::int32_t row, std::int32_t col, const QString& text) {
    FlexGridModel& g = sheet.grid;
    g.SetCurrent(row, col);
    TableCellOldText = g.Text();
    g.SetText(text);
    Validate_Cell(sheet);
    return g.TextMatrix(row, col);
  }
  void Show(std::uint8_t view, std::int32_t first = 1) {
    TableView = view;
    if (view == 0) Fill_Waypoint_Rows(sheet);
    else if (view <= 2) Fill_Point_Rows(sheet, first);
    else if (view == 3) Fill_Track_Rows(sheet);
    else Fill_Route_Rows(sheet);
  }
};

QString vb_angle(std::int16_t tenths) { return QString::number(tenths / 10.0, 'f', 1); }

struct Case {
  const char* typed;
  double stored;       // the value afterwards
  const char* cell;    // the cell afterwards: nullptr = the typed text stays
};

TEST_F(ValidateTest, WaypointNumbersByRole) {
  Add_Waypoint(10, 20);
  WaypointIcon[1] = 48;
  Show(0);
  const Case icons[] = {{"12abc", 12, nullptr}, {"abc", 0, nullptr}, {"-5", 5, nullptr},  {"274", 5, nullptr},
                        {"273", 273, nullptr},  {"100000", 273, "273"}};
  for (const Case& c : icons) {
    SCOPED_TRACE(c.typed);
    const QString cell = Edit(1, 7, c.typed);
    EXPECT_EQ(WaypointIcon[1], c.stored);
    EXPECT_EQ(cell, c.cell ? QString(c.cell) : QString(c.typed));
    sheet.grid.SetTextMatrix(1, 7, QString::number(WaypointIcon[1]));
  }
  const Case altitudes[] = {{"abc", 0, "0.000"}, {"", 0, "0.000"}, {"60000", 0, nullptr}, {"50000", 50000, nullptr},
                            {"-12.5", -12.5, nullptr}};
  for (const Case& c : altitudes) {
    SCOPED_TRACE(c.typed);
    sheet.grid.SetTextMatrix(1, 4, Table_Altitude_Text(WaypointAltitude[1]));
    const QString cell = Edit(1, 4, c.typed);
    EXPECT_FLOAT_EQ(WaypointAltitude[1], float(c.stored));
    EXPECT_EQ(cell, c.cell ? QString(c.cell) : QString(c.typed));
    WaypointAltitude[1] = 0;
  }
  AltitudeUnitName = "ft";
  Edit(1, 4, "1000");
  EXPECT_NEAR(WaypointAltitude[1], 304.8, 1e-4);
  const Case angles[] = {{"270", -900, nullptr}, {"-200", 1600, nullptr}, {"360", 0, nullptr},
                         {"361", 0, nullptr},    {"12.34", 123, nullptr}, {"x", 123, "12.3"}};
  for (const Case& c : angles) {
    SCOPED_TRACE(c.typed);
    sheet.grid.SetTextMatrix(1, 9, vb_angle(WaypointTextAngle[1]));
    const QString cell = Edit(1, 9, c.typed);
    EXPECT_EQ(WaypointTextAngle[1], c.stored);
    EXPECT_EQ(cell, c.cell ? QString(c.cell) : QString(c.typed));
  }
}

TEST_F(ValidateTest, WaypointTextsStylesAndDates) {
  Add_Waypoint(10, 20, "Name");
  Show(0);
  Edit(1, 1, "");
  EXPECT_EQ(WaypointName[1], "Name");  // refused
  Edit(1, 1, "   ");
  EXPECT_EQ(WaypointName[1], "   ");  // kept as typed
  Edit(1, 1, QString(300, 'n'));
  EXPECT_EQ(WaypointName[1].size(), 255);
  Edit(1, 6, "  note  ");
  EXPECT_EQ(WaypointComment[1], "note");
  // The style column names a kind; the waypoint gets a style of that kind.
  for (int kind : {3, 0, 2}) {
    Edit(1, 8, QString::number(kind));
    EXPECT_EQ(WaypointStyles[size_t(WaypointStyleIndex[1])].DisplayMode, kind);
  }
  const std::int16_t before = WaypointStyleIndex[1];
  Edit(1, 8, "4");
  EXPECT_EQ(WaypointStyleIndex[1], before);

  UtcOffsetMinutes = 180;
  EXPECT_EQ(Edit(1, 5, "30/Dec/1989 21:00:10"), "30/Dec/1989 21:00:10");
  EXPECT_EQ(WaypointTime[1], 10);
  EXPECT_EQ(Edit(1, 5, Table_Date_Text(123456789)), Table_Date_Text(123456789));  // the shown form reads back
  EXPECT_EQ(WaypointTime[1], 123456789);
  UtcOffsetMinutes = 0;
  // Ten seconds before the clock starts: refused, not stored as 10.
  EXPECT_EQ(Edit(1, 5, "30/Dec/1989 23:59:50"), "30/Dec/1989 23:59:50");
  EXPECT_EQ(WaypointTime[1], 123456789);
  sheet.grid.SetTextMatrix(1, 5, "old");
  EXPECT_EQ(Edit(1, 5, "no date"), "old");
  EXPECT_EQ(WaypointTime[1], 123456789);
  // The address columns keep what was typed and write nothing.
  EXPECT_EQ(Edit(1, 10, "typed"), "typed");
  EXPECT_EQ(DataModified, -1);
}

TEST_F(ValidateTest, PositionsInDegreesAndInTheGrid) {
  Add_Waypoint(10.123456789012, 20.987654321098);
  Add_Waypoint(-9999, -9999);
  Show(0);
  // The untouched coordinate keeps its full precision.
  Edit(1, 2, "11");
  EXPECT_EQ(WaypointLat[1], 11);
  EXPECT_EQ(WaypointLon[1], 20.987654321098);
  Edit(1, 3, "181");
  EXPECT_EQ(WaypointLon[1], 20.987654321098);
  // A latitude beside an empty longitude: stored, the waypoint still without a position.
  Edit(2, 2, "5");
  EXPECT_EQ(WaypointLat[2], 5);
  EXPECT_EQ(WaypointLon[2], -9999);

  CoordinateFormat = "UTM";
  WaypointLat[1] = -23;
  WaypointLon[1] = -45;
  Show(0);
  const QString zone = sheet.grid.TextMatrix(1, 2);
  const double north = sheet.grid.TextMatrix(1, 4).toDouble();
  Edit(1, 4, QString::number(north + 1000, 'f', 3));
  EXPECT_NEAR(WaypointLat[1], -23 + 1000 / 110800.0, 2e-4);
  const double lat = WaypointLat[1];
  sheet.grid.SetTextMatrix(1, 2, "---");
  Edit(1, 4, QString::number(north + 5000, 'f', 3));
  EXPECT_EQ(WaypointLat[1], lat);
  EXPECT_FALSE(zone.isEmpty());
}

TEST_F(ValidateTest, TracklogAndRouteFields) {
  Add_Points(1, {{0, 0}, {0, 1}}, "A");
  Add_Points(RouteOwnerBase + 1, {{1, 0}, {1, 1}}, "R");
  Add_Points(RouteOwnerBase + 2, {{2, 0}, {2, 1}}, "S");
  Show(3);
  const Case styles[] = {{"12", 1, nullptr}, {"0", 1, nullptr}, {"9", 9, nullptr}, {"17", 17, nullptr},
                         {"16", 17, nullptr}, {"32", 32, nullptr}, {"-3", 3, nullptr}};
  for (const Case& c : styles) {
    SCOPED_TRACE(c.typed);
    Edit(1, 2, c.typed);
    EXPECT_EQ(TrackStyle[1], c.stored);
  }
  ImperialUnits = 1;
  Edit(1, 4, "10");
  EXPECT_NEAR(TrackDisplayLimit[1], 16.09, 1e-4);
  Edit(1, 4, "5001");
  EXPECT_NEAR(TrackDisplayLimit[1], 16.09, 1e-4);
  Edit(1, 3, "-65280");
  EXPECT_EQ(TrackColour[1], 65280);
  Edit(1, 1, "  ");
  EXPECT_EQ(TrackName[1], "");
  EXPECT_TRUE(TrackListStale);
  EXPECT_EQ(Edit(1, 5, "99"), "2");  // a computed column gets its text back

  Show(4);
  Edit(2, 1, "");
  EXPECT_EQ(RouteStops[3].RouteName, "S");
  Edit(2, 1, " New ");
  EXPECT_EQ(RouteStops[3].RouteName, "New");
  EXPECT_EQ(RouteStops[4].RouteName, "New");
  EXPECT_EQ(RouteStops[1].RouteName, "R");
  EXPECT_TRUE(RouteListStale);

  // The route-point style stores the index of a style of the typed kind.
  Show(2, 3);
  Edit(1, 7, "3");
  const std::int16_t d = RouteStops[1].Display;
  ASSERT_GT(d, 0);
  EXPECT_EQ(WaypointStyles[size_t(d)].DisplayMode, 3);
  Show(2, 3);
  EXPECT_EQ(sheet.grid.TextMatrix(1, 7), "3");
  Edit(1, 6, "0");
  EXPECT_EQ(RouteStops[1].Symbol, 0);
  Edit(1, 1, "");
  EXPECT_EQ(RouteStops[1].Name, "P3");
}

// GeodSolve's answers: "-i lat1 lon1 lat2 lon2" gives azi1 azi2 s12; direct gives lat2 lon2 azi2.
std::vector<double> Geod(const QStringList& args, const QString& input) {
  QProcess p;
  p.start(QStringLiteral("GeodSolve"), args);
  p.write(input.toLatin1() + "\n");
  p.closeWriteChannel();
  p.waitForFinished(-1);
  std::vector<double> values;
  for (const QString& v : QString::fromLatin1(p.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts))
    values.push_back(v.toDouble());
  return values;
}

TEST_F(ValidateTest, LengthAndAzimuthAgreeWithGeodSolveAndMoveThePoint) {
  if (QStandardPaths::findExecutable("GeodSolve").isEmpty()) GTEST_SKIP() << "GeodSolve not installed";
  Add_Points(1, {{-22.9, -43.2, 100}, {-22.7, -42.9, 100}, {-22.6, -42.8, 100}});
  Show(1);
  const std::vector<double> inv = Geod({"-i", "-p", "9"}, "-22.9 -43.2 -22.7 -42.9");
  ASSERT_EQ(inv.size(), 3u);
  EXPECT_NEAR(sheet.grid.TextMatrix(2, 5).toDouble(), inv[2] / 1000, 0.0005);
  EXPECT_NEAR(sheet.grid.TextMatrix(2, 6).toDouble(), inv[0], 1e-6);

  struct Move {
    const char* length;
    const char* azimuth;
    float rise;       // metres above the previous point
    bool accepted;
    double metres;    // the horizontal distance GeodSolve is asked for
  };
  const Move moves[] = {
      {"100", "45", 0, true, 100000},
      {"100", "200.5", 600, true, std::sqrt(100000.0 * 100000.0 - 600.0 * 600.0)},
      {"1000", "10", 0, true, 1000000},
      {"0.1", "10", 200, false, 0},
      {"1000.001", "10", 0, false, 0},
      {"12", "not an angle", 0, true, 12000},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.length);
    PointLat[2] = -22.7;
    PointLon[2] = -42.9;
    PointAltitude[2] = 100 + m.rise;
    Show(1);
    sheet.grid.SetTextMatrix(2, 6, m.azimuth);
    const QString old = sheet.grid.TextMatrix(2, 5);
    const QString cell = Edit(2, 5, m.length);
    if (!m.accepted) {
      EXPECT_EQ(cell, old);
      EXPECT_EQ(PointLat[2], -22.7);
      continue;
    }
    const double az = QString(m.azimuth).toDouble();
    const std::vector<double> dir = Geod({"-p", "9"}, QStringLiteral("-22.9 -43.2 %1 %2").arg(az, 0, 'f', 6).arg(m.metres, 0, 'f', 6));
    ASSERT_EQ(dir.size(), 3u);
    const std::vector<double> gap = Geod({"-i", "-p", "9"}, QStringLiteral("%1 %2 %3 %4").arg(dir[0], 0, 'f', 12).arg(dir[1], 0, 'f', 12)
                                                               .arg(PointLat[2], 0, 'f', 12).arg(PointLon[2], 0, 'f', 12));
    ASSERT_EQ(gap.size(), 3u);
    EXPECT_LT(gap[2], 0.001);
    // The row shows the new segment, and the next row the one after it.
    EXPECT_NEAR(sheet.grid.TextMatrix(2, 1).toDouble(), PointLat[2], 1e-9);
    // Beyond 6 degrees the shown length is measured in UTM pieces, not on the ellipsoid.
    const double shown = Slope_Length(m.metres, 0, m.rise) / 1000;
    EXPECT_NEAR(sheet.grid.TextMatrix(2, 5).toDouble(), shown, 0.0006 + (m.metres > 600000 ? shown * 1e-4 : 0));
    EXPECT_NE(sheet.grid.TextMatrix(3, 5), "");
  }
  // The first row has no segment to edit.
  Show(1);
  EXPECT_EQ(Edit(1, 5, "5"), "");
  EXPECT_EQ(PointLat[1], -22.9);
}

}  // namespace
