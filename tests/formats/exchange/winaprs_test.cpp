// WinAPRS maps: the sniff, the coordinate and colour tables, the records as written, and
// reading back.

#include "tests/formats/formats_fixture.h"

#include "core/styles.h"
#include "formats/exchange/winaprs_file.h"
#include "formats/exchange/winaprs_format.h"
#include "formats/importfile.h"

#include <QtEndian>

namespace {

// The data import window answers OK as loaded.
class WinAprsTest : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    dialogs_.Drive_Windows_Of<importfile>([](importfile& w) { w.Command1_Click(); });
  }
};

TEST(WinAprsTables, CoordinatesAndColours) {
  std::int32_t f = 0;
  double degrees = -46.625, back = 0;
  winaprs::WinAprsCoordinate(true, true, degrees, f);
  // Longitude is counted eastward from 180 W in units of 1/36000 degree and stored big-endian:
  // (180 - 46.625) * 36000 = 4801500. That is a whole number, so the way back can be compared
  // exactly.
  EXPECT_EQ(qFromBigEndian(f), std::int32_t((180 - 46.625) * 36000));
  winaprs::WinAprsCoordinate(false, true, back, f);
  EXPECT_DOUBLE_EQ(back, -46.625);
  degrees = 38.855;
  winaprs::WinAprsCoordinate(true, false, degrees, f);
  winaprs::WinAprsCoordinate(false, false, back, f);
  EXPECT_NEAR(back, 38.855, 1.0 / 36000);
  // Colours do not survive the round trip unchanged: 0xFF0000 becomes code 9, which reads as
  // 0x800000, and 0x123456 becomes 16, which reads as 0. The column two holds the code from the
  // second table.
  struct Case {
    std::int32_t colour, one, two, back;
  } cases[] = {{0xFF0000, 9, 133, 0x800000}, {0x00FF00, 10, 132, 0x00FF00}, {0x123456, 16, 128, 0}, {0xFFFFFF, 26, 128, 0xFFFFFF}};
  for (const Case& c : cases) {
    std::int32_t a = c.colour, b = c.colour;
    winaprs::WinAprsColorToRgb(true, a);
    winaprs::WinAprsColorToRgb2(true, b);
    EXPECT_EQ(a, c.one);
    EXPECT_EQ(b, c.two);
    winaprs::WinAprsColorToRgb(false, a);
    EXPECT_EQ(a, c.back);
  }
  std::int32_t code = 136;
  winaprs::WinAprsColorToRgb2(false, code);
  EXPECT_EQ(code, 0x8080FF);
  // Code 16 follows the background: it read as 0 in the table above and must read as 0xFFFFFF
  // here. The global is put back below because this test runs without a fixture.
  DarkBackground = 1;
  code = 16;
  winaprs::WinAprsColorToRgb(false, code);
  EXPECT_EQ(code, 0xFFFFFF);
  DarkBackground = 0;
  // The fifth byte decides: 0x0a is accepted and 0x09 is not. The explicit lengths keep the
  // embedded zero bytes, and four bytes are too few for a yes.
  EXPECT_TRUE(winaprs::Is_Program_Map(QByteArray("\x42\x0b\0\0\x0a", 5)));
  EXPECT_FALSE(winaprs::Is_Program_Map(QByteArray("\x42\x0b\0\0\x09", 5)));
  EXPECT_FALSE(winaprs::Is_Program_Map(QByteArray("\x42\x0b\0\0", 4)));
}

TEST_F(WinAprsTest, MapFilesGoToTheirReaderByTheVersionByte) {
  struct Case {
    const char* bytes;
    int size;
    bool program;
  } cases[] = {{"\x42\x0b\0\0\x0a more", 10, true}, {"\x42\x0b\0\0\x09 more", 10, false}, {"\x42\x0b", 2, false}};
  for (const Case& c : cases) {
    writeFile(path("m.map"), QByteArray(c.bytes, c.size));
    EXPECT_EQ(Is_Program_Map_File(path("m.map")), c.program) << c.size;
  }
  EXPECT_FALSE(Is_Program_Map_File(path("missing.map")));
}

