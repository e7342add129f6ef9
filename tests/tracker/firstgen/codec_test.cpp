// What goes to a first-generation unit: dial number, tone code, settings texts and PDU,
// and the reading of the modem's answers.
#include <gtest/gtest.h>

#include "core/variables.h"
#include "tracker/firstgen/firstgen_codec.h"

namespace {

TEST(FirstGenCodec, DialNumberAndToneCode) {
  EXPECT_EQ(Get_Dial_Number("0 W 31,5"), "0 , 31,5");
  EXPECT_EQ(Get_Dial_Number("+55 (11) 9-876w1"), "55 11 9876,1");
  EXPECT_EQ(Build_Server_Tone_Code("10.0.0.7", 56000), "010000000007560005");
  EXPECT_EQ(Manual_Tone_Line("010000000007560005"), "- #65 010 000 000 007 560 005 ");
  // Check digit: the XOR of the digits, less 10 above 9.
  const QString code = *Build_Server_Tone_Code("203.0.113.5", 1);
  int x = 0;
  for (int i = 0; i < 17; ++i) x ^= code[i].unicode() - '0';
  EXPECT_EQ(code.right(1).toInt(), x > 9 ? x - 10 : x);
  for (const char* bad : {"", "10.0.0", "10.0.0.7.1", "10.0.0.256", "host.example", "10.0.0.07"})
    EXPECT_FALSE(Build_Server_Tone_Code(bad, 56000)) << bad;
}

TEST(FirstGenCodec, SettingsMessages) {
  TrackerPasswordKey = 0xA5;
  const QString m22 = *Build_Server_SMS_Text(" 123456 ", "10.0.0.7", 56000);
  ASSERT_EQ(m22.size(), 34);
  EXPECT_TRUE(m22.startsWith("1003160C"));
  EXPECT_EQ(m22.mid(20, 12), "0700000AC0DA");
  const QByteArray bytes = QByteArray::fromHex(m22.toLatin1());
  std::uint8_t x = 0;
  for (int i = 2; i < 16; ++i) x ^= std::uint8_t(bytes[i]);
  EXPECT_EQ(std::uint8_t(bytes[16]), x);
  EXPECT_NE(m22.mid(8, 12), QByteArray("123456").toHex().toUpper());  // scrambled

  const QString m30 = *Build_GPRS_SMS_Text("123456", QString(21, u'a'), "\"user\"abcd", "pass\"word\"");
  EXPECT_EQ(m30.size(), 102);
  EXPECT_EQ(m30.mid(4, 4), "1E2E");
  EXPECT_EQ(m30.mid(20, 6), "150808");  // quotes removed: 21, 8, 8

  EXPECT_FALSE(Build_Server_SMS_Text("12345", "10.0.0.7", 56000));
  EXPECT_FALSE(Build_Server_SMS_Text("123456", "10.0.0", 56000));
  // More than one message: refused rather than cut.
  EXPECT_TRUE(Build_GPRS_SMS_Text("123456", QString(66, u'a'), "", ""));
  EXPECT_FALSE(Build_GPRS_SMS_Text("123456", QString(67, u'a'), "", ""));
}

TEST(FirstGenCodec, Pdu) {
  const QString pdu = *Build_SMS_PDU("12345", "abc");
  EXPECT_TRUE(pdu.startsWith("00110005812143F500000003"));
  EXPECT_TRUE(pdu.endsWith("61F118"));
  EXPECT_EQ(Cmgs_Length(pdu), 14);
  EXPECT_EQ(Build_SMS_PDU("1234", "a")->left(14), "00110004812143");
  EXPECT_EQ(Pdu_Destination(" 0 31 5 "), "0315");
  for (const char* bad : {"0,315", "0 W 31", "+5511", "", "  "}) EXPECT_FALSE(Pdu_Destination(bad)) << bad;
  EXPECT_FALSE(Build_SMS_PDU("123", QString(161, u'A')));
}

TEST(FirstGenCodec, AnswersToTheSentMessage) {
  using S = SmsSubmitReplies::State;
  const QString pdu = "0011000581";
  const struct {
    std::vector<const char*> lines;
    S result;
  } cases[] = {
      {{"+CMGS: 12", "OK"}, S::Sent},
      {{"> 0011000581", "0011000581", "", "+CMGS: 3", "", "OK"}, S::Sent},
      {{"OK"}, S::Failed},
      {{"0011000581", "+CMS ERROR: 500"}, S::Failed},
      {{"+CMGS: 1", "ERROR"}, S::Failed},
      {{"+CMGS: 1"}, S::Waiting},
      {{"RING", "garbage"}, S::Waiting},
  };
  for (const auto& c : cases) {
    SmsSubmitReplies r(pdu);
    for (const char* line : c.lines) r.Take_Line(QString::fromLatin1(line));
    EXPECT_EQ(r.state(), c.result) << c.lines.size() << " " << c.lines[0];
  }
}

TEST(FirstGenCodec, ToneReports) {
  EXPECT_EQ(Find_Unit_Tones("xx\x10" "4\x10#"), UnitTones::Answer);
  EXPECT_EQ(Find_Unit_Tones("\x10" "4\x10#\x10*\x10*\x10*"), UnitTones::Accept);
  EXPECT_EQ(Find_Unit_Tones("\x10*\x10*\x10*\x10" "4\x10#"), UnitTones::Answer);
  EXPECT_EQ(Find_Unit_Tones("\x10" "b\x10" "b"), UnitTones::Busy);
  EXPECT_EQ(Find_Unit_Tones("\x10*\x10*"), UnitTones::None);
}

}  // namespace
