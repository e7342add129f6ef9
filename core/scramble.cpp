#include "core/scramble.h"

#include "platform/ansi.h"

namespace {
// Fixed once for the line format: lines written with other values cannot be read back.
constexpr unsigned kSubtrahend = 0x2B;
constexpr unsigned kMask = 0xA5;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

QString Scramble_Text(const QString& text, bool unscramble) {
  const QByteArray in = ansi::fromUnicode(text);
  if (!unscramble) {
    QString out;
    out.reserve(in.size() * 2);
    for (char ch : in) {
      const unsigned v = ((std::uint8_t(ch) - kSubtrahend) & 0xFF) ^ kMask;
      out += QString::asprintf("%02X", v);
    }
    return out;
  }
  QByteArray out;
  for (qsizetype i = 0; i < in.size(); i += 2) {
    unsigned a = 0;
    for (qsizetype j = i; j < i + 2 && j < in.size(); ++j) {
      const int d = hexDigit(in[j]);
      if (d < 0) break;  // reading stops at the first non-digit
      a = a * 16 + unsigned(d);
    }
    out.push_back(char(((a ^ kMask) + kSubtrahend) & 0xFF));
  }
  return ansi::toUnicode(out);
}
