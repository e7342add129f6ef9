/*
 * Runs the Garmin serial packet code against an in-memory port and clock and compares the exact
 * bytes on the wire. Send_Garmin_Packet and Receive_Garmin_Packet take id and data by reference
 * and hand the result back in them. Tests that use the port create a FakeLink first, because it
 * installs the port and clock and clears the shared receive state. Answers are fed from onWrite,
 * inside the write itself, so they are waiting when the code starts to read.
 */
#include <gtest/gtest.h>

#include "fake_port.h"
#include "support/program_notices.h"
#include "receivers/garmin_ids.h"
#include "receivers/garmin_link.h"

namespace {

// The payload is the acknowledged id as two bytes, low byte first. Id 16 is 0x10, so it is doubled
// on the wire but summed once: 06 + 02 + 10 + 00 is 18, and its negative is E8.
TEST(GarminLink, AckAndNakAreByteExact) {
  FakeLink link;
  Send_Garmin_Ack(16);
  EXPECT_EQ(link.port.written.toHex(' '), "10 06 02 10 10 00 e8 10 03");
  link.port.written.clear();
  Send_Garmin_Nak(1);
  EXPECT_EQ(link.port.written.toHex(' '), "10 15 02 01 00 e8 10 03");
}

// The checksum is the negated byte sum of id, size and data, before doubling. For id 0xF0 with no
// data it is 0x10, so the checksum itself is doubled.
TEST(GarminLink, FramesDoubleEveryDleOfSizeDataAndChecksum) {
  struct Case {
    std::uint8_t id;
    QByteArray data;
    const char* wire;
  } cases[] = {
      {10, Hex("07 00"), "10 0a 02 07 00 ed 10 03"},
      {35, Hex("10 01"), "10 23 02 10 10 01 ca 10 03"},
      {0x0A, QByteArray(16, '\x01'), "10 0a 10 10 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 d6 10 03"},
      {0xDE, Hex("00"), "10 de 01 00 21 10 03"},
      {0xEF, Hex(""), "10 ef 00 11 10 03"},
      {0xE0, Hex(""), "10 e0 00 20 10 03"},
      {0xF0, Hex(""), "10 f0 00 10 10 10 03"},
  };
  for (const auto& c : cases) EXPECT_EQ(Garmin_Frame(c.id, c.data).toHex(' '), c.wire) << int(c.id);
}

// A receiver that acknowledges the n-th copy of what it is sent, or never.
struct Acker {
  FakeLink& link;
  int ackOn;
  int seen = 0;
  void Install() {
    // The hook keeps a pointer to this Acker, so the object must stay in place while the port can
    // still write.
    link.port.onWrite = [this](const QByteArray& bytes) {
      if (bytes.at(1) == 6 || bytes.at(1) == 21) return;  // our own ACK and NAK
      // The canned ACK names id 0x0A, so this helper suits only packets with id 10.
      if (++seen == ackOn) link.port.Feed(Hex("10 06 02 0A 00 EE 10 03"));
    };
  }
};

TEST(GarminLink, AnAckToTheFourthSendSucceedsSilenceGivesFourSendsAndIdZero) {
  ProgramNotices notices;  // silence shows message 1
  {
    FakeLink link;
    Acker acker{link, 4};
    acker.Install();
    std::uint8_t id = 10;
    QByteArray data = Hex("07 00");
    Send_Garmin_Packet(id, data);
    EXPECT_EQ(id, 6);
    // An ACK changes the id to 6, but its own payload, 0A 00, does not replace the data.
    EXPECT_EQ(data, Hex("07 00"));
    EXPECT_EQ(acker.seen, 4);
  }
  {
    FakeLink link;
    Acker acker{link, 99};
    acker.Install();
    std::uint8_t id = 10;
    QByteArray data = Hex("07 00");
    const double start = link.clock.now;
    Send_Garmin_Packet(id, data);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(data, Hex("00"));
    EXPECT_EQ(acker.seen, 4);
    // Four waits of 3 s, each ending with the read that found the time up.
    EXPECT_GE(link.clock.now - start, 12.0);
    // A fifth wait of 3 s would reach 15 s and fail here.
    EXPECT_LT(link.clock.now - start, 13.5);
  }
}

TEST(GarminLink, ABadChecksumIsNakedAndTheRepeatTaken) {
  FakeLink link;
  link.port.Feed(Hex("10 23 02 10 10 01 00 10 03"));  // wrong checksum
  int naks = 0;
  link.port.onWrite = [&](const QByteArray& bytes) {
    // Only the NAK is answered. It carries id 1, not the 35 of the damaged packet.
    if (bytes == Hex("10 15 02 01 00 E8 10 03")) {
      ++naks;
      link.port.Feed(Hex("10 23 02 10 10 01 CA 10 03"));
    }
  };
  std::uint8_t id = 0;
  QByteArray data;
  Receive_Garmin_Packet(id, data);
  EXPECT_EQ(naks, 1);
  EXPECT_EQ(id, 35);
  EXPECT_EQ(data, Hex("10 01"));
  EXPECT_EQ(link.port.writes.back().toHex(' '), "10 06 02 23 00 d5 10 03");
}

TEST(GarminLink, ProductDataWithoutAnAckAreTheAnswerAndADoubledDleStartsNothing) {
  FakeLink link;
  // The length 28 takes in the text's closing NUL. The first four bytes are 130 and 260, low byte
  // first: the product id and version 2.60.
  const QByteArray product = Hex("82 00 04 01") + QByteArray("eTrex Software Version 2.60", 28);
  link.port.onWrite = [&](const QByteArray& bytes) {
    if (bytes.at(1) == char(Pid_Product_Rqst)) link.port.Feed(Hex("10 10") + Garmin_Frame(255, product));
  };
  std::uint8_t id = Pid_Product_Rqst;
  QByteArray data = Hex("20");
  Send_Garmin_Packet(id, data);
  EXPECT_EQ(id, 255);
  EXPECT_EQ(data, product);
}

TEST(GarminLink, AbortEndsTheSendAtOnceLeavingIdAndData) {
  FakeLink link;
  // The hook runs when the send first lets events through, after the first write, so a single
  // write proves there was no resend.
  link.clock.onEvents = [&] { LinkAbortRequested = -1; };
  std::uint8_t id = 10;
  QByteArray data = Hex("08 00");
  Send_Garmin_Packet(id, data);
  EXPECT_EQ(id, 10);
  EXPECT_EQ(data, Hex("08 00"));
  EXPECT_EQ(link.port.writes.size(), 1u);
}

TEST(GarminIds, L002AfterL001KeepsTheIdsL002Lacks) {
  GarminPacketIds p;
  Load_Packet_Ids(p, 2);
  EXPECT_EQ(p.Pid_Trk_Data, 0);
  EXPECT_EQ(p.Pid_Rte_Link_Data, 0);
  EXPECT_EQ(p.Pid_Trk_Hdr, 0);
  EXPECT_EQ(p.Pid_Wpt_Data, 43);
  EXPECT_EQ(p.Pid_Records, 35);
  // Loading overwrites the ids a protocol has and leaves the rest, so the result depends on what
  // was loaded before: 34, 98 and 99 survive from L001.
  Load_Packet_Ids(p, 1);
  Load_Packet_Ids(p, 2);
  EXPECT_EQ(p.Pid_Trk_Data, 34);
  EXPECT_EQ(p.Pid_Rte_Link_Data, 98);
  EXPECT_EQ(p.Pid_Trk_Hdr, 99);
  EXPECT_EQ(p.Pid_Command_Data, 11);
  GarminCommandIds c;
  Load_Command_Ids(c, 1);
  EXPECT_EQ(c.Cmnd_Transfer_Wpt, 21);
  EXPECT_EQ(c.Cmnd_Turn_Off_Pwr, 26);
  EXPECT_EQ(c.Cmnd_Start_Pvt_Data, 0);
  Load_Command_Ids(c, 0);
  EXPECT_EQ(c.Cmnd_Start_Pvt_Data, 49);
  EXPECT_EQ(c.Cmnd_Turn_Off_Pwr, 8);
}

}  // namespace
