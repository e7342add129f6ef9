/*
 * Moves routes between memory and a Garmin unit over its link, or hands the job to the mass
 * storage transfer. Route points share the point arrays with tracks and lie after the last track
 * point; an owner number above RouteOwnerBase tells the route, while names, symbols and styles
 * stand in RouteStops. Sending announces a record count and puts a header before the first point
 * of a route. Receiving appends at the end of the arrays under new owner numbers, with steps that
 * fold or drop points left alone in a route.
 */
#include "receivers/garmin_routes.h"

#include "core/data.h"
#include "core/library.h"
#include "core/text.h"
#include "core/variables.h"
#include "platform/ansi.h"
#include "receivers/InterfaceGarmin.h"
#include "receivers/garmin_mass_storage.h"
#include "receivers/garmin_transfer.h"
#include "receivers/garmin_waypoints.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>

namespace garmin {

namespace {
// A zero byte ends a name in the records, so a character that converts to 0 becomes a blank;
// otherwise it would cut the name short for the reader.
QByteArray nameBytes(const QString& text) {
  QString t = text.toUpper();
  Remove_Accents(t, false);
  QByteArray b;
  for (const QChar ch : t) {
    const std::uint8_t c = ansi::fromUnicode(ch);
    b += char(c == 0 ? ' ' : c);
  }
  return b;
}
}  // namespace

QByteArray Route_Header(std::int16_t routeType, const QString& routeName, std::int32_t routeNumber, std::int32_t counter) {
  switch (routeType) {
    case 0: return QByteArray(1, char(std::min(counter, 255)));
    case 1: {
      QByteArray r(1, char(std::clamp(routeNumber, 0, 255)));
      r += nameBytes(routeName) + QByteArray(1, 0);
      // The field has 21 bytes: "HOME" takes 1 + 4 + 1 = 6 and gets 15 blanks. A name of 20
      // characters or more loses its zero byte to the cut, which Route_Header_Name allows for.
      return r.leftJustified(21, ' ', true);
    }
    case 2: return nameBytes(routeName) + QByteArray(1, 0);
    default: {
      // The D202 name always keeps its terminating zero byte.
      QByteArray r = nameBytes(routeName).left(20) + QByteArray(1, 0);
      return r.leftJustified(21, ' ');
    }
  }
}

QString Route_Header_Name(std::int16_t routeType, const QByteArray& r) {
  const QString fallback = Ui(9);
  if (routeType == 0) return fallback + u' ' + QString::number(r.isEmpty() ? 0 : std::uint8_t(r[0]));
  const int start = routeType == 1 ? 1 : 0;
  const int zero = int(r.indexOf('\0', start));
  const int least = routeType == 10 ? 1 : 2;
  if (zero >= least && zero > start) return ansi::toUnicode(r.mid(start, zero - start)).trimmed();
  // A D201 comment is a fixed field of 20 characters, often without a zero byte.
  if (routeType == 1 && zero < 0 && r.size() > 1) {
    const QString name = ansi::toUnicode(r.mid(1, 20)).trimmed();
    if (!name.isEmpty()) return name;
  }
  return fallback;
}

}  // namespace garmin

