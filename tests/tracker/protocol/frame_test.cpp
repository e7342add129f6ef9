#include <QFile>
#include <QMap>
#include <functional>
#include <random>

#include "support/recording_console.h"
#include "core/live_state.h"
#include "tests/tracker/fixture.h"
#include "receivers/serial_link.h"
#include "tracker/protocol/frame.h"
#include "tracker/protocol/messages.h"

namespace {

// The builder calls of the golden table in tests/data/tracker/frames.txt, by case name.
QMap<QString, std::function<bool()>> builderCases(TrackerConsoleHost& cable) {
  const QString pw = QStringLiteral("ABCDEF");
  return {
      {"keep_alive", [] { return Send_Keep_Alive_Packet(0); }},
      {"realtime_ack", [] { return Send_Realtime_Ack_Packet(0); }},
      {"report_interval_10", [] { return Send_Report_Interval_Packet(0); }},
      {"disconnect", [] { return Send_Disconnect_Packet(0); }},
      {"transfer_end", [&] { return Send_Transfer_End_Packet(cable); }},
      {"config_end_cable", [&] { return Send_Config_End_Packet(cable); }},
      {"poi_upload_end_300", [&] { return Send_POI_Upload_End_Packet(cable, 300); }},
      {"firmware_end", [&] { return Send_Firmware_End_Packet(cable, 0x0102, 0x33, 0x0A0B0C0D); }},
      {"login_server_10.1.2.3_5000", [=] { return Send_Login_Server_Packet(pw, "10.1.2.3", 5000); }},
      {"login_bad_address", [=] { return Send_Login_Server_Packet(pw, "10.1.2.300", 5000); }},
      {"password", [=] { return Send_Password_Packet(0, pw); }},
      {"login", [=] { return Send_Login_Packet(0, pw); }},
      {"web_server_130_host", [] { return Send_Web_Server_Packet(0, 0, 130, 8080, "host.example", "/in.php"); }},
      {"web_server_130_page", [] { return Send_Web_Server_Packet(0, 1, 130, 8080, "host.example", "/in.php"); }},
      {"web_server_2_host", [] { return Send_Web_Server_Packet(0, 0, 2, 8080, "host.example", "/in.php"); }},
      {"web_server_2_page", [] { return Send_Web_Server_Packet(0, 1, 2, 8080, "host.example", "/in.php"); }},
      {"relay_key_5", [] { return Send_Relay_Key_Packet(0, 5); }},
      {"relay_key_8", [] { return Send_Relay_Key_Packet(0, 8); }},
      {"relay_key_9", [] { return Send_Relay_Key_Packet(0, 9); }},
      {"log_last_500", [] { return Send_Log_Request_Packet(0, 500, 0, 0); }},
      {"log_date_range", [] { return Send_Log_Request_Packet(0, 0, 1000, 2000); }},
      {"odometer", [] { return Send_Odometer_Packet(0, 0x01020304); }},
      {"hourmeter", [] { return Send_Hourmeter_Packet(0, 7, -1); }},
      {"speed_alarm", [] { return Send_Speed_Alarm_Packet(0, 1, 0x0203, 4, 5); }},
      {"accel_calibration", [] { return Send_Accel_Calibration_Packet(0); }},
      {"accel_config", [] { return Send_Accel_Config_Packet(0, {1, 2, 3, 4, -5}); }},
      {"gprs_settings", [] { return Send_GPRS_Settings_Packet(0, "ab", "c", ""); }},
      {"sms_text", [] { return Send_SMS_Text_Packet(0, 3, QStringLiteral("Hi \u00e9")); }},
      {"sensor_config", [] { return Send_Sensor_Config_Packet(0, {0, 1, 2, 3, 4, 5, 6, 7, 8}); }},
      {"sensor_counters", [] { return Send_Sensor_Counter_Packet(0, {1, 2, 3, 4, 5, 6, 7}); }},
      {"general_config", [] { return Send_General_Config_Packet(0, 1, 2, 3, 4, 5); }},
      {"web_method", [] { return Send_Web_Method_Packet(0, 2, 10, 300); }},
      {"tacho", [] { return Send_Tacho_Config_Packet(0, 1, 2, 0x0304); }},
      {"jammer", [] { return Send_Jammer_Config_Packet(0, 1, 2, 3, 4); }},
      {"serial_number", [] { return Send_Serial_Number_Packet(0, 123456, -2); }},
      {"debug_mode", [] { return Send_Debug_Mode_Packet(0, 7); }},
      {"config_block_request", [] { return Send_Config_Block_Request_Packet(0, 12); }},
      {"plain_command_77", [] { return Send_Plain_Command_Packet(0, 77); }},
  };
}

using FrameTest = TrackerLinkTest;

TEST_F(FrameTest, BuildersSendTheGoldenFrames) {
  QFile file(QStringLiteral(QLR_TRACKER_VECTORS "/frames.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  RecordingConsole cable;
  cable.ConsoleLinkKind = 1;
  const auto cases = builderCases(cable);
  int rows = 0;
  while (!file.atEnd()) {
    const QString line = QString::fromLatin1(file.readLine()).trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const QString name = line.section(u' ', 0, 0);
    const QString hex = line.section(u' ', 1).trimmed();
    ASSERT_TRUE(cases.contains(name)) << name.toStdString();
    serialWrites.clear();
    const bool sent = cases[name]();
    ++rows;
    if (hex == u"none") {
      EXPECT_FALSE(sent) << name.toStdString();
      EXPECT_TRUE(serialWrites.empty()) << name.toStdString();
      continue;
    }
    EXPECT_TRUE(sent) << name.toStdString();
    ASSERT_EQ(serialWrites.size(), 1u) << name.toStdString();
    EXPECT_EQ(toHex(serialWrites[0]), hex) << name.toStdString();
  }
  EXPECT_EQ(rows, cases.size());
}

TEST_F(FrameTest, CheckIsTheXorOfIdLengthAndData) {
  std::mt19937 random(27);
  for (int round = 0; round < 500; ++round) {
    const int n = int(random() % 252);
    QByteArray data(n, '\0');
    for (char& c : data) c = char(random());
    const std::uint8_t id = std::uint8_t(random());
    std::uint8_t check = std::uint8_t(id ^ n);
    for (char c : data) check ^= std::uint8_t(c);
    const QByteArray frame = Make_Tracker_Frame(id, data);
    ASSERT_EQ(frame.size(), n + 5);
    EXPECT_EQ(frame.left(4), QByteArray("\x10\x03", 2) + char(id) + char(n));
    EXPECT_EQ(frame.mid(4, n), data);
    EXPECT_EQ(std::uint8_t(frame.back()), check);
  }
  EXPECT_TRUE(Make_Tracker_Frame(1, QByteArray(252, 'x')).isEmpty());
}

TEST_F(FrameTest, TextsTooLongAreCutOrRefused) {
  // Phone and SMS texts are cut; the others never spill into the length byte.
  ASSERT_TRUE(Send_SMS_Phone_Packet(0, QString(300, u'9')));
  EXPECT_EQ(std::uint8_t(serialWrites.back()[3]), 250);
  EXPECT_EQ(serialWrites.back().size(), 255);
  ASSERT_TRUE(Send_SMS_Text_Packet(0, 1, QString(200, u'a')));
  EXPECT_EQ(std::uint8_t(serialWrites.back()[3]), 121);
  serialWrites.clear();
  const struct {
    const char* what;
    std::function<bool()> send;
    bool sent;
  } cases[] = {
      {"host of 247", [] { return Send_Web_Server_Packet(0, 0, 1, 80, QString(247, u'h'), ""); }, true},
      {"host of 248", [] { return Send_Web_Server_Packet(0, 0, 1, 80, QString(248, u'h'), ""); }, false},
      {"page of 250", [] { return Send_Web_Server_Packet(0, 1, 1, 80, "", QString(250, u'p')); }, true},
      {"page of 251", [] { return Send_Web_Server_Packet(0, 1, 1, 80, "", QString(251, u'p')); }, false},
      {"half 2", [] { return Send_Web_Server_Packet(0, 2, 1, 80, "h", "p"); }, false},
      {"GPRS texts of 248", [] { return Send_GPRS_Settings_Packet(0, QString(200, u'a'), QString(40, u'u'), "12345678"); }, true},
      {"GPRS texts of 249", [] { return Send_GPRS_Settings_Packet(0, QString(200, u'a'), QString(40, u'u'), "123456789"); }, false},
      {"password of 5", [] { return Send_Password_Packet(0, "12345"); }, false},
      {"password of 7", [] { return Send_Login_Packet(0, "1234567"); }, false},
  };
  for (const auto& c : cases) {
    serialWrites.clear();
    EXPECT_EQ(c.send(), c.sent) << c.what;
    EXPECT_EQ(serialWrites.size(), c.sent ? 1u : 0u) << c.what;
    if (c.sent) {
      EXPECT_EQ(serialWrites[0].size(), 256) << c.what;
    }
  }
}

TEST_F(FrameTest, PasswordScrambleRoundTrips) {
  for (std::uint8_t key : {std::uint8_t(0), std::uint8_t(0xA5), std::uint8_t(0xFF)}) {
    std::array<std::uint8_t, 6> b = {'s', 'e', 'c', 'r', 'e', 't'};
    const auto plain = b;
    Scramble_Tracker_Password(b, key);
    EXPECT_EQ(b[0], std::uint8_t('s' ^ key));
    for (size_t i = 1; i < 6; ++i) EXPECT_EQ(b[i], std::uint8_t(plain[i] ^ b[i - 1]));
    Unscramble_Tracker_Password(b, key);
    EXPECT_EQ(b, plain);
  }
}

TEST_F(FrameTest, TakeTrackerPacketSplitsChainedReplies) {
  const QByteArray a = Make_Tracker_Frame(51, QByteArray(16, 'a'));
  const QByteArray b = Make_Tracker_Frame(36);
  const QByteArray c = Make_Tracker_Frame(9, QByteArray("\x10\x03\x10\x03\x05", 5));
  struct Take {
    bool more;
    int id;
    QByteArray data;
  };
  const struct {
    const char* what;
    QByteArray reply;
    std::vector<Take> takes;
  } cases[] = {
      {"three frames", a + b + c, {{true, 51, QByteArray(16, 'a')}, {true, 36, {}}, {false, 9, QByteArray("\x10\x03\x10\x03\x05", 5)}}},
      {"garbage first", QByteArray("\x03\x10zz\x10", 5) + b + a, {{true, 36, {}}, {false, 51, QByteArray(16, 'a')}}},
      {"last frame cut", a + c.left(c.size() - 1), {{true, 51, QByteArray(16, 'a')}, {false, 0, {}}}},
      {"only a start", QByteArray("\x10\x03\x01", 3), {{false, 0, {}}}},
      {"no frame", QByteArray("hello"), {{false, 0, {}}}},
      {"empty", QByteArray(), {{false, 0, {}}}},
      {"10 03 in the data", c + b, {{true, 9, QByteArray("\x10\x03\x10\x03\x05", 5)}, {false, 36, {}}}},
  };
  for (const auto& k : cases) {
    QByteArray reply = k.reply;
    for (size_t i = 0; i < k.takes.size(); ++i) {
      QByteArray data = "stale";
      std::uint8_t id = 99;
      EXPECT_EQ(Take_Tracker_Packet(reply, data, id), k.takes[i].more) << k.what << " take " << i;
      EXPECT_EQ(id, k.takes[i].id) << k.what << " take " << i;
      EXPECT_EQ(data, k.takes[i].data) << k.what << " take " << i;
    }
    EXPECT_TRUE(reply.isEmpty()) << k.what;
  }
}

TEST_F(FrameTest, TakeTrackerPacketWorksOnThePendingSerialReply) {
  SerialReply = Make_Tracker_Frame(37) + Make_Tracker_Frame(33, QByteArray("\x02\0\0\0", 4));
  QByteArray data;
  std::uint8_t id = 0;
  EXPECT_TRUE(Take_Tracker_Packet(data, id));
  EXPECT_EQ(id, 37);
  EXPECT_FALSE(Take_Tracker_Packet(data, id));
  EXPECT_EQ(id, 33);
  EXPECT_EQ(data, QByteArray("\x02\0\0\0", 4));
  EXPECT_TRUE(SerialReply.isEmpty());
}

TEST_F(FrameTest, RoutingBySocketIndex) {
  QByteArray frame = Make_Tracker_Frame(36);
  frame.back() = 0;  // the check is computed on the way out
  ASSERT_TRUE(Send_Tracker_Frame(0, frame, true));
  EXPECT_EQ(toHex(serialWrites.at(0)), "10 03 24 00 24");
  // Another socket while the server is closed: nothing anywhere.
  serialWrites.clear();
  EXPECT_FALSE(Send_Tracker_Frame(3, frame, true));
  EXPECT_TRUE(serialWrites.empty());
  EXPECT_TRUE(socketSends.empty());
  serverRunning = true;
  EXPECT_TRUE(Send_Tracker_Frame(3, frame, true));
  ASSERT_EQ(socketSends.size(), 1u);
  EXPECT_EQ(socketSends[0].first, 3);
  EXPECT_TRUE(checkAsked[0]);
  // The serial port closed: False, nothing written.
  portOpen = false;
  EXPECT_FALSE(Send_Tracker_Frame(0, frame, true));
  EXPECT_FALSE(Send_Keep_Alive_Packet(0));
  EXPECT_TRUE(serialWrites.empty());
}

TEST_F(FrameTest, RoutingByLinkKindReportsTheRealResult) {
  RecordingConsole console;
  console.ConsoleSocket = 7;
  serverRunning = true;
  const struct {
    std::int16_t kind;
    bool open;
    bool result;
    size_t serial, socket;
  } cases[] = {
      {1, true, true, 1, 0}, {1, false, false, 0, 0}, {2, true, true, 1, 0}, {2, false, false, 0, 0},
      {3, true, true, 0, 1}, {0, true, false, 0, 0},  {4, true, false, 0, 0},
  };
  for (const auto& c : cases) {
    serialWrites.clear();
    socketSends.clear();
    checkAsked.clear();
    portOpen = c.open;
    console.ConsoleLinkKind = c.kind;
    EXPECT_EQ(Send_Transfer_End_Packet(console), c.result) << c.kind << c.open;
    EXPECT_EQ(serialWrites.size(), c.serial) << c.kind << c.open;
    ASSERT_EQ(socketSends.size(), c.socket) << c.kind << c.open;
    if (c.socket) {
      EXPECT_EQ(socketSends[0].first, 7);
      EXPECT_EQ(toHex(socketSends[0].second), "10 03 24 00 24");
      EXPECT_FALSE(checkAsked[0]);
    }
  }
}

TEST_F(FrameTest, EndOfTransferOnAModemCallResumesReportHandling) {
  RecordingConsole console;
  console.ConsoleLinkKind = 2;
  receiveMode = ReceiveMode::TrackerFrames;
  EXPECT_TRUE(Send_Transfer_End_Packet(console));
  EXPECT_EQ(receiveMode, ReceiveMode::TrackerData);
  // The end of a configuration read is sent on the cable only.
  receiveMode = ReceiveMode::TrackerFrames;
  serialWrites.clear();
  EXPECT_FALSE(Send_Config_End_Packet(console));
  EXPECT_TRUE(serialWrites.empty());
  EXPECT_EQ(receiveMode, ReceiveMode::TrackerData);
  console.ConsoleLinkKind = 3;
  serverRunning = true;
  EXPECT_FALSE(Send_Config_End_Packet(console));
  EXPECT_TRUE(socketSends.empty());
  console.ConsoleLinkKind = 1;
  portOpen = false;
  EXPECT_FALSE(Send_Config_End_Packet(console));
}

TEST_F(FrameTest, PrepareTrackerPort) {
  // The navigation tick's silent ticks start again when the cable is prepared for a polled unit.
  TicksWithoutData = 5;
  receiveMode = ReceiveMode::TrackerData;
  portOpen = false;
  LiveSource = 5;
  EXPECT_FALSE(Prepare_Tracker_Port());
  EXPECT_EQ(receiveMode, ReceiveMode::TrackerData);
  EXPECT_EQ(discards, 0);
  EXPECT_EQ(TicksWithoutData, 5);
  portOpen = true;
  EXPECT_TRUE(Prepare_Tracker_Port());
  EXPECT_EQ(receiveMode, ReceiveMode::ModemLines);
  EXPECT_EQ(discards, 1);
  EXPECT_EQ(TicksWithoutData, 0);
  TicksWithoutData = 5;
  LiveSource = 3;
  EXPECT_TRUE(Prepare_Tracker_Port());
  EXPECT_EQ(TicksWithoutData, 5);
}

TEST_F(FrameTest, ProtocolLogMasksPasswordsAndCredentials) {
  RecordingProtocolLog recorder;
  ProtocolLogOn = -1;
  ASSERT_TRUE(Send_Password_Packet(0, "ABCDEF"));
  ASSERT_TRUE(Send_GPRS_Settings_Packet(0, "apn", "user", "secret"));
  ASSERT_TRUE(Send_Odometer_Packet(0, 0x01020304));
  std::vector<QString> log;
  for (const auto& [text, lineEnd] : recorder.lines) log.push_back(text);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_TRUE(log[0].endsWith("10 03 11 06 ** ** ** ** ** ** **")) << log[0].toStdString();
  EXPECT_FALSE(log[1].contains("73 65 63")) << log[1].toStdString();  // "sec"
  EXPECT_TRUE(log[2].endsWith("10 03 52 04 04 03 02 01 52")) << log[2].toStdString();
}

TEST_F(FrameTest, TransferFramesComeOnlyFromTheTransfersSocket) {
  QByteArray reply;
  bool ready = false;
  const QByteArray f = Make_Tracker_Frame(9, "x");
  EXPECT_FALSE(Chain_Transfer_Frame(reply, ready, {4, f}, 0));
  EXPECT_FALSE(Chain_Transfer_Frame(reply, ready, {4, f}, 5));
  EXPECT_FALSE(ready);
  EXPECT_TRUE(reply.isEmpty());
  EXPECT_TRUE(Chain_Transfer_Frame(reply, ready, {5, f}, 5));
  EXPECT_TRUE(Chain_Transfer_Frame(reply, ready, {5, f}, 5));
  EXPECT_TRUE(ready);
  EXPECT_EQ(reply, f + f);
}

}  // namespace
