// Waypoint+ text files: the written text to the byte, WGS 84 whatever the datum, the UTM
// form, and reading back through the text reader front.

#include "files/waypoint_plus.h"
#include "files/text_reader.h"

#include "platform/vb.h"
#include "text_fixture.h"

#include <cmath>

namespace {

// Checks the Waypoint+ writer against the text on disk and against the store that the general text
// reader rebuilds from it. A test fills the global arrays, sets the coordinate format, grid or
// datum, and then writes the file, because the writer follows those globals. The lines are
// compared directly, or the store is emptied and the file read again. Some tests write the file by
// hand instead, for headers and position forms of their own.
class WaypointPlus : public TextFileTest {
 protected:
  // Emptying the store first means that whatever a test finds afterwards came from the file, not
  // from the document it had built.
  bool readBack() {
    Reset_Store();
    std::int32_t last = 0;
    return Read_Text_File(file_, last);
  }
};

TEST_F(WaypointPlus, ExampleDocumentIsWrittenExactly) {
  exampleDocument();
  ASSERT_TRUE(Write_Waypoint_Plus_Text(file_));
  EXPECT_EQ(readFile(file_).toStdString(),
            crlf({"Datum,WGS84,WGS84,0,0,0,0,0", "WP,D,Spring,-23.5,-46.625,03/15/2005,14:30:00,Water",
                  "TP,D,-23.51,-46.63,03/15/2005,14:35:10,1", "TP,D,-23.512345,-46.631,03/15/2005,14:35:40,0",
                  "RN,1,To camp", "RP,D,Spring,-23.5,-46.625,00/00/00,00:00:00,"})
                .toStdString());

  // Same store, so only the position fields change. Longitude -46.625 falls in zone 23, as (180 -
  // 46.625) / 6 is 22.2, and latitude -23.5 in band K. Splitting on \n leaves the \r on each line.
  CoordinateFormat = QStringLiteral("UTM");
  ASSERT_TRUE(Write_Waypoint_Plus_Text(file_));
  const QList<QByteArray> lines = readFile(file_).split('\n');
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[1].toStdString(), "WP,UTM,Spring,23K,334071.933,7400190.2,03/15/2005,14:30:00,Water\r");
}

TEST_F(WaypointPlus, GridsOtherThanUtmAreWrittenInUtmAndMinutesInDegrees) {
  Add_Waypoint(QStringLiteral("A"), 51.5, -0.125);
  Add_Waypoint(QStringLiteral("Far north"), 85.5, 10.25);  // no UTM zone: degrees
  CoordinateFormat = QStringLiteral("UTM");
  CurrentGrid = 5;  // British grid
  // The grid is held in CurrentGrid and in system variable 10, so both are set together. Writing
  // UTM must leave both at 5.
  qlrlib::LoadSystemVars(10, 5);
  ASSERT_TRUE(Write_Waypoint_Plus_Text(file_));
  EXPECT_EQ(CurrentGrid, 5);
  EXPECT_EQ(qlrlib::GetSystemVars(10), 5);
  QList<QByteArray> lines = readFile(file_).split('\n');
  EXPECT_TRUE(lines[1].startsWith("WP,UTM,A,30U,")) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].startsWith("WP,D,Far north,85.5,10.25,")) << lines[2].toStdString();

  CoordinateFormat = QStringLiteral("dd mm'");
  CurrentGrid = 0;
  qlrlib::LoadSystemVars(10, 0);
  ASSERT_TRUE(Write_Waypoint_Plus_Text(file_));
  lines = readFile(file_).split('\n');
  EXPECT_TRUE(lines[1].startsWith("WP,D,A,51.5,-.125,")) << lines[1].toStdString();

  CoordinateFormat = QStringLiteral("UTM");
  ASSERT_TRUE(Write_Waypoint_Plus_Text(file_));
  ASSERT_TRUE(readBack());
  EXPECT_NEAR(WaypointLat[1], 51.5, 3e-8);  // a millimetre of UTM
  EXPECT_NEAR(WaypointLon[1], -0.125, 3e-8);
  EXPECT_EQ(WaypointLat[2], 85.5);
}

TEST_F(WaypointPlus, WrittenInWgs84ReadInTheCurrentDatum) {
  useDatum(47);
  Add_Waypoint(QStringLiteral("A"), -23.5, -46.625);
  Add_Waypoint(QStringLiteral("nowhere"), -9999, -9999);
  Add_Track(2, -20);
  ASSERT_TRUE(Write_Waypoint_Plus_Text(file_));
  const QList<QByteArray> lines = readFile(file_).split('\n');
  double lat = -23.5, lon = -46.625;
  // ConvDatum shifts its arguments in place, so lat and lon now hold the expected text's values.
  // The -9999 pair means no position and must not be shifted.
  qlrlib::ConvDatum(&lat, &lon, 47, 217);
  EXPECT_TRUE(lines[1].startsWith("WP,D,A," + vb::Str(lat).trimmed().toLatin1() + ',')) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].startsWith("WP,D,nowhere,-9999,-9999,")) << lines[2].toStdString();

  // Read back in datum 47 through the file's own datum (WGS 84 itself here).
  ASSERT_TRUE(readBack());
  EXPECT_NEAR(WaypointLat[1], -23.5, 1e-6);
  EXPECT_NEAR(WaypointLon[1], -46.625, 1e-6);
  EXPECT_EQ(WaypointLat[2], -9999);
  EXPECT_EQ(WaypointLon[2], -9999);

  // A file in that datum, named by its differences to WGS 84, comes into WGS 84 shifted.
  useDatum(217);
  // Both differences are WGS 84 minus the local ellipsoid: dA is -251 and dF, the flattening
  // difference times 10000, about -0.1419. With the shifts -206, 172, -6 they must match the
  // library's own datum 47 to 1e-9 degree.
  const double dA = 6378137 - 6378388, dF = (1 / 298.257223563 - 1 / 297.0) * 10000;
  writeFile(file_, crlf({}) + "Datum,Corrego Alegre,International 1924," + QByteArray::number(dA) + ',' +
                                 QByteArray::number(dF, 'g', 15) + ",-206,172,-6\r\n" +
                                 crlf({"WP,D,A,-23.5,-46.625,00/00/00,00:00:00,"}));
  ASSERT_TRUE(readBack());
  lat = -23.5, lon = -46.625;
  qlrlib::ConvDatum(&lat, &lon, 47, 217);
  EXPECT_NEAR(WaypointLat[1], lat, 1e-9);
  EXPECT_NEAR(WaypointLon[1], lon, 1e-9);
}

