// The packet codec on bytes: what each received id yields (short packets refused), the
// exact bytes of every sent id, navigator descriptions and the next free entry number.
#include <QProcess>
#include <QStandardPaths>

#include "fixture.h"
#include "tracker/fmi/fmi_store.h"

namespace {

struct DecodeCase {
  const char* name;
  QByteArray data;
  bool ok;
  std::uint32_t value = 0, time = 0, number = 0;
  const char* idText = "";
  const char* text = "";
};

TEST(FmiCodec, DecodeTablePerReceivedId) {
  const QByteArray id6 = hex("010203040506");
  const QByteArray ack = hex("00000000 06000000") + id6 + QByteArray(10, '\0') + hex("02000000");
  const QByteArray status = hex("06010000") + id6 + QByteArray(10, '\0');
  const DecodeCase cases[] = {
      {"empty", {}, false},
      {"one byte", hex("24"), false},
      {"unknown id", packet(0x9999, QByteArray(40, '\1')), false},
      {"ack", packet(0x0020, ack), true, 0, 0, 2, "060504030201"},
      {"ack short", packet(0x0020, ack.left(27)), false},
      {"ack id size past 16", packet(0x0020, ack.left(4) + hex("28") + ack.mid(5)), true, 0, 0, 2,
       "00000000000000000000060504030201"},
      {"text with zeros inside", packet(0x0024, hex("44332211 efbeadde") + QByteArray("Hi\0there\0", 9)), true, 0xDEADBEEF,
       0x11223344, 0, "", "Hithere"},
      {"text without text", packet(0x0024, hex("44332211 efbeadde")), true, 0xDEADBEEF, 0x11223344},
      {"text short", packet(0x0024, hex("44332211 efbead")), false},
      {"open text receipt", packet(0x002B, QByteArray(8, '\x09') + id6), true, 0, 0, 0, "060504030201"},
      {"open text receipt short", packet(0x002B, QByteArray(8, '\x09') + id6.left(5)), false},
      {"text status", packet(0x0041, status), true, 0, 0, 1, "060504030201"},
      {"text status short", packet(0x0041, status.left(19)), false},
      {"quick message receipt", packet(0x0051, hex("2d2c2b2a 01")), true, 0x2A2B2C2D, 0, 1},
      {"quick message receipt short", packet(0x0051, hex("2d2c2b2a")), false},
      {"stops sorted", packet(0x0111), true},
      {"eta", packet(0x0201, hex("07000000 10000000 e8030000 77777707 000000e0")), true, 7, 16, 1000},
      {"eta short", packet(0x0201, hex("07000000 10000000 e8030000 77777707 0000e0")), false},
      {"stop status", packet(0x0211, hex("2d2c2b2a 6700")), true, 0x2A2B2C2D, 0, 103},
      {"stop status short", packet(0x0211, hex("2d2c2b2a 67")), false},
      {"status item receipt", packet(0x0802, hex("05000000 00")), true, 5, 0, 0},
      {"driver id receipt", packet(0x0812, hex("05000000 01 000000")), true, 5, 0, 1},
      {"driver id receipt short", packet(0x0812, hex("05000000")), false},
      {"driver id update", packet(0x0811, hex("09000000 2d2c2b2a") + QByteArray("Ann\0", 4)), true, 9, 0, 0, "", "Ann"},
      {"driver id update short", packet(0x0811, hex("09000000 2d2c2b")), false},
      {"driver status update", packet(0x0821, hex("09000000 2d2c2b2a 03000000")), true, 9, 0, 3},
      {"driver status update short", packet(0x0821, hex("09000000 2d2c2b2a 030000")), false},
  };
  for (const DecodeCase& c : cases) {
    fmi::Received r;
    ASSERT_EQ(fmi::Decode_Packet(c.data, r), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(r.value, c.value) << c.name;
    EXPECT_EQ(r.time, c.time) << c.name;
    EXPECT_EQ(r.number, c.number) << c.name;
    EXPECT_EQ(r.idText, QString::fromLatin1(c.idText)) << c.name;
    EXPECT_EQ(r.text, QString::fromUtf8(c.text)) << c.name;
  }
  fmi::Received eta;
  ASSERT_TRUE(fmi::Decode_Packet(cases[16].data, eta));
  EXPECT_NEAR(fmi::Semicircles_To_Degrees(eta.latitude), 10.5, 1e-7);
  EXPECT_NEAR(fmi::Semicircles_To_Degrees(eta.longitude), -45, 1e-7);
}

TEST(FmiCodec, EncodeTablePerSentId) {
  const GpsSeconds now = 0x2A2B2C2D;  // bytes 2d 2c 2b 2a
  const double random = 0.25;         // 16384: bytes 00 40
  struct Case {
    const char* name;
    fmi::Built built;
    const char* frame;
    const char* idText;
  };
  const Case cases[] = {
      {"open text shown at once", fmi::Text_Message(0, 1, "Hi", now, random),
       "1003a11d 2a00 2d2c2b2a 06 01 0000 2d2c2b2a 0040 00000000000000000000 486900 00", "40002A2B2C2D"},
      {"OK text keeps type 0", fmi::Text_Message(1, 1, "Hi", now, random),
       "1003a11d 2200 2d2c2b2a 06 00 0000 2d2c2b2a 0040 00000000000000000000 486900 00", "40002A2B2C2D"},
      {"yes/no text keeps type 0", fmi::Text_Message(2, 1, "Hi", now, random),
       "1003a11d 2300 2d2c2b2a 06 00 0000 2d2c2b2a 0040 00000000000000000000 486900 00", "40002A2B2C2D"},
      {"quick message", fmi::Quick_Message("Go", now), "1003a109 5000 2d2c2b2a 476f00 00", "2A2B2C2D"},
      {"stop at latitude 90", fmi::Stop_Packet(90, -45, "A", now),
       "1003a114 0101 2d2c2b2a ffffff3f 000000e0 2d2c2b2a 4100 00", "2A2B2C2D"},
      {"driver id", fmi::Driver_Id(5, "Ann", now), "1003a10e 1108 05000000 2d2c2b2a 416e6e00 00", "5"},
      {"driver status item", fmi::Driver_Status_Item(3, "Busy"), "1003a10b 0008 03000000 4275737900 00", "3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.built.frame.toHex(), hex(c.frame).toHex()) << c.name;
    EXPECT_EQ(c.built.idText, QString::fromLatin1(c.idText)) << c.name;
  }
  const std::pair<QByteArray, const char*> plain[] = {
      {fmi::Frame(fmi::DriverIdRequest), "1003a102 1008 00"},
      {fmi::Frame(fmi::DriverStatusRequest), "1003a102 2008 00"},
      {fmi::Frame(fmi::SortStops), "1003a102 1001 00"},
      {fmi::Data_Deletion(4), "1003a106 3002 04000000 00"},
      {fmi::Id_Receipt(fmi::ClientTextReceipt, 0xDEADBEEF), "1003a106 2500 efbeadde 00"},
      {fmi::Id_Receipt(fmi::EtaReceipt, 7), "1003a106 0202 07000000 00"},
      {fmi::Id_Receipt(fmi::StopStatusReceipt, 0x2A2B2C2D), "1003a106 1202 2d2c2b2a 00"},
      {fmi::Driver_Receipt(fmi::DriverIdReceipt, 9), "1003a10a 1208 09000000 01000000 00"},
      {fmi::Driver_Receipt(fmi::DriverStatusReceipt, 9), "1003a10a 2208 09000000 01000000 00"},
  };
  for (const auto& [frame, expected] : plain) EXPECT_EQ(frame.toHex(), hex(expected).toHex()) << expected;
  // The check the sender fills is the XOR from the id on.
  EXPECT_EQ(withCheck(fmi::Frame(fmi::SortStops)).toHex(), "1003a1021001b2");
}

TEST(FmiCodec, ATextPastOneFrameIsNoFrame) {
  // 26 bytes of head, the text and its zero: 224 characters fit, 225 do not.
  EXPECT_FALSE(fmi::Text_Message(0, 0, QString(224, 'x'), 1, 0).frame.isEmpty());
  EXPECT_TRUE(fmi::Text_Message(0, 0, QString(225, 'x'), 1, 0).frame.isEmpty());
  EXPECT_TRUE(fmi::Quick_Message(QString(200, QChar(0x20AC)), 1).frame.isEmpty());  // three bytes each
}

TEST(FmiCodec, EmojiGoOutAsFourByteUtf8) {
  const QString text = QString::fromUtf8("ok \xF0\x9F\x98\x80");
  const QByteArray bytes = fmi::Text_Bytes(text);
  EXPECT_EQ(bytes.toHex(), "6f6b20f09f988000");
  fmi::Received r;
  ASSERT_TRUE(fmi::Decode_Packet(packet(0x0024, QByteArray(8, '\1') + bytes), r));
  EXPECT_EQ(r.text, text);
  const QString iconv = QStandardPaths::findExecutable(QStringLiteral("iconv"));
  if (iconv.isEmpty()) GTEST_SKIP() << "iconv is needed";
  QProcess p;
  p.start(iconv, {"-f", "UTF-8", "-t", "UTF-8"});
  ASSERT_TRUE(p.waitForStarted(-1));
  p.write(bytes.chopped(1));
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(-1));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_EQ(p.readAllStandardOutput(), bytes.chopped(1));
}

TEST(FmiCodec, NavigatorDescriptions) {
  fmi::NavigatorInfo n;
  ASSERT_TRUE(fmi::Decode_Navigator_Info(hex("fdff fa00 15cd5b07 01 f7 f5"), n));
  EXPECT_EQ(n.productId, -3);
  EXPECT_EQ(fmi::Version_Text(n.version), "2.50");
  EXPECT_EQ(n.unitId, 123456789u);
  EXPECT_TRUE(n.unicode);
  EXPECT_EQ(fmi::Protocols_Text(n), "A602 A603 A604 D602 D604 ");  // bits 4 to 7 ignored
  EXPECT_FALSE(fmi::Decode_Navigator_Info(hex("fdff fa00 15cd5b07 01 07"), n));
  EXPECT_EQ(fmi::Version_Text(50), ".50");
  EXPECT_EQ(fmi::Version_Text(1234), "12.34");
}

TEST(FmiCodec, FieldTexts) {
  EXPECT_EQ(fmi::Hex_Id(hex("23010000")), "00000123");
  EXPECT_EQ(fmi::Hex8(static_cast<std::uint32_t>(-1)), "FFFFFFFF");
  EXPECT_EQ(fmi::Time_Text(0, 0), "00/00/00 00:00:00");
  // 2011-01-05 10:20:30 UTC; shown 60 minutes behind with an offset of 60.
  const GpsSeconds t = static_cast<GpsSeconds>(1294222830 - GpsEpochUnix);
  EXPECT_EQ(fmi::Time_Text(t, 0), "05/Jan/2011 10:20:30");
  EXPECT_EQ(fmi::Time_Text(t, 60), "05/Jan/2011 09:20:30");
  EXPECT_EQ(fmi::Clock_Text(t, 0), "10:20:30");
}

TEST(FmiCodec, NextFreeNumber) {
  const std::pair<std::vector<std::int64_t>, const char*> cases[] = {
      {{}, "001"},         {{5, 9}, "004"},    {{1, 2, 4}, "003"}, {{1, 2, 3}, "004"},
      {{1}, "002"},        {{1, 1, 2}, "003"}, {{0, 3}, "001"},    {{1, 2, 1233}, "003"},
  };
  for (const auto& [numbers, expected] : cases) EXPECT_EQ(fmi::Next_Free_Number(numbers), expected) << expected;
  std::vector<std::int64_t> many;
  for (int i = 1; i <= 1000; ++i) many.push_back(i);
  EXPECT_EQ(fmi::Next_Free_Number(many), "1001");  // a text sort would offer 1000 again
  // Number texts from a stored file: anything past what an entry can be is no number.
  std::int64_t n = 0;
  EXPECT_TRUE(fmi::Entry_Number(QStringLiteral("007"), n));
  EXPECT_EQ(n, 7);
  EXPECT_FALSE(fmi::Entry_Number(QStringLiteral("1444444444444444444444444444444444444444444444.25"), n));
  EXPECT_EQ(n, 7);
}

}  // namespace
