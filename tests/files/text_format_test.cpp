// The program text file: the written text to the byte, reading back with only the
// documented losses, refusals that leave the data alone, images beside the file.

#include "files/text_format.h"
#include "formats/common/text_format_common.h"
#include "files/text_reader.h"
#include "files/waypoint_plus.h"

#include "core/topo.h"
#include "platform/vb.h"
#include "support/absent_window.h"
#include "text_fixture.h"

#include <QRandomGenerator>
#include <cmath>

using namespace textfile;

namespace {

// Adds shortcuts around file_. read() and readText() call the versioned reader directly; tests
// that need the choice between readers call Read_Text_File themselves. Tests pick lines out of
// written() by index: 0 is the version, 2 the datum, 3 the user grid and 5 the first object after
// the blank line.
class TextFormat : public TextFileTest {
 protected:
  // The lines of the file written now, without their CR LF.
  QStringList written() {
    const QByteArray bytes = readFile(file_);
    QStringList lines = ansi::toUnicode(bytes).split(QStringLiteral("\r\n"));
    // Only the empty piece after the final CR LF goes. The blank line that closes a section stays,
    // which is why an image line at the end is found at size() - 2.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
  }
  bool read() {
    // The number of the last track goes in and is updated by the reader; starting from TrackCount
    // makes the file's tracks follow those already stored.
    std::int32_t last = TrackCount;
    return Read_Versioned_Text_File(file_, last);
  }
  QByteArray header() const {
    return crlf({"Version,212", "", "WGS 1984 (GPS),217, 6378137, 298.257223563, 0, 0, 0", "USER GRID,0,0,0,0,0"});
  }
  void readText(const QByteArray& body) {
    writeFile(file_, body);
    std::int32_t last = TrackCount;
    Read_Versioned_Text_File(file_, last);
  }
};

// Everything a reader may change, to compare before and after a refused file.
struct Snapshot {
  // Taken before a read and again after a refusal. Waypoints are sampled by latitude and name,
  // points by longitude and owner, tracks by name, next to the counts and the display settings.
  std::int32_t waypoints, points, tracks;
  std::int16_t images, styles;
  std::vector<double> lat, lon;
  std::vector<QString> names, trackNames;
  std::vector<std::int32_t> owners;
  QString format;
  std::int16_t grid, datum;
  double gridScale;
  static Snapshot Take() {
    // Filled in member order: the five empty braces are the vectors lat to owners, so a member
    // added or moved above needs the same change here.
    Snapshot s{WaypointCount, PointCount, TrackCount, ImageCount, WaypointStyleCount, {}, {}, {}, {}, {},
               CoordinateFormat, CurrentGrid, CurrentDatum, UserGridScale};
    for (std::int32_t i = 1; i <= WaypointCount; ++i) {
      s.lat.push_back(WaypointLat[size_t(i)]);
      s.names.push_back(WaypointName[size_t(i)]);
    }
    for (std::int32_t i = 1; i <= PointCount; ++i) {
      s.lon.push_back(PointLon[size_t(i)]);
      s.owners.push_back(PointOwner[size_t(i)]);
    }
    for (std::int32_t t = 1; t <= TrackCount; ++t) s.trackNames.push_back(TrackName[size_t(t)]);
    return s;
  }
  // Compares the doubles exactly, because a refused file must not move a value even in its last
  // bit. A new member joins the comparison by itself.
  bool operator==(const Snapshot&) const = default;
};

// A waypoint line ends with altitude, display kind, icon, text angle and scale level; the level is
// 13 here because a display limit of 0 is written as 13. The last field of a track point is 1
// where a track starts and 0 where it goes on.
TEST_F(TextFormat, ExampleDocumentIsWrittenExactly) {
  exampleDocument();
  ASSERT_TRUE(Write_Text_File(file_));
  EXPECT_EQ(readFile(file_),
            crlf({"Version,212", "", "WGS 1984 (GPS),217, 6378137, 298.257223563, 0, 0, 0", "USER GRID,0,0,0,0,0", "",
                  "w,d,Spring,-23.500000,-46.625000,Water,03/15/2005,14:30:00,812.5,0,18,0,13", "",
                  "t,d,-23.510000,-46.630000,03/15/2005,14:35:10,820,1",
                  "t,d,-23.512345,-46.631000,03/15/2005,14:35:40,821.5,0", "", "n,Morning walk,255,1,13", "",
                  "rn,1,To camp", "r,d,Spring,-23.500000,-46.625000,,0,3,18", ""}));

  // The same position in the other forms: 0.625 of a degree is 37.50000 minutes, or 37 minutes and
  // 30.00000 seconds.
  const struct {
    const char* format;
    const char* line;
  } forms[] = {
      {"dd mm'", "w,dm,Spring,-23 30.00000',-46 37.50000',Water,03/15/2005,14:30:00,812.5,0,18,0,13"},
      {"dd mm'ss''", "w,dms,Spring,-23 30' 00.00000'',-46 37' 30.00000'',Water,03/15/2005,14:30:00,812.5,0,18,0,13"},
      {"UTM", "w,utm,Spring,23K,334071.933,7400190.200,Water,03/15/2005,14:30:00,812.5,0,18,0,13"},
  };
  for (const auto& f : forms) {
    CoordinateFormat = QString::fromUtf8(f.format);
    ASSERT_TRUE(Write_Text_File(file_));
    const QStringList lines = written();
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[5], QString::fromUtf8(f.line));
  }
}

