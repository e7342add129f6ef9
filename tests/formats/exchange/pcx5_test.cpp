// PCX5 files: the record and field rules, both line ends, routes of one point, and the file
// as written, byte for byte.

#include "tests/formats/formats_fixture.h"

#include "formats/exchange/exchange_window.h"
#include "formats/exchange/pcx5.h"
#include "formats/exchange/pcx5_file.h"
#include "formats/exchange/pcx5_format.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// These tests check the PCX5 codec by its pieces (the coordinate system line and the splitting of
// fields), by whole files read into the store, and by the bytes it writes. header() builds the
// common start of a file up to the coordinate system, which decides how later positions are
// parsed. read() passes the bytes to the codec and fails the test on an error text. The last tests
// go through the export window and the file-level functions, and feed the codec cut and malformed
// data.
class Pcx5Test : public FormatTest {
 protected:
  // The argument completes the "U  LAT LON " line, so a test can choose a degree form, or give a
  // word the reader does not support. The result ends with a line break and nothing after it.
  static QByteArray header(const char* system) {
    return QByteArray("H  SOFTWARE NAME & VERSION\r\nI  PCX5 2.09\r\n\r\n"
                      "H  R DATUM                IDX DA            DF            DX            DY            DZ\r\n"
                      "M  G WGS 84               121 +0.000000e+00 +0.000000e+00 +0.000000e+00 +0.000000e+00 +0.000000e+00\r\n\r\n"
                      "H  COORDINATE SYSTEM\r\nU  LAT LON ") + system + "\r\n";
  }
  // An error text and a message number are separate results. An error fails the test here, while
  // the number is returned so that a test can expect one other than 0.
  std::int32_t read(const QByteArray& bytes) {
    std::int32_t last = TrackCount;
    const pcx5_codec::ReadResult r = pcx5_codec::Read(bytes, last);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    return r.message;
  }
};

// The order of the table matters because the names overlap: a line with DMS also contains DM, and
// must still come out as Dms.
TEST(Pcx5Fields, SystemTableLaterHitsWin) {
  struct Case {
    const char* line;
    pcx5_codec::System::Kind kind;
    std::int16_t grid;
    const char* zone;
  } cases[] = {{"U  LAT LON DEG", pcx5_codec::System::Deg, 0, ""},  {"U  LAT LON DM", pcx5_codec::System::Dm, 0, ""},
               {"U  LAT LON DMS", pcx5_codec::System::Dms, 0, ""},  {"U  UTM UPS", pcx5_codec::System::Utm, 0, ""},
               {"U  SWISS GRID", pcx5_codec::System::Utm, 3, "SWS"}, {"U  SWEDISH GRID", pcx5_codec::System::Utm, 4, "SWD"},
               {"U  TAIWAN_G67", pcx5_codec::System::Utm, 13, "T67"}};
  for (const Case& c : cases) {
    pcx5_codec::System s;
    ASSERT_TRUE(pcx5_codec::Coordinate_System(QString::fromLatin1(c.line), s)) << c.line;
    EXPECT_EQ(s.kind, c.kind) << c.line;
    EXPECT_EQ(s.grid, c.grid) << c.line;
    EXPECT_EQ(s.zone, QString::fromLatin1(c.zone)) << c.line;
  }
  pcx5_codec::System s;
  EXPECT_FALSE(pcx5_codec::Coordinate_System(QStringLiteral("U  LAT LON MAIDENHEAD"), s));
  // The text after the last blank is never a field.
  EXPECT_EQ(pcx5_codec::Split_Fields(QStringLiteral("T  N1 E2 31-DEC-89 00:00:00 00123")),
            QStringList({"T", "N1", "E2", "31-DEC-89", "00:00:00"}));
  EXPECT_EQ(pcx5_codec::Split_Fields(QStringLiteral("T  N1 E2 00123 ")), QStringList({"T", "N1", "E2", "00123"}));
}

