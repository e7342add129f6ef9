/*
 * Converts between the program's waypoints, routes and tracks and the bytes of a Lowrance file.
 * Read and Write go through the same blocks in the same order: waypoints, routes, icons, plot
 * trails. Positions pass through Northing, Easting and their inverses, with a datum conversion on
 * the way. In the shared point arrays the tracks come first and the routes last, with PointOwner
 * telling them apart, so Read has to move route points aside while it adds trails. Entries stored
 * before a fault stay in the data.
 */
#include "formats/exchange/lowrance_format.h"

#include "core/data.h"
#include "core/plane.h"
#include "core/styles.h"
#include "core/text.h"
#include "platform/vb.h"
#include "formats/common/binary_io.h"
#include "formats/common/text_format_common.h"
#include "formats/exchange/exchange_common.h"
#include "lang/texts.h"
#include "platform/ansi.h"
#include "core/variables.h"

#include <cmath>

namespace lowrance {

namespace {

constexpr double kPi = 3.14159265358979;
// These are 3653 days of 86400 seconds. timeOf adds the value and Write subtracts it, so both must
// use the same one.
constexpr std::int32_t kSeconds2000 = 315619200;  // 2000-01-01 in GpsSeconds

// Thrown for a length or count that cannot be right; Read treats it like a file that ends too
// soon.
struct Damaged {};

QString ui(int n) { return size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

QString readText(binio::Reader& in) {
  const std::int32_t n = in.i32();
  if (n == 0) return QString();
  // Checked before the bytes are taken, so a wrong length never leads to a large read.
  if (n < 0 || n > 499 || n > in.remaining()) throw Damaged();
  return ansi::toUnicode(in.bytes(n));
}

std::int16_t count(binio::Reader& in) {
  const std::int16_t n = in.i16();
  if (n < 0) throw Damaged();
  return n;
}

// The file holds metres on a Mercator projection, y before x. They become degrees first and are
// then moved to the current datum.
void position(std::int32_t y, std::int32_t x, double& lat, double& lon) {
  lat = Latitude(y);
  lon = Longitude(x);
  exchange::From_Wgs84(lat, lon);
}

// Rounds to whole metres, halves upward: 1000 feet are 304.8 and give 305.
float altitude(std::int32_t feet) { return float(std::floor(double(feet) * 0.3048 + 0.5)); }

// Values below 1 mean no time. The sum is formed in 64 bits so that it cannot overflow before the
// range test: with an offset of 60 minutes, 100 becomes 100 + 315619200 + 3600 = 315622900.
GpsSeconds timeOf(std::int32_t v) {
  if (v < 1) return 0;
  const std::int64_t t = std::int64_t(v) + kSeconds2000 + 60LL * UtcOffsetMinutes;
  return t > INT32_MAX || t < 0 ? 0 : GpsSeconds(t);
}

// A record read whole before anything is stored.
struct Item {
  std::int32_t y = 0, x = 0, alt = 0, time = 0;
  QString name, comment;
  std::int16_t symbol = 0;
};
// The fields must be read in exactly this order, as each read moves the position on. Waypoints
// begin with an index, which is passed over; route points have none.
Item readItem(binio::Reader& in, bool withIndex) {
  Item it;
  if (withIndex) in.i16();
  it.y = in.i32();
  it.x = in.i32();
  it.alt = in.i32();
  it.name = readText(in);
  it.comment = readText(in);
  it.time = in.i32();
  it.symbol = in.i16();
  in.skip(4);
  return it;
}

// The owner is left out on purpose: both callers set it themselves, since the point moves into the
// place of another route or track.
void copyPoint(size_t to, size_t from) {
  PointLat[to] = PointLat[from];
  PointLon[to] = PointLon[from];
  PointAltitude[to] = PointAltitude[from];
  PointTime[to] = PointTime[from];
}

}  // namespace

// The Mercator northing in metres, 0 at the equator, where the tangent is 1 and its logarithm 0.
// The latitude must lie between the poles for the logarithm to be finite. Latitude is the inverse.
std::int32_t Northing(double latitude) {
  return std::int32_t(vb::RoundEven(std::log(std::tan((latitude * kPi / 180 + kPi / 2) / 2)) * Radius));
}
std::int32_t Easting(double longitude) { return std::int32_t(vb::RoundEven(longitude * kPi / 180 * Radius)); }
double Latitude(std::int32_t y) { return (2 * std::atan(std::exp(y / Radius)) - 1.570796326794895) * 180 / kPi; }
double Longitude(std::int32_t x) { return x / Radius * 180 / kPi; }

// A direction other than 0 goes from the file's code to the program's icon, 0 goes back. The code
// is 10000 plus the place in the table: 10003 gives icons[3], which is 196, and 196 gives 10003
// again. Unknown codes become icon 48, unknown icons code 10000.
std::int16_t LowranceSymbolMap(std::int16_t direction, std::int16_t code) {
  static const std::int16_t icons[44] = {193, 194, 195, 196, 197, 198, 199, 31,  7,   200, 15,  32,  45,  1,   50,
                                         122, 201, 145, 202, 205, 33,  104, 73,  6,   29,  206, 207, 126, 208, 209,
                                         12,  14,  123, 22,  37,  36,  49,  5,   133, 11,  43,  210, 131, 191};
  if (direction != 0) return code >= 10000 && code <= 10043 ? icons[code - 10000] : 48;
  if (code == 102) return 10044;
  for (int k = 0; k < 44; ++k)
    if (icons[k] == code) return std::int16_t(10000 + k);
  return 10000;
}

// Adds the file to the data. The result's message is 0 when all was read, 10 for a damaged file
// and 11 for a format number above 2. lastTrack is the number of the last track and is moved on
// with each track header added.
ReadResult Read(const QByteArray& bytes, std::int32_t& lastTrack) {
  ReadResult result;
  binio::Reader in(bytes);
  textfile::Progress progress(double(bytes.size()));
  qsizetype reported = 0;
  // Advances by the bytes consumed since the last call, so it can be called at any point of the
  // reading.
  const auto tick = [&] {
    progress.Advance(double(in.pos() - reported));
    reported = in.pos();
  };
  std::int32_t trackPoints = 0;
  std::vector<double> asideLat, asideLon;
  std::vector<std::int32_t> asideOwner, asideTime;
  std::vector<float> asideAlt;
  // Appends the route points held aside behind the tracks. Emptying asideOwner, whose size drives
  // the loop, makes a second call do nothing.
  const auto putBack = [&] {
    for (size_t k = 0; k < asideOwner.size(); ++k) {
      ++PointCount;
      if (PointCount > PointGrowBound) Grow_Data_Arrays();
      const size_t p = size_t(PointCount);
      PointLat[p] = asideLat[k];
      PointLon[p] = asideLon[k];
      PointOwner[p] = asideOwner[k];
      PointTime[p] = asideTime[k];
      PointAltitude[p] = asideAlt[k];
      PointOwner[p + 1] = 0;
    }
    asideOwner.clear();
  };
  try {
    const std::int16_t format = in.i16();
    in.i16();
    // Nothing has been stored yet, so an unknown format leaves the data as they were.
    if (format > 2) return {11};
    // Points up to here were in the data before; the joining of one-point routes below must not
    // touch them.
    const std::int32_t startPoints = PointCount;
    // Waypoints.
    for (std::int16_t n = count(in), k = 0; k < n; ++k) {
      tick();
      const Item it = readItem(in, true);
      ++WaypointCount;
      if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
      const size_t w = size_t(WaypointCount);
      position(it.y, it.x, WaypointLat[w], WaypointLon[w]);
      WaypointAltitude[w] = altitude(it.alt);
      WaypointName[w] = it.name.isEmpty() ? ui(13) + QString::number(WaypointCount) : it.name.left(255);
      WaypointComment[w] = it.comment.left(255);
      WaypointTime[w] = timeOf(it.time);
      WaypointIcon[w] = LowranceSymbolMap(1, it.symbol);
      WaypointStyleIndex[w] = 1;
      WaypointTextAngle[w] = 0;
    }
    // Routes.
    trackPoints = Track_Point_Count();
    // Route owners are numbers above RouteOwnerBase, which sets them apart from track numbers. j
    // counts the route points from 1 and is the index into RouteStops.
    std::int32_t route = RouteOwnerBase, j = 0;
    for (std::int16_t n = count(in), r = 1; r <= n; ++r) {
      QString name = readText(in).left(20);
      if (name.isEmpty()) name = ui(9) + u' ' + QString::number(r);
      const std::int16_t points = count(in);
      in.u8();
      ++route;
      for (std::int16_t k = 0; k < points && !in.atEnd(); ++k) {
        tick();
        const Item it = readItem(in, false);
        ++PointCount;
        if (PointCount > PointGrowBound) Grow_Data_Arrays();
        ++j;
        const size_t p = size_t(PointCount);
        position(it.y, it.x, PointLat[p], PointLon[p]);
        PointAltitude[p] = altitude(it.alt);
        PointTime[p] = timeOf(it.time);
        PointOwner[p] = route;
        PointOwner[p + 1] = 0;
        // Grows some entries ahead, so that not every point causes a resize.
        if (RouteStops.size() <= size_t(j) + 1) RouteStops.resize(size_t(j) + 31);
        RouteStops[size_t(j)] = RouteStopInfo{name, it.name.isEmpty() ? ui(13) + QString::number(j) : it.name.left(255),
                                              it.comment.left(255), LowranceSymbolMap(1, it.symbol), 1};
      }
      // Of a run of routes of one point only the last one's point stays.
      const std::int32_t m = PointCount;
      // Two routes of one point in an empty program: m is 2 and the owners are base + 1 and base +
      // 2. The second point is copied over the first with owner base + 1, and the three counters
      // step back, so the next route is base + 2 again. The stop moves along with its point.
      if (m > 1 && m - 1 > startPoints && PointOwner[size_t(m)] > PointOwner[size_t(m - 1)] &&
          PointOwner[size_t(m - 1)] != PointOwner[size_t(m - 2)] && (PointOwner[size_t(m - 2)] > RouteOwnerBase || m == 2) && j > 1) {
        copyPoint(size_t(m - 1), size_t(m));
        PointOwner[size_t(m - 1)] = PointOwner[size_t(m)] - 1;
        PointOwner[size_t(m)] = 0;
        RouteStops[size_t(j - 1)] = RouteStops[size_t(j)];
        --PointCount;
        --route;
        --j;
      }
    }
    // Icons.
    for (std::int16_t n = count(in), k = 1; k <= n; ++k) {
      tick();
      // An icon has just a position and a symbol in the file, so name and comment are made from
      // its number.
      const std::int32_t y = in.i32(), x = in.i32();
      const std::int16_t symbol = in.i16();
      in.skip(2);
      ++WaypointCount;
      if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
      const size_t w = size_t(WaypointCount);
      position(y, x, WaypointLat[w], WaypointLon[w]);
      WaypointIcon[w] = LowranceSymbolMap(1, symbol);
      WaypointName[w] = QStringLiteral("Icon ") + QString::number(k);
      WaypointComment[w] = WaypointName[w];
      WaypointStyleIndex[w] = 2;
      WaypointTextAngle[w] = 0;
      WaypointAltitude[w] = 0;
      WaypointTime[w] = 0;
    }
    // Plot trails, in front of the routes just read.
    const std::int16_t trails = count(in);
    if (trails > 0) {
      // New track points have to stand before the route points, so these are taken out of the
      // arrays and appended again after the last trail.
      const std::int32_t routes = exchange::Route_Point_Count();
      for (std::int32_t p = PointCount - routes + 1; p <= PointCount; ++p) {
        asideLat.push_back(PointLat[size_t(p)]);
        asideLon.push_back(PointLon[size_t(p)]);
        asideOwner.push_back(PointOwner[size_t(p)]);
        asideTime.push_back(PointTime[size_t(p)]);
        asideAlt.push_back(PointAltitude[size_t(p)]);
        PointOwner[size_t(p)] = 0;
      }
      PointCount -= routes;
      const std::int32_t trailStart = PointCount;
      for (std::int16_t t = 0; t < trails; ++t) {
        const QString name = readText(in).left(255);
        in.u8();
        std::int32_t left = count(in);
        in.i16();
        // A trail's first point starts a track whatever its flag says, so there is always a header
        // for the points that follow.
        bool first = true;
        // A trail comes in sections, each with its own length, until its announced points are used
        // up. An empty section lowers nothing but still consumes its length, so the loop reaches
        // the end of the bytes.
        while (!in.atEnd() && left > 0) {
          const std::int16_t length = count(in);
          for (std::int16_t k = 0; k < length; ++k) {
            tick();
            const std::int32_t y = in.i32(), x = in.i32();
            const std::uint8_t continues = in.u8();
            if (continues == 0 || first) {
              first = false;
              ++lastTrack;
              std::int32_t at = TrackCount;
              Add_Track_Header(at);
              if (!name.isEmpty()) TrackName[size_t(TrackCount)] = name;
            }
            ++PointCount;
            if (PointCount > PointGrowBound) Grow_Data_Arrays();
            const size_t p = size_t(PointCount);
            position(y, x, PointLat[p], PointLon[p]);
            PointTime[p] = 0;
            PointAltitude[p] = 0;
            PointOwner[p] = lastTrack;
            PointOwner[p + 1] = 0;
            // Counted when read, before the joining below, because it follows the file and not the
            // stored points.
            --left;
            // A track of one point of this file gives its place to the next track.
            const std::int32_t m = PointCount;
            // Say point 5 is all of track 3 and point 6 begins track 4. Point 6 is copied to place
            // 5 with owner 3, place 6 is freed, header 4 is deleted and lastTrack returns to 3.
            // The header that stays is the older one.
            if (m >= 2 && m - 1 > trailStart && PointOwner[size_t(m - 1)] != PointOwner[size_t(m)] &&
                PointOwner[size_t(m - 1)] != PointOwner[size_t(m - 2)]) {
              copyPoint(size_t(m - 1), size_t(m));
              PointOwner[size_t(m - 1)] = PointOwner[size_t(m)] - 1;
              PointOwner[size_t(m)] = 0;
              --PointCount;
              // Must come before the decrement, as it names the header to delete.
              Delete_Track_Header(lastTrack, 0);
              --lastTrack;
            }
          }
        }
      }
      putBack();
    }
  } catch (const binio::Truncated&) {
    result.message = 10;
  } catch (const Damaged&) {
    result.message = 10;
  }
  // Needed when a fault ended the trails early: without it the routes held aside would be lost.
  putBack();
  (void)trackPoints;
  textfile::Progress::Report(99);
  return result;
}

namespace {

QByteArray fileText(QString text, bool accents) {
  if (accents) Remove_Accents(text, false);
  text = text.left(20);
  QByteArray out;
  // One byte for each character, so the length stays at 20 at most. A question mark from the
  // conversion means the character has no equivalent and becomes a blank; a real question mark is
  // kept.
  for (QChar c : text) {
    const std::uint8_t b = ansi::fromUnicode(c);
    out.append(c.unicode() == 0 || (b == '?' && c != u'?') ? ' ' : char(b));
  }
  return out;
}

// Length in four bytes, then the characters, as readText expects them.
void text(binio::Writer& w, const QString& t, bool accents = true) {
  const QByteArray b = fileText(t, accents);
  w.i32(std::int32_t(b.size()));
  w.append(b);
}

// The reverse of position(): datum first, then projection. lat and lon are copies, so the caller's
// data keep their datum.
void place(binio::Writer& w, double lat, double lon) {
  exchange::To_Wgs84(lat, lon);
  w.i32(Northing(lat));
  w.i32(Easting(lon));
}

// Clamped because converting a double outside the range of the integer is undefined. 30 metres
// give 98 feet, which altitude() reads back as 30.
std::int32_t feet(float metres) {
  const double f = vb::RoundEven(double(metres) / 0.3048);
  return std::int32_t(std::clamp(f, -2147483648.0, 2147483647.0));
}

// Tells which of the two blocks a waypoint goes into. A style index outside the table counts as
// not an icon.
bool isIcon(std::int32_t w) {
  const std::int16_t s = WaypointStyleIndex[size_t(w)];
  return s >= 1 && size_t(s) < WaypointStyles.size() && s <= WaypointStyleCount && WaypointStyles[size_t(s)].DisplayMode == 1;
}

}  // namespace

// Fits the data to the limits first and notes in omitted what is left out, then writes the blocks.
// Each count stands before its entries in the file, so the lists are settled before they are
// written.
QByteArray Write(Omitted& omitted) {
  omitted = {};
  binio::Writer w;
  textfile::Progress::Report(0);
  textfile::Progress progress(double(PointCount) + double(WaypointCount));
  std::int32_t r = exchange::Route_Point_Count();
  // Worked out before r may be set to 0, since the route points remain in the arrays even when
  // they are not written.
  const std::int32_t trackPoints = PointCount - r;
  if (r > 1000) {
    omitted.routePoints = r;
    r = 0;
  }
  std::int32_t g = std::min(trackPoints, 99990);
  // When the last point in range would be the first of a new track, it is dropped, so that no
  // track is cut to a single point.
  if (trackPoints > 99990 && PointOwner[99990] != PointOwner[99989]) g = 99989;
  omitted.trackPoints = trackPoints - g;
  w.i16(2);
  w.i16(0);
  std::vector<std::int32_t> waypoints, icons;
  for (std::int32_t i = 1; i <= WaypointCount; ++i)
    if (exchange::Has_Position(i)) (isIcon(i) ? icons : waypoints).push_back(i);
  // Route points and waypoints share one limit of 1000: with 300 route points, 700 waypoints fit.
  const size_t maxWaypoints = size_t(1000 - r);
  if (waypoints.size() > maxWaypoints) {
    omitted.waypoints = std::int32_t(waypoints.size() - maxWaypoints);
    waypoints.resize(maxWaypoints);
  }
  if (icons.size() > 1000) {
    omitted.icons = std::int32_t(icons.size() - 1000);
    icons.resize(1000);
  }
  w.i16(std::int16_t(waypoints.size()));
  std::int16_t index = 0;
  for (std::int32_t i : waypoints) {
    const size_t k = size_t(i);
    w.i16(index++);
    place(w, WaypointLat[k], WaypointLon[k]);
    w.i32(feet(WaypointAltitude[k]));
    text(w, WaypointName[k]);
    text(w, WaypointComment[k]);
    const std::int64_t t = std::int64_t(WaypointTime[k]) - kSeconds2000 - 60LL * UtcOffsetMinutes;
    // A waypoint without a time gives a negative value here and is written as 0, which timeOf
    // reads as no time.
    w.i32(t < 0 ? 0 : std::int32_t(t));
    w.i16(LowranceSymbolMap(0, WaypointIcon[k]));
    w.zeros(4);
    progress.Advance(1);
  }
  // Routes.
  const std::int32_t firstRoute = PointCount - r + 1;
  std::int16_t routes = 0;
  for (std::int32_t e = firstRoute; e <= PointCount; ++e)
    if (e == firstRoute || PointOwner[size_t(e)] != PointOwner[size_t(e) - 1]) ++routes;
  w.i16(routes);
  for (std::int32_t e = firstRoute; e <= PointCount; ++e) {
    const std::int32_t f = e - firstRoute;
    // The stops are counted from 1 over all routes, as Read stores them.
    const size_t s = size_t(f + 1);
    const RouteStopInfo stop = s < RouteStops.size() ? RouteStops[s] : RouteStopInfo{};
    // A change of owner opens a route. Its heading needs the number of points, so they are counted
    // ahead before the first is written.
    if (f == 0 || PointOwner[size_t(e)] != PointOwner[size_t(e) - 1]) {
      text(w, stop.RouteName);
      std::int32_t n = 0;
      while (e + n <= PointCount && PointOwner[size_t(e + n)] == PointOwner[size_t(e)] && n < r) ++n;
      w.i16(std::int16_t(n));
      w.u8(0);
    }
    place(w, PointLat[size_t(e)], PointLon[size_t(e)]);
    w.i32(feet(PointAltitude[size_t(e)]));
    text(w, stop.Name);
    text(w, stop.Comment);
    w.i32(0);
    w.i16(LowranceSymbolMap(0, stop.Symbol));
    w.zeros(4);
    progress.Advance(1);
  }
  // Icons.
  w.i16(std::int16_t(icons.size()));
  for (std::int32_t i : icons) {
    place(w, WaypointLat[size_t(i)], WaypointLon[size_t(i)]);
    w.i16(LowranceSymbolMap(0, WaypointIcon[size_t(i)]));
    w.zeros(2);
  }
  // Plot trails: at most 9999 points, cut at the end of a track where one ends in range.
  const auto endsTrack = [](std::int32_t j) { return PointOwner[size_t(j)] != PointOwner[size_t(j) + 1]; };
  std::vector<std::pair<std::int32_t, std::int32_t>> trails;
  // With 25000 points and tracks ending at 8000 and 25000, the first trail is 1 to 8000. From 8001
  // no track ends up to 17999, so the cut falls there, and the last trail is 18000 to 25000.
  for (std::int32_t h = 1; h <= g;) {
    const std::int32_t l = std::min(g, h + 9998);
    std::int32_t o = l;
    if (l != g) {
      for (std::int32_t j = l; j >= h; --j)
        if (endsTrack(j)) {
          o = j;
          break;
        }
    }
    trails.emplace_back(h, o);
    h = o + 1;
  }
  w.i16(std::int16_t(trails.size()));
  for (const auto& [h, o] : trails) {
    // A trail has one name for all the tracks in it, that of the track its first point belongs to.
    const std::int32_t owner = PointOwner[size_t(h)];
    text(w, owner >= 1 && size_t(owner) < TrackName.size() ? TrackName[size_t(owner)] : QString(), false);
    w.u8(1);
    w.i16(std::int16_t(o - h + 1));
    w.i16(9999);
    // Sections hold up to 200 points and stop at the end of a track: one track of 450 points gives
    // 200, 200 and 50.
    for (std::int32_t b = h; b <= o;) {
      std::int32_t j = b;
      if (b < o) {
        j = b + 1;
        while (j < o && j < b + 199 && !endsTrack(j)) ++j;
      }
      w.i16(std::int16_t(j - b + 1));
      for (std::int32_t p = b; p <= j; ++p) {
        place(w, PointLat[size_t(p)], PointLon[size_t(p)]);
        // 0 tells Read to start a new track. The test of p keeps the first point from being
        // compared with entry 0.
        w.u8(p > 1 && PointOwner[size_t(p)] == PointOwner[size_t(p) - 1] ? 1 : 0);
        progress.Advance(1);
      }
      b = j + 1;
    }
  }
  return w.bytes();
}

}  // namespace lowrance
