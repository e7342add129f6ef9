/*
 * Exchanges checksummed text sentences with a receiver over a serial port and converts their
 * fields. Receiving polls single bytes, collects a line from "$" to its end and compares checksums
 * before handing over the body; sending builds the checksum and line end itself. Waits run on the
 * link clock and let events through, so the shared abort flag can be set while they run. The field
 * functions keep no state.
 */
#include "receivers/mlr.h"

#include <cmath>

#include "core/plane.h"
#include "core/text.h"
#include "platform/ansi.h"
#include "platform/serial.h"
#include "platform/vb.h"
#include "receivers/link_clock.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"

namespace {

constexpr int kMaxSentence = 255;

// The leading hexadecimal number of a text (0 when none).
unsigned leadingHex(const QString& text) {
  // Reading stops at the first character that is not a digit; "4F" gives 4 x 16 + 15 = 79. The
  // mask keeps long input within 16 bits.
  unsigned v = 0;
  for (QChar c : text) {
    const int d = c.isDigit() ? c.unicode() - '0' : (c.toUpper() >= u'A' && c.toUpper() <= u'F') ? c.toUpper().unicode() - 'A' + 10 : -1;
    if (d < 0) break;
    v = (v * 16 + unsigned(d)) & 0xFFFF;
  }
  return v;
}

}  // namespace

std::uint8_t Mlr_Checksum(const QByteArray& body) {
  std::uint8_t c = 0;
  for (char b : body) c ^= std::uint8_t(b);
  return c;
}

QByteArray Mlr_Sentence_Bytes(const QString& text) {
  QByteArray bytes = ansi::fromUnicode(text);
  // Zero bytes become blanks before the sum is taken, so the checksum matches the bytes sent.
  for (char& b : bytes)
    if (b == 0) b = ' ';
  // The first byte, the "$", does not count towards the sum, so the text must be passed with it.
  const std::uint8_t sum = Mlr_Checksum(bytes.mid(1));
  return bytes + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

// Timeout and abort both give -1, so a caller must look at LinkAbortRequested to tell them apart.
int Read_Mlr_Byte(SerialDevice& port) {
  LinkClock& clock = Link_Clock();
  const double deadline = clock.Now() + 0.1;
  while (!LinkAbortRequested) {
    clock.Pending_Events();
    if (clock.Now() > deadline) return -1;
    if (port.InBufferCount() > 0) {
      const int b = port.Read_Byte();
      if (b >= 0) return b;
    }
    clock.Idle();
  }
  return -1;
}

QString Receive_Mlr_Sentence(SerialDevice& port, const std::function<void()>& noData) {
  LinkClock& clock = Link_Clock();
  double startDeadline = clock.Now() + 30;
  for (;;) {
    // The start of a sentence.
    bool started = false;
    while (clock.Now() <= startDeadline) {
      const int b = Read_Mlr_Byte(port);
      if (LinkAbortRequested) return {};
      if (b == '$') {
        started = true;
        break;
      }
    }
    QByteArray line;
    bool ended = false;
    const double lineDeadline = clock.Now() + 60;
    while (started && clock.Now() <= lineDeadline) {
      const int b = Read_Mlr_Byte(port);
      if (LinkAbortRequested) return ansi::toUnicode(line);
      if (b < 0) continue;  // a pause inside the line adds nothing
      if (b == '\r' || b == '\n') {
        ended = true;
        break;
      }
      // Bytes past the limit are read but not kept, so the line end is still found.
      if (line.size() < kMaxSentence) line.append(char(b));
    }
    if (!started || !ended) {
      if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("No Data on Serial Port"));
      if (noData) noData();
      return {};
    }
    const QString text = ansi::toUnicode(line);
    if (ProtocolLogOn) Write_Protocol_Log(text);
    const int star = int(text.indexOf(u'*'));
    if (star < 0) return text;
    const QString body = text.left(star);
    // The position of "*" comes from the decoded text but cuts the raw bytes, which relies on one
    // character per byte.
    if (Mlr_Checksum(line.left(star)) == leadingHex(text.mid(star + 1))) return body;
    // A damaged sentence is dropped; the next one may follow within the line's time.
    if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("Checksum Error"));
    startDeadline = lineDeadline;
  }
}

