// Garmin waypoint records: golden bytes of every layout, the decoder's edge cases,
// semicircles, symbols and colours; then the waypoint and clock transfers with the
// simulator over a pseudo-terminal.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRegularExpression>

#include "support/absent_window.h"
#include "support/program_notices.h"
#include "app.h"
#include "core/data.h"
#include "core/dates.h"
#include "core/store_fixture.h"
#include "core/styles.h"
#include "fake_usb.h"
#include "platform/app/dialogs.h"
#include "receivers/InterfaceGarmin.h"
#include "receivers/garmin_device.h"
#include "formats/exchange/gpx_file.h"
#include "receivers/garmin_routes.h"
#include "receivers/garmin_waypoints.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "platform/serial.h"
#include "core/variables.h"
#include "simulator.h"
#include "support/absent_window.h"
#include "support/fake_desktop.h"

namespace {

using namespace garmin;

// A semicircle is 180 / 2^31 degrees, and the expected values are rounded down, not towards zero:
// 0.000001 degrees is about 11.93 semicircles and gives 11, while its negative gives -12. The two
// ends, 180 and -180, must land on the largest and smallest 32-bit values without wrapping round.
TEST(GarminRecords, SemicirclesColoursAndSymbols) {
  struct S {
    double degrees;
    std::int32_t semicircles;
  };
  for (const S& s : {S{45, 536870911}, S{-23.5, -280365921}, S{180, 2147483647}, S{-180, -2147483647 - 1}, S{0.000001, 11},
                     S{-0.000001, -12}})
    EXPECT_EQ(Semicircles(s.degrees), s.semicircles) << s.degrees;
  // With true the number is a palette index and the result a colour, with false the reverse. Index
  // 13 and 0x008080 convert into each other. A colour outside the palette gives 255, and an index
  // outside it, such as 16 or -1, gives 999.
  EXPECT_EQ(Convert_Garmin_Colour(true, 13), 0x008080);
  EXPECT_EQ(Convert_Garmin_Colour(false, 0x008080), 13);
  EXPECT_EQ(Convert_Garmin_Colour(false, 0xFFFF00), 14);
  EXPECT_EQ(Convert_Garmin_Colour(false, 0x102030), 255);
  EXPECT_EQ(Convert_Garmin_Colour(true, 16), 999);
  EXPECT_EQ(Convert_Garmin_Colour(true, -1), 999);
  EXPECT_EQ(Symbol_Table_Rows(), 171);
  EXPECT_EQ(Garmin_Symbol_Code(95), 14);
  EXPECT_EQ(Garmin_Icon(14), 12);
  EXPECT_EQ(Garmin_Icon(22), 169);
  EXPECT_EQ(Garmin_Icon(8290), 227);
  // Code 18 and the unmatched code 200 both give icon 48, so 48 doubles as the fallback. With the
  // second argument true, 200 is passed through unchanged, but 300 still falls back to 48.
  EXPECT_EQ(Garmin_Icon(18), 48);
  EXPECT_EQ(Garmin_Icon(200), 48);
  EXPECT_EQ(Garmin_Icon(200, true), 200);
  EXPECT_EQ(Garmin_Icon(300, true), 48);
  // The opposite direction has its own fallback: icons 80 and 49 share code 18, so an icon does
  // not always survive a round trip.
  EXPECT_EQ(Garmin_Symbol_Code(80), 18);
  EXPECT_EQ(Garmin_Symbol_Code(49), 18);
  EXPECT_EQ(D103_Index(49), 5);
}

// The fixture adds a copy of style 1 with display mode 2 and a text colour that is in the palette,
// and keeps its index in style. The encoder takes the colour and display of a waypoint from the
// style it points to, so the style has to be in WaypointStyles before anything is encoded.
class GarminEncode : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    Reset_Store();
    CurrentDatum = 217;
    WaypointStyle s = WaypointStyles[1];
    s.DisplayMode = 2;
    s.TextColour = 0xFFFF00;
    WaypointStyles.push_back(s);
    // The new style is the last one, and its index is the size less one.
    style = std::int16_t(WaypointStyles.size() - 1);
  }
  std::int16_t style = 1;
};

