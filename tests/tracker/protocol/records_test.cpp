#include <QByteArray>
#include <gtest/gtest.h>

#include "core/program_state.h"
#include "core/variables.h"
#include "core/windows.h"
#include "lang/texts.h"
#include "support/scripted_navigation.h"
#include "tests/tracker/fixture.h"
#include "tracker/protocol/records.h"

namespace {

// A position report: serial, latitude, longitude, time, altitude, speed, then the tail.
QByteArray report(std::int32_t lat, std::int32_t lon, std::int32_t time, const QByteArray& tail = {}) {
  QByteArray r;
  auto put = [&](std::int64_t v, int n) {
    for (int i = 0; i < n; ++i) r.append(char((v >> (8 * i)) & 0xFF));
  };
  put(123456, 4);
  put(lat, 4);
  put(lon, 4);
  put(time, 4);
  put(-12, 2);
  put(35, 2);
  return r + tail;
}

class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Load_English_Texts();
    NavTrackMode = 0;
    DataModified = 0;
  }
  double lat = 99, lon = 99;
  std::int32_t a = 77, e = 77;
  float b = 77;
  std::int16_t c = 77, d = 77;
  bool decode(std::uint8_t id, const QByteArray& data) { return Decode_Tracker_Record(id, data, lat, lon, a, b, c, d, e); }
};

TEST_F(RecordsTest, CoordinatesScaleAndClamp) {
  const struct {
    const char* latBytes;
    double degrees;
  } cases[] = {
      {"80 7B E1 FF", -1.0 / 3}, {"00 46 C3 23", 90}, {"00 BA 3C DC", -90}, {"01 00 00 00", 1.6666666666666e-7},
  };
  for (const auto& k : cases) {
    QByteArray r = report(0, 0, 0);
    r.replace(4, 4, fromHex(k.latBytes));
    ASSERT_TRUE(decode(19, r)) << k.latBytes;
    EXPECT_NEAR(lat, k.degrees, 1e-12) << k.latBytes;
  }
  ASSERT_TRUE(decode(90, report(0, 1080000000 + 6, 0)));  // beyond 180 degrees east
  EXPECT_EQ(lon, 180);
}

TEST_F(RecordsTest, TimesAndFieldsOfAPositionReport) {
  ASSERT_TRUE(decode(41, report(6000000, -6000000, -1, fromHex("01 03"))));
  EXPECT_NEAR(lat, 1, 1e-9);
  EXPECT_NEAR(lon, -1, 1e-9);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, -12);
  EXPECT_EQ(c, 35);
  EXPECT_EQ(d, 0x0301);
  EXPECT_EQ(e, 123456);
  ASSERT_TRUE(decode(19, report(0, 0, 0)));
  EXPECT_EQ(a, 441849600);
  EXPECT_EQ(d, 0);  // no status word under 22 bytes
  // Message 20: bytes 20-21 are its GSM level and dilution, never a status word.
  ASSERT_TRUE(decode(20, report(0, 0, 100, fromHex("0B 03"))));
  EXPECT_EQ(a, 441849700);
  EXPECT_EQ(d, 0);
}

TEST_F(RecordsTest, TimesBeyondTheGpsRangeAreNoTime) {
  const struct {
    std::int32_t record, gps;
  } cases[] = {{-1, 0}, {0, 441849600}, {1705634047, 2147483647}, {1705634048, 0}, {2147483647, 0}, {-2147483647 - 1, 0}};
  for (const auto& k : cases) EXPECT_EQ(Tracker_Time_To_Gps(k.record), k.gps) << k.record;
  ASSERT_TRUE(decode(19, report(0, 0, 2000000000)));
  EXPECT_EQ(a, 0);
}

