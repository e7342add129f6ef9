// Varnode text maps: our type-code tables, the sections as read (units, steps, points of
// interest, tags, the background, areas before lines), the file as written, the writer's
// refusals, and damaged files.

#include "tests/formats/gis_fixture.h"

#include "core/styles.h"
#include "core/text.h"
#include "formats/gis/varnode/varnode_file.h"
#include "formats/gis/varnode/varnode_format.h"
#include "formats/gis/varnode/varnode_sym.h"

#include <QRandomGenerator>
#include <cmath>

namespace {

using varnode::Unit;

// Each code goes to a symbol (first argument 1) and back (first argument 0). The round trip works
// only while no two codes of a kind share what the way back searches by.
TEST(VarnodeSym, EveryCodeOfTheTablesComesBack) {
  struct Kind {
    int kind;
    std::vector<std::int32_t> codes;
  } kinds[] = {{0, {0x2C04, 0x2B01, 0x2B03, 0x2F04, 0x2C0A, 0x3002, 0x2F09, 0x2C02, 0x2E00, 0x2D06, 0x2F00, 0x3001, 0x2D09}},
               {1, {1, 4, 8, 13}},
               {2, {1, 2, 6, 20, 24, 28, 31}},
               {3, {1, 10, 60, 80, 74, 75}}};
  for (const Kind& k : kinds)
    for (std::int32_t code : k.codes) {
      std::int32_t style = 0, colour = 0;
      const std::int16_t symbol = Varnode_Sym(1, code, style, colour, k.kind);
      // Kinds 2 and 3 carry their meaning in style and colour, which the first call leaves in the
      // two variables. The way back gets 0 as symbol and has to find the code from that pair: 75,
      // 74 and 10 of kind 3 all have style 17 and differ by colour alone.
      const std::int32_t in = k.kind >= 2 ? 0 : symbol;
      EXPECT_EQ(Varnode_Sym(0, in, style, colour, k.kind), code) << k.kind << " " << code;
    }
  struct Fixed {
    std::int32_t code, kind, style, colour;
  } fixed[] = {{75, 3, 17, 0xE6FFFF}, {74, 3, 17, 0x80FF80}, {6, 2, 1, 0xC8C8C8}, {10, 3, 17, 0xC8C8C8}};
  for (const Fixed& f : fixed) {
    std::int32_t style = 0, colour = 0;
    Varnode_Sym(1, f.code, style, colour, f.kind);
    EXPECT_EQ(style, f.style);
    EXPECT_EQ(colour, f.colour);
  }
  std::int32_t s = 0, c = 0;
  // An unknown code still gets a symbol: 48, the one that 0x2C04 has too, so such a point would be
  // written back as 0x2C04.
  EXPECT_EQ(Varnode_Sym(1, 12345, s, c, 0), 48);
  EXPECT_EQ(Varnode_Sym(0, 2, s, c, 0), 0x2C04);
}

// The "$" after a ten-character head starts the texts. A text is placed by the mark that closes it
// ("$#" first, "$&" second, up to "$*" sixth), not by its position, so "b$&" alone fills the
// second place. The two hex digits after "POI" give the group in steps of four: 01, 05 and 0D come
// out as 1, 2 and 4.
TEST(VarnodePoi, Decoding) {
  struct Case {
    const char* text;
    const char* comment;
  } cases[] = {{"POI0500003$a$#b$&c$%d$!e$@f$*", "a;b;c;d;e;f;2"},
               {"POI0500003$b$&", ";b;;;;;2"},
               {"POI0100000$x$#y$&", "x;y;;;;;1"},
               {"POI0D00001$$#$&$%$!$@z$*", ";;;;;z;4"},
               {"POI$a$#", "POI$a$#"},   // the "$" too early: left as it is
               {"POI070000$a", ";;;;;"}};
  for (const Case& c : cases) EXPECT_EQ(varnode::Decode_Poi(QString::fromLatin1(c.text)), QString::fromLatin1(c.comment)) << c.text;
}

// read() points file_ at "m.dbx", and written() looks at whatever file_ names. A test that writes
// after a read must therefore set file_ again first.
class VarnodeTest : public GisTest {
 protected:
  // The body follows directly on the heading of the points section, so its first lines are points.
  // The extent is in whole degrees, while the sections count in units.
  static QByteArray map(const std::string& body, bool end = true) {
    std::string s = "\"[DEF]\"\r\n\"Name=\",\"m.img\"\r\n\"Text=\",\"Title\"\r\n\"Max Nord=\",-23\r\n\"Max Sued=\",-24\r\n"
                    "\"Max Ost =\",-46\r\n\"Max West=\",-47\r\n\r\n\"[Punkte]\"\r\n" +
                    body;
    if (end) s += "\"[EndeDB]\"\r\n";
    return QByteArray(s.data(), qsizetype(s.size()));
  }
  // The order is fixed: points, places, lines, areas. Points get no heading here because map() has
  // already written it.
  static std::string sections(const std::string& points, const std::string& places, const std::string& lines,
                              const std::string& areas) {
    return points + "\r\n\"[Orte]\"\r\n" + places + "\r\n\"[Linien]\"\r\n" + lines + "\r\n\"[Flaechen]\"\r\n" + areas;
  }
  bool read(const QByteArray& bytes, bool tags = false) {
    file_ = path("m.dbx");
    writeFile(file_, bytes);
    // The reader reports the last track through this reference. It has to agree with the store
    // after a refused read as well, so the check stands before the result is returned.
    std::int32_t last = TrackCount;
    const bool ok = Read_Varnode_File(file_, last, tags);
    EXPECT_EQ(last, TrackCount);
    EXPECT_STORE_OK();
    return ok;
  }
  QStringList written() {
    // A file that ends in a line break gives an empty last string, so the end line is the last but
    // one.
    return QString::fromLatin1(readFile(file_)).split(QStringLiteral("\r\n"));
  }
  // The map background over the given corner.
  static void background(const QString& name = QStringLiteral("Map")) {
    // Five points are a closed rectangle. Style 17 with this colour is type 75, the background
    // that the writer insists on.
    Add_Track(5, -24);
    TrackStyle[size_t(TrackCount)] = 17;
    TrackColour[size_t(TrackCount)] = 0xE6FFFF;
    TrackName[size_t(TrackCount)] = name;
  }
  // Positions are set in file units so that the whole numbers expected in the written file can be
  // read off the test.
  static void setPoint(std::int32_t p, double latUnits, double lonUnits) {
    PointLat[size_t(p)] = latUnits / Unit;
    PointLon[size_t(p)] = lonUnits / Unit;
  }
};

TEST_F(VarnodeTest, SectionsAsRead) {
  // Ten degrees are 119304647.11 units, rounded to 119304647. The latitude read back is therefore
  // about 9.99999999 and not 10.
  const std::int32_t ten = std::int32_t(std::lround(10 * Unit));
  // A blank at the end of the name marks an ordinary point, a "$" a point of interest. The third
  // line has too few values and is passed over.
  const std::string points = "\"P0001 \"," + std::to_string(ten) + ",0,11268,2,\"FFFFFF\",\"First, second\"\r\n"
                             "\"P0001$\",0,0,11268,7,\"FFFFFF\",\"POI0500003$a$#b$&c$%d$!e$@f$*\"\r\n"
                             "\"short\",1,2\r\n";
  const std::string places = "\"O00001\",100,100,1,0,\"FFFFFF\",\"Town\"\r\n";
  // A start without steps has a single point and makes no track. "Alone" is followed by another
  // start, "Last alone" by the end of the section, so both ways of closing a line are covered.
  const std::string lines = "\"L00001\",5000,6000,2,1,\"FFFFFF\",\"Road\"\r\n\"D00001\",1000,0\r\n\"D00002\",0,-1000\r\n"
                            "\"L00002\",1,1,2,1,\"FFFFFF\",\"Alone\"\r\n"
                            "\"L00003\",7,7,6,9,\"FFFFFF\",\"Street\"\r\n\"D00001\",1,1\r\n"
                            "\"L00004\",1,1,2,1,\"FFFFFF\",\"Last alone\"\r\n";
  // "Ground" is the background: it does not arrive under its own name. The digits after "[1D]"
  // become the F tag of a border, and without them the name stays as it is.
  const std::string areas = "\"F00001\",0,0,75,3,\"FFFFFF\",\"Ground\"\r\n\"D00001\",5,5\r\n\"D00002\",5,5\r\n"
                            "\"F00002\",10,10,74,2,\"FFFFFF\",\"Edge[1D]7\"\r\n\"D00001\",1,1\r\n"
                            "\"F00003\",10,10,74,2,\"FFFFFF\",\"Bare[1D]\"\r\n\"D00001\",1,1\r\n";
  // Areas go in before lines, so this track moves from 1 to 2 and the lines of the map start at 3.
  Add_Track(2, 40);  // a line already there
  ASSERT_TRUE(read(map(sections(points, places, lines, areas)), false));
  EXPECT_TRUE(messages().isEmpty());
  ASSERT_EQ(WaypointCount, 3);
  EXPECT_NEAR(WaypointLat[1], 9.99999999, 1e-9);
  EXPECT_NE(WaypointLat[1], 10);
  EXPECT_EQ(WaypointComment[1], "First. second");
  EXPECT_EQ(WaypointIcon[1], 48);
  // Zoom 2 gives a waypoint the limit 30. The border below also has zoom 2, yet its limit stays 0.
  EXPECT_EQ(WaypointStyles[size_t(WaypointStyleIndex[1])].DisplayLimit, 30);
  EXPECT_EQ(WaypointComment[2], "a;b;c;d;e;f;2");
  EXPECT_EQ(WaypointStyles[size_t(WaypointStyleIndex[2])].DisplayLimit, 0);  // zoom 7 clamps to 5
  EXPECT_EQ(WaypointName[3], "O00001");
  EXPECT_EQ(WaypointIcon[3], 90);
  // Areas first; the borders are drawn as lines: the old line, Road, Street, the borders.
  ASSERT_EQ(TrackCount, 6);
  EXPECT_EQ(TrackName[1], "Title");
  EXPECT_EQ(TrackColour[1], 0xE6FFFF);
  EXPECT_EQ(TrackStyle[1], 17);
  EXPECT_EQ(TrackName[3], "Road");
  EXPECT_EQ(TrackDisplayLimit[3], 10);
  EXPECT_EQ(TrackName[4], "Street<S=&H6>");  // grey lines keep their type
  EXPECT_EQ(TrackName[5], "Edge<F=7>");
  EXPECT_EQ(TrackStyle[5], 5);
  EXPECT_EQ(TrackDisplayLimit[5], 0);
  EXPECT_EQ(TrackName[6], "Bare[1D]");
  // Road: the start, 1000 units north, then 1000 units west of that.
  std::vector<std::pair<double, double>> road;
  // The points are collected by owner, since tracks put in front shift the point numbers.
  for (std::int32_t p = 1; p <= PointCount; ++p)
    if (PointOwner[size_t(p)] == 3) road.push_back({PointLat[size_t(p)] * Unit, PointLon[size_t(p)] * Unit});
  ASSERT_EQ(road.size(), 3u);
  EXPECT_NEAR(road[1].first - road[0].first, 1000, 1e-6);
  EXPECT_NEAR(road[2].second - road[1].second, -1000, 1e-6);
  // The background from the extent: five corners.
  EXPECT_EQ(PointOwner[5], 1);
  // The background takes its corners from the extent in the header, not from the steps of
  // "Ground": point 1 lies on the south edge, 2 on the east, 3 on the north.
  EXPECT_EQ(PointLat[1], -24);
  EXPECT_EQ(PointLon[2], -46);
  EXPECT_EQ(PointLat[3], -23);

  Reset_Store();
  ASSERT_TRUE(read(map(sections(points, places, lines, areas)), true));
  // Three sources meet here: the name from the header's text, &H4B (75) and zoom 3 from the
  // "Ground" line.
  EXPECT_EQ(TrackName[1], "Title<S=&H4B><Z=3>");
  EXPECT_EQ(WaypointComment[1], "First. second<S=&H2C04><Z=2>");
}

TEST_F(VarnodeTest, IncompleteFilesSayInvalidAndLeaveTheData) {
  Add_Waypoint(QStringLiteral("keep"), 1, 1);
  const QByteArray whole = map(sections("\"P0001 \",0,0,1,1,\"F\",\"x\"\r\n", "", "", ""));
  // The file is cut right behind a heading. Even the last cut, with all four headings present, is
  // refused, and the point read before the later cuts must not stay in the store.
  for (const char* cut : {"\"[Punkte]\"\r\n", "\"[Orte]\"\r\n", "\"[Linien]\"\r\n", "\"[Flaechen]\"\r\n"}) {
    const QByteArray bytes = whole.left(whole.indexOf(cut) + qsizetype(std::strlen(cut)));
    EXPECT_FALSE(read(bytes)) << cut;
    const QStringList boxes = messages();
    ASSERT_EQ(boxes.size(), 1) << cut;
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("Invalid File!")));
    EXPECT_EQ(WaypointCount, 1);
    EXPECT_EQ(TrackCount, 0);
  }
  // Without its end line the map reads whole; a value past 32 bits refuses its line.
  EXPECT_TRUE(read(map(sections("\"P0001 \",4294967296,0,1,1,\"F\",\"x\"\r\n", "", "", "\"F00001\",1,1,1,1,\"F\",\"a\"\r\n\"D1\",1,1\r\n"),
                       false)));
  EXPECT_TRUE(messages().isEmpty());
  EXPECT_EQ(WaypointCount, 1);
  EXPECT_EQ(TrackCount, 2);

  // A fixed seed gives the same damage on each run, so a failure can be repeated.
  QRandomGenerator random(36);
  const QByteArray good = map(sections("\"P0001 \",100,100,11268,2,\"FFFFFF\",\"POI0500003$a$#b$&\"\r\n",
                                       "\"O00001\",100,100,1,0,\"FFFFFF\",\"Town\"\r\n",
                                       "\"L00001\",5000,6000,2,1,\"FFFFFF\",\"Road\"\r\n\"D00001\",1000,0\r\n",
                                       "\"F00001\",0,0,75,3,\"FFFFFF\",\"G\"\r\n\"D00001\",5,5\r\n\"F00002\",1,1,74,1,\"F\",\"E[1D]\"\r\n\"D1\",1,1\r\n"));
  // Rounds 0 to 39 cut the file, 40 to 79 overwrite six bytes, and the rest put in huge numbers,
  // decimal in odd rounds and hexadecimal in even ones. "5000" also occurs inside "POI0500003", so
  // that code is hit as well as the line's start.
  for (int round = 0; round < 120; ++round) {
    QByteArray m = good;
    if (round < 40) m = m.left(random.bounded(int(m.size())));
    else if (round < 80)
      for (int k = 0; k < 6; ++k) m[random.bounded(int(m.size()))] = char(random.bounded(256));
    else
      m.replace("5000", round % 2 ? "99999999999999" : "&HFFFFFFFFF");
    // The store is not reset between rounds and grows with each map that is accepted, so the
    // counts to compare with are taken anew.
    const std::int32_t waypoints = WaypointCount, tracks = TrackCount;
    if (!read(m)) {
      EXPECT_EQ(WaypointCount, waypoints);
      EXPECT_EQ(TrackCount, tracks);
    }
    messages();
  }
}

