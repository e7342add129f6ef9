// Brunton/Silva receivers: the text phase, the packet link and the memory records on a
// scripted port and clock.
#include <gtest/gtest.h>

#include "fake_port.h"
#include "receivers/brunton.h"
#include "receivers/serial_link.h"

namespace {

// Counts the two notices that the link functions raise and puts a scripted clock in place of the
// real one, so timeouts of several seconds pass without waiting.
struct BruntonLinkTest : ::testing::Test {
  FakePort port;
  FakeClock clock;
  BruntonNotices notices;
  int noPacket = 0, noSentence = 0;
  void SetUp() override {
    Set_Link_Clock(&clock);
    // The abort flag is global: a value left by another test would make the link calls here return
    // early.
    LinkAbortRequested = 0;
    notices.noPacket = [this] { ++noPacket; };
    notices.noSentence = [this] { ++noSentence; };
  }
  void TearDown() override {
    // The clock is a member of the fixture and dies with it; the link code must not keep a pointer
    // to it.
    Set_Link_Clock(nullptr);
    LinkAbortRequested = 0;
  }
};

// The version matters to callers: 2.14 gives routes of up to 100 points, 2.10 only 16.
BruntonModel navigator(float version = 2.14f) {
  BruntonModel m;
  m.Set_Multi_Navigator(version);
  return m;
}

// Values above 127 wrap to negative chars, so readers of single bytes cast to quint8 first.
QByteArray bytes(std::initializer_list<int> list) {
  QByteArray b;
  for (int v : list) b.append(char(v));
  return b;
}

TEST(BruntonText, RequestsAndIdentification) {
  // The carets and letters are sent literally; only the final \x0A is a control character. The
  // check 58 is the XOR, in hexadecimal, of the characters between $ and *.
  EXPECT_EQ(Brunton_Identification_Request(), QByteArray("$PSILSID*58^M^J\x0A"));
  EXPECT_EQ(Brunton_Npp_Request(QStringLiteral("4800  ")), QByteArray("$PSILNPP,4800*68\n"));
  EXPECT_EQ(Brunton_Npp_Request(QStringLiteral("9600")), QByteArray("$PSILNPP,9600*6B\n"));

  struct Case {
    const char* text;
    bool ok;
    float version;
    int limit;
  } cases[] = {
      {"PSILSID,BRUNTON,2.14,MNS", true, 2.14f, 100},
      {"PSILSID,SILVA,2.10,MN", true, 2.10f, 16},
      {"PSILSID,BRUNTON,2.12,", true, 2.12f, 100},
      {"PSILSID,BRUNTON,2.14", false, 0, 0},    // no second comma
      {"PSILSID,BRUNTON,,x", false, 0, 0},      // no version
      {"BRUNTON,2.14,xx", false, 0, 0},         // maker before the 9th character
      {"PSILSID,GARMINXX,2.14,", false, 0, 0},  // no maker
  };
  for (const Case& c : cases) {
    float v = 0;
    ASSERT_EQ(Parse_Brunton_Identification(QString::fromLatin1(c.text), v), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_FLOAT_EQ(v, c.version) << c.text;
    EXPECT_EQ(navigator(v).RoutePointLimit, c.limit) << c.text;
  }
}

TEST_F(BruntonLinkTest, SentencesUncheckedCheckedAndSkipped) {
  // Bytes before the $ are dropped, and a sentence without * is taken with no check.
  port.Feed("junk$PSILSID,BRUNTON,2.14,X\r\n");
  EXPECT_EQ(Read_Brunton_Sentence(port, notices), QStringLiteral("PSILSID,BRUNTON,2.14,X"));
  // A wrong check is skipped; the next sentence comes alone.
  port.Feed("$PSILACK,ACK*00\r\n$PSILNPP,ACK*");
  // The check is worked out here instead of typed in: the XOR of these characters is 0x2D.
  // QByteArray::number writes it as "2d", so the reader must take lower-case digits too.
  QByteArray body("PSILNPP,ACK");
  std::uint8_t c = 0;
  for (char b : body) c ^= std::uint8_t(b);
  port.Feed(QByteArray::number(c, 16) + "\r\n");
  EXPECT_EQ(Read_Brunton_Sentence(port, notices), QStringLiteral("PSILNPP,ACK"));
  // The sentence skipped for its wrong check raised no notice; the count rises only after the
  // silence below.
  EXPECT_EQ(noSentence, 0);
  // Nothing within 5 s.
  EXPECT_EQ(Read_Brunton_Sentence(port, notices), QString());
  EXPECT_EQ(noSentence, 1);
}

TEST_F(BruntonLinkTest, PacketsTakenAndRefused) {
  struct Case {
    QByteArray in;
    int command;
    QByteArray data;
  } cases[] = {
      {Brunton_Packet_Bytes(93, bytes({5, 0, 2})), 93, bytes({5, 0, 2})},
      {bytes({0x81, 22, 0, 22}), 22, {}},                                  // no data check
      {bytes({1, 2, 0x81, 0x81, 200}) + Brunton_Packet_Bytes(61, bytes({1})), 61, bytes({1})},  // skipped
      {bytes({0x81, 93, 1, 93, 7, 7}), 0, bytes({0})},                     // wrong header check
      {bytes({0x81, 93, 2, 93 ^ 2, 7, 8, 0}), 0, bytes({0})},              // wrong data check
      {{}, 0, bytes({0})},                                                 // nothing in 3 s
  };
  for (const Case& c : cases) {
    // A refused packet may leave bytes unread, which would run into the next case.
    port.incoming.clear();
    port.Feed(c.in);
    // Both outputs start with values no case expects, so a refusal has to overwrite them: command
    // 0 and a single zero byte.
    int command = -1;
    QByteArray data("x");
    Receive_Brunton_Packet(port, notices, command, data);
    EXPECT_EQ(command, c.command) << c.in.toHex().constData();
    EXPECT_EQ(data, c.data) << c.in.toHex().constData();
  }
  EXPECT_EQ(noPacket, 1);
}

TEST_F(BruntonLinkTest, AbortReturnsAtOnce) {
  LinkAbortRequested = -1;
  // An answer is already waiting, so the 0 read below comes from the abort and not from an empty
  // port.
  port.Feed(Brunton_Packet_Bytes(93, bytes({1})));
  const double t0 = clock.now;
  EXPECT_EQ(Read_Brunton_Byte(port), 0);
  int command = 43;
  QByteArray data = bytes({12, 44});
  Send_Brunton_Packet(port, notices, command, data);  // the leave request goes out once
  EXPECT_EQ(port.written, Brunton_Packet_Bytes(43, bytes({12, 44})));
  // Command and data carry the request in and the answer out; with no answer read they keep the
  // request.
  EXPECT_EQ(command, 43);
  EXPECT_EQ(data, bytes({12, 44}));
  EXPECT_LT(clock.now - t0, 0.05);
}

TEST_F(BruntonLinkTest, AnswerAsThirteenthPacketAndSixTries) {
  // Request 43 is answered by command 93. The twelve packets of command 65 ahead of it must be
  // passed over without ending the try.
  for (int i = 0; i < 12; ++i) port.Feed(Brunton_Packet_Bytes(65, bytes({i})));
  port.Feed(Brunton_Packet_Bytes(93, bytes({3, 0, 1, 0, 9, 0})));
  int command = 43;
  QByteArray data = bytes({12, 45});
  Send_Brunton_Packet(port, notices, command, data);
  EXPECT_EQ(command, 93);
  EXPECT_EQ(data, bytes({3, 0, 1, 0, 9, 0}));
  // Seven bytes are one packet: four of header, two of data and one data check. The request was
  // therefore not repeated while the other packets came in.
  EXPECT_EQ(port.written.size(), 7);

  // Each sent byte is its own write; nothing answers: six tries, then command 0.
  port.written.clear();
  port.writes.clear();
  command = 43;
  data = bytes({12, 45});
  Send_Brunton_Packet(port, notices, command, data);
  EXPECT_EQ(command, 0);
  EXPECT_EQ(data, bytes({0}));
  EXPECT_EQ(port.written, Brunton_Packet_Bytes(43, bytes({12, 45})).repeated(6));
  EXPECT_EQ(port.writes.size(), 42u);
}

TEST_F(BruntonLinkTest, TimeRecordEchoMustMatch) {
  const BruntonModel m = navigator();
  const QByteArray record = Encode_Brunton_Waypoint_Time(m, 10, 700000000, 30, 0);
  int packets = 0;
  QByteArray pending;
  // Bytes arrive one by one, so they are gathered until a whole packet is there: the 9-byte record
  // plus 4 of header and 1 of check.
  port.onWrite = [&](const QByteArray& b) {
    pending += b;
    if (pending.size() < record.size() + 5) return;
    pending.clear();
    QByteArray echo = record;
    // Byte 5 lies in the time field. The packet is built after the damage, so its own checks are
    // right and only a comparison with the record sent can refuse it.
    if (++packets < 3) echo[5] = char(echo[5] ^ 1);  // two damaged echoes
    port.Feed(Brunton_Packet_Bytes(91, echo));
  };
  int command = 92;
  QByteArray data = record;
  Send_Brunton_Packet(port, notices, command, data);
  EXPECT_EQ(command, 91);
  EXPECT_EQ(packets, 3);
  EXPECT_EQ(data, record);
}

TEST(BruntonRecords, WaypointEncoding) {
  const BruntonModel m = navigator();
  const QByteArray d = Encode_Brunton_Waypoint(m, -12.5, -45.25, QStringLiteral("Água fria 2"), 29);
  ASSERT_EQ(d.size(), 17);
  // After the address come degrees, then thousandths of a minute, low byte first: 12.5 is 12 and
  // 30000 (0x7530), 45.25 is 45 and 15000 (0x3A98). In the last byte 0x20 marks north and 0x40
  // east, so south and west leave 0x80, and north and east give 0xE0.
  EXPECT_EQ(d.left(9), bytes({29, 0, 12, 0x30, 0x75, 45, 0x98, 0x3A, 0x80}));
  // The name is put in capitals, loses its accent and is cut to eight characters; shorter names
  // are filled with spaces.
  EXPECT_EQ(d.mid(9), QByteArray("AGUA FRI"));
  EXPECT_EQ(quint8(Encode_Brunton_Waypoint(m, 1, 2, {}, 1030)[8]), 0xE0);
  EXPECT_EQ(Encode_Brunton_Waypoint(m, 1, 2, QStringLiteral(" ab "), 1030).mid(9), QByteArray("AB      "));

  struct Alt {
    double metres;
    int half;
  } alts[] = {{100.75, 201}, {-3, 65530}, {20000, 32600}, {-20000, 65536 - 32600}};
  // Altitudes are whole half metres in 16 bits: 100.75 gives 201.5, cut to 201, and -3 gives -6,
  // stored as 65530. Beyond 16300 m either way the count stops at 32600.
  for (const Alt& a : alts) {
    // The receiver counts seconds from 63158400 of the program's time, so 5 seconds later is
    // stored as 5.
    const QByteArray t = Encode_Brunton_Waypoint_Time(m, a.metres, 63158400 + 5, 40, 0);
    ASSERT_EQ(t.size(), 9);
    EXPECT_EQ(t.left(7), bytes({40, 0, 7, 5, 0, 0, 0}));
    EXPECT_EQ(quint8(t[7]) + 256 * quint8(t[8]), a.half) << a.metres;
  }
  // No time: the present one.
  EXPECT_EQ(Encode_Brunton_Waypoint_Time(m, 0, 0, 40, 0x01020304).mid(3, 4), bytes({4, 3, 2, 1}));

  BruntonModel none;
  // Without a model set, encoding gives nothing and decoding fails, even on a record of full
  // length.
  EXPECT_TRUE(Encode_Brunton_Waypoint(none, 1, 2, {}, 29).isEmpty());
  BruntonWaypointRecord w;
  EXPECT_FALSE(Decode_Brunton_Waypoint(none, QByteArray(18, 'A'), 0, w));
}

TEST(BruntonRecords, WaypointDecoding) {
  const BruntonModel m = navigator();
  struct Case {
    QByteArray name;
    const char* expected;
  } cases[] = {
      {QByteArray("HOME\0\0\0\0\0", 9), "HOME"},
      {QByteArray("LONGNAME\0", 9), "LONGNAME"},
      {QByteArray("H\0\0\0\0\0\0\0\0", 9), "WP7"},  // one character
      {QByteArray(9, '\0'), "WP7"},
      {QByteArray("ABCDEFGHI"), "WP7"},  // no end byte
  };
  for (const Case& c : cases) {
    // The 7 passed to the decoder is the waypoint number, used for the name WP7 when the stored
    // one is unusable.
    const QByteArray d = bytes({29, 0, 12, 0x30, 0x75, 45, 0x98, 0x3A, 0x20}) + c.name;
    BruntonWaypointRecord w;
    ASSERT_TRUE(Decode_Brunton_Waypoint(m, d, 7, w));
    EXPECT_EQ(w.name, QString::fromLatin1(c.expected));
    EXPECT_DOUBLE_EQ(w.latitude, 12.5);
    EXPECT_DOUBLE_EQ(w.longitude, -45.25);
  }
  float alt = 1;
  double time = 1;
  ASSERT_TRUE(Decode_Brunton_Waypoint_Time(m, bytes({30, 0, 7, 0, 0, 0, 0, 0xFA, 0xFF}), alt, time));
  EXPECT_EQ(time, 63158400);
  EXPECT_EQ(alt, -3);
  // A position beyond the globe is clamped.
  BruntonWaypointRecord w;
  // 255 degrees and 60000 thousandths of a minute make 256 degrees, cut to 90 and 180.
  ASSERT_TRUE(Decode_Brunton_Waypoint(m, bytes({1, 0, 255, 0x60, 0xEA, 255, 0x60, 0xEA, 0x60}) + QByteArray(9, 0), 0, w));
  EXPECT_EQ(w.latitude, 90);
  EXPECT_EQ(w.longitude, 180);
}

TEST(BruntonRecords, TrackPoints) {
  const BruntonModel m = navigator();
  BruntonTrackPoint p;
  // Flags 0x12 join 0x10, a new track, and 0x02, an event. The barometric value 0x8000 reads as 0,
  // not as a large negative height.
  ASSERT_TRUE(Decode_Brunton_Track_Point(m, bytes({0, 0, 0, 0, 0x12, 12, 0x30, 0x75, 45, 0x98, 0x3A, 201, 0, 0, 0x80}), p));
  EXPECT_TRUE(p.isEvent);
  EXPECT_TRUE(p.newTrack);
  EXPECT_EQ(p.time, 63158400);
  EXPECT_DOUBLE_EQ(p.latitude, -12.5);
  EXPECT_FLOAT_EQ(p.altitude, 100.5);
  EXPECT_EQ(p.barometricAltitude, 0);
  // The same point is used again, so the decoder must also clear the two flags set before.
  ASSERT_TRUE(Decode_Brunton_Track_Point(m, bytes({1, 0, 0, 0, 0x60, 1, 0, 0, 2, 0, 0, 0xFE, 0xFF, 245, 0}), p));
  EXPECT_FALSE(p.isEvent || p.newTrack);
  EXPECT_EQ(p.altitude, -1);
  EXPECT_FLOAT_EQ(p.barometricAltitude, 122.5);
  EXPECT_FALSE(Decode_Brunton_Track_Point(m, QByteArray(14, 0), p));
}

TEST(BruntonRecords, AddressesAndPlacement) {
  struct Addr {
    int route, point, address;
  } addrs[] = {{1, 0, 10032},  {1, 1, 10033},  {1, 8, 10033},   {1, 9, 10034},   {1, 24, 10035},
               {1, 25, 11062}, {1, 32, 11062}, {1, 100, 11071}, {10, 0, 10068}, {10, 25, 11152}};
  // Each address holds eight points. The first 24 follow the route's header, in blocks four
  // addresses apart; from point 25 on they lie in a second area, ten addresses per route: route 10
  // starts at 11062 + 90 = 11152.
  for (const Addr& a : addrs) EXPECT_EQ(Get_Brunton_Route_Address(a.route, a.point), a.address) << a.route << ' ' << a.point;

  struct Place {
    int used, m;
    bool ask;
    int first;
  } places[] = {{995, 10, true, 1018}, {5, 10, false, 34}, {0, 999, false, 29}, {989, 10, false, 1018}};
  for (const Place& p : places) {
    bool ask = false;
    // Waypoint n lies at address n + 28. With 995 stored, ten more pass 999, so the user is asked
    // and slots 990 to 999 are used, from address 1018. With 989 stored the same slots are simply
    // free.
    EXPECT_EQ(Brunton_Waypoint_Upload_Base(p.used, p.m, 999, ask) + 1, p.first) << p.used;
    EXPECT_EQ(ask, p.ask) << p.used;
  }
  struct Start {
    int stored, u;
    bool ask;
    int start;
  } starts[] = {{991, 8, false, 992}, {992, 8, true, 992}, {990, 8, false, 991}, {0, 3, false, 1}, {999, 999, true, 1}};
  for (const Start& s : starts) {
    bool ask = false;
    // This gives a waypoint number, not an address: 991 + 8 just fits in 999, while 992 + 8 does
    // not and asks.
    EXPECT_EQ(Brunton_Route_Upload_Start(s.stored, s.u, 999, ask), s.start) << s.stored;
    EXPECT_EQ(ask, s.ask) << s.stored;
  }
  const std::vector<int> first = Brunton_First_Occurrences({{1, 1}, {2, 2}, {3, 3}, {1, 1}});
  // Indexes count from 0; the fourth point repeats the first and so shares its waypoint.
  EXPECT_EQ(first, (std::vector<int>{0, 1, 2, 0}));
}

TEST(BruntonRecords, ClockPressureAltitude) {
  int y, mo, d, h, mi, s;
  ASSERT_TRUE(Decode_Brunton_Clock(bytes({13, 5, 9, 2, 3, 30, 0}), y, mo, d, h, mi, s));
  // The bytes are hour, minute, second, day, month and years since 1992, so 30 means 2022.
  EXPECT_EQ(QString::asprintf("%d-%d-%d %d:%d:%d", y, mo, d, h, mi, s), QStringLiteral("2022-3-2 13:5:9"));
  EXPECT_FALSE(Decode_Brunton_Clock(QByteArray(6, 0), y, mo, d, h, mi, s));
  float p = 0;
  ASSERT_TRUE(Decode_Brunton_Pressure(bytes({0x9A, 0x27, 0}), p));
  // 0x279A is 10138 tenths of a hectopascal.
  EXPECT_FLOAT_EQ(p, 1013.8f);
  double a = 0;
  ASSERT_TRUE(Decode_Brunton_Altitude(bytes({245, 0, 0, 0, 0, 0, 0}), a));
  // 245 half metres are 122.5, cut here to whole metres; the track point record above keeps the
  // half.
  EXPECT_EQ(a, 122);
  EXPECT_FALSE(Decode_Brunton_Altitude(QByteArray(6, 0), a));
}

}  // namespace
