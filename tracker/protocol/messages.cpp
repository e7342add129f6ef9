#include "tracker/protocol/messages.h"

#include <QByteArray>

#include "core/platform_routines.h"
#include "core/variables.h"
#include "platform/ansi.h"
#include "tracker/protocol/frame.h"
#include "tracker/protocol/link.h"

namespace {

// Frame data, little-endian; values take the low bytes of what they are given.
class Data {
 public:
  Data& u8(std::int64_t v) {
    bytes_.append(char(std::uint8_t(v & 0xFF)));
    return *this;
  }
  Data& u16(std::int64_t v) { return u8(v).u8(v >> 8); }
  Data& u32(std::int64_t v) { return u16(v).u16(v >> 16); }
  Data& text(const QByteArray& t) {
    bytes_.append(t);
    return *this;
  }
  const QByteArray& bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
};

bool send(std::int32_t socket, std::uint8_t id, const QByteArray& data = {}) {
  QByteArray frame = Make_Tracker_Frame(id, data);
  if (frame.isEmpty()) return false;  // more than a frame holds
  return Send_Tracker_Frame(socket, frame, true);
}

// The first count characters of a text as ANSI bytes.
QByteArray ansiLeft(const QString& text, qsizetype count) { return ansi::fromUnicode(text.left(count)); }

// The six password bytes scrambled, or false when the password is not six characters.
bool passwordBytes(const QString& password, QByteArray& out) {
  if (password.size() != 6) return false;
  const QByteArray raw = ansi::fromUnicode(password);
  std::array<std::uint8_t, 6> b{};
  for (int i = 0; i < 6; ++i) b[size_t(i)] = std::uint8_t(raw[i]);
  Scramble_Tracker_Password(b, TrackerPasswordKey);
  out = QByteArray(reinterpret_cast<const char*>(b.data()), 6);
  return true;
}

bool sendPassword(std::int32_t socket, std::uint8_t id, const QString& password) {
  QByteArray data;
  if (!passwordBytes(password, data)) return false;
  return send(socket, id, data);
}

// After the end of a transfer on a modem call, position reports reach the receive handler
// again.
void resumeReportHandling() {
  TrackerSerialPort& port = Tracker_Serial_Port();
  if (port.Receive_Mode() == ReceiveMode::TrackerFrames) port.Set_Receive_Mode(ReceiveMode::TrackerData);
}

}  // namespace

void Scramble_Tracker_Password(std::array<std::uint8_t, 6>& bytes, std::uint8_t key) {
  bytes[0] ^= key;
  for (size_t i = 1; i < bytes.size(); ++i) bytes[i] ^= bytes[i - 1];
}

void Unscramble_Tracker_Password(std::array<std::uint8_t, 6>& bytes, std::uint8_t key) {
  for (size_t i = bytes.size() - 1; i > 0; --i) bytes[i] ^= bytes[i - 1];
  bytes[0] ^= key;
}

bool Send_Keep_Alive_Packet(std::int32_t socket) { return send(socket, 1); }
bool Send_Realtime_Ack_Packet(std::int32_t socket, std::uint8_t data) { return send(socket, 1, Data().u8(data).bytes()); }
bool Send_Report_Interval_Packet(std::int32_t socket) { return send(socket, 3, Data().u16(GprsBroadcastRate).bytes()); }
bool Send_Disconnect_Packet(std::int32_t socket) { return send(socket, 4); }
bool Send_Debug_Mode_Packet(std::int32_t socket, std::int32_t level) { return send(socket, 29, Data().u8(level).bytes()); }

bool Send_Serial_Number_Packet(std::int32_t socket, std::int32_t first, std::int32_t second) {
  return send(socket, 31, Data().u32(first).u32(second).bytes());
}

bool Send_Log_Request_Packet(std::int32_t socket, std::int32_t count, std::int32_t start, std::int32_t end) {
  return send(socket, 32, Data().u32(count).u32(start).u32(end).u16(-std::int32_t(UtcOffsetMinutes)).bytes());
}