TEST_F(VarnodeTest, TheFileAsWritten) {
  // The P tag sets the group of the points of interest, here 3, and is left out of the title.
  background(QStringLiteral("My map<P=3>"));
  Add_Track(3, 0);  // a line: 100, 200, 299.6 units north
  // The background owns points 1 to 5, so the line starts at 6. Its last point is off the unit
  // grid, and the step to it is still written as a whole 100.
  for (int k = 0; k < 3; ++k) setPoint(6 + k, k == 2 ? 299.6 : 100.0 * (k + 1), 0);
  TrackStyle[2] = 2;
  TrackColour[2] = 0x0000FF;
  TrackName[2] = QStringLiteral("Road, main<Z=1>");
  TrackDisplayLimit[2] = 10;
  // Only one area may go out as type 75. The first one takes it, and this one becomes type 1 in
  // spite of its tag.
  Add_Track(3, 1);  // a second yellow area, tagged as background
  TrackStyle[3] = 17;
  TrackColour[3] = 0xE6FFFF;
  TrackName[3] = QStringLiteral("Other<S=&H4B>");
  Add_Track(2, 2);  // a green border with its text
  TrackStyle[4] = 5;
  TrackColour[4] = 0x80FF80;
  TrackName[4] = QStringLiteral("Edge<F=7>");
  Add_Waypoint(QStringLiteral("Ten"), 10, 0);
  // Only the first line of a comment is written, without its commas.
  WaypointComment[1] = QStringLiteral("Line one, with commas\r\nline two");
  WaypointIcon[1] = 19;
  // The name, an O with a number, sends the waypoint to the places, where it is numbered anew as
  // O00001.
  Add_Waypoint(QStringLiteral("O12"), 1, 1);
  // A semicolon in the comment makes a point of interest. "Late" is added before "Early" so that
  // the sorting by type shows.
  Add_Waypoint(QStringLiteral("Late"), 2, 2);
  WaypointComment[3] = QStringLiteral("zeta;two<S=&H5400>");
  Add_Waypoint(QStringLiteral("Early"), 3, 3);
  WaypointComment[4] = QStringLiteral("alpha;two<S=&H2B00>");
  // A waypoint at -9999 has no position and appears in no section.
  Add_Waypoint(QStringLiteral("Nowhere"), -9999, -9999);
  file_ = path("north.dbx");
  ASSERT_TRUE(Write_Varnode_File(file_));
  const QStringList l = written();
  EXPECT_EQ(l[0], "\"[DEF]\"");
  EXPECT_EQ(l[1], "\"Name=\",\"north.img\"");
  EXPECT_EQ(l[2], "\"Text=\",\"My map\"");
  // The extent is that of the background alone: the waypoint at 10 degrees north does not widen
  // it.
  EXPECT_EQ(l[3], "\"Max Nord=\",-23.995");
  EXPECT_EQ(l[6], "\"Max West=\",-44.999");
  EXPECT_EQ(l[8], "\"[Punkte]\"");
  EXPECT_EQ(l[9], "\"P0001 \",119304647,0,11009,5,\"FFFFFF\",\"Line one with commas\"");
  // Points of interest by group: 0x2B00 before 0x5400 (written as 0x2D09); group from the map's P tag.
  EXPECT_EQ(l[10].section(u',', 0, 3), "\"P0001$\"," + QString::number(std::lround(3 * Unit)) + u',' +
                                           QString::number(std::lround(3 * Unit)) + ",11008");
  // Group 3 is written as 09 (1, 5, 9, 13 for groups 1 to 4). Empty texts after the second are
  // left out with their marks.
  EXPECT_TRUE(l[10].endsWith(",\"POI0900000$alpha$#two$&\"")) << l[10].toStdString();
  EXPECT_TRUE(l[11].startsWith("\"P0002$\"")) << l[11].toStdString();
  EXPECT_TRUE(l[11].contains(",11529,")) << l[11].toStdString();
  EXPECT_EQ(WaypointName[3], "Late");  // the user's waypoints stay in place
  EXPECT_EQ(l[13], "\"[Orte]\"");
  EXPECT_TRUE(l[14].startsWith("\"O00001\",")) << l[14].toStdString();
  const qsizetype lines = l.indexOf(QStringLiteral("\"[Linien]\""));
  ASSERT_GT(lines, 0);
  EXPECT_EQ(l[lines + 1], "\"L00001\",100,0,1,1,\"FFFFFF\",\"Road main\"");
  EXPECT_EQ(l[lines + 2], "\"D00001\",100,0");
  EXPECT_EQ(l[lines + 3], "\"D00002\",100,0");
  const qsizetype areas = l.indexOf(QStringLiteral("\"[Flaechen]\""));
  ASSERT_GT(areas, 0);
  EXPECT_TRUE(l[areas + 1].startsWith("\"F00001\",")) << l[areas + 1].toStdString();
  EXPECT_TRUE(l[areas + 1].contains(",75,")) << l[areas + 1].toStdString();
  // The background takes five lines, a start and four steps, so the second area begins at 6. That
  // one has three points, which puts the border at 9.
  EXPECT_TRUE(l[areas + 6].startsWith("\"F00002\",")) << l[areas + 6].toStdString();
  EXPECT_TRUE(l[areas + 6].contains(",1,")) << l[areas + 6].toStdString();
  EXPECT_TRUE(l[areas + 9].endsWith(",74,5,\"FFFFFF\",\"Edge[1D]7\"")) << l[areas + 9].toStdString();
  EXPECT_EQ(l.last(), QString());
  EXPECT_EQ(l[l.size() - 2], "\"[EndeDB]\"");

  // Read back: the border comes back with its F tag and style 5; the second yellow area
  // comes back as an ordinary area; nothing of type 75 is added.
  Reset_Store();
  ASSERT_TRUE(read(readFile(path("north.dbx"))));
  EXPECT_EQ(TrackName[1], "My map");
  bool border = false;
  for (std::int32_t t = 1; t <= TrackCount; ++t)
    if (TrackName[size_t(t)] == QLatin1String("Edge<F=7>")) border = TrackStyle[size_t(t)] == 5;
  EXPECT_TRUE(border);
  // Background, second area, line and border.
  EXPECT_EQ(TrackCount, 4);
  // "Early" was waypoint 4 and is now 2, the order of the file. The group comes back as the
  // seventh value.
  EXPECT_EQ(WaypointComment[2], "alpha;two;;;;;3");
}