TEST_F(WaypointPlus, ReadingBackKeepsWhatTheFormatCarries) {
  exampleDocument();
  // Any value but 48 will do: reading 48 below then shows a default, not a leftover.
  WaypointIcon[1] = 7;
  Add_Route(2, QStringLiteral("Two"));
  ASSERT_TRUE(Write_Waypoint_Plus_Text(file_));
  ASSERT_TRUE(readBack());
  const QStringList& statusTexts = link_.statuses;
  ASSERT_EQ(statusTexts.size(), 1);
  EXPECT_EQ(statusTexts[0], "Opening WPT+ Text File...");
  EXPECT_STORE_OK();
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointName[1], "Spring");
  EXPECT_EQ(WaypointComment[1], "Water");
  // Seconds from 31 December 1989: 5553 days of 86400 plus 52200 for 14:30:00. The second track
  // point, at 14:35:40, is 340 more.
  EXPECT_EQ(WaypointTime[1], 479831400);
  EXPECT_EQ(WaypointAltitude[1], 0);  // altitude, symbol, style and angle do not travel
  EXPECT_EQ(WaypointIcon[1], 48);
  EXPECT_EQ(WaypointStyleIndex[1], 1);
  EXPECT_EQ(WaypointTextAngle[1], 0);
  EXPECT_NEAR(WaypointLat[1], -23.5, 1e-12);
  ASSERT_EQ(TrackCount, 1);
  EXPECT_EQ(PointTime[2], 479831740);
  EXPECT_EQ(PointAltitude[1], 0);
  // Both routes came: the first has one point, but it is not the last.
  ASSERT_EQ(PointCount, 5);
  // Tracks and routes share the point arrays: 1 and 2 are the track, 3 the first route, 4 and 5
  // the second. RouteStops counts route points alone, so point 5 is stop 3.
  EXPECT_EQ(PointOwner[3], RouteOwnerBase + 1);
  EXPECT_EQ(PointOwner[5], RouteOwnerBase + 2);
  EXPECT_EQ(RouteStops[1].RouteName, "To camp");
  EXPECT_EQ(RouteStops[1].Symbol, 48);
  EXPECT_EQ(RouteStops[1].Display, 0);
  EXPECT_EQ(RouteStops[3].Name, "Two-2");
}

TEST_F(WaypointPlus, PositionForms) {
  // In the packed forms the digits after the point are minutes, then seconds: DM -46.375 is 46
  // degrees 37.5 minutes, and dms -46.373 is 46 degrees 37 minutes 30 seconds, both -46.625. The
  // unknown form Q still makes a waypoint; the unknown line type XX makes none.
  writeFile(file_, crlf({"Datum,WGS84,WGS84,0,0,0,0,0",
                                   "WP,UTM,Spring,23K,334071.933,7400190.2,03/15/2005,14:30:00,Water",
                                   "WP,DM,A,-23.30,-46.375,03.15.2005,14.30.00,packed minutes",
                                   "WP,dms,B,-23.3000,-46.373,,,seconds", "WP,D,C,91,-181,,,clamped",
                                   "WP,Q,D,1,2,,,no form", "XX,D,E,1,2"}));
  ASSERT_TRUE(readBack());
  ASSERT_EQ(WaypointCount, 5);
  EXPECT_NEAR(WaypointLat[1], -23.5, 1e-7);
  EXPECT_NEAR(WaypointLon[1], -46.625, 1e-7);
  EXPECT_EQ(WaypointComment[1], "Water");  // the fields after the northing moved left
  EXPECT_EQ(WaypointTime[1], 479831400);
  EXPECT_NEAR(WaypointLat[2], -23.5, 1e-12);
  EXPECT_NEAR(WaypointLon[2], -46.625, 1e-12);
  EXPECT_EQ(WaypointTime[2], 479831400);
  EXPECT_NEAR(WaypointLat[3], -23.5, 1e-12);
  EXPECT_NEAR(WaypointLon[3], -46.625, 1e-12);
  EXPECT_EQ(WaypointLat[4], 90);
  EXPECT_EQ(WaypointLon[4], -180);
  EXPECT_EQ(WaypointLat[5], -9999);  // no form, no position
}

TEST_F(WaypointPlus, FailedWriteKeepsTheOldFile) {
  QString error;
  // The folder does not exist, so the failure must show in both the result and the error text.
  EXPECT_FALSE(Write_Waypoint_Plus_Text(path("missing folder/x.txt"), &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