TEST_F(TextFormat, ImageLineNamesTheCopyBesideTheFile) {
  exampleDocument();
  const QByteArray png = pngBytes(qRgb(200, 10, 10));
  // Values a single holds exactly: -46.7 would be -46.700001 there.
  addImage(QStringLiteral("Sheet 1"), QStringLiteral("sheet1.png"), png, -46.75f, -23.25f, 0.25f, 0.125f);
  SaveImagesInText = -1;
  ASSERT_TRUE(Write_Text_File(file_));
  const QStringList lines = written();
  // The line gives the north-west corner and then the south-east one, latitude first: -23.25 -
  // 0.125 = -23.375 and -46.75 + 0.25 = -46.5.
  EXPECT_EQ(lines[lines.size() - 2].toStdString(),
            ("i,d,-23.250000,-46.750000,-23.375000,-46.500000," + path("sheet1.png") + ",Sheet 1").toStdString());
  EXPECT_EQ(readFile(path("sheet1.png")), png);

  // Without the setting no image line is written.
  SaveImagesInText = 0;
  ASSERT_TRUE(Write_Text_File(file_));
  EXPECT_FALSE(readFile(file_).contains("\r\ni,"));
}

TEST_F(TextFormat, NumberForms) {
  // Str puts a space where a minus would stand and drops the zero before the point. The second
  // argument is the number of significant digits: 15 for a double, 7 for a single, so 0.1f prints
  // as .1 without the tail it has as a double. A whole number that needs more digits than that
  // goes to exponent form, as 12345678 does with 7.
  const struct {
    double value;
    int digits;
    const char* text;
  } cases[] = {
      {0.5, 15, " .5"},           {-0.25, 15, "-.25"},         {1e-5, 15, " 1E-05"},
      {6378137, 15, " 6378137"},  {298.257223563, 15, " 298.257223563"},
      {812.5f, 7, " 812.5"},      {0.1f, 7, " .1"},            {-1.5e-5, 15, "-1.5E-05"},
      {1e15, 15, " 1E+15"},       {123456789012345, 15, " 123456789012345"},
      {12345678.0f, 7, " 1.234568E+07"}, {0, 15, " 0"},        {-23.512345, 15, "-23.512345"},
  };
  for (const auto& c : cases) EXPECT_EQ(vb::Str(c.value, c.digits), QString::fromLatin1(c.text)) << c.value;

  // The user's locale never reaches a file: under a decimal comma the same texts result.
  ASSERT_NE(std::setlocale(LC_ALL, "pt_BR.UTF-8"), nullptr) << "the pt_BR.UTF-8 locale is missing";
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  for (const auto& c : cases) EXPECT_EQ(vb::Str(c.value, c.digits), QString::fromLatin1(c.text)) << c.value;
  // The third argument asks for the decimal point whatever the locale; without it, as the next
  // line shows, Format follows the user's comma.
  EXPECT_EQ(vb::Format(-23.5, QStringLiteral("00.000000"), true), "-23.500000");
  EXPECT_EQ(vb::Format(-23.5, QStringLiteral("00.000000")), "-23,500000");
  EXPECT_EQ(vb::CStr(6378137.25, true), "6378137.25");
}

TEST_F(TextFormat, DateFieldsAreUtcCalendarDates) {
  // Times count seconds from midnight at the start of 31 December 1989: 479831400 is 5553 days and
  // 52200 seconds, which is 15 March 2005 at 14:30:00. Zero stands for no time and gives fields of
  // zeros.
  EXPECT_EQ(Date_Field(479831400), "03/15/2005");
  EXPECT_EQ(Time_Field(479831400), "14:30:00");
  EXPECT_EQ(Date_Field(0), "00/00/00");
  EXPECT_EQ(Time_Field(0), "00:00:00");
  // Walks the 32-bit range in uneven steps. The counter has 64 bits because the last step passes
  // the 32-bit maximum before the loop test sees it.
  for (std::int64_t v = -2147483648LL; v <= 2147483647LL; v += 9876543) {
    const GpsSeconds g = GpsSeconds(v);
    if (g == 0) continue;
    const QDateTime d = Seconds_To_DateTime(g);
    ASSERT_EQ(Date_Field(g), d.toString("MM/dd/yyyy")) << v;
    ASSERT_EQ(Time_Field(g), d.toString("HH:mm:ss")) << v;
    if (In_Gps_Window(d.date().year(), d.date().month())) {
      ASSERT_EQ(Read_Date_Time(Date_Field(g), Time_Field(g)), g) << v;
    }
  }
}

