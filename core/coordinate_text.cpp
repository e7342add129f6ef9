/*
 * Writes positions as text and reads typed text back, with the global CoordinateFormat choosing
 * the branch both ways: grid, one of two sexagesimal forms, or decimal degrees for any other
 * value. Typed sexagesimal text is taken apart from its end, seconds before minutes before
 * degrees, while grid and decimal numbers go through the user's locale. The segment texts borrow
 * the position formatter for a bearing by swapping CoordinateFormat around one call.
 */
#include "core/coordinates.h"

#include "core/data.h"
#include "core/geodesic.h"
#include "core/variables.h"
#include "core/read_outs.h"
#include "lang/texts.h"
#include "platform/vb.h"

#include <QLocale>
#include <cmath>
#include <cstdint>

namespace {

const QString kGrid = QStringLiteral("UTM");
const QString kDegMin = QStringLiteral("dd mm'");
const QString kDegMinSec = QStringLiteral("dd mm'ss''");
const QString kOutside = QStringLiteral("---");

constexpr QChar kOrdinal = QChar(0x00BA);  // the indicator the program always accepted
constexpr QChar kDegree = QChar(0x00B0);   // the proper degree sign, accepted as well

// A pattern starting "0#" writes a whole part of zero as a single 0 (-0.5 is "-0.5...").
QString zeroHash(double v, const QString& decimals) {
  QString t = vb::Format(v, QStringLiteral("0#") + decimals);
  const qsizetype digits = t.startsWith(u'-') ? 1 : 0;
  if (t.mid(digits, 2) == QLatin1String("00")) t.remove(digits, 1);
  return t;
}

bool isSexagesimal() { return CoordinateFormat == kDegMin || CoordinateFormat == kDegMinSec; }

// The sign is taken off first, since floor on a negative value would go to the next lower degree.
// 23.5125 gives "23 30.75000'", or, with the 0.75 minutes turned into seconds, "23 30'
// 45.00000''".
QString sexagesimal(double v, bool seconds) {
  const QString sign = v < 0 ? QStringLiteral("-") : QString();
  const double a = std::fabs(v);
  double d = std::floor(a);
  if (!seconds) {
    double m = 60 * (a - d);
    // Shown with five decimals, so anything that rounds to 60 carries into the degrees.
    if (m >= 59.999999 || vb::Format(m, QStringLiteral("0#.00000"), true).startsWith(QLatin1String("60"))) {
      m = 0;
      d += 1;
    }
    return sign + zeroHash(d, QString()) + u' ' + zeroHash(m, QStringLiteral(".00000")) + u'\'';
  }
  const double t = 60 * (a - d);
  double m = std::floor(t);
  double s = 60 * (t - m);
  // Seconds carry before minutes, so that one carry can set off the next: 10 59' 59.999995'' comes
  // out as "11 0' 0.00000''".
  if (s >= 59.99999) {
    s = 0;
    m += 1;
  }
  if (m >= 60) {
    m = 0;
    d += 1;
  }
  return sign + zeroHash(d, QString()) + u' ' + zeroHash(m, QString()) +
         QStringLiteral("' ") + zeroHash(s, QStringLiteral(".00000")) + QStringLiteral("''");
}

bool isDegreeMark(QChar c) { return c == kOrdinal || c == kDegree; }

void trimRight(QString& s) {
  while (!s.isEmpty() && s.back() == u' ') s.chop(1);
}

// Collects the characters before the end back to the first separator (or the start) and
// cuts the text after that separator, which stays.
QString takeBack(QString& text, bool apostropheSeparates) {
  qsizetype i = text.size();
  while (i > 0) {
    const QChar c = text[i - 1];
    // With the apostrophe as separator "23 30'45" gives "45" and leaves "23 30'", whose mark the
    // minutes step looks for. With no separator the whole text is taken.
    if (c == u' ' || isDegreeMark(c) || (apostropheSeparates && c == u'\'')) break;
    --i;
  }
  const QString part = text.mid(i);
  text.truncate(i);
  return part;
}

void replaceFirstComma(QString& s) {
  const qsizetype comma = s.indexOf(u',');
  if (comma >= 0) s[comma] = u'.';
}

// A number in the user's locale; a point is accepted too where the locale writes a comma.
bool localeNumber(const QString& text, double& value) {
  const QString t = text.trimmed();
  bool ok = false;
  // Group separators are refused, so that "1.234" under a comma locale is no 1234.
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
  value = locale.toDouble(t, &ok);
  if (!ok) value = QLocale::c().toDouble(t, &ok);
  return ok && std::isfinite(value);
}

}  // namespace

