#include "tracker/fmi/fmi_packets.h"

#include <QLocale>
#include <QTimeZone>
#include <cmath>

#include "core/text.h"

namespace fmi {

namespace {

std::uint32_t u32(QByteArrayView p, qsizetype at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(p[at + i]);
  return v;
}
std::uint16_t u16(QByteArrayView p, qsizetype at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(p[at]) | static_cast<std::uint8_t>(p[at + 1]) << 8);
}
void put32(QByteArray& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
}
void put16(QByteArray& b, std::uint16_t v) {
  b += static_cast<char>(v);
  b += static_cast<char>(v >> 8);
}
QByteArray b32(std::uint32_t v) {
  QByteArray b;
  put32(b, v);
  return b;
}

QDateTime localTime(GpsSeconds time, std::int32_t offset) {
  const std::int64_t secs = static_cast<std::uint32_t>(time);
  return QDateTime::fromSecsSinceEpoch(GpsEpochUnix + secs - std::int64_t(offset) * 60, QTimeZone::utc());
}

}  // namespace

QString Hex_Id(QByteArrayView bytes) {
  QString out;
  for (qsizetype i = bytes.size() - 1; i >= 0; --i)
    out += QStringLiteral("%1").arg(static_cast<std::uint8_t>(bytes[i]), 2, 16, QChar('0')).toUpper();
  return out;
}

QString Hex8(std::uint32_t value) { return QStringLiteral("%1").arg(value, 8, 16, QChar('0')).toUpper(); }

std::uint32_t Hex8_Value(const QString& text) {
  bool ok = false;
  const std::uint32_t v = text.left(8).toUInt(&ok, 16);
  return ok ? v : 0;
}

QString Time_Text(GpsSeconds time, std::int32_t utcOffsetMinutes) {
  if (time == 0) return QStringLiteral("00/00/00 00:00:00");
  return QLocale::c().toString(localTime(time, utcOffsetMinutes), QStringLiteral("dd/MMM/yyyy HH:mm:ss"));
}

QString Clock_Text(GpsSeconds time, std::int32_t utcOffsetMinutes) {
  if (time == 0) return QStringLiteral("00:00:00");
  return localTime(time, utcOffsetMinutes).toString(QStringLiteral("HH:mm:ss"));
}

double Semicircles_To_Degrees(std::int32_t semicircles) { return semicircles / kSemicirclesPerDegree; }

std::int32_t Degrees_To_Semicircles(double degrees) {
  const double v = std::floor(degrees * kSemicirclesPerDegree);
  // 90 degrees and the edges of the range still fit; anything past them is clamped.
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return std::int32_t(-2147483647 - 1);
  return static_cast<std::int32_t>(v);
}

int Fixed_Payload_Length(std::uint16_t id) {
  switch (id) {
    case AckReceipt: return 28;
    case ClientText: return 8;
    case OpenTextReceipt: return 14;
    case TextStatus: return 20;
    case QuickMessageReceipt: return 5;
    case StopsSorted: return 0;
    case EtaData: return 20;
    case StopStatus: return 6;
    case DriverStatusItemReceipt:
    case DriverIdReceipt: return 5;
    case DriverIdUpdate: return 8;
    case DriverStatusUpdate: return 12;
    default: return -1;
  }
}

bool Decode_Packet(QByteArrayView data, Received& out) {
  out = Received{};
  if (data.size() < 2) return false;
  out.id = u16(data, 0);
  const int fixed = Fixed_Payload_Length(out.id);
  const QByteArrayView p = data.sliced(2);
  if (fixed < 0 || p.size() < fixed) return false;
  switch (out.id) {
    case AckReceipt: {
      const int size = std::min<int>(static_cast<std::uint8_t>(p[4]), 16);
      out.idText = Hex_Id(p.sliced(8, size));
      out.number = static_cast<std::uint8_t>(p[24]);
      break;
    }
    case ClientText:
      out.time = u32(p, 0);
      out.value = u32(p, 4);
      out.text = Decode_UTF8(p.sliced(8).toByteArray());
      break;
    case OpenTextReceipt:
      out.idText = Hex_Id(p.sliced(8, 6));
      break;
    case TextStatus: {
      const int size = std::min<int>(static_cast<std::uint8_t>(p[0]), 16);
      out.number = static_cast<std::uint8_t>(p[1]);
      out.idText = Hex_Id(p.sliced(4, size));
      break;
    }
    case QuickMessageReceipt:
    case DriverStatusItemReceipt:
    case DriverIdReceipt:
      out.value = u32(p, 0);
      out.number = static_cast<std::uint8_t>(p[4]);
      break;
    case StopsSorted:
      break;
    case EtaData:
      out.value = u32(p, 0);
      out.time = u32(p, 4);
      out.number = u32(p, 8);
      out.latitude = static_cast<std::int32_t>(u32(p, 12));
      out.longitude = static_cast<std::int32_t>(u32(p, 16));
      break;
    case StopStatus:
      out.value = u32(p, 0);
      out.number = u16(p, 4);
      break;
    case DriverIdUpdate:
      out.value = u32(p, 0);
      out.text = Decode_UTF8(p.sliced(8).toByteArray());
      break;
    case DriverStatusUpdate:
      out.value = u32(p, 0);
      out.number = u32(p, 8);
      break;
    default:
      return false;
  }
  return true;
}