TEST_F(TextFormat, EmptyDocument) {
  TrackCount = 0;
  ASSERT_TRUE(Write_Text_File(file_));
  EXPECT_EQ(readFile(file_), header() + "\r\n\r\n");
  ASSERT_TRUE(read());
  EXPECT_EQ(WaypointCount, 0);
  EXPECT_EQ(PointCount, 0);
  EXPECT_EQ(TrackCount, 0);
  EXPECT_STORE_OK();
}

// A document that shows every documented loss.
void richDocument() {
  // The objects carry things the format cannot hold: a comma, which would split a field, outer
  // spaces, more than six decimals, a name of 300 characters, a line break in a comment, and
  // limits that are no scale step.
  Add_Waypoint(QStringLiteral("a,b"), -23.5123456789, -46.6);
  WaypointComment[1] = QStringLiteral(" Water, cold ");
  WaypointTime[1] = 479831400;
  WaypointAltitude[1] = -12.25f;
  WaypointIcon[1] = 273;
  WaypointTextAngle[1] = -900;
  Add_Waypoint(QString(300, u'x'), 10, 20);
  WaypointStyle box;
  Default_Text_Style(4, box);  // a text box
  box.DisplayLimit = 120;
  WaypointStyleIndex[2] = Add_Text_Style(box, true);
  WaypointComment[2] = QStringLiteral("first line\r\nsecond, line");
  Add_Waypoint(QStringLiteral("nowhere"), -9999, -9999);
  Add_Waypoint(QStringLiteral("empty box"), 1, 2);
  WaypointStyleIndex[4] = WaypointStyleIndex[2];
  WaypointComment[4].clear();
  Add_Track(3, -20);
  Add_Track(2, -21);
  Add_Track(2, -22);
  const float limits[] = {0, 5000, 120};
  for (int t = 1; t <= 3; ++t) {
    TrackName[size_t(t)] = QStringLiteral("track,%1").arg(t);
    TrackColour[size_t(t)] = 0x102030 * t;
    TrackStyle[size_t(t)] = std::int16_t(t * 9);
    TrackDisplayLimit[size_t(t)] = limits[t - 1];
  }
  // The tracks hold points 1 to 7, so this route gets 8 and 9 and the next one 10 to 12. Stops are
  // numbered on their own, through both routes: stop 2 is the end of this route, stop 5 the end of
  // the next.
  Add_Route(2, QStringLiteral("Out, and back"));
  Add_Route(3, QStringLiteral("Home"));
  RouteStops[2].Comment = QStringLiteral("gate");
  RouteStops[2].Display = 1;
}

TEST_F(TextFormat, ReadingBackKeepsAllButTheDocumentedLosses) {
  richDocument();
  ASSERT_TRUE(Write_Text_File(file_));
  const QByteArray first = readFile(file_);

  Reset_Store();
  ASSERT_TRUE(read());
  EXPECT_STORE_OK();
  ASSERT_EQ(WaypointCount, 4);
  EXPECT_EQ(WaypointName[1], "ab");
  EXPECT_EQ(WaypointComment[1], "Water cold");
  EXPECT_NEAR(WaypointLat[1], -23.512346, 1e-9);
  EXPECT_EQ(WaypointTime[1], 479831400);
  EXPECT_EQ(WaypointAltitude[1], -12.25f);
  EXPECT_EQ(WaypointIcon[1], 273);
  EXPECT_EQ(WaypointTextAngle[1], -900);
  EXPECT_EQ(WaypointStyleIndex[1], 1);
  EXPECT_EQ(WaypointName[2], QString(255, u'x'));
  EXPECT_EQ(WaypointComment[2], "first line");  // a text box keeps its first line
  const WaypointStyle& box = WaypointStyles[size_t(WaypointStyleIndex[2])];
  EXPECT_EQ(box.DisplayMode, 3);
  EXPECT_EQ(box.DisplayLimit, 100);  // 120 travels as its level, back as 100
  EXPECT_EQ(WaypointLat[3], -9999);  // no position stays no position
  EXPECT_EQ(WaypointLon[3], -9999);
  // An empty text box comment comes back as one space, not as an empty string.
  EXPECT_EQ(WaypointComment[4], " ");
  EXPECT_EQ(WaypointStyleIndex[4], WaypointStyleIndex[2]);

  ASSERT_EQ(TrackCount, 3);
  ASSERT_EQ(PointCount, 12);
  // 5000 is written as level 0, which reads back as 0; 120 becomes level 5, which stands for 100.
  const float limitsBack[] = {0, 0, 100};
  for (int t = 1; t <= 3; ++t) {
    EXPECT_EQ(TrackName[size_t(t)], QStringLiteral("track%1").arg(t));
    EXPECT_EQ(TrackColour[size_t(t)], 0x102030 * t);
    EXPECT_EQ(TrackStyle[size_t(t)], t * 9);
    EXPECT_EQ(TrackDisplayLimit[size_t(t)], limitsBack[t - 1]);
  }
  EXPECT_EQ(PointOwner[4], 2);
  EXPECT_NEAR(PointLat[1], -19.999, 1e-9);
  EXPECT_EQ(PointTime[2], 2000);
  EXPECT_EQ(PointAltitude[3], 30);
  // A point of a route has RouteOwnerBase plus the route's number as its owner, which keeps it
  // apart from track numbers.
  EXPECT_EQ(PointOwner[8], RouteOwnerBase + 1);
  EXPECT_EQ(PointOwner[12], RouteOwnerBase + 2);
  EXPECT_EQ(PointTime[8], 0);  // route points carry no time
  EXPECT_EQ(RouteStops[1].RouteName, "Out and back");
  EXPECT_EQ(RouteStops[2].Comment, "gate");
  EXPECT_EQ(RouteStops[2].Display, 1);
  EXPECT_EQ(RouteStops[2].Symbol, 2);
  EXPECT_EQ(RouteStops[5].Name, "Home-3");

  // What came back is written again to the same bytes, but for the limit of 5000, which
  // came back as 0.
  ASSERT_TRUE(Write_Text_File(file_));
  QByteArray expected = first;
  // Track 2's colour is 0x204060, or 2113632, and its style is 18. A limit of 0 is written as
  // level 13, while 5000 was written as level 0, so this one line differs.
  expected.replace("n,track2,2113632,18,0\r\n", "n,track2,2113632,18,13\r\n");
  EXPECT_EQ(readFile(file_).toStdString(), expected.toStdString());
}

