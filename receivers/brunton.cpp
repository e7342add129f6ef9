/*
 * Talks to a Brunton receiver over a serial port in two forms, text sentences for identification
 * and the PSILNPP request and binary packets for records, and converts those records to and from
 * positions, names, altitudes and times. Both forms are read through Read_Brunton_Byte, which
 * polls the port and watches the shared LinkAbortRequested flag. Send_Brunton_Packet frames a
 * request and waits for the matching reply through Receive_Brunton_Packet, with command 0 meaning
 * failure. The encoders and decoders touch no port. Those for waypoints and track points refuse to
 * work unless ModelFamily is 1, so the model has to be filled in first.
 */
#include "receivers/brunton.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

#include "core/plane.h"
#include "core/text.h"
#include "core/variables.h"
#include "platform/ansi.h"
#include "platform/serial.h"
#include "receivers/link_clock.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"

using namespace brunton;

namespace {

// Bytes past this length are dropped, but the sentence is still read to its line end.
constexpr int kMaxSentence = 255;

void log(const QString& line) {
  if (ProtocolLogOn) Write_Protocol_Log(line);
}

// Numbers in the packet log: a blank before when not negative and one after.
QString num(int v) { return (v >= 0 ? QStringLiteral(" ") : QString()) + QString::number(v) + u' '; }

// Stops at the first character that is not a hex digit, so whatever trails a checksum is ignored:
// "5A x" gives 90. Text with no leading digit gives 0.
unsigned leadingHex(const QString& text) {
  unsigned v = 0;
  for (QChar c : text) {
    const char16_t u = c.toUpper().unicode();
    const int d = (u >= '0' && u <= '9') ? u - '0' : (u >= 'A' && u <= 'F') ? u - 'A' + 10 : -1;
    if (d < 0) break;
    v = (v * 16 + unsigned(d)) & 0xFFFF;
  }
  return v;
}

std::uint8_t xorOf(const QByteArray& bytes) {
  std::uint8_t c = 0;
  for (char b : bytes) c ^= std::uint8_t(b);
  return c;
}

// Multi-byte numbers in the records are little-endian. The cast to unsigned keeps bytes above 127
// from turning negative.
unsigned u8(const QByteArray& d, int i) { return std::uint8_t(d[i]); }
unsigned u16(const QByteArray& d, int i) { return u8(d, i) | (u8(d, i + 1) << 8); }
std::int32_t s32(const QByteArray& d, int i) {
  return std::int32_t(u16(d, i) | (std::uint32_t(u16(d, i + 2)) << 16));
}

// One byte of whole degrees, then 16 bits of 1/60000 degree: 45 followed by 30000 is 45.5.
double position(const QByteArray& d, int o) { return u8(d, o) + u16(d, o + 1) / 60000.0; }

// The bytes hold magnitudes only. Bit 0x20 set means a positive latitude and bit 0x40 a positive
// longitude, so the signs go on after the clamp.
void readPosition(const QByteArray& d, int latAt, int lonAt, unsigned flags, double& lat, double& lon) {
  lat = position(d, latAt);
  lon = position(d, lonAt);
  Clamp_Coordinates(lon, lat);
  if (!(flags & 0x20)) lat = -lat;
  if (!(flags & 0x40)) lon = -lon;
}

// Inverse of position(); the sign is dropped here and has to travel in the flag byte.
void writePosition(QByteArray& d, double v, double cap) {
  double a = std::fabs(v);
  // Written as a negated test so that NaN, which fails every comparison, also lands here and
  // becomes 0.
  if (!(a <= cap)) a = std::isnan(a) ? 0 : cap;
  const double whole = std::trunc(a);
  // Rounding can reach 60000, as with a fraction of 0.999995. That still fits 16 bits and reads
  // back as the next whole degree, so no carry is needed.
  const int minutes = int(std::nearbyint((a - whole) * 60000));  // halves to even
  d.append(char(int(whole)));
  d.append(char(minutes & 255));
  d.append(char(minutes / 256));
}

// Expects seconds counted from 31 December 1989, which is what the decoders produce once they have
// added kTimeBase.
QString logDate(double gpsSeconds) {
  const QDateTime t = QDateTime(QDate(1989, 12, 31), QTime(0, 0), QTimeZone::utc()).addSecs(qint64(gpsSeconds));
  return QLocale::c().toString(t, QStringLiteral("dd/MMM/yyyy hh:mm:ss"));
}

}  // namespace