TEST_F(GarminEncode, GoldenBytesOfEveryLayout) {
  // One waypoint serves every layout, so the rows differ only by what each layout has room for.
  // The name and comment are in lower or mixed case to show the conversion to capitals, and the
  // longitude is negative to show the sign.
  const WaypointToSend w{45, -23.5, QStringLiteral("ab"), QStringLiteral("Cmt"), 95, -20, style, 0x12345678};
  struct Row {
    std::int16_t type;
    const char* hex;
  };
  const Row rows[] = {
      {0, "414220202020ffffff1f9ff449ef00000000434d5420202020202020202020202020202020202020202020202020202020202020202020202020"},
      {1, "414220202020ffffff1f9ff449ef00000000434d5420202020202020202020202020202020202020202020202020202020202020202020202020000000000e"},
      {2, "414220202020ffffff1f9ff449ef00000000434d5420202020202020202020202020202020202020202020202020202020202020202020202020000000000e00"},
      {3, "414220202020ffffff1f9ff449ef00000000434d54202020202020202020202020202020202020202020202020202020202020202020202020200002"},
      {4, "414220202020ffffff1f9ff449ef00000000434d5420202020202020202020202020202020202020202020202020202020202020202020202020000000000e0005"},
      {5, "ffffff1f9ff449ef0e00434d5400"},
      {6, "00000000000000ffffffffff0000ffffff1f9ff449ef0e00434d540000"},
      {7, "414220202020ffffff1f9ff449ef00000000434d542020202020202020202020202020202020202020202020202020202020202020202020202000020000000003"},
      {8, "000e02600e00000000000000ffffffffffffffffffffffffffffff1f9ff449ef0000a0c1000000000000000020202020414200434d540000000000"},
      {9, "01004e700e00000000000000ffffffffffffffffffffffffffffff1f9ff449ef0000a0c1000000000000000020202020ffffffff414200434d540000000000"},
      {10, "01004e800e00000000000000ffffffffffffffffffffffffffffff1f9ff449ef0000a0c1000000000000000020202020ffffffff00000000785634120000414200434d540000000000"},
      {50, "414220202020202004ffffff1f9ff449efecff5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f5f434d5420202020202020202020202020202020202020202020202020202020202020202020202020"},
      {51, "414220202020ffffff1f9ff449ef00000000434d5420202020202020202020202020202020202020202020202020202020202020202020202020000000002020202020202020202020202020202020202020202020202020202020202020202020202020202020202020202020202020202020202020ecff20200002"},
      {52, "414220202020ffffff1f9ff449ef00000000434d5420202020202020202020202020202020202020202020202020202020202020202020202020000000002020202020202020202020202020202020202020202020202020202020202020202020202020202020202020202020202020202020202020ecff20200004"},
      {54, "414220202020ffffff1f9ff449ef00000000434d5420202020202020202020202020202020202020202020202020202020202020202020202020000000002020202020202020202020202020202020202020202020202020202020202020202020202020202020202020202020202020202020202020ecff202000040e00"},
      {55, "414220202020ffffff1f9ff449ef00000000434d5420202020202020202020202020202020202020202020202020202020202020202020202020000000002020202020202020202020202020202020202020202020202020202020202020202020202020202020202020202020202020202020202020ecff202000040e0005"},
  };
  for (const Row& r : rows) {
    // Types 5 to 10 get a name length of 10 and the others 6. The type is the layout's number less
    // 100, so type 8 is D108, as the failure message prints it.
    const std::uint8_t nameLength = (r.type >= 5 && r.type <= 10) ? 10 : 6;
    EXPECT_EQ(Encode_Garmin_Waypoint(w, r.type, nameLength).toHex(), QByteArray(r.hex)) << "D" << 100 + r.type;
  }
  // Type 53 has no layout here: the answer is an empty record, not some neighbouring layout.
  EXPECT_TRUE(Encode_Garmin_Waypoint(w, 53, 6).isEmpty());
  // Accents, limits and the text box's first line.
  WaypointToSend a{1, 1, QStringLiteral("\u00C1rvore 1"), QString(), 1, -60000, 1, 0};
  // The fixed part of D108 is 48 bytes, and the texts follow it. "ARVORE 1" and its zero take
  // bytes 48 to 56, so the comment begins at 57, the offset used in the checks below. The accent
  // is dropped rather than replaced by a question mark.
  EXPECT_EQ(Encode_Garmin_Waypoint(a, 8, 10).mid(48, 9), QByteArray("ARVORE 1\0", 9));
  // A fixed-width name is cut, without a closing zero: eight characters become the first six.
  EXPECT_EQ(Encode_Garmin_Waypoint(a, 0, 6).left(6), QByteArray("ARVORE"));
  EXPECT_EQ(Encode_Garmin_Waypoint(a, 8, 10).mid(32, 4).toHex(), QByteArray("005043c7"));  // -50000
  // Icon 1 goes out as symbol code 18, the fallback code, in the low byte of the symbol at offset
  // 62.
  EXPECT_EQ(Encode_Garmin_Waypoint(a, 1, 6).at(62), char(18));
  EXPECT_EQ(Encode_Garmin_Waypoint(a, 8, 10).mid(57, 2), QByteArray(" \0", 2));  // an empty comment
  a.altitude = 40000;
  // The altitude of D151 is a 16-bit number at offset 118. 40000 is above 32767, so 0 is sent
  // instead of a value that would wrap to a negative height.
  EXPECT_EQ(Encode_Garmin_Waypoint(a, 51, 6).mid(118, 2).toHex(), QByteArray("0000"));
  WaypointStyle box = WaypointStyles[1];
  box.DisplayMode = 3;
  WaypointStyles.push_back(box);
  a.styleIndex = std::int16_t(WaypointStyles.size() - 1);
  a.comment = QStringLiteral("Line 1\r\nLine 2");
  EXPECT_EQ(Encode_Garmin_Waypoint(a, 8, 10).mid(57, 7), QByteArray("LINE 1\0", 7));
}

