/*
 * Writes the waypoints, routes and tracks in the global arrays as a GPX document, and reads such
 * documents back into the same arrays. The writer makes one pass: metadata, waypoints, routes,
 * tracks. The reader is driven by end tags, each handled while its element still tops the stack,
 * and the depth of the closing element decides what is stored. Waypoints and track points go into
 * the arrays at once, the latter one by one or in batches. Route points wait in a buffer until the
 * document ends, since they must stand behind the track points.
 */
#include "formats/exchange/gpx_format.h"

#include "core/data.h"
#include "core/dates.h"
#include "core/variables.h"
#include "formats/common/text_format_common.h"
#include "formats/exchange/exchange_common.h"
#include "formats/exchange/gpx_parts.h"
#include "formats/xml_sax_class.h"
#include "lang/texts.h"
#include "platform/vb.h"
#include "platform/xml_writer.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>
#include <cmath>
#include <limits>
#include <vector>

namespace gpx {

namespace {

// Pairs an icon number with a GPX name, for writing and for reading. The two lists are not mirror
// images: icons 123 and 200 are both written as Fishing Hot Spot Facility, which reads back as
// 123, and both White Buoy and Buoy, White read as 183.
struct IconName {
  std::int16_t icon;
  const char* name;
};

// Icons whose GPX name differs from the English symbol table.
constexpr IconName kOwnNames[] = {
    {19, "Lodging"},
    {20, "Hunting Area"},
    {25, "Medical Facility"},
    {40, "Shower"},
    {46, "TracBack Point"},
    {48, "Waypoint"},
    {62, "Convenience Store"},
    {71, "RV Park"},
    {95, "Skull and Crossbones"},
    {99, "Diver Down Flag 2"},
    {102, "Blank"},
    {103, "Contact, Pig"},
    {123, "Fishing Hot Spot Facility"},
    {151, "Magellan WPT"},
    {173, "Navaid, Green/Red"},
    {174, "Navaid, Green/White"},
    {177, "Navaid, Red/Green"},
    {178, "Navaid, Red/White"},
    {181, "Navaid, White/Green"},
    {182, "Navaid, White/Red"},
    {183, "Buoy, White"},
    {184, "Dot, White"},
    {192, "Library"},
    {193, "Lowrance WPT"},
    {200, "Fishing Hot Spot Facility"},
    {231, "Bike Trail"},
    {235, "Diver Down Flag 1"},
    {245, "Contact,Dreadlocks"},
};

// GPX names read before the English table, first match wins.
constexpr IconName kReadNames[] = {
    {19, "Lodging"},
    {48, "Waypoint"},
    {102, "Blank"},
    {151, "Magellan WPT"},
    {193, "Lowrance WPT"},
    {10, "Small City"},
    {245, "Contact,Dreadlocks"},
    {103, "Contact, Pig"},
    {62, "Convenience Store"},
    {235, "Diver Down Flag 1"},
    {99, "Diver Down Flag 2"},
    {20, "Hunting Area"},
    {25, "Medical Facility"},
    {173, "Navaid, Green/Red"},
    {174, "Navaid, Green/White"},
    {177, "Navaid, Red/Green"},
    {178, "Navaid, Red/White"},
    {181, "Navaid, White/Green"},
    {182, "Navaid, White/Red"},
    {31, "House"},
    {40, "Shower"},
    {95, "Skull and Crossbones"},
    {183, "White Buoy"},
    {183, "Buoy, White"},
    {184, "White Dot"},
    {184, "Dot, White"},
    {231, "Bike Trail"},
    {123, "Fishing Hot Spot Facility"},
    {192, "Library"},
    {46, "TracBack Point"},
    {71, "RV Park"},
};

// The highest icon number. Name tables are sized one larger, so that the icon number itself is the
// index.
constexpr std::int16_t kLastIcon = 273;

// Name to icon over both lists, built once per table.
class SymbolLookup {
 public:
  // The first entry for a name wins: the reading list goes in before the table, and the table runs
  // from low icons to high. That order gives the same answers as the search in GpxSymbolName,
  // which must change along with this one.
  explicit SymbolLookup(const TextTable& names) {
    for (const IconName& n : kReadNames) {
      const QString key = QString::fromLatin1(n.name);
      if (!map_.contains(key)) map_.insert(key, n.icon);
    }
    for (std::int16_t i = 1; i <= kLastIcon && size_t(i) < names.size(); ++i)
      if (!map_.contains(names[size_t(i)])) map_.insert(names[size_t(i)], i);
  }
  // The match is exact in case once blanks are trimmed; an unknown name becomes 48, the Waypoint
  // icon.
  std::int16_t Icon(const QString& text) const { return map_.value(text.trimmed(), 48); }

