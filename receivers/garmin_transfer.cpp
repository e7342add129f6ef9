/*
 * Hides from the transfers whether the window talks over serial or USB: a send reports one true or
 * false, a receive gives one id and payload, and the link's own packets are filtered out on the
 * way. Send_Upload_Packet adds error reporting through the shared LinkAbortRequested flag.
 * RoutePointsAside works on the global point arrays, where route points lie behind the track
 * points: Take comes before a download that appends track points, Put_Back after it.
 */
#include "receivers/garmin_transfer.h"

#include "lang/texts.h"
#include "receivers/InterfaceGarmin.h"
#include "receivers/garmin_link.h"
#include "receivers/garmin_usb.h"
#include "receivers/garmin_mass_storage.h"
#include "receivers/garmin_routes.h"
#include "receivers/garmin_tracks.h"
#include "receivers/garmin_waypoints.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "platform/serial.h"

#include <QCheckBox>

namespace garmin {

QString Ui(int n) { return size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

bool Send_Packet(InterfaceGarmin& w, std::uint8_t id, const QByteArray& data) {
  if (w.UseUsb) return Send_USB_Packet(20, id, data, std::int32_t(data.size()));
  std::uint8_t answer = id;
  QByteArray copy = data;
  Send_Garmin_Packet(answer, copy);
  return answer == Pid_Ack_Byte;
}

bool Send_Upload_Packet(InterfaceGarmin& w, std::uint8_t id, const QByteArray& data, const QString& failure) {
  if (Send_Packet(w, id, data)) return true;
  // A set abort flag means the stop is already known, so no second message is reported.
  if (!w.UseUsb && !LinkAbortRequested) {
    LinkAbortRequested = -1;
    w.Report_Garmin_IO_Error(failure);
  }
  return false;
}

void Receive_Packet(InterfaceGarmin& w, std::uint8_t& id, QByteArray& data) {
  if (!w.UseUsb) {
    // A late link acknowledgement is no answer of the application.
    for (int k = 0; k < 4; ++k) {
      Receive_Garmin_Packet(id, data);
      if (id != Pid_Ack_Byte && id != Pid_Nak_Byte) return;
    }
    return;
  }
  // Transport packets (type 0) of the USB layer are not ours.
  for (int k = 0; k < 8; ++k) {
    std::uint8_t type = 0;
    std::int16_t pid = 0;
    std::int32_t size = 0;
    QByteArray bytes;
    Receive_USB_Packet(type, pid, size, bytes);
    // Nothing came at all: the locals are still zero, so the loop ends and the caller gets id 0
    // with a single zero byte.
    if (pid == 0 && size <= 0) break;
    if (type == 0) continue;
    id = std::uint8_t(pid);
    data = bytes.left(std::max<std::int32_t>(0, std::min<std::int32_t>(size, std::int32_t(bytes.size()))));
    return;
  }
  id = 0;
  data = QByteArray(1, 0);
}

void Clear_Link(InterfaceGarmin& w) {
  if (w.UseUsb) return;
  Clear_Serial_Input();
  if (SerialDevice* port = Main_Serial()) port->Clear_Output();
}

QByteArray Word(std::uint16_t value) {
  QByteArray b(2, 0);
  b[0] = char(value & 0xFF);
  b[1] = char(value >> 8);
  return b;
}

QString Progress_Line(int what, std::int32_t i, std::int32_t count) {
  return Ui(what) + u' ' + QString::number(i) + u' ' + Ui(507) + u' ' + QString::number(count);
}

bool Is_Mass_Storage(const InterfaceGarmin& w) {
  return w.UseUsb && UsbDevices[std::min<size_t>(UsbDeviceIndex, 3)].MassStorage == 1;
}

void Log_Record(std::uint8_t id, const QByteArray& data) {
  if (ProtocolLogOn)
    Write_Protocol_Log(QStringLiteral("ID = ") + QString::number(id) + QStringLiteral("  Length = ") +
                       QString::number(data.size()) + u' ');
}

void RoutePointsAside::Take() {
  const std::int32_t trackPoints = Track_Point_Count();
  // With 10 track points and PointCount 13, points 11 to 13 are copied with route stops 1 to 3,
  // and PointCount drops to 10. The zero owner written behind the last point marks the new end.
  for (std::int32_t i = trackPoints + 1; i <= PointCount; ++i) {
    const size_t k = size_t(i);
    lat_.push_back(PointLat[k]);
    lon_.push_back(PointLon[k]);
    altitude_.push_back(PointAltitude[k]);
    owner_.push_back(PointOwner[k]);
    time_.push_back(PointTime[k]);
    const size_t r = size_t(i - trackPoints);
    stops_.push_back(r < RouteStops.size() ? RouteStops[r] : RouteStopInfo{});
    PointOwner[k] = 0;
  }
  PointCount = trackPoints;
  PointOwner[size_t(PointCount) + 1] = 0;
}

void RoutePointsAside::Put_Back() {
  // PointCount now includes the downloaded track points, so the route points land behind them and
  // the stops are numbered from 1 again.
  const std::int32_t trackPoints = PointCount;
  for (size_t l = 0; l < owner_.size(); ++l) {
    ++PointCount;
    if (PointCount > PointGrowBound) Grow_Data_Arrays();
    const size_t k = size_t(PointCount);
    PointLat[k] = lat_[l];
    PointLon[k] = lon_[l];
    PointAltitude[k] = altitude_[l];
    PointOwner[k] = owner_[l];
    PointTime[k] = time_[l];
    const size_t r = size_t(PointCount - trackPoints);
    // RouteStops grows in steps, which keeps a spare element behind the one written.
    if (RouteStops.size() <= r + 1) RouteStops.resize(r + 31);
    RouteStops[r] = stops_[l];
  }
  PointOwner[size_t(PointCount) + 1] = 0;
  owner_.clear();
  lat_.clear();
  lon_.clear();
  altitude_.clear();
  time_.clear();
  stops_.clear();
}

}  // namespace garmin
