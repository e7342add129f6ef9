// The command lines on the cable against a scripted unit: the exact line, how long the
// sender waits, and what the console shows.
#include <gtest/gtest.h>

#include <functional>

#include "support/recording_console.h"
#include "core/live_state.h"
#include "core/program_state.h"
#include "platform/app/dialogs.h"
#include "receivers/protocol_log.h"
#include "tests/tracker/cable_unit.h"
#include "tracker/transfers/at_commands.h"
#include "support/scripted_tracker_link.h"

namespace {

using Answers = std::vector<CableUnit::Answer>;

Answers ok(double delay = 0.2) { return {{delay, "\r\nOK\r\n"}}; }

class AtCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { LiveSource = 0; }
  void TearDown() override {
    LiveSource = 0;
    LinkAbortRequested = 0;
  }
};

struct Case {
  const char* name;
  std::function<void()> send;
  std::vector<const char*> lines;  // what goes out when every line is answered
  double wait;                     // the time-out per line
  int status;                      // the code shown after the last "OK"
};

TEST_F(AtCommandTest, EachSenderWritesItsLineWaitsAndShowsItsStatus) {
  const std::vector<Case> cases = {
      {"relay safe stop", [] { Send_Relay_AT_Command(0, 1); }, {"AT+RELAY=0,1"}, 5, 17},
      {"relay reactivate", [] { Send_Relay_AT_Command(0, 0); }, {"AT+RELAY=0,0"}, 5, 16},
      {"relay 3 off", [] { Send_Relay_AT_Command(3, 0); }, {"AT+RELAY=3,0"}, 5, 12},
      {"band", [] { Send_Band_AT_Command(15); }, {"AT+BAND=15"}, 5, 29},
      {"buzzer", [] { Send_Buzzer_AT_Command(2); }, {"AT+BUZZER=2"}, 5, 19},
      {"logger conf", [] { Send_Logger_Config_AT_Command(60, 1); }, {"AT+LOGGERCONF=60,1"}, 3, 7},
      {"web method", [] { Send_Web_Method_AT_Command(1, 100, 30); }, {"AT+GMETHOD=1,100,30"}, 3, 21},
      {"memory erase", [] { Send_Memory_Erase_AT_Command(); }, {"AT+MEMDEL"}, 20, 23},
      {"reset", [] { Send_Reset_AT_Command(); }, {"AT+RESET"}, 5, 30},
      {"debug", [] { Send_Debug_Mode_AT_Command(2); }, {"MI+TNPJZ=2"}, 5, 27},
      {"time difference", [] { Send_Time_Difference_AT_Command(-180); }, {"AT+TIMEDIFF=-180"}, 5, 29},
      {"odometer", [] { Send_Odometer_AT_Command(45678); }, {"AT+ODOMETER=45678"}, 5, 29},
      {"hour meter", [] { Send_Hourmeter_AT_Command(3725, 12); }, {"AT+HOURMETER=3725,12"}, 5, 29},
      {"accel conf", [] { Send_Accel_Config_AT_Command(17, -800, 0, 5, 800); },
       {"AT+ACCELCONF=17,-800,0,5,800"}, 5, 29},
      {"general short", [] { Send_General_Config_AT_Command(3, 10, 20, 1, 500, 600); }, {"AT+GCONF=3,10,20"}, 5, 29},
      {"general long", [] { Send_General_Config_AT_Command(3, 10, 20, 0, 500, 600); },
       {"AT+GCONF=3,10,20,500,600"}, 5, 29},
      {"web off", [] { Send_Web_Server_AT_Command(0, 80, "h", "/p"); }, {"AT+GWEB=0"}, 5, 21},
      {"second web", [] { Send_Web_Server_AT_Command(130, 8080, "h", "/p"); }, {"AT+GWEB1=2,8080,\"h\",\"/p\""}, 5, 21},
      {"web", [] { Send_Web_Server_AT_Command(2, 80, "host.example", "/t.php"); },
       {"AT+GWEB=2,80,\"host.example\",\"/t.php\""}, 5, 21},
      {"gprs", [] { Send_GPRS_Settings_AT_Command("apn.net", "u", "p w"); }, {"AT+GSET=\"apn.net\",\"u\",\"p w\""}, 5, 26},
      {"password", [] { Send_Password_AT_Command("abc1"); }, {"AT+PASSWORD=\"abc1\""}, 5, 4},
      {"no phones", [] { Send_SMS_Phone_AT_Command(""); }, {"AT+SMSPHONE=0"}, 5, 24},
      {"phones", [] { Send_SMS_Phone_AT_Command("555123,+44777"); }, {"AT+SMSPHONE=555123,+44777"}, 5, 24},
      {"sms text", [] { Send_SMS_Text_AT_Command(3, "Alarm <0A>|now"); }, {"AT+SMSTEXT=3,\"Alarm <0A>|now\""}, 5, 24},
      {"speed alarm", [] { Send_Speed_Alarm_AT_Command(7, 120, 10, 5); }, {"AT+SPEEDAL=7,120,10,5"}, 5, 29},
      {"tacho", [] { Send_Tacho_Config_AT_Command(1, 2, 30000); }, {"AT+TACHO=1,2,30000"}, 5, 29},
      {"jammer", [] { Send_Jammer_Config_AT_Command(9, 1, 30, 15); }, {"AT+JAMMER=9,1,30,15"}, 5, 29},
      {"adc", [] { Send_ADC_Config_AT_Command(60, 120); }, {"AT+ADCCONFIG=1,60", "AT+ADCCONFIG=2,120"}, 5, 29},
      {"sensors", [] { Send_Sensor_Config_AT_Command({0, 1, 2, 3, 4, 5, 6, 7, 255}); },
       {"AT+SENSOR=1,1", "AT+SENSOR=2,2", "AT+SENSOR=3,3", "AT+SENSOR=4,4", "AT+SENSOR=5,5", "AT+SENSOR=6,6",
        "AT+SENSOR=7,7", "AT+SENSOR=8,255"},
       5, 25},
      {"counters", [] { Send_Sensor_Counter_AT_Command({10, 20, 30, 40, 50, 60, 70}); },
       {"AT+SENSORCOUNTER=1,10", "AT+SENSORCOUNTER=2,20", "AT+SENSORCOUNTER=3,30", "AT+SENSORCOUNTER=4,40",
        "AT+SENSORCOUNTER=5,50", "AT+SENSORCOUNTER=6,60", "AT+SENSORCOUNTER=7,70"},
       5, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {  // answered: the status blinks and ends shown
      CableUnit unit;
      unit.script = [](const QByteArray&) { return ok(); };
      ConsoleFake console;
      c.send();
      std::vector<QByteArray> want(c.lines.begin(), c.lines.end());
      EXPECT_EQ(unit.lines, want);
      EXPECT_EQ(console.status, Status_Caption(c.status));
    }
    {  // silent: the failure caption after exactly the time-out, and no second line
      CableUnit unit;
      ConsoleFake console;
      const double start = unit.now();
      c.send();
      ASSERT_EQ(unit.lines.size(), 1u);
      EXPECT_EQ(unit.lines[0], QByteArray(c.lines[0]));
      EXPECT_GE(unit.now() - start, c.wait);
      EXPECT_LT(unit.now() - start, c.wait + 0.1);
      EXPECT_EQ(console.status, Tracker_No_Return_Text());
    }
  }
}

TEST_F(AtCommandTest, LateOkErrorAndClosedPort) {
  {  // an OK 6 s after the reset is not used
    CableUnit unit;
    unit.script = [](const QByteArray&) { return ok(6.0); };
    ConsoleFake console;
    Send_Reset_AT_Command();
    EXPECT_EQ(console.status, QStringLiteral("No Return\rFrom Tracker!"));
  }
  {  // ERROR does not end the wait early
    CableUnit unit;
    unit.script = [](const QByteArray&) { return Answers{{0.1, "\r\nERROR\r\n"}}; };
    ConsoleFake console;
    const double start = unit.now();
    Send_Band_AT_Command(15);
    EXPECT_GE(unit.now() - start, 5.0);
    EXPECT_EQ(console.status, Tracker_No_Return_Text());
  }
  {  // a stale abort from an earlier exchange does not turn a taken command into a failure
    CableUnit unit;
    unit.script = [](const QByteArray&) { return ok(); };
    ConsoleFake console;
    LinkAbortRequested = -1;
    Send_GPS_On_AT_Command();
    EXPECT_EQ(console.status, Status_Caption(10));
  }
  {  // the third sensor line unanswered: lines 1 to 3 only
    CableUnit unit;
    unit.script = [](const QByteArray& l) { return l.startsWith("AT+SENSOR=3") ? Answers{} : ok(); };
    ConsoleFake console;
    Send_Sensor_Config_AT_Command({0, 1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(unit.lines.size(), 3u);
    EXPECT_EQ(console.status, Tracker_No_Return_Text());
  }
  {  // closed port: nothing written, nothing shown
    FakeLink link;
    ScriptedTrackerPort closed;
    closed.isOpen = [] { return false; };
    ConsoleFake console;
    console.status = "before";
    Send_Relay_AT_Command(1, 1);
    Send_SIM_PIN_AT_Command(1, "1234");
    EXPECT_TRUE(link.port.writes.empty());
    EXPECT_EQ(console.status, "before");
  }
}

TEST_F(AtCommandTest, RemoteConsoleShowsOnlyTheSendersMarkedForIt) {
  CableUnit unit;
  unit.script = [](const QByteArray&) { return ok(); };
  RecordingRemoteConsole remoteConsole;
  QString& remote = remoteConsole.status;
  LiveSource = 3;
  Send_Relay_AT_Command(2, 1);  // console closed: the remote console alone
  EXPECT_EQ(remote, Status_Caption(2));
  remote.clear();
  Send_Logger_Mode_AT_Command(1);  // console only
  EXPECT_TRUE(remote.isEmpty());
  unit.script = nullptr;
  Send_Relay_AT_Command(2, 0);  // silent: nothing anywhere
  EXPECT_TRUE(remote.isEmpty());
}

TEST_F(AtCommandTest, TextsThatWouldBreakTheLineAreRefused) {
  const std::vector<std::function<void()>> sends = {
      [] { Send_SMS_Text_AT_Command(0, "a\rAT+RESET"); },
      [] { Send_SMS_Text_AT_Command(0, "say \"hi\""); },
      [] { Send_SMS_Text_AT_Command(0, QString(121, 'x')); },
      [] { Send_GPRS_Settings_AT_Command("apn\n", "u", "p"); },
      [] { Send_GPRS_Settings_AT_Command("apn", "u", QString(51, 'p')); },
      [] { Send_Web_Server_AT_Command(1, 80, "h\"", "/p"); },
      [] { Send_Password_AT_Command("pa\x01ss"); },
      [] { Send_SMS_Phone_AT_Command("555\r\n"); },
      [] { Send_SIM_PIN_AT_Command(1, "12,4"); },
      [] { Send_SIM_PIN_AT_Command(1, QString::fromUtf8("12\u20ac4")); },
  };
  for (size_t i = 0; i < sends.size(); ++i) {
    SCOPED_TRACE(i);
    CableUnit unit;
    unit.script = [](const QByteArray&) { return ok(); };
    ConsoleFake console;
    sends[i]();
    EXPECT_TRUE(unit.lines.empty());
    EXPECT_EQ(console.status, "Error");
  }
}

TEST_F(AtCommandTest, PointsOfInterestErase) {
  const struct {
    Answers answers;
    std::int16_t reformat;
    int status;  // -1: failure caption
    size_t waitsUsed;
  } cases[] = {
      {{{0.1, "\r\n+WPT: 0\r\n"}}, 0, 18, 1},
      {{{0.1, "\r\nOK\r\n"}, {1.5, "\r\n+WPT: 0\r\n"}}, 1, 31, 2},
      {{{0.1, "\r\n+WPT: 3\r\n"}}, 0, -1, 1},
      {{}, 0, -1, 2},
  };
  for (const auto& c : cases) {
    CableUnit unit;
    unit.script = [&](const QByteArray&) { return c.answers; };
    ConsoleFake console;
    const double start = unit.now();
    Send_POI_Erase_AT_Command(c.reformat);
    EXPECT_EQ(unit.lines, std::vector<QByteArray>{"AT+POI=0"});
    if (c.status < 0) {
      EXPECT_EQ(console.status, Tracker_No_Return_Text());
    } else {
      EXPECT_EQ(console.status, Status_Caption(c.status));
      EXPECT_EQ(console.poiCount, "Points of Interest: 0");
    }
    EXPECT_LT(unit.now() - start, 2.0 * double(c.waitsUsed) + 0.1);
  }
}

TEST_F(AtCommandTest, SimPinExchange) {
  const struct {
    const char* name;
    std::uint8_t mode;
    std::function<Answers(const QByteArray&)> unit;
    std::vector<QByteArray> lines;
    int status;  // -1 failure caption, -2 message 124 only
  } cases[] = {
      {"without pin", 0, [](const QByteArray&) { return ok(); }, {"AT+WPIN=0"}, 22},
      {"sim ready",
       1,
       [](const QByteArray& l) { return l == "AT+CLCK?" ? Answers{{0.1, "\r\n+CLCK: \"SC\",0\r\n"}} : ok(); },
       {"AT+CLCK?", "AT+WPIN=1,1234"},
       22},
      {"sim waits for its pin",
       1,
       [](const QByteArray& l) { return l == "AT+CLCK?" ? Answers{{0.1, "\r\nERROR\r\n"}} : ok(); },
       {"AT+CLCK?", "AT+CPIN=\"1234\"", "AT+WPIN=1,1234"},
       22},
      {"pin refused",
       1,
       [](const QByteArray&) { return Answers{{0.1, "\r\nERROR\r\n"}}; },
       {"AT+CLCK?", "AT+CPIN=\"1234\""},
       -2},
      {"silent", 1, [](const QByteArray&) { return Answers{}; }, {"AT+CLCK?"}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CableUnit unit;
    unit.script = c.unit;
    ConsoleFake console;
    ScriptedDialogs dialogs;
    ScopedDialogs scope(dialogs);
    Send_SIM_PIN_AT_Command(c.mode, "1234");
    EXPECT_EQ(unit.lines, c.lines);
    if (c.status == -2) {
      ASSERT_EQ(dialogs.shown().size(), 1u);
      EXPECT_TRUE(dialogs.shown()[0].message.text.contains("Invalid PIN!"));
      EXPECT_TRUE(console.status.isEmpty());
    } else {
      EXPECT_TRUE(dialogs.shown().empty());
      EXPECT_EQ(console.status, c.status < 0 ? Tracker_No_Return_Text() : Status_Caption(c.status));
    }
  }
}

TEST_F(AtCommandTest, ProtocolLogMasksSecrets) {
  const struct {
    const char* line;
    const char* logged;
  } cases[] = {
      {"AT+PASSWORD=\"abc\"", "AT+PASSWORD=****"},
      {"AT+CPIN=\"1234\"", "AT+CPIN=****"},
      {"AT+WPIN=1,1234", "AT+WPIN=****"},
      {"AT+GSET=\"a\",\"u\",\"p\"", "AT+GSET=****"},
      {"AT+BAND=15", "AT+BAND=15"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tracker_AT_Log_Text(c.line), c.logged);
}

}  // namespace