void Format_Coordinates(double longitude, double latitude, QString& mode, QString& zone,
                        QString& longitudeText, QString& latitudeText) {
  const bool grid = CoordinateFormat == kGrid;
  if (grid) {
    // Copies, because the conversion overwrites its arguments and the degrees are still needed
    // when the position lies outside the grid.
    double northing = latitude, easting = longitude;
    Convert_Geo_To_Grid(northing, easting, zone);
    if (mode == QLatin1String("0") || mode.isEmpty()) {
      longitudeText = QString::number(qint64(std::floor(easting)));
      latitudeText = QString::number(qint64(std::floor(northing)));
    } else if (zone != kOutside) {
      longitudeText = vb::Format(easting, QStringLiteral("0.000"));
      latitudeText = vb::Format(northing, QStringLiteral("0.000"));
    } else {
      longitudeText = vb::CStr(longitude);
      latitudeText = vb::CStr(latitude);
    }
  } else if (CoordinateFormat == kDegMin || CoordinateFormat == kDegMinSec) {
    const bool seconds = CoordinateFormat == kDegMinSec;
    longitudeText = sexagesimal(longitude, seconds);
    latitudeText = sexagesimal(latitude, seconds);
  } else if (mode == QLatin1String("2")) {
    longitudeText = vb::CStr(longitude);
    latitudeText = vb::CStr(latitude);
  } else {
    longitudeText = zeroHash(longitude, QStringLiteral(".000000"));
    latitudeText = zeroHash(latitude, QStringLiteral(".000000"));
  }

  if (mode == QLatin1String("0") || mode == QLatin1String("1")) {
    // A grid line puts the easting first, a degrees line the latitude. Outside the grid format the
    // zone is whatever text the caller passed in.
    const QString& first = grid ? longitudeText : latitudeText;
    const QString& second = grid ? latitudeText : longitudeText;
    mode = zone + QStringLiteral("  ") + first + QStringLiteral("   ") + second;
    return;
  }
  if (!Coordinate_Readout_Quiet()) Read_Outs().Show_Coordinates(longitudeText, latitudeText, zone);
}

void Parse_Coordinate(QString& text, double& value) {
  double sign = text.startsWith(u'-') ? -1 : 1;
  if (!text.isEmpty()) {
    const QChar c = text[0];
    if (c == u'W' || c == u'S' || c == u'w' || c == u's') {
      text.remove(0, 1);
      sign = -1;
    } else if (c == u'E' || c == u'N' || c == u'e' || c == u'n') {
      text.remove(0, 1);
    }
  }
  // In the other formats the text has lost just its hemisphere letter, and value is not written.
  if (!isSexagesimal()) return;

  QString seconds = QStringLiteral("0");
  if (CoordinateFormat == kDegMinSec) {
    trimRight(text);
    bool marked = false;
    if (text.endsWith(QLatin1String("''"))) {
      text.chop(2);
      marked = true;
    } else if (text.endsWith(u'"')) {
      text.chop(1);
      marked = true;
    }
    if (marked) {
      // For "23 30'45''" this takes "45" and leaves "23 30'"; the minutes step takes "30" and
      // leaves "23 ", giving 23 + 30/60 + 45/3600 = 23.5125.
      seconds = takeBack(text, true);
      replaceFirstComma(seconds);
    }
  }
  QString minutes = QStringLiteral("0");
  trimRight(text);
  if (text.endsWith(u'\'')) {
    text.chop(1);
    minutes = takeBack(text, false);
    if (CoordinateFormat == kDegMin) replaceFirstComma(minutes);
  }
  const QString degrees = text.isEmpty() ? QStringLiteral("0") : text;

  // The magnitudes are added and the sign applied once at the end, so that "-8 30'" is -8.5;
  // adding 30 minutes to -8 would give -7.5.
  const double d = std::fabs(vb::Val(degrees)), m = std::fabs(vb::Val(minutes));
  const double s = std::fabs(vb::Val(seconds));
  // Sixty minutes pass, 10 60' being 11, but sixty seconds do not. The tighter limits of a
  // position are left to Parse_Coordinates.
  if (d <= 360 && m <= 60 && s < 60) {
    text = QStringLiteral("ok");
    value = sign * (d + m / 60 + s / 3600);
  } else {
    text = QStringLiteral("erro");
    value = 0;
  }
}

// On false the outputs may already have changed: the latitude is written before the longitude is
// read, and the range test comes after both.
bool Parse_Coordinates(const QString& zone, const QString& latitudeText,
                       const QString& longitudeText, double& latitude, double& longitude) {
  if (isSexagesimal()) {
    QString lat = latitudeText, lon = longitudeText;
    Parse_Coordinate(lat, latitude);
    if (lat == QLatin1String("erro")) return false;
    Parse_Coordinate(lon, longitude);
    if (lon == QLatin1String("erro")) return false;
  } else if (CoordinateFormat == kGrid) {
    if (latitudeText.isEmpty() || longitudeText.isEmpty()) return false;
    QString north = latitudeText, east = longitudeText;
    if (north.startsWith(u'N') || north.startsWith(u'S') || north.startsWith(u'n') || north.startsWith(u's'))
      north.remove(0, 1);
    if (east.startsWith(u'E') || east.startsWith(u'W') || east.startsWith(u'e') || east.startsWith(u'w'))
      east.remove(0, 1);
    double e, n;
    if (!localeNumber(east, e) || !localeNumber(north, n)) return false;
    // Grid values the grid could not convert are no degrees, whatever their size.
    if (!Convert_Grid_To_Geo(e, n, zone)) return false;
    longitude = e;
    latitude = n;
  } else {
    const QString lat = latitudeText.isEmpty() ? QStringLiteral("0") : latitudeText;
    const QString lon = longitudeText.isEmpty() ? QStringLiteral("0") : longitudeText;
    if (!localeNumber(lat, latitude) || !localeNumber(lon, longitude)) return false;
  }
  return std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180;
}