bool Send_POI_Request_Packet(std::int32_t socket) { return send(socket, 48); }
bool Send_PND_Info_Request_Packet(std::int32_t socket) { return send(socket, 162); }
bool Send_Plain_Command_Packet(std::int32_t socket, std::int32_t id) { return send(socket, std::uint8_t(id & 0xFF)); }

bool Send_Relay_Key_Packet(std::int32_t socket, std::int32_t key) {
  if (key < 1 || key > 8) return false;
  return Send_Plain_Command_Packet(socket, 65 + key);
}

bool Send_Logger_Config_Packet(std::int32_t socket, std::int32_t first, std::int32_t second) {
  return send(socket, 11, Data().u16(first).u16(second).bytes());
}
bool Send_Web_Port_Packet(std::int32_t socket, std::int32_t port) { return send(socket, 39, Data().u16(port).bytes()); }
bool Send_RTN_Rate_Packet(std::int32_t socket, std::int32_t rate) { return send(socket, 43, Data().u8(rate).bytes()); }
bool Send_Band_Packet(std::int32_t socket, std::int32_t band) { return send(socket, 44, Data().u8(band).bytes()); }
bool Send_Shutdown_Packet(std::int32_t socket, std::int32_t value) { return send(socket, 47, Data().u16(value).bytes()); }
bool Send_Time_Difference_Packet(std::int32_t socket, std::int32_t value) {
  return send(socket, 92, Data().u16(value).bytes());
}
bool Send_Odometer_Packet(std::int32_t socket, std::int32_t value) { return send(socket, 82, Data().u32(value).bytes()); }
bool Send_Hourmeter_Packet(std::int32_t socket, std::int32_t first, std::int32_t second) {
  return send(socket, 85, Data().u32(first).u32(second).bytes());
}

bool Send_Sensor_Counter_Packet(std::int32_t socket, const std::array<std::int32_t, 7>& counters) {
  Data d;
  for (std::int32_t c : counters) d.u32(c);
  return send(socket, 86, d.bytes());
}

bool Send_External_Device_Packet(std::int32_t socket, std::int32_t device) {
  return send(socket, 45, Data().u8(device).bytes());
}

bool Send_Web_Server_Packet(std::int32_t socket, std::int32_t part, std::int32_t mode, std::int32_t port,
                            const QString& host, const QString& page) {
  const bool second = (mode & 0x80) != 0;
  if (part == 0) {
    const QByteArray h = ansi::fromUnicode(host);
    if (h.size() > kTrackerFrameMaxData - 4) return false;
    return send(socket, second ? 83 : 14, Data().u8(mode & 0x7F).u16(port).text(h).u8(0).bytes());
  }
  if (part == 1) {
    const QByteArray p = ansi::fromUnicode(page);
    if (p.size() > kTrackerFrameMaxData - 1) return false;
    return send(socket, second ? 84 : 15, Data().text(p).u8(0).bytes());
  }
  return false;
}

bool Send_SMS_Phone_Packet(std::int32_t socket, const QString& phone) { return send(socket, 23, ansiLeft(phone, 250)); }

bool Send_SMS_Text_Packet(std::int32_t socket, std::int32_t slot, const QString& text) {
  return send(socket, 24, Data().u8(slot).text(ansiLeft(text, 120)).bytes());
}

bool Send_SMS_Limit_Packet(std::int32_t socket, std::int32_t value) { return send(socket, 25, Data().u16(value).bytes()); }

bool Send_Sensor_Config_Packet(std::int32_t socket, const std::array<std::int32_t, 9>& settings) {
  Data d;
  for (size_t i = 1; i <= 8; ++i) d.u8(settings[i]);
  return send(socket, 26, d.bytes());
}

bool Send_General_Config_Packet(std::int32_t socket, std::int32_t flags, std::int32_t a, std::int32_t b,
                                std::int32_t c, std::int32_t d) {
  return send(socket, 46, Data().u8(flags).u16(a).u16(b).u16(c).u16(d).bytes());
}

