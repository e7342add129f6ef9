#include "tracker/transfers/receive_handler.h"

#include <cmath>

#include "core/library.h"
#include "core/live_state.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "navigation/navigation_link.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "tracker/protocol/compact_report.h"
#include "tracker/protocol/link.h"
#include "tracker/protocol/messages.h"
#include "tracker/protocol/records.h"
#include "tracker/protocol/status.h"
#include "tracker/transfers/modem_tracker.h"
#include "tracker/transfers/remote_console.h"

namespace {

constexpr double kKnots = 0.514444444;

void Write_Port(const QByteArray& bytes) {
  TrackerSerialPort& p = Tracker_Serial_Port();
  if (p.Is_Open()) p.Write(bytes);
}

void To_Current_Datum() {
  if (CurrentDatum != 217) qlrlib::ConvDatum(&LiveFixLat, &LiveFixLon, 217, CurrentDatum);
}

bool In_Range() { return std::fabs(LiveFixLat) <= 90 && std::fabs(LiveFixLon) <= 180; }

void Remote_Status(int code, const QString& extra = QString()) {
  if (RemoteConsoleStatus* remote = Open_Remote_Console()) Show_Tracker_Status(code, remote->Status_Label(), extra);
}

// Decodes a report of id 19, 20, 41 or 90 into the live state; false for a record the
// decoder refuses.
bool Take_Record(std::uint8_t id, const QByteArray& data, std::int16_t& status, std::int32_t& speed) {
  double lat = LiveFixLat, lon = LiveFixLon;
  std::int32_t time = 0, serial = 0;
  float altitude = LiveAltitude;
  std::int16_t rawSpeed = 0;
  if (!Decode_Tracker_Record(id, data, lat, lon, time, altitude, rawSpeed, status, serial)) return false;
  LiveFixLat = lat;
  LiveFixLon = lon;
  LiveFixTime = time;
  LiveAltitude = altitude;
  speed = rawSpeed;
  TrackerReadings r = Live_Readings();
  if (id == 90)
    Decode_GSM_Network_Info(data, r);
  else
    Decode_Report_Status_Bytes(id, data, r);
  Take_Live_Readings(r);
  return true;
}

void Apply_Status(std::int16_t status) {
  TrackerReadings r = Live_Readings();
  Apply_Report_Status_Bits(status, r);
  Take_Live_Readings(r);
}

void Count_Report(bool text) {
  if (++TicksWithoutData <= 2) return;
  if (text)
    Write_Port("LACK\r\n");
  else
    Send_Realtime_Ack_Packet(0);
  TicksWithoutData = 0;
  if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("--->LACK Sent!"));
}

void Common_Tail() {
  if (!In_Range()) return;
  To_Current_Datum();
  LiveSpeed = float(LiveSpeed * kKnots);
  LiveFixNew = -1;
}

void Frames(std::uint8_t id, const QByteArray& data) {
  if (LiveTrackerModel == 1) {
    if (id == 18) {
      std::int16_t newTrack = 0, stop = 0;
      std::int32_t time = 0;
      if (!Decode_Compact_Report(data, LiveFixLat, LiveFixLon, time, newTrack, stop)) return;
      LiveFixTime = time;
      LiveSpeed = float(std::uint8_t(data[13]) * 256 + std::uint8_t(data[12]));
      LiveAltitude = float(std::uint8_t(data[15]) * 256 + std::uint8_t(data[14]));
      Count_Report(true);
      Common_Tail();
    } else if (id == 1 && !data.isEmpty()) {
      Remote_Status(std::uint8_t(data[0]));
    } else if (id == 40) {
      Show_Tracker_Info_Report(data);
    }
  } else if (LiveTrackerModel == 2) {
    if (id == 1 && !data.isEmpty()) {
      Handle_Command_Ack(std::uint8_t(data[0]));
    } else if (id == 20 || id == 41) {
      std::int16_t status = 0;
      std::int32_t speed = 0;
      if (!Take_Record(id, data, status, speed)) return;
      LiveSpeed = float(speed);
      LiveFixTime -= 60 * UtcOffsetMinutes;
      Apply_Status(status);
      Count_Report(false);
      Common_Tail();
    }
  }
}

int Hex_Pair(const QByteArray& r, qsizetype at) {
  if (at + 2 > r.size()) return -1;
  bool ok = false;
  const int v = r.mid(at, 2).toInt(&ok, 16);
  return ok ? v : -1;
}

void Position_Poll(const QByteArray& line) {
  if (!line.startsWith("+GETPOS: ")) return;
  const QByteArray r = line.mid(9);
  const qsizetype n = r.size();
  if (n == 0 || !r.startsWith("1003") || n % 2 != 0) return;
  const int id = Hex_Pair(r, 4), length = Hex_Pair(r, 6);
  if (id < 0 || length < 0 || length != n / 2 - 5) return;
  QByteArray data;
  for (qsizetype at = 8; at + 2 <= n - 2; at += 2) {
    const int b = Hex_Pair(r, at);
    if (b < 0) return;
    data.append(char(b));
  }
  SerialPacketInfo[3] = std::uint8_t(id);
  SerialReply = data;
  std::int16_t status = 0;
  std::int32_t speed = 0;
  if (!Take_Record(std::uint8_t(id), data, status, speed)) return;
  if (!In_Range()) return;
  To_Current_Datum();
  LiveSpeed = id == 90 ? float(speed / 36.0) : float(speed * kKnots);
  LiveFixTime -= 60 * UtcOffsetMinutes;
  Apply_Status(status);
  LiveFixNew = -1;
}

void Dtmf(const QByteArray& digits) {
  if (PendingDtmfCommand != 0) {
    Send_Console_Command(std::uint8_t(PendingDtmfCommand - 1));
    PendingDtmfCommand = 0;
  }
  switch (SerialPacketInfo[3]) {
    case 3: {
      double lat = 0, lon = 0;
      std::int32_t time = 0;
      float altitude = 0, speed = 0;
      Decode_Hex_Report(QString::fromLatin1(digits), lat, lon, time, altitude, speed);
      LiveFixLat = lat, LiveFixLon = lon, LiveFixTime = time, LiveAltitude = altitude, LiveSpeed = speed;
      if (!In_Range()) return;
      To_Current_Datum();
      LiveFixNew = -1;
      TicksWithoutData = 0;
      LiveSpeed = float(LiveSpeed * kKnots);
      break;
    }
    case 1: {
      const int code = Dtmf_Status(QString::fromLatin1(digits));
      Remote_Status(code < 0 ? 9999 : code);
      break;
    }
    case 4:
      Show_Tracker_Info_Report(digits);
      break;
    default:
      break;
  }
}

}  // namespace

void Receive_Tracker_Data() {
  if (!Main_Link().SerialReplyReady) return;
  const QByteArray reply = SerialReply;
  const ReceiveMode mode = SerialReceiveMode;
  const std::uint8_t id = SerialPacketInfo[3];
  Main_Link().SerialReplyReady = false;
  if (mode == ReceiveMode::TrackerFrames || mode == ReceiveMode::TrackerData)
    Frames(id, reply);
  else if (mode == ReceiveMode::DtmfData)
    Dtmf(reply);
  else if (mode == ReceiveMode::TrackerPolling)
    Position_Poll(reply);
}

void Send_Get_Position_AT_Command() {
  TrackerSerialPort& p = Tracker_Serial_Port();
  if (!p.Is_Open()) return;
  p.Set_Receive_Mode(ReceiveMode::TrackerPolling);
  Write_Port("AT+GETPOS\r\n");
}
