#include "tracker/protocol/frame.h"

#include "receivers/serial_link.h"

namespace {

bool carriesSecret(std::uint8_t id) { return id == 17 || id == 22 || id == 27 || id == 28; }

}  // namespace

std::uint8_t Tracker_Frame_Check(QByteArrayView frame) {
  std::uint8_t check = 0;
  for (qsizetype i = 2; i + 1 < frame.size(); ++i) check ^= std::uint8_t(frame[i]);
  return check;
}

void Set_Tracker_Frame_Check(QByteArray& frame) {
  if (frame.size() < 5) return;
  frame[frame.size() - 1] = char(Tracker_Frame_Check(frame));
}

QByteArray Make_Tracker_Frame(std::uint8_t id, QByteArrayView data) {
  if (data.size() > kTrackerFrameMaxData) return {};
  QByteArray frame;
  frame.reserve(data.size() + 5);
  frame.append(kTrackerFrameStart, 2);
  frame.append(char(id));
  frame.append(char(data.size()));
  frame.append(data.data(), data.size());
  frame.append('\0');
  Set_Tracker_Frame_Check(frame);
  return frame;
}

bool Take_Tracker_Packet(QByteArray& reply, QByteArray& data, std::uint8_t& id) {
  const qsizetype p = reply.indexOf(QByteArrayView(kTrackerFrameStart, 2));
  const qsizetype total = reply.size();
  // 0-based p: the id is at p + 2, the length at p + 3, the data from p + 4.
  if (p < 0 || p + 3 >= total) {
    reply.clear();
    data.clear();
    id = 0;
    return false;
  }
  const std::uint8_t n = std::uint8_t(reply[p + 3]);
  const qsizetype checkAt = p + 4 + n;
  if (checkAt >= total) {  // the check byte has not arrived
    reply.clear();
    data.clear();
    id = 0;
    return false;
  }
  id = std::uint8_t(reply[p + 2]);
  data = reply.mid(p + 4, n);
  // Cutting from the front moves the start of the unshared buffer, so a long chain of
  // frames costs time in proportion to its length.
  reply.remove(0, checkAt + 1);
  return !reply.isEmpty();
}

bool Take_Tracker_Packet(QByteArray& data, std::uint8_t& id) { return Take_Tracker_Packet(SerialReply, data, id); }

QByteArray Tracker_Frame_Log_Text(QByteArrayView frame) {
  QByteArray text;
  text.reserve(frame.size() * 3);
  const bool mask = frame.size() >= 5 && carriesSecret(std::uint8_t(frame[2]));
  for (qsizetype i = 0; i < frame.size(); ++i) {
    if (i) text.append(' ');
    if (mask && i >= 4) {  // the check would give away the XOR of the secret
      text.append("**");
    } else {
      static const char digits[] = "0123456789ABCDEF";
      const std::uint8_t b = std::uint8_t(frame[i]);
      text.append(digits[b >> 4]);
      text.append(digits[b & 15]);
    }
  }
  return text;
}
