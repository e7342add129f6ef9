// OziExplorer files: the sniffer, the four readers with their edge rules, the export, and
// the fixtures and our files checked against gpsbabel.

#include "tests/formats/formats_fixture.h"

#include "formats/exchange/ozi_file.h"
#include "formats/exchange/ozi_format.h"

namespace {

// These tests drive the OziExplorer code in both directions: bytes or files into the store, and
// the store out to waypoint, track and route files. Most reading tests go through the fixture's
// read(), which calls the codec directly and answers its datum question from answer_. Others use
// the file-level functions and compare with gpsbabel where it is installed. The store is global
// and counts from 1, so tests that read several files reset it in between or count on top of what
// is there.
class OziTest : public FormatTest {
 protected:
  // Returns the message number, 0 when there is nothing to report. The track counter starts at the
  // current TrackCount, which tells the codec which tracks were there before the file. The
  // callback stands in for the datum dialog: it notes the line it was asked about and returns
  // answer_.
  std::int32_t read(const QByteArray& bytes, bool addFileName = false, const QString& name = QStringLiteral("trip.plt")) {
    std::int32_t last = TrackCount;
    return ozi::Read(bytes, last, addFileName, name, [this](const QString& line) {
      asked_ << line;
      return answer_;
    }).message;
  }
  // Grows with every question and is not cleared by read(), so a comparison with the full list
  // also proves that no earlier call in the same test asked.
  QStringList asked_;
  std::int32_t answer_ = 0;
};

// UtcOffsetMinutes is a global, so the test sets it before it relies on it and puts it back to 0
// afterwards.
TEST(OziNumbers, DayNumbersAndSymbols) {
  UtcOffsetMinutes = 0;
  // Day 32873 is second 0 of the program's clock. 32874.5 lies one and a half days later, which
  // gives 86400 + 43200, and a day before the zero point is held at 0 instead of going negative.
  EXPECT_EQ(ozi::Day_To_Seconds(32873), 0);
  EXPECT_EQ(ozi::Day_To_Seconds(32874.5), 86400 + 43200);
  EXPECT_EQ(ozi::Day_To_Seconds(30000), 0);
  EXPECT_DOUBLE_EQ(ozi::Seconds_To_Day(86400), 32874);
  UtcOffsetMinutes = 180;
  // The offset is in minutes and is added on reading: 180 * 60 = 10800 seconds on top of the one
  // day.
  EXPECT_EQ(ozi::Day_To_Seconds(32874), 86400 + 10800);
  UtcOffsetMinutes = 0;
  EXPECT_EQ(ozi::OziSymbolMap(true, 1, 4), 55);
  // The first argument picks the direction. Reading a symbol outside the table gives icon 48, as
  // does a second argument of 0. Writing an unknown icon gives 70, the same symbol that icon 48
  // itself is written as.
  EXPECT_EQ(ozi::OziSymbolMap(true, 1, 200), 48);
  EXPECT_EQ(ozi::OziSymbolMap(true, 0, 4), 48);
  EXPECT_EQ(ozi::OziSymbolMap(false, 1, 22), 34);
  EXPECT_EQ(ozi::OziSymbolMap(false, 1, 133), 110);
  EXPECT_EQ(ozi::OziSymbolMap(false, 1, 48), 70);
  EXPECT_EQ(ozi::OziSymbolMap(false, 1, 250), 70);
  // Reading a symbol and writing it again must give the same number, or a file read and exported
  // would change its symbols. 79 is the one number in the range for which this is not asked.
  for (std::int16_t n = 0; n <= 116; ++n)
    if (n != 79) {
      EXPECT_EQ(ozi::OziSymbolMap(false, 1, ozi::OziSymbolMap(true, 1, n)), n) << n;
    }
}

TEST_F(OziTest, TracksMergeOnlyWithinTheFileAndPolygonStylesFollowTheTable) {
  // In memory a track of one point; the file's first track must not join it.
  Add_Track(1, 5);
  const QByteArray head = "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n";
  // The third field starts a new track when it is 1. This gives groups of 2, 1, 2 and 1 points.
  // The group of one at latitude 11 is joined to the pair at 12, and the last one at 13 is
  // dropped, so five points remain in two tracks.
  const QByteArray file = head + "0,2,255,Run,1,0,0,255\r\n 4\r\n"
                                 "10.0,20.0,1,-777,32874,,\r\n10.1,20.1,0,100,32874.5,,\r\n"
                                 "11.0,21.0,1,0,,,\r\n12.0,22.0,1,0,,,\r\n12.1,22.1,0,0,,,\r\n13.0,23.0,1,0,,,\r\n";
  ASSERT_EQ(read(file, true), 0);
  // The second track of one point joins the third; the last point alone goes.
  EXPECT_EQ(TrackCount, 3);
  EXPECT_EQ(PointCount, 1 + 5);
  // Point 1 belongs to the track from memory, points 2 and 3 to the first track of the file, and
  // points 4 to 6 to the merged one.
  EXPECT_EQ(PointOwner[1], 1);
  EXPECT_EQ(PointOwner[2], 2);
  EXPECT_EQ(PointOwner[4], 3);
  EXPECT_EQ(PointOwner[6], 3);
  // With addFileName set, the file's name is appended in the <F=...> form that the export later
  // takes as a target file name.
  EXPECT_EQ(TrackName[2], QStringLiteral("Run <F=trip.plt>"));
  EXPECT_EQ(TrackStyle[2], 2);
  // -777 marks a missing altitude and becomes 0. The next point's 100 feet are 30.48 metres.
  EXPECT_FLOAT_EQ(PointAltitude[2], 0);
  EXPECT_NEAR(PointAltitude[3], 30.48f, 1e-4);
  EXPECT_EQ(PointTime[2], 86400);
  EXPECT_STORE_OK();

  // The first two rows differ only in colour, which must not affect the style. With 10 in the
  // sixth field, the seventh selects the style: 0 gives 17, 6 gives 22, and 9, which has no style
  // of its own, falls back to 17. With 0 in the sixth field the seventh is ignored and the style
  // follows the width in the second field, 1 here and 2 for the track above.
  struct Case {
    const char* info;
    std::int16_t style;
  } cases[] = {{"0,1,16777215,A,1,10,0,255", 17}, {"0,1,255,A,1,10,0,255", 17}, {"0,1,255,A,1,10,6,128", 22},
               {"0,1,255,A,1,20,3,128", 26},     {"0,1,255,A,1,0,3,128", 1},       {"0,2,255,A,1,10,9,128", 17}};
  for (const Case& c : cases) {
    Reset_Store();
    // Two points are the least that will do: a track of a single point at the end of the file
    // would be dropped and leave no style to check.
    ASSERT_EQ(read(head + c.info + "\r\n 2\r\n1,1,1,0,,,\r\n1.1,1.1,0,0,,,\r\n"), 0);
    ASSERT_EQ(TrackCount, 1) << c.info;
    EXPECT_EQ(TrackStyle[1], c.style) << c.info;
  }
}

TEST_F(OziTest, RefusalsDatumChoiceAndEventsAndLfFiles) {
  // Message 10 covers a first line that is not OziExplorer's, a kind of file that is not known,
  // and a file that ends before its datum line.
  EXPECT_EQ(read("no header\r\n"), 10);
  EXPECT_EQ(read("OziExplorer Something\r\nWGS 84\r\n"), 10);
  EXPECT_EQ(read("OziExplorer Waypoint File\r\n"), 10);
  // A datum line other than WGS 84 asks; cancel reads nothing.
  answer_ = 99999;
  // The datum comparison is case-sensitive, so "wgs 84" already asks. Cancelling is no error: the
  // message is 0 and the store stays empty.
  EXPECT_EQ(read("OziExplorer Waypoint File\r\nwgs 84\r\nx\r\ngarmin\r\n1,A,1,2,,4,1,3,0,0,c,0,1,0,100,6,0,17\r\n"), 0);
  EXPECT_EQ(asked_, QStringList({"wgs 84"}));
  EXPECT_EQ(WaypointCount, 0);
  answer_ = 0;
  // Two waypoints beforehand make the events start at 3, which shows that their names and comments
  // are numbered by place in the store and not by the file's own first column.
  Add_Waypoint(QStringLiteral("one"), 0, 0);
  Add_Waypoint(QStringLiteral("two"), 0, 0);
  QByteArray events = "OziExplorer Event File\nWGS 84\nx\ny\n1,10,20,4\n2,11,21,300\n3,12,22,\n";
  ASSERT_EQ(read(events), 0);  // LF-only lines read like CR LF
  ASSERT_EQ(WaypointCount, 5);
  EXPECT_EQ(WaypointName[3], QStringLiteral("Event0003"));
  EXPECT_EQ(WaypointComment[5], QStringLiteral("Event 5"));
  // Event symbols go through the same table as waypoint symbols: 4 gives icon 55, and 300, being
  // outside it, gives 48.
  EXPECT_EQ(WaypointIcon[3], 55);
  EXPECT_EQ(WaypointIcon[4], 48);
  // Waypoints: line 4 not "garmin" gives icon 48; 12 fields give style 3 and altitude 0.
  Reset_Store();
  ASSERT_EQ(read("OziExplorer Waypoint File\r\nWGS 84\r\nx\r\nother\r\n1,A,1,2,,4,1,3,0,0,c,0\r\n"), 0);
  EXPECT_EQ(WaypointIcon[1], 48);
  EXPECT_EQ(WaypointStyleIndex[1], 3);
  EXPECT_EQ(WaypointAltitude[1], 0);
}

TEST_F(OziTest, FixturesReadToWhatGpsbabelLists) {
  for (const char* file : {"ozi.wpt", "ozi.rte", "20070813_short.plt"}) SKIP_WITHOUT_FIXTURE(file);
  if (!have("gpsbabel")) GTEST_SKIP();
  struct Case {
    const char* file;
    const char* kind;
  } cases[] = {{"ozi.wpt", "-w"}, {"ozi.rte", "-r"}, {"20070813_short.plt", "-t"}};
  for (const Case& c : cases) {
    Reset_Store();
    file_ = fixture(c.file);
    std::int32_t last = 0;
    // The sniffer takes the waypoint and route files. The track file goes straight to its own
    // reader.
    const bool sniffed = QByteArray(c.kind) != "-t";
    ASSERT_TRUE(sniffed ? Sniff_WPT_RTE_File(file_, last) : Read_OziExplorer_File(file_, last, false)) << c.file;
    const auto rows = babel(c.kind, "ozi", file_);
    const bool waypoints = QByteArray(c.kind) == "-w";
    // Row 0 of gpsbabel's table is the heading, hence the -1. It also makes row k match entry k of
    // the store, which counts from 1. This must be an ASSERT, because the loop indexes the store
    // by row.
    ASSERT_EQ(std::int32_t(rows.size()) - 1, waypoints ? WaypointCount : PointCount) << c.file;
    // A column that gpsbabel did not list comes back negative, so the name and altitude checks
    // below are made only where the column exists.
    const int lat = column(rows, "Latitude"), lon = column(rows, "Longitude"), name = column(rows, "Name"), alt = column(rows, "Altitude");
    for (size_t k = 1; k < rows.size(); ++k) {
      const double la = waypoints ? WaypointLat[k] : PointLat[k], lo = waypoints ? WaypointLon[k] : PointLon[k];
      EXPECT_NEAR(la, rows[k].value(lat).toDouble(), 1e-9) << c.file << k;
      EXPECT_NEAR(lo, rows[k].value(lon).toDouble(), 1e-9) << c.file << k;
      if (name >= 0) {
        // The store holds nothing but this one file, so for the route file stop k and point k are
        // the same place.
        EXPECT_EQ(waypoints ? WaypointName[k] : RouteStops[k].Name, rows[k].value(name).trimmed()) << c.file << k;
      }
      if (alt >= 0 && !waypoints) {
        EXPECT_NEAR(PointAltitude[k], rows[k].value(alt).toDouble(), 0.06) << c.file << k;
      }
    }
  }
  const auto t = babel("-t", "ozi", fixture("20070813_short.plt"));
  // left(8) keeps only HH:mm:ss, as the stored time has whole seconds.
  EXPECT_EQ(Seconds_To_DateTime(PointTime[1]).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
            cell(t, 1, "Date") + u' ' + cell(t, 1, "Time").left(8));
}

TEST_F(OziTest, ExportGroupsTracksByNameAndReadsBack) {
  // The comma separates fields in these files, so it must not survive in a name, and the name is
  // also too long. Both rules show in the result below, "Along name of".
  Add_Waypoint(QStringLiteral("A,long name of waypoint"), -23.5, -46.625);
  WaypointAltitude[1] = 30.48f;
  WaypointTime[1] = 86400;
  WaypointIcon[1] = 55;
  for (int k = 0; k < 3; ++k) Add_Track(2, k);
  // Tracks 1 and 2 share a name and must end up together in one file, while track 3 gets its own.
  // That is why three tracks make two .plt files.
  TrackName[1] = TrackName[2] = QStringLiteral("A");
  TrackName[3] = QStringLiteral("B");
  TrackColour[1] = TrackColour[2] = TrackColour[3] = 255;
  Add_Route(3, QStringLiteral("Trip"));
  RouteStops[1].Comment = QStringLiteral("first");
  file_ = path("base.wpt");
  // The bits choose what is written: 1 the waypoints, 2 one track file per name, 8 the routes. Bit
  // 4, used further down, puts all tracks in one file.
  ASSERT_TRUE(Write_OziExplorer_Files(file_, 1 | 2 | 8));
  for (const char* f : {"base.wpt", "base_0001.plt", "base_0002.plt", "base.rte"}) EXPECT_TRUE(QFileInfo::exists(path(f))) << f;
  const QStringList plt = QString::fromLatin1(readFile(path("base_0001.plt"))).split(QStringLiteral("\r\n"));
  EXPECT_EQ(plt[4], QStringLiteral("0,1, 255,A,1,0,0, 255"));
  EXPECT_EQ(plt[5], QStringLiteral(" 4"));
  EXPECT_TRUE(plt[6].contains(QStringLiteral(",1,")));
  EXPECT_TRUE(plt[8].contains(QStringLiteral(",1,")));
  // Mask 4: all tracks in base.plt; a marked name names its file, a refused one does not.
  TrackName[3] = QStringLiteral("Run <F=trip.plt>");
  ASSERT_TRUE(Write_OziExplorer_Files(file_, 4));
  EXPECT_TRUE(QFileInfo::exists(path("base.plt")));
  TrackName[1] = TrackName[2] = QStringLiteral("Bad <F=../../evil.plt>");
  ASSERT_TRUE(Write_OziExplorer_Files(file_, 2));
  EXPECT_TRUE(QFileInfo::exists(path("trip.plt")));
  // A file name from a track's name must not lead out of the target's directory, so one with a
  // path in it is not used.
  EXPECT_FALSE(QFileInfo::exists(path("../../evil.plt")));
  // The <F=...> mark only chooses the file. It is taken off the track name written inside.
  EXPECT_TRUE(readFile(path("trip.plt")).contains(",Run,"));

  if (have("gpsbabel")) {
    const auto w = babel("-w", "ozi", path("base.wpt"));
    // The heading counts as a row, so the sizes here are one waypoint, three stops and two points
    // plus 1 each.
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(cell(w, 1, "Name"), QStringLiteral("Along name of"));
    EXPECT_NEAR(cell(w, 1, "Altitude").toDouble(), 30.48, 0.05);
    const auto r = babel("-r", "ozi", path("base.rte"));
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(cell(r, 1, "Name"), QStringLiteral("Trip-1"));
    const auto t = babel("-t", "ozi", path("base_0002.plt"));
    EXPECT_EQ(t.size(), 3u);
  }
  // And back in ourselves.
  const std::int16_t icon = WaypointIcon[1];
  Reset_Store();
  file_ = path("base.wpt");
  std::int32_t last = 0;
  ASSERT_TRUE(Sniff_WPT_RTE_File(file_, last));
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointName[1], QStringLiteral("Along name of"));
  EXPECT_NEAR(WaypointAltitude[1], 30.48f, 1e-4);
  EXPECT_EQ(WaypointTime[1], 86400);
  EXPECT_EQ(WaypointIcon[1], icon);
  ASSERT_TRUE(Sniff_WPT_RTE_File(path("base.rte"), last));
  // The route is added to the waypoint already read. No tracks are in the store, so its three
  // stops are all the points there are.
  EXPECT_EQ(PointCount, 3);
  EXPECT_EQ(RouteStops[1].RouteName, QStringLiteral("Trip"));
  EXPECT_EQ(RouteStops[1].Comment, QStringLiteral("first"));
  EXPECT_EQ(RouteStops[1].Symbol, 48);
}

}  // namespace