// Fills in the limits the encoders and decoders rely on; NameLength also fixes the size of an
// encoded waypoint.
void BruntonModel::Set_Multi_Navigator(float version) {
  FirmwareVersion = version;
  UnitCode = kUnitCode;
  ModelFamily = 1;
  ModelName = QStringLiteral("Multi-Navigator GPS");
  WaypointCapacity = 999;
  RouteCapacity = 10;
  RoutePointLimit = version < 2.12f ? 16 : 100;
  NameLength = 8;
}

// The checksum 58 is the exclusive-or of the characters PSILSID, the same sum Brunton_Npp_Request
// computes for its own body.
QByteArray Brunton_Identification_Request() { return QByteArrayLiteral("$PSILSID*58^M^J\n"); }

QByteArray Brunton_Npp_Request(const QString& baud) {
  const QByteArray body = "PSILNPP," + baud.trimmed().toLatin1();
  return '$' + body + '*' + QByteArray::number(xorOf(body), 16).toUpper() + '\n';
}

// Layout: start byte, command, count, command xor count, then the data and its xor. Without data
// the packet ends after the fourth byte. Command 22 with 3 data bytes has the header check 22 ^ 3
// = 21 and is 8 bytes long.
QByteArray Brunton_Packet_Bytes(int command, const QByteArray& data) {
  // The count travels in one byte, so longer data is cut to 255.
  const int n = int(std::min<qsizetype>(data.size(), 255));
  QByteArray out;
  out.append(char(kStart));
  out.append(char(command));
  out.append(char(n));
  out.append(char((command ^ n) & 0xFF));
  if (n > 0) {
    const QByteArray body = data.left(n);
    out += body;
    out.append(char(xorOf(body)));
  }
  return out;
}

// Zero is not in the set, which leaves command 0 free to mean that no packet was received.
bool Is_Brunton_Command(int b) {
  return b == 22 || b == 23 || (b >= 31 && b <= 36) || b == 43 || (b >= 60 && b <= 62) || b == 65 || b == 76 ||
         b == 77 || (b >= 91 && b <= 96);
}

// Takes the field between the first two commas after the maker's name, so "PSILSID,BRUNTON,2.10,X"
// gives 2.10. The search starts at index 8, just past a prefix like "PSILSID,". On failure version
// keeps its old value.
bool Parse_Brunton_Identification(const QString& text, float& version) {
  qsizetype at = text.indexOf(QLatin1String("BRUNTON"), 8);
  if (at < 0) at = text.indexOf(QLatin1String("SILVA"), 8);
  if (at < 0) return false;
  const qsizetype c1 = text.indexOf(u',', at);
  if (c1 < 0) return false;
  const qsizetype c2 = text.indexOf(u',', c1 + 1);
  // Covers both a missing second comma, where c2 is -1, and an empty field.
  if (c2 <= c1 + 1) return false;
  bool ok = false;
  const float v = text.mid(c1 + 1, c2 - c1 - 1).trimmed().toFloat(&ok);
  if (!ok || !std::isfinite(v)) return false;
  version = v;
  return true;
}

// Returns 0 on a timeout of 0.1 s, on an abort and for a real zero byte alike. Callers tell these
// apart by testing LinkAbortRequested and by their checksums.
int Read_Brunton_Byte(SerialDevice& port) {
  LinkClock& clock = Link_Clock();
  const double t0 = clock.Now();
  while (!LinkAbortRequested) {
    clock.Pending_Events();
    if (clock.Now() - t0 > 0.1) return 0;
    if (port.InBufferCount() > 0) {
      const int b = port.Read_Byte();
      if (b >= 0) return b;
    }
    clock.Idle();
  }
  return 0;
}

