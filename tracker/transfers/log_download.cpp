#include "tracker/transfers/log_download.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/extents.h"
#include "core/program_state.h"
#include "core/live_state.h"
#include "navigation/live_trail.h"
#include "core/trackops.h"
#include "platform/vb.h"
#include "core/library.h"
#include "lang/messages.h"
#include "receivers/link_clock.h"
#include "receivers/serial_link.h"
#include "core/variables.h"
#include "tracker/protocol/firmware_events.h"
#include "tracker/protocol/messages.h"
#include "tracker/protocol/records.h"
#include "tracker/protocol/status.h"
#include "tracker/transfers/at_commands.h"
#include "tracker/fmi/fmi_store.h"
#include "tracker/transfers/transfer_state.h"

namespace {

QString Tx(int n) { return Tracker_UIText(n); }

QDateTime localTime(std::int64_t gpsSeconds, std::int32_t utcOffsetMinutes) {
  static const QDateTime epoch(QDate(1989, 12, 31), QTime(0, 0), QTimeZone::utc());
  return epoch.addSecs(gpsSeconds - std::int64_t(utcOffsetMinutes) * 60);
}

QString dateText(std::int64_t gpsSeconds, std::int32_t offset) {
  return QLocale::c().toString(localTime(gpsSeconds, offset).date(), QStringLiteral("dd-MMM-yyyy"));
}

struct Builder {
  const LogBuildOptions& o;
  QString& eventLog;
  QString prefix;
  QMap<std::int32_t, QString> drivers;
  bool driversRead = false, driversLoaded = false;

  void addWaypoint(const QString& name, int symbol, double lat, double lon, std::int32_t time, float alt,
                   const QString& comment) {
    ++WaypointCount;
    if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
    const auto i = size_t(WaypointCount);
    WaypointLat[i] = lat;
    WaypointLon[i] = lon;
    WaypointTime[i] = time;
    WaypointAltitude[i] = alt;
    WaypointName[i] = name;
    WaypointComment[i] = prefix + comment;
    WaypointIcon[i] = std::int16_t(symbol);
    WaypointTextAngle[i] = 0;
    WaypointStyleIndex[i] = 3;
  }

  void convert(double& lat, double& lon) const {
    if (o.datum != 217) qlrlib::ConvDatum(&lat, &lon, 217, o.datum);
  }
};

QString bits8(std::int32_t v) {
  QStringList b;
  for (int i = 0; i < 8; ++i) b << ((v >> i) & 1 ? QStringLiteral("1") : QStringLiteral("0"));
  return b.join(u'-');
}

double accelReading(std::uint32_t v, int shift, int width, int signBit, double scale) {
  const double magnitude = double((v >> shift) & ((1u << width) - 1)) * scale;
  return ((v >> signBit) & 1) ? -magnitude : magnitude;
}

}  // namespace

AdcCalibration Parse_Adc_Calibration(const QString& text) {
  const QStringList parts = text.split(u',');
  AdcCalibration c;
  if (parts.size() != 5) return c;
  c.readingA = vb::Val(parts[0]);
  c.valueA = vb::Val(parts[1]);
  c.readingB = vb::Val(parts[2]);
  c.valueB = vb::Val(parts[3]);
  c.unit = parts[4];
  return c;
}

double Calibrated_Adc_Value(const AdcCalibration& c, double r) {
  if (c.readingA == c.readingB) return 0;
  const double y = c.valueA + (r - c.readingA) * (c.valueB - c.valueA) / (c.readingB - c.readingA);
  return std::isfinite(y) ? y : 0;
}

QString Get_Driver_Name(const QMap<std::int32_t, QString>& drivers, std::int32_t number) {
  if (number == 0) return Tx(1474);
  const auto it = drivers.find(number);
  if (it != drivers.end()) return it.value();
  return Tx(1421) + (number < 0 ? QString::number(number) : u' ' + QString::number(number));
}

