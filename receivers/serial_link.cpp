/*
 * Cuts the input of the main port into frames, byte by byte, and hands finished ones over as
 * SerialReply. What has been gathered lives in shared variables, so a frame may arrive over
 * several calls, but two framers must not be in the middle of a frame at once. A framer returns
 * after completing one frame and sets SerialFrameDone, on which the next call starts afresh.
 * Wait_Serial_Reply lets pending events run until a reply is ready, then clears SerialReplyReady
 * to let the next one in.
 */
#include "receivers/serial_link.h"


#include "platform/serial.h"
#include "receivers/link_clock.h"
#include "receivers/protocol_log.h"

ReceiveMode SerialReceiveMode = ReceiveMode::Nothing;
QByteArray SerialRxBuffer;
std::uint8_t SerialRxChecksum = 0;
std::array<std::uint8_t, 4> SerialPacketInfo{};
QByteArray SerialReply;

namespace {

SerialDevice* g_port = nullptr;

constexpr std::uint8_t DLE = 0x10;
constexpr std::uint8_t ETX = 0x03;

int Waiting() { return g_port ? g_port->InBufferCount() : 0; }
int Next_Byte() { return g_port ? g_port->Read_Byte() : -1; }

QString Hex(unsigned v) { return QString::number(v, 16).toUpper(); }

void Log_Packet(std::uint8_t id, const QByteArray& data) {
  if (!ProtocolLogOn) return;
  Write_Protocol_Log(QStringLiteral("Packet ID=") + Hex(id) + QStringLiteral(" : ") + Hex_Bytes(data) + QChar(' '));
}

void Log_Checksum_Error(unsigned expected) {
  if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("Checksum Error=") + Hex(expected));
}

// Common entry: a call after a completed frame starts clean. Returns the collecting flag.
bool Enter(SerialLink& link, bool withPacketInfo) {
  if (link.SerialFrameDone) {
    link.SerialFrameDone = false;
    SerialRxBuffer.clear();
    SerialRxChecksum = 0;
    if (withPacketInfo) SerialPacketInfo[0] = SerialPacketInfo[1] = 0;
    return false;
  }
  return true;
}

void Complete_Packet(SerialLink& link) {
  link.SerialFrameDone = true;
  // An unread reply is kept and this packet is lost; SerialFrameDone is set all the same, so the
  // next Enter clears the buffer.
  if (link.SerialReplyReady) return;
  SerialReply = SerialRxBuffer;
  SerialPacketInfo[3] = SerialPacketInfo[0];
  SerialPacketInfo[2] = SerialRxChecksum;
  link.SerialReplyReady = true;
}

void Reset_Packet() {
  SerialRxBuffer.clear();
  SerialRxChecksum = 0;
  SerialPacketInfo[0] = 0;
  SerialPacketInfo[1] = 0;
}

int Dtmf_Value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'D') return c - 'A' + 10;
  if (c == '*') return 14;
  if (c == '#') return 15;
  return -1;
}

QByteArray Raw_Tracker_Frame(std::uint8_t id, const QByteArray& data, std::uint8_t check) {
  QByteArray raw;
  raw.append(char(0x10)).append(char(0x03)).append(char(id)).append(char(std::uint8_t(data.size())));
  raw.append(data).append(char(check));
  return raw;
}

}  // namespace

SerialDevice* Main_Serial() { return g_port; }
void Set_Main_Serial(SerialDevice* port) { g_port = port; }

SerialLink& Main_Link() {
  static SerialLink link;
  return link;
}

