/*
 * Feeds byte bursts to the receiver framers through a fake port and checks what they leave behind.
 * A framer takes the bytes from the link, keeps unfinished input between calls, and hands over a
 * result through the global SerialReply, with SerialReplyReady as the flag and SerialPacketInfo[3]
 * as the packet id. Whoever reads the reply clears the flag, and several tests leave it set on
 * purpose to see what a second message does to an unread one. The waiting functions run against
 * the fake link's clock, so timeouts are measured in simulated seconds.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "fake_port.h"
#include "receivers/protocol_log.h"

namespace {

// One row of the framer table. When ready is false, reply and id are not looked at.
struct FramerCase {
  const char* what;
  void (*framer)(SerialLink& link);
  std::vector<QByteArray> events;  // bytes per receive event
  bool ready;
  QByteArray reply;
  int id;  // -1: not checked
};

// The Garmin checksum is the negated sum of id, size and data, and a 10 inside the packet is sent
// twice but counted once. In the first row 22+02+10+10 = 44, which gives BC. In the third row a
// single 10 stands where the checksum D8 belongs, so it is taken as the start of packet 33.
const FramerCase kCases[] = {
    {"garmin: two DLE data bytes sent as four", Assemble_Garmin_Packet,
     {Hex("10 22 02 10 10 10 10 BC 10 03")}, true, Hex("10 10"), 0x22},
    {"garmin: size 16 doubled", Assemble_Garmin_Packet,
     {Hex("10 33 10 10 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 45 10 03")}, true,
     Hex("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"), 0x33},
    {"garmin: bad checksum, a DLE there opens the next packet", Assemble_Garmin_Packet,
     {Hex("10 22 01 05 10 33 01 07 C5 10 03")}, true, Hex("07"), 0x33},
    {"garmin: one packet over three events", Assemble_Garmin_Packet,
     {Hex("55 10 22"), Hex("01"), Hex("05 D8 10 03")}, true, Hex("05"), 0x22},
    {"garmin: size of 253 is no packet", Assemble_Garmin_Packet, {Hex("10 22 FD 00 E1 10 03")}, false, {}, -1},
    {"nmea: a good GGA without its dollar", Assemble_NMEA_Sentence,
     {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"}, true,
     "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", -1},
    {"nmea: one character changed", Assemble_NMEA_Sentence,
     {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.5,M,46.9,M,,*47\r\n"}, false, {}, -1},
    {"dtmf: ##3 1 41 7", Assemble_DTMF_Packet, {"x##31417"}, true, "41", 3},
    {"dtmf: wrong check digit", Assemble_DTMF_Packet, {"##31418"}, false, {}, -1},
    {"tracker: one frame", Assemble_Tracker_Frame, {Hex("00 10 03 05 02 AA BB 16")}, true, Hex("AA BB"), 5},
};

// The framer runs once after each event, so a packet split over three events passes only if the
// partial state survives between calls.
TEST(SerialFraming, FramerTable) {
  for (const auto& c : kCases) {
    FakeLink link;
    for (const auto& e : c.events) {
      link.port.Feed(e);
      c.framer(Main_Link());
    }
    EXPECT_EQ(Main_Link().SerialReplyReady, c.ready) << c.what;
    if (c.ready) {
      EXPECT_EQ(SerialReply.toHex(' '), c.reply.toHex(' ')) << c.what;
      if (c.id >= 0) {
        EXPECT_EQ(SerialPacketInfo[3], c.id) << c.what;
      }
    }
  }
}

// Two frames come in while no one takes the first. SerialPacketInfo[3] then holds 255 instead of
// an id, and SerialReply holds both frames whole, with header and check byte, where a single frame
// would leave just its data.
TEST(SerialFraming, TrackerFramesArrivingBeforeTheFirstIsReadAreChained) {
  FakeLink link;
  // Check of a frame: XOR of id, length and data.
  auto frame = [](std::uint8_t id, QByteArray data) {
    std::uint8_t x = id ^ std::uint8_t(data.size());
    for (char c : data) x ^= std::uint8_t(c);
    return QByteArray("\x10\x03", 2) + char(id) + char(data.size()) + data + char(x);
  };
  // a is 10 03 05 02 AA BB 16, since 05^02^AA^BB = 16, and b is 10 03 07 01 01 07.
  const QByteArray a = frame(5, Hex("AA BB")), b = frame(7, Hex("01"));
  link.port.Feed(a + b);
  Assemble_Tracker_Frame(Main_Link());
  Assemble_Tracker_Frame(Main_Link());
  ASSERT_TRUE(Main_Link().SerialReplyReady);
  EXPECT_EQ(SerialPacketInfo[3], 255);
  EXPECT_EQ(SerialReply.toHex(' '), (a + b).toHex(' '));
}

// A bare prompt counts at the start of input but not straight after a completed line, where it
// needs its dollar sign.
TEST(SerialFraming, PromptsAreAnsweredOnlyWhenExact) {
  struct Prompt {
    QByteArray bytes;
    bool afterLine;  // the event follows a completed line
    bool answered;
  } cases[] = {{"ASTRAL\r", false, true},
               {"ASTRAL\r", true, false},
               {"$ASTRAL\r", true, true},
               {"ASTRALX\r", false, false},
               {"EARTHA\n", false, true}};
  for (const auto& p : cases) {
    FakeLink link;
    Main_Link().SerialFrameDone = p.afterLine;
    link.port.Feed(p.bytes);
    Assemble_NMEA_Sentence(Main_Link());
    // The expected answer is the six letters of the prompt without the dollar: "$ASTRAL\r" is
    // answered with "ASTRAL".
    EXPECT_EQ(link.port.written == p.bytes.mid(p.bytes.startsWith('$') ? 1 : 0, 6), p.answered) << p.bytes.constData();
    EXPECT_FALSE(Main_Link().SerialReplyReady);
  }
}

// The ready flag stays set throughout, so both later lines meet an unread reply: RING is dropped,
// while OK takes its place.
TEST(SerialFraming, FinalModemAnswersReplaceAnUnreadReplyOthersDoNot) {
  FakeLink link;
  link.port.Feed("\r\nCONNECT 9600\r\n");
  Assemble_Modem_Line(Main_Link());
  ASSERT_TRUE(Main_Link().SerialReplyReady);
  EXPECT_EQ(SerialReply, "CONNECT 9600");
  link.port.Feed("\r\nRING\r\n");
  Assemble_Modem_Line(Main_Link());
  EXPECT_EQ(SerialReply, "CONNECT 9600");
  link.port.Feed("\r\nOK\r\n");
  Assemble_Modem_Line(Main_Link());
  EXPECT_EQ(SerialReply, "OK");
}

// The echo of the command is already the pending reply and the answer still lies unframed in
// SerialRxBuffer. Asking for "OK" must go past the echo to the buffered line; an empty text
// accepts the first reply there is. A timeout and an abort both give an empty result.
TEST(SerialFraming, WaitSerialReplyFindsOkInTheBurstAfterTheEcho) {
  {
    FakeLink link;
    SerialReply = "AT+CGMR";
    Main_Link().SerialReplyReady = true;
    SerialRxBuffer = "\r\nOK\r\n";
    EXPECT_EQ(Wait_Serial_Reply(Main_Link(), 2, "OK"), "OK");
  }
  {
    FakeLink link;
    SerialReply = "AT+CGMR";
    Main_Link().SerialReplyReady = true;
    SerialRxBuffer = "\r\nOK\r\n";
    EXPECT_EQ(Wait_Serial_Reply(Main_Link(), 2, ""), "AT+CGMR");
  }
  {
    FakeLink link;
    const double start = link.clock.now;
    EXPECT_EQ(Wait_Serial_Reply(Main_Link(), 1.5f, "OK"), "");
    EXPECT_GT(link.clock.now - start, 1.5);
    EXPECT_LT(link.clock.now - start, 1.6);
  }
  {
    FakeLink link;
    // Raises the abort from inside the wait once the clock passes 1000.3; the wait must end within
    // the next 0.2 seconds, long before its limit of 10.
    link.clock.onEvents = [&] {
      if (link.clock.now > 1000.3) LinkAbortRequested = -1;
    };
    EXPECT_EQ(Wait_Serial_Reply(Main_Link(), 10, "OK"), "");
    EXPECT_LT(link.clock.now, 1000.5);
  }
}

// Zero is the result when nothing arrives, so a caller cannot tell a timeout from a received 00 by
// the value alone.
TEST(SerialFraming, ReadSerialByteGivesZeroAfterATenthOfASecond) {
  FakeLink link;
  const double start = link.clock.now;
  EXPECT_EQ(Read_Serial_Byte(), 0);
  EXPECT_NEAR(link.clock.now - start, 0.1, 0.02);
  link.port.Feed(Hex("7F"));
  EXPECT_EQ(Read_Serial_Byte(), 0x7F);
}

// Data bytes are logged in hex without a leading zero, so 0A appears as A. The first packet is
// good: 1A+02+0A+FF ends in 25, negated DB. In the second, 1A+01+05 = 20 calls for E0 but the
// stream holds 00, and the error line shows E0.
TEST(SerialFraming, ProtocolLogLinesOfAGarminPacketAndAChecksumError) {
  FakeLink link;
  ASSERT_TRUE(Open_Protocol_Log());
  link.port.Feed(Hex("10 1A 02 0A FF DB 10 03 10 1A 01 05 00 10 03"));
  Assemble_Garmin_Packet(Main_Link());
  // Plays the part of the reader taking the first reply, so the second packet does not meet an
  // unread one.
  Main_Link().SerialReplyReady = false;
  Assemble_Garmin_Packet(Main_Link());
  Close_Protocol_Log();
  QFile f(Protocol_Log_Path());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("Packet ID=1A : A FF  \r\nPacket ID=1A : 5  \r\nChecksum Error=E0\r\n"));
}

}  // namespace