TEST_F(Pcx5Test, PositionsInDegreeFormsAndHemispheres) {
  struct Case {
    const char* system;
    const char* fields;
    // All forms are the same kind of angle: N3851.3 is 38 + 51.3/60 = 38.855, and N385118.00 is 38
    // + 51/60 + 18/3600, also 38.855. The hemisphere may be given by a letter or by a sign.
    double lat, lon;
  } cases[] = {{"DEG", "N38.855 W094.5", 38.855, -94.5}, {"DEG", "38.855 -94.5", 38.855, -94.5},
               {"DEG", "S12.5 E010.25", -12.5, 10.25},   {"DM", "N3851.3 W09430.0", 38.855, -94.5},
               {"DMS", "N385118.00 E0103000.00", 38.855, 10.5}};
  for (const Case& c : cases) {
    Reset_Store();
    // The description has blanks of its own, so it runs from the altitude to the number in
    // exponent form. It keeps the blank before that number, which is why the comment below ends in
    // one.
    ASSERT_EQ(read(header(c.system) + "\r\nH  IDNT   LATITUDE\r\nW  A " + c.fields + " 05-MAR-04 10:20:30 -0012 Long desc here 0.00000e+00 18\r\n"), 0);
    ASSERT_EQ(WaypointCount, 1) << c.fields;
    EXPECT_NEAR(WaypointLat[1], c.lat, 1e-9) << c.fields;
    EXPECT_NEAR(WaypointLon[1], c.lon, 1e-9) << c.fields;
    EXPECT_EQ(WaypointName[1], QStringLiteral("A"));
    EXPECT_EQ(WaypointComment[1], QStringLiteral("Long desc here "));
    EXPECT_EQ(WaypointAltitude[1], -12.0f);
    EXPECT_EQ(WaypointTime[1], Calendar_To_Seconds(2004, 3, 5, 10, 20, 30));
  }
  Reset_Store();
  // A system that cannot be converted is reported as message 83 and not as an error text, so
  // read() does not fail on it.
  EXPECT_EQ(read(header("MAIDENHEAD")), 83);
}

TEST_F(Pcx5Test, LfFileReadsLikeCrLfAndRoutesOfOnePointGo) {
  const QByteArray body = header("DEG") +
                          "\r\nH  LATITUDE    LONGITUDE    DATE      TIME     ALT    ;track\r\n"
                          "T  N10.0 E020.0 01-JAN-05 00:00:01 00100 \r\nT  N10.1 E020.1 01-JAN-05 00:00:02 00101\r\n"
                          "\r\nR  00\r\n\r\nH  IDNT\r\nW  R1A N1.0 E1.0 x y 00000 one 0 \r\nW  R1B N1.1 E1.1 x y 00000 two 0 \r\n"
                          "\r\nR  01\r\n\r\nH  IDNT\r\nW  LONE N2.0 E2.0 x y 00000 z 0 \r\n"
                          "\r\nR  02\r\n\r\nH  IDNT\r\nW  R3A N3.0 E3.0 x y 00000 z 0 \r\nW  -- N3.0 E3.0 x y 00000 z 0 \r\n"
                          "W  R3B N3.1 E3.1 x y 00000 z 0 \r\n"
                          "\r\nH  IDNT\r\nW  WPT N4.0 E4.0 x y 00000 z 0 \r\nT  N10.2 E020.2 01-JAN-05 00:00:03 00102 ";
  ASSERT_EQ(read(body), 0);
  // Turns points and waypoints into text, so that the CR LF and LF readings can be compared in one
  // step. The first three points are the track, so stop i - 3 belongs to point i. A change to the
  // track in the body must change that 3 as well.
  auto snapshot = [] {
    QStringList s;
    for (std::int32_t i = 1; i <= PointCount; ++i)
      s << QStringLiteral("%1 %2 %3 %4").arg(PointOwner[size_t(i)]).arg(PointLat[size_t(i)]).arg(PointAltitude[size_t(i)])
               .arg(i > 3 ? RouteStops[size_t(i - 3)].RouteName + "/" + RouteStops[size_t(i - 3)].Name : QString());
    for (std::int32_t i = 1; i <= WaypointCount; ++i) s << WaypointName[size_t(i)];
    return s;
  };
  const QStringList crlf = snapshot();
  // A T line that ends without its blank has altitude 0; the last T line continues the
  // track (no H before it) and goes in front of the routes.
    // The route after the dropped one takes its number; only its first point keeps the name
  // it was read with.
  EXPECT_EQ(crlf, QStringList({"1 10 100 ", "1 10.1 0 ", "1 10.2 102 ", "2500001 1 0 PCX5 1/R1A", "2500001 1.1 0 PCX5 1/R1B",
                               "2500002 3 0 PCX5 3/R3A", "2500002 3.1 0 PCX5 2/R3B", "WPT"}));
  Reset_Store();
  QByteArray lf = body;
  // Only the line ends differ from the first reading, so any difference in the snapshot comes from
  // them.
  lf.replace("\r\n", "\n");
  ASSERT_EQ(read(lf), 0);
  EXPECT_EQ(snapshot(), crlf);
  // The T line at the end of the file must not open a second track.
  EXPECT_EQ(TrackCount, 1);
}