QString Read_Brunton_Sentence(SerialDevice& port, const BruntonNotices& notices) {
  LinkClock& clock = Link_Clock();
  double deadline = clock.Now() + 5;
  for (;;) {
    bool started = false;
    QByteArray line;
    while (clock.Now() <= deadline) {
      const int b = Read_Brunton_Byte(port);
      if (LinkAbortRequested) return {};
      // The start character is not stored, so the checksum and the text positions used by callers
      // count from the character after it.
      if (b == '$' || b == 'A' || b == 'E') {
        started = true;
        break;
      }
    }
    bool ended = false;
    if (started) {
      // Once a sentence has started, the 5 s wait for a start is replaced by 10 s for the rest.
      deadline = clock.Now() + 10;
      while (clock.Now() <= deadline) {
        const int b = Read_Brunton_Byte(port);
        // An abort hands back the partial line unchecked, so callers must look at the flag before
        // using the text.
        if (LinkAbortRequested) return ansi::toUnicode(line);
        if (b == 0) continue;  // a pause adds nothing to the line
        if (b == '\r' || b == '\n') {
          ended = true;
          break;
        }
        if (line.size() < kMaxSentence) line.append(char(b));
      }
    }
    // Reached both when no start character came and when a started line never finished.
    if (!ended) {
      log(QStringLiteral("No Data on Serial Port"));
      if (notices.noSentence) notices.noSentence();
      return {};
    }
    const QString text = ansi::toUnicode(line);
    log(text);
    const qsizetype star = text.indexOf(u'*');
    // A sentence without an asterisk carries no checksum and is accepted as it stands.
    if (star < 0) return text;
    if (xorOf(line.left(star)) == leadingHex(text.mid(star + 1))) return text.left(star);
    log(QStringLiteral("Checksum Error"));  // the next sentence, within this line's time
  }
}

// Hunts for a start byte followed by a known command, then verifies the header and the data. A
// failure gives command 0 with a single zero byte as data; an abort during the hunt gives command
// 0 with empty data.
void Receive_Brunton_Packet(SerialDevice& port, const BruntonNotices& notices, int& command, QByteArray& data) {
  LinkClock& clock = Link_Clock();
  data.clear();
  command = 0;
  const double deadline = clock.Now() + 3;
  for (;;) {
    // Taken before the read, so a byte that arrives as the deadline passes is still examined
    // before giving up.
    const double noted = clock.Now();
    int b = Read_Brunton_Byte(port);
    if (LinkAbortRequested) {
      command = 0;
      data.clear();
      return;
    }
    if (b == kStart) {
      b = Read_Brunton_Byte(port);
      if (Is_Brunton_Command(b)) command = b;
    }
    if (command != 0) break;
    if (noted > deadline) {
      data = QByteArray(1, '\0');
      if (notices.noPacket) notices.noPacket();
      log(QStringLiteral("No Data on Serial Port"));
      return;
    }
  }
  // If the packet breaks off here, both read as 0. The check below then fails, because command is
  // nonzero and 0 ^ command cannot be 0.
  const int n = Read_Brunton_Byte(port);
  const int h = Read_Brunton_Byte(port);
  if ((n ^ command) != h) {
    command = 0;
    data = QByteArray(1, '\0');
    return;
  }
  // A packet with a count of 0 has no data checksum, so none is read.
  if (n > 0) {
    data.resize(n);
    for (int i = 0; i < n; ++i) data[i] = char(Read_Brunton_Byte(port));
    const int check = Read_Brunton_Byte(port);
    if (xorOf(data) != check) {
      command = 0;
      data = QByteArray(1, '\0');
      return;
    }
  }
  log(QStringLiteral("*** <Received : Cmd = ") + num(command) + QStringLiteral(" Counter = ") + num(n));
  log(QStringLiteral("*** <Packet : ") + Hex_Bytes(data));
}

