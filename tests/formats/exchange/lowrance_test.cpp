// Lowrance user files: the Mercator positions, the symbol table, the writer's limits and
// trails, the fixtures and gpsbabel both ways, and damaged files.

#include "tests/formats/formats_fixture.h"

#include "core/styles.h"
#include "formats/common/binary_io.h"
#include "formats/exchange/lowrance_file.h"
#include "formats/exchange/lowrance_format.h"

namespace {

// Checks the Lowrance reader and writer against fixed numbers, against cs2cs and gpsbabel, and
// against each other. Most tests fill the shared store with Add_Waypoint, Add_Track and Add_Route,
// turn it into bytes or a file, then either walk those bytes with binio::Reader or empty the store
// and read them back. Reset_Store has to come between writing and reading back, because the reader
// adds to what the store already holds. Store arrays are indexed from 1, and gpsbabel listings
// carry their header in row 0.
class LowranceTest : public FormatTest {};

// The positions are spherical Mercator metres on a radius of 6356752.3142, rounded to whole
// numbers: 10 degrees east is 6356752.3142 * pi / 18 = 1109462.6, stored as 1109463. That rounding
// is why the way back is only compared within 1e-5 degrees.
TEST(LowranceUnits, MercatorOfTheWorkedExamples) {
  EXPECT_EQ(lowrance::Northing(0), 0);
  EXPECT_EQ(lowrance::Easting(0), 0);
  EXPECT_EQ(lowrance::Northing(45), 5602674);
  EXPECT_EQ(lowrance::Easting(10), 1109463);
  EXPECT_NEAR(lowrance::Latitude(5602674), 45, 1e-5);
  EXPECT_NEAR(lowrance::Longitude(1109463), 10, 1e-5);
  // A first argument of 1 turns a file symbol into the store's number and 0 goes the other way, so
  // 10008 and 7 map to each other. A number the table lacks, such as 999, is written as 10000.
  EXPECT_EQ(lowrance::LowranceSymbolMap(1, 10008), 7);
  EXPECT_EQ(lowrance::LowranceSymbolMap(1, 10044), 48);
  EXPECT_EQ(lowrance::LowranceSymbolMap(0, 7), 10008);
  EXPECT_EQ(lowrance::LowranceSymbolMap(0, 102), 10044);
  EXPECT_EQ(lowrance::LowranceSymbolMap(0, 999), 10000);
}

TEST_F(LowranceTest, CsToCsAgreesWithTheMercatorWithinAMetre) {
  if (!have("cs2cs")) GTEST_SKIP();
  QProcess p;
  p.start(QStringLiteral("cs2cs"), {"+proj=longlat", "+R=6356752.3142", "+to", "+proj=merc", "+R=6356752.3142", "-f", "%.3f"});
  ASSERT_TRUE(p.waitForStarted(-1));
  p.write("10 45\n-46.625 -23.5\n");
  // cs2cs reads positions until its input ends, so without closing the channel the endless wait
  // below would not return.
  p.closeWriteChannel();
  p.waitForFinished(-1);
  const QStringList rows = QString::fromLatin1(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 2);
  const double pts[2][2] = {{10, 45}, {-46.625, -23.5}};
  for (int k = 0; k < 2; ++k) {
    // The columns come out as easting, northing and height with mixed spacing; simplified()
    // reduces that to single blanks so the split gives clean fields.
    const QStringList f = rows[k].simplified().split(u' ');
    EXPECT_NEAR(lowrance::Easting(pts[k][0]), f[0].toDouble(), 1.0);
    EXPECT_NEAR(lowrance::Northing(pts[k][1]), f[1].toDouble(), 1.0);
  }
}

TEST_F(LowranceTest, TrailsOfATrackOf25000PointsAndTheLimits) {
  Add_Track(25000, 1);
  lowrance::Omitted omitted;
  const QByteArray b = lowrance::Write(omitted);
  EXPECT_FALSE(omitted.any());
  // Header, no waypoints, routes or icons: the trail count at byte 10.
  binio::Reader in(b);
  in.skip(10);
  ASSERT_EQ(in.i16(), 3);
  std::vector<int> trails, blocks;
  for (int t = 0; t < 3; ++t) {
    // A trail starts with the length of its name in 32 bits, then the name, one byte, the point
    // count and another 16-bit value.
    in.skip(in.i32());
    in.u8();
    trails.push_back(in.i16());
    in.i16();
    // The points follow in blocks, each with its own 16-bit count and 9 bytes a point. The walk
    // leaves the loop only when the block counts use up the trail's count.
    for (int left = trails.back(); left > 0;) {
      const int n = in.i16();
      blocks.push_back(n);
      in.skip(9 * n);
      left -= n;
    }
  }
  // 9999 + 9999 + 5002 = 25000, so no point is lost or repeated where one trail passes into the
  // next.
  EXPECT_EQ(trails, std::vector<int>({9999, 9999, 5002}));
  EXPECT_LE(*std::max_element(blocks.begin(), blocks.end()), 200);
  EXPECT_TRUE(in.atEnd());

  // 1200 route points: no routes; 900 waypoints fit beside none.
  Reset_Store();
  Add_Route(1200, QStringLiteral("R"));
  lowrance::Write(omitted);
  EXPECT_EQ(omitted.routePoints, 1200);
  Reset_Store();
  Add_Route(400, QStringLiteral("R"));
  for (int k = 0; k < 900; ++k) Add_Waypoint(QStringLiteral("W"), 1, 1);
  lowrance::Write(omitted);
  // Route points take their room first: 400 of them leave space for 600 waypoints, so 300 of the
  // 900 are left out. The zero below also shows that Write starts its counts afresh, as the same
  // object held 1200 before.
  EXPECT_EQ(omitted.waypoints, 300);
  EXPECT_EQ(omitted.routePoints, 0);
}

TEST_F(LowranceTest, OurFileReadByGpsbabelAndBack) {
  Add_Waypoint(QStringLiteral("Açude with a long name"), -23.5, -46.625);
  WaypointAltitude[1] = 100;
  WaypointTime[1] = 315619200 + 3600;
  WaypointIcon[1] = 7;
  Add_Waypoint(QStringLiteral("Mark"), -23.6, -46.7);
  WaypointStyleIndex[2] = 2;  // an icon
  Add_Track(3, -23);
  TrackName[1] = QStringLiteral("Walk");
  Add_Route(2, QStringLiteral("Trip"));
  ASSERT_TRUE(Write_Lowrance_File(path("out.usr")));
  if (have("gpsbabel")) {
    const auto w = babel("-w", "lowranceusr", path("out.usr"));
    ASSERT_GE(w.size(), 2u);
    // The name is cut to 20 characters and its accent dropped, since the format's texts are plain
    // ASCII here.
    EXPECT_EQ(cell(w, 1, "Name"), QStringLiteral("Acude with a long na"));
    EXPECT_NEAR(cell(w, 1, "Latitude").toDouble(), -23.5, 1e-5);
    const auto t = babel("-t", "lowranceusr", path("out.usr"));
    // A header row and the three track points; the route listing below has a header and two stops.
    EXPECT_EQ(t.size(), 4u);
    const auto r = babel("-r", "lowranceusr", path("out.usr"));
    EXPECT_EQ(r.size(), 3u);
  }
  Reset_Store();
  std::int32_t last = 0;
  ASSERT_TRUE(Read_Lowrance_File(path("out.usr"), last));
  ASSERT_EQ(WaypointCount, 2);
  EXPECT_EQ(WaypointName[1], QStringLiteral("Acude with a long na"));
  EXPECT_EQ(WaypointAltitude[1], 100);
  EXPECT_EQ(WaypointTime[1], 315619200 + 3600);
  EXPECT_EQ(WaypointIcon[1], 7);
  // An icon is stored without a name, so "Mark" does not survive and the reader names the waypoint
  // by its place among the icons.
  EXPECT_EQ(WaypointName[2], QStringLiteral("Icon 1"));
  EXPECT_EQ(TrackCount, 1);
  EXPECT_EQ(TrackName[1], QStringLiteral("Walk"));
  EXPECT_EQ(PointCount, 5);
  // Points 1 to 3 belong to the track, so point 4 is the first of the route. RouteStops counts
  // route points alone, which makes stop 2 the same as point 5.
  EXPECT_EQ(PointOwner[4], RouteOwnerBase + 1);
  EXPECT_EQ(RouteStops[2].Name, QStringLiteral("Trip-2"));
  EXPECT_STORE_OK();
}

TEST_F(LowranceTest, FixturesAndGpsbabelFilesRead) {
  for (const char* file : {"lowrance.usr", "lowrance-v2.usr"}) SKIP_WITHOUT_FIXTURE(file);
  if (!have("gpsbabel")) GTEST_SKIP();
  for (const char* name : {"lowrance.usr", "lowrance-v2.usr"}) {
    for (const char* kind : {"-w", "-t"}) {
      Reset_Store();
      file_ = fixture(name);
      std::int32_t last = 0;
      const bool ok = Read_Lowrance_File(file_, last);
      const auto rows = babel(kind, "lowranceusr", file_);
      if (QByteArray(kind) == "-w") {
        ASSERT_TRUE(ok) << name;
        // This must stop the test on a mismatch, because the loop below uses the row number as an
        // index into the waypoint arrays.
        ASSERT_EQ(std::int32_t(rows.size()) - 1, WaypointCount) << name;
        for (size_t k = 1; k < rows.size(); ++k) {
          EXPECT_NEAR(WaypointLat[k], cell(rows, k, "Latitude").toDouble(), 1e-5) << name << k;
          EXPECT_NEAR(WaypointLon[k], cell(rows, k, "Longitude").toDouble(), 1e-5) << name << k;
          // Icons are named by their place here ("Icon 1"), by gpsbabel otherwise.
          if (WaypointStyleIndex[k] == 1) {
            EXPECT_EQ(WaypointName[k], cell(rows, k, "Name")) << name << k;
          }
        }
      } else if (rows.size() > 1) {
        EXPECT_NEAR(PointLat[1], cell(rows, 1, "Latitude").toDouble(), 1e-5) << name;
      }
    }
  }
  // gpsbabel's own version-2 file; ASCII texts.
  Reset_Store();
  const QString gpx = path("in.gpx");
  writeFile(gpx, "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
                 "<wpt lat=\"-23.25\" lon=\"-46.5\"><ele>30.48</ele><name>CAMP</name><cmt>tent</cmt></wpt>"
                 "<trk><name>T1</name><trkseg><trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"1.1\" lon=\"2.1\"/></trkseg></trk></gpx>");
  ASSERT_TRUE(convert(QStringLiteral("gpx"), gpx, QStringLiteral("lowranceusr,wversion=2"), path("theirs.usr"), "-w"));
  std::int32_t last = 0;
  ASSERT_TRUE(Read_Lowrance_File(path("theirs.usr"), last));
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointName[1], QStringLiteral("CAMP"));
  EXPECT_NEAR(WaypointLat[1], -23.25, 1e-5);
  // The 30.48 metres of the GPX come back as a whole 30.
  EXPECT_EQ(WaypointAltitude[1], 30);
}