TEST_F(TextFormat, PositionsComeBackInTheCurrentDatum) {
  useDatum(47);  // Corrego Alegre
  Add_Waypoint(QStringLiteral("A"), -23.5, -46.625);
  Add_Waypoint(QStringLiteral("B"), -9999, -9999);
  ASSERT_TRUE(Write_Text_File(file_));
  EXPECT_EQ(written()[2], "Corrego Alegre (GPS),47, 6378388, 297,-206, 172,-6");

  // The same positions in a datum line that names a number from the user datum on: the
  // datum is built from the line.
  QByteArray file = readFile(file_);
  // The line keeps the ellipsoid and shift values of datum 47, so a datum built from them has to
  // give the same positions as datum 47 itself.
  file.replace("Corrego Alegre (GPS),47,", "Mine,999,");
  writeFile(path("own.txt"), file);

  for (const char* name : {"data.txt", "own.txt"}) {
    Reset_Store();
    useDatum(217);
    file_ = path(QString::fromLatin1(name));
    ASSERT_TRUE(read()) << name;
    double lat = -23.5, lon = -46.625;
    qlrlib::ConvDatum(&lat, &lon, 47, 217);
    EXPECT_NEAR(WaypointLat[1], lat, 1e-9) << name;
    EXPECT_NEAR(WaypointLon[1], lon, 1e-9) << name;
    // Shows that the shift is a real one: if the conversion did nothing, the two checks above
    // would pass with unshifted positions.
    EXPECT_GT(std::fabs(WaypointLat[1] + 23.5), 1e-5);
    // The no-position mark must bypass the datum shift, or it would come back as a slightly
    // different number and count as a place.
    EXPECT_EQ(WaypointLat[2], -9999) << name;
    EXPECT_EQ(WaypointLon[2], -9999) << name;
  }
}

TEST_F(TextFormat, GridFormsReadBack) {
  Add_Waypoint(QStringLiteral("A"), -23.5, -46.625);
  Add_Waypoint(QStringLiteral("Far north"), 85.5, 10.25);  // outside the UTM grid
  CoordinateFormat = QStringLiteral("UTM");
  ASSERT_TRUE(Write_Text_File(file_));
  // Without a UTM zone the line has --- in the zone's place and plain degrees after it, longitude
  // first, as the easting would be.
  EXPECT_TRUE(written()[6].startsWith("w,utm,Far north,---,10.25,85.5,"));
  for (const char* format : {"dd mm'", "dd mm'ss''"}) {
    Reset_Store();
    CoordinateFormat = QStringLiteral("UTM");
    ASSERT_TRUE(read());
    // UTM is written to the millimetre, about 9e-9 of a degree, which the tolerance of 1e-8 just
    // covers.
    EXPECT_NEAR(WaypointLat[1], -23.5, 1e-8);
    EXPECT_NEAR(WaypointLon[1], -46.625, 1e-8);
    EXPECT_EQ(WaypointLat[2], 85.5);
    EXPECT_EQ(WaypointLon[2], 10.25);
    CoordinateFormat = QString::fromUtf8(format);
    ASSERT_TRUE(Write_Text_File(file_));
    Reset_Store();
    ASSERT_TRUE(read());
    EXPECT_NEAR(WaypointLat[1], -23.5, 1e-6) << format;
    EXPECT_NEAR(WaypointLon[1], -46.625, 1e-6) << format;
    CoordinateFormat = QStringLiteral("UTM");
    ASSERT_TRUE(Write_Text_File(file_));
  }
}