TEST(GarminRecords, DecoderEdgeCases) {
  // Builds a 58-byte D100 record: name 6, latitude 4, longitude 4, unused 4, comment 40. The
  // replace calls put the given bytes at offset 6, the latitude; the copy from the first
  // expression stays at offset 10, in the longitude's place.
  auto d100 = [](const char* latBytes) {
    QByteArray r = QByteArray("WPT1  ") + QByteArray::fromHex("00000000") + QByteArray::fromHex(latBytes) + QByteArray(4, 0) +
                   QByteArray(40, ' ');
    r.replace(6, 4, QByteArray::fromHex("00000000"));
    r.replace(6, 4, QByteArray::fromHex(latBytes));
    return r;
  };
  WaypointFields f;
  Decode_Garmin_Waypoint(d100("00000020"), 0, 0, f);
  // Bytes arrive lowest first, so 00 00 00 20 is 0x20000000. D100 has neither symbol nor display,
  // which is why icon 48 and display 2 appear as defaults. The name keeps its padding spaces at
  // this stage.
  EXPECT_EQ(f.lat, 0x20000000);
  EXPECT_EQ(f.icon, 48);
  EXPECT_EQ(f.display, 2);
  EXPECT_EQ(f.name, QStringLiteral("WPT1  "));
  Decode_Garmin_Waypoint(d100("000000E0"), 0, 0, f);
  // The top bit is the sign: 0xE0000000 less 2^32 is -536870912.
  EXPECT_EQ(f.lat, -536870912);

  WaypointFields g;
  // The D105 record has ten bytes of position and symbol, then a single text. That text is the
  // comment, and its first six characters serve as the name.
  Decode_Garmin_Waypoint(QByteArray(10, 0) + "ABCDEFGHIJ" + QByteArray(1, 0), 5, 0, g);
  EXPECT_EQ(g.name, QStringLiteral("ABCDEF"));
  EXPECT_EQ(g.comment, QStringLiteral("ABCDEFGHIJ"));

  auto d108 = [](const QByteArray& texts, float alt, std::uint8_t display = 0, std::int16_t type = 8) {
    // The fixed part is 48 bytes for D108, 52 for D109 and 62 for D110; the texts are appended
    // after it. A wrong length would shift the texts and make the decoder read the name from the
    // wrong place.
    QByteArray r(type == 8 ? 48 : type == 9 ? 52 : 62, 0);
    r[2] = char(display);
    r[4] = 18;
    std::uint32_t v;
    // memcpy takes the bit pattern of the float, and the loop writes it lowest byte first from
    // offset 32, whatever the byte order of the machine running the test.
    std::memcpy(&v, &alt, 4);
    for (int k = 0; k < 4; ++k) r[32 + k] = char((v >> (8 * k)) & 0xFF);
    return r + texts;
  };
  struct Alt {
    float in, out;
  };
  // 1.0e25 stands for no altitude and is read as 0. 80000.5 is also dropped, while the track test
  // further down keeps 79999.5, so the limit lies between the two. Negative heights pass.
  for (const Alt& a : {Alt{1.0e25f, 0}, Alt{-400.5f, -400.5f}, Alt{80000.5f, 0}}) {
    WaypointFields h;
    Decode_Garmin_Waypoint(d108(QByteArray("A\0B\0", 4), a.in), 8, 12, h);
    EXPECT_EQ(h.altitude, a.out) << a.in;
  }
  WaypointFields e;
  Decode_Garmin_Waypoint(d108(QByteArray("\0\0", 2), 0), 8, 12, e);
  // An empty name is made up from WP and the number passed in, here 12. The comment is filled in
  // as well, so neither text is left blank.
  EXPECT_EQ(e.name, QStringLiteral("WP12"));
  EXPECT_FALSE(e.comment.isEmpty());
  struct Display {
    std::uint8_t byte;
    std::int16_t mode;
  };
  // D109 packs colour and display in one byte. The low five bits are the same in all three, and
  // bits 5 and 6 hold 2, 3 and 1, which must give modes 2, 2 and 1.
  for (const Display& d : {Display{0x5F, 2}, Display{0x7F, 2}, Display{0x3F, 1}}) {
    WaypointFields h;
    Decode_Garmin_Waypoint(d108(QByteArray("A\0B\0", 4), 0, d.byte, 9), 9, 0, h);
    EXPECT_EQ(h.display, d.mode) << int(d.byte);
  }
  // D104 display byte 0 leaves the caller's value; D103 index 9 and 16.
  QByteArray d104 = d100("00000000") + QByteArray(4, 0) + QByteArray::fromHex("120000");
  WaypointFields k;
  // 7 is a value the decoder would not produce by default, so finding it afterwards shows that the
  // field was left untouched.
  k.display = 7;
  Decode_Garmin_Waypoint(d104, 4, 0, k);
  EXPECT_EQ(k.display, 7);
  // D103 carries a small symbol index in the byte after the 58 common ones, translated by its own
  // table: 9 gives icon 12 and 16 gives icon 185.
  for (const auto& [index, icon] : {std::pair<char, std::int16_t>{9, 12}, {16, 185}}) {
    WaypointFields m;
    Decode_Garmin_Waypoint(d100("00000000") + QByteArray(1, index) + QByteArray(1, 0), 3, 0, m);
    EXPECT_EQ(m.icon, icon) << int(index);
  }
  // D150 and D151 altitudes.
  auto alt16 = [](int type, std::int16_t a) {
    // D150 has its altitude at offset 17 and D151 at offset 118. The spaces around it make sure
    // that a read from a wrong offset gives an odd number instead of a harmless 0.
    QByteArray r(type == 50 ? 115 : 124, ' ');
    const int o = type == 50 ? 17 : 118;
    r[o] = char(a & 0xFF);
    r[o + 1] = char((a >> 8) & 0xFF);
    WaypointFields f2;
    Decode_Garmin_Waypoint(r, std::int16_t(type), 0, f2);
    return f2.altitude;
  };
  // 32767 means no altitude and becomes 0, while 32766, one less, is a real height. The -5 shows
  // that the two bytes are joined as a signed number.
  EXPECT_EQ(alt16(50, 32767), 0.0f);
  EXPECT_EQ(alt16(50, 32766), 32766.0f);
  EXPECT_EQ(alt16(51, -5), -5.0f);
  // Short and empty records give defaults and never read past their end.
  for (std::int16_t type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 50, 51, 52, 54, 55})
    for (int n : {0, 1, 7, 30, 61}) {
      // The filler 0x41 contains no zero byte, so a search for the end of a text has to stop at
      // the record's end. The lengths cut the records at different points: before the name, inside
      // the name or position, inside the comment, and just before the symbol at offset 62.
      WaypointFields s;
      Decode_Garmin_Waypoint(QByteArray(n, char(0x41)), type, 3, s);
      EXPECT_GE(s.icon, 1);
    }
}