TEST_F(LowranceTest, DamagedFilesKeepWhatWasReadAndNeverCrash) {
  Add_Waypoint(QStringLiteral("One"), 1, 1);
  Add_Track(2, 1);
  lowrance::Omitted omitted;
  const QByteArray good = lowrance::Write(omitted);
  Reset_Store();
  Add_Waypoint(QStringLiteral("KEEP"), 5, 5);
  // Truncations at every length, a newer format, a huge text length, a negative count.
  std::vector<QByteArray> cases;
  // Cuts fall at 0, 3, 6 and so on, which lands inside numbers and texts as well as between them.
  for (int n = 0; n < good.size(); n += 3) cases.push_back(good.left(n));
  QByteArray v3 = good;
  v3[0] = 3;
  QByteArray huge = good;
  // Little-endian for 2147483647, far beyond the bytes that follow. The explicit size of 4 keeps
  // the QByteArray from depending on a terminator.
  huge.replace(20, 4, QByteArray("\xff\xff\xff\x7f", 4));  // the first name's length
  QByteArray negative = good;
  // Both bytes at 0xFF make the 16-bit count -1.
  negative[4] = '\xff';
  negative[5] = '\xff';
  cases.push_back(huge);
  cases.push_back(negative);
  for (const QByteArray& c : cases) {
    // The store is not emptied between cases, so the track count is taken anew each time, and KEEP
    // has to stay first however much the earlier cases added.
    std::int32_t last = TrackCount;
    lowrance::Read(c, last);
    EXPECT_EQ(WaypointName[1], QStringLiteral("KEEP"));
    EXPECT_DOUBLE_EQ(WaypointLat[1], 5);
  }
  std::int32_t last = 0;
  // Message 11 answers a newer format and 10 a damaged file; a clean read gives 0.
  EXPECT_EQ(lowrance::Read(v3, last).message, 11);
  EXPECT_EQ(lowrance::Read(huge, last).message, 10);
}

}  // namespace