// command and data go in as the request and come out as the reply, or as 0 and one zero byte after
// six failed tries. They stay as passed when the command expects no reply and when the link is
// aborted, so the caller must test the flag.
void Send_Brunton_Packet(SerialDevice& port, const BruntonNotices& notices, int& command, QByteArray& data) {
  const int expected = command == kRequestCommand                                   ? kStatusReply
                       : command == kReadCommand || command == kWriteCommand        ? kRecordReply
                       : command == kWriteTimeCommand                               ? kTimeRecordReply
                                                                                    : 0;
  const QByteArray packet = Brunton_Packet_Bytes(command, data);
  // Taken from the packet and not from data, which may have been cut to 255 bytes.
  const int n = std::uint8_t(packet[2]);
  for (int tries = 0; tries < 6; ++tries) {
    for (char b : packet) port.Output(QByteArray(1, b));  // one write a byte
    if (ProtocolLogOn) {
      log(QString());
      log(QStringLiteral("*** >Sent : Cmd = ") + num(command) + QStringLiteral(" Counter = ") + num(n) +
          QStringLiteral(" Chsum = ") + num(std::uint8_t(packet[3])));
      QString line = QStringLiteral("*** >Packet : ") + Hex_Bytes(packet.mid(4, n));
      if (n > 0) line += QStringLiteral(" Chsum = ") + QString::number(std::uint8_t(packet.back()), 16).toUpper();
      log(line);
    }
    if (expected == 0) return;
    int got = 0;
    QByteArray reply;
    // Unrelated or damaged packets are skipped, up to 13 receptions, before the request is sent
    // again.
    for (int k = 0; k < 13 && got != expected; ++k) {
      Receive_Brunton_Packet(port, notices, got, reply);
      if (LinkAbortRequested) return;
    }
    bool ok = got == expected;
    // For these two commands the reply must begin with the very bytes that were sent, so an answer
    // belonging to another request is not taken.
    if (ok && (command == kReadCommand || command == kWriteTimeCommand))
      ok = reply.size() >= n && reply.left(n) == packet.mid(4, n);
    if (ok) {
      command = expected;
      data = reply;
      return;
    }
  }
  command = 0;
  data = QByteArray(1, '\0');
}

namespace {
// Sends `request` and reads sentences until `accept` takes one, resending after more than
// ten; false on an empty text or after 45 s.
bool textExchange(SerialDevice& port, const BruntonNotices& notices, const QByteArray& request, const QString& again,
                  const std::function<bool(const QString&)>& accept) {
  LinkClock& clock = Link_Clock();
  port.Output(request);
  const double deadline = clock.Now() + 45;
  int counter = 0;
  for (;;) {
    ++counter;
    const double noted = clock.Now();
    const QString text = Read_Brunton_Sentence(port, notices);
    log(text);
    // The eleventh sentence triggers the resend but is still offered to accept below.
    if (counter > 10) {
      port.Output(request);
      counter = 0;
      log(QStringLiteral("*****> ") + again);
    }
    if (text.isEmpty() || LinkAbortRequested) return false;
    if (accept(text)) return true;
    // Tested last, so a sentence that arrives late is still judged before the exchange gives up.
    if (noted > deadline) return false;
  }
}
}  // namespace

bool Identify_Brunton_Version(SerialDevice& port, const BruntonNotices& notices, float& version) {
  log(QStringLiteral("*****> PSILSID"));
  bool maker = false;
  QString found;
  const bool ok = textExchange(port, notices, Brunton_Identification_Request(), QStringLiteral("PSILSID"),
                               [&](const QString& t) {
                                 // Only the maker's name ends the exchange. If the version in that
                                 // sentence cannot be parsed, the result is false without another
                                 // request.
                                 maker = t.indexOf(QLatin1String("BRUNTON"), 8) >= 0 ||
                                         t.indexOf(QLatin1String("SILVA"), 8) >= 0;
                                 if (maker) found = t;
                                 return maker;
                               });
  return ok && Parse_Brunton_Identification(found, version);
}

bool Request_Brunton_Npp(SerialDevice& port, const BruntonNotices& notices, const QString& baud) {
  const QByteArray request = Brunton_Npp_Request(baud);
  log(QStringLiteral("*****> ") + QString::fromLatin1(request.trimmed()));
  return textExchange(port, notices, request, QStringLiteral("PSILNPP"),
                      [](const QString& t) { return t.indexOf(QLatin1String("ACK"), 8) >= 0; });
}

// Bytes 0 and 1 are skipped; latitude is at 2, longitude at 5, flags at 8 and the name from 9.
bool Decode_Brunton_Waypoint(const BruntonModel& model, const QByteArray& data, int heldWaypoints,
                             BruntonWaypointRecord& out) {
  if (model.ModelFamily != 1 || data.size() <= 17) return false;
  // The name runs to the first zero byte found from index 10 on. If none lies beyond that index,
  // the name comes from the count: heldWaypoints 12 gives WP12.
  const qsizetype z = data.indexOf('\0', 10);
  QString name = z > 10 ? ansi::toUnicode(data.mid(9, z - 9)) : QStringLiteral("WP") + QString::number(heldWaypoints);
  out.name = name.left(model.NameLength);
  readPosition(data, 2, 5, u8(data, 8), out.latitude, out.longitude);
  log(QStringLiteral("*** WPT -> ") + QString::number(out.latitude) + u' ' + QString::number(out.longitude) + u' ' +
      out.name.trimmed());
  return true;
}