TEST_F(TextFormat, UserGridLine) {
  CoordinateFormat = QStringLiteral("UTM");
  CurrentGrid = 1;
  qlrlib::LoadSystemVars(10, 1);
  Add_Waypoint(QStringLiteral("A"), -23.5, -46.625);
  ASSERT_TRUE(Write_Text_File(file_));
  EXPECT_EQ(written()[3].toStdString(), "USER GRID,1,-45, 500000, 10000000, .9996");
  EXPECT_TRUE(written()[5].startsWith("w,usr,A,"));

  // Read with another display: the file's user grid becomes the display, and its
  // positions come back.
  Reset_Store();
  CoordinateFormat = QStringLiteral("dd.ddddd");
  CurrentGrid = 0;
  // An origin unlike the file's, so that -45 afterwards can only have come from its grid line.
  UserGridOrigin = 0;
  ASSERT_TRUE(read());
  EXPECT_EQ(CoordinateFormat, "UTM");
  EXPECT_EQ(CurrentGrid, 1);
  EXPECT_EQ(UserGridOrigin, -45);
  EXPECT_NEAR(WaypointLat[1], -23.5, 1e-8);
  EXPECT_NEAR(WaypointLon[1], -46.625, 1e-8);

  // A scale outside 0.8..1.2 still switches the display and keeps the parameters.
  CoordinateFormat = QStringLiteral("dd.ddddd");
  CurrentGrid = 0;
  readText(crlf({"Version,212", "", "WGS 1984 (GPS),217, 6378137, 298.257223563, 0, 0, 0",
                 "USER GRID,1, 10, 1, 2, 1.5"}));
  EXPECT_EQ(CoordinateFormat, "UTM");
  EXPECT_EQ(CurrentGrid, 1);
  EXPECT_EQ(UserGridOrigin, -45);
  EXPECT_EQ(UserGridScale, 0.9996);
}

TEST_F(TextFormat, ReaderTable) {
  const QByteArray h = header();
  // Several refused rows hold a good waypoint line ahead of the bad one, so the read has to take
  // back what it accepted. The bad line of the row on field counts has 21: the key, the form, the
  // name and 18 numbers.
  const struct {
    const char* name;
    QByteArray file;
    const char* message;  // a part of the message shown, or empty
    std::int32_t waypoints;
    // The row with lines ahead of the version line goes straight to the versioned reader, which
    // skips them; its waypoint B is not counted.
    bool direct = false;  // read by the versioned reader itself
  } cases[] = {
      {"version 213 refused", crlf({"Version,213", "", "x,217", "USER GRID,0,0,0,0,0", "w,d,A,1,2"}),
       "Current version doesn't support this file!", 0},
      {"lines before the version line", "junk\r\nw,d,B,1,2\r\n" + h + crlf({"w,d,A,1,2"}), "", 1, true},
      {"lower-case version", crlf({"version,212", "", "x,217", "USER GRID,0,0,0,0,0", "w,d,A,1,2"}), "", 1},
      {"no version line", crlf({"w,d,A,1,2"}), "Invalid File!", 0},
      {"no user grid line", crlf({"Version,212", "", "x,217"}), "Invalid File!", 0},
      {"unknown grid code", h + crlf({"w,d,A,1,2", "w,xyz,B,1,2,3"}), "Invalid File!", 0},
      {"more than 20 fields", h + crlf({"w,d,A,1,2", "w,d,A,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18"}),
       "more than 20 fields", 0},
      {"colour no number", h + crlf({"w,d,A,1,2", "t,d,1,2,,,0,1", "t,d,1,2,,,0,0", "n,T,red,1,0"}),
       "no number", 0},
      {"style no number", h + crlf({"n,T,255,,0"}), "no number", 0},
      {"other keys ignored", h + crlf({"x,d,A,1,2", "w,d,A,1,2", "", "  "}), "", 1},
  };
  for (const auto& c : cases) {
    Reset_Store();
    // Data already in the store shows whether a refusal leaves it alone and whether a good file
    // adds to it.
    Add_Waypoint(QStringLiteral("kept"), 1, 1);
    Add_Track(3, 5);
    const Snapshot before = Snapshot::Take();
    messages();
    writeFile(file_, c.file);
    std::int32_t last = TrackCount;
    const bool ok = c.direct ? Read_Versioned_Text_File(file_, last) : Read_Text_File(file_, last);
    const QStringList shown = messages();
    if (*c.message) {
      EXPECT_FALSE(ok) << c.name;
      ASSERT_EQ(shown.size(), 1) << c.name;
      EXPECT_TRUE(shown[0].contains(QString::fromUtf8(c.message))) << c.name << " " << shown[0].toStdString();
      EXPECT_TRUE(Snapshot::Take() == before) << c.name;
    } else {
      EXPECT_TRUE(ok) << c.name;
      EXPECT_TRUE(shown.isEmpty()) << c.name;
      EXPECT_EQ(WaypointCount, 1 + c.waypoints) << c.name;
    }
    EXPECT_STORE_OK() << c.name;
  }
}