namespace {

TEST_F(LowranceTest, TrailsEndWithTracksAndRunsOfLoneRoutesKeepTheLast) {
  // The first track fills a trail exactly. The count of 2 below shows that no empty trail is put
  // between it and the second track.
  Add_Track(9999, 1);
  Add_Track(10, 2);
  lowrance::Omitted omitted;
  const QByteArray b = lowrance::Write(omitted);
  binio::Reader in(b);
  in.skip(10);
  ASSERT_EQ(in.i16(), 2);
  in.skip(in.i32());
  in.u8();
  EXPECT_EQ(in.i16(), 9999);

  // Routes of one, one and three points: the second's point takes the first one's place.
  Reset_Store();
  Add_Route(1, QStringLiteral("A"));
  Add_Route(1, QStringLiteral("B"));
  Add_Route(3, QStringLiteral("C"));
  const QByteArray routes = lowrance::Write(omitted);
  Reset_Store();
  std::int32_t last = 0;
  EXPECT_EQ(lowrance::Read(routes, last).message, 0);
  // Five points were written and four come back: B's point replaces A's, and C's three follow as
  // the second route.
  ASSERT_EQ(PointCount, 4);
  EXPECT_EQ(PointOwner[1], RouteOwnerBase + 1);
  EXPECT_EQ(PointOwner[2], RouteOwnerBase + 2);
  EXPECT_EQ(RouteStops[1].RouteName, QStringLiteral("B"));
  EXPECT_EQ(RouteStops[2].RouteName, QStringLiteral("C"));
  EXPECT_STORE_OK();
}

}  // namespace