bool Send_Web_Method_Packet(std::int32_t socket, std::int32_t method, std::int32_t points, std::int32_t recovery) {
  return send(socket, 87, Data().u8(method).u16(points).u16(recovery).bytes());
}

bool Send_ADC_Config_Packet(std::int32_t socket, std::int32_t first, std::int32_t second) {
  return send(socket, 88, Data().u16(first).u16(second).bytes());
}

bool Send_Speed_Alarm_Packet(std::int32_t socket, std::int32_t first, std::int32_t second, std::int32_t third,
                             std::int32_t fourth) {
  return send(socket, 89, Data().u8(first).u8(third).u8(fourth).u16(second).bytes());
}

bool Send_Config_Block_Request_Packet(std::int32_t socket, std::int32_t selector) {
  return send(socket, 8, Data().u8(selector).bytes());
}

bool Send_Password_Packet(std::int32_t socket, const QString& password) { return sendPassword(socket, 17, password); }
bool Send_Login_Packet(std::int32_t socket, const QString& password) { return sendPassword(socket, 27, password); }

bool Send_GPRS_Settings_Packet(std::int32_t socket, const QString& apn, const QString& user, const QString& password) {
  const QByteArray a = ansi::fromUnicode(apn), u = ansi::fromUnicode(user), p = ansi::fromUnicode(password);
  if (a.size() + u.size() + p.size() > kTrackerFrameMaxData - 3) return false;
  return send(socket, 28, Data().u8(a.size()).u8(u.size()).u8(p.size()).text(a).text(u).text(p).bytes());
}

bool Send_Login_Server_Packet(const QString& password, const QString& address, std::int32_t port) {
  QByteArray data;
  if (!passwordBytes(password, data)) return false;
  // Most significant byte = first octet; stored low byte first.
  const std::uint32_t ip = std::uint32_t(Parse_IPv4(address));
  data.append(Data().u32(ip).u16(port).bytes());
  return send(0, 22, data);
}

bool Send_Jammer_Config_Packet(std::int32_t socket, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  return send(socket, 95, Data().u8(a).u8(b).u8(c).u8(d).bytes());
}

bool Send_Tacho_Config_Packet(std::int32_t socket, std::int32_t mode, std::int32_t second, std::int32_t third) {
  return send(socket, 93, Data().u8(mode).u8(second).u16(third).bytes());
}

bool Send_Accel_Config_Packet(std::int32_t socket, const std::array<std::int32_t, 5>& values) {
  Data d;
  for (std::int32_t v : values) d.u16(v);
  return send(socket, 94, d.bytes());
}

bool Send_Accel_Calibration_Packet(std::int32_t socket) { return send(socket, 96, Data().u16(0xFFFF).bytes()); }

bool Send_Transfer_End_Packet(const TrackerConsoleHost& console) {
  QByteArray frame = Make_Tracker_Frame(36);
  const bool sent = Send_By_Link_Kind(console, frame);
  if (console.ConsoleLinkKind == 2) resumeReportHandling();
  return sent;
}

bool Send_Config_End_Packet(const TrackerConsoleHost& console) {
  if (console.ConsoleLinkKind == 1) {
    QByteArray frame = Make_Tracker_Frame(10);
    return Send_Serial_Frame(frame, false);
  }
  if (console.ConsoleLinkKind == 2) resumeReportHandling();
  return false;
}

bool Send_POI_Upload_End_Packet(const TrackerConsoleHost& console, std::uint16_t value) {
  QByteArray frame = Make_Tracker_Frame(52, Data().u16(value).bytes());
  return Send_By_Link_Kind(console, frame);
}

bool Send_Firmware_End_Packet(const TrackerConsoleHost& console, std::uint16_t blocks, std::uint8_t xorByte,
                              std::uint32_t crc) {
  QByteArray frame = Make_Tracker_Frame(60, Data().u16(blocks).u8(xorByte).u32(crc).bytes());
  return Send_By_Link_Kind(console, frame);
}