void Split_Degrees(bool& unpack, double& value) {
  const bool seconds = CoordinateFormat == kDegMinSec;
  if (unpack) {
    // The digits come from the value rounded to the format's precision (five decimals of
    // its last unit), not from its binary fractions: 51.3000 is held just under 51.3, and
    // truncating its digits would give 29 minutes and 99.99... seconds.
    const double magnitude = std::fabs(value);
    if (!(magnitude < 361)) {  // NaN too
      unpack = false;
      return;
    }
    // Two digits of minutes and five decimals make 7 places; two digits of seconds more make 9. So
    // 23.3045 becomes 23304500000, whose fraction 304500000 splits into 30 minutes and 4500000 /
    // 1e5 = 45 seconds.
    const std::int64_t perDegree = seconds ? 1000000000 : 10000000;
    const std::int64_t packed = std::llround(magnitude * double(perDegree));
    const std::int64_t fraction = packed % perDegree;
    const double d = double(packed / perDegree);
    double m, s = 0;
    if (seconds) {
      m = double(fraction / 10000000);
      s = double(fraction % 10000000) / 1e5;
    } else {
      m = double(fraction) / 1e5;
    }
    // A part of 60 or more is refused and the value kept: 23.75 in "dd mm'" would mean 75 minutes.
    if (s < 60 && m < 60 && d <= 360) {
      unpack = true;
      const double degrees = d + m / 60 + s / 3600;
      value = value < 0 ? -degrees : degrees;
    } else {
      unpack = false;
    }
    return;
  }
  if (!isSexagesimal()) return;
  // trunc leaves the parts with the value's sign, so they add up without a sign step: -23.5125
  // gives -23, -30 and -45, packed as -23.3045.
  const double d = std::trunc(value), t = 60 * (value - d);
  if (seconds) {
    const double m = std::trunc(t), s = 60 * (t - m);
    value = d + m / 100 + s / 10000;
  } else {
    value = d + t / 100;
  }
  unpack = true;
}

bool Get_Segment_Texts(std::int32_t point, QString& bearing, double& length, QString& speed) {
  // The range tests come first, as the owner test reads slots point - 1 and point. A different
  // owner means that the point begins its track or route.
  if (point <= 1 || point > PointCount || std::size_t(point) >= PointOwner.size() ||
      PointOwner[std::size_t(point - 1)] != PointOwner[std::size_t(point)]) {
    length = 0;
    return false;
  }
  const std::size_t a = std::size_t(point), b = a - 1;
  std::uint8_t flag = 0;
  double distance = 0;
  const double azimuth = Distance_And_Azimuth(PointLon[b], PointLat[b], PointLon[a], PointLat[a], flag, distance);
  length = distance;
  const double h = std::fabs(double(PointAltitude[b]) - double(PointAltitude[a]));
  // With a height difference, up or down, the length is the slope: 400 along and 300 up give 500.
  if (h > 0) length = std::sqrt(h * h + distance * distance);

  {
    // Format_Coordinates goes by CoordinateFormat alone, so the bearing is passed as a longitude
    // under a borrowed format. Mode "2" avoids the one-line form, but the text still reaches the
    // read-out unless a QuietCoordinateReadout lives.
    const QString saved = CoordinateFormat;
    CoordinateFormat = BearingFormat == 1   ? kDegMin
                       : BearingFormat == 2 ? kDegMinSec
                                            : QStringLiteral("dd.ddddd");
    QString mode = QStringLiteral("2"), zone, latitudeText;
    Format_Coordinates(azimuth, 0, mode, zone, bearing, latitudeText);
    CoordinateFormat = saved;
  }

  const double t = std::fabs(double(PointTime[a]) - double(PointTime[b]));
  // Worked out before length is turned into the user's unit below, as the factors here expect
  // metres per second: 10 gives 36.00, 22.37 or 19.44. Equal times give a speed of 0.
  const double v = t != 0 ? length / t : 0;
  auto text = [](std::size_t n) { return n < UIText.size() ? UIText[n] : QString(); };
  if (ImperialUnits && LengthUnitName != text(65))
    speed = vb::Format(v * 3.6 / 1.609344, QStringLiteral("0.00")) + text(58);
  else if (ImperialUnits)
    speed = vb::Format(v * 3.6 / 1.852, QStringLiteral("0.00")) + text(57);
  else
    speed = vb::Format(v * 3.6, QStringLiteral("0.00")) + text(59);
  if (LengthUnitFactor != 0) length /= double(LengthUnitFactor);
  return true;
}
