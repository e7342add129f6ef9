/*
 * Turns the start of a text into a number by building a blank-free ASCII copy, then reading it
 * either as a prefixed integer or as a decimal whose accepted characters are handed to strtod.
 */
#include "core/vb.h"

#include <cmath>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vb {

double Val(const QString& text) {
  std::string s;
  s.reserve(size_t(text.size()));
  for (QChar c : text) {
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
      if (c == u'\r') break;  // Basic stops at a carriage return
      continue;
    }
    // A non-ASCII character becomes a byte that no number contains, so reading stops there instead
    // of meeting a truncated code that might look like a digit.
    s.push_back(c.unicode() < 128 ? char(c.unicode()) : '\x01');
  }
  size_t i = 0;
  if (s.size() >= 2 && s[0] == '&') {
    const char k = char(std::toupper(static_cast<unsigned char>(s[1])));
    const int base = k == 'H' ? 16 : (k == 'O' ? 8 : 0);
    if (base == 0) return 0.0;
    long long v = 0;
    for (i = 2; i < s.size(); ++i) {
      const int d = std::isxdigit(static_cast<unsigned char>(s[i])) ? std::stoi(std::string(1, s[i]), nullptr, 16) : 99;
      if (d >= base) break;
      v = v * base + d;
      // Stops long before v could overflow its 64 bits.
      if (v > 0xFFFFFFFFLL) break;
    }
    // Hexadecimal and octal literals are 16- or 32-bit signed, as in Basic.
    if (v <= 0xFFFF) return double(int16_t(uint16_t(v)));
    // Only values above 0xFFFF get here: &HFFFF is -1, but &H10000 is 65536.
    return double(int32_t(uint32_t(v)));
  }
  std::string num;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) num.push_back(s[i++]);
  bool digits = false, dot = false;
  for (; i < s.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(s[i]))) { num.push_back(s[i]); digits = true; }
    else if (s[i] == '.' && !dot) { num.push_back('.'); dot = true; }
    else break;
  }
  if (!digits) return 0.0;
  // A D exponent is rewritten as e for strtod, and an exponent without digits is dropped: 1D3
  // gives 1000, 1E+ gives 1.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    std::string ex = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ex.push_back(s[j++]);
    bool exDigits = false;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) { ex.push_back(s[j++]); exDigits = true; }
    if (exDigits) num += ex;
  }
  const double v = std::strtod(num.c_str(), nullptr);
  return std::isfinite(v) ? v : 0.0;
}

}  // namespace vb