TEST_F(WinAprsTest, RecordsAsWrittenAndReadBack) {
  ASSERT_TRUE(Write_WinAPRS_Map(path("empty.map")));
  EXPECT_EQ(readFile(path("empty.map")).size(), 256);
  // A longer old file keeps no tail.
  writeFile(path("empty.map"), QByteArray(5000, 'x'));
  ASSERT_TRUE(Write_WinAPRS_Map(path("empty.map")));
  EXPECT_EQ(readFile(path("empty.map")).size(), 256);

  Add_Track(3, 10);
  TrackColour[1] = 0xFF0000;
  TrackStyle[1] = 1;
  Add_Track(2, 11);
  TrackStyle[2] = 4;
  Add_Track(3, 12);
  TrackStyle[3] = 25;
  TrackColour[3] = 0x00FF00;
  Add_Route(2, QStringLiteral("R"));
  Add_Waypoint(QStringLiteral("Two words"), -23.5, -46.625);
  WaypointStyleIndex[1] = 1;
  WaypointIcon[1] = 20;
  Add_Waypoint(QStringLiteral("   "), 1, 1);
  WaypointStyleIndex[2] = 1;
  ASSERT_TRUE(Write_WinAPRS_Map(path("empty.map")));
  const QByteArray b = readFile(path("empty.map"));
  // Ten point records of 10 bytes (3 + 2 + 3 for the tracks, 2 for the route) and two label
  // records of 44 bytes follow the 256-byte header. The blank label is written too.
  ASSERT_EQ(b.size(), 256 + 10 * 10 + 44 * 2);
  EXPECT_EQ(b.left(8), QByteArray("100K1.00"));
  EXPECT_EQ(b.mid(8, 32), QByteArray("empty.map").leftJustified(32, '\0'));
  EXPECT_EQ(b.mid(72, 8), QByteArray("GPSQL\0\0 ", 8));
  const auto rec = [&b](int k) { return std::pair<int, int>(std::uint8_t(b[256 + 10 * k]), std::uint8_t(b[257 + 10 * k])); };
  // Records 0, 3 and 5 open the three tracks with 255 and a byte that differs by style: 1, 4 and
  // 25 give 0, 1 and 128. The later points of track 1 start with its colour code 9, and its last
  // has the second table's 133 beside it.
  EXPECT_EQ(rec(0), std::make_pair(255, 0));
  EXPECT_EQ(rec(1), std::make_pair(9, 129));
  EXPECT_EQ(rec(2), std::make_pair(9, 133));
  EXPECT_EQ(rec(3), std::make_pair(255, 1));
  EXPECT_EQ(rec(5), std::make_pair(255, 128));

  Reset_Store();
  std::int32_t last = 0;
  ASSERT_TRUE(Read_WinAPRS_Map(path("empty.map"), last));
  // The route comes back as a fourth track, and styles 4 and 25 come back as 2 and 18.
  EXPECT_EQ(TrackCount, 4);
  EXPECT_EQ(TrackColour[1], 0x800000);
  EXPECT_EQ(TrackStyle[1], 1);
  EXPECT_EQ(TrackStyle[2], 2);
  EXPECT_EQ(TrackStyle[3], 18);
  EXPECT_EQ(TrackStyle[4], 1);
  EXPECT_NEAR(PointLat[1], 10.001, 1.0 / 36000);
  ASSERT_EQ(WaypointCount, 1);  // the blank label is not read
  EXPECT_EQ(WaypointName[1], QStringLiteral("Twowords"));
  EXPECT_EQ(WaypointIcon[1], 134);
  EXPECT_EQ(WaypointStyleIndex[1], 3);
  EXPECT_NEAR(WaypointLon[1], -46.625, 1.0 / 36000);
  EXPECT_STORE_OK();
}

TEST_F(WinAprsTest, RefusedVersionsAndTruncatedFilesKeepTheData) {
  Add_Track(3, 10);
  Add_Waypoint(QStringLiteral("A"), 1, 1);
  QByteArray good = winaprs::Write(QStringLiteral("x"));
  Reset_Store();
  Add_Waypoint(QStringLiteral("KEEP"), 5, 5);
  QByteArray v2 = good;
  // Bytes 4 to 7 hold the version text. "2.00" is refused with message 10, while "1.0 " gives
  // message 0, as checked at the end.
  v2.replace(4, 4, "2.00");
  QByteArray v1 = good;
  v1.replace(4, 4, "1.0 ");
  QByteArray huge = good;
  huge.replace(108, 4, QByteArray("\x7f\xff\xff\xff", 4));
  // The good file has 256 + 3 * 10 + 44 = 330 bytes, so the cuts fall in the header, in the second
  // point record and in the label. The store is not reset between passes, and waypoint 1 must
  // outlast them all.
  for (const QByteArray& c : {good.left(100), good.left(270), good.left(good.size() - 3), v2, huge}) {
    std::int32_t last = TrackCount;
    winaprs::Read(c, last, {});
    EXPECT_EQ(WaypointName[1], QStringLiteral("KEEP"));
    EXPECT_STORE_OK();
  }
  std::int32_t last = 0;
  EXPECT_EQ(winaprs::Read(v2, last, {}).message, 10);
  EXPECT_EQ(winaprs::Read(v1, last, {}).message, 0);
}

}  // namespace
