/*
 * Turns comma-separated sentences into the program's waypoint, track and route arrays, and those
 * arrays back into sentences. Read stores waypoints and track points as their lines come but holds
 * route lines back, because a route names its waypoints by text and can be resolved once the whole
 * file is in. Write builds its files in memory, chosen by a bit mask, and leaves the disk to the
 * caller. Both work on shared arrays counted from 1, where Write expects track points first and
 * route points, with owners above RouteOwnerBase, at the end.
 */
#include "formats/exchange/magellan_format.h"

#include "core/bytes.h"
#include "core/coordinates.h"
#include "core/data.h"
#include "core/dates.h"
#include "core/plane.h"
#include "core/text.h"
#include "core/variables.h"
#include "formats/common/text_format_common.h"
#include "formats/common/text_lines.h"
#include "formats/exchange/exchange_common.h"
#include "lang/texts.h"
#include "platform/vb.h"

#include <QDateTime>
#include <QHash>
#include <cmath>

namespace magellan {

namespace {

// A one- or two-letter file code and its icon. Row order matters where an icon occurs twice: in
// set 4 both f and o have 119, and a search by icon stops at the first match.
struct Pair {
  const char* code;
  std::int16_t icon;
};
// Set 1 to 5; the first icon of a set's row list is its default.
const std::vector<Pair>& table(int set) {
  // Slot 0 is empty so that the set number is the index. There is no range check here;
  // Convert_Magellan_Symbol turns away 0 and anything above 5 beforehand.
  static const std::vector<Pair> sets[6] = {
      {},
      {{"a", 151}, {"b", 91}, {"c", 133}, {"d", 116}, {"e", 23}, {"f", 111}, {"g", 119}, {"h", 118}, {"i", 35}, {"j", 12},
       {"k", 99}, {"l", 14}, {"m", 31}, {"n", 117}, {"o", 7}, {"p", 127}, {"q", 49}, {"r", 32}, {"s", 15}, {"t", 104}},
      {{"a", 151}, {"b", 14}, {"c", 53}, {"d", 100}, {"e", 23}, {"f", 51}, {"g", 119}, {"h", 127}, {"i", 37},
       {"j", 31}, {"k", 49}, {"l", 15}, {"m", 12}, {"n", 99}, {"o", 32}, {"p", 138}, {"q", 139}, {"r", 140}},
      {{"a", 151}, {"b", 116}, {"c", 133}, {"d", 52}, {"e", 31}, {"f", 119}, {"g", 23}, {"h", 51}, {"i", 14}, {"j", 131}},
      {{"a", 151}, {"b", 116}, {"c", 133}, {"d", 52}, {"e", 91}, {"f", 119}, {"g", 23}, {"h", 51}, {"i", 14}, {"j", 131},
       {"k", 7}, {"l", 31}, {"m", 4}, {"n", 73}, {"o", 119}, {"p", 104}, {"q", 13}, {"r", 1}, {"s", 20}},
      {{"a", 151},  {"b", 152},  {"c", 31},   {"d", 153},  {"e", 1},    {"f", 94},   {"g", 3},    {"h", 154},  {"i", 155},
       {"j", 6},    {"k", 156},  {"l", 25},   {"m", 157},  {"n", 158},  {"o", 15},   {"p", 159},  {"q", 17},   {"r", 19},
       {"s", 160},  {"t", 90},   {"u", 161},  {"v", 8},    {"w", 23},   {"x", 9},    {"y", 93},   {"z", 12},   {"aa", 27},
       {"ab", 163}, {"ac", 32},  {"ad", 111}, {"ae", 164}, {"af", 71},  {"ag", 165}, {"ah", 166}, {"ai", 10},  {"aj", 167},
       {"ak", 92},  {"al", 34},  {"am", 162}, {"an", 168}, {"ao", 37},  {"ap", 86}}};
  return sets[set];
}

// Packs the letters into one number, the first in the high byte: "a" is 97, "ab" is 97 * 256 + 98
// = 24930. One-letter codes stay below 256, which is how codeText tells the two lengths apart.
std::int32_t codeNumber(const char* code) {
  return code[1] ? std::int32_t(std::uint8_t(code[0])) * 256 + std::uint8_t(code[1]) : std::uint8_t(code[0]);
}

QString codeText(std::int32_t code) {
  if (code > 255) return QString(QChar(ushort((code >> 8) & 0xFF))) + QChar(ushort(code & 0xFF));
  return QString(QChar(ushort(code & 0xFF)));
}

// Degrees and minutes / 100 into degrees.
double fromPacked(double v) {
  // Split_Degrees is given no format, so the global CoordinateFormat is switched for the call and
  // must be put back before returning, or the user's own setting would be lost.
  const QString saved = CoordinateFormat;
  CoordinateFormat = QStringLiteral("dd mm'");
  bool unpack = true;
  Split_Degrees(unpack, v);
  CoordinateFormat = saved;
  return v;
}

// The reverse of fromPacked: 45.5 degrees become 45.30, which times 100 is the 4530 written to the
// file.
double toPacked(double v) {
  const QString saved = CoordinateFormat;
  CoordinateFormat = QStringLiteral("dd mm'");
  bool unpack = false;
  Split_Degrees(unpack, v);
  CoordinateFormat = saved;
  return v;
}

// Midnight of the current local date in the program's seconds; the base for points without a
// usable date and for the made-up times in Write.
GpsSeconds todayStart() {
  const QDateTime midnight(QDate::currentDate(), QTime(0, 0));
  return Local_Clock_To_Seconds(midnight, 0);
}

struct Position {
  double lat = 0, lon = 0;
  float altitude = 0;
};

// False when the altitude does not fit a single (an overflow: the file is damaged).
bool readPosition(const QStringList& f, Position& out) {
  using exchange::Field;
  // Fields count from 1 with the tag as field 1. Feet become metres; any other unit mark is taken
  // as metres already.
  double a = vb::Val(Field(f, 6));
  if (Field(f, 7) == QLatin1String("F")) a *= 0.3048;
  if (!vb::CSng(a, out.altitude)) return false;
  // References into out, so the datum change at the end writes straight into the result.
  double& lat = out.lat;
  double& lon = out.lon;
  // 4530.000 / 100 is 45.30, degrees before the point and minutes after it, which fromPacked makes
  // 45.5. The sign is applied before unpacking.
  lat = vb::Val(Field(f, 2)) / 100;
  if (Field(f, 3) == QLatin1String("S")) lat = -lat;
  lon = vb::Val(Field(f, 4)) / 100;
  if (Field(f, 5) == QLatin1String("W")) lon = -lon;
  lat = fromPacked(lat);
  lon = fromPacked(lon);
  exchange::From_Wgs84(lat, lon);
  return true;
}

// Clears the slot as well as lowering the count, because an owner of 0 behind the last point marks
// the end of the list. There must be at least one point.
void removeLastPoint() {
  const size_t k = size_t(PointCount);
  PointLat[k] = PointLon[k] = 0;
  PointTime[k] = 0;
  PointOwner[k] = 0;
  PointAltitude[k] = 0;
  --PointCount;
}

}  // namespace

// With direction 0, code is a file code and the result an icon; otherwise code is an icon and the
// result a packed file code. A set above 5 gives 0, and set 0 has one fixed answer for each
// direction.
std::int32_t Convert_Magellan_Symbol(std::int16_t direction, std::int32_t code, std::uint8_t symbolSet) {
  if (symbolSet > 5) return 0;
  if (symbolSet == 0) return direction == 0 ? 48 : 32;
  const auto& t = table(symbolSet);
  if (direction == 0) {
    for (const Pair& p : t)
      if (codeNumber(p.code) == code) return p.icon;
    // Fallback icon for a code that the set does not list.
    return symbolSet == 2 ? 101 : 48;
  }
  if (symbolSet == 4 && code == 119) return 'f';
  for (const Pair& p : t)
    if (p.icon == code) return codeNumber(p.code);
  // An icon that the set lacks is written as a, which reads back as 151 in each of the sets 1 to
  // 5.
  return 'a';
}

// The checksum function gets the text with its leading $. Its result is padded to two upper-case
// hex digits, so 10 is written as 0A.
QString Sentence(const QString& body) {
  const QString s = u'$' + body;
  return s + u'*' + QStringLiteral("%1").arg(Compute_NMEA_Checksum(s), 2, 16, QLatin1Char('0')).toUpper();
}

// Adds to the data already held and returns 0 or message 10. If the lines cannot be split nothing
// is read; if a record is bad, those before it stay, and the track clean-up and the routes below
// still run.
std::int32_t Read(const QByteArray& bytes, std::int32_t& lastTrack, bool routeNameLayout) {
  using exchange::Field;
  textfile::Progress::Report(0);
  textfile::Progress progress(double(bytes.size()));
  textfile::Lines lines;
  if (!lines.Split(bytes, exchange::MaxLineBytes)) return 10;
  std::int32_t message = 0;
  // The counts at entry separate this file's records from what was there before; the gap test, the
  // clean-up and the name lookup depend on them.
  const std::int32_t startPoints = PointCount, firstWaypoint = WaypointCount + 1, tracksBefore = TrackCount;
  // trackOpen drops to false when the next point must start a new track; trackOpened stays true
  // once this file has begun one.
  bool trackOpen = false, trackOpened = false;
  std::vector<QStringList> routeParts;
  for (const QString& line : lines) {
    progress.Advance(double(line.size()));
    const QStringList f = line.split(u',');
    // split gives at least one part even for an empty line, so front() exists.
    const QString tag = f.front();
    Position at;
    const bool waypoint = f.size() > 9 && tag == QLatin1String("$PMGNWPL"), point = f.size() > 8 && tag == QLatin1String("$PMGNTRK");
    // A record with an overflowing number ends the reading and keeps nothing of itself.
    if ((waypoint || point) && !readPosition(f, at)) {
      message = 10;
      break;
    }
    if (waypoint) {
      ++WaypointCount;
      // The arrays must grow before the new slot is written.
      if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
      const size_t k = size_t(WaypointCount);
      WaypointLat[k] = at.lat;
      WaypointLon[k] = at.lon;
      WaypointAltitude[k] = at.altitude;
      WaypointName[k] = Field(f, 8).left(255);
      WaypointComment[k] = Field(f, 9).trimmed().isEmpty() ? WaypointName[k] : Field(f, 9).left(255);
      WaypointTextAngle[k] = 0;
      WaypointStyleIndex[k] = 3;
      const QString s = Field(f, 10);
      if (s.isEmpty()) {
        WaypointIcon[k] = 48;
      } else {
        // Two letters are packed as in codeNumber, so "ab" is 24930 and gives icon 163. For any
        // other length the first character is looked up.
        const std::int32_t code = s.size() == 2 ? std::int32_t(std::int16_t(s[0].unicode() * 256 + s[1].unicode())) : s[0].unicode();
        WaypointIcon[k] = std::int16_t(Convert_Magellan_Symbol(0, code, 5));
      }
      WaypointTime[k] = Get_Now_Seconds();
    } else if (point) {
      const std::int32_t n = PointCount;
      // Tests the last stored point, not the one on this line. With points at 10:00, 10:05 and
      // 16:00, the third first joins the running track; when a fourth line arrives, the gap of
      // 21300 seconds exceeds 18000 and the third becomes the first point of the next track. The
      // final point of the file gets no such turn, hence the clean-up after the loop.
      if (n - startPoints >= 2 && std::abs(std::int64_t(PointTime[size_t(n)]) - PointTime[size_t(n - 1)]) > 18000) {
        PointOwner[size_t(n)] = lastTrack + 1;
        trackOpen = false;
      }
      if (lastTrack == 0 || !trackOpen) {
        ++lastTrack;
        // A header is added only when lastTrack runs past the existing ones.
        if (lastTrack > TrackCount) {
          std::int32_t at = TrackCount;
          Add_Track_Header(at);
        }
        // The name is taken from the line that opens the track; names on its later points are not
        // looked at.
        if (f.size() > 9 && !Field(f, 10).isEmpty()) TrackName[size_t(TrackCount)] = Field(f, 10).left(20).trimmed();
        trackOpen = trackOpened = true;
      }
      GpsSeconds t = 0;
      const QString time = Field(f, 8), date = Field(f, 11);
      if (time.size() > 6) {
        if (f.size() > 10 && date.size() > 5)
          t = Join_Date_Time(date.mid(0, 2), date.mid(2, 2), date.mid(4, 2),
                             time.mid(0, 2) + u':' + time.mid(2, 2) + u':' + time.mid(4, 2));
        // Without a usable date such points share one value, so the five-hour test does not split
        // them from each other. A time of six characters or fewer leaves t at 0.
        if (t == 0) t = todayStart() + UtcOffsetMinutes * 60;
      }
      ++PointCount;
      if (PointCount > PointGrowBound) Grow_Data_Arrays();
      const size_t k = size_t(PointCount);
      PointLat[k] = at.lat;
      PointLon[k] = at.lon;
      PointAltitude[k] = at.altitude;
      PointOwner[k] = lastTrack;
      PointTime[k] = t;
      // Renews the end mark behind the list, so the arrays need room for one slot beyond
      // PointCount.
      PointOwner[k + 1] = 0;
    } else if (f.size() > 6 && tag == QLatin1String("$PMGNRTE")) {
      routeParts.push_back(f);
    }
  }
  textfile::Progress::Report(99);

  // The last point goes when it stands alone or lies more than five hours from the one before.
  if (trackOpened && PointCount > startPoints) {
    const size_t n = size_t(PointCount);
    if (std::abs(std::int64_t(PointTime[n]) - PointTime[n - 1]) > 18000 || PointOwner[n] > PointOwner[n - 1]) {
      removeLastPoint();
      // The header goes too if the removed point was the track's only one, but only when this file
      // added that header and it is the last.
      if (PointOwner[size_t(PointCount)] < lastTrack && lastTrack > tracksBefore && lastTrack == TrackCount) {
        Delete_Track_Header(TrackCount, 0);
        --lastTrack;
      }
    }
  }

  if (routeParts.empty()) return message;
  QHash<QString, std::int32_t> byName;  // the first waypoint of this file of each name
  // Runs backwards because insert replaces an earlier entry: the first waypoint of a name is
  // inserted last and wins.
  for (std::int32_t i = WaypointCount; i >= firstWaypoint; --i) byName.insert(WaypointName[size_t(i)], i);
  std::vector<QString> routeNames;
  struct Entry {
    QString name;
    int route;
  };
  std::vector<Entry> entries;
  int routeNumber = 0;
  // The route parts in one layout; the number of entries that name a waypoint of the file.
  const auto parts = [&](bool named) {
    // Starts from empty lists on each call, so the most recent call decides what is used below.
    routeNames.clear();
    entries.clear();
    routeNumber = 0;
    // Field of the first waypoint name: 7 when field 6 holds the route name, otherwise 6. Names
    // and symbols alternate from there, hence the step of 2.
    const int p = named ? 7 : 6;
    int matches = 0;
    for (const QStringList& f : routeParts) {
      if (Field(f, 4) != QLatin1String("c")) continue;
      if (Field(f, 2) == QLatin1String("1") && Field(f, p + 1).trimmed().isEmpty()) continue;
      // Sentence number 1 begins a new route; higher numbers continue it. In the layout without
      // names, field p - 1 is the route number, which then serves as the name.
      if (vb::Val(Field(f, 3)) == 1) {
        ++routeNumber;
        routeNames.push_back(Field(f, p - 1).left(20).trimmed());
      }
      for (int q = p; q <= f.size(); q += 2) {
        entries.push_back({Field(f, q), routeNumber});
        if (byName.contains(Field(f, q))) ++matches;
      }
    }
    return matches;
  };
  // A file in the other layout (route names in field 6 or not) reads in its own.
  const int asked = parts(routeNameLayout);
  // The other layout wins only with strictly more matches. For "c,01,HOME,LAKE,a,PIER,b" the named
  // layout finds LAKE and PIER, the other tries HOME, a and b. If it does not win, the asked
  // layout is parsed again, because the trial has overwritten the lists.
  if (parts(!routeNameLayout) <= asked) parts(routeNameLayout);
  if (routeNumber == 0) return message;
  const std::int32_t routeStart = PointCount;
  const std::int32_t trackPoints = Track_Point_Count();
  std::int32_t owner = RouteOwnerBase;
  int previous = 0;
  for (const Entry& e : entries) {
    const auto it = byName.constFind(e.name);
    if (it == byName.constEnd()) continue;
    // Entries without a known waypoint are skipped before this, so a route with none of its
    // waypoints in the file uses up no owner number.
    if (e.route != previous) ++owner;
    previous = e.route;
    const size_t w = size_t(*it);
    ++PointCount;
    if (PointCount > PointGrowBound) Grow_Data_Arrays();
    const std::int32_t n = PointCount;
    const size_t k = size_t(n);
    PointLat[k] = WaypointLat[w];
    PointLon[k] = WaypointLon[w];
    PointTime[k] = WaypointTime[w];
    PointAltitude[k] = WaypointAltitude[w];
    // Entries ahead of the first sentence numbered 1 have route 0, equal to the starting value of
    // previous, so owner is still RouteOwnerBase; max puts them in the first route.
    PointOwner[k] = std::max(owner, RouteOwnerBase + 1);
    PointOwner[k + 1] = 0;
    // RouteStops runs parallel to the route points from index 1: with 100 track points, point 103
    // has stop 3. trackPoints was therefore taken before any route point was added.
    const size_t s = size_t(n - trackPoints);
    if (RouteStops.size() <= s) RouteStops.resize(s + 20);
    const QString routeName = e.route >= 1 && size_t(e.route) <= routeNames.size() ? routeNames[size_t(e.route - 1)] : QString();
    RouteStops[s] = RouteStopInfo{routeName.trimmed(), WaypointName[w], WaypointComment[w], WaypointIcon[w], 1};
    // A route of one point gives its place to the next route.
    if (n > routeStart + 1 && PointOwner[k] > PointOwner[k - 1] && PointOwner[k] - PointOwner[k - 2] > 1 &&
        (PointOwner[k - 2] > RouteOwnerBase || n - 2 == routeStart)) {
      // Owners base + 1, + 2 and + 3 on the last three points show that the middle one stands
      // alone. The new point takes over its slot as + 2, and PointCount and owner both step back,
      // so the numbers stay without gaps.
      PointLat[k - 1] = PointLat[k];
      PointLon[k - 1] = PointLon[k];
      PointAltitude[k - 1] = PointAltitude[k];
      PointTime[k - 1] = PointTime[k];
      PointOwner[k - 1] = PointOwner[k] - 1;
      RouteStops[s - 1] = RouteStops[s];
      PointOwner[k] = 0;
      --PointCount;
      --owner;
    }
  }
  // A last route of one point goes (only points of this file).
  while (PointCount > routeStart && (PointCount == routeStart + 1 ||
                                     PointOwner[size_t(PointCount)] != PointOwner[size_t(PointCount) - 1])) {
    PointOwner[size_t(PointCount)] = 0;
    --PointCount;
  }
  return message;
}

namespace {

// Keeps free text from breaking a sentence: a line break would end it, and a comma would shift the
// fields after it.
QString clean(QString text, bool commas) {
  Remove_Accents(text, true);
  text.replace(u'\r', u' ').replace(u'\n', u' ');
  text.remove(u'$');
  if (commas) text.remove(u',');
  return text;
}

QString positionFields(double lat, double lon, float altitude) {
  // lat and lon are copies, so the stored position is untouched. The hemisphere letters below
  // follow the sign after this datum change.
  exchange::To_Wgs84(lat, lon);
  const double la = toPacked(lat) * 100, lo = toPacked(lon) * 100;
  QString s = vb::Format(std::fabs(la), QStringLiteral("0000.000"), true) + (lat < 0 ? QStringLiteral(",S,") : QStringLiteral(",N,")) +
              vb::Format(std::fabs(lo), QStringLiteral("00000.000"), true) + (lon < 0 ? QStringLiteral(",W,") : QStringLiteral(",E,"));
  // Below sea level keeps its sign.
  const double a = vb::RoundEven(double(altitude));
  // Both forms are seven characters wide: 12 gives 0000012 and -12 gives -000012.
  s += a < 0 ? u'-' + vb::Format(std::fabs(a), QStringLiteral("000000"), true) : vb::Format(a, QStringLiteral("0000000"), true);
  return s + QStringLiteral(",M,");
}

QString symbolText(std::int16_t icon) {
  const std::int32_t code = Convert_Magellan_Symbol(-1, icon, 5);
  return code == 32 ? QString() : codeText(code);
}

QString waypointSentence(double lat, double lon, float alt, const QString& name, const QString& comment, const QString& symbol) {
  return Sentence(QStringLiteral("PMGNWPL,") + positionFields(lat, lon, alt) + name + u',' + comment + u',' + symbol);
}

// The time is a parameter because Write may replace the stored one. With t at 0 both time and date
// are empty but their commas remain, so the name stays in field 10 and the date in field 11, where
// Read looks for them.
QString trackSentence(std::size_t k, GpsSeconds t, const QString& name) {
  const QDateTime d = Seconds_To_DateTime(t);
  const QString time = t == 0 ? QString() : d.toString(QStringLiteral("HHmmss")) + QStringLiteral(".00");
  const QString date = t == 0 ? QString() : d.toString(QStringLiteral("ddMMyy"));
  return Sentence(QStringLiteral("PMGNTRK,") + positionFields(PointLat[k], PointLon[k], PointAltitude[k]) + time +
                  QStringLiteral(",A,") + name + u',' + date);
}

// Already carries its $ and checksum, so it is written as it stands and not passed through
// Sentence.
const QString kEnd = QStringLiteral("$PMGNCMD,END*3D");

}  // namespace

// Bit 1 asks for waypoints, 2 for one file per track, 4 for all tracks in one file, 8 for routes
// and 16 for routes with their names. Where both are set, 2 goes before 4 and 16 before 8.
Export Write(std::int32_t mask, const QString& path) {
  mask &= 0xFF;
  Export result;
  textfile::Progress::Report(0);
  textfile::Progress progress(double(PointCount) + double(WaypointCount));
  const std::int32_t r = exchange::Route_Point_Count();
  const QString folder = exchange::Folder_Of(path), base = exchange::Base_Name_Of(path);
  const QString wpt = size_t(13) < UIText.size() ? UIText[13] : QStringLiteral("Wpt");
  if ((mask & 1) && exchange::Positioned_Waypoint_Count() > 0) {
    exchange::TextOut out;
    for (std::int32_t i = 1; i <= WaypointCount; ++i) {
      const size_t k = size_t(i);
      if (!exchange::Has_Position(i)) {
        progress.Advance(1);
        continue;
      }
      // The cut to eight characters comes before the cleaning, so a name can end up shorter or
      // even empty; the seventh waypoint is then called Wpt007 if the prefix is Wpt.
      QString name = clean(WaypointName[k].trimmed().left(8), true);
      if (name.isEmpty()) name = wpt + vb::Format(i, QStringLiteral("000"), true);
      out.Line(waypointSentence(WaypointLat[k], WaypointLon[k], WaypointAltitude[k], name,
                                clean(WaypointComment[k].trimmed().left(30), true), symbolText(WaypointIcon[k])));
      progress.Advance(1);
    }
    out.Line(kEnd);
    result.files.push_back({folder + base + QStringLiteral("_w.upt"), out.Bytes()});
  }
  const std::int32_t trackPoints = PointCount - r;
  if (TrackCount > 0) {
    const std::int32_t lastOwner = trackPoints > 0 ? PointOwner[size_t(trackPoints)] : 0;
    // Drops trailing headers without points, which would fail the search below. This changes the
    // program's own count: with five headers and a last track point owned by 3, TrackCount becomes
    // 3.
    if (lastOwner < TrackCount) TrackCount = std::max(0, lastOwner);
  }
  if (TrackCount > 0 && (mask & 6)) {
    const bool each = (mask & 2) != 0;
    const int digits = TrackCount < 10 ? 1 : TrackCount < 100 ? 2 : TrackCount < 1000 ? 3 : TrackCount < 10000 ? 4 : 5;
    std::int32_t numbered = 0, next = 1;
    exchange::TextOut all;
    const GpsSeconds t0 = todayStart();
    // Made-up times for the single file: the tracks get 0, 6 and 12 hours after midnight in turn,
    // then 0 again. Neighbours thus differ by at least 21600 seconds, more than the 18000 at which
    // Read starts a new track. Starting six hours early makes the first track fall on midnight.
    GpsSeconds running = t0 - 21600;
    for (std::int32_t i = 1; i <= TrackCount; ++i) {
      while (next <= trackPoints && PointOwner[size_t(next)] != i) ++next;
      // next only moves forward, so points must lie in track order. A header whose points are not
      // found ends the export; files finished by then are still returned.
      if (next > trackPoints) {
        result.message = 10;
        return result;
      }
      running += 21600;
      if (running >= t0 + 64800) running = t0;
      const QString name = clean(TrackName[size_t(i)].left(30), true);
      exchange::TextOut one;
      exchange::TextOut& out = each ? one : all;
      for (; next <= trackPoints && PointOwner[size_t(next)] == i; ++next) {
        out.Line(trackSentence(size_t(next), each ? PointTime[size_t(next)] : running, name));
        progress.Advance(1);
      }
      if (each) {
        bool refused = false;
        QString file = exchange::Marked_File_Name(TrackName[size_t(i)], &refused);
        if (refused) result.refusedNames << TrackName[size_t(i)];
        // Only tracks without a usable file name are counted here; the width follows TrackCount,
        // so with 12 tracks the first is _01.
        if (file.isEmpty()) file = base + u'_' + vb::Format(++numbered, QString(digits, u'0'), true) + QStringLiteral(".log");
        one.Line(kEnd);
        result.files.push_back({folder + file, one.Bytes()});
      }
    }
    if (!each) {
      all.Line(kEnd);
      result.files.push_back({folder + base + QStringLiteral(".log"), all.Bytes()});
    }
  }
  if ((mask & 24) && r > 0) {
    const bool named = (mask & 16) != 0;
    exchange::TextOut out;
    struct Entry {
      QString name, symbol, route;
      int position;
    };
    std::vector<Entry> entries;
    int position = 0;
    QString routeName;
    for (std::int32_t k = trackPoints + 1; k <= PointCount; ++k) {
      const size_t s = size_t(k - trackPoints);
      const RouteStopInfo stop = s < RouteStops.size() ? RouteStops[s] : RouteStopInfo{};
      // A rise in owner starts a route. The point before the first route point has a lower owner,
      // so position begins at 1.
      if (PointOwner[size_t(k)] > PointOwner[size_t(k) - 1]) {
        ++position;
        routeName = stop.RouteName.trimmed();
        if (routeName.isEmpty()) routeName = QStringLiteral("Route ") + QString::number(PointOwner[size_t(k)] - RouteOwnerBase);
      }
      // k counts track points too: after 100 of them the third route point is WAY103.
      const QString way = QStringLiteral("WAY") + vb::Format(k, QStringLiteral("000"), true);
      QString name = clean(stop.Name.left(8), true);
      if (name.isEmpty()) name = way;
      QString comment = stop.Comment.left(30);
      if (comment.isEmpty()) comment = way;
      const QString symbol = symbolText(stop.Symbol);
      out.Line(waypointSentence(PointLat[size_t(k)], PointLon[size_t(k)], PointAltitude[size_t(k)], name, clean(comment, true), symbol));
      // Keeps the name exactly as written in the waypoint sentence, since the route sentences
      // refer to it by that text.
      entries.push_back({name, symbol, clean(routeName, true), position});
      progress.Advance(1);
    }
    // A single route point gets its waypoint sentence but no route sentence.
    if (entries.size() > 1) {
      int count = 0, j = 0;
      for (size_t e = 0; e < entries.size(); ++e) {
        if (e == 0 || entries[e].position != entries[e - 1].position) {
          count = 0;
          for (size_t x = e; x < entries.size() && entries[x].position == entries[e].position; ++x) ++count;
          j = 1;
        } else {
          ++j;
        }
        // Each sentence holds up to two stops. Five stops make (5 + 1) / 2 = 3 sentences; j is 1,
        // 3 and 5 here, which gives the numbers 1, 2 and 3, and the last carries one stop.
        QString body = QStringLiteral("PMGNRTE,") + QString::number((count + 1) / 2) + u',' + QString::number(j / 2 + 1) +
                       QStringLiteral(",c,") + vb::Format(entries[e].position, QStringLiteral("00"), true) + u',';
        // Moves the first stop from field 6 to field 7, the two layouts that Read tells apart.
        if (named) body += entries[e].route + u',';
        body += entries[e].name + u',' + entries[e].symbol + u',';
        // j below count means the next entry still belongs to this route, so stepping e here
        // cannot run into another route or past the end.
        if (j < count) {
          ++j;
          ++e;
          body += entries[e].name + u',' + entries[e].symbol;
        }
        out.Line(Sentence(body));
      }
    }
    out.Line(kEnd);
    result.files.push_back({folder + base + (named ? QStringLiteral(".rte") : QStringLiteral("_r.upt")), out.Bytes()});
  }
  return result;
}

}  // namespace magellan