TEST_F(TextFormat, FieldRepairs) {
  // After the time come altitude, display kind, icon, text angle and level. Icons 0, 300 and -5
  // turn into 48. An angle may reach 1800 either way: -1800 stays, while 2000 and 1801 become 0.
  // Row E writes its date with points and has a kind of 7 and a level of 99, which read as 2 and
  // as a limit of 0.
  readText(header() + crlf({
                          "w,d,A,1,2,,00/00/00,00:00:00,0,0,0,0,13",
                          "w,d,B,1,2,,00/00/00,00:00:00,0,0,300,2000,13",
                          "w,d,C,1,2,,00/00/00,00:00:00,0,0,-5,-1800,13",
                          "w,d,D,1,2,,03/15/2005,14:30:00,0,3,18,1801,5",
                          "w,d,E,1,2,,03.15.2005,14:30:00,0,7,18,0,99",
                      }));
  ASSERT_EQ(WaypointCount, 5);
  const std::int16_t icons[] = {48, 48, 48, 18, 18}, angles[] = {0, 0, -1800, 0, 0};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(WaypointIcon[size_t(i)], icons[i - 1]) << i;
    EXPECT_EQ(WaypointTextAngle[size_t(i)], angles[i - 1]) << i;
  }
  EXPECT_EQ(WaypointTime[1], 0);
  EXPECT_EQ(WaypointTime[4], 479831400);
  EXPECT_EQ(WaypointTime[5], 479831400);
  const WaypointStyle& d = WaypointStyles[size_t(WaypointStyleIndex[4])];
  EXPECT_EQ(d.DisplayMode, 3);
  EXPECT_EQ(d.DisplayLimit, 100);
  const WaypointStyle& e = WaypointStyles[size_t(WaypointStyleIndex[5])];
  EXPECT_EQ(e.DisplayMode, 2);  // an unknown kind shows the comment
  EXPECT_EQ(e.DisplayLimit, 0);
  EXPECT_EQ(WaypointStyleIndex[1], WaypointStyleIndex[2]);  // equal styles are one

  const struct {
    float limit;
    int level;
    float back;
  } levels[] = {{0, 13, 0}, {5000, 0, 0}, {100, 5, 100}, {120, 5, 100}, {0.3f, 11, 0.3f}, {0.04f, 13, 0}};
  // A limit travels as the number of a scale step: 120 goes out as 5 and comes back as 100. Levels
  // 0 and 13 both come back as 0, so limits such as 5000 and 0.04 are lost.
  for (const auto& l : levels) {
    EXPECT_EQ(Get_Scale_Level(l.limit), l.level) << l.limit;
    EXPECT_EQ(Get_Scale_Step(Get_Scale_Level(l.limit)), l.back) << l.limit;
  }
}

TEST_F(TextFormat, OnePointTracksGoWithTheirNames) {
  // A mark of 1 in the last field starts a track, so the file has tracks of 2, 1, 2 and 1 points.
  // Name lines hold no track number and go to the tracks in file order; a dropped track has to
  // take its name along, or the second track kept would be called "single".
  readText(header() + crlf({"t,d,1,1,,,0,1", "t,d,1,2,,,0,0", "t,d,2,1,,,0,1", "t,d,3,1,,,0,1", "t,d,3,2,,,0,0",
                            "t,d,4,1,,,0,1", "n,first,1,1,0", "n,single,2,2,0", "n,third,3,3,0", "n,last,4,4,0",
                            "rn,9,R1", "r,d,A,5,5,,0,0,1", "r,d,B,5,6,,0,0,1", "rn,3,R2", "r,d,C,5,7,,0,0,1"}));
  EXPECT_STORE_OK();
  ASSERT_EQ(TrackCount, 2);
  EXPECT_EQ(TrackName[1], "first");
  EXPECT_EQ(TrackName[2], "third");
  EXPECT_EQ(TrackStyle[2], 3);
  ASSERT_EQ(PointCount, 6);  // the last route had one point
  EXPECT_EQ(PointOwner[3], 2);
  EXPECT_EQ(PointLat[3], 3);
  EXPECT_EQ(PointOwner[5], RouteOwnerBase + 1);  // route numbers in the file are not used
  EXPECT_EQ(RouteStops[1].RouteName, "R1");
}

TEST_F(TextFormat, MergeNumbersAfterTheCallersTracks) {
  Add_Track(2, 1);
  Add_Track(2, 2);
  Add_Waypoint(QStringLiteral("old"), 0, 0);
  writeFile(file_, header() + crlf({"w,d,A,1,2", "t,d,1,1,,,0,1", "t,d,1,2,,,0,0", "n,new,7,2,0"}));
  // The caller passes the number of its last track and gets back the number of the last one read:
  // 2 goes in, 3 comes out.
  std::int32_t last = 2;
  ASSERT_TRUE(Read_Text_File(file_, last));
  EXPECT_EQ(last, 3);
  EXPECT_EQ(TrackCount, 3);
  EXPECT_EQ(TrackName[3], "new");
  EXPECT_EQ(PointOwner[5], 3);
  EXPECT_EQ(WaypointCount, 2);
  EXPECT_EQ(WaypointName[1], "old");
  EXPECT_STORE_OK();
}