TEST_F(RecordsTest, LogAndPointRecords) {
  // Log record 51: latitude, longitude, time, altitude, event byte, event value.
  ASSERT_TRUE(decode(51, fromHex("00 00 00 00 00 00 00 00 0A 00 00 00 64 00 58 07")));
  EXPECT_EQ(a, 441849610);
  EXPECT_EQ(b, 100);
  EXPECT_EQ(c, 0x58);
  EXPECT_EQ(d, -1);
  EXPECT_EQ(e, 7);
  // Long log record 99: event value at 12, altitude at 16, event byte at 21.
  ASSERT_TRUE(decode(99, fromHex("00 00 00 00 00 00 00 00 FF FF FF FF 05 01 00 00 F6 FF 00 00 00 BF")));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(e, 261);
  EXPECT_EQ(b, -10);
  EXPECT_EQ(c, 0xBF);
  EXPECT_EQ(d, 0);
  // Points of interest: a symbol outside 0..273 becomes 216; B stays.
  const struct {
    const char* symbol;
    std::int32_t expected;
  } symbols[] = {{"FB FF", 216}, {"2C 01", 216}, {"11 01", 273}, {"00 00", 0}};
  for (const auto& s : symbols) {
    b = 55;
    ASSERT_TRUE(decode(50, fromHex("00 00 00 00 00 00 00 00") + fromHex(s.symbol) + fromHex("01 00 02 00 FF FF")));
    EXPECT_EQ(a, s.expected) << s.symbol;
    EXPECT_EQ(b, 55);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(d, 2);
    EXPECT_EQ(e, 65535);
  }
}

TEST_F(RecordsTest, ShortRecordsAreRefusedAndLeaveTheOutputs) {
  const struct {
    std::uint8_t id;
    int size;
  } cases[] = {{19, 19}, {20, 0}, {41, 10}, {90, 19}, {50, 15}, {51, 15}, {99, 21}, {7, 40}};
  for (const auto& k : cases) {
    EXPECT_FALSE(decode(k.id, QByteArray(k.size, '\x01'))) << int(k.id);
    EXPECT_EQ(lat, 99);
    EXPECT_EQ(a, 77);
    EXPECT_EQ(e, 77);
    EXPECT_EQ(d, 77);
  }
  TrackerReadings live;
  live.GsmSignalLevel = 9;
  EXPECT_FALSE(Decode_Report_Status_Bytes(20, QByteArray(19, '\x01'), live));
  EXPECT_FALSE(Decode_GSM_Network_Info(QByteArray(5, '\x01'), live));
  EXPECT_EQ(live.GsmSignalLevel, 9);
}

TEST_F(RecordsTest, TailsOfMessages20And41) {
  TrackerReadings live;
  live.LiveAccuracy = 1.5f;
  live.GsmSignalLevel = 20;
  live.SatelliteTable[3] = {40, 1};
  // Exactly 20 bytes: GSM level and dilution kept, no satellites, text from the kept value.
  ASSERT_TRUE(Decode_Report_Status_Bytes(20, report(0, 0, 0), live));
  EXPECT_EQ(live.GsmSignalLevel, 20);
  EXPECT_EQ(live.LiveAccuracy, 1.5f);
  EXPECT_EQ(live.SatelliteTable[3].signal, 0);
  EXPECT_EQ(live.LiveFixStatusText, "2D");
  // Pairs: (7, 200) tracked, not used; (7, 0) used without a figure; 33 and 0 skipped.
  ASSERT_TRUE(Decode_Report_Status_Bytes(20, report(0, 0, 0, fromHex("10 0C 07 C8 21 20 00 20 05 2A 06 2B 08 2C")), live));
  EXPECT_EQ(live.GsmSignalLevel, 16);
  EXPECT_FLOAT_EQ(live.LiveAccuracy, 1.2f);
  EXPECT_EQ(live.SatelliteTable[7].signal, 56);
  EXPECT_EQ(live.SatelliteTable[7].used, 0);
  EXPECT_EQ(live.SatelliteTable[5].signal, 42);
  EXPECT_EQ(live.LiveFixStatusText, "2D");  // three used with a signal
  ASSERT_TRUE(Decode_Report_Status_Bytes(20, report(0, 0, 0, fromHex("10 0C 07 00 05 2A 06 2B 08 2C")), live));
  EXPECT_EQ(live.SatelliteTable[7].signal, 1);
  EXPECT_EQ(live.SatelliteTable[7].used, 1);
  EXPECT_EQ(live.LiveFixStatusText, "2D");
  ASSERT_TRUE(Decode_Report_Status_Bytes(20, report(0, 0, 0, fromHex("10 0C 07 01 05 2A 06 2B 08 2C 09")), live));
  EXPECT_EQ(live.LiveFixStatusText, "3D");
  ASSERT_TRUE(Decode_Report_Status_Bytes(20, report(0, 0, 0, fromHex("10 00 07 01 05 2A 06 2B 08 2C")), live));
  EXPECT_EQ(live.LiveFixStatusText, "Acquiring");
  // Message 41: the input/relay byte, then the level and dilution at 22.
  live.SensorFlags[5] = -1;
  live.AdcVolts[1] = 3;
  ASSERT_TRUE(Decode_Report_Status_Bytes(41, report(0, 0, 0, fromHex("A5 00 1F 14")), live));
  EXPECT_EQ(live.InputFlags[1], -1);
  EXPECT_EQ(live.InputFlags[2], 0);
  EXPECT_EQ(live.SensorFlags[1], -1);
  EXPECT_EQ(live.SensorFlags[2], 0);
  EXPECT_EQ(live.SensorFlags[5], 0);
  EXPECT_EQ(live.AdcVolts[1], 0);
  EXPECT_EQ(live.RelayFlags[1], 0);
  EXPECT_EQ(live.RelayFlags[2], -1);
  EXPECT_EQ(live.RelayFlags[4], -1);
  EXPECT_EQ(live.GsmSignalLevel, 31);
  EXPECT_FLOAT_EQ(live.LiveAccuracy, 2.0f);
  // Any other id does nothing.
  EXPECT_FALSE(Decode_Report_Status_Bytes(19, report(0, 0, 0, fromHex("00 00 05 05")), live));
  EXPECT_EQ(live.GsmSignalLevel, 31);
}