// SerialPacketInfo[1] is the state: 0 awaits DLE, 1 the id, 2 the length, 3 the checksum, and from
// 4 on state - 3 data bytes are still to come. A length of 2 sets state 5, and two bytes bring it
// to 3. With id 6 and data 1, 2 the sum is 6 + 2 + 1 + 2 = 11, so the checksum must be 256 - 11 =
// 245.
void Assemble_Garmin_Packet(SerialLink& link) {
  Enter(link, true);
  // The second DLE of a stuffed pair is dropped.
  if (SerialPacketInfo[1] == 0) link.stuffing = false;
  while (Waiting() > 0) {
    const int got = Next_Byte();
    if (got < 0) break;
    const std::uint8_t b = std::uint8_t(got);
    std::uint8_t& state = SerialPacketInfo[1];
    if (state >= 2 && link.stuffing) {
      link.stuffing = false;
      // Dropped before it is counted or summed. When the last data byte is a DLE this happens in
      // state 3, so its double is not mistaken for the checksum.
      if (b == DLE) continue;  // the doubled DLE
    }
    bool again = true;
    while (again) {
      again = false;
      if (state == 0) {
        if (b == DLE) state = 1;
      } else if (state == 1) {
        if (b == DLE || b == ETX) {
          state = 0;
        } else {
          SerialPacketInfo[0] = b;
          state = 2;
        }
      } else if (state == 2) {
        // 253 + 3 would wrap to 0 in the one-byte state, so lengths from 253 on are refused.
        if (b >= 253) {
          state = 0;
        } else {
          state = std::uint8_t(b + 3);
          SerialRxChecksum = std::uint8_t(SerialRxChecksum + b);
          if (b == DLE) link.stuffing = true;
        }
      } else if (state >= 4) {
        SerialRxBuffer.append(char(b));
        SerialRxChecksum = std::uint8_t(SerialRxChecksum + b);
        state = std::uint8_t(state - 1);
        if (b == DLE) link.stuffing = true;
      } else {  // state 3: the checksum
        const std::uint8_t expected = std::uint8_t(-(SerialRxChecksum + SerialPacketInfo[0]));
        SerialRxChecksum = expected;
        Log_Packet(SerialPacketInfo[0], SerialRxBuffer);
        if (b == expected) {
          link.stuffing = false;
          Complete_Packet(link);
          return;
        }
        Log_Checksum_Error(expected);
        Reset_Packet();
        // The failed byte may be the DLE of the next packet. state refers to SerialPacketInfo[1],
        // which Reset_Packet has just zeroed, so the loop runs once more and ends.
        again = true;  // the same byte again, in state 0
      }
    }
  }
}

void Assemble_NMEA_Sentence(SerialLink& link) {
  bool collecting = Enter(link, false);
  while (Waiting() > 0) {
    const int got = Next_Byte();
    if (got < 0) break;
    const char c = char(got);
    if (c == '\r' || c == '\n') {
      if (ProtocolLogOn) Write_Protocol_Log(QString::fromLatin1(SerialRxBuffer));
      const QByteArray& line = SerialRxBuffer;
      if (line == "ASTRAL" || line == "EARTHA") {
        if (g_port) g_port->Output(line);
        if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("*** Sent ASTRAL/EARTHA to GPS"));
      } else if (line.size() > 3) {
        bool ok = false;
        const unsigned expected = QByteArray(line.right(2)).toUInt(&ok, 16);
        std::uint8_t computed = 0;
        // XOR of everything before the last three characters, "*" and two hexadecimal digits; the
        // leading $ was never stored. "AB*03" passes, as 41 xor 42 is 03.
        for (qsizetype i = 0; i < line.size() - 3; ++i) computed ^= std::uint8_t(line[i]);
        if (ok && expected == computed) {
          link.SerialFrameDone = true;
          if (!link.SerialReplyReady) {
            SerialReply = line;
            link.SerialReplyReady = true;
          }
          return;
        }
        Log_Checksum_Error(computed);
      }
      SerialRxBuffer.clear();
      SerialRxChecksum = 0;
      collecting = false;
    } else if (c == '$') {
      collecting = true;
    } else if (collecting) {
      SerialRxBuffer.append(c);
    }
  }
}