TEST_F(Pcx5Test, WrittenFileByteForByteAndThroughTheWindow) {
  Add_Waypoint(QStringLiteral("AB"), -23.5, -46.625);
  WaypointTime[1] = 0;
  WaypointAltitude[1] = -3.5f;
  // 43 characters, three more than fit. The writer keeps the last 40, so the line checked below
  // starts at "3456".
  WaypointComment[1] = QStringLiteral("0123456789012345678901234567890123456789XYZ");
  Add_Track(1, 10);
  PointTime[1] = Calendar_To_Seconds(2005, 1, 1, 0, 0, 1);
  const QByteArray bytes = pcx5_codec::Write(QStringLiteral("PCX5 2.06"));
  EXPECT_TRUE(bytes.startsWith(header("DEG").replace("2.09", "2.06").replace("\r\nU  LAT LON DEG", "\r\nU  LAT LON DEG")));
  EXPECT_TRUE(bytes.contains("\r\n\r\nH  LATITUDE    LONGITUDE    DATE      TIME     ALT    ;track\r\n"
                             "T  N10.0010000 W044.9990000 01-JAN-05 00:00:01 00010 \r\n"));
  // Time 0 is written as 31-DEC-89, and -3.5 metres is rounded to a whole -00004.
  EXPECT_TRUE(bytes.contains("\r\nW  AB     S23.5000000 W046.6250000 31-DEC-89 00:00:00 -00004 "
                             "3456789012345678901234567890123456789XYZ 0.00000e+00       18 \r\n"));
  const QByteArray avd = pcx5_codec::Write(QStringLiteral("PCX5AVD 2.06"));
  EXPECT_TRUE(avd.contains("PROXIMITY   NAME                           CITY                     STATE CC CLASS ;waypts\r\n"));
  // The AVD form has further columns, which are left blank, and ends in another symbol number than
  // the plain form's 18.
  EXPECT_TRUE(avd.contains("0.00000e+00" + QByteArray(66, ' ') + "4\r\n"));

  // The window: OK with PCX5AVD, then closed without OK.
  file_ = path("out.grm");
  // The handler must be set before the write, as the write opens a modal window and waits for it.
  // The choice comes before the click, since the click accepts what is chosen at that moment.
  dialogs_.Drive_Modal_Windows([](QDialog& w) {
    auto& window = static_cast<pcx5&>(w);
    window.Combo1->setCurrentIndex(1);
    window.command1->click();
  });
  ASSERT_TRUE(Write_PCX5_File(file_));
  EXPECT_TRUE(readFile(file_).contains("\r\nI  PCX5AVD 2.06\r\n"));
  // Closing the window does not cancel the export. The file is written in the plain form with an
  // empty software name, and it must still be readable below.
  dialogs_.Drive_Modal_Windows([](QDialog& w) { w.reject(); });
  ASSERT_TRUE(Write_PCX5_File(file_));
  const QByteArray closed = readFile(file_);
  EXPECT_TRUE(closed.contains("\r\nI  \r\n"));
  EXPECT_TRUE(closed.contains("0.00000e+00       18 \r\n"));

  // And back in.
  Reset_Store();
  std::int32_t last = 0;
  ASSERT_TRUE(Read_PCX5_File(file_, last));
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointName[1], QStringLiteral("AB"));
  EXPECT_DOUBLE_EQ(WaypointLat[1], -23.5);
  // The half metre is lost in the file: -3.5 went out as -00004 and comes back as -4.
  EXPECT_EQ(WaypointAltitude[1], -4.0f);
  EXPECT_EQ(PointCount, 1);
  EXPECT_EQ(PointTime[1], Calendar_To_Seconds(2005, 1, 1, 0, 0, 1));
}

TEST_F(Pcx5Test, DamagedFilesNeverCrashNorTouchEarlierData) {
  Add_Waypoint(QStringLiteral("KEEP"), 1, 2);
  // A sound file in the UTM form, with a zone before each pair of coordinates. Most of the cases
  // below are made by cutting it short or adding to it.
  QByteArray good = header("UTM") + "\r\nH  x\r\nT  23K 500000 7400000 01-JAN-05 00:00:01 00100 \r\n"
                                     "W  A 23K 500000 7400000 x y 00000 z 0 \r\n";
  QByteArray wide = header("DEG") + "\r\nH  x\r\nW";
  // Forty fields on one W line, far more than a waypoint has, so the parser must not rely on the
  // number of fields it finds.
  for (int k = 0; k < 40; ++k) wide += " f";
  wide += " \r\n";
  const QByteArray cases[] = {good.left(50), good.left(400), good.left(good.size() - 7), wide, QByteArray(3000, 'T'),
                              QByteArray("I\r\nM\r\nU DEG\r\nT"), good + QByteArray(1, '\0') + "\xff\xfe"};
  for (const QByteArray& c : cases) {
    std::int32_t last = 0;
    // The codec is called directly and its result ignored, because read() would fail the test on
    // an error text, and here an error is allowed. The store is not reset between the cases, so
    // each one reads on top of whatever the earlier ones added, and KEEP must stay first
    // throughout.
    pcx5_codec::Read(c, last);
    EXPECT_EQ(WaypointName[1], QStringLiteral("KEEP"));
    EXPECT_STORE_OK();
  }
}

}  // namespace