TEST_F(TextFormat, ImagesTravelBesideTheFile) {
  // Images are copied under the last part of their file name, so the folders in the third name are
  // left out. A name already taken by other bytes gets _2 before the extension.
  const QByteArray red = pngBytes(qRgb(200, 0, 0)), blue = pngBytes(qRgb(0, 0, 200));
  addImage(QStringLiteral("One"), QStringLiteral("sheet.png"), red, -47, -23, 1, 1);
  addImage(QStringLiteral("Two"), QStringLiteral("sheet.png"), blue, -46, -23, 1, 1);  // the same file name
  addImage(QStringLiteral("Three"), QStringLiteral("../../evil.png"), red, -45, -23, 1, 1);
  writeFile(path("other.png"), "not mine");
  addImage(QStringLiteral("Four"), QStringLiteral("other.png"), blue, -44, -23, 1, 1);
  SaveImagesInText = -1;
  ASSERT_TRUE(Write_Text_File(file_));
  EXPECT_EQ(readFile(path("sheet.png")), red);
  EXPECT_EQ(readFile(path("sheet_2.png")), blue);
  EXPECT_EQ(readFile(path("evil.png")), red);
  EXPECT_FALSE(QFile::exists(dir_.filePath("../../evil.png")));
  EXPECT_EQ(readFile(path("other.png")), "not mine");  // never replaced
  EXPECT_EQ(readFile(path("other_2.png")), blue);
  // Saving again reuses the copies already there.
  ASSERT_TRUE(Write_Text_File(file_));
  EXPECT_FALSE(QFile::exists(path("sheet_3.png")));

  // Reading back: the images load from beside the file, whatever folder the line names.
  QByteArray file = readFile(file_);
  // Neither folder holds the images, so loading them shows that the reader uses just the file
  // name, with slashes of both kinds.
  file.replace(path("sheet.png").toUtf8(), "/somewhere/else/sheet.png");
  file.replace(path("evil.png").toUtf8(), "..\\..\\evil.png");
  writeFile(file_, file);
  Reset_Store();
  AbsentWindow window;
  ShowMapImages = 0;
  ASSERT_TRUE(read());
  const bool enabled = window.imageTools;
  ASSERT_EQ(ImageCount, 4);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(ImageFileName[1], QStringLiteral("One") + QChar(0) + "sheet.png");
  EXPECT_EQ(ImageFileName[2], QStringLiteral("Two") + QChar(0) + "sheet_2.png");
  EXPECT_EQ(ImageFileName[3], QStringLiteral("Three") + QChar(0) + "evil.png");
  EXPECT_EQ(ImagePicture[2].pixel(1, 1), qRgb(0, 0, 200));
  EXPECT_EQ(readFile(Image_Working_Copy(2)), blue);
  EXPECT_FLOAT_EQ(ImageWest[2], -46);
  EXPECT_FLOAT_EQ(ImageNorth[2], -23);
  EXPECT_FLOAT_EQ(ImageWidth[2], 1);
  EXPECT_FLOAT_EQ(ImageHeight[2], 1);

  // An image whose file is missing is left out.
  QFile::remove(path("other_2.png"));
  Reset_Store();
  ASSERT_TRUE(read());
  EXPECT_EQ(ImageCount, 3);
}

TEST_F(TextFormat, ImagesInAnotherDatumOfferThatDatum) {
  const QByteArray red = pngBytes(qRgb(200, 0, 0));
  useDatum(47);
  Add_Waypoint(QStringLiteral("A"), -23.5, -46.625);
  addImage(QStringLiteral("One"), QStringLiteral("sheet.png"), red, -47, -23, 1, 1);
  SaveImagesInText = -1;
  ASSERT_TRUE(Write_Text_File(file_));
  Reset_Store();
  useDatum(217);
  // The answer is queued ahead, since the question comes up inside read().
  dialogs_.Answer_Message(MsgAnswer::Yes);
  ASSERT_TRUE(read());
  const QStringList shown = messages();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains("different datum"));
  EXPECT_EQ(CurrentDatum, 47);
  EXPECT_NEAR(WaypointLat[1], -23.5, 1e-7);  // shifted on reading, shifted back with the datum
  EXPECT_FLOAT_EQ(ImageWest[1], -47);           // image corners stay in the file's datum
}

