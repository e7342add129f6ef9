// The version question and the configuration read against a scripted cable unit, and what
// each configuration block shows.
#include <gtest/gtest.h>

#include "core/live_state.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "tests/tracker/cable_unit.h"
#include "tracker/protocol/frame.h"
#include "tracker/transfers/config_read.h"
#include "tracker/transfers/transfer_state.h"
#include "support/scripted_tracker_link.h"

namespace {

using Answers = std::vector<CableUnit::Answer>;

void put16(QByteArray& b, int o, int v) {
  b[o] = char(v & 0xFF);
  b[o + 1] = char((v >> 8) & 0xFF);
}
void put32(QByteArray& b, int o, std::int64_t v) {
  put16(b, o, int(v & 0xFFFF));
  put16(b, o + 2, int((v >> 16) & 0xFFFF));
}

// Block 1 of a unit whose last block is last.
QByteArray block1(int last) {
  QByteArray b(112, '\0');
  b[0] = 1;
  b[1] = char(last);
  put16(b, 2, 0);         // acquisition off
  put16(b, 6, 12);        // points of interest
  put32(b, 8, 3456);      // log records
  put32(b, 18, 40213);    // serial number
  const char imei[] = {0x35, 0x35, 0x00, 0x31, 0x32};
  for (int i = 0; i < 5; ++i) b[23 + i] = imei[i];
  b[39] = 7;              // report rate shown as 3
  b[40] = 0x14;           // band 850/1900, in use band 1
  b[41] = 1;
  b[42] = 9;              // unknown device: none
  b[43] = 0x05;
  put16(b, 48, 0);        // shutdown off
  for (int i = 0; i < 8; ++i) b[50 + i] = char(i + 1);
  put32(b, 58, 45678);    // odometer
  put32(b, 62, 3725);     // hour meter
  put16(b, 81, 100);      // maximum speed
  put32(b, 84, 6699);     // driver key
  put16(b, 88, -180);
  b[93] = 16;             // jamming sensitivity low
  put16(b, 94, 2);        // x axis only
  put16(b, 96, -150);
  put16(b, 98, 150);
  b[105] = 20;            // six cylinders
  put16(b, 108, 1250);
  return b;
}

class ConfigReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ImperialUnits = 0;
    LengthUnitFactor = 1;
    LiveSource = 0;
  }
  void TearDown() override {
    ImperialUnits = 0;
    LengthUnitFactor = 1;
    TransferSocket = 0;
  }
};

TEST_F(ConfigReadTest, MainBlockShowsEachSetting) {
  ConsoleConfigView v;
  int last = 0;
  std::int32_t serial = 0;
  Load_English_Texts();
  ImperialUnits = -1;
  ASSERT_EQ(Apply_Config_Block(block1(5), {3, true, 1000.0f}, v, last, serial), 1);
  EXPECT_EQ(last, 5);
  EXPECT_EQ(serial, 40213);
  EXPECT_EQ(v.imei, "5512");
  EXPECT_EQ(v.acquisitionRate, "Off");
  EXPECT_EQ(v.shutdown, "Off");
  EXPECT_EQ(v.rtnRate, 3);
  EXPECT_EQ(v.bandOption, 1);
  EXPECT_EQ(v.bandTags[1], "1");
  EXPECT_TRUE(v.bandTags[0].isEmpty());
  EXPECT_EQ(v.simPinOption, -1);  // the PIN choice only on the cable
  EXPECT_TRUE(v.loggerWithoutSim);
  EXPECT_EQ(v.deviceOption, 0);
  EXPECT_EQ(v.activation, (std::array<bool, 7>{true, false, true, false, false, false, false}));
  EXPECT_EQ(v.odometer, "45.68");
  EXPECT_EQ(v.hourMeter, (std::array<QString, 3>{"1", "2", "5"}));
  EXPECT_EQ(v.speedMax, "62");
  EXPECT_EQ(v.driverKey, "00001A2B");
  EXPECT_EQ(v.timeZone, "-180");
  EXPECT_EQ(v.jamSensitivityOption, 2);
  EXPECT_EQ(v.accelThresholds[0], "-1.50");
  EXPECT_EQ(v.accelOption, 1);
  EXPECT_EQ(v.cylinderOption, 1);
  EXPECT_EQ(v.ignitionThreshold1, "12.50");
  EXPECT_EQ(v.poiCount, "Points of Interest: 12");
  EXPECT_EQ(v.memory, "Memory: 3456");
  EXPECT_EQ(v.sensorTags[7], 8);
}