// The time may stand before or after the date, with or without seconds, and other words such as
// CRTD are passed over. The second argument is an offset in minutes that is added: 60 gives 3600
// seconds more. A date without a time, or no date at all, gives 0.
TEST(GarminRecords, CommentTimes) {
  DayBeforeMonth = true;
  YearFirst = false;
  const std::int32_t noon = Calendar_To_Seconds(2003, 7, 14, 12, 30, 0);
  EXPECT_EQ(Comment_Time(QStringLiteral("CRTD 12:30 14-JUL-03"), 0), noon);
  EXPECT_EQ(Comment_Time(QStringLiteral("14-JUL-03 12:30:00"), 60), noon + 3600);
  EXPECT_EQ(Comment_Time(QStringLiteral("14-JUL"), 0), 0);
  EXPECT_EQ(Comment_Time(QStringLiteral("front door"), 0), 0);
}

// The window over the simulator on serial port 5.
struct GarminTransfers : ::testing::Test {
  ProgramNotices notices;
  AbsentWindow mainWindow;  // no main window: the readers' progress goes nowhere
  FakeUsb usb;
  MSComm* port = nullptr;
  InterfaceGarmin* window = nullptr;
  std::unique_ptr<Simulator> sim;
  ScriptedDialogs dialogs;
  AbsentWindow absentWindow;

  FakeDesktop desktop;
  // Prepares the store, the dialogs, an empty USB list and a port, but no window: that is created
  // in Identify, once there is a simulator for it to open. UtcOffsetMinutes is a program-wide
  // setting and is cleared here and in TearDown, because the clock test changes it.
  void SetUp() override {
    App();
    Reset_Store();
    CurrentDatum = 217;
    UtcOffsetMinutes = 0;
    Install_Dialogs(&dialogs);
    usb.devices.clear();
    Set_Usb_Backend(&usb);
    desktop.dpi = System_Desktop().Screen_Dpi_Y();
    desktop.volumes = QStringList();
    port = new MSComm;
    Set_Main_Serial(port);
  }
  // The window goes before the port, the port before the simulator at its other end. A test that
  // has already deleted its window must have set the pointer to null, or it would be deleted twice
  // here.
  void TearDown() override {
    delete window;
    Set_Main_Serial(nullptr);
    delete port;
    Set_Usb_Backend(nullptr);
    sim.reset();
    Install_Dialogs(nullptr);
    UtcOffsetMinutes = 0;
  }
  // Starts a simulator with the given profile and options, makes it serial port 5 and opens the
  // window on it. The port number must be set before the window is created, because the port is
  // expected to be open as soon as the window is shown.
  void Identify(const QString& profile, const QStringList& extra = {}) {
    sim = std::make_unique<Simulator>(profile, extra);
    ASSERT_TRUE(sim->ok());
    sim->Map_As_Port(5);
    GpsPort = 5;
    GpsPortAutoDetect = 0;
    window = new InterfaceGarmin;
    window->show();
    ASSERT_TRUE(port->isOpen()) << port->Last_Error().toStdString();
    // Asks the receiver what it is. From this come WaypointType, TrackType, TrackHeaderType and
    // RouteType, which the tests check before any transfer.
    window->Command10_Click();
  }
};