TEST_F(RecordsTest, NetworkInfoOfMessage90) {
  // Inputs, sensors, level, dilution, two analogue inputs, extension 12, accelerometer,
  // rpm, battery, roaming, band 20, two pairs (one numbered 40, which does not count), the
  // operator name cut to what is there.
  const QByteArray tail = fromHex(
      "13 81 0E 0F 2C 01 9C FF 0C 64 00 9C FF 32 00 B8 0B A2 01 05 14 02 28 30 03 31 04 32 09 4F 50 45 52");
  TrackerReadings live;
  ASSERT_TRUE(Decode_GSM_Network_Info(report(0, 0, 0, tail), live));
  EXPECT_EQ(live.InputFlags[1], -1);
  EXPECT_EQ(live.InputFlags[2], -1);
  EXPECT_EQ(live.RelayFlags[1], -1);
  EXPECT_EQ(live.SensorFlags[1], -1);
  EXPECT_EQ(live.SensorFlags[8], -1);
  EXPECT_EQ(live.SensorFlags[2], 0);
  EXPECT_EQ(live.GsmSignalLevel, 14);
  EXPECT_FLOAT_EQ(live.LiveAccuracy, 1.5f);
  EXPECT_FLOAT_EQ(live.AdcVolts[1], 3.0f);
  EXPECT_FLOAT_EQ(live.AdcVolts[2], -1.0f);
  EXPECT_FLOAT_EQ(live.AccelerometerAxes[1], 1.0f);
  EXPECT_FLOAT_EQ(live.AccelerometerAxes[2], -1.0f);
  EXPECT_FLOAT_EQ(live.AccelerometerAxes[3], 0.5f);
  EXPECT_EQ(live.EngineRpm, 3000);
  EXPECT_FLOAT_EQ(live.BackupBatteryVolts, 4.18f);
  EXPECT_EQ(live.GsmBandText, "900MHz Roaming");
  EXPECT_EQ(live.SatelliteTable[3].signal, 49);
  EXPECT_EQ(live.SatelliteTable[4].signal, 50);
  EXPECT_EQ(live.GsmOperatorText, "OPER 3G");
  // No satellites announced: the next byte is the name's length. Home network, band 4.
  TrackerReadings home;
  ASSERT_TRUE(Decode_GSM_Network_Info(
      report(0, 0, 0, fromHex("00 00 0E 00 00 00 00 00 0C 00 00 00 00 00 00 00 00 00 00 00 04 00 02 41 42")), home));
  EXPECT_EQ(home.GsmBandText, "1800MHz Home");
  EXPECT_EQ(home.GsmOperatorText, "AB 2G");
  EXPECT_EQ(home.LiveFixStatusText, "Acquiring");
  // Not extended: accelerometer, rpm, battery and band go back to nothing.
  ASSERT_TRUE(Decode_GSM_Network_Info(report(0, 0, 0, fromHex("00 00 0E 0A 00 00 00 00 00 01 05 22")), live));
  EXPECT_EQ(live.AccelerometerAxes[1], 0);
  EXPECT_EQ(live.EngineRpm, 0);
  EXPECT_EQ(live.GsmBandText, "");
  EXPECT_EQ(live.GsmOperatorText, "");
  EXPECT_EQ(live.SatelliteTable[5].signal, 34);
  EXPECT_EQ(live.SatelliteTable[3].signal, 0);
}

