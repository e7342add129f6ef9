// Magellan files and the export options window: sentences and checksums as written, the
// files of each kind, and reading back, by gpsbabel and by us.

#include "tests/formats/formats_fixture.h"

#include "formats/exchange/exchange_window.h"
#include "formats/exchange/magellan_file.h"
#include "formats/exchange/magellan_format.h"
#include "formats/exchange/oziexport.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

// Checks Magellan sentences and the window that picks what to export. The writer tests fill the
// shared store and compare the files that magellan::Write returns as paths and bytes; the reader
// tests hand sentences or files to the reader and look at the store afterwards. Both meet in an
// export mask: 1 stands for waypoints, 2 for a file per track, 4 for all tracks in one file and 8
// for routes, and Show_Export_Options returns the same bits. gpsbabel serves as a second opinion
// where it still knows the format.
class MagellanTest : public FormatTest {
 protected:
  // Sentences end in CR LF, so the split would leave an empty last entry without SkipEmptyParts.
  static QStringList lines(const QByteArray& b) { return QString::fromLatin1(b).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }
};

TEST(MagellanSymbols, TablesBothWays) {
  using magellan::Convert_Magellan_Symbol;
  // The first argument gives the direction, 0 from a Magellan symbol to the store's number and -1
  // back, and the last one picks the symbol set. A two-letter symbol is packed as first * 256 +
  // second: "aa" is 97 * 256 + 97 = 24929. Unknown symbols get the set's default, and a set
  // outside the tables, such as 6, gives 0.
  EXPECT_EQ(Convert_Magellan_Symbol(0, 'a', 5), 151);
  EXPECT_EQ(Convert_Magellan_Symbol(0, 24929, 5), 27);       // "aa"
  EXPECT_EQ(Convert_Magellan_Symbol(-1, 86, 5), 24944);      // zoo is "ap"
  EXPECT_EQ(Convert_Magellan_Symbol(0, 'z' + 1, 2), 101);     // set 2's default
  EXPECT_EQ(Convert_Magellan_Symbol(-1, 119, 4), 'f');
  EXPECT_EQ(Convert_Magellan_Symbol(-1, 999, 1), 'a');
  EXPECT_EQ(Convert_Magellan_Symbol(0, 'c', 0), 48);
  EXPECT_EQ(Convert_Magellan_Symbol(-1, 5, 0), 32);
  EXPECT_EQ(Convert_Magellan_Symbol(0, 'a', 6), 0);
  // The checksum is the exclusive or of the characters between $ and *, in two hexadecimal digits;
  // for this text it comes to 3D.
  EXPECT_EQ(magellan::Sentence(QStringLiteral("PMGNCMD,END")), QStringLiteral("$PMGNCMD,END*3D"));
}