TEST_F(GarminTransfers, WaypointsDownloadAndUploadAndTheClock) {
  // The eTrex of the model table, without the capability list that would follow its product data.
  Identify(QStringLiteral("etrex_store"));
  ASSERT_EQ(window->WaypointType, 8);
  // The option is on by default, as the proper-case test asserts, and would turn HOME into Home.
  window->LowercaseNames = false;
  window->requestgps_Click();
  window->Command4_Click();
  ASSERT_EQ(WaypointCount, 3) << window->Label5[2]->text().toStdString() << sim->Log().toStdString() << " abort " << LinkAbortRequested << " shown " << dialogs.shown().size();
  EXPECT_EQ(WaypointName[1], QStringLiteral("HOME"));
  EXPECT_EQ(WaypointComment[1], QStringLiteral("front door"));
  EXPECT_FALSE(WaypointComment[2].isEmpty());  // an empty D108 comment reads as the day's date
  EXPECT_NEAR(WaypointLat[1], 38.7223, 1e-6);
  EXPECT_NEAR(WaypointLon[2], -43.210487, 1e-6);
  EXPECT_FLOAT_EQ(WaypointAltitude[1], 102.5f);
  EXPECT_EQ(WaypointAltitude[3], 0.0f);  // 1.0e25: none
  EXPECT_EQ(window->Label5[2]->text(), QStringLiteral("Waypoint Transfer Completed"));

  // Upload: the count, each record, the closing packet; a waypoint without a position stays home.
  Add_Waypoint(QStringLiteral("nowhere"), -9999, -9999);
  WaypointStyle s = WaypointStyles[1];
  s.DisplayMode = 2;
  s.TextColour = 0xFFFF00;
  WaypointStyles.push_back(s);
  // Gives the first waypoint a style with a palette colour, so that its record carries a colour
  // and display that can be recognised below.
  WaypointStyleIndex[1] = std::int16_t(WaypointStyles.size() - 1);
  window->sendgps_Click();
  window->Command4_Click();
  const QStringList rx = sim->Received();
  // Each line of Received is a packet: its id in decimal, then its data in hex. Id 27 announces
  // the number of records, low byte first, 35 is a waypoint and 12 closes the transfer. The store
  // holds four waypoints, but only three are announced and sent.
  ASSERT_TRUE(rx.contains(QStringLiteral("27 03 00"))) << rx.join('\n').toStdString();
  QStringList records;
  for (const QString& l : rx)
    if (l.startsWith(QStringLiteral("35 "))) records << l.mid(3);
  ASSERT_EQ(records.size(), 3);
  // The 0e is palette index 14, which the style's colour 0xFFFF00 converts to.
  EXPECT_TRUE(records[0].startsWith(QStringLiteral("00 0e 02 60 12 00"))) << records[0].toStdString();
  EXPECT_TRUE(records[0].contains(QStringLiteral("48 4f 4d 45 00 46 52 4f 4e 54 20 44 4f 4f 52 00")));  // HOME, FRONT DOOR
  EXPECT_EQ(rx.last(), QStringLiteral("12 07 00"));

  // The clock: 12:30:05 UTC at an offset of 180 minutes shows 09:30:05; nothing is asked.
  UtcOffsetMinutes = 180;
  window->requestgps_Click();
  window->Command8_Click();
  // The offset is what has to be added to local time to get UTC, so 180 minutes are taken off:
  // 12:30:05 becomes 09:30:05.
  EXPECT_TRUE(window->Label5[3]->text().endsWith(QStringLiteral("09:30:05"))) << window->Label5[3]->text().toStdString();
  EXPECT_TRUE(window->Label5[3]->text().startsWith(QStringLiteral("15/"))) << window->Label5[3]->text().toStdString();
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(GarminTransfers, NoWaypointsStillReadsTheClosingPacket) {
  Identify(QStringLiteral("gps150"));
  window->requestgps_Click();
  window->Command4_Click();
  EXPECT_EQ(WaypointCount, 0);
  EXPECT_EQ(window->Label5[2]->text(), QStringLiteral("No Waypoints!")) << sim->Log().toStdString() << window->WaypointType << " abort " << LinkAbortRequested << " " << (dialogs.shown().empty() ? std::string() : dialogs.shown()[0].message.text.toStdString());
  // The next exchange gets its own answer, not the left-over closing packet.
  window->Command8_Click();
  // If the closing packet of the empty transfer were still waiting in the input, the clock request
  // would take it for its own answer and show no time.
  EXPECT_TRUE(window->Label5[3]->text().contains(QStringLiteral("12:00:00"))) << window->Label5[3]->text().toStdString();
  EXPECT_TRUE(dialogs.shown().empty());
}

// A record the receiver refuses at every try is lost: the upload stops there with one
// message box, and nothing after it (not the closing packet) goes out as if complete.
TEST_F(GarminTransfers, AnUploadThatLosesARecordFailsWithItsMessage) {
  // The fault makes the receiver refuse the second packet with id 35, so the first waypoint
  // arrives and TWO never does.
  Identify(QStringLiteral("etrex_store"), {QStringLiteral("--faults"), QStringLiteral(R"({"refuse": {"35": 2}})")});
  for (const char* name : {"ONE", "TWO", "THREE"}) Add_Waypoint(QString::fromLatin1(name), 10, 20);
  window->sendgps_Click();
  window->Command4_Click();
  EXPECT_NE(window->Label5[2]->text(), QStringLiteral("Waypoint Transfer Completed"));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].message.text, QStringLiteral("Communication failed!\rWaypoints : IO Error!"));
  EXPECT_TRUE(LinkAbortRequested);
  QStringList records;
  for (const QString& l : sim->Received())
    if (l.startsWith(QStringLiteral("35 "))) records << l;
  // Only ONE was accepted. THREE is there to show that the upload does not carry on past the lost
  // record.
  EXPECT_EQ(records.size(), 1);
  EXPECT_FALSE(sim->Received().contains(QStringLiteral("12 07 00")));
  // The first send and its three repeats; under load a record repeated after a late
  // acknowledgement counts as the next one and is refused too.
  EXPECT_GE(sim->Log().count(QStringLiteral("REFUSED 35")), 4);
}

// The case option gives every word a capital first letter, connectors too; an answer that
// never comes is one message box.
TEST_F(GarminTransfers, ProperCaseNamesAndOneBoxForAnIoError) {
  // The --store option replaces the receiver's content with one waypoint whose name and comment
  // are all capitals.
  Identify(QStringLiteral("etrex_store"),
           {QStringLiteral("--store"),
            QStringLiteral(R"({"waypoints": [{"name": "START OF WALK", "lat": 1, "lon": 2, "alt": 0, "comment": "END OF THE DAY"}]})")});
  ASSERT_TRUE(window->LowercaseNames);
  window->requestgps_Click();
  window->Command4_Click();
  ASSERT_EQ(WaypointCount, 1) << sim->Log().toStdString();
  EXPECT_EQ(WaypointName[1], QStringLiteral("Start Of Walk"));
  EXPECT_EQ(WaypointComment[1], QStringLiteral("End Of The Day"));
  EXPECT_TRUE(dialogs.shown().empty());

  sim.reset();
  delete window;
  // Identify creates a new window below. Until then the pointer must be null, since TearDown
  // deletes whatever it holds.
  window = nullptr;
  Reset_Store();
  Identify(QStringLiteral("etrex_store"), {QStringLiteral("--faults"), QStringLiteral(R"({"no_transfer": true})")});
  window->requestgps_Click();
  window->Command4_Click();
  EXPECT_EQ(WaypointCount, 0);
  // The list of shown boxes covers the whole test. It was empty after the first half, so this
  // single box belongs to the failed transfer.
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].message.text, QStringLiteral("Communication failed!\rWaypoints : IO Error!"));
}

