// The tone call against a scripted voice modem and unit on a fake serial line and clock.
#include <gtest/gtest.h>

#include "tests/receivers/fake_port.h"
#include "support/scripted_navigation.h"
#include "tracker/firstgen/firstgen_codec.h"
#include "tracker/firstgen/firstgen_link.h"

namespace {

const QByteArray kAnswer = QByteArray("\n") + kUnitAnswerTones;
const QByteArray kAccept = QByteArray("\n") + kUnitAcceptTones;

struct VoiceModem : FakeLink {
  QByteArray dialReply = kAnswer;       // what the line answers to ATD
  std::vector<QByteArray> afterPassword = {kAccept};  // one per try
  QByteArray afterCode = kAccept;
  bool voice = true;
  QString tones;
  int passwordTries = 0;
  // What the unit or the line says comes a moment after the modem's answer.
  void unit(const QByteArray& bytes) { Feed_Later(bytes); }
  VoiceModem() {
    clock.step = 0.05;
    clock.onEvents = [this] {
      Feed_Due();
      if (port.InBufferCount() > 0 && SerialReceiveMode == ReceiveMode::ModemLines) Assemble_Modem_Line(Main_Link());
    };
    port.onWrite = [this](const QByteArray& w) {
      if (w.startsWith("AT+FCLASS=8")) {
        if (voice) port.Feed("\r\nOK\r\n");
      } else if (w.startsWith("ATD")) {
        unit(dialReply);
      } else if (w.startsWith("AT#VTS={")) {
        tones += QChar(w[8]);
        port.Feed("\r\nOK\r\n");
        if (tones.size() == 6 * (passwordTries + 1) && passwordTries < int(afterPassword.size()) &&
            !tones.contains(u'#')) {
          unit(afterPassword[size_t(passwordTries)]);
          ++passwordTries;
        } else if (tones.endsWith(u'#') == false && tones.contains(QStringLiteral("#65")) &&
                   tones.size() - tones.indexOf(QStringLiteral("#65")) == 21) {
          unit(afterCode);
        }
      }
    };
  }
};

ToneCall call() {
  ToneCall c;
  c.phone = "0 W 31,5";
  c.password = "123456";
  c.serverAddress = "10.0.0.7";
  c.port = 56000;
  return c;
}

TEST(ToneCall, PasswordThenServerCode) {
  ScriptedNavigation navigation;  // the hang-up reopens the port through it
  VoiceModem m;
  EXPECT_EQ(Dial_Tone_Call(call()), ToneResult::Accepted);
  EXPECT_EQ(m.tones, "123456#65010000000007560005");
  EXPECT_EQ(m.port.writes[1], "ATD0 , 31,5\r\n");
  EXPECT_EQ(Dtmf_Command(u'7'), "AT#VTS={7,2}\r");
}

TEST(ToneCall, PasswordRefusedTwiceThenAccepted) {
  ScriptedNavigation navigation;  // the hang-up reopens the port through it
  VoiceModem m;
  m.afterPassword = {kAnswer, kAnswer, kAccept};
  EXPECT_EQ(Dial_Tone_Call(call()), ToneResult::Accepted);
  EXPECT_TRUE(m.tones.startsWith("123456123456123456#65"));
}

TEST(ToneCall, Outcomes) {
  ScriptedNavigation navigation;  // the hang-up reopens the port through it
  const struct {
    const char* name;
    QByteArray dial;
    std::vector<QByteArray> password;
    bool voice;
    ToneResult result;
  } cases[] = {
      {"no carrier", "\r\nNO CARRIER\r\n", {kAccept}, true, ToneResult::NoCarrier},
      {"busy", "\r\nBUSY\r\n", {kAccept}, true, ToneResult::Busy},
      {"modem error", "\r\nCERROR\r\n", {kAccept}, true, ToneResult::ModemError},
      {"silence", "", {kAccept}, true, ToneResult::NoReturnModem},
      {"no voice mode", kAnswer, {kAccept}, false, ToneResult::NoDtmf},
      {"refused thrice", kAnswer, {kAnswer, kAnswer, kAnswer}, true, ToneResult::GivenUp},
      {"line dropped", kAnswer, {"\r\nNO CARRIER\r\n"}, true, ToneResult::NoReturnTracker},
      {"third try dropped", kAnswer, {kAnswer, kAnswer, "\r\nNO CARRIER\r\n"}, true, ToneResult::GivenUp},
  };
  for (const auto& c : cases) {
    VoiceModem m;
    m.dialReply = c.dial;
    m.afterPassword = c.password;
    m.voice = c.voice;
    EXPECT_EQ(Dial_Tone_Call(call()), c.result) << c.name;
  }
}

TEST(ToneCall, CodeNeverAccepted) {
  ScriptedNavigation navigation;  // the hang-up reopens the port through it
  VoiceModem m;
  m.afterCode = "";
  EXPECT_EQ(Dial_Tone_Call(call()), ToneResult::NoReturnTracker);
  EXPECT_EQ(m.tones.count(QStringLiteral("#65")), 3);
}

TEST(ToneCall, FieldsCheckedFirstAndAbortDuringTheCall) {
  ScriptedNavigation navigation;  // the hang-up reopens the port through it
  {
    VoiceModem m;
    ToneCall c = call();
    c.serverAddress = "10.0.0";
    EXPECT_EQ(Dial_Tone_Call(c), ToneResult::BadAddress);
    c = call();
    c.password = "12x456";
    EXPECT_EQ(Dial_Tone_Call(c), ToneResult::PasswordDigits);
    EXPECT_TRUE(m.port.writes.empty());
  }
  VoiceModem m;
  m.dialReply = "";
  const auto inner = m.clock.onEvents;
  m.clock.onEvents = [&m, inner] {
    inner();
    if (m.clock.now > 1010) LinkAbortRequested = 1;
  };
  EXPECT_EQ(Dial_Tone_Call(call()), ToneResult::Aborted);
  EXPECT_EQ(LinkAbortRequested, 0);
}

}  // namespace