TEST_F(MagellanTest, WaypointsTracksAndRoutesAsWritten) {
  Add_Waypoint(QString(), -23.5, -46.625);
  WaypointAltitude[1] = -20;
  WaypointComment[1] = QStringLiteral("Fonte, água");
  WaypointIcon[1] = 27;
  Add_Waypoint(QStringLiteral("Açude*1"), 10.25, 100.5);
  Add_Track(2, 1);
  // A tag <F=...> inside a track name chooses the file that track is written to.
  TrackName[1] = QStringLiteral("Coast<F=coast2.log>");
  Add_Track(2, 2);
  TrackName[2] = QStringLiteral("Escape<F=../../x.log>");
  Add_Route(3, QStringLiteral("Trip"));
  for (int k = 1; k <= 3; ++k) RouteStops[size_t(k)].Symbol = 48;
  const magellan::Export e = magellan::Write(1 | 2 | 8, path("out.upt"));
  ASSERT_EQ(e.files.size(), 4u);
  EXPECT_EQ(e.files[0].path, path("out_w.upt"));
  const QStringList w = lines(e.files[0].bytes);
  // Positions are degrees and minutes run together: 23.5 becomes 23 degrees 30 minutes, 2330.000,
  // and 46.625 becomes 04637.500, with the sign moved to the letter. The empty name gets a
  // numbered default, and the comma leaves the comment because it would split the field.
  EXPECT_EQ(w[0], magellan::Sentence(QStringLiteral("PMGNWPL,2330.000,S,04637.500,W,-000020,M,Wpt001,Fonte agua,aa")));
  // The star is dropped from the name since it marks the start of the checksum, and an empty
  // comment is made up from the name.
  EXPECT_EQ(w[1], magellan::Sentence(QStringLiteral("PMGNWPL,1015.000,N,10030.000,E,0000003,M,Acude1,Acude1 comment,a")));
  EXPECT_EQ(w.back(), QStringLiteral("$PMGNCMD,END*3D"));
  EXPECT_EQ(e.files[1].path, path("coast2.log"));
  EXPECT_TRUE(lines(e.files[1].bytes)[0].contains(QStringLiteral(",A,Coast<F=coast2.log>,")));
  // A file name with folders in it is not followed: the track goes to a numbered name beside the
  // others, and its full name is reported in refusedNames. The number is 1 although this is the
  // second track.
  EXPECT_EQ(e.files[2].path, path("out_1.log"));
  EXPECT_EQ(e.refusedNames, QStringList({"Escape<F=../../x.log>"}));
  const QStringList r = lines(e.files[3].bytes);
  ASSERT_EQ(r.size(), 3 + 2 + 1);
  // Each route sentence gives the total, its own number and up to two stops, so three stops take
  // two sentences and the second ends with an empty place.
  EXPECT_EQ(r[3], magellan::Sentence(QStringLiteral("PMGNRTE,2,1,c,01,Trip-1,a,Trip-2,a")));
  EXPECT_EQ(r[4], magellan::Sentence(QStringLiteral("PMGNRTE,2,2,c,01,Trip-3,a,")));

  // All tracks in one file carry made-up times six hours apart.
  Add_Track(1, 3);
  Add_Track(1, 4);
  const magellan::Export one = magellan::Write(4, path("all.upt"));
  ASSERT_EQ(one.files.size(), 1u);
  EXPECT_EQ(one.files[0].path, path("all.log"));
  QStringList times;
  // Counting from 0, field 7 of a track sentence is its time. The closing command has no such
  // field, which is why only the first six entries are compared.
  for (const QString& l : lines(one.files[0].bytes)) times << l.section(u',', 7, 7);
  // The hours run 0, 6, 12 and then start at 0 again for the fourth track.
  EXPECT_EQ(times.mid(0, 6), QStringList({"000000.00", "000000.00", "060000.00", "060000.00", "120000.00", "000000.00"}));

  // gpsbabel, where it still reads Magellan files, reads what we wrote.
  if (!babelHas("magellan")) return;
  writeFile(path("out_w.upt"), e.files[0].bytes);
  const auto b = babel("-w", "magellan", path("out_w.upt"));
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(cell(b, 1, "Name"), QStringLiteral("Wpt001"));
  EXPECT_DOUBLE_EQ(cell(b, 1, "Latitude").toDouble(), -23.5);
  EXPECT_DOUBLE_EQ(cell(b, 1, "Altitude").toDouble(), -20);
  // Routes only from a .rte name in the layout without route names.
  writeFile(path("route.rte"), e.files[3].bytes);
  const auto rt = babel("-r", "magellan", path("route.rte"));
  ASSERT_EQ(rt.size(), 4u);
  EXPECT_EQ(cell(rt, 3, "Name"), QStringLiteral("Trip-3"));
}