void Assemble_Modem_Line(SerialLink& link) {
  bool collecting = Enter(link, false);
  while (Waiting() > 0) {
    const int got = Next_Byte();
    if (got < 0) break;
    const char c = char(got);
    if (c == '\r' || c == '\n') {
      if (ProtocolLogOn) Write_Protocol_Log(QString::fromLatin1(SerialRxBuffer));
      if (!SerialRxBuffer.isEmpty()) {
        link.SerialFrameDone = true;
        static const char* const kFinal[] = {"OK", "ERROR", "VCON", "CERROR", "BUSY", "NO CARRIER"};
        if (!link.SerialReplyReady) {
          SerialReply = SerialRxBuffer;
          link.SerialReplyReady = true;
        } else {
          for (const char* f : kFinal)
            if (SerialRxBuffer == f) SerialReply = SerialRxBuffer;
        }
        SerialRxBuffer.clear();
        // Bytes that arrived behind this line go to SerialRxBuffer, where Wait_Serial_Reply splits
        // them at CR. It must do so before the next framing, since Enter clears the buffer.
        Flush_Serial_Input();
        return;
      }
      SerialRxBuffer.clear();
      SerialRxChecksum = 0;
      collecting = false;
    }
    if (c == '\n')
      collecting = true;
    else if (c != '\r' && collecting)
      SerialRxBuffer.append(c);
  }
}

// States 0 and 1 await two "#", 2 the id, 3 the length digit, 4 the checksum; above that, state -
// 4 data digits are still to come. Length digit 3 means six digits: (3 + 2) * 2 = 10, counted down
// to 4. Other characters are passed over without changing the state.
void Assemble_DTMF_Packet(SerialLink& link) {
  Enter(link, true);
  while (Waiting() > 0) {
    const int got = Next_Byte();
    if (got < 0) break;
    const int v = Dtmf_Value(got);
    if (v < 0) continue;
    std::uint8_t& state = SerialPacketInfo[1];
    if (state == 4) {
      Log_Packet(SerialPacketInfo[0], SerialRxBuffer);
      if (v == (SerialRxChecksum & 0x0F)) {
        Complete_Packet(link);
        return;
      }
      Log_Checksum_Error(SerialRxChecksum & 0x0F);
      Reset_Packet();
      continue;
    }
    if (state == 0) {
      state = v == 15 ? 1 : 0;
    } else if (state == 1) {
      state = v == 15 ? 2 : 0;
    } else if (state == 2) {
      SerialPacketInfo[0] = std::uint8_t(v);
      state = 3;
    } else if (state == 3) {
      state = std::uint8_t((v + 2) * 2);
    } else {  // 5 and above: data digits
      SerialRxBuffer.append(char(QByteArrayLiteral("0123456789ABCDEF")[v]));
      state = std::uint8_t(state - 1);
    }
    // state has already moved on, so the id is the first character in the XOR. The received
    // characters are combined, not their values; the check compares the low four bits.
    if (state > 2)
      SerialRxChecksum ^= std::uint8_t(got);
    else
      SerialRxChecksum = 0;
  }
}