TEST_F(VarnodeTest, Refusals) {
  Add_Track(3, 1);
  file_ = path("none.dbx");
  EXPECT_FALSE(Write_Varnode_File(file_));
  EXPECT_FALSE(QFileInfo::exists(file_));
  QStringList boxes = messages();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("Map Background Style was not found"))) << boxes[0].toStdString();

  Reset_Store();
  background();
  // One point over the limit. The 256 points at the end of the test pass without a message.
  Add_Track(257, 2);
  TrackColour[2] = 0xFF;
  dialogs_.Answer_Message(MsgAnswer::No);
  EXPECT_FALSE(Write_Varnode_File(file_));
  boxes = messages();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("more than 256 points"))) << boxes[0].toStdString();
  EXPECT_EQ(TrackColour[2], 0xFF);
  dialogs_.Answer_Message(MsgAnswer::Yes);
  // Yes does not write the file either: it recolours the long track so that it can be found, and
  // the answer No leaves the colour alone.
  EXPECT_FALSE(Write_Varnode_File(file_));
  EXPECT_EQ(TrackColour[2], 0xFF00FF);
  EXPECT_FALSE(QFileInfo::exists(file_));
  messages();

  Reset_Store();
  background();
  Add_Track(256, 2);
  EXPECT_TRUE(Write_Varnode_File(file_));
  EXPECT_TRUE(messages().isEmpty());
}

TEST_F(VarnodeTest, PointsOfInterestGoBackAsTheyCame) {
  ASSERT_TRUE(read(map(sections("\"P0003$\",0,0,11268,1,\"FFFFFF\",\"POI0500003$a$#b$&c$%d$!e$@f$*\"\r\n", "", "", ""))));
  ASSERT_EQ(WaypointComment[1], "a;b;c;d;e;f;2");
  file_ = path("again.dbx");
  // The map has no area of type 75, yet the writer finds a background, because the reader builds
  // one from the extent.
  ASSERT_TRUE(Write_Varnode_File(file_));
  const QStringList l = written();
  // The point is renumbered from P0003 to P0001, and the digits behind the group code go out as
  // zeros.
  EXPECT_EQ(l[9], "\"P0001$\",0,0,11268,1,\"FFFFFF\",\"POI0500000$a$#b$&c$%d$!e$@f$*\"");
}

}  // namespace
