/*
 * Gives Basic's number reading, rounding, conversion and formatting on top of Qt and the C++
 * library. Val turns text into a number and stops quietly at the first character it cannot use.
 * The narrowing conversions either return false for a value that does not fit and leave out as it
 * was, or clamp it. Format, CStr and Str take their decimal digits from scientific and then place
 * the point themselves, so the C library's locale has no say in them.
 */
#include "platform/vb.h"

#include <cmath>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vb {

double Val(const QString& text) {
  std::string s;
  s.reserve(size_t(text.size()));
  for (QChar c : text) {
    // Blanks inside a number are skipped, so 1 2 reads as 12.
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
      if (c == u'\r') break;  // Basic stops at a carriage return
      continue;
    }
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
      if (v > 0xFFFFFFFFLL) break;
    }
    // Hexadecimal and octal literals are 16- or 32-bit signed, as in Basic.
    if (v <= 0xFFFF) return double(int16_t(uint16_t(v)));
    // Above 16 bits, &H10000 gives 65536 and &HFFFFFFFF gives -1, whereas &HFFFF has already given
    // -1 as a 16-bit value.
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
  // Basic's D exponent counts like E, so 1D3 gives 1000. The exponent is taken over when it has a
  // digit; 2E+ reads as 2.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    std::string ex = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ex.push_back(s[j++]);
    bool exDigits = false;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) { ex.push_back(s[j++]); exDigits = true; }
    if (exDigits) num += ex;
  }
  // from_chars reads the point whatever the user's locale (strtod would not).
  double v = 0.0;
  const char* first = num.c_str();
  // from_chars accepts a minus sign but no plus. A number too large for a double, such as 1E400,
  // is an error to it and gives 0.
  if (*first == '+') ++first;
  if (std::from_chars(first, num.c_str() + num.size(), v).ec != std::errc()) return 0.0;
  return std::isfinite(v) ? v : 0.0;
}

}  // namespace vb

#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace vb {

double RoundEven(double value) { return std::nearbyint(value); }  // default mode: to nearest, ties to even

bool CSng(double value, float& out) {
  if (!std::isfinite(value)) return false;
  const float f = static_cast<float>(value);
  // A finite double beyond the range of float, such as 1E39, turns infinite in the cast and is
  // refused.
  if (!std::isfinite(f)) return false;
  out = f;
  return true;
}

bool CInt(double value, std::int16_t& out) {
  const double r = RoundEven(value);
  // The range is tested after rounding: 32767.5 rounds to 32768 and fails, while -32768.5 rounds
  // to the even -32768 and passes.
  if (!std::isfinite(r) || r < -32768.0 || r > 32767.0) return false;
  out = std::int16_t(r);
  return true;
}

bool CLng(double value, std::int32_t& out) {
  const double r = RoundEven(value);
  if (!std::isfinite(r) || r < -2147483648.0 || r > 2147483647.0) return false;
  out = std::int32_t(r);
  return true;
}

std::int32_t CLngClamped(double value) {
  // NaN compares false with both limits and would reach the cast, whose result is then undefined.
  if (std::isnan(value)) return 0;
  const double r = RoundEven(value);
  if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return std::int32_t(r);
}

// Int goes down and Fix goes towards zero: -2.5 gives -3 and -2.
double Int(double value) { return std::floor(value); }
double Fix(double value) { return std::trunc(value); }

namespace {
// printf's "%.<precision>E" without the C library's locale: the program runs under the
// user's locale, whose decimal comma printf would use.
QString scientific(double value, int precision) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision);
  QString s = QString::fromLatin1(buf, r.ptr - buf);
  const qsizetype e = s.indexOf(u'e');
  if (e >= 0) s[e] = u'E';
  return s;
}

QChar decimalPoint(bool invariant) {
  if (invariant) return u'.';
  const QString p = QLocale().decimalPoint();
  return p.isEmpty() ? QChar(u'.') : p[0];
}
}  // namespace

