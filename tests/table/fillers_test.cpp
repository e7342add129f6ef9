// The five views' headers and rows, built from the data arrays without a window.

#include <map>

#include "core/data.h"
#include "core/styles.h"
#include "core/variables.h"
#include "fixture.h"
#include "table/columns.h"

namespace {

using FillersTest = TableTest;

// The view, format and grid are globals, so each case sets them before the build. In the format
// string | parts the columns, < aligns left and ^ centres. With UTM three position columns replace
// two and the later ones move right, while view 3, which has no positions, keeps its layout.
TEST_F(FillersTest, HeaderFormatTexts) {
  struct Case {
    std::uint8_t view;
    const char* format;
    std::int16_t grid;
    const char* expected;
  };
  const Case cases[] = {
      {0, "dd.ddddd", 0, "^|<Name|<Latitude|<Longitude|<Altitude|<Date|<Comments|<Icon|<Style|<Angle|<Address|<Map|<Distance"},
      {0, "UTM", 3, "^|<Name|<Zone|<Y|<X|<Altitude|<Date|<Comments|<Icon|<Style|<Angle|<Address|<Map|<Distance"},
      {1, "UTM", 0, "^|<Zone|<Easting|<Northing|<Altitude|<Date|<Length(km)|<Azimuth/Grid|<Speed|<Address|<Map|<Distance"},
      {2, "dd mm'", 0, "^|<Name|<Latitude|<Longitude|<Altitude|<Comments|<Icon|<Style|<Length(km)|<Azimuth/Grid|<Address|<Map|<Distance"},
      {3, "UTM", 0, "^|<Tracklog Name|<Style|<Color|<Scale (km)|<Points|<Length(km)|<Start Date|<End Date|<Total Time"},
      {4, "dd.ddddd", 0, "^|<Route Name|<Points|<Length(km)|<Start|<End"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TableView = c.view;
    CoordinateFormat = QString::fromLatin1(c.format);
    CurrentGrid = c.grid;
    Build_Headers(sheet);
    EXPECT_EQ(sheet.grid.FormatString(), QString::fromLatin1(c.expected));
    // The waypoint view has 13 columns with dd.ddddd and 14 with UTM, so Last_Column must take the
    // format into account although it is passed the view alone.
    EXPECT_EQ(sheet.grid.Cols(), Last_Column(c.view) + 1);
    EXPECT_EQ(sheet.grid.ColAlignment(0), FlexGridModel::Align::Centre);
  }
}

TEST_F(FillersTest, CellTexts) {
  // Time 0 means no date. Time 1 is one second into 31 December 1989, and the offset of 180
  // minutes is subtracted, which gives 21:00:01 on the day before.
  EXPECT_EQ(Table_Date_Text(0), "00/00/00 00:00:00");
  UtcOffsetMinutes = 180;
  EXPECT_EQ(Table_Date_Text(1), "30/Dec/1989 21:00:01");
  AltitudeUnitName = "ft";
  EXPECT_EQ(Table_Altitude_Text(100), "328.084");
  // Days appear from 86400 seconds on, with at least two digits, and are not folded into months or
  // years: 400 * 86400 + 61 gives 400 days, one minute and one second.
  const std::map<std::int64_t, const char*> totals = {
      {0, "00:00:00"}, {3599, "00:59:59"}, {86400, "01  00:00:00"}, {90000, "01  01:00:00"},
      {29 * 86400 + 1, "29  00:00:01"}, {2592000, "30  00:00:00"}, {400 * 86400 + 61, "400  00:01:01"}};
  for (const auto& [t, text] : totals) EXPECT_EQ(Total_Time_Text(t), text) << t;
}

// The name is trimmed, the angle of -900 tenths becomes -90.0 and style index 4 shows as 3. An
// index out of range shows 2. A waypoint without a latitude keeps its row, with just its number in
// it.
TEST_F(FillersTest, WaypointRowsAndMarks) {
  Add_Waypoint(-22.5, -43.25, "  First ");
  WaypointAltitude[1] = 12.5f;
  WaypointTextAngle[1] = -900;
  WaypointIcon[1] = 18;
  WaypointStyleIndex[1] = 4;  // the text-box style
  WaypointComment[1] = "line 1\r\nline 2";
  Add_Waypoint(-9999, -43, "lost");
  Add_Waypoint(10, 20, "x");
  WaypointStyleIndex[3] = 999;  // no such style
  TableView = 0;
  Fill_Waypoint_Rows(sheet);
  const FlexGridModel& g = sheet.grid;
  ASSERT_EQ(g.Rows(), 4);
  EXPECT_EQ(Row_Cells(g, 1), QStringList({"1", "First", "-22.5", "-43.25", "12.500", "00/00/00 00:00:00",
                                          "line 1\r\nline 2", "18", "3", "-90.0"}));
  EXPECT_EQ(Row_Cells(g, 2), QStringList({"2"}));
  EXPECT_EQ(g.TextMatrix(3, 8), "2");
  // The address columns, 10 to 12, are marked even on the row without a position, while column 9,
  // Angle, is not.
  EXPECT_EQ(g.CellBackColor(2, 10), kYellowMark);
  EXPECT_EQ(g.CellBackColor(2, 12), kYellowMark);
  EXPECT_EQ(g.CellBackColor(2, 9), FlexGridModel::NoColour);
  EXPECT_TRUE(sheet.toolbarEnabled);
  EXPECT_EQ(g.Row, 1);
  EXPECT_EQ(g.Col, 0);
  EXPECT_EQ(sheet.editorText, "1");

  // Nothing to show: the header row only and the toolbar off.
  WaypointCount = 0;
  Fill_Waypoint_Rows(sheet);
  // The count of 2 is the header and one blank row, so Rows() - 1 is not the number of waypoints
  // here.
  EXPECT_EQ(g.Rows(), 2);
  EXPECT_TRUE(Row_Cells(g, 1).isEmpty());
  EXPECT_FALSE(sheet.toolbarEnabled);
}

// Longitude -45 is the central meridian of zone 23, so the easting must be 500000. Northings south
// of the equator count down from 10000000. The zone makes the waypoint row 11 cells long instead
// of 10.
TEST_F(FillersTest, GridFormatAddsTheZoneColumn) {
  CoordinateFormat = "UTM";
  Add_Waypoint(-23, -45, "W");
  Add_Points(1, {{-23, -45, 10}, {-23, -44.99, 10}});
  TableView = 0;
  Fill_Waypoint_Rows(sheet);
  const QStringList w = Row_Cells(sheet.grid, 1);
  ASSERT_EQ(w.size(), 11);
  EXPECT_EQ(w[2], "23K");
  EXPECT_NEAR(w[3].toDouble(), 500000, 1);
  EXPECT_NEAR(w[4].toDouble(), 7456562, 200);
  EXPECT_EQ(w[5], "0.000");
  TableView = 1;
  Fill_Point_Rows(sheet, 1);
  const QStringList p = Row_Cells(sheet.grid, 2);
  ASSERT_EQ(p.size(), 9);
  EXPECT_EQ(p[1], "23K");
  EXPECT_EQ(p[4], "10.000");
  // 0.01 degree of longitude is about 1.113 km at the equator and shrinks with the cosine of 23
  // degrees to 1.025.
  EXPECT_EQ(p[6], "1.025");
  EXPECT_EQ(sheet.grid.CellBackColor(2, 6), kBlueMark);
  EXPECT_EQ(sheet.grid.CellBackColor(2, 8), kYellowMark);
}

// A segment needs a position at both ends. Rows 1 and 4 get five cells, row 1 for want of a point
// before it and row 4 because point 3 is blank; row 5 has its segment again. Points 1 and 2 share
// a time, so their speed must not be a division by zero.
TEST_F(FillersTest, PointRowsSegmentsAndGaps) {
  Add_Points(1, {{0, 0, 0, 100}, {0, 0.01, 0, 100}, {-9999, -9999}, {0, 0.02, 0, 200}, {0, 0.03, 0, 210}});
  Add_Points(2, {{5, 5}});
  TableView = 1;
  Fill_Point_Rows(sheet, 1);
  const FlexGridModel& g = sheet.grid;
  ASSERT_EQ(g.Rows(), 6);  // one tracklog only
  EXPECT_EQ(TableFirstPoint, 1);
  // The 6 counts the points of both tracklogs, five and one, while the grid shows the first alone.
  EXPECT_EQ(TableTrackPointCount, 6);
  EXPECT_EQ(Row_Cells(g, 1).size(), 5);  // no segment on the first row
  QStringList second = Row_Cells(g, 2);
  ASSERT_EQ(second.size(), 8);
  EXPECT_EQ(second[5], "1.113");
  EXPECT_NEAR(second[6].toDouble(), 90, 1e-9);
  EXPECT_EQ(second[7], "0.00km/h");  // the same time twice
  EXPECT_EQ(Row_Cells(g, 3), QStringList({"3"}));
  EXPECT_EQ(Row_Cells(g, 4).size(), 5);  // after a point without a position
  EXPECT_EQ(Row_Cells(g, 5).size(), 8);
  EXPECT_EQ(g.CellBackColor(1, 5), kBlueMark);
  EXPECT_EQ(g.CellBackColor(1, 6), kBlueMark);
  EXPECT_EQ(g.CellBackColor(1, 7), kYellowMark);
  EXPECT_EQ(PointOwner[size_t(PointCount) + 1], 0);

  // A single point in all the data shows no rows.
  PointCount = 1;
  Fill_Point_Rows(sheet, 1);
  EXPECT_EQ(g.Rows(), 2);
  EXPECT_FALSE(sheet.toolbarEnabled);
}

TEST_F(FillersTest, RoutePointsAndRoutesGeneral) {
  Add_Points(1, {{1, 1}, {1, 1.001}});
  Add_Points(RouteOwnerBase + 1, {{0, 0, 0}, {0, 0, 30}, {0, 0.01, 30}}, "   ");
  Add_Points(RouteOwnerBase + 2, {{2, 2}, {2, 2.01}}, "");
  RouteStops[1].Symbol = 0;
  // Style cells show Display less one, so 4 gives 3. Both -1 and the first index past the last
  // style give 2.
  RouteStops[1].Display = -1;
  RouteStops[2].Display = 4;
  RouteStops[3].Display = std::int16_t(WaypointStyleCount + 1);
  TableView = 2;
  Fill_Point_Rows(sheet, 3);
  const FlexGridModel& g = sheet.grid;
  ASSERT_EQ(g.Rows(), 4);
  EXPECT_EQ(TableTrackPointCount, 2);
  EXPECT_EQ(Row_Cells(g, 1), QStringList({"1", "P3", "0", "0", "0.000", "", "48", "2"}));
  EXPECT_EQ(g.TextMatrix(2, 7), "3");
  EXPECT_EQ(g.TextMatrix(2, 8), "0.030");  // the climb alone
  EXPECT_EQ(g.TextMatrix(3, 6), "7");
  EXPECT_EQ(g.TextMatrix(3, 7), "2");

  TableView = 4;
  Fill_Route_Rows(sheet);
  ASSERT_EQ(g.Rows(), 3);
  // The length adds the segments: 0.030 km of climb and 1.113 km along the equator.
  EXPECT_EQ(Row_Cells(g, 1), QStringList({"1", "", "3", "1.143", "P3", "P5"}));  // a name of blanks shows empty
  // An empty name is shown as Route, unlike one made of blanks.
  EXPECT_EQ(g.TextMatrix(2, 1), "Route");
  EXPECT_EQ(g.Col, 1);
  EXPECT_EQ(g.CellBackColor(1, 2), kYellowMark);
  EXPECT_EQ(g.CellBackColor(1, 1), FlexGridModel::NoColour);
}

// ImperialUnits converts the scale, 16.09 km to 10 miles, but not the lengths: 0.002 degrees of
// longitude stay 0.223 km. The total is the last time less the first, 2592000 seconds or 30 days,
// although the middle point has no time.
TEST_F(FillersTest, TracklogsGeneral) {
  Add_Points(1, {{0, 0, 0, 0}, {0, 0, 30, 0}}, " Climb ");
  Add_Points(2, {{1, 1, 0, 1000}, {1, 1.001, 0, 0}, {1, 1.002, 0, 1000 + 2592000}});
  TrackStyle[2] = 17;
  TrackColour[2] = 16711680;
  TrackDisplayLimit[2] = 16.09f;
  ImperialUnits = 1;
  TableView = 3;
  Fill_Track_Rows(sheet);
  const FlexGridModel& g = sheet.grid;
  ASSERT_EQ(g.Rows(), 3);
  EXPECT_EQ(Row_Cells(g, 1), QStringList({"1", "Climb", "1", "255", "0", "2", "0.030", "00/00/00 00:00:00",
                                          "00/00/00 00:00:00", "00:00:00"}));
  EXPECT_EQ(Row_Cells(g, 2), QStringList({"2", "", "17", "16711680", "10", "3", "0.223", "31/Dec/1989 00:16:40",
                                          "30/Jan/1990 00:16:40", "30  00:00:00"}));
  EXPECT_EQ(g.FormatString().section('|', 4, 4), "<Scale (mi)");
  for (int c = 5; c <= 9; ++c) EXPECT_EQ(g.CellBackColor(2, c), kYellowMark) << c;
}

TEST_F(FillersTest, AddressLookupCoversEveryWaypointWhileRowsStopAt30000) {
  for (int i = 0; i < 30001; ++i) Add_Waypoint(-20 - i * 1e-5, -45, QStringLiteral("W%1").arg(i + 1));
  WaypointLat[2] = -9999;
  std::vector<std::int32_t> found;
  std::vector<std::int32_t> asked;
  // The library's lookup, scripted: every waypoint but the third lies 250 m from a street.
  struct ScriptedLookup final : AddressLookup {
    std::vector<std::int32_t>& found;
    std::vector<std::int32_t>& asked;
    // A local class cannot use the test's local variables, so the two vectors come in as
    // references.
    ScriptedLookup(std::vector<std::int32_t>& f, std::vector<std::int32_t>& a) : found(f), asked(a) {}
    std::int32_t Find(std::int32_t d, std::int16_t kind, std::int32_t first, std::int32_t last) override {
      found = {d, kind, first, last};
      return last;
    }
    bool Get(std::int32_t k, NearestElement& e) override {
      asked.push_back(k);
      if (k == 3) return false;
      e = {QStringLiteral("Rua %1").arg(k), QStringLiteral("map.mp"), 250};
      return true;
    }
  } lookup(found, asked);
  AddressSearchPending = true;
  TableView = 0;
  Fill_Waypoint_Rows(sheet, lookup);
  const FlexGridModel& g = sheet.grid;
  EXPECT_EQ(g.Rows(), 30001);
  EXPECT_EQ(g.TextMatrix(30000, 0), "30000");
  EXPECT_EQ(found, (std::vector<std::int32_t>{100, 1, 1, 30001}));
  // Get is called for the 30000 shown rows less waypoint 2. Waypoint 30001 took part in the
  // search, but its answer is not fetched.
  EXPECT_EQ(asked.size(), 29999u);  // the waypoint without a position is not asked
  EXPECT_EQ(Row_Cells(g, 1).mid(10), QStringList({"Rua 1", "map.mp", "0.25km"}));
  // A failed Get leaves the three address cells empty, so the row ends after its tenth cell, as it
  // does without a search.
  EXPECT_EQ(Row_Cells(g, 3).size(), 10);
  // The fill clears the flag, so a later fill does not search again.
  EXPECT_FALSE(AddressSearchPending);
}

// The first and third buffers have no terminating zero, so the reader has to stop at the length
// passed. It also stops at a zero that comes earlier, and drops trailing blanks.
TEST_F(FillersTest, AddressBuffersAreReadToTheirLength) {
  char full[256];
  std::fill(std::begin(full), std::end(full), 'a');
  EXPECT_EQ(Address_Buffer_Text(full, sizeof full).size(), 256);
  char shorter[40] = "Map  ";
  EXPECT_EQ(Address_Buffer_Text(shorter, sizeof shorter), "Map");
  char blanks[40];
  std::fill(std::begin(blanks), std::end(blanks), ' ');
  EXPECT_EQ(Address_Buffer_Text(blanks, sizeof blanks), "");
}

// Owners are renumbered but the headers stay put, so a tracklog takes its text from the header of
// its new number. Owner 2 becomes 1 and shows as T1; owner 5 becomes 2 and reads the header
// emptied below.
TEST_F(FillersTest, ChooserEntriesRenumberOwnersInPointOrder) {
  Add_Points(2, {{0, 0}, {0, 1}}, "Bravo");
  Add_Points(5, {{1, 0}, {1, 1}}, "");
  Add_Points(9, {{2, 0}, {2, 1}}, "alpha");
  Add_Points(RouteOwnerBase + 3, {{3, 0}, {3, 1}}, "");
  Add_Points(RouteOwnerBase + 7, {{4, 0}, {4, 1}}, "Main");
  TrackName[2] = "";
  TrackName[3] = "alpha";
  const std::vector<QString> headers(TrackName.begin() + 1, TrackName.begin() + 10);
  std::vector<ChooserEntry> tracks, routes;
  Build_Chooser_Entries(tracks, routes);
  std::vector<std::int32_t> owners(PointOwner.begin() + 1, PointOwner.begin() + 11);
  EXPECT_EQ(owners, (std::vector<std::int32_t>{1, 1, 2, 2, 3, 3, 2500001, 2500001, 2500002, 2500002}));
  EXPECT_EQ(TrackCount, 3);
  EXPECT_EQ(std::vector<QString>(TrackName.begin() + 1, TrackName.begin() + 10), headers);  // headers unmoved
  // Names of the renumbered owners' headers, sorted by text.
  ASSERT_EQ(tracks.size(), 3u);
  // The order ignores case: by character code T1 would come before alpha.
  EXPECT_EQ(tracks[0].text, "<Unamed>");
  EXPECT_EQ(tracks[0].firstPoint, 3);
  EXPECT_EQ(tracks[1].text, "alpha");
  EXPECT_EQ(tracks[1].firstPoint, 5);
  EXPECT_EQ(tracks[2].text, "T1");
  ASSERT_EQ(routes.size(), 2u);
  EXPECT_EQ(routes[0].text, "Main");
  EXPECT_EQ(routes[0].firstPoint, 9);
  EXPECT_EQ(routes[1].text, "Route");

  // Numbered already: nothing changes.
  Build_Chooser_Entries(tracks, routes);
  EXPECT_EQ(std::vector<std::int32_t>(PointOwner.begin() + 1, PointOwner.begin() + 11), owners);
}

}  // namespace