TEST_F(MagellanTest, ReadsTracksSplitsAfterFiveHoursAndDropsLonePoints) {
  // Line ends are mixed on purpose, CR LF, a bare LF and none after the last sentence, and a
  // waypoint stands between track points.
  const QByteArray file =
      "$PMGNTRK,1000.000,N,02000.000,E,0000100,M,120000.00,A,Shore,010105*00\r\n"
      "$PMGNTRK,1001.000,N,02001.000,E,0000010,F,120100.00,A,,010105*00\r\n"
      "$PMGNTRK,1002.000,N,02002.000,E,-000020,M,180200.00,A,,010105*00\r\n"
      "$PMGNTRK,1003.000,N,02003.000,E,0000000,M,180300.00,A,,010105*00\n"
      "$PMGNTRK,1004.000,N,02004.000,E,0000000,M,183000,A,,010105*00\n"
      "$PMGNWPL,1000.000,S,02000.000,W,0000000,M,W1,,aa*3F\r\n"
      "$PMGNTRK,1004.000,N,02004.000,E,0000000,M,235959.00,A,,010105*00";
  std::int32_t last = 0;
  magellan::Read(file, last, false);
  // The point without a time lies far from its neighbours: it starts the third track,
  // and the last point, far from it, goes.
  ASSERT_EQ(PointCount, 5);
  EXPECT_EQ(last, 3);
  EXPECT_EQ(TrackCount, 3);
  EXPECT_EQ(PointOwner[5], 3);
  EXPECT_EQ(TrackName[1], QStringLiteral("Shore"));
  EXPECT_EQ(PointOwner[2], 1);
  // From 12:01:00 to 18:02:00 is just over six hours, more than the five that a track may pause,
  // so point 3 opens the second track.
  EXPECT_EQ(PointOwner[3], 2);
  // 1001.000 reads as 10 degrees and 1.000 minute. The altitude of this point is marked F, so its
  // 10 feet are stored as 3.048 metres.
  EXPECT_NEAR(PointLat[2], 10 + 1.0 / 60, 1e-12);
  EXPECT_FLOAT_EQ(PointAltitude[2], 3.048f);
  EXPECT_FLOAT_EQ(PointAltitude[3], -20);
  EXPECT_EQ(PointTime[1], Calendar_To_Seconds(2005, 1, 1, 12, 0, 0));
  EXPECT_EQ(PointTime[5], 0);  // a time of six characters is not read
  EXPECT_EQ(WaypointIcon[1], 151);  // "aa*3F" is read by its first letter
  // An empty comment field is filled with the waypoint's name.
  EXPECT_EQ(WaypointComment[1], QStringLiteral("W1"));
  EXPECT_STORE_OK();
}

TEST_F(MagellanTest, FixtureRoutesAndGpsbabelFilesReadBack) {
  SKIP_WITHOUT_FIXTURE("magellan.rte");
  const QString file = fixture("magellan.rte");
  std::int32_t last = 0;
  ASSERT_TRUE(Read_Magellan_File(file, last, true));
  if (babelHas("magellan")) {
    const auto r = babel("-r", "magellan", file);
    // Every route point of the listing, in order, at its waypoint's position.
    QStringList ours, theirs;
    // One index serves both arrays only because no track points come before the route points;
    // RouteStops counts from the first route point. Both sides are turned into text with six
    // decimals, so comparing the lists checks count, order, names and positions at once.
    for (std::int32_t i = 1; i <= PointCount; ++i)
      ours << RouteStops[size_t(i)].Name + QStringLiteral(" %1 %2").arg(PointLat[size_t(i)], 0, 'f', 6).arg(PointLon[size_t(i)], 0, 'f', 6);
    for (size_t k = 1; k < r.size(); ++k)
      theirs << cell(r, k, "Name") + QStringLiteral(" %1 %2").arg(cell(r, k, "Latitude").toDouble(), 0, 'f', 6)
                                              .arg(cell(r, k, "Longitude").toDouble(), 0, 'f', 6);
    EXPECT_EQ(ours, theirs);
  }
  EXPECT_STORE_OK();
  if (!babelHas("magellan")) return;
  // gpsbabel's own file.
  Reset_Store();
  const QString gpx = path("in.gpx");
  writeFile(gpx, "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
                 "<wpt lat=\"-23.25\" lon=\"-46.5\"><ele>-20</ele><name>LOW</name><cmt>below</cmt></wpt></gpx>");
  ASSERT_TRUE(convert(QStringLiteral("gpx"), gpx, QStringLiteral("magellan"), path("theirs.upt")));
  ASSERT_TRUE(Read_Magellan_File(path("theirs.upt"), last, false));
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointName[1], QStringLiteral("LOW"));
  EXPECT_NEAR(WaypointLat[1], -23.25, 1e-6);
  EXPECT_FLOAT_EQ(WaypointAltitude[1], -20);
}

