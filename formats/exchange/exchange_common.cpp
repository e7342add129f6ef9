#include "formats/exchange/exchange_common.h"

#include "core/data.h"
#include "core/library.h"
#include "core/plane.h"
#include "core/variables.h"
#include "platform/ansi.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace exchange {

namespace {

// Powers of ten, exact in extended precision up to 10^27.
constexpr long double kTens[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                 1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// Powers of ten exact as doubles.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// a times b exactly, as hi + lo: each factor split into halves whose products are exact
// (no extended precision, whose rounding-mode switches cost more than the product).
void exactProduct(double a, double b, double& hi, double& lo) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  hi = a * b;
  const double ca = kSplit * a, ah = ca - (ca - a), al = a - ah;
  const double cb = kSplit * b, bh = cb - (cb - b), bl = b - bh;
  lo = ((ah * bh - hi) + ah * bl + al * bh) + al * bl;
}

// a (positive) times 10^k rounded to the nearest whole number, from the exact product;
// false when it lies too near a half to be sure of the rounding, where the exact
// conversion decides.
bool roundedScaled(double a, int k, double& product, std::uint64_t& n) {
  if (k < 0 || k > 22) return false;
  double lo = 0;
  exactProduct(a, kExactTens[k], product, lo);
  if (!(product < 1e15)) return false;
  auto whole = static_cast<std::uint64_t>(product);  // not negative: truncation is the floor
  double fraction = (product - double(whole)) + lo;
  if (fraction < 0) {
    --whole;
    fraction += 1;
  } else if (fraction >= 1) {
    ++whole;
    fraction -= 1;
  }
  if (std::fabs(fraction - 0.5) < 1e-4) return false;
  n = whole + (fraction > 0.5 ? 1 : 0);
  return true;
}

// The digits significant digits (at most 15) of a positive a and its decimal exponent.
bool quickDigits(double a, int digits, char* mant, int& exp) {
  if (digits < 1 || digits > 15 || !(a >= 1e-12 && a < 1e15)) return false;
  int e = int(std::floor(std::ilogb(a) * 0.30102999566398120));
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = digits - 1 - e;
    if (k < 0 || k > 27) return false;
    double product = 0;
    std::uint64_t n = 0;
    if (static_cast<long double>(a) * kTens[k] < kTens[digits - 1]) {
      --e;
      continue;
    }
    if (!roundedScaled(a, k, product, n)) return false;
    if (product >= kTens[digits]) {
      ++e;
      continue;
    }
    if (n == static_cast<std::uint64_t>(kTens[digits])) {
      n /= 10;
      ++e;
    }
    for (int i = digits - 1; i >= 0; --i) {
      mant[i] = char('0' + n % 10);
      n /= 10;
    }
    exp = e;
    return true;
  }
  return false;
}

// The digits significant digits of value and its decimal exponent, exactly: the shortest
// form that reads back, which is the value rounded to digits significant digits whenever
// it has no more than that (decimals of up to 15 digits lie further apart than doubles);
// otherwise the value rounded to digits.
void exactDigits(double value, int digits, char* mant, int& m, int& exp) {
  char buf[48];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const auto mantissaDigits = [&buf](const char* end) {
    int count = 0;
    for (const char* c = buf; c < end && *c != 'e'; ++c) count += (*c >= '0' && *c <= '9') ? 1 : 0;
    return count;
  };
  if (digits > 15 || mantissaDigits(r.ptr) > digits)
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
  const char* p = buf;
  const char* end = r.ptr;
  if (*p == '-') ++p;
  m = 0;
  const char* e = p;
  while (e < end && *e != 'e') {
    if (*e != '.') mant[m++] = *e;
    ++e;
  }
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exp);
}

}  // namespace

namespace {

// The value of eight ASCII digits, the first in the low byte; false when any byte is no digit.
bool eightDigits(std::uint64_t w, std::uint64_t& value) {
  constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u, kSix = 0x0606060606060606u, kThrees = 0x3333333333333333u;
  if (((w & kHigh) | (((w + kSix) & kHigh) >> 4)) != kThrees) return false;
  w = ((w & 0x0F0F0F0F0F0F0F0Fu) * 2561) >> 8;
  w = ((w & 0x00FF00FF00FF00FFu) * 6553601) >> 16;
  value = ((w & 0x0000FFFF0000FFFFu) * 42949672960001u) >> 32;
  return true;
}

}  // namespace