void Send_Mlr_Sentence(SerialDevice& port, QString& text) {
  port.Clear_Input();
  const QByteArray bytes = Mlr_Sentence_Bytes(text);
  text = ansi::toUnicode(bytes);
  if (port.Is_Open()) port.Output(bytes);
}

namespace {
struct SymbolRow {
  char character;
  std::int16_t symbol;
};
// Searched in both directions. '0' has no row because it stands for each symbol not listed here;
// Map_Mlr_Symbol handles it apart.
const SymbolRow kSymbols[] = {{'1', 116}, {'2', 119}, {'3', 37},  {'4', 23},  {'5', 31},  {'6', 100}, {'7', 14},
                              {'8', 5},   {'9', 123}, {'A', 60},  {'B', 15},  {'C', 19},  {'D', 28},  {'E', 53},
                              {'F', 131}, {'G', 134}, {'H', 135}, {'I', 136}, {'J', 137}};
}  // namespace

std::int16_t Map_Mlr_Symbol(bool toReceiver, std::int16_t code) {
  // Symbol 37 goes out as '3', returned as its character code 51. Symbol 133 has no row, goes out
  // as '0' and comes back as 133; other unlisted symbols also come back as 133.
  if (toReceiver) {
    for (const SymbolRow& r : kSymbols)
      if (r.symbol == code) return std::int16_t(r.character);
    return std::int16_t('0');
  }
  if (code == '0') return 133;
  for (const SymbolRow& r : kSymbols)
    if (r.character == code) return r.symbol;
  return 48;
}

QString Filter_Mlr_Text(const QString& text, bool strict) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (strict) {
      // This range leaves out the blank, which is code 32.
      if (u >= 33 && u <= 122) out += c;
    } else if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == ' ') {
      out += c;
    } else if (u == '-') {
      out += u' ';
    }
  }
  return out;
}

MlrCoordinates Mlr_Coordinates(double lat, double lon) {
  auto field = [](double v, int degreeDigits) {
    // The digits come from the absolute value and the sign shows only in the hemisphere letter;
    // zero counts as N or E. 47.5083 gives 47 and 30.498, so "4730.498".
    double d = std::trunc(std::fabs(v));
    // Minutes to three decimals; 59.9996 rounds to 60.000 and carries.
    double m = std::round((std::fabs(v) - d) * 60 * 1000) / 1000;
    if (m >= 60) m -= 60, d += 1;
    return QString::number(int(d)).rightJustified(degreeDigits, u'0') + QString::number(m, 'f', 3).rightJustified(6, u'0');
  };
  return {field(lat, 2), lat < 0 ? QStringLiteral("S") : QStringLiteral("N"), field(lon, 3),
          lon < 0 ? QStringLiteral("W") : QStringLiteral("E")};
}

void Read_Mlr_Position(const QString& lat, const QString& ns, const QString& lon, const QString& ew, double& outLat,
                       double& outLon) {
  auto value = [](const QString& text, bool negative) {
    // "4730.498" becomes 47.30498, which splits into 47 degrees and 30.498 minutes, so 47.5083.
    // Truncation goes towards zero, so south and west values keep the sign in both parts.
    double v = vb::Val(text) / 100;
    if (negative) v = -v;
    const double d = std::trunc(v), m = 100 * (v - d);
    // With 60 minutes or more the value is taken as it stands: "4775" gives 47.75 degrees.
    return std::fabs(m) < 60 && std::fabs(d) <= 360 ? d + m / 60 : v;
  };
  outLat = value(lat, ns == QLatin1String("S"));
  outLon = value(lon, ew == QLatin1String("W"));
  // Infinite or undefined values become 0 before clamping.
  if (!std::isfinite(outLat)) outLat = 0;
  if (!std::isfinite(outLon)) outLon = 0;
  Clamp_Coordinates(outLon, outLat);
}

QString Mlr_Text_Out(const QString& text, int width) {
  // Trimming comes before the cut so that leading blanks use up no width. Accents must be replaced
  // before the filter, which would drop accented letters altogether.
  QString t = text.trimmed().left(width).toUpper();
  Remove_Accents(t, true);
  return Filter_Mlr_Text(t, false);
}