TEST_F(TextFormat, FailedWritesKeepTheOldFile) {
  writeFile(file_, "old contents");
  exampleDocument();
  addImage(QStringLiteral("One"), QStringLiteral("sheet.png"), pngBytes(qRgb(1, 2, 3)), -47, -23, 1, 1);
  // Without its working copy the image cannot be written beside the file, and that has to fail the
  // save with the old text still in place.
  QFile::remove(Image_Working_Copy(1));
  SaveImagesInText = -1;
  QString error;
  EXPECT_FALSE(Write_Text_File(file_, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(readFile(file_), "old contents");

  EXPECT_FALSE(Write_Text_File(path("no such folder/data.txt"), &error));
}

TEST_F(TextFormat, DamagedFilesNeverCrash) {
  richDocument();
  const QByteArray image = pngBytes(qRgb(9, 9, 9));
  addImage(QStringLiteral("One"), QStringLiteral("sheet.png"), image, -47, -23, 1, 1);
  SaveImagesInText = -1;
  ASSERT_TRUE(Write_Text_File(file_));
  // Collects four good files to damage: the program's own format in degrees and in UTM, Waypoint+,
  // and an older version 211. The written ones are read into memory at once, as the next write
  // goes to the same file_.
  std::vector<QByteArray> goods = {readFile(file_)};
  CoordinateFormat = QStringLiteral("UTM");
  ASSERT_TRUE(Write_Text_File(file_));
  goods.push_back(readFile(file_));
  ASSERT_TRUE(Write_Waypoint_Plus_Text(file_));
  goods.push_back(readFile(file_));
  goods.push_back(crlf({"Version,211", "WGS 84,217", "w,UTM,A,23K,334071.933,7400190.2,c,03/15/2005,14:30:00,1,2,3",
                        "t,d,1,1,03/15/2005,14:30:00,7,1", "t,dms,1 0' 0'',2 0' 0'',,,8,0", "n,T,1,2", "rn,1,R",
                        "r,dm,P,5 0',5 0',note,9,1,30", "r,d,Q,5,6,,9,1,30"}));
  CoordinateFormat = QStringLiteral("dd.ddddd");
  // A fixed seed gives the same files on each run, so a failure can be repeated.
  QRandomGenerator rng(11);
  std::vector<QByteArray> files;
  for (const QByteArray& good : goods) {
    // Cuts at every seventh byte fall at varying places within the lines; the first leaves an
    // empty file.
    for (qsizetype cut = 0; cut < good.size(); cut += 7) files.push_back(good.left(cut));
    for (int n = 0; n < 100; ++n) {
      QByteArray f = good;
      // 27 counts the literal's closing null as well, so a zero byte can be put in too, besides
      // characters that have a meaning in the format.
      for (int k = 0; k < 6; ++k) f[rng.bounded(int(f.size()))] = "0123456789,.-tTwWnNrRiI\r\n\xff"[rng.bounded(27)];
      files.push_back(f);
    }
  }
  for (int n = 0; n < 100; ++n) {
    QByteArray junk(rng.bounded(400), '\0');
    for (char& c : junk) c = char(rng.bounded(256));
    // A valid beginning carries the random bytes past the choice of reader into the parsing of
    // lines; the third form has no such beginning.
    files.push_back("Version,212\r\n\r\nx,217\r\nUSER GRID,0\r\n" + junk);
    files.push_back("Datum,WGS84,WGS84,0,0,0,0,0\r\n" + junk);
    files.push_back(junk);
  }
  int refused = 0;
  for (const QByteArray& f : files) {
    Reset_Store();
    Add_Waypoint(QStringLiteral("kept"), 1, 1);
    const Snapshot before = Snapshot::Take();
    writeFile(file_, f);
    std::int32_t last = TrackCount;
    if (!Read_Text_File(file_, last)) {
      ++refused;
      EXPECT_TRUE(Snapshot::Take() == before);
    }
    EXPECT_STORE_OK();
    // An accepted file may have switched the display, as a user grid line does, so each round
    // starts from the same one.
    CoordinateFormat = QStringLiteral("dd.ddddd");
    CurrentGrid = 0;
  }
  // Guards the test itself: with no refusal the snapshot comparison would never have run.
  EXPECT_GT(refused, 0);
  messages();
}

TEST_F(TextFormat, DecimalCommaLocale) {
  exampleDocument();
  ASSERT_TRUE(Write_Text_File(file_));
  const QByteArray inC = readFile(file_);
  ASSERT_NE(std::setlocale(LC_ALL, "pt_BR.UTF-8"), nullptr) << "the pt_BR.UTF-8 locale is missing";
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  // For each form the file is written once under the C locale and once under the decimal comma,
  // and the bytes have to match; then the same is done for Waypoint+.
  for (const char* format : {"dd.ddddd", "dd mm'", "dd mm'ss''", "UTM"}) {
    CoordinateFormat = QString::fromUtf8(format);
    std::setlocale(LC_ALL, "C.UTF-8");
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(Write_Text_File(file_));
    const QByteArray c = readFile(file_);
    std::setlocale(LC_ALL, "pt_BR.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ASSERT_TRUE(Write_Text_File(file_));
    EXPECT_EQ(readFile(file_), c) << format;
    std::setlocale(LC_ALL, "C.UTF-8");
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(Write_Waypoint_Plus_Text(file_));
    const QByteArray plus = readFile(file_);
    std::setlocale(LC_ALL, "pt_BR.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ASSERT_TRUE(Write_Waypoint_Plus_Text(file_));
    EXPECT_EQ(readFile(file_), plus) << format;
  }
  CoordinateFormat = QStringLiteral("dd.ddddd");
  // The comma locale is still in force here, for this write and for the read below, where a parser
  // that followed the locale would spoil the numbers.
  ASSERT_TRUE(Write_Text_File(file_));
  EXPECT_EQ(readFile(file_), inC);
  Reset_Store();
  ASSERT_TRUE(read());
  EXPECT_EQ(WaypointAltitude[1], 812.5f);
  EXPECT_EQ(WaypointLon[1], -46.625);
  EXPECT_EQ(PointLat[2], -23.512345);
}

}  // namespace
