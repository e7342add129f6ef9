/*
 * Turns the newest packet, or an invented position when SimulationMode is on, into the shared
 * LiveFix, LiveSpeed and LiveAltitude values. Fetch_USB_PVT stores a USB packet in the same reply
 * variables the serial link uses, then calls Decode_PVT_Position, which consumes the reply and
 * passes it to Decode_PVT_Record. Both the record decoder and Simulation_Step set LiveFixNew as
 * their last act, so an early return announces no new fix.
 */
#include "navigation/pvt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "core/data.h"
#include "core/geodesic.h"
#include "core/library.h"
#include "core/live_state.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "navigation/navigation_link.h"
#include "receivers/garmin_device.h"
#include "receivers/garmin_usb.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"

namespace {

// Copies bytes because fields sit at unaligned offsets, such as a double at 18. There is no bounds
// check, so callers must first ensure that offset plus the size of T fits.
template <typename T>
T Get(const QByteArray& d, int offset) {
  T v{};
  std::memcpy(&v, d.constData() + offset, sizeof v);  // the record is little-endian, as is the host
  return v;
}

std::mt19937& Random() {
  static std::mt19937 r{std::random_device{}()};
  return r;
}
double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(Random()); }

// An index past the end selects the last entry.
const UsbDeviceRecord& Current_Unit() { return UsbDevices[std::min<size_t>(UsbDeviceIndex, UsbDevices.size() - 1)]; }
int Step_Of(double u) { return int(std::floor(3 * u - 1)); }

}  // namespace

bool Decode_PVT_Record(const QByteArray& data, char marker) {
  if (data.size() < 64) return false;
  const float alt = Get<float>(data, 0), epe = Get<float>(data, 4);
  const std::int16_t fixField = Get<std::int16_t>(data, 16);
  const double tow = Get<double>(data, 18), lat = Get<double>(data, 26), lon = Get<double>(data, 34);
  const float east = Get<float>(data, 42), north = Get<float>(data, 46), msl = Get<float>(data, 54);
  const std::int16_t leap = Get<std::int16_t>(data, 58);
  const std::int32_t wnDays = Get<std::int32_t>(data, 60);
  // Checked before any live value is written, so a rejected record leaves the previous fix intact.
  if (!std::isfinite(lat) || !std::isfinite(lon) || !std::isfinite(tow)) return false;
  if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("ID = 51  Length = 64"));
  double la = lat * 180 / 3.14159265358979, lo = lon * 180 / 3.14159265358979;
  if (CurrentDatum != 217) qlrlib::ConvDatum(&la, &lo, 217, CurrentDatum);
  LiveFixLat = la;
  LiveFixLon = lo;
  LiveAccuracy = epe / 2;
  LiveAltitude = alt + msl;
  LiveSpeed = std::sqrt(east * east + north * north);
  int fix = std::uint8_t(fixField & 0xFF);
  // With marker '2' a field of 3 becomes 2 and selects text 312; 0 stays 0. A value above 5 keeps
  // the previous status text.
  if (fix > 0 && marker == '2') fix -= 1;
  static const int kStatus[] = {311, 327, 312, 313, 314, 315};
  if (fix >= 0 && fix <= 5) LiveFixStatusText = UI_Text(kStatus[fix]);
  // UTC seconds from 1989-12-31, made local; a time out of the 32-bit range gives none.
  const double t = double(wnDays) * 86400.0 + std::floor(tow) - leap - UtcOffsetMinutes * 60.0;
  // For example, 7000 days, tow 3600.7, leap 13 and an offset of -120 minutes give 604800000 +
  // 3600 - 13 + 7200 = 604810787.
  LiveFixTime = t > 0 && t <= 2147483647.0 ? std::int32_t(t) : Nav_Local_Clock_Seconds();
  LiveFixNew = -1;
  return true;
}

void Decode_PVT_Position() {
  if (SimulationMode) return Simulation_Step();
  if (!Main_Link().SerialReplyReady) return;
  const QByteArray reply = SerialReply;
  const std::uint8_t id = SerialPacketInfo[3];
  // Cleared before the id test, so a packet of another kind is consumed too and is not examined
  // again next tick.
  Main_Link().SerialReplyReady = false;
  if (id != 51) return;
  Decode_PVT_Record(reply.left(64), char(Current_Unit().PvtFixOffset));
}