namespace {

TEST_F(OziTest, GpsbabelFilesReadBack) {
  if (!have("gpsbabel")) GTEST_SKIP();
  // The waypoint time in the GPX text is UTC, and reading adds the offset, so it must be 0 for the
  // comparison below.
  UtcOffsetMinutes = 0;
  const QString gpx = path("in.gpx");
  writeFile(gpx, "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
                 "<wpt lat=\"-23.25\" lon=\"-46.5\"><ele>30.48</ele><time>2005-01-01T00:00:10Z</time><name>CAMP</name><cmt>tent</cmt></wpt>"
                 "<rte><name>R1</name><rtept lat=\"1\" lon=\"2\"><name>A</name></rtept><rtept lat=\"1.5\" lon=\"2.5\"><name>B</name></rtept></rte>"
                 "<trk><name>T1</name><trkseg><trkpt lat=\"1\" lon=\"2\"><ele>3</ele></trkpt><trkpt lat=\"1.5\" lon=\"2.5\"><ele>4</ele></trkpt>"
                 "</trkseg></trk></gpx>");
  int code = 0;
  // Only b.wpt is named, but with pack=1 gpsbabel puts the track in b.plt and the route in b.rte
  // beside it. All three are read below.
  run(QStringLiteral("gpsbabel"), {"-w", "-r", "-t", "-i", "gpx", "-f", gpx, "-o", "ozi,pack=1", "-F", path("b.wpt")}, &code);
  ASSERT_EQ(code, 0);
  std::int32_t last = 0;
  file_ = path("b.wpt");
  ASSERT_TRUE(Sniff_WPT_RTE_File(file_, last));
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointName[1], QStringLiteral("CAMP"));
  EXPECT_EQ(WaypointComment[1], QStringLiteral("tent"));
  EXPECT_DOUBLE_EQ(WaypointLat[1], -23.25);
  EXPECT_NEAR(WaypointAltitude[1], 30.48, 1e-3);
  EXPECT_EQ(WaypointTime[1], Calendar_To_Seconds(2005, 1, 1, 0, 0, 10));
  file_ = path("b.plt");
  ASSERT_TRUE(Read_OziExplorer_File(file_, last, false));
  ASSERT_EQ(PointCount, 2);
  EXPECT_EQ(TrackName[1], QStringLiteral("T1"));
  EXPECT_NEAR(PointAltitude[2], 4, 0.02);
  ASSERT_TRUE(Sniff_WPT_RTE_File(path("b.rte"), last));
  // Two track points and two stops. RouteStops counts the stops alone, so B is stop 2 although it
  // is the fourth point.
  ASSERT_EQ(PointCount, 4);
  EXPECT_EQ(RouteStops[2].Name, QStringLiteral("B"));
  EXPECT_EQ(RouteStops[2].RouteName, QStringLiteral("R1"));
  EXPECT_STORE_OK();
}

}  // namespace