QString Format(double value, const QString& pattern, bool invariant) {
  // Split the pattern into literal prefix, digit part and literal suffix.
  qsizetype a = 0;
  while (a < pattern.size() && pattern[a] != u'0' && pattern[a] != u'#' && pattern[a] != u'.') ++a;
  qsizetype b = a;
  while (b < pattern.size() && (pattern[b] == u'0' || pattern[b] == u'#' || pattern[b] == u'.')) ++b;
  const QString prefix = pattern.left(a), digits = pattern.mid(a, b - a), suffix = pattern.mid(b);
  const qsizetype dot = digits.indexOf(u'.');
  const QString intPart = dot < 0 ? digits : digits.left(dot);
  const QString fracPart = dot < 0 ? QString() : digits.mid(dot + 1);
  // A "0" forces every digit position to its right (integer part) or left (fraction).
  const int minInt = intPart.contains(u'0') ? int(intPart.size() - intPart.indexOf(u'0')) : 0;
  // The pattern 0.0## has minFrac 1 and maxFrac 3, so 2.5 stays 2.5 and 2.1234 gives 2.123.
  const int minFrac = int(fracPart.lastIndexOf(u'0') + 1);
  const int maxFrac = int(fracPart.size());
  if (!std::isfinite(value)) return QString::number(value);

  // Round half away from zero on the value's 15 significant digits, as Basic does, so
  // that 2.675 reads as written and gives 2.68.
  const bool negative = std::signbit(value) && value != 0.0;
  QString mant = scientific(std::fabs(value), 14);
  const int exp = mant.mid(mant.indexOf(u'E') + 1).toInt();
  mant = mant.left(mant.indexOf(u'E')).remove(u'.');  // 15 digits, d.dddd... times 10^exp
  // Digits for the powers of ten from max(exp, 0) down to -(maxFrac + 1).
  QString all;
  // One digit more than the pattern shows is collected to round by. For 2.675 with two decimals
  // this gives 2675; the last 5 rounds 267 up to 268, which splits into 2 and 68. Places before or
  // beyond the 15 digits are filled with 0.
  for (int q = std::max(exp, 0); q >= -(maxFrac + 1); --q) {
    const int k = exp - q;
    all += (k >= 0 && k < mant.size()) ? mant[k] : QChar(u'0');
  }
  const bool up = all.back() >= u'5';
  all.chop(1);
  if (up) {
    qsizetype k = all.size() - 1;
    while (k >= 0) {
      if (all[k] == u'9') { all[k] = u'0'; --k; }
      else { all[k] = QChar(all[k].unicode() + 1); break; }
    }
    // Nines right to the front need a new digit: 999.995 with two decimals carries 99999 over to
    // 100000 and shows as 1000.00.
    if (k < 0) all.prepend(u'1');
  }
  QString whole, frac;
  whole = all.left(all.size() - maxFrac);
  frac = all.right(maxFrac);
  while (whole.size() > 1 && whole[0] == u'0') whole.remove(0, 1);
  // Without a 0 before the point the integer zero is left out: #.## shows 0.5 as .5.
  if (whole == u"0" && minInt == 0) whole.clear();
  while (whole.size() < minInt) whole.prepend(u'0');
  while (frac.size() > minFrac && frac.endsWith(u'0')) frac.chop(1);
  QString out = whole;
  if (dot >= 0) out += decimalPoint(invariant) + frac;
  const auto nonZero = [](const QString& digits) {
    return std::any_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
  };
  // The digits shown decide, so -0.004 with the pattern 0.00 gives 0.00 without a minus.
  const bool zero = !nonZero(whole) && !nonZero(frac);
  return prefix + ((negative && !zero) ? QStringLiteral("-") : QString()) + out + suffix;
}

QString CStr(double value, bool invariant) {
  // Catches negative zero too, which would otherwise come out as -0.
  if (value == 0.0) return QStringLiteral("0");
  if (!std::isfinite(value)) return QString::number(value);
  QString s = scientific(value, 14);  // 15 significant digits
  const qsizetype e = s.indexOf(u'E');
  QString mant = s.left(e);
  const int exp = s.mid(e + 1).toInt();
  const bool neg = mant.startsWith(u'-');
  if (neg) mant.remove(0, 1);
  mant.remove(u'.');
  while (mant.size() > 1 && mant.endsWith(u'0')) mant.chop(1);
  QString out;
  // exp is read after rounding to 15 digits, so 999999999999999.9 is already 1E+15 here. 0.0001
  // stays plain, while 0.00001 becomes 1E-05.
  if (exp >= 15 || exp < -4) {
    out = mant.left(1);
    if (mant.size() > 1) out += decimalPoint(invariant) + mant.mid(1);
    out += QString::asprintf("E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
  } else if (exp >= 0) {
    QString w = mant.left(exp + 1), f = mant.mid(exp + 1);
    while (w.size() < exp + 1) w += u'0';
    out = f.isEmpty() ? w : w + decimalPoint(invariant) + f;
  } else {
    out = QStringLiteral("0") + decimalPoint(invariant) + QString(-exp - 1, u'0') + mant;
  }
  return neg ? u'-' + out : out;
}

QString Str(double value, int digits) {
  if (value == 0.0) return QStringLiteral(" 0");
  if (!std::isfinite(value)) return QString::number(value);
  digits = std::clamp(digits, 1, 17);
  QString s = scientific(value, digits - 1);
  const qsizetype e = s.indexOf(u'E');
  QString mant = s.left(e);
  const int exp = s.mid(e + 1).toInt();
  const bool neg = mant.startsWith(u'-');
  if (neg) mant.remove(0, 1);
  mant.remove(u'.');
  while (mant.size() > 1 && mant.endsWith(u'0')) mant.chop(1);
  QString out;
  // The limit follows digits: with 7, 12345678 gives 1.234568E+07, while 1234567 stays whole.
  if (exp >= digits || exp < -4) {
    out = mant.left(1);
    if (mant.size() > 1) out += u'.' + mant.mid(1);
    out += QString::asprintf("E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
  } else if (exp >= 0) {
    QString w = mant.left(exp + 1), f = mant.mid(exp + 1);
    while (w.size() < exp + 1) w += u'0';
    out = f.isEmpty() ? w : w + u'.' + f;
  } else {
    // Unlike CStr, this puts no zero before the point: 0.05 gives .05 after the place of the sign.
    out = u'.' + QString(-exp - 1, u'0') + mant;
  }
  return (neg ? u'-' : u' ') + out;
}

QString Trim(const QString& text) {
  // Only blanks are cut; tabs and line breaks stay, which QString's own trimmed would remove.
  qsizetype first = 0, last = text.size();
  while (first < last && text[first] == u' ') ++first;
  while (last > first && text[last - 1] == u' ') --last;
  return text.mid(first, last - first);
}

}  // namespace vb
