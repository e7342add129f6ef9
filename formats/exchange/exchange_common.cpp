#include "formats/exchange/exchange_common.h"

#include "core/data.h"
#include "core/library.h"
#include "core/plane.h"
#include "platform/ansi.h"
#include "settings/variables.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace exchange {

char* Write_General(char* o, double value, int digits, bool spaced) {
  const auto put = [o](const char* text) {
    const size_t length = std::strlen(text);
    std::memcpy(o, text, length);
    return o + length;
  };
  if (value == 0.0) return put(spaced ? " 0" : "0");
  if (!std::isfinite(value)) return put(std::isnan(value) ? "0" : (value < 0 ? "-1E+308" : "1E+308"));
  char buf[48];
  // d.ddddE±x: the shortest form that reads back, which is the value rounded to digits
  // significant digits whenever it has no more than that (decimals of up to 15 digits lie
  // further apart than doubles); otherwise rounded to digits.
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
  const bool neg = *p == '-';
  if (neg) ++p;
  char mant[24];
  int m = 0;
  const char* e = p;
  while (e < end && *e != 'e') {
    if (*e != '.') mant[m++] = *e;
    ++e;
  }
  int exp = 0;
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exp);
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

void From_Wgs84(double& lat, double& lon) {
  if (!std::isfinite(lat) || !std::isfinite(lon)) lat = lon = 0;
  Clamp_Coordinates(lon, lat);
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