// [-]digits[.digits] with at most 15 digits: the digits as a whole number divided by a power
// of ten, both exact in a double, so that the one rounding of the division gives what
// from_chars gives. From eight characters on, the text is laid right-aligned over sixteen
// zeros in two words, the point taken out by moving what stands before it up by one, and
// read as two runs of eight digits.
[[gnu::hot]] bool Short_Decimal(const char* b, const char* e, double& v) {
  static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const bool negative = b < e && *b == '-';
  const char* p = b + (negative ? 1 : 0);
  const std::ptrdiff_t n = e - p;
  std::uint64_t digits = 0;
  std::ptrdiff_t decimals = 0;
  if (n >= 8 && n <= 16) {
    // Characters 0..7 and 8..15 of the laid text, the first in the low byte: the last eight
    // of the text, and before them its first n - 8 over zeros.
    constexpr std::uint64_t kZeros = 0x3030303030303030u;
    std::uint64_t first8 = 0, high = 0;
    std::memcpy(&first8, p, 8);
    std::memcpy(&high, e - 8, 8);
    const int zeros = int(16 - n);
    std::uint64_t low = (zeros == 8 ? 0 : first8 << (8 * zeros)) | (zeros == 0 ? 0 : kZeros >> (64 - 8 * zeros));
    // The first point, found as the lowest zero byte of the text against points.
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kTops = 0x8080808080808080u, kPoints = 0x2E2E2E2E2E2E2E2Eu;
    const std::uint64_t xl = low ^ kPoints, xh = high ^ kPoints;
    const std::uint64_t zl = (xl - kOnes) & ~xl & kTops, zh = (xh - kOnes) & ~xh & kTops;
    // Removes the character at j of w, moving those below it up by one and `in` into the
    // lowest.
    auto without = [](std::uint64_t w, int j, std::uint64_t in) {
      const std::uint64_t below = (std::uint64_t(1) << (8 * j)) - 1, above = ~((below << 8) | 0xFF);
      return ((w & below) << 8) | (w & above) | in;
    };
    if (zl) {
      const int at = __builtin_ctzll(zl) / 8;
      decimals = 15 - at;
      low = without(low, at, '0');
    } else if (zh) {
      const int at = __builtin_ctzll(zh) / 8;
      decimals = 7 - at;
      high = without(high, at, low >> 56);
      low = (low << 8) | '0';
    } else if (n > 15) {
      return false;
    }
    std::uint64_t first = 0, second = 0;
    // A second point, or anything else that is no digit, fails here.
    if (!eightDigits(low, first) || !eightDigits(high, second)) return false;
    digits = first * 100000000u + second;
  } else {
    if (n <= 0 || n > 16) return false;
    const char* point = nullptr;
    for (const char* q = p; q < e; ++q) {
      const unsigned d = unsigned(static_cast<unsigned char>(*q)) - unsigned('0');
      if (d < 10) {
        digits = digits * 10 + d;
      } else if (*q == '.' && !point) {
        point = q;
      } else {
        return false;
      }
    }
    if (point) {
      if (n == 1) return false;
      decimals = e - point - 1;
    }
  }
  v = double(digits) / kTens[decimals];
  if (negative) v = -v;
  return true;
}

char* Write_Fixed(char* o, double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  double product = 0;
  std::uint64_t n = 0;
  if (decimals >= 1 && decimals <= 9 && std::fabs(value) < 1e4 && roundedScaled(std::fabs(value), decimals, product, n)) {
    if (std::signbit(value)) *o++ = '-';
    const auto scale = static_cast<std::uint64_t>(kTens[decimals]);
    const auto [end, error] = std::to_chars(o, o + 24, n / scale);
    (void)error;
    o = end;
    *o++ = '.';
    std::uint64_t fraction = n % scale;
    for (int i = decimals - 1; i >= 0; --i) {
      o[i] = char('0' + fraction % 10);
      fraction /= 10;
    }
    return o + decimals;
  }
  return std::to_chars(o, o + FixedRoom, value, std::chars_format::fixed, decimals).ptr;
}