QString Stop_Duration_Text(std::int64_t d) {
  if (d > 2592000) d = 0;
  const int h = int(d % 86400 / 3600), m = int(d % 3600 / 60), s = int(d % 60);
  const QString clock = QStringLiteral("%1:%2:%3")
                            .arg(h, 2, 10, QLatin1Char('0'))
                            .arg(m, 2, 10, QLatin1Char('0'))
                            .arg(s, 2, 10, QLatin1Char('0'));
  if (d < 86400) return clock;
  return QStringLiteral("%1  ").arg(int(d / 86400), 2, 10, QLatin1Char('0')) + clock;
}

std::int32_t Build_Log_Data(const QByteArray& records, std::uint8_t type, const LogBuildOptions& o,
                            QString& eventLog) {
  const int size = type == 99 ? kLongLogRecordSize : kLogRecordSize;
  const std::int32_t n = std::int32_t(records.size() / size);
  if (n < 1) return 0;
  Builder b{o, eventLog, o.modelName + QStringLiteral(" (") + QString::number(o.serialNumber) + QStringLiteral(") "),
            {}};
  const std::int32_t startTracks = TrackCount;
  const std::int32_t startWaypoints = WaypointCount;

  // Room for every record at once, the routes moved up out of the way.
  PointOwner[0] = 0;
  std::int32_t L = PointCount;
  while (L > 0 && PointOwner[size_t(L)] > RouteOwnerBase) --L;
  std::int32_t Tn = PointOwner[size_t(L)];
  const std::int32_t P0 = PointCount;
  Grow_Data_Arrays_To(WaypointCount, P0 + n);
  PointCount = P0 + n;
  std::int32_t F = 0;
  const bool routes = L < P0;
  if (routes) {
    for (std::int32_t i = P0; i > L; --i) {
      const auto from = size_t(i), to = size_t(i + n);
      PointLat[to] = PointLat[from];
      PointLon[to] = PointLon[from];
      PointTime[to] = PointTime[from];
      PointOwner[to] = PointOwner[from];
      PointAltitude[to] = PointAltitude[from];
    }
    F = L + 1 + n;
  }

  std::int32_t w = L + 1;
  std::int64_t tp = 0;
  std::int32_t& T = Tn;
  int older = 0;
  bool previousStop = false, stoppedByOrder = false;
  std::int32_t lastDriver = -1, lastDriverTrack = 0;
  QString driverName;
  std::int64_t lastStartTime = 0;  // the most recent track start or event text
  for (std::int32_t r = n - 1; r >= 0; --r) {
    // The first point kept opens a track (a newest record without a time keeps none).
    const bool firstProcessed = w == L + 1;
    double lat = 0, lon = 0;
    std::int32_t time = 0, value = 0;
    float alt = 0;
    std::int16_t eventByte = 0, stop = 0;
    const QByteArrayView rec(records.constData() + qsizetype(r) * size, size);
    if (!Decode_Tracker_Record(type, rec, lat, lon, time, alt, eventByte, stop, value)) continue;
    const auto ws = size_t(w);
    PointLat[ws] = lat;
    PointLon[ws] = lon;
    PointTime[ws] = time;
    PointAltitude[ws] = alt;
    if (time >= 1 && time < tp) {
      if (++older >= 3) {
        stoppedByOrder = true;
        break;
      }
    } else {
      older = 0;
    }
    bool newSegment = (eventByte & 0x80) != 0;
    const int code = type == 51 ? (eventByte >> 3) & 7 : eventByte & 63;
    double wlat = lat, wlon = lon;
    b.convert(wlat, wlon);
    switch (code) {
      case 2:
        if (o.eventWaypoints)
          b.addWaypoint(Tx(1253), 223, wlat, wlon, time, alt, Tx(1295) + u':' + bits8(value));
        break;
      case 3:
        if (o.eventWaypoints) {
          double v = type == 99 ? value / 10.0 : double(value);
          QString unit = Tx(59);
          if (o.imperial) {
            v /= 1.609;
            unit = Tx(58);
          }
          b.addWaypoint(QStringLiteral("Alarm"), 141, wlat, wlon, time, alt, vb::Format(v, QStringLiteral("0.0")) + unit);
        }
        break;
      case 4: {
        QString t = Get_Firmware_Event_Text(value, o.model);
        if (!t.startsWith(u' ')) {
          if (time == 0) {
            t = QStringLiteral("[00/00/00 00:00:00] ") + t;
          } else {
            t = QStringLiteral("\r\n[") +
                localTime(time, o.utcOffsetMinutes).toString(QStringLiteral("dd/MM/yy hh:mm:ss")) +
                QStringLiteral("] ") + t;
            lastStartTime = time;
          }
        }
        eventLog += t;
        break;
      }
      case 5:
      case 6:
        if (o.eventWaypoints) {
          const double reading = type == 99 ? value / 100.0 : value / 10.0;
          const AdcCalibration& c = o.adc[size_t(code - 5)];
          b.addWaypoint(Tx(1471) + QString::number(code - 4), code == 5 ? 172 : 169, wlat, wlon, time, alt,
                        vb::Format(Calibrated_Adc_Value(c, reading), QStringLiteral("0.00")) + u' ' + c.unit);
        }
        break;
      case 7:
        if (!b.driversRead) {
          b.driversRead = true;
          b.driversLoaded = o.readDrivers && o.readDrivers(b.drivers);
        }
        if (value != lastDriver && b.driversLoaded) {
          lastDriver = value;
          driverName = Get_Driver_Name(b.drivers, value);
          if (!driverName.isEmpty()) {
            tp = 0;
            newSegment = true;
          }
        }
        break;
      case 8:
        if (o.eventWaypoints) {
          const auto v = std::uint32_t(value);
          const double x = accelReading(v, 0, 9, 9, 2.0), y = accelReading(v, 10, 10, 20, 1.0),
                       z = accelReading(v, 21, 10, 31, 1.0);
          const auto g = [](double r) { return vb::Format(r / 100.0, QStringLiteral("0.00")) + u'g'; };
          b.addWaypoint(QStringLiteral("Accelero"), 217, wlat, wlon, time, alt,
                        g(z) + u' ' + g(y) + u' ' + g(x));
        }
        break;
      case 9:
        if (o.eventWaypoints)
          b.addWaypoint(QStringLiteral("Tachometer"), 218, wlat, wlon, time, alt,
                        QString::number(value) + QStringLiteral(" RPM"));
        break;
      default: break;
    }
    if (time < 1) continue;
    PointLat[ws] = wlat;
    PointLon[ws] = wlon;
    if (firstProcessed) newSegment = true;
    if (time > tp + 60 && newSegment) {
      const bool header =
          w == 1 || firstProcessed || w - 1 <= L || PointOwner[size_t(w - 1)] - PointOwner[size_t(w - 2)] < 1;
      if (header) {
        ++T;
        std::int32_t position = 0;
        Add_Track_Header(position);
        TrackStyle[size_t(TrackCount)] = 2;
        TrackName[size_t(TrackCount)] = o.vehicleName + QStringLiteral(" (") + QString::number(o.serialNumber) +
                                        QStringLiteral(") ") + dateText(time, o.utcOffsetMinutes);
        lastStartTime = time;
      } else {  // the point before is alone in its track: this one takes its place
        const auto p = size_t(w - 1);
        PointLat[p] = PointLat[ws];
        PointLon[p] = PointLon[ws];
        PointTime[p] = PointTime[ws];
        PointAltitude[p] = PointAltitude[ws];
        --w;
      }
    }
    const auto wi = size_t(w);
    if (b.driversLoaded && TrackCount != lastDriverTrack && !driverName.isEmpty()) {
      TrackName[size_t(TrackCount)] =
          driverName + QStringLiteral(" (") + dateText(lastStartTime, o.utcOffsetMinutes) + u')';
      lastDriverTrack = TrackCount;
    }
    PointOwner[wi] = T;
    if (o.stopPoints) {
      if (time > tp + 30 && previousStop && w - 1 >= 1) {
        const auto p = size_t(w - 1);
        const std::int64_t d = std::llabs(std::int64_t(PointTime[wi]) - PointTime[p]);
        b.addWaypoint(QStringLiteral("StopPoint"), 122, PointLat[p], PointLon[p], PointTime[p], 0,
                      Stop_Duration_Text(d));
      }
      previousStop = stop != 0;
    }
    tp = PointTime[wi];
    ++w;
  }

  std::int32_t k = w - 1;
  if (stoppedByOrder && w > L + 1) k = w - 2;
  // A last point alone in its track goes with its header.
  if (k > L && k >= 1 && PointOwner[size_t(k)] - PointOwner[size_t(k - 1)] >= 1) {
    PointOwner[size_t(k)] = 0;
    --k;
  }
  // Headers this download added that kept no point.
  const std::int32_t lastOwner = k >= 1 ? PointOwner[size_t(k)] : 0;
  while (TrackCount > startTracks && TrackCount > lastOwner) Delete_Track_Header(TrackCount, 0);

  if (routes && F > 0) {
    const std::int32_t routeEnd = P0 + n;
    std::int32_t to = k + 1;
    for (std::int32_t i = F; i <= routeEnd; ++i, ++to) {
      const auto s = size_t(i), d = size_t(to);
      PointLat[d] = PointLat[s];
      PointLon[d] = PointLon[s];
      PointTime[d] = PointTime[s];
      PointOwner[d] = PointOwner[s];
      PointAltitude[d] = PointAltitude[s];
    }
    k = to - 1;
  }
  PointCount = k;
  PointOwner[size_t(k + 1)] = 0;
  Remove_Invalid_Points();
  (void)startWaypoints;
  return std::max<std::int32_t>(0, k - P0);
}

