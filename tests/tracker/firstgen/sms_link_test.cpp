// The settings SMS against a scripted modem on a fake serial line, time on a fake clock.
#include <gtest/gtest.h>

#include <map>

#include "tests/receivers/fake_port.h"
#include "core/variables.h"
#include "tracker/firstgen/firstgen_link.h"

namespace {

const char* kOk = "\r\nOK\r\n";

struct Modem : FakeLink {
  // Answers by the start of the command; a missing entry stays silent.
  std::map<QByteArray, QByteArray> answers;
  QByteArray afterPdu = "\r\n+CMGS: 7\r\n\r\nOK\r\n";
  bool prompt = true;
  bool echo = false;
  Modem() {
    clock.step = 0.05;
    // As the port's receive event: only when bytes have arrived.
    clock.onEvents = [this] {
      if (port.InBufferCount() == 0) return;
      if (SerialReceiveMode == ReceiveMode::ModemLines) Assemble_Modem_Line(Main_Link());
      if (SerialReceiveMode == ReceiveMode::Drain) Flush_Serial_Input();
    };
    port.onWrite = [this](const QByteArray& w) {
      if (w.endsWith('\x1A')) {
        if (echo) port.Feed("\r\n" + w.chopped(1) + "\r\n");
        port.Feed(afterPdu);
        return;
      }
      if (w.startsWith("AT+CMGS=")) {
        if (prompt) port.Feed("\r\n> ");
        return;
      }
      for (const auto& [start, reply] : answers)
        if (w.startsWith(start)) port.Feed(reply);
    };
  }
  std::vector<QByteArray> commands() const {
    std::vector<QByteArray> out;
    for (const QByteArray& w : port.writes) out.push_back(w.left(w.indexOf(w.endsWith('\x1A') ? '\x1A' : '\r')));
    return out;
  }
};

SettingsSms request(std::int16_t modemSettings) {
  SettingsSms r;
  r.phone = "12345";
  r.password = "123456";
  r.serverAddress = "203.0.113.5";
  r.port = 56000;
  r.modemSettings = modemSettings;
  return r;
}

TEST(SettingsSms, TrackerModuleCommand) {
  TrackerPasswordKey = 0xA5;
  Modem m;
  m.answers["AT+SMSSEND="] = kOk;
  SettingsSms r = request(8);
  r.phone = "0 W 31,5";
  EXPECT_EQ(Send_Settings_SMS(r), SmsResult::Sent);
  ASSERT_EQ(m.commands().size(), 1u);
  EXPECT_TRUE(m.commands()[0].startsWith("AT+SMSSEND=\"0 , 31,5\",\"1003160C"));
}

TEST(SettingsSms, PduModeSendsOnlyOnTheMessageReferenceAndOk) {
  TrackerPasswordKey = 0xA5;
  Modem m;
  m.answers = {{"AT+CMGF=0", kOk}, {"AT+CSMS?", "\r\n+CSMS: 0,1,1,1\r\n\r\nOK\r\n"}, {"AT+CSMS=0", kOk}};
  m.echo = true;
  EXPECT_EQ(Send_Settings_SMS(request(0)), SmsResult::Sent);
  const auto c = m.commands();
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0], "AT+CMGF=0");
  EXPECT_EQ(c[1], "AT+CSMS?");
  EXPECT_EQ(c[2], "AT+CSMS=0");
  EXPECT_TRUE(c[4].startsWith("00110005812143F5000000"));
  EXPECT_EQ(c[3], "AT+CMGS=" + QByteArray::number(c[4].size() / 2 - 1));
}

TEST(SettingsSms, WithoutThePromptTheMessageGoesOutAfterTwoSeconds) {
  Modem m;
  m.answers = {{"AT+CMGF=0", kOk}, {"AT+CSMS?", kOk}, {"AT+CSMS=0", kOk}};
  m.prompt = false;
  double sentAt = 0;
  m.port.onWrite = [&m, inner = m.port.onWrite, &sentAt](const QByteArray& w) {
    if (w.endsWith('\x1A')) sentAt = m.clock.now;
    inner(w);
  };
  const double before = m.clock.now;
  EXPECT_EQ(Send_Settings_SMS(request(0)), SmsResult::Sent);
  EXPECT_GT(sentAt - before, 2.0);
}

TEST(SettingsSms, Failures) {
  TrackerPasswordKey = 0xA5;
  const struct {
    const char* name;
    std::map<QByteArray, QByteArray> answers;
    QByteArray afterPdu;
    SettingsSms r;
    SmsResult result;
  } cases[] = {
      {"text mode refused", {{"AT+CMGF=0", "\r\nERROR\r\n"}}, "", request(0), SmsResult::NotAble},
      {"silent modem", {}, "", request(0), SmsResult::NoReturn},
      {"an error to the query goes on",
       {{"AT+CMGF=0", kOk}, {"AT+CSMS?", "\r\nERROR\r\n"}, {"AT+CSMS=0", kOk}},
       "\r\n+CMGS: 1\r\n\r\nOK\r\n", request(0), SmsResult::Sent},
      {"echo then network error",
       {{"AT+CMGF=0", kOk}, {"AT+CSMS?", kOk}, {"AT+CSMS=0", kOk}},
       "\r\n+CMS ERROR: 500\r\n", request(0), SmsResult::NoReturn},
      {"OK without reference", {{"AT+CMGF=0", kOk}, {"AT+CSMS?", kOk}, {"AT+CSMS=0", kOk}}, "\r\nOK\r\n", request(0),
       SmsResult::NoReturn},
      {"no answer after the message", {{"AT+CMGF=0", kOk}, {"AT+CSMS?", kOk}, {"AT+CSMS=0", kOk}}, "", request(0),
       SmsResult::NoReturn},
      {"module says ERROR", {{"AT+SMSSEND=", "\r\nERROR\r\n"}}, "", request(8), SmsResult::NoReturn},
  };
  for (const auto& c : cases) {
    Modem m;
    m.answers = c.answers;
    m.afterPdu = c.afterPdu;
    m.echo = true;
    EXPECT_EQ(Send_Settings_SMS(c.r), c.result) << c.name;
  }
}

TEST(SettingsSms, FieldsAreCheckedBeforeAnythingGoesOut) {
  const struct {
    const char* phone;
    const char* password;
    const char* address;
    std::int16_t settings;
    SmsResult result;
  } cases[] = {
      {"1", "123456", "203.0.113.5", 0, SmsResult::InvalidPhone},
      {"12345", "12a456", "203.0.113.5", 0, SmsResult::PasswordDigits},
      {"12345", "12345", "203.0.113.5", 0, SmsResult::InvalidPassword},
      {"12345", "123456", "203.0.113", 0, SmsResult::BadText},
      {"0,31 5", "123456", "203.0.113.5", 0, SmsResult::BadText},  // a PDU address holds digits only
  };
  for (const auto& c : cases) {
    Modem m;
    SettingsSms r = request(c.settings);
    r.phone = c.phone;
    r.password = c.password;
    r.serverAddress = c.address;
    EXPECT_EQ(Send_Settings_SMS(r), c.result) << c.phone << " " << c.password;
    EXPECT_TRUE(m.port.writes.empty());
  }
}

TEST(SettingsSms, AbortInsideAWait) {
  Modem m;
  m.clock.onEvents = [&m] {
    if (m.clock.now > 1001.5) LinkAbortRequested = 1;
  };
  EXPECT_EQ(Send_Settings_SMS(request(0)), SmsResult::Aborted);
  EXPECT_EQ(LinkAbortRequested, 0);
}

}  // namespace