// Reads the layout Encode_Brunton_Waypoint_Time writes: seconds at 3, relative to kTimeBase, and a
// signed altitude in half units at 7, so 0xFFFF is -0.5.
bool Decode_Brunton_Waypoint_Time(const BruntonModel& model, const QByteArray& data, float& altitude, double& time) {
  if (model.ModelFamily != 1 || data.size() < 9) return false;
  time = double(s32(data, 3)) + double(kTimeBase);
  altitude = float(std::int16_t(u16(data, 7))) / 2;
  log(QStringLiteral("*** WPT -> Alt = ") + QString::number(altitude) + QStringLiteral("  Date = ") + logDate(time));
  return true;
}

bool Decode_Brunton_Track_Point(const BruntonModel& model, const QByteArray& data, BruntonTrackPoint& out) {
  if (model.ModelFamily != 1 || data.size() < 15) return false;
  // The sign bits are those of a waypoint's flag byte; bits 0x02 and 0x10 are read only for track
  // points.
  const unsigned flags = u8(data, 4);
  readPosition(data, 5, 8, flags, out.latitude, out.longitude);
  out.isEvent = flags & 0x02;
  out.newTrack = flags & 0x10;
  out.time = double(s32(data, 0)) + double(kTimeBase);
  out.altitude = float(std::int16_t(u16(data, 11))) / 2;
  // With the top bit set the value is not used and the barometric altitude is reported as 0.
  out.barometricAltitude = (u8(data, 14) & 0x80) ? 0.f : float(u16(data, 13)) / 2;
  log(QStringLiteral("*** TRACK ->") + QString::number(out.latitude) + u' ' + QString::number(out.longitude) +
      QStringLiteral("  Alt = ") + QString::number(out.altitude) + QStringLiteral("  Altb = ") +
      QString::number(out.barometricAltitude) + QStringLiteral("  Date = ") + logDate(out.time));
  return true;
}

// The result is exactly width characters, padded with blanks: "home" at width 8 becomes "HOME" and
// four blanks. Upper-casing comes before the cut because it can lengthen a text.
QString Brunton_Name_Out(const QString& name, int width) {
  QString t = name.toUpper().left(width).trimmed();
  Remove_Accents(t, true);
  return t.left(width).leftJustified(width, u' ');
}

QByteArray Encode_Brunton_Waypoint(const BruntonModel& model, double latitude, double longitude, const QString& name,
                                   int address) {
  if (model.ModelFamily != 1) return {};
  QByteArray d;
  d.append(char(address & 255));
  d.append(char((address >> 8) & 255));
  writePosition(d, latitude, 100);
  writePosition(d, longitude, 200);
  // The signs lost in writePosition go here. A positive latitude with a negative longitude gives
  // 0xA0.
  d.append(char(0x80 | (latitude >= 0 ? 0x20 : 0) | (longitude >= 0 ? 0x40 : 0)));
  QByteArray text = ansi::fromUnicode(Brunton_Name_Out(name, model.NameLength));
  // A zero byte inside the name would end it early when the record is decoded.
  for (char& b : text)
    if (b == 0) b = ' ';
  d += text.leftJustified(model.NameLength, ' ', true);
  return d;
}

QByteArray Encode_Brunton_Waypoint_Time(const BruntonModel& model, double altitude, double time, int address,
                                        std::int64_t presentReceiverTime) {
  if (model.ModelFamily != 1) return {};
  // A time that is not finite or lies before kTimeBase is replaced by presentReceiverTime, which
  // must count from the same base.
  std::int64_t t = std::isfinite(time) ? std::int64_t(time) - kTimeBase : -1;
  if (t < 0) t = presentReceiverTime;
  const std::uint32_t tt = std::uint32_t(t);
  double a = std::isfinite(altitude) ? altitude : 0;
  // Altitude is stored doubled in a signed 16-bit field; 16300 becomes 32600, which still fits.
  if (std::fabs(a) > 16300) a = a < 0 ? -16300 : 16300;
  int h = int(std::trunc(a * 2));
  // Two's complement by hand: -0.5 doubles to -1 and is stored as 65535. It also keeps h / 256
  // below from working on a negative number.
  if (h < 0) h += 65536;
  QByteArray d;
  d.append(char(address & 255));
  d.append(char((address >> 8) & 255));
  d.append(char(7));
  for (int i = 0; i < 4; ++i) d.append(char((tt >> (8 * i)) & 255));
  d.append(char(h & 255));
  d.append(char(h / 256));
  return d;
}