TEST_F(GarminTransfers, TracksDownloadDropsLonePointsAndKeepsTheRoutes) {
  // The route is in the store before the download, and its two stops have to end up behind the
  // track points that come in.
  Add_Route(2, QStringLiteral("Kept"));
  Identify(QStringLiteral("etrex_edges"));
  ASSERT_EQ(window->TrackHeaderType, 10);
  window->requestgps_Click();
  window->Command3_Click();
  // A (3 points), B alone (its point gives way to C's, which go on under B's header), C's
  // point without a position skipped, D alone at the end removed.
  ASSERT_EQ(TrackCount, 2) << window->Label5[2]->text().toStdString();
  // Three points of A and two of C under B's header, then the two stops of the kept route.
  ASSERT_EQ(PointCount, 5 + 2);
  EXPECT_EQ(TrackName[1], QStringLiteral("A"));
  EXPECT_EQ(TrackName[2], QStringLiteral("B"));
  EXPECT_EQ(PointOwner[3], 1);
  EXPECT_EQ(PointOwner[4], 2);
  EXPECT_EQ(PointOwner[5], 2);
  EXPECT_NEAR(PointLat[4], 12, 1e-6);
  EXPECT_NEAR(PointLat[5], 12.1, 1e-6);
  EXPECT_FLOAT_EQ(PointAltitude[1], 5.0f);
  EXPECT_EQ(PointAltitude[2], 0.0f);  // 1.0e25
  EXPECT_FLOAT_EQ(PointAltitude[3], 79999.5f);
  EXPECT_EQ(PointTime[1], 1000);
  EXPECT_EQ(PointTime[3], 0);
  // The route's first stop is now point 6, but it is still stop 1 in RouteStops, which does not
  // count track points. Owners above RouteOwnerBase mark routes, smaller ones tracks.
  EXPECT_EQ(PointOwner[6], RouteOwnerBase + 1);
  EXPECT_EQ(RouteStops[1].RouteName, QStringLiteral("Kept"));
  EXPECT_STORE_OK();
  EXPECT_EQ(window->Label5[2]->text(), QStringLiteral("Tracklog Transfer Completed"));
}

TEST_F(GarminTransfers, TrackUploadCountsHeadersByTheOptions) {
  for (int n : {10, 20, 30}) Add_Track(n, n);
  Identify(QStringLiteral("etrex_store"));
  window->sendgps_Click();
  struct Case {
    bool activeLog, secondOnly;
    const char* records;
  };
  // The count covers points and headers. All three tracks give 60 + 3 = 63, hex 3f; as one active
  // log 60 + 1 = 61, hex 3d; the second track alone 20 + 1 = 21, hex 15.
  for (const Case& c : {Case{false, false, "27 3f 00"}, Case{true, false, "27 3d 00"}, Case{false, true, "27 15 00"}}) {
    window->Check3->setChecked(c.activeLog);
    SelectedPointCount = 0;
    if (c.secondOnly)
      for (std::int32_t p = 11; p <= 30; ++p) {
        ++SelectedPointCount;
        SelectedPoints[size_t(SelectedPointCount)] = p;
      }
    window->Check2->setEnabled(true);
    window->Check2->setChecked(c.secondOnly);
    window->Command3_Click();
    const QStringList rx = sim->Received();
    ASSERT_TRUE(rx.contains(QString::fromLatin1(c.records))) << c.records << " " << rx.join('\n').toStdString();
    EXPECT_EQ(rx.last(), QStringLiteral("12 06 00"));
  }
  // The active log's one header, then D301 points with their new-track bytes and 0xFF tail.
  const QStringList rx = sim->Received();
  // Received keeps the packets of the whole session. The first upload sent three headers, so index
  // 3 is the single header of the active log.
  QStringList headers;
  for (const QString& l : rx)
    if (l.startsWith(QStringLiteral("99 "))) headers << l.mid(3);
  ASSERT_GE(headers.size(), 4);
  EXPECT_TRUE(headers[3].startsWith(QStringLiteral("01 "))) << headers[3].toStdString();
  // The bytes spell ACTIVE LOG and a closing zero, in place of any track's own name.
  EXPECT_TRUE(headers[3].endsWith(QStringLiteral("41 43 54 49 56 45 20 4c 4f 47 00"))) << headers[3].toStdString();
  QString firstPoint;
  for (const QString& l : rx)
    if (l.startsWith(QStringLiteral("34 "))) {
      firstPoint = l.mid(3);
      break;
    }
  // Position 8 bytes, time 4, altitude 4, depth 4 and the new-track byte make 21; three bytes of
  // filling bring the D301 record to 24. The first point of a track has 01 as its new-track byte.
  EXPECT_EQ(firstPoint.split(u' ').size(), 24);
  EXPECT_TRUE(firstPoint.endsWith(QStringLiteral("01 ff ff ff"))) << firstPoint.toStdString();
  EXPECT_EQ(Track_Point_Count(), 60);  // the data stay as they were
}

TEST(GarminRecords, RouteHeadersBothWays) {
  App();
  const QString longName = QStringLiteral("A route name of 25 chars");
  // Type 0 is a single byte and takes the last argument. Type 1 takes the third one instead,
  // limited to what a byte can hold: 300 becomes ff.
  EXPECT_EQ(Route_Header(0, longName, 7, 2), QByteArray(1, 2));
  EXPECT_EQ(Route_Header(1, QStringLiteral("tour"), 300, 1), QByteArray("\xffTOUR\0                ", 21));
  // Type 1 has a number byte and 20 bytes of text. A short name is closed by a zero and padded
  // with spaces, while a long one fills all 20 and has no zero.
  EXPECT_EQ(Route_Header(1, longName, 3, 1), QByteArray("\x03") + QByteArray("A ROUTE NAME OF 25 CH").left(20));
  EXPECT_EQ(Route_Header(2, QStringLiteral("tour"), 3, 1), QByteArray("TOUR\0", 5));
  // Under A201 the name keeps its zero byte within the 21 bytes.
  EXPECT_EQ(Route_Header(10, longName, 3, 1), QByteArray("A ROUTE NAME OF 25 C\0", 21));
  struct In {
    std::int16_t type;
    QByteArray record;
    const char* name;
  };
  // Type 0 has no name, so one is made from its number. Type 1 skips the number byte and drops the
  // padding. Where no usable name is found the answer is plain "Route"; for type 10 that includes
  // a text without its closing zero, though a one-letter name is accepted there and not under type
  // 2.
  for (const In& c : {In{0, QByteArray(1, 4), "Route 4"}, In{1, QByteArray("\x01TOUR                ", 21), "TOUR"},
                      In{1, QByteArray("\x01\0", 2), "Route"}, In{2, QByteArray("X\0", 2), "Route"},
                      In{10, QByteArray("X\0", 2), "X"}, In{10, QByteArray("NOZERO"), "Route"}})
    EXPECT_EQ(Route_Header_Name(c.type, c.record), QString::fromLatin1(c.name)) << c.record.toStdString();
}