TEST_F(ConfigReadTest, FurtherBlocksAndTheirLengthRules) {
  Load_English_Texts();
  ConsoleConfigView v;
  int last = 0;
  std::int32_t serial = 0;
  const ConfigBlockContext ctx{1, false, 1.0f};
  auto apply = [&](const QByteArray& b) { return Apply_Config_Block(b, ctx, v, last, serial); };
  apply(block1(12));
  QByteArray b2(12, '\0');
  b2[0] = 2;
  b2[1] = 0x04;
  b2[8] = char(0x81);
  b2[9] = 0x22;
  put16(b2, 10, 8080);
  apply(b2);
  EXPECT_EQ(v.websiteOption, 1);
  EXPECT_EQ(v.sensorTags[0], 0x81);  // block 2 replaces sensors 1 and 2
  EXPECT_EQ(v.sensorTags[1], 0x22);
  EXPECT_EQ(v.webPort, "8080");
  apply(QByteArray("\x03\x01\x00\x00host.example", 16));
  EXPECT_EQ(v.websiteOption, 2);
  EXPECT_EQ(v.broadcastRate, "15");
  EXPECT_EQ(v.host, "host.example");
  apply(QByteArray("\x05\x00\x00", 3));
  EXPECT_EQ(v.smsLimit, "25");
  EXPECT_TRUE(v.phones.isEmpty());
  apply(QByteArray("\x06\x02\x03" "abc|d", 8));
  EXPECT_EQ(v.smsTexts[0], "ab");
  EXPECT_EQ(v.smsTexts[1], "c\r\nd");
  apply(QByteArray("\x07\x02\x03" "abcd", 7));  // one byte short: nothing
  EXPECT_TRUE(v.smsTexts[2].isEmpty());
  apply(QByteArray("\x0C\x03\x01\x01" "apnup", 9));
  EXPECT_EQ(v.access, (std::array<QString, 3>{"apn", "u", "p"}));
  QByteArray b8(5, '\0');
  b8[0] = 8;
  put32(b8, 1, 77);
  b8.append(QByteArray(24, '\0'));
  apply(b8);
  EXPECT_EQ(v.sensorCounters[0], "77");
  EXPECT_EQ(v.sensorCounters[6], "0");
  // Short or odd blocks never read past their end.
  for (int n = 0; n <= 20; ++n)
    for (int len = 0; len < 8; ++len) apply(QByteArray(1, char(n)) + QByteArray(len, char(0xFF)));
}

// A cable unit that answers the version question, the flow opening and block requests.
struct ConfigUnit : CableUnit {
  QByteArray version = "\r\nVERSION: 7,2.3,ABC\r\n";
  int lastBlock = 1;
  std::map<int, int> silentTimes;  // block -> how many requests stay unanswered
  std::vector<int> requests;
  int endFrames = 0;
  ConfigUnit() {
    script = [this](const QByteArray& out) -> Answers {
      if (out == "AT+VERSION") return {{0.2, version}};
      if (out == "AT+OPENFLOW") return {{0.1, "\r\nOK\r\n"}};
      if (out.size() == 6 && out.startsWith("\x10\x03\x08\x01")) {
        const int n = std::uint8_t(out[4]);
        requests.push_back(n);
        if (silentTimes[n] > 0) {
          --silentTimes[n];
          return {};
        }
        QByteArray data = n == 1 ? block1(lastBlock) : QByteArray(1, char(n)) + QByteArray(4, 'x');
        return {{0.3, Make_Tracker_Frame(9, data)}};
      }
      if (out == Make_Tracker_Frame(10)) ++endFrames;
      return {};
    };
  }
};