TEST_F(RecordsTest, BandCodes) {
  const struct {
    int code;
    const char* band;
    const char* generation;
  } cases[] = {{1, "850MHz Home", "2G"},  {2, "900MHz Home", "2G"},   {8, "1900MHz Home", "2G"}, {10, "2100MHz Home", "3G"},
               {12, "1900MHz Home", "3G"}, {14, "850MHz Home", "3G"}, {18, "800MHz Home", "3G"}, {30, "800MHz Home", "3G"},
               {3, "Home", "2G"},          {9, "Home", "2G"},         {11, "Home", "3G"},        {31, "Home", ""}};
  for (const auto& k : cases) {
    QByteArray tail = fromHex("00 00 0E 00 00 00 00 00 0C 00 00 00 00 00 00 00 00 00 00 00 00 00 01 58");
    tail[20] = char(k.code);
    TrackerReadings live;
    ASSERT_TRUE(Decode_GSM_Network_Info(report(0, 0, 0, tail), live));
    EXPECT_EQ(live.GsmBandText, k.band) << k.code;
    EXPECT_EQ(live.GsmOperatorText, QStringLiteral("X ") + k.generation) << k.code;
  }
}

TEST_F(RecordsTest, HexReport) {
  double la = 0, lo = 0;
  std::int32_t t = 0;
  float alt = 0, kn = 0;
  Decode_Hex_Report("FFFFFFFF" "005B8D80" "FFFF" "0000000A" "FF", la, lo, t, alt, kn);
  EXPECT_NEAR(la, -1 / 6000000.0, 1e-15);
  EXPECT_NEAR(lo, 1, 1e-9);
  EXPECT_EQ(alt, -1);
  EXPECT_EQ(t, 441849610);
  EXPECT_EQ(kn, 255);
  // A field stops at its first character that is not a hex digit; missing fields are 0.
  Decode_Hex_Report("0000001G" "80000000", la, lo, t, alt, kn);
  EXPECT_NEAR(la, 1 / 6000000.0, 1e-15);
  EXPECT_NEAR(lo, -2147483648.0 / 6000000, 1e-6);
  EXPECT_EQ(alt, 0);
  EXPECT_EQ(t, 441849600);
  EXPECT_EQ(kn, 0);
}

TEST_F(RecordsTest, StatusBits) {
  TrackerReadings live;
  int cleared = 0;
  ScriptedNavigation navigation;
  ProfileWindowOpen = -1;
  navigation.profileClear = [&] { ++cleared; };
  TrackListChanged = 0;
  Apply_Report_Status_Bits(1, live);
  EXPECT_EQ(live.ConsoleLampBits, 2);
  EXPECT_EQ(NavTrackMode, 0);
  Apply_Report_Status_Bits(0x0308, live);
  EXPECT_EQ(live.ConsoleLampBits, 0);
  EXPECT_EQ(NavTrackMode, 1);
  EXPECT_EQ(TrackListChanged, -1);
  EXPECT_EQ(DataModified, -1);
  Apply_Report_Status_Bits(0x0208, live);  // bit 9 without bit 8: no change
  EXPECT_EQ(NavTrackMode, 1);
  Apply_Report_Status_Bits(0x0300, live);
  EXPECT_EQ(NavTrackMode, 0);
  EXPECT_EQ(cleared, 1);
  Apply_Report_Status_Bits(0x0300, live);
  EXPECT_EQ(cleared, 1);
  ProfileWindowOpen = 0;
}

}  // namespace