void Download_Tracklogs(TrackerConsoleHost& console, LogDownloadRequest& request) {
  auto status = [&](const QString& t) {
    console.Set_Status_Text(t);
  };
  QString label;
  auto show = [&](const QString& t) {
    label = t;
    status(t);
  };
  LogBuildOptions o;
  o.eventWaypoints = request.eventWaypoints;
  o.stopPoints = request.stopPoints;
  if (o.eventWaypoints)
    for (size_t i = 0; i < 2; ++i) o.adc[i] = Parse_Adc_Calibration(AdcParameters[i]);
  console.ConsoleEventLog.clear();
  const double wanted = vb::RoundEven(vb::Val(request.countText));
  if (!(wanted >= 0 && wanted <= 500015)) {
    Show_Message(7, QString());
    return;
  }
  const auto N = std::int32_t(wanted);
  TrackerDownloadCount = N;
  QByteArray records;
  records.reserve(qsizetype(std::min<std::int32_t>(N + 30, 100000)) * kLongLogRecordSize);
  show(u'\r' + Tx(406) + QStringLiteral("..."));
  console.Enable_Controls(false, false);
  LinkAbortRequested = 0;
  if (LiveSource >= 1 && LiveSource <= 5) Commit_Live_Trail();

  const int kind = console.ConsoleLinkKind;
  const ReceiveMode modeAtStart = SerialReceiveMode;
  auto end = [&] {
    if (kind == 1)
      Tracker_Serial_Port().Set_Receive_Mode(ReceiveMode::ModemLines);
    else if (kind == 3) {
      TransferSocket = 0;
      Tracker_Serial_Port().Set_Receive_Mode(modeAtStart);
    }
    LinkAbortRequested = 0;
    console.Enable_Controls(true, false);
  };
  auto orderDates = [&] {
    if (request.first > request.last) std::swap(request.first, request.last);
  };
  if (kind == 1) {
    if (!Prepare_Tracker_Port()) return end();
    QString line;
    if (request.lastRecords) {
      line = QStringLiteral("AT+LOGGER=1,") + QString::number(N);
    } else {
      orderDates();
      line = QStringLiteral("AT+LOGGER=1,0,\"%1\",\"%2\",\"%3\"")
                 .arg(request.first.toString(QStringLiteral("ddMMyy")), request.last.toString(QStringLiteral("ddMMyy")))
                 .arg(-UtcOffsetMinutes);
    }
    if (!Write_Tracker_AT_Line(line) ||
        Wait_Serial_Reply(Main_Link(), 5, QStringLiteral("OK")) != QLatin1String("OK")) {
      show(No_Return_Caption());
      return end();
    }
    Tracker_Serial_Port().Set_Receive_Mode(ReceiveMode::TrackerFrames);
    Main_Link().SerialFrameDone = true;
    SerialPacketInfo[3] = 0;
  } else if (kind == 3) {
    if (request.lastRecords) {
      Send_Log_Request_Packet(console.ConsoleSocket, N, 0, 0);
    } else {
      orderDates();
      const QDateTime base(QDate(2004, 1, 1), QTime(0, 0), QTimeZone::utc());
      const auto secs = [&](const QDate& d) {
        return std::int32_t(std::llabs(base.secsTo(QDateTime(d, QTime(0, 0), QTimeZone::utc()))));
      };
      Send_Log_Request_Packet(console.ConsoleSocket, 0, secs(request.first), secs(request.last));
    }
    Tracker_Serial_Port().Set_Receive_Mode(ReceiveMode::TrackerFrames);
    SerialReply.clear();
    Main_Link().SerialReplyReady = false;
    TransferSocket = console.ConsoleSocket;
  } else if (kind != 2) {
    return end();
  }

  LinkClock& clock = Link_Clock();
  double t0 = clock.Now();
  std::int32_t n = 0, c = 0;
  std::uint8_t type = 51;
  std::uint8_t lastId = 0;
  for (;;) {
    clock.Pending_Events();
    if (LinkAbortRequested) break;
    if (kind == 1 && LiveSource == 5) Reset_Poll_Silence();
    QByteArray data;
    std::uint8_t id = 0;
    if (Take_Transfer_Frame(data, id)) {
      lastId = id;
      t0 = clock.Now();
      if (id == 33) {
        if (data.size() >= 4)
          c = std::int32_t(std::uint8_t(data[0]) | (std::uint8_t(data[1]) << 8) | (std::uint8_t(data[2]) << 16) |
                           (std::uint32_t(std::uint8_t(data[3])) << 24));
      } else if (id == 51 || id == 99) {
        const int size = id == 51 ? kLogRecordSize : kLongLogRecordSize;
        if (id != type && n > 0) {
          // Records of the other kind cannot be read with these; keep what the last kind says.
          records.clear();
          n = 0;
        }
        type = id;
        for (qsizetype at = 0; at < data.size(); at += size) {
          QByteArray piece = data.mid(at, size);
          piece.append(QByteArray(size - piece.size(), '\0'));
          records.append(piece);
          ++n;
        }
        QString t = Tx(696) + u'\n' + Tx(14) + u' ' + QString::number(n);
        if (c != 0) t += u' ' + Tx(507) + u' ' + QString::number(c);
        show(t);
      } else if (id == 36) {
        if (n >= 2)
          show(label + u'\n' + Tx(541));
        else
          show(u'\n' + Tx(537));
        break;
      }
    }
    if (lastId == 36) break;
    if (std::nearbyint(clock.Now() - t0) > 20) {
      show(label + QStringLiteral("\r\n") + Tx(542));
      break;
    }
    if (!Main_Link().SerialReplyReady) clock.Idle();
  }
  if (LinkAbortRequested) {
    Send_Transfer_End_Packet(console);
    show(label + QStringLiteral("\r\n") + Tx(521));
    LinkAbortRequested = 0;
  }
  if (n >= 2) {
    DataModified = -1;
    o.modelName = console.ConsoleModelName;
    o.vehicleName = console.ConsoleVehicleName;
    o.serialNumber = console.ConsoleSerialNumber.toInt();
    o.model = console.ConsoleModel;
    o.datum = CurrentDatum;
    o.imperial = ImperialUnits != 0;
    o.utcOffsetMinutes = UtcOffsetMinutes;
    o.readDrivers = fmi::Read_Driver_Names;
    QString log;
    Build_Log_Data(records, type, o, log);
    console.ConsoleEventLog = log;
    records = QByteArray();
    if (LiveSource >= 1 && LiveSource <= 5) Number_Live_Track_After_Tracks();
    Show_New_Data();
    if (!console.ConsoleEventLog.isEmpty()) show(QStringLiteral("Log Available!\r\n") + label);
  }
  end();
}