std::int64_t Brunton_Present_Time() {
  // The computer's local clock as it reads, moved to UTC by the program's offset setting.
  const QDateTime now = QDateTime::currentDateTime();
  // Labels the local reading as UTC so that secsTo counts plain clock time with no zone or
  // daylight shift. With UtcOffsetMinutes at 300, a clock showing 10:00 counts as 15:00 UTC.
  const QDateTime naive(now.date(), now.time(), QTimeZone::utc());
  const QDateTime base(QDate(1992, 1, 1), QTime(0, 0), QTimeZone::utc());
  return base.secsTo(naive) + std::int64_t(UtcOffsetMinutes) * 60;
}

// Each address covers eight route points. Points up to 24 lie in blocks of four addresses per
// route, later ones in blocks of ten: for route 1, point 1 is at 10033, point 9 at 10034 and point
// 25 at 11062.
std::int32_t Get_Brunton_Route_Address(int r, int p) {
  // Rounds down, where plain division rounds toward zero. Point 0 thus gets -1 and the address
  // before point 1's, 10032 for route 1, instead of sharing it.
  auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  return p <= 24 ? floorDiv(p - 1, 8) + 4 * r + 10029 : floorDiv(p - 1, 8) + 10 * r + 11049;
}

// Appends after the used waypoints if all m fit; otherwise sets ask and picks the last m places.
// With capacity 999, 990 used and 20 to send, the base is the offset plus 979. The clamp covers m
// larger than the capacity.
int Brunton_Waypoint_Upload_Base(int used, int m, int capacity, bool& ask) {
  ask = capacity - used < m;
  int base = ask ? kWaypointAddressOffset + capacity - m : kWaypointAddressOffset + used;
  return std::clamp(base, kWaypointAddressOffset, kWaypointAddressOffset + capacity);
}

// Route numbers start at 1. With 8 stored, 3 to send and room for 10, routes 9 to 11 would not
// fit, so ask is set and the start is 8. More routes than the capacity start at 1.
int Brunton_Route_Upload_Start(int stored, int u, int capacity, bool& ask) {
  const int next = stored + 1;
  ask = next + u - 1 > capacity;
  return ask ? std::max(1, capacity - u + 1) : next;
}

// Maps each point to the index of the first one with exactly equal coordinates: A, B, A gives 0,
// 1, 0.
std::vector<int> Brunton_First_Occurrences(const std::vector<std::pair<double, double>>& points) {
  std::vector<int> out(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    size_t j = 0;
    while (points[j] != points[i]) ++j;
    out[i] = int(j);
  }
  return out;
}

// The year byte counts from 1992, so 33 is 2025. Short data leaves the outputs untouched.
bool Decode_Brunton_Clock(const QByteArray& d, int& year, int& month, int& day, int& hour, int& minute, int& second) {
  if (d.size() < 7) return false;
  hour = int(u8(d, 0));
  minute = int(u8(d, 1));
  second = int(u8(d, 2));
  day = int(u8(d, 3));
  month = int(u8(d, 4));
  year = 1992 + int(u8(d, 5));
  return true;
}

bool Decode_Brunton_Pressure(const QByteArray& d, float& hectopascals) {
  if (d.size() < 3) return false;
  // 24 bits, little-endian, in tenths: 0x94 0x27 0x00 is 10132, or 1013.2 hPa.
  hectopascals = float(u8(d, 0) | (u8(d, 1) << 8) | (u8(d, 2) << 16)) / 10;
  return true;
}

bool Decode_Brunton_Altitude(const QByteArray& d, double& metres) {
  if (d.size() < 7) return false;
  // The value is in signed half metres, rounded to whole metres with ties going to even: 25 is
  // 12.5 and gives 12, 27 is 13.5 and gives 14.
  metres = std::nearbyint(double(std::int16_t(u16(d, 0))) / 2);
  return true;
}