void Fetch_USB_PVT() {
  if (Current_Unit().Handle == 0 || Current_Unit().Handle == -1) return;
  std::uint8_t type = 0;
  std::int16_t id = 0;
  std::int32_t size = 0;
  QByteArray data;
  if (!Receive_USB_Packet_Async(type, id, size, data) || size <= 0) return;
  if (data.size() > size) data.truncate(size);
  if (data.isEmpty()) return;
  SerialPacketInfo[3] = std::uint8_t(id & 0xFF);
  SerialReply = data;
  Main_Link().SerialReplyReady = true;
  // Resets the serial framing state, so no half-received frame or checksum carries over past this
  // packet.
  SerialPacketInfo[0] = SerialPacketInfo[1] = 0;
  Main_Link().SerialFrameDone = false;
  SerialRxBuffer.clear();
  SerialRxChecksum = 0;
  Decode_PVT_Position();
}

void Simulation_Step() {
  std::int32_t j = 0;
  if (SelectedPointCount > 2) {
    // The cursor is a 1-based place in the selection and wraps: with three points it runs 1, 2, 3,
    // 1.
    SimulationCursor += 1;
    if (SimulationCursor > SelectedPointCount) SimulationCursor = 1;
    const size_t at = size_t(SimulationCursor);
    j = at < SelectedPoints.size() ? SelectedPoints[at] : 0;
    if (j < 1 || j > PointCount) return;
    LiveFixLat = PointLat[size_t(j)];
    LiveFixLon = PointLon[size_t(j)];
    LiveAccuracy = 0;
    LiveAltitude = PointAltitude[size_t(j)];
    LiveFixTime = PointTime[size_t(j)] != 0 ? PointTime[size_t(j)] - UtcOffsetMinutes * 60 : Nav_Local_Clock_Seconds();
  } else {
    // Here the cursor is an angle in radians. It turns back once it reaches 6, and again just
    // below -5, where floor first gives -6. Steps of 1/50 of the view per 0.1 radian trace a
    // circle with a radius of about a fifth of the view.
    const double step = std::floor(SimulationCursor);
    if (step == -6) SimulationAngleStep = 0.1;
    if (step == 6) SimulationAngleStep = -0.1;
    LiveFixLat += (ViewLatMax - ViewLatMin) * std::sin(SimulationCursor) / 50;
    LiveFixLon += (ViewLonMax - ViewLonMin) * std::cos(SimulationCursor) / 50;
    SimulationCursor += SimulationAngleStep;
    LiveAccuracy = 6;
    LiveAltitude = float(100 * std::sin(SimulationCursor) + 1000);
    LiveFixTime = Nav_Local_Clock_Seconds();
  }
  if (LiveFixLat > 90) LiveFixLat -= 180;
  if (LiveFixLat < -90) LiveFixLat += 180;
  if (LiveFixLon > 180) LiveFixLon -= 360;
  if (LiveFixLon < -180) LiveFixLon += 360;
  LiveFixStatusText = UI_Text(326);
  double d = 0;
  Point_Distance(PreviousLiveLon, PreviousLiveLat, LiveFixLon, LiveFixLat, d);
  double t = 0;
  if (j > 1) t = double(PointTime[size_t(j)]) - PointTime[size_t(j - 1)];
  // Circle mode leaves j at 0, so the interval comes from NavSimulationSpeed in milliseconds: 500
  // gives 0.5 s. Points with equal times use it too, avoiding a division by zero.
  if (t == 0) t = NavSimulationSpeed / 1000.0;
  LiveSpeed = t != 0 ? float(std::fabs(d / t)) : 0;
  if (LiveFixTime % 4 == 1) {
    for (size_t i = 1; i <= 32; ++i) {
      auto& s = SatelliteTable[i];
      // Zero is left alone, so a satellite without signal stays that way.
      if (s.signal == 0) continue;
      int v = s.signal + Step_Of(Uniform());
      // Reflects the walk at its limits: 51 becomes 49 and 29 becomes 31.
      if (v > 50) v -= 2;
      else if (v < 30) v += 2;
      s.signal = std::uint8_t(std::clamp(v, 1, 255));
    }
    int g = GsmSignalLevel + 5 * Step_Of(Uniform());
    if (g > 30) g -= 5;
    else if (g < 5) g += 5;
    GsmSignalLevel = std::uint8_t(std::clamp(g, 0, 99));
    double u = Uniform();
    AccelerometerAxes[3] = float(1 - u / 10);
    // Derived from axis 3 so both move together: 1.0 gives 0.4, and 0.9 gives -0.4.
    AccelerometerAxes[2] = float((AccelerometerAxes[3] - 0.95) * 8);
    u = Uniform();
    AccelerometerAxes[1] = float((2 * u - 1) / 4);
    EngineRpm = std::int16_t(std::floor((Uniform() - 0.5) * 100) + 3000);
    BackupBatteryVolts = float(Uniform() / 100 + 4.1);
  }
  LiveFixNew = -1;
}