TEST_F(ConfigReadTest, ProductIdOnTheCable) {
  ConfigUnit unit;
  ConsoleFake console;
  ConsoleConfigView view;
  view.host = "left from another unit";
  view.loggerWithoutSim = true;
  Captura_Versao(console, view, 1);
  EXPECT_EQ(console.ConsoleModel, 7);
  EXPECT_EQ(console.ConsoleFirmware, "2.3");
  EXPECT_EQ(console.ConsoleModelName, "ABC");
  EXPECT_EQ(console.ConsoleVehicleName, "ABC");
  EXPECT_EQ(console.ConsoleSerialNumber, "40213");
  EXPECT_EQ(console.ConsoleImei, "5512");
  EXPECT_EQ(view.simPinOption, 0);
  EXPECT_TRUE(view.host.isEmpty());  // a read starts from cleared fields
  EXPECT_TRUE(view.loggerWithoutSim);  // set again by this unit's block
  EXPECT_EQ(unit.requests, std::vector<int>{1});
  EXPECT_EQ(unit.endFrames, 1);
  EXPECT_EQ(console.status, "ABC\rVersion 2.3\r40213");
  ASSERT_FALSE(console.enables.empty());
  EXPECT_EQ(console.enables.back(), std::make_pair(true, false));
  EXPECT_EQ(std::count(unit.lines.begin(), unit.lines.end(), QByteArray("AT+VERSION")), 1);
}

TEST_F(ConfigReadTest, VersionAnswers) {
  const struct {
    const char* answer;
    int model;  // -1: failure
    const char* status;
    int sends;
  } cases[] = {
      {"\r\nversion:7,2.3,ABC\r\n", 0, "ABC\rVersion 2.3\r40213", 1},
      {"\r\nVERSION: 9,3.1,XY,extra\r\n", 9, "XY\rVersion 3.1\r40213", 1},
      {"\r\nVERSION:\r\n", -1, "Error", 1},
      {"\r\nOK\r\n", -1, "No Return\rFrom Tracker!", 3},
      {"\r\nVERSION: 300,1,A\r\n", -1, "Error", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    ConfigUnit unit;
    unit.version = c.answer;
    ConsoleFake console;
    ConsoleConfigView view;
    Captura_Versao(console, view, 1);
    EXPECT_EQ(console.status, c.status);
    EXPECT_EQ(std::count(unit.lines.begin(), unit.lines.end(), QByteArray("AT+VERSION")), c.sends);
    if (c.model >= 0) {
      EXPECT_EQ(console.ConsoleModel, c.model);
    } else {
      EXPECT_TRUE(unit.requests.empty());
      EXPECT_EQ(console.enables.back(), std::make_pair(false, true));
    }
  }
}

TEST_F(ConfigReadTest, ThreeTimeOutsPerReadEndIt) {
  ConfigUnit unit;
  unit.lastBlock = 4;
  unit.silentTimes[3] = 2;
  unit.silentTimes[4] = 1;
  ConsoleFake console;
  ConsoleConfigView view;
  Download_Configurations(console, view);
  EXPECT_EQ(unit.requests, (std::vector<int>{1, 2, 3, 3, 3, 4}));
  EXPECT_EQ(console.status, "No Return\rFrom Tracker!");
  EXPECT_EQ(unit.endFrames, 1);
  EXPECT_EQ(TransferSocket, 0);
}

TEST_F(ConfigReadTest, OverTheServerOnlyTheVehiclesFramesCount) {
  FakeLink link;
  Load_English_Texts();
  ConsoleFake console;
  console.ConsoleLinkKind = 3;
  console.ConsoleSocket = 4;
  std::vector<std::pair<int, QByteArray>> sent;
  ScriptedTrackerServer server;
  server.send = [&](std::int16_t s, QByteArray& f, bool check) {
    if (check) Set_Tracker_Frame_Check(f);
    sent.push_back({s, f});
    return true;
  };
  int pass = 0;
  link.clock.onEvents = [&] {
    ++pass;
    // Another vehicle's block comes first; the console's vehicle answers after it.
    if (pass == 5) Chain_Transfer_Frame(SerialReply, Main_Link().SerialReplyReady, {7, Make_Tracker_Frame(9, block1(1))}, TransferSocket);
    if (pass == 10) {
      QByteArray b = block1(1);
      put32(b, 18, 99);
      Chain_Transfer_Frame(SerialReply, Main_Link().SerialReplyReady, {4, Make_Tracker_Frame(9, b)}, TransferSocket);
    }
  };
  ConsoleConfigView view;
  Download_Configurations(console, view);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, 4);
  EXPECT_EQ(sent[0].second, Make_Tracker_Frame(8, QByteArray(1, '\0')));
  EXPECT_EQ(console.ConsoleSerialNumber, "99");
  EXPECT_EQ(console.status, "Please Wait\r\n1");
  EXPECT_EQ(TransferSocket, 0);
}

}  // namespace