namespace {

using garmin::Ui;

void progress(InterfaceGarmin& w, std::int32_t i, std::int32_t count) {
  // Over USB the label changes at 10, 20, 30 and events run at 100, 200. Those events can let the
  // user ask for an abort, so the callers test LinkAbortRequested right after this call.
  if (!w.UseUsb || i % 10 == 0) {
    w.Label5[3]->setText(garmin::Progress_Line(346, i, count));
    if (w.UseUsb) w.Label5[3]->repaint();
  }
  if (w.UseUsb && i % 100 == 0) QApplication::processEvents();
}

void Send(InterfaceGarmin& w) {
  const std::int32_t T = Track_Point_Count();
  std::vector<std::int32_t> points;
  if (w.Check2->isChecked()) {
    for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
      const std::int32_t p = SelectedPoints[size_t(k)];
      if (p > T && p <= PointCount) points.push_back(p);
    }
  } else if (PointCount - T >= 2) {
    for (std::int32_t p = T + 1; p <= PointCount; ++p) points.push_back(p);
  }
  if (points.empty()) {
    w.Label5[2]->setText(Ui(543));
    w.Show_Garmin_Send_Counts();
    return;
  }
  const std::int32_t n = std::int32_t(points.size());
  w.ProgressBar2->setRange(0, n);
  // Slot 0 holds no point. Its zero owner makes point 1 count as the start of a route when no
  // track stands before it.
  PointOwner[0] = 0;
  // Compares with the neighbour in memory, not with the point sent before. The total and the
  // sending loop must share this test, or the headers counted and the headers sent would differ:
  // whole routes of 3 and 2 points give 5 + 2 = 7.
  auto begins = [](std::int32_t p) { return PointOwner[size_t(p)] > PointOwner[size_t(p - 1)]; };
  std::int32_t total = n;
  for (std::int32_t p : points)
    if (begins(p)) ++total;
  const QString failure = QStringLiteral("Routes : IO Error!");
  if (!garmin::Send_Upload_Packet(w, w.PacketIds.Pid_Records, garmin::Word(std::uint16_t(total)), failure)) return;
  std::int32_t counter = 0;
  for (std::int32_t j = 0; j < n; ++j) {
    const std::int32_t p = points[size_t(j)];
    // RouteStops counts from the first route point: with 40 track points, point 41 has stop 1. A
    // stop beyond the vector reads as an empty one.
    const size_t s = size_t(p - T);
    static const RouteStopInfo none;
    const RouteStopInfo& stop = s < RouteStops.size() ? RouteStops[s] : none;
    w.ProgressBar2->setValue(j);
    progress(w, j + 1, n);
    if (LinkAbortRequested) return;
    if (begins(p)) {
      const std::int32_t number = PointOwner[size_t(p)] - RouteOwnerBase;
      const QString name = stop.RouteName.isEmpty() ? Ui(9) + u' ' + QString::number(number) : stop.RouteName;
      // D200 gets the counter of this transfer and D201 the number in memory: if routes 4 and 7
      // are sent alone, D200 calls them 1 and 2.
      if (!garmin::Send_Upload_Packet(w, w.PacketIds.Pid_Rte_Hdr, garmin::Route_Header(w.RouteType, name, number, ++counter),
                                      failure))
        return;
    }
    // A display of 0 names no style: it counts as the first.
    const std::int16_t style = std::int16_t(stop.Display & 0xFF) == 0 ? 1 : std::int16_t(stop.Display & 0xFF);
    const garmin::WaypointToSend point{PointLat[size_t(p)], PointLon[size_t(p)], stop.Name.left(w.NameLength), stop.Comment,
                                       stop.Symbol, PointAltitude[size_t(p)], style, PointTime[size_t(p)]};
    QByteArray record = garmin::Encode_Garmin_Waypoint(point, w.WaypointType, w.NameLength);
    if (record.isEmpty()) record = QByteArray(1, 0);
    if (!garmin::Send_Upload_Packet(w, w.PacketIds.Pid_Rte_Wpt_Data, record, failure)) return;
    if (w.RouteType == 10) {
      const QByteArray link = garmin::Word(3) + QByteArray(6, 0) + QByteArray(12, char(0xFF)) + QByteArray(3, 0);
      if (!garmin::Send_Upload_Packet(w, w.PacketIds.Pid_Rte_Link_Data, link, failure)) return;
    }
  }
  if (!garmin::Send_Upload_Packet(w, w.PacketIds.Pid_Xfer_Cmplt, garmin::Word(w.CommandIds.Cmnd_Transfer_Rte), failure))
    return;
  w.Label5[2]->setText(Ui(544));
  if (w.UseUsb) w.Label5[3]->setText(garmin::Progress_Line(346, n, n));
  w.Show_Garmin_Send_Counts();
}

