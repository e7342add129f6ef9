#pragma once
// What the Garmin transfers share: one packet sent or received over the window's link
// (serial or USB), the progress line.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "core/data.h"

class InterfaceGarmin;

namespace garmin {

// Sends one packet; true when the receiver took it (its ACK on serial, the write on USB).
bool Send_Packet(InterfaceGarmin& w, std::uint8_t id, const QByteArray& data);
// Sends one packet of an upload; false ends the upload. A failed write on USB ends it
// silently; a packet the serial receiver refused four times is lost, so the upload ends
// with `failure` ("Waypoints : IO Error!"...) reported and the abort flag set.
bool Send_Upload_Packet(InterfaceGarmin& w, std::uint8_t id, const QByteArray& data, const QString& failure);
// Receives one application packet; id 0 when nothing came in time.
void Receive_Packet(InterfaceGarmin& w, std::uint8_t& id, QByteArray& data);
// Empties the serial buffers before a transfer (nothing on USB).
void Clear_Link(InterfaceGarmin& w);
// A two-byte little-endian payload (a count, a command and its zero).
QByteArray Word(std::uint16_t value);
// "<what> i from n" of the window's progress line.
QString Progress_Line(int what, std::int32_t i, std::int32_t count);
// A UI text by number.
QString Ui(int n);
// Whether the window's current device is a mass-storage unit.
bool Is_Mass_Storage(const InterfaceGarmin& w);
// The protocol-log line of one received record.
void Log_Record(std::uint8_t id, const QByteArray& data);

}  // namespace garmin

namespace garmin {

// The route points at the end of the arrays, taken away for a download that appends track
// points, and put back after them with their records.
class RoutePointsAside {
 public:
  void Take();
  void Put_Back();

 private:
  std::vector<double> lat_, lon_;
  std::vector<float> altitude_;
  std::vector<std::int32_t> owner_, time_;
  std::vector<RouteStopInfo> stops_;
};

}  // namespace garmin