char* Write_General(char* o, double value, int digits, bool spaced) {
  const auto put = [o](const char* text) {
    const size_t length = std::strlen(text);
    std::memcpy(o, text, length);
    return o + length;
  };
  if (value == 0.0) return put(spaced ? " 0" : "0");
  if (!std::isfinite(value)) return put(std::isnan(value) ? "0" : (value < 0 ? "-1E+308" : "1E+308"));
  const bool neg = value < 0;
  char mant[24];
  int m = 0, exp = 0;
  if (quickDigits(std::fabs(value), digits, mant, exp)) {
    m = digits;
  } else {
    exactDigits(value, digits, mant, m, exp);
  }
  while (m > 1 && mant[m - 1] == '0') --m;
  int n = 0;
  if (neg) o[n++] = '-';
  else if (spaced) o[n++] = ' ';
  if (exp >= digits || exp < -4) {
    o[n++] = mant[0];
    if (m > 1) {
      o[n++] = '.';
      for (int k = 1; k < m; ++k) o[n++] = mant[k];
    }
    n += std::snprintf(o + n, size_t(GeneralRoom - n), "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
  } else if (exp >= 0) {
    const int whole = exp + 1;
    for (int k = 0; k < whole; ++k) o[n++] = k < m ? mant[k] : '0';
    if (m > whole) {
      o[n++] = '.';
      for (int k = whole; k < m; ++k) o[n++] = mant[k];
    }
  } else {
    o[n++] = '.';
    for (int k = 0; k < -exp - 1; ++k) o[n++] = '0';
    for (int k = 0; k < m; ++k) o[n++] = mant[k];
  }
  return o + n;
}

void Append_General(QByteArray& out, double value, int digits, bool spaced) {
  char o[GeneralRoom];
  out.append(o, Write_General(o, value, digits, spaced) - o);
}

QString General(double value, int digits) {
  QByteArray b;
  Append_General(b, value, digits);
  return QString::fromLatin1(b);
}

bool Has_Position(std::int32_t w) { return WaypointLat[size_t(w)] != -9999 && WaypointLon[size_t(w)] != -9999; }

std::int32_t Positioned_Waypoint_Count() {
  std::int32_t n = 0;
  for (std::int32_t i = 1; i <= WaypointCount; ++i) n += Has_Position(i) ? 1 : 0;
  return n;
}

std::int32_t Route_Point_Count() {
  std::int32_t r = 0;
  while (r < PointCount && PointOwner[size_t(PointCount - r)] > RouteOwnerBase) ++r;
  return r;
}

void To_Wgs84(double& lat, double& lon) {
  if (CurrentDatum != Wgs84) qlrlib::ConvDatum(&lat, &lon, CurrentDatum, Wgs84);
}

[[gnu::hot]] void From_Wgs84(double& lat, double& lon) {
  Clean_Wgs84(lat, lon);
  if (CurrentDatum != Wgs84) {
    qlrlib::ConvDatum(&lat, &lon, Wgs84, CurrentDatum);
    if (!std::isfinite(lat) || !std::isfinite(lon)) lat = lon = 0;
    Clamp_Coordinates(lon, lat);
  }
}

void TextOut::Line(const QString& text) {
  out_ += ansi::fromUnicode(text);
  out_ += "\r\n";
}

std::vector<QString> Split_Lines(const QByteArray& bytes) {
  std::vector<QString> lines;
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    lines.push_back(ansi::toUnicode(std::string_view(bytes.constData() + start, size_t(i - start))));
    if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.push_back(ansi::toUnicode(std::string_view(bytes.constData() + start, size_t(n - start))));
  return lines;
}

QString Marked_File_Name(const QString& trackName, bool* refused) {
  if (refused) *refused = false;
  const qsizetype a = trackName.indexOf(QLatin1String("<F="));
  if (a < 0) return QString();
  const qsizetype b = trackName.indexOf(u'>', a + 3);
  if (b < 0) return QString();
  const QString name = trackName.mid(a + 3, b - a - 3).trimmed();
  const bool bad = name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
                   name.contains(u'/') || name.contains(u'\\') || name.contains(u':') || name.contains(QChar(0));
  if (bad) {
    if (refused) *refused = true;
    return QString();
  }
  return name;
}

QString Name_Before_Mark(const QString& trackName) {
  const qsizetype a = trackName.indexOf(QLatin1String("<F="));
  if (a < 0 || trackName.indexOf(u'>', a + 3) < 0) return trackName.trimmed();
  return trackName.left(a).trimmed();
}

QString Folder_Of(const QString& path) {
  const qsizetype cut = path.lastIndexOf(u'/');
  return cut < 0 ? QString() : path.left(cut + 1);
}

QString Base_Name_Of(const QString& path) {
  QString name = path.mid(path.lastIndexOf(u'/') + 1).trimmed();
  if (name.size() > 4) name.chop(4);
  return name;
}

QString Month_Abbreviation(int month) {
  static const char* names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

}  // namespace exchange
