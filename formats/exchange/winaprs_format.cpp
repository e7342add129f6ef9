/*
 * Converts between a binary map and the shared waypoint and track arrays. The map is a 256-byte
 * header, then 10-byte point records, then 44-byte waypoint records, with coordinates and counts
 * as big-endian 32-bit numbers. Read checks the header, asks the caller's chooser for datum and
 * grid, then walks the records as far as the bytes reach. Write lays out the same header from the
 * current data and puts style and colour into the two bytes that lead a point record, where Read
 * picks them up.
 */
#include "formats/exchange/winaprs_format.h"

#include "core/colours.h"
#include "core/coordinates.h"
#include "core/data.h"
#include "core/extents.h"
#include "core/library.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/text.h"
#include "core/variables.h"
#include "formats/common/text_format_common.h"
#include "lang/texts.h"
#include "platform/ansi.h"
#include "platform/vb.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtEndian>
#include <cmath>

namespace winaprs {

namespace {

// one is the code for WinAprsColorToRgb, two that for WinAprsColorToRgb2. The first matching row
// wins; a colour listed twice has the same codes in both rows.
struct Rgb6 {
  std::int32_t rgb;  // as written BBGGRR
  std::uint8_t one, two;
};
// Colour to code, both tables.
const Rgb6 kToCode[] = {
    {0x8080FF, 12, 130}, {0x80FFFF, 14, 131}, {0x80FF80, 10, 132}, {0x80FF00, 10, 132}, {0xFFFF80, 3, 134}, {0xFF8000, 23, 133},
    {0xC080FF, 21, 135}, {0xFF80FF, 21, 135}, {0x0000FF, 12, 130}, {0x00FFFF, 14, 131}, {0x00FF80, 10, 132}, {0x40FF00, 10, 132},
    {0xFFFF00, 3, 134},  {0xC08000, 23, 133}, {0xC08080, 24, 133}, {0xFF00FF, 21, 135}, {0x404080, 4, 130},  {0x4080FF, 6, 131},
    {0x00FF00, 10, 132}, {0x808000, 2, 132},  {0x804000, 1, 133},  {0xFF8080, 22, 133}, {0x400080, 4, 130},  {0x8080FF, 12, 130},
    {0x0080FF, 25, 131}, {0x008000, 2, 132},  {0x408000, 2, 132},  {0xFF0000, 9, 133},  {0xA00000, 1, 133},  {0x800080, 4, 135},
    {0xFF0080, 22, 134}, {0x000040, 4, 130},  {0x004080, 4, 130},  {0x004000, 2, 132},  {0x404000, 2, 132},  {0x800000, 9, 133},
    {0x400000, 16, 133}, {0x400040, 4, 133},  {0x800040, 1, 133},  {0x000000, 16, 133}, {0x008080, 14, 131}, {0x408080, 14, 131},
    {0x808080, 7, 128},  {0x808040, 2, 132},  {0xC0C0C0, 20, 128}, {0xFFFFFF, 26, 128}, {0x9FFFFF, 14, 131}, {0x00CCCC, 14, 131},
    {0x8E7E71, 7, 128},  {0x00B700, 2, 132},  {0xA6C2FF, 12, 130}, {0xE9C7CA, 22, 134}, {0x0080FF, 25, 131}};

std::int32_t swap(std::int32_t v) { return qFromBigEndian(v); }

// Returns the four bytes in file order. The caller converts them once, with swap or To_Degrees,
// and makes sure that at + 4 lies within b.
std::int32_t readBig(const QByteArray& b, qsizetype at) {
  std::int32_t v;
  std::memcpy(&v, b.constData() + at, 4);
  return v;
}

void putBig(QByteArray& b, std::int32_t v) {
  const std::int32_t big = qToBigEndian(v);
  b.append(reinterpret_cast<const char*>(&big), 4);
}

}  // namespace

// The fifth byte is compared as unsigned, so 200 passes as well as 10; fewer than five bytes give
// false.
bool Is_Program_Map(const QByteArray& head) {
  if (head.size() < 5) return false;
  const std::int32_t sig = qFromLittleEndian<std::int32_t>(head.constData());
  return sig == 2882 && std::uint8_t(head[4]) >= 10;
}

// The field counts 36000ths of a degree eastwards from 180 W and southwards from 90 N: longitude
// -122.5 is stored as 2070000, latitude 47.25 as 1539000. Writing leaves field in big-endian
// order, reading turns it into the machine's order in place.
void WinAprsCoordinate(bool toFile, bool isLongitude, double& degrees, std::int32_t& field) {
  if (!toFile) {
    field = swap(field);
    degrees = isLongitude ? field / 36000.0 - 180 : 90 - field / 36000.0;
    return;
  }
  const double v = isLongitude ? (degrees + 180) * 36000 : (90 - degrees) * 36000;
  // The clamp comes before the cast because converting a double beyond the range of int32_t is
  // undefined.
  const double r = vb::RoundEven(std::clamp(v, -2147483648.0, 2147483647.0));
  field = qToBigEndian(std::int32_t(r));
}

namespace {

// field is swapped in place, so the argument must be a copy that is not converted again.
double To_Degrees(bool isLongitude, std::int32_t& field) {
  double degrees = 0;
  WinAprsCoordinate(false, isLongitude, degrees, field);
  return degrees;
}

std::int32_t To_File(bool isLongitude, double degrees) {
  std::int32_t field = 0;
  WinAprsCoordinate(true, isLongitude, degrees, field);
  return field;
}

}  // namespace

// With direction true a colour becomes a code, the high byte is ignored and an unlisted colour
// gives 16. The way back is not exact: 0x0000FF gives 12, and 12 gives 0x8080FF.
void WinAprsColorToRgb(bool direction, std::int32_t& value) {
  if (direction) {
    const std::int32_t c = value & 0xFFFFFF;
    for (const Rgb6& r : kToCode)
      if (r.rgb == c) {
        value = r.one;
        return;
      }
    value = 16;
    return;
  }
  static const std::int32_t colours[27] = {0,        0xFF8080, 0x008000, 0xFFFF00, 0x400080, 0xFF00FF, 0x4080FF,
                                           0x8F8F8F, 0x000000, 0x800000, 0x00FF00, 0xFF0080, 0x8080FF, 0x800080,
                                           0x008080, 0xFFFFFF, 0,        0,        0,        0,        0xC0C0C0,
                                           0x800080, 0xFF0080, 0xFF8000, 0xFF8080, 0x4080FF, 0xFFFFFF};
  std::int32_t c = value >= 1 && value <= 26 ? colours[value] : 0;
  // Codes without a colour and black both end as 0, which turns white on a dark background so that
  // it can be seen.
  if (c == 0 && DarkBackground == 1) c = 0xFFFFFF;
  value = c;
}

// Codes 129 to 136 pick entries 0 to 7, and other codes give 0xC0C0C0. In the other direction an
// unlisted colour becomes 128.
void WinAprsColorToRgb2(bool direction, std::int32_t& value) {
  if (direction) {
    const std::int32_t c = value & 0xFFFFFF;
    for (const Rgb6& r : kToCode)
      if (r.rgb == c) {
        value = r.two;
        return;
      }
    value = 128;
    return;
  }
  static const std::int32_t colours[8] = {0xC0C0C0, 0x8080FF, 0x80FFFF, 0x80FF80, 0xFF8080, 0xFFFF00, 0xFF80FF, 0x8080FF};
  value = value >= 129 && value <= 136 ? colours[value - 129] : 0xC0C0C0;
}

ReadResult Read(const QByteArray& bytes, std::int32_t& lastTrack, const Chooser& choose) {
  ReadResult result;
  // 256 bytes cover the header fields read below, so those reads need no bounds check of their
  // own.
  if (bytes.size() < 256) {
    result.message = 10;
    return result;
  }
  if (vb::Val(ansi::toUnicode(bytes.mid(4, 4))) != 1) {
    result.message = 10;
    return result;
  }
  const bool utm = bytes.left(4) == "UTM ";
  double edges[4];  // west, east, north, south
  for (int k = 0; k < 4; ++k) {
    // Write puts the four edges at byte 84 in this order. Here they serve just the text for the
    // chooser, so degrees are rounded to whole numbers.
    std::int32_t f = readBig(bytes, 84 + 4 * k);
    if (utm) {
      edges[k] = swap(f);
    } else {
      edges[k] = vb::RoundEven(To_Degrees(k < 2, f));
    }
  }
  const auto f3 = [](double v) { return vb::Format(v, QStringLiteral("0.000"), true); };
  const QString ui880 = UIText.size() > 881 ? UIText[880] : QString(), ui881 = UIText.size() > 881 ? UIText[881] : QString();
  const QString extent = ui880 + QStringLiteral(" (") + f3(edges[0]) + QStringLiteral(" ; ") + f3(edges[3]) + u')' + QChar(13) + ui881 +
                         QStringLiteral(" (") + f3(edges[1]) + QStringLiteral(" ; ") + f3(edges[2]) + u')';
  const Choice choice = choose ? choose(utm, extent) : Choice{};
  // 99999 ends the import before anything is merged, and without a message; 0 selects datum 217.
  if (choice.datum == 99999) return result;
  const std::int16_t datum = choice.datum == 0 ? 217 : std::int16_t(choice.datum);
  const std::int16_t grid = CurrentGrid;
  if (utm) qlrlib::LoadSystemVars(10, choice.grid);
  // The counts are what the file claims, so the loops also stop where the bytes end. A negative
  // count runs no loop and does not set truncated.
  const std::int32_t points = swap(readBig(bytes, 108)), waypoints = swap(readBig(bytes, 112));
  textfile::Progress progress(double(bytes.size()));
  qsizetype at = 256;
  // Both fields arrive as copies in file order, which To_Degrees can swap in place. A position the
  // grid refuses goes on as 0, 0.
  const auto position = [&](std::int32_t lonField, std::int32_t latField, double& lat, double& lon) {
    if (utm) {
      double e = swap(lonField), n = swap(latField);
      qlrlib::ChangeEllipsoid(datum);
      const bool ok = Convert_Grid_To_Geo(e, n, choice.zone);
      qlrlib::RestoreEllipsoid();
      lon = ok ? e : 0;
      lat = ok ? n : 0;
    } else {
      lon = To_Degrees(true, lonField);
      lat = To_Degrees(false, latField);
    }
    if (datum != CurrentDatum) qlrlib::ConvDatum(&lat, &lon, datum, CurrentDatum);
    if (!std::isfinite(lat) || !std::isfinite(lon)) lat = lon = 0;
    Clamp_Coordinates(lon, lat);
  };
  std::uint8_t a = 0, b = 0;
  bool open = false;
  const std::int32_t tracksBefore = TrackCount;
  // Write puts a track's colour codes in its last record, so this runs when the next start record
  // or the end of the points is reached, while a and b still hold that record. Styles below 17
  // take their colour from a, the others from b. Tracks from before the import keep theirs.
  const auto finishColour = [&](std::int32_t t) {
    if (t < 1 || t > TrackCount || t <= tracksBefore) return;
    std::int32_t c;
    if (TrackStyle[size_t(t)] < 17) {
      c = a;
      WinAprsColorToRgb(false, c);
    } else {
      c = b;
      WinAprsColorToRgb2(false, c);
    }
    TrackColour[size_t(t)] = c;
  };
  std::int64_t k = 0;
  for (; k < points && at + 10 <= bytes.size(); ++k, at += 10) {
    progress.Advance(10);
    const std::uint8_t ra = std::uint8_t(bytes[at]), rb = std::uint8_t(bytes[at + 1]);
    // 255 marks the first record of a track, and its second byte gives the style: 0 becomes 1, 1
    // becomes 2, and 128 becomes 18.
    if (ra == 255) {
      if (open) finishColour(TrackCount);
      ++lastTrack;
      std::int32_t pos = TrackCount;
      Add_Track_Header(pos);
      TrackStyle[size_t(TrackCount)] = rb == 0 ? 1 : rb == 1 ? 2 : rb > 127 ? 18 : 1;
      TrackDisplayLimit[size_t(TrackCount)] = 0;
      open = true;
    } else {
      a = ra;
      b = rb;
      // Records before the first start record open a track of their own.
      if (!open) {
        ++lastTrack;
        std::int32_t pos = TrackCount;
        Add_Track_Header(pos);
        open = true;
      }
    }
    ++PointCount;
    if (PointCount > PointGrowBound) Grow_Data_Arrays();
    const size_t p = size_t(PointCount);
    position(readBig(bytes, at + 2), readBig(bytes, at + 6), PointLat[p], PointLon[p]);
    PointTime[p] = 0;
    PointAltitude[p] = 0;
    PointOwner[p] = lastTrack;
    PointOwner[p + 1] = 0;
  }
  if (points > 0 && open) finishColour(TrackCount);
  if (k < points) result.truncated = true;
  std::int64_t w = 0;
  // at goes on from the last point record. If the points broke off, fewer than 10 bytes are left,
  // so no waypoint is read either.
  for (; w < waypoints && at + 44 <= bytes.size(); ++w, at += 44) {
    progress.Advance(44);
    QString label;
    for (int c = 0; c < 32; ++c) {
      const std::uint8_t ch = std::uint8_t(bytes[at + 12 + c]);
      // The zero padding falls outside 33 to 122 and drops out; a record with no character left is
      // skipped.
      if (ch >= 33 && ch <= 122) label += ansi::toUnicode(ch);
    }
    label = label.trimmed();
    if (label.isEmpty()) continue;
    ++WaypointCount;
    if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
    const size_t i = size_t(WaypointCount);
    position(readBig(bytes, at + 2), readBig(bytes, at + 6), WaypointLat[i], WaypointLon[i]);
    WaypointName[i] = label;
    WaypointComment[i] = label;
    WaypointStyleIndex[i] = 3;
    WaypointTime[i] = 0;
    WaypointTextAngle[i] = 0;
    WaypointAltitude[i] = 0;
    // Write adds 128 to the colour code unless the icon is 135, so a byte above 128 means the
    // other icon.
    WaypointIcon[i] = std::uint8_t(bytes[at]) > 128 ? 134 : 135;
  }
  if (w < waypoints) result.truncated = true;
  if (utm) qlrlib::LoadSystemVars(10, grid);
  CurrentGrid = grid;
  return result;
}

QByteArray Write(const QString& name) {
  QByteArray out;
  out.reserve(256 + 10 * PointCount + 44 * WaypointCount);
  const QByteArray map = ansi::fromUnicode(name).left(32).leftJustified(32, '\0');
  out += "100K1.00";
  out += map;
  out += map;
  // The length is given because the literal holds zero bytes, at the first of which the text would
  // otherwise end.
  out += QByteArray("GPSQL\0\0 ", 8);
  const QDateTime base(QDate(2040, 7, 2), QTime(0, 0), QTimeZone::utc());
  const QDateTime now = QDateTime::currentDateTime();
  // Takes the local clock reading as if it were UTC, so the time zone does not enter the
  // difference. The seconds are negative before 2 July 2040.
  const QDateTime wall(now.date(), now.time(), QTimeZone::utc());
  putBig(out, std::int32_t(std::clamp<qint64>(base.secsTo(wall), INT32_MIN, INT32_MAX)));
  double east = 0, west = 0, north = 0, south = 0;
  Get_Data_Extents(east, west, north, south);
  // To_File already returns big-endian bytes, so they are appended as they lie; putBig would swap
  // them a second time.
  for (const auto& [lon, v] : {std::pair{true, west}, {true, east}, {false, north}, {false, south}}) {
    const std::int32_t f = To_File(lon, v);
    out.append(reinterpret_cast<const char*>(&f), 4);
  }
  // The edges end at byte 100, so these 8 zeros put the two counts at 108 and 112, where Read
  // looks for them; 140 more zeros fill the header to 256.
  out += QByteArray(8, '\0');
  putBig(out, PointCount);
  putBig(out, WaypointCount);
  out += QByteArray(140, '\0');
  std::uint8_t one = 0, two = 0;
  textfile::Progress progress(double(PointCount) + double(WaypointCount));
  for (std::int32_t j = 1; j <= PointCount; ++j) {
    const std::int32_t o = PointOwner[size_t(j)];
    const bool start = j == 1 || o != PointOwner[size_t(j) - 1];
    const bool last = j == PointCount || o != PointOwner[size_t(j) + 1];
    std::uint8_t a, b;
    if (start) {
      a = 255;
      std::int32_t first, second;
      // Track tables have no entry for a route's owner, so its last digit picks one of ten palette
      // colours.
      if (o >= RouteOwnerBase) {
        first = second = Palette_Colour(TrackColourTable[size_t(((o % 10) + 10) % 10)]);
        b = 0;
      } else {
        first = second = o >= 1 && size_t(o) < TrackColour.size() ? TrackColour[size_t(o)] : 0;
        const std::int16_t st = o >= 1 && size_t(o) < TrackStyle.size() ? TrackStyle[size_t(o)] : 1;
        // Styles shrink to three classes: style 4 is written as 1 and read back as 2, style 20 is
        // written as 128 and read back as 18.
        if (st == 1 || (st >= 6 && st <= 9)) b = 0;
        else if (st >= 2 && st <= 5) b = 1;
        else if (st == 17 || st == 19) b = 128;
        else if (st == 18 || st == 20 || (st >= 21 && st <= 32)) {
          b = 128;
          // 0 makes the first code 16; the track's own colour survives in the second code, the one
          // Read uses for these styles.
          second = 0;
        } else b = 0;
      }
      std::int32_t c2 = first, c1 = second;
      WinAprsColorToRgb2(true, c2);
      WinAprsColorToRgb(true, c1);
      // Both codes are kept for the later records of the track. one is at most 26, so those
      // records cannot be taken for a start record with its 255.
      two = std::uint8_t(c2);
      one = std::uint8_t(c1);
    } else if (!last) {
      b = 129;
      a = one;
    } else {
      a = one;
      b = two;
    }
    out.append(char(a));
    out.append(char(b));
    const std::int32_t x = To_File(true, PointLon[size_t(j)]), y = To_File(false, PointLat[size_t(j)]);
    out.append(reinterpret_cast<const char*>(&x), 4);
    out.append(reinterpret_cast<const char*>(&y), 4);
    progress.Advance(1);
  }
  for (std::int32_t i = 1; i <= WaypointCount; ++i) {
    const size_t k = size_t(i);
    const std::int16_t s = WaypointStyleIndex[k];
    const WaypointStyle st = s >= 1 && size_t(s) < WaypointStyles.size() ? WaypointStyles[size_t(s)] : WaypointStyle{};
    QString label = st.DisplayMode <= 1 ? WaypointName[k] : WaypointComment[k];
    // At most 31 characters go into the 32-byte field, whose rest is filled with zeros.
    label = Get_First_Line(label.left(31).trimmed());
    std::int32_t code = st.TextColour;
    WinAprsColorToRgb(true, code);
    out.append(char(std::uint8_t(code + (WaypointIcon[k] == 135 ? 0 : 128))));
    out.append('\0');
    const std::int32_t x = To_File(true, WaypointLon[k]), y = To_File(false, WaypointLat[k]);
    out.append(reinterpret_cast<const char*>(&x), 4);
    out.append(reinterpret_cast<const char*>(&y), 4);
    // Five times the display limit goes out as two bytes, high byte first: a limit of 100 gives
    // 500, written as 1 and 244. A product above 327600 is written as 0.
    const double size = std::fabs(vb::RoundEven(double(st.DisplayLimit) * 5));
    const std::uint16_t z = size > 327600 ? 0 : std::uint16_t(std::int64_t(size) & 0xFFFF);
    out.append(char(z >> 8));
    out.append(char(z & 0xFF));
    out += ansi::fromUnicode(label).left(32).leftJustified(32, '\0');
    progress.Advance(1);
  }
  return out;
}

}  // namespace winaprs
