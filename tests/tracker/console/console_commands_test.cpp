// The send buttons' commands from page values and the unit: the refusals with their
// messages, the exact line on the cable, the exact frame on a modem call and on the
// vehicle's socket, and the clean-ups written back into the boxes.
#include <functional>

#include "fixture.h"
#include "tracker/console/console_commands.h"
#include "tracker/console/console_fields.h"

namespace {

using Set = std::function<void(ConsolePageValues&, ConsoleUnit&)>;

struct Row {
  const char* name;
  ConsoleButton button;
  int link;
  Set set;
  int message;                     // 0: the command goes out
  std::vector<const char*> out;    // cable lines, or frames in hex ("socket: hex" through the server)
};

ConsoleUnit unitOn(int link) {
  ConsoleUnit u;
  u.linkKind = link;
  u.socket = link == 3 ? 7 : 0;
  u.model = 7;
  u.firmware = QStringLiteral("2.3");
  return u;
}

class ConsoleCommands : public ConsoleLinkTest {
 protected:
  // Builds and runs the command; the lines or frames that went out.
  std::vector<QString> run(const Row& r, ConsolePageValues& v, ConsoleCommand& c) {
    ConsoleUnit u = unitOn(r.link);
    if (r.set) r.set(v, u);
    ImperialUnits = u.imperial ? -1 : 0;
    unit.lines.clear();
    unit.link.port.writes.clear();
    socketSends.clear();
    c = Build_Console_Command(r.button, v, u);
    if (c.send) c.send();
    if (r.link == 1) {
      std::vector<QString> out;
      for (const QByteArray& l : unit.lines) out.push_back(QString::fromLatin1(l));
      return out;
    }
    return r.link == 2 ? serialFrames() : socketFrames();
  }
};

TEST_F(ConsoleCommands, EachButtonChecksConvertsAndSendsByLink) {
  const std::vector<Row> rows = {
      {"odometer in km", ConsoleButton::Odometer, 1, [](auto& v, auto&) { v.odometer = "10.5"; }, 0,
       {"AT+ODOMETER=10500"}},
      {"odometer empty", ConsoleButton::Odometer, 1, [](auto& v, auto&) { v.odometer = ""; }, 7, {}},
      {"odometer no number", ConsoleButton::Odometer, 1, [](auto& v, auto&) { v.odometer = "ten"; }, 7, {}},
      {"odometer negative", ConsoleButton::Odometer, 1, [](auto& v, auto&) { v.odometer = "-1"; }, 7, {}},
      {"odometer in miles, modem", ConsoleButton::Odometer, 2,
       [](auto& v, auto& u) {
         v.odometer = "2";
         u.lengthUnitFactor = 1609.344;
       },
       0, {"10 03 52 04 92 0C 00 00 C8"}},
      {"speed 60 mi/h", ConsoleButton::SpeedAlarm, 1,
       [](auto& v, auto& u) {
         v.speed = {"60", "Off", "5"};
         v.speedActions = {true, false, true};
         u.imperial = true;
       },
       0, {"AT+SPEEDAL=5,97,0,5"}},
      {"speed 18645 mi/h", ConsoleButton::SpeedAlarm, 1,
       [](auto& v, auto& u) {
         v.speed = {"18645", "", ""};
         u.imperial = true;
       },
       0, {"AT+SPEEDAL=0,30000,0,0"}},
      {"speed 18646 mi/h", ConsoleButton::SpeedAlarm, 1,
       [](auto& v, auto& u) {
         v.speed = {"18646", "", ""};
         u.imperial = true;
       },
       7, {}},
      {"speed tolerance 256", ConsoleButton::SpeedAlarm, 1, [](auto& v, auto&) { v.speed = {"80", "256", ""}; }, 7, {}},
      {"speed through the server", ConsoleButton::SpeedAlarm, 3, [](auto& v, auto&) { v.speed = {"120", "10", "2"}; },
       0, {"7: 10 03 59 05 00 0A 02 78 00 2C"}},
      {"sms limit 1001", ConsoleButton::SmsLimit, 1, [](auto& v, auto&) { v.smsLimit = "1001"; }, 19, {}},
      {"sms limit empty", ConsoleButton::SmsLimit, 1, [](auto& v, auto&) { v.smsLimit = ""; }, 19, {}},
      {"sms limit exponent", ConsoleButton::SmsLimit, 1, [](auto& v, auto&) { v.smsLimit = "1E9"; }, 19, {}},
      {"sms limit Off", ConsoleButton::SmsLimit, 1, [](auto& v, auto&) { v.smsLimit = "Off"; }, 0, {"AT+SMSLIM=0"}},
      {"port 0", ConsoleButton::WebPort, 1, [](auto& v, auto&) { v.webPort = "0"; }, 0, {"AT+GWEBPORT=0"}},
      {"port 65535", ConsoleButton::WebPort, 1, [](auto& v, auto&) { v.webPort = "65535"; }, 0, {"AT+GWEBPORT=65535"}},
      {"port 65536", ConsoleButton::WebPort, 1, [](auto& v, auto&) { v.webPort = "65536"; }, 7, {}},
      {"rtn rate 2 on a modem call", ConsoleButton::RtnRate, 2, [](auto& v, auto&) { v.rtnRate = "2"; }, 0,
       {"10 03 2B 01 02 28"}},
      {"rtn rate Off", ConsoleButton::RtnRate, 1, [](auto& v, auto&) { v.rtnRate = "Off"; }, 7, {}},
      {"acquisition 16-bit overflow", ConsoleButton::AcquisitionRate, 1, [](auto& v, auto&) { v.acquisitionRate = "1E5"; },
       7, {}},
      {"acquisition not on a modem call", ConsoleButton::AcquisitionRate, 2,
       [](auto& v, auto&) { v.acquisitionRate = "60"; }, 0, {}},
      {"shutdown Off", ConsoleButton::Shutdown, 1, [](auto& v, auto&) { v.shutdown = "Off"; }, 0, {"AT+SHUTDOWN=0"}},
      {"band none chosen", ConsoleButton::Band, 1, nullptr, 0, {"AT+BAND=15"}},
      {"band 850/1900", ConsoleButton::Band, 1, [](auto& v, auto&) { v.bandOption = 1; }, 0, {"AT+BAND=4"}},
      {"time zone -901", ConsoleButton::TimeZone, 1, [](auto& v, auto&) { v.timeZone = "-901"; }, 7, {}},
      {"time zone -180", ConsoleButton::TimeZone, 1, [](auto& v, auto&) { v.timeZone = "-180"; }, 0,
       {"AT+TIMEDIFF=-180"}},
      {"hour meter 32-bit overflow", ConsoleButton::Ignition, 1,
       [](auto& v, auto&) {
         v.hourMeter = {"999999999", "0", "0"};
         v.ignitionCount = "1";
       },
       7, {}},
      {"hour meter", ConsoleButton::Ignition, 1,
       [](auto& v, auto&) {
         v.hourMeter = {"1", "2", "5"};
         v.ignitionCount = "-12";
       },
       0, {"AT+HOURMETER=3725,12"}},
      {"phones cleaned", ConsoleButton::SmsPhones, 1, [](auto& v, auto&) { v.phones = ",,123,4567,"; }, 0,
       {"AT+SMSPHONE=123,4567"}},
      {"phone of two digits", ConsoleButton::SmsPhones, 1, [](auto& v, auto&) { v.phones = "12"; }, 7, {}},
      {"no phones", ConsoleButton::SmsPhones, 1, [](auto& v, auto&) { v.phones = ""; }, 0, {"AT+SMSPHONE=0"}},
      {"host and page cleaned", ConsoleButton::Website, 1,
       [](auto& v, auto&) {
         v.websiteOption = 1;
         v.host = " HTTP://h/ ";
         v.page = "p q?id=<01>";
         v.broadcastRate = "10";
       },
       0, {"AT+GWEB=1,10,\"h\",\"/pq?id=<01>\""}},
      {"second web server on a modem call", ConsoleButton::Website, 2,
       [](auto& v, auto&) {
         v.websiteOption = 3;
         v.host = "h";
         v.page = "/p";
         v.broadcastRate = "10";
       },
       0, {"10 03 53 05 02 0A 00 68 00 36", "10 03 54 03 2F 70 00 08"}},
      {"second web server on the cable", ConsoleButton::Website, 1,
       [](auto& v, auto&) {
         v.websiteOption = 3;
         v.host = "h";
         v.page = "/p";
         v.broadcastRate = "10";
       },
       0, {"AT+GWEB1=2,10,\"h\",\"/p\""}},
      {"website disabled", ConsoleButton::Website, 1, [](auto& v, auto&) { v.websiteOption = 0; }, 0, {"AT+GWEB=0"}},
      {"rate 32768", ConsoleButton::Website, 1,
       [](auto& v, auto&) {
         v.websiteOption = 1;
         v.host = "h";
         v.broadcastRate = "32768";
       },
       7, {}},
      {"host with a line break from the unit", ConsoleButton::Website, 3,
       [](auto& v, auto&) {
         v.websiteOption = 1;
         v.host = "evil\r\nAT+RESET";
         v.broadcastRate = "10";
       },
       7, {}},
      {"sms text with a quote", ConsoleButton::SmsText, 1, [](auto& v, auto&) { v.smsTexts[0] = "a\"b"; }, 7, {}},
      {"sms text lines", ConsoleButton::SmsText, 1,
       [](auto& v, auto&) {
         v.smsSlotTag = "2";
         v.smsTexts[1] = "Alarm <4C>\nnow";
       },
       0, {"AT+SMSTEXT=1,\"Alarm <4C>|now\""}},
      {"gconf short on model 4", ConsoleButton::Activation, 1,
       [](auto& v, auto& u) {
         u.model = 4;
         u.firmware = "3.5";
         v.activation = {true, true, false, false, false, false, false};
         v.period = "10";
         v.duration = "-20";
         v.adcThreshold1 = "12.5";
       },
       0, {"AT+GCONF=3,10,20"}},
      {"gconf long on model 6 at 3.2", ConsoleButton::Activation, 1,
       [](auto& v, auto& u) {
         u.model = 6;
         u.firmware = "3.2";
         v.activation = {false, false, false, false, false, true, false};
         v.period = "10";
         v.duration = "20";
         v.adcThreshold1 = "45.5";
       },
       0, {"AT+GCONF=32,10,20,3000,0"}},
      {"virtual ignition without threshold", ConsoleButton::Activation, 1,
       [](auto& v, auto&) { v.activation = {false, false, false, false, false, true, false}; }, 18, {}},
      {"external device none chosen", ConsoleButton::ExternalDevice, 1, nullptr, 0, {}},
      {"jammer times", ConsoleButton::Jammer, 1,
       [](auto& v, auto&) {
         v.jamActions = {true, false, false, true, false};
         v.jamMinimum = "3";
         v.jamMaximum = "30";
       },
       0, {"AT+JAMMER=9,3,30,15"}},
      {"jammer time 31", ConsoleButton::Jammer, 1,
       [](auto& v, auto&) {
         v.jamMinimum = "3";
         v.jamMaximum = "31";
       },
       7, {}},
      {"pin of three digits", ConsoleButton::SimPin, 1,
       [](auto& v, auto&) {
         v.simPinOption = 1;
         v.pin = "123";
       },
       123, {}},
      {"accelerometer preset", ConsoleButton::Accelerometer, 1,
       [](auto& v, auto&) {
         v.accelAxes = {false, true, false, false};
         v.accelValueKind = {0, 0, 0, 0};
         v.accelComparison = {0, 0, 0, 1};
         v.accelThresholds = {"0", "1.50", "-9", "0"};
       },
       0, {"AT+ACCELCONF=514,0,150,-800,0"}},
      {"tacho multiplier 256", ConsoleButton::Tachometer, 1,
       [](auto& v, auto&) {
         v.tachoMultiplier = "256";
         v.tachoRpm = "3000";
       },
       7, {}},
      {"password through the server", ConsoleButton::Password, 3, [](auto& v, auto&) { v.newPassword = "123456"; }, 0,
       {"7: 10 03 11 06 94 A6 95 A1 94 A2 27"}},
      {"buzzer on a modem call", ConsoleButton::Buzzer, 2, nullptr, 0, {"10 03 4E 00 4E"}},
      {"reset through the server", ConsoleButton::Reset, 3, nullptr, 0, {"7: 10 03 4F 00 4F"}},
      // Socket 0 is the serial port: a server console without a session sends nothing.
      {"server link without a session", ConsoleButton::Reset, 3, [](auto&, auto& u) { u.socket = 0; }, 0, {}},
  };
  for (const Row& r : rows) {
    ConsolePageValues v;
    ConsoleCommand c;
    const std::vector<QString> out = run(r, v, c);
    EXPECT_EQ(c.message, r.message) << r.name;
    std::vector<QString> expected;
    for (const char* o : r.out) expected.push_back(QString::fromLatin1(o));
    EXPECT_EQ(out, expected) << r.name;
    if (r.link == 3) { EXPECT_TRUE(serialFrames().empty()) << r.name; }
    if (r.message == 19) { EXPECT_EQ(c.extra, "0-1000") << r.name; }
    if (r.message == 18) { EXPECT_EQ(c.extra, "0,01") << r.name; }
  }
}

TEST_F(ConsoleCommands, CleanUpsAreWrittenBack) {
  ConsolePageValues v;
  v.phones = ",,123,4567,";
  Build_Console_Command(ConsoleButton::SmsPhones, v, unitOn(1));
  EXPECT_EQ(v.phones, "123,4567");
  v.websiteOption = 2;
  v.host = "HTTP://h/";
  v.page = " a b ";
  v.broadcastRate = "";  // the check fails after nothing was cut
  EXPECT_EQ(Build_Console_Command(ConsoleButton::Website, v, unitOn(1)).message, 7);
  EXPECT_EQ(v.host, "HTTP://h/");
  v.broadcastRate = "30";
  Build_Console_Command(ConsoleButton::Website, v, unitOn(1));
  EXPECT_EQ(v.host, "h");
  EXPECT_EQ(v.page, "ab");
  v.period = "-7.6";
  v.duration = "abc";
  Build_Console_Command(ConsoleButton::Activation, v, unitOn(1));
  EXPECT_EQ(v.period, "8");
  EXPECT_EQ(v.duration, "0");
  v.access = {"apn\"x", "u", "p"};
  Build_Console_Command(ConsoleButton::GprsAccess, v, unitOn(1));
  EXPECT_EQ(v.access[0], "apnx");
}

TEST_F(ConsoleCommands, LinksAButtonDoesNotServeSendNothing) {
  ConsolePageValues v;
  v.access = {"apn", "u", "p"};
  EXPECT_TRUE(Build_Console_Command(ConsoleButton::GprsAccess, v, unitOn(3)).ignored);
  EXPECT_TRUE(Build_Console_Command(ConsoleButton::LoggerMode, v, unitOn(2)).ignored);
  EXPECT_TRUE(Build_Console_Command(ConsoleButton::SimPin, v, unitOn(3)).ignored);
  // The server closed: nothing goes to the vehicle and nothing waits.
  serverRunning = false;
  v.smsLimit = "10";
  const ConsoleCommand c = Build_Console_Command(ConsoleButton::SmsLimit, v, unitOn(3));
  EXPECT_FALSE(c.send);
  EXPECT_EQ(c.waitAfterPacket, 0);
  // A modem call waits 2 s after the packet; the cable's sender waits for "OK" itself.
  EXPECT_EQ(Build_Console_Command(ConsoleButton::SmsLimit, v, unitOn(2)).waitAfterPacket, 2);
  EXPECT_EQ(Build_Console_Command(ConsoleButton::SmsLimit, v, unitOn(1)).waitAfterPacket, 0);
  EXPECT_EQ(Build_Console_Command(ConsoleButton::Reset, v, unitOn(1)).waitAlways, 5);
}

TEST(ConsoleForms, ModelAndFirmwareChooseTheForm) {
  struct F {
    int model;
    const char* firmware;
    bool shortForm, oldPoi;
  };
  const F rows[] = {{0, "", true, false},      {4, "9.9", true, false}, {5, "3.1", true, false},
                    {6, "3.2", false, false},  {9, "3.19", true, false}, {10, "1.0", false, false},
                    {2, "5.0", true, true},    {3, "1.6", true, true},  {3, "1.7", true, false}};
  for (const F& f : rows) {
    EXPECT_EQ(General_Config_Short_Form(std::uint8_t(f.model), f.firmware), f.shortForm) << f.model << " " << f.firmware;
    EXPECT_EQ(Old_Poi_Unit(std::uint8_t(f.model), f.firmware), f.oldPoi) << f.model << " " << f.firmware;
  }
}

TEST(ConsoleService, CodesAreMatchedInAnyCase) {
  using K = ServiceRequest::Kind;
  struct S {
    const char* answer;
    K kind;
    int a, b;
  };
  const S rows[] = {
      {"&&&;MI+TNPJZ=2", K::DebugLevel, 2, 0},  {" &&&;mi+tnpjz=0 ", K::DebugLevel, 0, 0},
      {"&&&;MI+TNPJZ=5", K::None, 0, 0},         {"&&&;MI+TNPJZ=x", K::DebugLevel, 0, 0},
      {"&&&;KV+SMG=1234,5678", K::SerialNumber, 1234, 5678}, {"&&&;KV+SMG=1234", K::None, 0, 0},
      {"&&&;KV+SMG=0,5678", K::None, 0, 0},      {"&&&;KV+SMG=99999999999,1", K::None, 0, 0},
      {"&&&;juniper", K::ProtocolLog, 0, 0},     {"&&&;JUNIPERX", K::None, 0, 0},
      {"MI+TNPJZ=2", K::None, 0, 0},             {"", K::None, 0, 0},
  };
  for (const S& s : rows) {
    const ServiceRequest r = Parse_Service_Code(s.answer, "&&&;", "&&&;JUNIPER");
    EXPECT_EQ(r.kind, s.kind) << s.answer;
    if (s.kind == K::DebugLevel) { EXPECT_EQ(r.level, s.a) << s.answer; }
    if (s.kind == K::SerialNumber) {
      EXPECT_EQ(r.first, s.a);
      EXPECT_EQ(r.second, s.b);
    }
  }
  // The codes come from the settings: another prefix turns the old one off.
  EXPECT_EQ(Parse_Service_Code("&&&;MI+TNPJZ=2", "##", "##LOG").kind, K::None);
  EXPECT_EQ(Parse_Service_Code("##mi+tnpjz=1", "##", "##LOG").kind, K::DebugLevel);
}

TEST(ConsoleLists, ReportFieldCatalogue) {
  ConsoleApp();
  const std::vector<ReportField> f = Report_Field_Catalogue();
  ASSERT_EQ(f.size(), 78u);
  EXPECT_EQ(f.front().text, "<01> Module ID");
  EXPECT_EQ(f.back().text, "<F5> Binary sentence of location #5");
  EXPECT_EQ(f[72].code, 76);
  EXPECT_EQ(f[72].text, "<4C> Operator frequency and roaming");
  EXPECT_EQ(f[58].text, "<3B> Date UTC Unix");
  EXPECT_EQ(f[59].text, "<3F> Speed in Km/h x10");
  for (const ReportField& r : f) {
    EXPECT_FALSE(r.code >= 0x3C && r.code <= 0x3E) << r.code;
    EXPECT_TRUE(r.text.startsWith(Report_Field_Token(r.code) + " ")) << r.text.toStdString();
  }
  const char* const samples[][2] = {{"<06>", "<06> Latitude(Decimal)"},    {"<1C>", "<1C> Sensor1 (Minutes)"},
                                    {"<2E>", "<2E> Movement sensor (Minutes)"}, {"<33>", "<33> Counter:Ignition"},
                                    {"<3F>", "<3F> Speed in Km/h x10"},         {"<49>", "<49> Accelerometer x:y:z"}};
  for (const auto& s : samples) {
    bool found = false;
    for (const ReportField& r : f) found = found || r.text == QLatin1String(s[1]);
    EXPECT_TRUE(found) << s[1];
  }
}

TEST(ConsoleLists, RelaysAndFilters) {
  ConsoleApp();
  const auto named = Relay_Function_List(false);
  ASSERT_EQ(named.size(), 7u);
  EXPECT_EQ(named[0].text, "Reactivate Engine");
  EXPECT_EQ(named[0].key, 2);
  EXPECT_EQ(named[1].text, "Turn off Engine");
  EXPECT_EQ(named[1].key, 1);
  const auto generic = Relay_Function_List(true);
  ASSERT_EQ(generic.size(), 8u);
  EXPECT_EQ(generic[0].text, "Relay 1 - On");
  EXPECT_EQ(generic[7].text, "Relay 4 - Off");
  std::uint8_t relay = 0, state = 0;
  EXPECT_TRUE(Relay_Of_Key(8, relay, state));
  EXPECT_EQ(relay, 4);
  EXPECT_EQ(state, 0);
  EXPECT_TRUE(Relay_Of_Key(1, relay, state));
  EXPECT_EQ(relay, 1);
  EXPECT_EQ(state, 1);
  EXPECT_FALSE(Relay_Of_Key(9, relay, state));
  EXPECT_FALSE(Relay_Of_Key(0, relay, state));
  EXPECT_EQ(Filter_Pin_Text("12a3"), "123");
  EXPECT_EQ(Filter_Phone_Text("123,456;789"), "123,456789");
  EXPECT_EQ(Filter_Message_Text("say \"hi\""), "say hi");
  EXPECT_EQ(Firmware_Text_From_Number("23"), "2.3");
  EXPECT_EQ(Firmware_Text_From_Number("5"), ".5");
}

}  // namespace