namespace {

TEST_F(OziTest, RouteDefaultsLoneLastRoutesAndTheSniffersBlank) {
  const QByteArray head = "OziExplorer Route File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n";
  // The first stop has neither name, date nor comment and gets numbered defaults. The second has a
  // date but no comment, so the date becomes its comment: 32874.5 is noon on 1 January 1990. Its
  // point time stays 0 all the same. The second route has a single stop and is dropped, which
  // leaves two points of the three in the file.
  ASSERT_EQ(read(head + "R,0,Trip,,255\r\nW,0,1,1,,1,2,,0,1,3,0,65535,,2,0\r\n"
                        "W,0,2,2,B,1.1,2.1,32874.5,0,1,3,0,65535,,2,1\r\n"
                        "R,1,Lone,,255\r\nW,1,1,1,C,3,4,,0,1,3,0,65535,c,2,0\r\n"),
            0);
  ASSERT_EQ(PointCount, 2);
  EXPECT_EQ(RouteStops[1].Name, QStringLiteral("Wpt001"));
  EXPECT_EQ(RouteStops[1].Comment, QStringLiteral("Waypoint 1"));
  EXPECT_EQ(RouteStops[2].Comment, QStringLiteral("01/01/1990 12:00:00"));
  EXPECT_EQ(RouteStops[2].Display, 2);
  EXPECT_EQ(PointTime[2], 0);
  // An OziExplorer header behind a blank is no OziExplorer file: the PCX5 reader finds
  // nothing in it.
  Reset_Store();
  writeFile(path("blank.wpt"), " OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nx\r\ngarmin\r\n1,A,1,2,,4,1,3,0,0,c,0\r\n");
  std::int32_t last = 0;
  // Finding nothing is not a failure here: the sniffer still returns true, and only the count
  // shows that no waypoint was read.
  EXPECT_TRUE(Sniff_WPT_RTE_File(path("blank.wpt"), last));
  EXPECT_EQ(WaypointCount, 0);
}

TEST_F(OziTest, TextBoxStylesWriteTheirBackground) {
  WaypointStyle box;
  box.DisplayMode = 3;
  box.BoxOpaque = -1;
  box.BoxColour = 0x123456;
  const std::int16_t s = Add_Text_Style(box, true);
  Add_Waypoint(QStringLiteral("A"), 1, 1);
  // The style is set through the index that Add_Text_Style returned, since waypoints refer to
  // styles by index. B keeps its default style, for comparison.
  WaypointStyleIndex[1] = s;
  WaypointComment[1] = QStringLiteral("first\r\nsecond");
  Add_Waypoint(QStringLiteral("B"), 1, 1);
  const ozi::Export e = ozi::Write(1, path("x.wpt"), 96);
  const QStringList l = QString::fromLatin1(e.files.at(0).bytes).split(QStringLiteral("\r\n"));
  // Four heading lines come first, so l[4] is waypoint A. The box colour is written in decimal,
  // and only the first line of the comment goes out, since a line break would cut the record in
  // two.
  EXPECT_EQ(l[4].split(u',').mid(7, 6), QStringList({"6", "0", QString::number(0x123456), "first", "2", "0"}));
  // Waypoint B has no opaque box and gets the fixed default background in the same field.
  EXPECT_EQ(l[5].split(u',')[9], QStringLiteral("13158342"));
}

}  // namespace