TEST_F(GarminTransfers, RoutesOfOneThreeOneGiveOneRouteAndGoBackWhole) {
  Identify(QStringLiteral("etrex_edges"));
  ASSERT_EQ(window->RouteType, 10);
  window->LowercaseNames = false;
  window->requestgps_Click();
  window->Command2_Click();
  // Of routes with one, three and one stops only the middle one remains, as a route needs at least
  // two. It becomes route 1, with no gap left by the dropped one before it.
  ASSERT_EQ(PointCount, 3) << window->Label5[2]->text().toStdString();
  for (std::int32_t p = 1; p <= 3; ++p) EXPECT_EQ(PointOwner[size_t(p)], RouteOwnerBase + 1);
  EXPECT_EQ(RouteStops[1].RouteName, QStringLiteral("THREE"));
  EXPECT_EQ(RouteStops[1].Name, QStringLiteral("T1"));
  EXPECT_NEAR(PointLat[3], 2.2, 1e-6);
  EXPECT_EQ(window->Label5[2]->text(), QStringLiteral("Route Transfer Completed"));
  EXPECT_STORE_OK();

  // The long name tests the cut in a real upload, and the changed Display of the second stop must
  // not keep that stop from being sent.
  RouteStops[1].RouteName = QStringLiteral("A route name of 25 chars");
  RouteStops[2].Display = 0;
  window->sendgps_Click();
  window->Command2_Click();
  const QStringList rx = sim->Received();
  // The announced 4 is the header and three stops. The link packets, id 98, are sent as well but
  // are not part of this count.
  ASSERT_TRUE(rx.contains(QStringLiteral("27 04 00"))) << rx.join('\n').toStdString();
  EXPECT_TRUE(rx.contains(QStringLiteral("29 41 20 52 4f 55 54 45 20 4e 41 4d 45 20 4f 46 20 32 35 20 43 00")));
  EXPECT_EQ(rx.filter(QRegularExpression(QStringLiteral("^30 "))).size(), 3);
  EXPECT_EQ(rx.filter(QRegularExpression(QStringLiteral("^98 03 00 00 00 00 00 00 00 ff"))).size(), 3);
  EXPECT_EQ(rx.last(), QStringLiteral("12 04 00"));
}

// gpsbabel's unicsv rows of one kind of a GPX file.
std::vector<QStringList> Babel_Rows(const char* kind, const QString& file) {
  // The first row holds the column titles and the others the data. With -1 the wait has no time
  // limit, so the output is complete when it is read.
  QProcess p;
  p.start(QStringLiteral("gpsbabel"), {QString::fromLatin1(kind), QStringLiteral("-i"), QStringLiteral("gpx"), QStringLiteral("-f"), file,
                                       QStringLiteral("-o"), QStringLiteral("unicsv,prec=9"), QStringLiteral("-F"), QStringLiteral("-")});
  p.waitForFinished(-1);
  std::vector<QStringList> rows;
  for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
    // Fields are cut at every comma, even between quotes, so names in the test data must not
    // contain one.
    QStringList f = l.trimmed().split(u',');
    for (QString& x : f)
      if (x.size() >= 2 && x.startsWith(u'"') && x.endsWith(u'"')) x = x.mid(1, x.size() - 2);
    rows.push_back(f);
  }
  return rows;
}

// One receiver state downloaded by the program and by gpsbabel, each saved as GPX, lists the
// same names, positions and altitudes.
TEST_F(GarminTransfers, DownloadAgreesWithGpsbabel) {
  if (QStandardPaths::findExecutable(QStringLiteral("gpsbabel")).isEmpty()) GTEST_SKIP() << "gpsbabel not installed";
  QTemporaryDir tmp;
  const QString ours = tmp.filePath(QStringLiteral("ours.gpx")), ref = tmp.filePath(QStringLiteral("ref.gpx"));
  Identify(QStringLiteral("etrex_store"));
  window->LowercaseNames = false;
  window->requestgps_Click();
  window->Command6_Click();
  ASSERT_EQ(WaypointCount, 3);
  QString error;
  ASSERT_TRUE(Write_GPX_File(ours, gpx::AllKinds, false, &error)) << error.toStdString();
  // Our side of the serial line is taken down completely before gpsbabel talks to a simulator of
  // its own. The downloaded data are already on disk in ours.gpx.
  delete window;
  window = nullptr;
  Set_Main_Serial(nullptr);
  sim.reset();

  Simulator other(QStringLiteral("etrex"));
  ASSERT_TRUE(other.ok());
  QProcess babel;
  babel.start(QStringLiteral("gpsbabel"), {QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("-r"), QStringLiteral("-i"),
                                           QStringLiteral("garmin"), QStringLiteral("-f"), other.Tty(), QStringLiteral("-o"),
                                           QStringLiteral("gpx"), QStringLiteral("-F"), ref});
  ASSERT_TRUE(babel.waitForFinished(-1));
  ASSERT_EQ(babel.exitCode(), 0) << babel.readAllStandardError().toStdString();
  Set_Main_Serial(port);

  for (const char* kind : {"-w", "-t", "-r"}) {
    SCOPED_TRACE(kind);
    // Both files go through the same gpsbabel conversion, so differences in how the GPX was
    // written do not matter, only the data.
    const auto a = Babel_Rows(kind, ours), b = Babel_Rows(kind, ref);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    // Finds a column by its title, since the two files may have different sets of columns. A
    // missing title gives -1, for which value() returns an empty text.
    auto col = [](const std::vector<QStringList>& rows, const char* title) { return rows[0].indexOf(QString::fromLatin1(title)); };
    for (size_t r = 1; r < a.size(); ++r) {
      for (const char* c : {"Latitude", "Longitude"})
        EXPECT_NEAR(a[r].value(col(a, c)).toDouble(), b[r].value(col(b, c)).toDouble(), 1e-6) << c << " row " << r;
      if (col(b, "Name") >= 0) { EXPECT_EQ(a[r].value(col(a, "Name")), b[r].value(col(b, "Name"))); }
      const QString altitude = col(b, "Altitude") >= 0 ? b[r].value(col(b, "Altitude")) : QString();
      // Points for which gpsbabel gives no altitude are skipped, as the program may store 0 there.
      if (!altitude.isEmpty()) {
        EXPECT_NEAR(a[r].value(col(a, "Altitude")).toDouble(), altitude.toDouble(), 0.051) << "row " << r;
      }
    }
  }
}

