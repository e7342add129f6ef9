/*
 * Converts between Windows-1252 bytes and QString characters, one byte to one UTF-16 unit both
 * ways, so lengths stay the same. The string forms loop over the single-character forms, which
 * share one table.
 */
#include "platform/ansi.h"

#include <array>

namespace ansi {
namespace {

// 0x80..0x9F are the only bytes that differ from Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QChar toUnicode(std::uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) return QChar(kHigh[byte - 0x80]);
  return QChar(char16_t(byte));
}

QString toUnicode(std::string_view bytes) {
  QString out;
  out.resize(qsizetype(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) out[qsizetype(i)] = toUnicode(std::uint8_t(bytes[i]));
  return out;
}

std::uint8_t fromUnicode(QChar ch) {
  const char16_t u = ch.unicode();
  // U+20AC is not covered here and is found at index 0 of the table, giving 0x80. U+0085 is not in
  // the table and becomes '?'.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return std::uint8_t(u);
  for (size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == u) return std::uint8_t(0x80 + i);
  return '?';
}

QByteArray fromUnicode(const QString& text) {
  QByteArray out;
  out.resize(text.size());
  // A character beyond U+FFFF takes two units and so becomes two '?'.
  for (qsizetype i = 0; i < text.size(); ++i) out[i] = char(fromUnicode(text[i]));
  return out;
}

std::string toStdString(const QString& text) {
  const QByteArray b = fromUnicode(text);
  return std::string(b.constData(), size_t(b.size()));
}

}  // namespace ansi