void Receive(InterfaceGarmin& w) {
  const std::int32_t T = Track_Point_Count();
  // New routes go on from the last owner in memory: after RouteOwnerBase + 3 the first one
  // received is RouteOwnerBase + 4.
  std::int32_t route = PointCount > 0 && PointOwner[size_t(PointCount)] > RouteOwnerBase ? PointOwner[size_t(PointCount)] : RouteOwnerBase;
  const std::int32_t firstNew = PointCount + 1;
  std::uint8_t id = 0;
  QByteArray data;
  garmin::Clear_Link(w);
  garmin::Send_Packet(w, w.PacketIds.Pid_Command_Data, garmin::Word(w.CommandIds.Cmnd_Transfer_Rte));
  garmin::Receive_Packet(w, id, data);
  if (!w.UseUsb && LinkAbortRequested) return;
  if (id != w.PacketIds.Pid_Records || data.size() < 2) {
    LinkAbortRequested = -1;
    w.Report_Garmin_IO_Error(QStringLiteral("Routes : IO Error!"));
    return;
  }
  // The count is a signed 16 bit number, so 32768 and above turn negative and are handled as no
  // data.
  const std::int32_t count = std::int16_t(std::uint8_t(data[0]) | (std::uint8_t(data[1]) << 8));
  if (count <= 0) w.Label5[2]->setText(Ui(543));
  QString routeName;
  bool pendingHeader = false;
  if (count > 0) {
    SelectedPointCount = 0;
    w.ProgressBar2->setRange(0, 100);
  }
  for (std::int32_t k = 1; k <= count; ++k) {
    garmin::Receive_Packet(w, id, data);
    if (id != w.PacketIds.Pid_Rte_Wpt_Data && id != w.PacketIds.Pid_Rte_Hdr && id != w.PacketIds.Pid_Rte_Link_Data) {
      w.Label5[2]->setText(Ui(521));
      return;
    }
    w.ProgressBar2->setValue(int(k * 100 / count));
    progress(w, k, count);
    if (LinkAbortRequested) return;
    if (id == w.PacketIds.Pid_Rte_Hdr) {
      routeName = garmin::Route_Header_Name(w.RouteType, data);
      pendingHeader = true;
      if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("** Route Name -> ") + routeName);
      continue;
    }
    if (id == w.PacketIds.Pid_Rte_Link_Data) {
      if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("** Pid_Rte_Link_Data (eMap) **"));
      continue;
    }
    garmin::WaypointFields f;
    garmin::Decode_Garmin_Waypoint(data, w.WaypointType, WaypointCount, f, ProtocolLogOn != 0);
    QString name = f.name, comment = f.comment;
    if (const qsizetype z = comment.indexOf(QChar(0)); z >= 0) comment.truncate(z);
    name.remove(QChar(0));
    if (w.LowercaseNames) {
      name = Proper_Case(name);
      comment = Proper_Case(comment);
      routeName = Proper_Case(routeName);
    }
    // A route number is taken by the first point after its header, so that an empty route
    // leaves no gap in the numbers.
    if (pendingHeader || route == RouteOwnerBase) ++route;
    pendingHeader = false;
    ++PointCount;
    if (PointCount > PointGrowBound) Grow_Data_Arrays();
    const size_t n = size_t(PointCount);
    double lat = garmin::Degrees(f.lat), lon = garmin::Degrees(f.lon);
    if (CurrentDatum != 217) qlrlib::ConvDatum(&lat, &lon, 217, CurrentDatum);
    PointLat[n] = lat;
    PointLon[n] = lon;
    PointOwner[n] = route;
    PointOwner[n + 1] = 0;
    PointAltitude[n] = f.altitude;
    PointTime[n] = f.time;
    const size_t r = size_t(PointCount - T);
    // Keeps r and r + 1 in range and grows in steps: r = 1 makes 32 slots, enough up to r = 30.
    if (RouteStops.size() <= r + 1) RouteStops.resize(r + 31);
    RouteStops[r] = RouteStopInfo{routeName.trimmed(), name.trimmed(), comment.trimmed(), f.icon, std::int16_t(f.display + 1)};
    // The point before was alone in its route: this one takes its slot and its number.
    if (n > 1 && std::int32_t(n) - 1 >= firstNew) {
      const std::int32_t a = PointOwner[n - 2], b = PointOwner[n - 1], c = PointOwner[n];
      // With a, b, c at base + 1, base + 2, base + 3 the middle point is a route of one. The new
      // point overwrites it, keeps number base + 2 and brings its own route name; route steps back
      // so that the next points join it. The test on firstNew above protects points that were
      // there before this transfer.
      if (c > b && b != a && (a > RouteOwnerBase || n == 2)) {
        PointLat[n - 1] = PointLat[n];
        PointLon[n - 1] = PointLon[n];
        PointAltitude[n - 1] = PointAltitude[n];
        PointTime[n - 1] = PointTime[n];
        PointOwner[n - 1] = c - 1;
        PointOwner[n] = 0;
        RouteStops[r - 1] = RouteStops[r];
        --PointCount;
        --route;
      }
    }
  }
  // A last route of one point has no later point to fold it, so it is taken off here; the loop
  // goes on while the new last point is alone too.
  while (PointCount >= firstNew && PointOwner[size_t(PointCount)] != PointOwner[size_t(PointCount) - 1]) {
    PointOwner[size_t(PointCount)] = 0;
    --PointCount;
  }
  garmin::Receive_Packet(w, id, data);
  if (id == w.PacketIds.Pid_Xfer_Cmplt && count >= 1) {
    w.Label5[2]->setText(Ui(544));
    if (w.UseUsb) w.Label5[3]->setText(garmin::Progress_Line(346, count, count));
  }
  w.Show_Garmin_Send_Counts();
}

}  // namespace

void Transfer_Garmin_Routes(InterfaceGarmin& w) {
  // In the product table route type 2 goes with waypoint type 5, but its route points travel as
  // type 6. Send and Receive read w.WaypointType, so it is switched before them and set to 5
  // afterwards, which also covers their early returns.
  if (w.RouteType == 2) w.WaypointType = 6;
  if (garmin::Is_Mass_Storage(w)) {
    Run_Mass_Storage_Transfer(w, w.SendMode, 2);
    return;
  }
  if (w.SendMode) Send(w);
  else Receive(w);
  if (w.RouteType == 2) w.WaypointType = 5;
}
