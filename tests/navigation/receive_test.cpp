// The live tracker receive handler: reports of a modem data call, the position poll of the
// cable and the digits of a voice call into the live state, with the acknowledgements the
// units need.

#include <cstring>

#include "nav_fixture.h"
#include "tracker/protocol/link.h"
#include "tracker/transfers/receive_handler.h"
#include "support/scripted_tracker_link.h"

namespace {

QByteArray Report(double lat, double lon, std::int32_t time2004, std::int16_t alt, std::int16_t speed, int size = 22) {
  QByteArray d(size, 0);
  const std::int32_t la = std::int32_t(std::lround(lat * 6000000)), lo = std::int32_t(std::lround(lon * 6000000));
  std::memcpy(d.data() + 4, &la, 4);
  std::memcpy(d.data() + 8, &lo, 4);
  std::memcpy(d.data() + 12, &time2004, 4);
  std::memcpy(d.data() + 16, &alt, 2);
  std::memcpy(d.data() + 18, &speed, 2);
  return d;
}

class ReceiveTest : public NavTest {
 protected:
  QByteArray written;
  ScriptedTrackerPort port;
  void SetUp() override {
    NavTest::SetUp();
    port.isOpen = [] { return true; };
    port.write = [this](QByteArrayView b) {
      written += b.toByteArray();
      return true;
    };
  }
  void TearDown() override {
    NavTest::TearDown();
  }
  void Deliver(std::uint8_t mode, std::uint8_t id, const QByteArray& reply) {
    SerialReceiveMode = ReceiveMode(mode);
    SerialPacketInfo[3] = id;
    SerialReply = reply;
    Main_Link().SerialReplyReady = true;
    Receive_Tracker_Data();
    EXPECT_FALSE(Main_Link().SerialReplyReady);
  }
};

TEST_F(ReceiveTest, EveryThirdReportOfADataCallIsAcknowledged) {
  LiveTrackerModel = 2;
  UtcOffsetMinutes = 180;
  for (int i = 1; i <= 3; ++i) {
    LiveFixNew = 0;
    Deliver(4, 20, Report(-23.5, -46.6, 1000, 760, 10));
    EXPECT_TRUE(LiveFixNew);
    EXPECT_EQ(written.isEmpty(), i < 3) << i;
  }
  EXPECT_EQ(written, QByteArray::fromHex("100301010303"));
  EXPECT_EQ(TicksWithoutData, 0);
  EXPECT_NEAR(LiveFixLat, -23.5, 1e-6);
  EXPECT_NEAR(LiveSpeed, 10 * 0.514444444, 1e-5);
  EXPECT_FLOAT_EQ(LiveAltitude, 760);
  EXPECT_EQ(LiveFixTime, 1000 + 441849600 - 180 * 60);
}

TEST_F(ReceiveTest, TheThirdCompactReportOfAFirstGenerationUnitSendsLack) {
  LiveTrackerModel = 1;
  QByteArray compact(16, 0);
  for (int i = 1; i <= 3; ++i) Deliver(4, 18, compact);
  EXPECT_EQ(written, QByteArray("LACK\r\n"));
}

TEST_F(ReceiveTest, PositionPollsOfTheCable) {
  const QByteArray data = Report(10, 20, 5000, 30, 360);
  QByteArray frame = "1003" + QByteArray("5A") + QByteArray::number(data.size(), 16).rightJustified(2, '0').toUpper();
  frame += data.toHex().toUpper() + "00";
  Deliver(11, 0, "+GETPOS: " + frame);
  EXPECT_TRUE(LiveFixNew);
  EXPECT_NEAR(LiveSpeed, 10, 1e-5);  // id 90: tenths of km/h
  EXPECT_NEAR(LiveFixLon, 20, 1e-6);
  struct Case {
    QByteArray line;
  } ignored[] = {{"+GETPOS: " + frame.left(frame.size() - 2)},           // length pair does not match
                 {"+GETPOS: 2003" + frame.mid(4)},                       // not a frame
                 {"+GETPOS: "},                                          // nothing after the prefix
                 {"+GETPOS: 1003" + QByteArray("14") + "FF" + "00"},     // length beyond the line
                 {"GETPOS: " + frame}};
  for (const Case& c : ignored) {
    LiveFixNew = 0;
    Deliver(11, 0, c.line);
    EXPECT_FALSE(LiveFixNew) << c.line.toStdString();
  }
}

TEST_F(ReceiveTest, HexReportsOfAVoiceCall) {
  // 30 hex digits: latitude and longitude beyond range set no fix.
  LiveFixLat = 1;
  Deliver(8, 3, "7FFFFFFF7FFFFFFF00000000000000");
  EXPECT_FALSE(LiveFixNew);
}

TEST_F(ReceiveTest, ReportsOutOfRangeLeaveNoFix) {
  LiveTrackerModel = 2;
  // The record decoder clamps a latitude beyond the pole to it.
  Deliver(4, 20, Report(95, 20, 1000, 0, 0));
  EXPECT_EQ(LiveFixLat, 90);
  LiveFixNew = 0;
  LiveFixLat = 5;
  Deliver(4, 20, Report(10, 20, 1000, 0, 0).left(12));  // too short for its id
  EXPECT_FALSE(LiveFixNew);
  EXPECT_EQ(LiveFixLat, 5);
}

}  // namespace