 private:
  QHash<QString, std::int16_t> map_;
};

bool hasPosition(std::int32_t w) {
  return WaypointLat[size_t(w)] != -9999 && WaypointLon[size_t(w)] != -9999;
}

using NumberBuffer = std::array<char, exchange::FixedRoom>;

// v with the given decimals; non-finite values as 0.
std::string_view fixedText(NumberBuffer& buf, double v, int decimals) {
  // The view points into buf, so it holds only until the next number is formatted there.
  return {buf.data(), size_t(exchange::Write_Fixed(buf.data(), v, decimals) - buf.data())};
}

// v must lie in 0..99; 7 gives 07.
void twoDigits(char* p, int v) {
  p[0] = char('0' + v / 10);
  p[1] = char('0' + v % 10);
}

// Days since 1970-01-01 to year, month, day (proleptic Gregorian).
void civilFromDays(std::int64_t days, std::int64_t& y, int& m, int& d) {
  // Counts from 0000-03-01, which lies 719468 days before 1970, in eras of 400 years or 146097
  // days. Years that start in March put the leap day last, so month lengths follow one formula.
  // Day 0 gives era 4, day 135080 of the era, year 369 of it, day 306 of that year, mp 10 and so
  // January 1; January belongs to the next calendar year, hence 1600 + 369 + 1 = 1970.
  const std::int64_t z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097, yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// Year, month, day to days since 1970-01-01.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  // The inverse of civilFromDays, with January and February counted to the year before. For
  // 2000-03-01 the era is 5 and the rest 0, so the result is 5 * 146097 - 719468 = 11017. The date
  // must already be a real one; nothing is checked here.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400, yoe = y - era * 400;
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

// m must be 1..12, as it indexes the table unchecked. February has 29 days in 2000 but 28 in 1900.
int daysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// Format_ISO_Time without a calendar object per point, written into b as
// yyyy-mm-ddThh:mm:ssZ (20 bytes); false for years outside 1..9999.
bool isoTimeBytes(std::int32_t seconds, char* b) {
  // Added in 64 bits, because the sum may not fit the 32 bits of seconds.
  const std::int64_t unix = std::int64_t(seconds) + GpsEpochUnix;
  std::int64_t days = unix / 86400, rest = unix % 86400;
  // Division cuts toward zero, so a time before 1970 leaves a negative rest. For -1 the day
  // becomes -1 and the rest 86399, which is 23:59:59 on 1969-12-31.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  std::int64_t y = 0;
  int m = 0, d = 0;
  civilFromDays(days, y, m, d);
  if (y < 1 || y > 9999) return false;
  twoDigits(b, int(y / 100));
  twoDigits(b + 2, int(y % 100));
  b[4] = '-';
  twoDigits(b + 5, m);
  b[7] = '-';
  twoDigits(b + 8, d);
  b[10] = 'T';
  twoDigits(b + 11, int(rest / 3600));
  b[13] = ':';
  twoDigits(b + 14, int(rest / 60 % 60));
  b[16] = ':';
  twoDigits(b + 17, int(rest % 60));
  b[19] = 'Z';
  return true;
}

// The quick form covers years of four digits; the general formatter takes whatever it refuses.
QString isoTime(std::int32_t seconds) {
  char b[20];
  return isoTimeBytes(seconds, b) ? QString::fromLatin1(b, 20) : Format_ISO_Time(seconds);
}

// Parse_ISO_Time of the layout GPS files use, yyyy-mm-ddThh:mm:ss[.fraction][Z|±hh[[:]mm]],
// read from the bytes with every check of the general reader: fields in range, a real
// date, the fraction cut, the offset applied, the GPS window on the UTC date. Any other text
// goes to the general reader. The points of a file mostly share their date, so the last
// date's reading is kept.
class TimeReader {
 public:
  // Two kinds of failure are kept apart. A text of another layout goes to the general reader,
  // while one of this layout with a field out of range, or a date outside the GPS window, gives 0
  // at once. The writer leaves out a time of 0, so such a point counts as having none.
  [[gnu::hot]] std::int32_t Read(std::string_view t) {
    auto general = [t] { return Parse_ISO_Time(QString::fromUtf8(t.data(), qsizetype(t.size()))); };
    if (t.size() < 19) return general();
    std::uint64_t head = 0;
    std::uint16_t tail = 0;
    // The ten bytes of the date are compared as two integers. The length test above guarantees
    // that they exist, along with the positions up to 18 read below.
    std::memcpy(&head, t.data(), 8);
    std::memcpy(&tail, t.data() + 8, 2);
    if (!known_ || head != date_.head || tail != date_.tail) Take_Date(t, head, tail);
    int h = 0, mi = 0, s = 0;
    if (!date_.digits || t[10] != 'T' || !two(t, 11, h) || t[13] != ':' || !two(t, 14, mi) || t[16] != ':' ||
        !two(t, 17, s))
      return general();
    size_t i = 19;
    if (i < t.size() && t[i] == '.') {
      size_t k = i + 1;
      while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k;
      // A point without digits after it is not this layout. With digits the fraction is dropped,
      // not rounded: 59.9 seconds count as 59.
      if (k == i + 1) return general();
      i = k;
    }
    const std::string_view zone = t.substr(i);
    int offset = 0;
    if (!zone.empty() && zone != "Z" && zone != "z") {
      const size_t n = zone.size();
      // Takes the zone forms +05, +0530 and +05:30. The minutes are the last two characters in
      // both longer forms, which is why they are read at n - 2.
      if ((zone[0] != '+' && zone[0] != '-') || !(n == 3 || n == 5 || (n == 6 && zone[3] == ':'))) return general();
      int hh = 0, mm = 0;
      if (!two(t, i + 1, hh) || (n > 3 && !two(t, i + n - 2, mm))) return general();
      if (hh > 23 || mm > 59) return 0;
      offset = (zone[0] == '-' ? -1 : 1) * (hh * 3600 + mm * 60);
    }
    if (h > 23 || mi > 59 || s > 59 || !date_.valid) return 0;
    // The offset is subtracted to reach UTC: 12:00:00+02:00 becomes 10:00:00.
    const std::int64_t unix = date_.days * 86400 + h * 3600 + mi * 60 + s - offset;
    // The kept window answer belongs to the date as written. An offset can move the time into a
    // neighbouring day, and so into another month or year, and then the window is tested again on
    // the UTC date.
    bool window = date_.window;
    if (offset != 0) {
      std::int64_t uy = 0;
      int um = 0, ud = 0;
      // Rounds down for times before 1970 as well: -1 second is day -1, not day 0.
      const std::int64_t days = unix >= 0 ? unix / 86400 : -((-unix + 86399) / 86400);
      civilFromDays(days, uy, um, ud);
      window = In_Gps_Window(int(uy), um);
    }
    return window ? std::int32_t(unix - GpsEpochUnix) : 0;
  }

 private:
  // The caller makes sure that at + 1 lies within the text. A character below '0' wraps round to a
  // huge unsigned value, so one comparison rejects both sides; v means nothing when the result is
  // false.
  static bool two(std::string_view t, size_t at, int& v) {
    const unsigned a = unsigned(static_cast<unsigned char>(t[at])) - unsigned('0');
    const unsigned b = unsigned(static_cast<unsigned char>(t[at + 1])) - unsigned('0');
    v = int(a * 10 + b);
    return a < 10 && b < 10;
  }

  // yyyy-mm-dd: whether it has that form, is a real date, and lies in the GPS window.
  void Take_Date(std::string_view t, std::uint64_t head, std::uint16_t tail) {
    // The bytes are kept even when the date turns out bad, so a repeated bad date is also answered
    // without reading it again.
    date_.head = head;
    date_.tail = tail;
    known_ = true;
    int hi = 0, lo = 0, mo = 0, d = 0;
    date_.digits = two(t, 0, hi) && two(t, 2, lo) && t[4] == '-' && two(t, 5, mo) && t[7] == '-' && two(t, 8, d);
    const int y = hi * 100 + lo;
    // The order matters: the month is known to be 1..12 before daysInMonth uses it as an index.
    date_.valid = date_.digits && y >= 1 && mo >= 1 && mo <= 12 && d >= 1 && d <= daysInMonth(y, mo);
    date_.days = date_.valid ? daysFromCivil(y, mo, d) : 0;
    date_.window = date_.valid && In_Gps_Window(y, mo);
  }

  // The last date read and what was found out about it. digits says the layout fits, valid that
  // the day exists, and window that it lies in the GPS range; days is 0 unless valid.
  struct Date {
    std::uint64_t head;  // the ten bytes of the date
    std::uint16_t tail;
    bool digits, valid, window;
    std::int64_t days;
  };
  Date date_{};
  bool known_ = false;
};

// Writes one document from the global arrays. Its number buffer is shared by the coordinates,
// bounds and altitudes, so each formatted number must be handed to the XML writer before the next
// is made.
class Writer {
 public:
  Writer(XmlWriter& out, std::uint8_t mask, bool selectedOnly, std::int32_t now)
      : out_(out), mask_(mask), selected_(selectedOnly), now_(now), progress_(double(WaypointCount) + double(PointCount)) {
    names_.assign(kLastIcon + 1, QString());
    Fill_English_Symbol_Names(names_);
  }

  void Run() {
    // Route points are counted from the end of the arrays. What stands before them is track
    // points, and that split drives both calls of points() below.
    const std::int32_t routePoints = exchange::Route_Point_Count();
    out_.Processing_Instruction(QStringLiteral("xml"), QStringLiteral(" version='1.0' encoding='UTF-8' standalone='no'"));
    out_.Start_Ascii("gpx");
    out_.Attribute_Ascii("xmlns", Namespace);
    out_.Attribute_Ascii("creator", "GPS Quillorant");
    out_.Attribute_Ascii("version", "1.1");
    out_.Attribute_Ascii("xmlns:xsi", SchemaInstance);
    out_.Attribute_Ascii("xsi:schemaLocation", std::string(Namespace) + ' ' + Namespace + "/gpx.xsd");
    metadata();
    if ((mask_ & Waypoints) && WaypointCount > 0) {
      const std::int32_t n = selected_ ? SelectedWaypointCount : WaypointCount;
      for (std::int32_t k = 1; k <= n; ++k) {
        const std::int32_t w = selected_ ? SelectedWaypoints[size_t(k)] : k;
        // A selection entry that no longer names an existing waypoint is passed over, yet still
        // counts as progress.
        if (w >= 1 && w <= WaypointCount) waypoint(w);
        progress_.Advance(1);
      }
    }
    // points() compares each owner with those before and after it. These zeros bound the arrays at
    // both ends, so the comparison never meets a leftover owner there.
    PointOwner[0] = 0;
    PointOwner[size_t(PointCount) + 1] = 0;
    const std::int32_t trackPoints = PointCount - routePoints;
    // The GPX 1.1 schema wants waypoints, then routes, then tracks, although the arrays hold the
    // tracks first.
    if ((mask_ & Routes) && routePoints > 0) points(true, trackPoints);
    if ((mask_ & Tracks) && trackPoints > 0) points(false, trackPoints);
    out_.Finish();
  }

 private:
  void metadata() {
    // Bounds in WGS 84 over the items that have a position, as every coordinate is.
    double minLat = std::numeric_limits<double>::infinity(), maxLat = -minLat, minLon = minLat, maxLon = -minLat;
    // The coordinates come in by value, so the datum shift leaves the stored ones alone. A shift
    // that ends in no finite number is kept out of the bounds.
    auto take = [&](double lat, double lon) {
      exchange::To_Wgs84(lat, lon);
      if (!std::isfinite(lat) || !std::isfinite(lon)) return;
      minLat = std::min(minLat, lat);
      maxLat = std::max(maxLat, lat);
      minLon = std::min(minLon, lon);
      maxLon = std::max(maxLon, lon);
    };
    for (std::int32_t w = 1; w <= WaypointCount; ++w)
      if (hasPosition(w)) take(WaypointLat[size_t(w)], WaypointLon[size_t(w)]);
    for (std::int32_t p = 1; p <= PointCount; ++p) take(PointLat[size_t(p)], PointLon[size_t(p)]);
    // With nothing taken, the minimum is still plus infinity and the maximum minus infinity; the
    // bounds then become 0.
    if (!(minLat <= maxLat)) minLat = maxLat = minLon = maxLon = 0;
    out_.Start_Ascii("metadata");
    out_.Start_Ascii("link");
    out_.Attribute_Ascii("href", MakerAddress);
    out_.Element_Ascii("text", MakerName);
    out_.End();
    out_.Text_Element("time", Format_ISO_Time(now_));
    out_.Start_Ascii("bounds");
    out_.Attribute_Ascii("minlat", fixedText(number_, minLat, 6));
    out_.Attribute_Ascii("minlon", fixedText(number_, minLon, 6));
    out_.Attribute_Ascii("maxlat", fixedText(number_, maxLat, 6));
    out_.Attribute_Ascii("maxlon", fixedText(number_, maxLon, 6));
    out_.End();
    out_.End();
  }

  // Leaves the element open, so that the caller can add children; the caller must end it.
  void position(const char* element, double lat, double lon) {
    exchange::To_Wgs84(lat, lon);
    out_.Start_Ascii(element);
    out_.Attribute_Ascii("lat", fixedText(number_, lat, 9));
    out_.Attribute_Ascii("lon", fixedText(number_, lon, 9));
  }

  void altitude(float metres) { out_.Element_Ascii("ele", fixedText(number_, double(metres), 6)); }

  void time(std::int32_t seconds) {
    char b[20];
    if (isoTimeBytes(seconds, b))
      out_.Element_Ascii("time", std::string_view(b, 20));
    else
      out_.Text_Element("time", Format_ISO_Time(seconds));
  }

  // Icon 0 must not reach GpxSymbolName, where it asks for the opposite lookup, from name to icon.
  // It is written as icon 48.
  QString symbol(std::int16_t icon) {
    QString name;
    GpxSymbolName(names_, icon == 0 ? std::int16_t(48) : icon, name);
    return name;
  }

  void waypoint(std::int32_t w) {
    // A waypoint without a position has no place in a GPX file.
    if (!hasPosition(w)) return;
    const size_t k = size_t(w);
    position("wpt", WaypointLat[k], WaypointLon[k]);
    // The children follow the order the GPX schema fixes: ele, time, name, cmt, desc, sym.
    altitude(WaypointAltitude[k]);
    if (WaypointTime[k] != 0) time(WaypointTime[k]);
    out_.Text_Element("name", WaypointName[k]);
    out_.Text_Element("cmt", WaypointComment[k]);
    // The comment goes out twice, for programs that read just one of the two. Reading it back does
    // not double it, as desc is taken only while the comment is empty.
    out_.Text_Element("desc", WaypointComment[k]);
    out_.Text_Element("sym", symbol(WaypointIcon[k]));
    out_.End();
  }

  // Routes (route) or tracks: a point whose owner differs from its neighbour in the arrays
  // opens or closes its route or track.
  void points(bool route, std::int32_t trackPoints) {
    // Positions in the arrays count from 1. With 10 points of which 7 belong to tracks, routes
    // cover 8..10 and tracks 1..7; route point 8 then uses RouteStops[1].
    const std::int32_t first = route ? trackPoints + 1 : 1, last = route ? PointCount : trackPoints;
    const std::int32_t n = selected_ ? SelectedPointCount : last - first + 1;
    bool open = false;
    for (std::int32_t k = 1; k <= n; ++k) {
      const std::int32_t p = selected_ ? SelectedPoints[size_t(k)] : first + k - 1;
      // The selection list serves routes and tracks alike, so entries of the other kind are
      // skipped.
      if (p < first || p > last) continue;
      const size_t i = size_t(p);
      const std::int32_t owner = PointOwner[i];
      if (route != (owner >= RouteOwnerBase)) continue;
      if (!open || owner != PointOwner[i - 1]) {
        if (open) closeGroup(route);
        open = true;
        if (route) {
          out_.Start_Ascii("rte");
          const size_t r = size_t(p - trackPoints);
          out_.Text_Element("name", r < RouteStops.size() ? RouteStops[r].RouteName.trimmed() : QString());
        } else {
          out_.Start_Ascii("trk");
          const QString& name = owner >= 0 && owner <= TrackCount ? TrackName[size_t(owner)] : QString();
          if (!name.trimmed().isEmpty()) out_.Text_Element("name", name);
          // A track is written as a single segment. The reader likewise joins the segments of one
          // trk into one track.
          out_.Start_Ascii("trkseg");
        }
      }
      if (route) {
        const size_t r = size_t(p - trackPoints);
        // Stands in for a route point that has no entry in RouteStops, so its position is still
        // written.
        static const RouteStopInfo none;
        const RouteStopInfo& stop = r < RouteStops.size() ? RouteStops[r] : none;
        position("rtept", PointLat[i], PointLon[i]);
        altitude(PointAltitude[i]);
        out_.Text_Element("name", stop.Name);
        const QString comment = stop.Comment.trimmed();
        out_.Text_Element("cmt", comment);
        out_.Text_Element("desc", comment);
        out_.Text_Element("sym", symbol(stop.Symbol));
        out_.End();
      } else {
        position("trkpt", PointLat[i], PointLon[i]);
        altitude(PointAltitude[i]);
        if (PointTime[i] != 0) time(PointTime[i]);
        out_.End();
      }
      progress_.Advance(1);
      if (owner != PointOwner[i + 1]) {
        closeGroup(route);
        open = false;
      }
    }
    // Closes the group still open when the last point written was not the last of its route or
    // track, as can happen with a selection.
    if (open) closeGroup(route);
  }

  void closeGroup(bool route) {
    if (!route) out_.End();  // trkseg
    out_.End();
  }

  XmlWriter& out_;
  NumberBuffer number_;
  std::uint8_t mask_;
  bool selected_;
  std::int32_t now_;
  textfile::Progress progress_;
  TextTable names_;
};

// ---------------------------------------------------------------------------------------------
// Reading

struct GpxRoutePoint {
  double Lat = 0, Lon = 0;
  QString Name, Comment, RouteName;
  std::int16_t Symbol = 48;
  std::uint8_t Display = 0;
  // Tells neighbouring routes apart in the buffer. The numbers may have gaps, which
  // Store_GPX_Routes closes.
  std::int32_t RouteNumber = 0;
  std::int32_t Time = 0;
  float Altitude = 0;
};

bool ascii(std::string_view t) {
  for (const char c : t)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

QString qstring(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }

// The leading number of a text: the plain decimal form directly, anything else as Basic reads it.
[[gnu::hot]] double number(std::string_view t) {
  if (!t.empty()) {
    // The common form first; it holds only ASCII and is short, as the general test asks.
    const char* b = t.data() + (t[0] == '+' ? 1 : 0);
    double v = 0;
    if (exchange::Short_Decimal(b, t.data() + t.size(), v)) return v;
  }
  // Takes what the short form refuses, such as exponents: 1e3 gives 1000. The whole text must be
  // used up, and the finite test is needed because from_chars also accepts inf and nan.
  if (!t.empty() && t.size() < 64 && ascii(t)) {
    const char* b = t.data();
    const char* e = b + t.size();
    // from_chars does not accept a leading plus.
    if (*b == '+') ++b;
    double v = 0;
    const auto r = std::from_chars(b, e, v);
    if (r.ec == std::errc() && r.ptr == e && std::isfinite(v)) return v;
  }
  const double v = vb::Val(qstring(t));
  return std::isfinite(v) ? v : 0;
}

[[gnu::hot]] float altitude(std::string_view t) {
  const double v = number(t);
  // An altitude beyond 50000 either way is dropped to 0, not held at the limit; 50000 itself
  // stays.
  return std::fabs(v) > 50000 ? 0.0f : float(v);
}

// Holds the state of one read. Start_Document must run before any end tag, because it builds the
// symbol lookup that the sym elements use. Each handler is called for the end tags at any depth
// below its element and tests the depth itself.
class GpxHandling : public XmlKindHandling, Point_Sink {
 public:
  explicit GpxHandling(std::uint8_t mask) : mask_(mask) {}

  std::unique_ptr<SaxPartWork> Part_Work(xmlSaxClass& s) override {
    // The batches carry nothing but track points, so without tracks in the mask there is no such
    // work.
    if (!(mask_ & Tracks)) return nullptr;
    sax_ = &s;
    return Track_Point_Work(*this);
  }

  // Points of gpx/trk/trkseg read in a part, as track() takes them one by one.
  void Take_Points(const Part_Points& points, size_t first, size_t count) override {
    s_ = sax_;
    std::int64_t chars = 0;
    for (size_t i = first; i < first + count; ++i) chars += points[i].chars;
    s_->Took_Elements(chars);
    ElementLevel& root = s_->Level(0);
    if (root.Handled == 0) s_->Find_Level("GPX", root.Handled);
    g_ = s_->LevelIndex(0);
    ElementLevel& trk = s_->Level(g_ + 1);
    // A batch can come before any end tag has started its track, so the header is made here if it
    // is still missing.
    if (trk.Handled == 0) beginTrack(trk);
    const std::int32_t from = PointCount + 1, total = PointCount + std::int32_t(count);
    // The arrays grow by the steps they take point by point.
    while (total > PointGrowBound) {
      // Growing is asked for with the count one past the bound, just as when single points arrive,
      // and repeated until the batch fits. The true count is set after the loop.
      PointCount = PointGrowBound + 1;
      Grow_Data_Arrays();
    }
    PointCount = total;
    // The work held them within the globe: what is left of From_Wgs84 is the datum's shift.
    const bool shift = CurrentDatum != exchange::Wgs84;
    for (size_t i = 0; i < count; ++i) {
      const size_t k = size_t(from) + i;
      const Part_Point& p = points[first + i];
      double lat = p.lat, lon = p.lon;
      if (shift) exchange::From_Wgs84(lat, lon);
      PointLat[k] = lat;
      PointLon[k] = lon;
      PointAltitude[k] = p.ele;
      PointTime[k] = p.time;
      PointOwner[k] = track_;
    }
    // Keeps the slot behind the last point without an owner, as track() does for single points.
    PointOwner[size_t(total) + 1] = 0;
  }

  void Start_Document(xmlSaxClass&) override {
    names_.assign(kLastIcon + 1, QString());
    Fill_English_Symbol_Names(names_);
    lookup_ = std::make_unique<SymbolLookup>(names_);
  }

  [[gnu::hot]] void End_Element(xmlSaxClass& s) override {
    s_ = &s;
    Handle_GPX_Element();
  }

  // Routes are stored last, when no more track points can come in before them.
  void End_Document(xmlSaxClass&) override { Store_GPX_Routes(); }

  // The read stopped at a fault: the track it was in ends there as at its end tag, so that
  // a point alone in it goes now and what the message counts is what stays.
  void End_At_Fault() {
    // track_ is not 0 only between beginTrack and endTrack, so this does nothing outside a track.
    if (track_ != 0) endTrack(true);
  }

 private:
  using N = XmlName;

  // The end tag of an element, while it is still the top of the stack.
  void Handle_GPX_Element() {
    xmlSaxClass& s = *s_;
    // The index of the element now ending. With gpx at level 0, the end of an ele in
    // gpx/trk/trkseg/trkpt gives 4: closingAt(4) is true, name(3) is Trkpt and name(4) is Ele.
    closing_ = s.OpenCount() - 1;
    ElementLevel& root = s.Level(0);
    // The search is repeated at each end tag until gpx is found; then the mark on the root saves
    // it.
    if (root.Handled == 0) s.Find_Level("GPX", root.Handled);
    if (root.Handled == 0) return;
    g_ = s.LevelIndex(0);
    if (closing_ <= g_) return;
    switch (name(1)) {
      case N::Wpt:
        if (mask_ & Waypoints) waypoint();
        break;
      case N::Trk:
        if (mask_ & Tracks) track();
        break;
      case N::Rte:
        if (mask_ & Routes) route();
        break;
      default:
        break;
    }
  }

  XmlName name(int k) const {
    // A level below the closing element reads as Other, so callers may ask for a depth that is not
    // open.
    const int l = g_ + k;
    return l >= 0 && l <= closing_ ? s_->Level(l).Name : N::Other;
  }
  bool closingAt(int k) const { return closing_ == g_ + k; }
  std::string_view text() const { return s_->ElementText().view(); }
  // The text as it is kept: at most 255 characters.
  QString kept() const { return qstring(text()).left(255); }

  // LAT and LON among the first two attributes of the element at level k, made current.
  void place(int k, double& lat, double& lon) const {
    const ElementLevel& e = s_->Level(g_ + k);
    // A missing coordinate stays 0. The two attributes may come in either order, but one standing
    // third or later is not seen.
    lat = lon = 0;
    for (size_t a = 0; a < 2; ++a) {
      if (e.AttrCode[a] == N::Lat) lat = number(e.AttrValue[a].view());
      else if (e.AttrCode[a] == N::Lon) lon = number(e.AttrValue[a].view());
    }
    exchange::From_Wgs84(lat, lon);
  }

  void waypoint() {
    ElementLevel& wpt = s_->Level(g_ + 1);
    // A waypoint comes at the end tag of its first child, or at its own when it has none.
    if (!closingAt(2) && !closingAt(1)) return;
    // The mark on the open element makes the waypoint once; its later children fill the same
    // entry.
    if (wpt.Handled == 0) {
      wpt.Handled = -1;
      s_->DataTypeRead |= Waypoints;
      ++WaypointCount;
      if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
      const size_t k = size_t(WaypointCount);
      // Each field gets a default, since the file may leave out any child.
      WaypointStyleIndex[k] = 3;
      WaypointTextAngle[k] = 0;
      WaypointIcon[k] = 48;
      WaypointAltitude[k] = 0;
      WaypointTime[k] = 0;
      WaypointComment[k].clear();
      const QString word = size_t(13) < UIText.size() ? UIText[13] : QStringLiteral("Wpt");
      // A running name for waypoints without one: with the word Wpt the seventh becomes WPT007. A
      // name element replaces it.
      WaypointName[k] = word.toUpper() + vb::Format(WaypointCount, QStringLiteral("000"), true);
      double lat = 0, lon = 0;
      place(1, lat, lon);
      WaypointLat[k] = lat;
      WaypointLon[k] = lon;
    }
    if (!closingAt(2)) return;
    const size_t k = size_t(WaypointCount);
    switch (name(2)) {
      case N::Ele: WaypointAltitude[k] = altitude(text()); break;
      case N::Time: WaypointTime[k] = times_.Read(text()); break;
      case N::Name: WaypointName[k] = kept().trimmed(); break;
      case N::Cmt: WaypointComment[k] = kept(); break;
      case N::Desc:
        // Fills the comment only while it is empty, whereas cmt sets it in any case. So cmt wins
        // over desc in whichever order they come.
        if (WaypointComment[k].isEmpty()) WaypointComment[k] = kept();
        break;
      case N::Sym: WaypointIcon[k] = lookup_->Icon(qstring(text())); break;
      default: break;
    }
  }

  void track() {
    ElementLevel& trk = s_->Level(g_ + 1);
    // The first end tag below trk starts the track. A trk without children never gets a header,
    // and endTrack is then told so.
    if (closing_ >= g_ + 2 && trk.Handled == 0) beginTrack(trk);
    if (closingAt(1)) {
      endTrack(trk.Handled != 0);
      return;
    }
    if (closingAt(2)) {
      const XmlName child = name(2);
      QString& trackName = TrackName[size_t(track_)];
      // The name replaces a text already taken from cmt or desc; those fill in only while there is
      // no name.
      if (child == N::Name) trackName = qstring(text());
      else if ((child == N::Cmt || child == N::Desc) && trackName.isEmpty())
        trackName = kept();
      return;
    }
    if (name(2) != N::Trkseg || closing_ < g_ + 3) return;
    ElementLevel& pt = s_->Level(g_ + 3);
    const bool point = name(3) == N::Trkpt;
    // The point is made at the first end tag inside it, or at its own, before the values of its
    // children are stored.
    if (point && pt.Handled == 0) {
      pt.Handled = -1;
      ++PointCount;
      if (PointCount > PointGrowBound) Grow_Data_Arrays();
      const size_t k = size_t(PointCount);
      PointOwner[k] = track_;
      PointOwner[k + 1] = 0;
      PointAltitude[k] = 0;
      PointTime[k] = 0;
      double lat = 0, lon = 0;
      place(3, lat, lon);
      PointLat[k] = lat;
      PointLon[k] = lon;
    }
    if (!closingAt(4)) return;
    // Whatever element stands at the point's level, an ele or a time within it sets the last
    // point's; only a point of this track, never one the store held before the file.
    if (!point && PointCount < trackFirstPoint_) return;
    const size_t k = size_t(PointCount);
    const XmlName child = name(4);
    if (child == N::Ele) PointAltitude[k] = altitude(text());
    else if (child == N::Time) PointTime[k] = times_.Read(text());
  }

  // Add_Track_Header makes the new track the last one, so TrackCount is its number afterwards.
  // trackFirstPoint_ marks where its points begin, which endTrack needs to count them.
  void beginTrack(ElementLevel& trk) {
    trk.Handled = -1;
    s_->DataTypeRead |= Tracks;
    std::int32_t at = TrackCount;
    Add_Track_Header(at);
    TrackName[size_t(TrackCount)].clear();
    track_ = TrackCount;
    trackFirstPoint_ = PointCount + 1;
  }

  void endTrack(bool begun) {
    if (!begun) return;
    // With the first point at 11 and PointCount at 13 the track made 3 points; with PointCount
    // still at 10 it made none.
    const std::int32_t made = PointCount - trackFirstPoint_ + 1;
    // A track of one point is dropped; only points of this track are ever touched.
    if (made == 1) {
      const size_t k = size_t(PointCount);
      PointLat[k] = PointLon[k] = 0;
      PointTime[k] = 0;
      PointOwner[k] = 0;
      PointAltitude[k] = 0;
      --PointCount;
    }
    // A track without points leaves no header behind.
    if (made <= 1 && track_ == TrackCount) Delete_Track_Header(track_, 0);
    track_ = 0;
  }

  void route() {
    ElementLevel& rte = s_->Level(g_ + 1);
    if (closing_ >= g_ + 2 && rte.Handled == 0) {
      rte.Handled = -1;
      s_->DataTypeRead |= Routes;
      if (routeCount_ == 0) buffer_.reserve(100);
      ++routeCount_;
      // AuxText carries the route's name to its points, so what the last route left there must go.
      s_->AuxText.clear();
    }
    if (closingAt(1)) {
      endRoute();
      return;
    }
    const XmlName child = name(2);
    if (closingAt(2) && child != N::Rtept) {
      if (child == N::Name) s_->AuxText = qstring(text());
      else if ((child == N::Cmt || child == N::Desc) && s_->AuxText.isEmpty())
        s_->AuxText = kept();
      return;
    }
    if (child != N::Rtept) return;
    // A route point comes at the end tag of its first child, or at its own when it has none.
    ElementLevel& pt = s_->Level(g_ + 2);
    if (pt.Handled == 0 && (closingAt(3) || closingAt(2))) {
      pt.Handled = -1;
      GpxRoutePoint p;
      p.RouteNumber = routeCount_;
      // Each point takes the name known at this moment; a name element that follows the points
      // does not reach them.
      p.RouteName = s_->AuxText;
      place(2, p.Lat, p.Lon);
      buffer_.push_back(std::move(p));
    }
    if (!closingAt(3) || buffer_.empty()) return;
    GpxRoutePoint& p = buffer_.back();
    switch (name(3)) {
      case N::Ele: p.Altitude = altitude(text()); break;
      // A route point's name is cut to 10 characters, after trimming.
      case N::Name: p.Name = kept().trimmed().left(10); break;
      case N::Cmt: p.Comment = kept(); break;
      case N::Desc:
        if (p.Comment.isEmpty()) p.Comment = kept();
        break;
      case N::Sym: p.Symbol = lookup_->Icon(qstring(text())); break;
      case N::Time: p.Time = times_.Read(text()); break;
      default: break;
    }
  }

  void endRoute() {
    if (buffer_.empty()) return;
    const size_t n = buffer_.size();
    // A last point whose number differs from the one before it is alone in its route and is
    // dropped. With the numbers 1, 1, 2 the final point goes and the count returns to 1. A route
    // without points leaves the buffer as it is, since the route before it ends in two equal
    // numbers.
    if (n == 1 || buffer_[n - 1].RouteNumber != buffer_[n - 2].RouteNumber) {
      buffer_.pop_back();
      --routeCount_;
    }
  }

  // Route points go after all track points, numbered from route 1 without gaps.
  void Store_GPX_Routes() {
    // Each route kept has at least two points, so a shorter buffer holds nothing to store.
    if (buffer_.size() < 2) return;
    std::int32_t number = 0, last = 0;
    // Entry i of the buffer goes to RouteStops[i + 1], so the size must exceed the number of
    // points. The list is never made shorter here.
    RouteStops.resize(std::max(RouteStops.size(), buffer_.size() + 31));
    for (size_t i = 0; i < buffer_.size(); ++i) {
      const GpxRoutePoint& p = buffer_[i];
      // Numbers are given anew at each change: 1, 1, 3, 3 becomes 1, 1, 2, 2. Owners thus start at
      // RouteOwnerBase + 1, above the base as Route_Point_Count requires.
      if (i == 0 || p.RouteNumber != last) ++number;
      last = p.RouteNumber;
      ++PointCount;
      if (PointCount > PointGrowBound) Grow_Data_Arrays();
      const size_t k = size_t(PointCount);
      PointLat[k] = p.Lat;
      PointLon[k] = p.Lon;
      PointTime[k] = p.Time;
      PointAltitude[k] = p.Altitude;
      PointOwner[k] = RouteOwnerBase + number;
      PointOwner[k + 1] = 0;
      // The place counts from the first route point of this file, and the writer counts from the
      // first in the arrays. The two agree only if no route points were there before the read.
      RouteStopInfo& stop = RouteStops[i + 1];
      stop.RouteName = p.RouteName;
      stop.Name = p.Name;
      stop.Comment = p.Comment;
      stop.Symbol = p.Symbol;
      stop.Display = p.Display;
    }
    buffer_.clear();
  }

  std::uint8_t mask_;
  xmlSaxClass* s_ = nullptr;
  xmlSaxClass* sax_ = nullptr;  // the one whose parts' works hand points over
  int closing_ = 0, g_ = 0;
  TextTable names_;
  std::unique_ptr<SymbolLookup> lookup_;
  // track_ is the number of the track being read, 0 when none is open.
  std::int32_t track_ = 0, trackFirstPoint_ = 0;
  std::int32_t routeCount_ = 0;
  std::vector<GpxRoutePoint> buffer_;
  TimeReader times_;
};

}  // namespace

double Coordinate_Value(std::string_view text) { return number(text); }
float Altitude_Value(std::string_view text) { return altitude(text); }
std::int32_t Time_Value(std::string_view text) {
  // The reader changes its kept date on each new one, so every thread has its own and needs no
  // lock.
  thread_local TimeReader reader;
  return reader.Read(text);
}

QString Iso_Time_Text(std::int32_t seconds) { return isoTime(seconds); }
std::int32_t Iso_Time_Value(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return Time_Value(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// Works in two directions, chosen by icon. Any icon but 0 puts its name in text and returns 0;
// icon 0 takes the name in text and returns its icon, 48 when unknown.
std::int16_t GpxSymbolName(const TextTable& names, std::int16_t icon, QString& text) {
  if (icon != 0) {
    // An icon outside the table is named as 48. The own names come before the table, which has
    // other names for those icons.
    if (icon > kLastIcon || icon < 0) icon = 48;
    for (const IconName& n : kOwnNames)
      if (n.icon == icon) {
        text = QString::fromLatin1(n.name);
        return 0;
      }
    text = size_t(icon) < names.size() ? names[size_t(icon)] : QString();
    return 0;
  }
  const QString t = text.trimmed();
  for (const IconName& n : kReadNames)
    if (t == QLatin1String(n.name)) return n.icon;
  for (std::int16_t i = 1; i <= kLastIcon && size_t(i) < names.size(); ++i)
    if (names[size_t(i)] == t) return i;
  return 48;
}

void Write_Document(XmlWriter& out, std::uint8_t mask, bool selectedOnly, std::int32_t now) {
  Writer(out, mask, selectedOnly, now).Run();
}

ReadResult Read_Document(const QString& path, std::int64_t fileLength, std::uint8_t mask) {
  ReadResult result;
  GpxHandling handling(mask);
  xmlSaxClass sax;
  sax.XmlType = 1;
  sax.fileLen = Xml_Progress_Length(path, fileLength);
  sax.ShowProgressBar = -1;
  sax.progress = [](double percent) { textfile::Progress::Report(percent); };
  sax.kindHandling = &handling;
  sax.ClearBuffer();
  sax.XmlDataType = mask;
  sax.nrt = TrackCount;
  const SaxResult r = Sax_Parse_File(path, sax, "</trkpt>");
  if (!r.ok) {
    // Must run before the caller counts what was read, because it may still remove a lone point
    // and its track header.
    handling.End_At_Fault();
    result.ok = false;
    result.error = r.line > 0 ? QStringLiteral("%1 (line %2, column %3)").arg(r.message).arg(r.line).arg(r.column) : r.message;
    result.damaged = r.damaged;
    result.line = r.line;
    result.reason = r.message;
    return result;
  }
  // A kind is marked when its first item begins, so Tracks can be set even if the one track was
  // dropped for having a single point.
  result.kindsRead = std::uint8_t(sax.DataTypeRead & 0xFF);
  return result;
}

}  // namespace gpx