TEST_F(MagellanTest, ExportWindowOffersWhatTheDataHold) {
  struct Case {
    const char* what;
    std::int32_t mode;
    std::function<void()> data;
    std::function<void(oziexport&)> act;
    // What Show_Export_Options must return; 0 means that nothing is to be exported.
    std::int32_t mask;
  };
  // Box k of Check1 stands for bit 1 << k, so waypoints with routes give 1 + 8 = 9. Boxes 1 and 2
  // exclude each other, and box 1 is off when tracks share a name. In the Magellan case, ticking
  // box 4 gives 16 in place of the 8 for routes.
  const Case cases[] = {
      {"nothing", 0, [] {}, [](oziexport& w) { EXPECT_FALSE(w.Check1[0]->isEnabled()); w.Command1->click(); }, 0},
      {"waypoints and routes", 0, [] { Add_Waypoint("A", 1, 1); Add_Route(2, "R"); }, [](oziexport& w) { w.Command1->click(); }, 9},
      {"same names", 0, [] { for (int k = 0; k < 3; ++k) Add_Track(2, k); for (int t = 1; t <= 3; ++t) TrackName[size_t(t)] = "Track 0001"; },
       [](oziexport& w) { EXPECT_FALSE(w.Check1[1]->isEnabled()); w.Command1->click(); }, 4},
      {"different names", 0, [] { Add_Track(2, 0); Add_Track(2, 1); TrackName[1] = "A"; TrackName[2] = "B"; },
       [](oziexport& w) { EXPECT_TRUE(w.Check1[1]->isChecked()); EXPECT_TRUE(w.Check1[4]->isHidden()); w.Command1->click(); }, 2},
      {"second pair ticked", 0, [] { Add_Track(2, 0); Add_Track(2, 1); TrackName[1] = "A"; TrackName[2] = "B"; },
       [](oziexport& w) { w.Check1[2]->setChecked(true); EXPECT_FALSE(w.Check1[1]->isChecked()); w.Command1->click(); }, 4},
      {"magellan", 1, [] { Add_Track(2, 0); Add_Route(2, "R"); },
       [](oziexport& w) { EXPECT_TRUE(w.Check1[1]->isEnabled()); w.Check1[4]->setChecked(true); w.Command1->click(); }, 4 + 16},
      {"cancel", 1, [] { Add_Waypoint("A", 1, 1); }, [](oziexport& w) { w.Command2->click(); }, 0},
  };
  for (const Case& c : cases) {
    // Each row needs an empty store, because the boxes offered depend on what it holds.
    Reset_Store();
    c.data();
    // The driver has to be set before the window opens, since Show_Export_Options returns only
    // once the window has been closed. The cast holds because that window is an oziexport.
    dialogs_.Drive_Modal_Windows([&c](QDialog& d) { c.act(static_cast<oziexport&>(d)); });
    EXPECT_EQ(Show_Export_Options(c.mode), c.mask) << c.what;
  }
}

}  // namespace

namespace {

TEST_F(MagellanTest, RoutePointDefaultsLoneRoutesAndTimesWithoutDates) {
  // This track point comes first in the store, so the route's only point is number 2. Its default
  // name below, WAY002, therefore counts all points and not just those of routes.
  Add_Track(1, 0);
  Add_Route(1, QStringLiteral("One"));
  RouteStops[1].Name.clear();
  RouteStops[1].Comment.clear();
  const magellan::Export lone = magellan::Write(8, path("r.upt"));
  const QStringList r = lines(lone.files.at(0).bytes);
  // A single route point in all: its waypoint sentence and no route sentence.
  ASSERT_EQ(r.size(), 2);
  EXPECT_TRUE(r[0].contains(QStringLiteral(",M,WAY002,WAY002,")));
  Reset_Store();
  std::int32_t last = 0;
  // The date field is empty in both sentences, so the reader has to supply a day itself.
  magellan::Read("$PMGNTRK,1000.000,N,02000.000,E,0000000,M,120000.00,A,,*00\r\n"
                 "$PMGNTRK,1000.000,N,02000.000,E,0000000,M,120001.00,A,,*00\r\n",
                 last, false);
  ASSERT_EQ(PointCount, 2);
  const QDateTime midnight(QDate::currentDate(), QTime(0, 0));
  // Without a date the first point is set to today's midnight on the local clock, and the 12:00:00
  // of its sentence is not carried over.
  EXPECT_EQ(PointTime[1], Local_Clock_To_Seconds(midnight, UtcOffsetMinutes));
}

}  // namespace
