#include "tracker/protocol/compact_report.h"

#include <QLocale>
#include <QString>

#include "core/coordinates.h"
#include "core/dates.h"
#include "core/variables.h"
#include "receivers/protocol_log.h"
#include "tracker/protocol/link.h"

namespace {

std::uint32_t word(QByteArrayView r, qsizetype at) {
  return std::uint32_t(std::uint8_t(r[at])) | (std::uint32_t(std::uint8_t(r[at + 1])) << 8) |
         (std::uint32_t(std::uint8_t(r[at + 2])) << 16) | (std::uint32_t(std::uint8_t(r[at + 3])) << 24);
}

QString two(std::uint32_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Sign, degrees, a point, then the whole minutes and the two decimal pairs.
QString coordinateText(std::uint32_t w) {
  QString t;
  if (!(w & (1u << 29))) t += u'-';
  if (w & (1u << 28)) t += u'1';
  t += two((w >> 21) & 0x7F) + u'.' + two((w >> 14) & 0x7F) + two((w >> 7) & 0x7F) + two(w & 0x7F);
  return t;
}

// Packed degrees-and-minutes to degrees, read as "dd mm'"; an impossible value stays packed.
double unpack(const QString& text) {
  double value = QLocale::c().toDouble(text);
  const QString format = CoordinateFormat;
  CoordinateFormat = QStringLiteral("dd mm'");
  bool toDegrees = true;
  Split_Degrees(toDegrees, value);
  CoordinateFormat = format;
  return value;
}

// The date and time in the order of the user's short date, as the date reader expects it.
QString dateText(std::uint32_t w) {
  const QString day = two((w >> 26) & 0x1F), month = two((w >> 22) & 0xF);
  const QString year = QStringLiteral("20") + two(((w >> 17) & 0x1F) + 4);
  const QString dayMonth = DayBeforeMonth ? day + u'/' + month : month + u'/' + day;
  const QString date = YearFirst ? year + u'/' + dayMonth : dayMonth + u'/' + year;
  return date + u' ' + two((w >> 12) & 0x1F) + u':' + two((w >> 6) & 0x3F) + u':' + two(w & 0x3F);
}

}  // namespace

bool Decode_Compact_Report(QByteArrayView report, double& latitude, double& longitude, std::int32_t& time,
                           std::int16_t& newTrack, std::int16_t& stop) {
  latitude = longitude = 0;
  time = 0;
  newTrack = stop = 0;
  if (report.size() < kCompactReportSize) return false;
  const std::uint32_t lat = word(report, 0), lon = word(report, 4), when = word(report, 8);
  const QString latText = coordinateText(lat), lonText = coordinateText(lon);
  latitude = unpack(latText);
  longitude = unpack(lonText);
  const QString date = dateText(when);
  const GpsSeconds utc = Read_Date_Text(date);
  time = utc ? std::int32_t(utc - std::int32_t(UtcOffsetMinutes) * 60) : 0;
  newTrack = (when & 0x80000000u) ? -1 : 0;
  stop = (lon & (1u << 30)) ? -1 : 0;
  if (ProtocolLogOn) {
    std::int32_t speed = 0, altitude = 0;
    Compact_Report_Speed_Altitude(report, speed, altitude);
    Write_Tracker_Log(QStringLiteral("Lat=") + latText, true);
    Write_Tracker_Log(QStringLiteral("  Lon=") + lonText + QStringLiteral("  Vel=") + QString::number(speed) +
                          QStringLiteral("  Alt=") + QString::number(altitude) + QStringLiteral("  Date=") + date +
                          QStringLiteral("  NewTrack=") + (newTrack ? QStringLiteral("True") : QStringLiteral("False")),
                      false);
  }
  return true;
}

bool Compact_Report_Speed_Altitude(QByteArrayView report, std::int32_t& speed, std::int32_t& altitude) {
  if (report.size() < kCompactReportSize) return false;
  speed = std::uint8_t(report[13]) * 256 + std::uint8_t(report[12]);
  altitude = std::uint8_t(report[15]) * 256 + std::uint8_t(report[14]);
  return true;
}