// Each kind of receiver both ways: its waypoint, track and route records read into the data,
// then the data sent back in its own records.
TEST_F(GarminTransfers, EachReceiverKindBothWays) {
  struct Profile {
    const char* name;
    std::int16_t waypointType, trackType, headerType, routeType;
    // A length of 0 means that the length is not checked, because those waypoint records end in
    // texts of varying length.
    int waypointLength, pointLength;  // record lengths sent
    const char* uploadCount;          // records of the track upload
  };
  // Each receiver has five track points in two tracks. The gps12 has header type 0, no headers,
  // and announces 5 records; the other two add a header per track and announce 7.
  const Profile profiles[] = {
      {"gps12_store", 3, 30, 0, 1, 60, 13, "27 05 00"},
      {"forerunner", 8, 31, 11, 10, 0, 24, "27 07 00"},
      {"edge305", 10, 34, 11, 10, 0, 25, "27 07 00"},
  };
  for (const Profile& p : profiles) {
    SCOPED_TRACE(p.name);
    // Every pass needs a new window, simulator and store, while the port stays. In the first pass
    // window is still null, which delete accepts.
    delete window;
    window = nullptr;
    sim.reset();
    Reset_Store();
    Identify(QString::fromLatin1(p.name));
    ASSERT_EQ(window->WaypointType, p.waypointType);
    ASSERT_EQ(window->TrackType, p.trackType);
    ASSERT_EQ(window->TrackHeaderType, p.headerType);
    ASSERT_EQ(window->RouteType, p.routeType);
    window->LowercaseNames = false;
    window->requestgps_Click();
    window->Command6_Click();
    ASSERT_EQ(WaypointCount, 2) << window->Label5[2]->text().toStdString();
    EXPECT_EQ(WaypointName[1], QStringLiteral("HOME"));
    EXPECT_NEAR(WaypointLat[2], -22.951916, 1e-6);
    if (p.waypointType == 10) { EXPECT_EQ(WaypointTime[1], 600000000); }
    ASSERT_EQ(Track_Point_Count(), 5);
    EXPECT_EQ(TrackCount, 2);
    EXPECT_EQ(PointOwner[4], 2);
    EXPECT_NEAR(PointLat[3], 38.72, 1e-6);
    EXPECT_EQ(PointTime[2], 1000000060);
    // D300 points have no altitude field, so 0 is expected for type 30 although the other
    // receivers report 12.5.
    EXPECT_FLOAT_EQ(PointAltitude[2], p.trackType == 30 ? 0.0f : 12.5f);
    ASSERT_EQ(PointCount, 7);
    EXPECT_EQ(RouteStops[1].RouteName, QStringLiteral("TOUR"));
    EXPECT_EQ(RouteStops[2].Name, QStringLiteral("R2"));
    EXPECT_STORE_OK();

    window->sendgps_Click();
    window->Check3->setChecked(false);
    window->Command3_Click();
    const QStringList rx = sim->Received();
    EXPECT_TRUE(rx.contains(QString::fromLatin1(p.uploadCount))) << rx.join('\n').toStdString();
    const QStringList points = rx.filter(QRegularExpression(QStringLiteral("^34 ")));
    ASSERT_EQ(points.size(), 5);
    // The first piece of each line is the packet id, so one is taken off to get the number of data
    // bytes.
    EXPECT_EQ(points[0].split(u' ').size() - 1, p.pointLength);
    if (p.headerType == 11) {
      // A D311 header is only a two-byte number without a name, so the second track is simply 02
      // 00.
      EXPECT_EQ(rx.filter(QRegularExpression(QStringLiteral("^99 "))).value(1), QStringLiteral("99 02 00"));
    }
    window->Command4_Click();
    const QStringList wpts = sim->Received().filter(QRegularExpression(QStringLiteral("^35 ")));
    ASSERT_EQ(wpts.size(), 2);
    if (p.waypointLength) { EXPECT_EQ(wpts[0].split(u' ').size() - 1, p.waypointLength); }
    // In a D110 record these are the first two data bytes, fixed values that tell it from the
    // earlier layouts.
    if (p.waypointType == 10) { EXPECT_TRUE(wpts[0].startsWith(QStringLiteral("35 01 00 "))) << wpts[0].toStdString(); }
  }
}

}  // namespace