// A frame is 10 03, id, length, data and check, the check being the XOR of id, length and data.
// The state is set to length + 4 and counted down to 4: id 5, length 1 and data 7 start at state 5
// and need the check 5 xor 1 xor 7 = 3.
void Assemble_Tracker_Frame(SerialLink& link) {
  Enter(link, true);
  while (Waiting() > 0) {
    const int got = Next_Byte();
    if (got < 0) break;
    const std::uint8_t b = std::uint8_t(got);
    std::uint8_t& state = SerialPacketInfo[1];
    if (state == 4) {
      Log_Packet(SerialPacketInfo[0], SerialRxBuffer);
      if (b == SerialRxChecksum) {
        link.SerialFrameDone = true;
        if (!link.SerialReplyReady) {
          SerialReply = SerialRxBuffer;
          SerialPacketInfo[3] = SerialPacketInfo[0];
          SerialPacketInfo[2] = SerialRxChecksum;
          link.SerialReplyReady = true;
        } else {
          // The unread reply is bare data unless its id is 255, so it is first wrapped as a raw
          // frame; from then on the reply is a run of whole frames and new ones are just appended.
          if (SerialPacketInfo[3] != 255)
            SerialReply = Raw_Tracker_Frame(SerialPacketInfo[3], SerialReply, SerialPacketInfo[2]);
          SerialReply += Raw_Tracker_Frame(SerialPacketInfo[0], SerialRxBuffer, b);
          SerialPacketInfo[3] = 255;
          SerialPacketInfo[2] = std::uint8_t(SerialPacketInfo[2] ^ b);
        }
        return;
      }
      Log_Checksum_Error(SerialRxChecksum);
      Reset_Packet();
      continue;
    }
    if (state == 0) {
      state = b == 0x10 ? 1 : 0;
    } else if (state == 1) {
      state = b == 0x03 ? 2 : 0;
    } else if (state == 2) {
      SerialPacketInfo[0] = b;
      state = 3;
    } else if (state == 3) {
      state = b >= 252 ? 0 : std::uint8_t(b + 4);
    } else {
      SerialRxBuffer.append(char(b));
      state = std::uint8_t(state - 1);
    }
    if (state > 2)
      SerialRxChecksum ^= b;
    else
      SerialRxChecksum = 0;
  }
}

void Flush_Serial_Input() {
  while (Waiting() > 0) {
    const int got = Next_Byte();
    if (got < 0) break;
    SerialRxBuffer.append(char(got));
  }
}

void Clear_Serial_Input() {
  if (g_port) g_port->Clear_Input();
}

std::uint8_t Read_Serial_Byte() {
  LinkClock& clock = Link_Clock();
  const double deadline = clock.Now() + 0.1;
  for (;;) {
    // Noted before the events run: if they last beyond the deadline, the port is still looked at
    // once more.
    const double noted = clock.Now();
    clock.Pending_Events();
    if (LinkAbortRequested) return 0;
    if (noted > deadline) return 0;
    if (Waiting() > 0) {
      const int got = Next_Byte();
      if (got >= 0) return std::uint8_t(got);
    }
    clock.Idle();
  }
}

QString Wait_Serial_Reply(SerialLink& link, float seconds, const QString& expected) {
  LinkClock& clock = Link_Clock();
  const double start = clock.Now();
  const QByteArray want = expected.toLatin1();
  bool matched = want.isEmpty();
  QByteArray result;
  for (;;) {
    clock.Pending_Events();
    // Worked out before the reply is looked at, so one that is ready at the time-out is still
    // taken.
    const bool stop = clock.Now() - start > double(seconds) || LinkAbortRequested;
    if (!link.SerialReplyReady && !stop) {
      clock.Idle();
      continue;
    }
    if (link.SerialReplyReady) {
      // A reply other than the expected one is discarded and the wait goes on.
      if (SerialReply == want || matched) {
        result = SerialReply;
        matched = true;
      }
      link.SerialReplyReady = false;
    }
    // Cuts the next non-empty line off the buffer, even after a match, and leaves it as the
    // pending reply. The CR and the character after it are removed: CR LF OK CR LF gives an empty
    // line, which is skipped, then "OK", and the buffer ends up empty.
    for (;;) {
      const qsizetype p = SerialRxBuffer.indexOf('\r');
      if (p < 0) break;
      QByteArray line = SerialRxBuffer.left(p);
      line.replace("\r", "").replace("\n", "");
      SerialRxBuffer = p + 2 <= SerialRxBuffer.size() ? SerialRxBuffer.mid(p + 2) : QByteArray();
      SerialReply = line;
      if (!line.isEmpty()) {
        link.SerialReplyReady = true;
        break;
      }
    }
    if (stop || matched) return QString::fromLatin1(result);
  }
}