bool Decode_Navigator_Info(QByteArrayView data, NavigatorInfo& out) {
  out = NavigatorInfo{};
  if (data.size() < 11) return false;
  out.productId = static_cast<std::int16_t>(u16(data, 0));
  out.version = static_cast<std::int16_t>(u16(data, 2));
  out.unitId = u32(data, 4);
  out.unicode = data[8] != 0;
  out.protocols = static_cast<std::uint8_t>(data[9]);
  out.dataTypes = static_cast<std::uint8_t>(data[10]);
  return true;
}

QString Version_Text(std::int16_t hundredths) {
  // "#.00": no zero before the point, and always a point whatever the locale.
  const int v = hundredths;
  const int a = std::abs(v);
  QString t = a / 100 ? QString::number(a / 100) : QString();
  t += QStringLiteral(".%1").arg(a % 100, 2, 10, QChar('0'));
  return v < 0 ? QStringLiteral("-") + t : t;
}

QString Protocols_Text(const NavigatorInfo& info) {
  QString t;
  for (int i = 0; i < 4; ++i)
    if (info.protocols & (1 << i)) t += QStringLiteral("A%1 ").arg(602 + i);
  for (int i = 0; i < 4; ++i)
    if (info.dataTypes & (1 << i)) t += QStringLiteral("D%1 ").arg(602 + i);
  return t;
}

QByteArray Frame(std::uint16_t id, QByteArrayView payload) {
  const qsizetype length = 2 + payload.size();
  if (length > kMaxData) return {};
  QByteArray f;
  f.reserve(length + 5);
  f += '\x10';
  f += '\x03';
  f += static_cast<char>(161);
  f += static_cast<char>(length);
  put16(f, id);
  f += payload;
  f += '\0';
  return f;
}

QByteArray Text_Bytes(const QString& text) { return Encode_UTF8(text) + QByteArray(1, '\0'); }

QByteArray Id_Receipt(std::uint16_t id, std::uint32_t value) { return Frame(id, b32(value)); }

QByteArray Driver_Receipt(std::uint16_t id, std::uint32_t change) {
  QByteArray p = b32(change);
  p += '\x01';
  p += QByteArray(3, '\0');
  return Frame(id, p);
}

Built Text_Message(int kind, int messageType, const QString& text, GpsSeconds now, double random) {
  const std::uint16_t id = kind == 1 ? OkText : kind == 2 ? YesNoText : OpenText;
  if (kind == 1 || kind == 2) messageType = 0;
  const auto r = static_cast<std::uint16_t>(static_cast<std::int64_t>(std::lround(random * 65536.0)) & 0xFFFF);
  QByteArray p;
  put32(p, static_cast<std::uint32_t>(now));
  p += '\x06';
  p += static_cast<char>(messageType);
  p += QByteArray(2, '\0');
  const qsizetype idAt = p.size();
  put32(p, static_cast<std::uint32_t>(now));
  put16(p, r);
  p += QByteArray(10, '\0');
  Built b;
  b.idText = Hex_Id(QByteArrayView(p).sliced(idAt, 6));
  b.time = now;
  p += Text_Bytes(text);
  b.frame = Frame(id, p);
  return b;
}

Built Quick_Message(const QString& text, GpsSeconds now) {
  QByteArray p;
  put32(p, static_cast<std::uint32_t>(now));
  p += Text_Bytes(text);
  return {Frame(QuickMessage, p), Hex8(static_cast<std::uint32_t>(now)), now};
}

Built Stop_Packet(double latitude, double longitude, const QString& text, GpsSeconds now) {
  QByteArray p;
  put32(p, static_cast<std::uint32_t>(now));
  put32(p, static_cast<std::uint32_t>(Degrees_To_Semicircles(latitude)));
  put32(p, static_cast<std::uint32_t>(Degrees_To_Semicircles(longitude)));
  put32(p, static_cast<std::uint32_t>(now));
  p += Text_Bytes(text);
  return {Frame(Stop, p), Hex8(static_cast<std::uint32_t>(now)), now};
}

Built Driver_Id(std::uint32_t number, const QString& text, GpsSeconds now) {
  QByteArray p;
  put32(p, number);
  put32(p, static_cast<std::uint32_t>(now));
  p += Text_Bytes(text);
  return {Frame(DriverIdUpdate, p), QString::number(number), now};
}

Built Driver_Status_Item(std::uint32_t number, const QString& text) {
  QByteArray p;
  put32(p, number);
  p += Text_Bytes(text);
  return {Frame(DriverStatusItem, p), QString::number(number), 0};
}

QByteArray Data_Deletion(std::uint32_t kind) { return Frame(DeleteData, b32(kind)); }

}  // namespace fmi
