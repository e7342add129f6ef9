/*
 * Turns PCX5 text into the shared waypoint, track and route arrays and back. Read needs an I, an M
 * and a U record in that order, which fix the datum and the coordinate system; the lines after
 * them are cut into fields and stored by their first field, while H and R lines steer where they
 * go. Both directions count points from 1 and rely on one layout: track points first, then route
 * points with owners above RouteOwnerBase, whose names and comments sit in RouteStops by their
 * place among the route points.
 */
#include "formats/exchange/pcx5_format.h"

#include "core/coordinates.h"
#include "core/data.h"
#include "core/dates.h"
#include "core/library.h"
#include "core/plane.h"
#include "core/text.h"
#include "core/variables.h"
#include "formats/common/text_format_common.h"
#include "formats/common/text_lines.h"
#include "formats/exchange/exchange_common.h"
#include "platform/vb.h"

#include <QDateTime>
#include <cmath>

namespace pcx5_codec {

namespace {

constexpr int kMaxFields = 30;

struct TooManyFields {};

// The numbers of the M record: DA from position 31 to the next blank, DF, DX, DY each to
// the next blank, DZ the rest.
void loadDatum(const QString& line, std::int16_t datum) {
  // A record too short to reach a number leaves it 0. A number ends at a single blank, so two
  // blanks in a row give a 0 between them.
  double v[5] = {0, 0, 0, 0, 0};
  qsizetype pos = 30;
  for (int k = 0; k < 5 && pos < line.size(); ++k) {
    if (k == 4) {
      v[k] = vb::Val(line.mid(pos));
      break;
    }
    qsizetype blank = line.indexOf(u' ', pos);
    if (blank < 0) blank = line.size();
    v[k] = vb::Val(line.mid(pos, blank - pos));
    pos = blank + 1;
  }
  (void)datum;
  // DA and DF are subtracted from the WGS 84 axis and flattening: with both 0 the axis is 6378137
  // and the inverse flattening 298.257223563. A flattening of 0 has no inverse, so the WGS 84 one
  // is taken instead.
  qlrlib::LoadUserDatumVars(8, 6378137.0 - v[0]);
  const double f = 1 / 298.257223563 - v[1];
  qlrlib::LoadUserDatumVars(9, f != 0 ? 1 / f : 298.257223563);
  qlrlib::LoadUserDatumVars(5, v[2]);
  qlrlib::LoadUserDatumVars(6, v[3]);
  qlrlib::LoadUserDatumVars(7, v[4]);
}

int englishMonth(const QString& abbreviation) {
  for (int m = 1; m <= 12; ++m)
    if (abbreviation.compare(exchange::Month_Abbreviation(m), Qt::CaseInsensitive) == 0) return m;
  return 0;
}

// Works on dates such as 02-JUL-99: the day comes from the front, JUL becomes 7 and the year is
// what follows the second dash. A short text, a dash out of place or an unknown month gives 0.
GpsSeconds readTime(const QString& date, const QString& time) {
  if (date.size() < 9 || date[2] != u'-' || date[6] != u'-') return 0;
  const int month = englishMonth(date.mid(3, 3));
  if (month == 0) return 0;
  return Join_Date_Time(date.left(2), QString::number(month), date.mid(7), time);
}

// Floor rounds downwards, so -12.3 is stored as -13. The value -9999, heights beyond 16000 either
// way and values that are not finite become 0.
float readAltitude(const QString& field) {
  const double a = std::floor(vb::Val(field));
  if (a == -9999 || std::fabs(a) > 16000 || !std::isfinite(a)) return 0;
  return float(a);
}

// from counts fields from 1. With from 8 and ten fields, the eighth and ninth are joined, each
// with a blank after it; with eight fields the text is empty.
QString joinDescription(const QStringList& f, int from) {
  QString out;
  for (int k = from; k < f.size(); ++k) out += f[k - 1] + u' ';  // the last field is not part of it
  return out.left(40);
}

class Reader {
 public:
  Reader(const System& s, std::int16_t datum) : s_(s), datum_(datum) {}

  // The position from field p on; false when the grid refused it.
  void position(const QStringList& f, int p, double& lat, double& lon) const {
    using exchange::Field;
    if (s_.kind == System::Utm) {
      const QString zone = Field(f, p);
      double e = vb::Val(Field(f, p + 1)), n = vb::Val(Field(f, p + 2));
      // Convert_Grid_To_Geo works with the ellipsoid and grid loaded at the time and leaves
      // longitude and latitude in e and n. Both settings outlive the call, so they are put back
      // even when the grid refuses the position, which goes on as 0, 0.
      qlrlib::ChangeEllipsoid(datum_);
      qlrlib::LoadSystemVars(10, s_.grid);
      const bool ok = Convert_Grid_To_Geo(e, n, zone);
      qlrlib::LoadSystemVars(10, CurrentGrid);
      qlrlib::RestoreEllipsoid();
      lon = ok ? e : 0;
      lat = ok ? n : 0;
    } else {
      QString a = Field(f, p), b = Field(f, p + 1);
      bool south = false, west = false;
      // Digits and signs sort below A, so a character above it counts as a hemisphere letter. When
      // the first field has one, the first character of the second field comes off as well.
      if (!a.isEmpty() && a[0] > u'A') {
        south = a[0] == u'S';
        a.remove(0, 1);
        if (!b.isEmpty()) {
          west = b[0] == u'W';
          b.remove(0, 1);
        }
      }
      lat = vb::Val(a);
      lon = vb::Val(b);
      if (south) lat = -lat;
      if (west) lon = -lon;
      // The file packs 45 degrees 30.5 minutes as 4530.5. Dividing by 100, or by 10000 with
      // seconds, gives 45.305, the packed form that Split_Degrees takes apart according to
      // CoordinateFormat; that global is changed just for the two calls.
      if (s_.kind != System::Deg) {
        const QString saved = CoordinateFormat;
        CoordinateFormat = s_.kind == System::Dm ? QStringLiteral("dd mm'") : QStringLiteral("dd mm'ss''");
        const double scale = s_.kind == System::Dm ? 100 : 10000;
        lat /= scale;
        lon /= scale;
        bool unpack = true;
        Split_Degrees(unpack, lat);
        unpack = true;
        Split_Degrees(unpack, lon);
        CoordinateFormat = saved;
      }
    }
    // One bad value zeroes both, so no half position reaches ConvDatum; the check after it covers
    // what the conversion returns.
    if (!std::isfinite(lat) || !std::isfinite(lon)) lat = lon = 0;
    qlrlib::ConvDatum(&lat, &lon, datum_, CurrentDatum);
    if (!std::isfinite(lat) || !std::isfinite(lon)) lat = lon = 0;
  }
  // UTM and the national grids have a zone in front of the two numbers, so the fields behind the
  // position stand one place further on than with latitude and longitude.
  int shift() const { return s_.kind == System::Utm ? 1 : 0; }

 private:
  System s_;
  std::int16_t datum_;
};

}  // namespace

// The search runs on after a hit because " DM" is also part of " DMS": a record ending in LAT LON
// DMS first gives Dm, then the later row turns it into Dms. Without a hit, system stays as it was.
bool Coordinate_System(const QString& line, System& system) {
  struct Row {
    const char* text;
    System::Kind kind;
    std::int16_t grid;
    const char* zone;
  } rows[] = {{" DEG", System::Deg, 0, ""},      {" DM", System::Dm, 0, ""},         {" DMS", System::Dms, 0, ""},
              {" UTM", System::Utm, 0, ""},      {" SWISS", System::Utm, 3, "SWS"},  {" SWEDISH", System::Utm, 4, "SWD"},
              {" BRITISH", System::Utm, 5, ""},  {" IRISH", System::Utm, 6, ""},     {" GERMAN", System::Utm, 7, ""},
              {" TAIWAN_G67", System::Utm, 13, "T67"}};
  bool found = false;
  for (const Row& r : rows)
    if (line.contains(QLatin1String(r.text))) {
      system = {r.kind, r.grid, QString::fromLatin1(r.zone)};
      found = true;
    }
  return found;
}

// A run of blanks counts as one separator. "T 1 " gives T and 1: the blank at the end closes the 1
// and stops the loop, so no empty field follows. A line that starts with a blank has an empty
// first field.
QStringList Split_Fields(const QString& line) {
  QStringList f;
  const qsizetype n = line.size();
  qsizetype start = 0;
  while (true) {
    const qsizetype blank = line.indexOf(u' ', start);
    if (blank < 0) break;
    f << line.mid(start, blank - start);
    qsizetype pos = blank;
    while (pos < n - 1 && line[pos] == u' ') ++pos;
    // In a W record as Write lays it out, with a nine-character date, the description starts at
    // index 60, the proximity at 101 and the symbol beyond 104. The proximity is thus the last
    // field, the one joinDescription leaves out.
    if (pos >= n - 1 || pos > 104) break;
    start = pos;
  }
  return f;
}

ReadResult Read(const QByteArray& bytes, std::int32_t& lastTrack) {
  ReadResult result;
  textfile::Lines lines;
  if (!lines.Split(bytes, exchange::MaxLineBytes)) {
    result.message = 10;
    return result;
  }
  textfile::Progress progress(double(bytes.size()));
  size_t i = 0;
  // find leaves i behind the line it hit, so the record itself is lines[i - 1] and the next search
  // starts after it. If I, M or U is not found in this order, Read returns with nothing merged and
  // no message.
  const auto find = [&](QChar letter) {
    while (i < lines.size()) {
      if (lines[i++].startsWith(letter)) return true;
    }
    return false;
  };
  if (!find(u'I') || !find(u'M')) return result;
  const std::int16_t datum = std::int16_t(MaxDatumIndex + 1);
  loadDatum(lines[i - 1], datum);
  if (!find(u'U')) return result;
  System system;
  if (!Coordinate_System(lines[i - 1], system)) {
    result.message = 83;
    result.extra = lines[i - 1].mid(3);
    return result;
  }
  const Reader reader(system, datum);
  const int z = reader.shift();
  // m tells route points from waypoints: an R line sets it to 2, the heading below lowers it to 1,
  // and W lines then belong to route o. The next H without an R lowers it to 0 and W lines are
  // waypoints again. l is the last RouteStops entry in use.
  int m = 0;
  std::int32_t o = RouteOwnerBase, l = 0;
  bool fileTrack = false;  // a track of this file is open
  while (i < lines.size()) {
    bool newTrack = false;
    QString line;
    do {
      line = lines[i++];
      if (line.startsWith(u'H')) {
        newTrack = true;
        if (m > 0) --m;
      } else if (line.startsWith(u'R')) {
        m = 2;
        ++o;
      }
    } while ((line.isEmpty() || line.startsWith(u'H') || line.startsWith(u'R')) && i < lines.size());
    if (line.isEmpty() && i >= lines.size()) break;
    progress.Advance(double(line.size()));
    QStringList f = Split_Fields(line);
    const QString kind = exchange::Field(f, 1);
    // Grids whose files carry no zone get it inserted where UTM has it: as the second field of a T
    // record, and as the third of a W record, behind the name. The field numbers used below then
    // fit both.
    if (!system.zone.isEmpty() && (kind == QLatin1String("W") || kind == QLatin1String("T")))
      f.insert(kind == QLatin1String("W") ? 2 : 1, system.zone);
    // Records stored before the overlong line stay in the data.
    if (f.size() > kMaxFields) {
      result.error = QStringLiteral("A line holds more than %1 fields").arg(kMaxFields);
      return result;
    }
    if (exchange::Field(f, 2) == QLatin1String("--")) continue;
    if (kind == QLatin1String("T")) {
      // Track points never continue a track that was in memory before.
      if (newTrack || !fileTrack) {
        ++lastTrack;
        std::int32_t at = TrackCount;
        Add_Track_Header(at);
        lastTrack = TrackCount;
        fileTrack = true;
      }
      ++PointCount;
      if (PointCount > PointGrowBound) Grow_Data_Arrays();
      // Track points stay in front of the routes read before them.
      size_t k = size_t(PointCount);
      // Example with owners 1, 1, RouteOwnerBase + 1: a new track point first gets slot 4, the
      // route point moves from 3 to 4, and the track point lands in 3. RouteStops needs no move,
      // as it is not indexed by point.
      while (k > 1 && PointOwner[k - 1] > RouteOwnerBase) {
        PointLat[k] = PointLat[k - 1];
        PointLon[k] = PointLon[k - 1];
        PointTime[k] = PointTime[k - 1];
        PointAltitude[k] = PointAltitude[k - 1];
        PointOwner[k] = PointOwner[k - 1];
        --k;
      }
      // The owner behind the last point is 0, so comparing neighbours ends the last group there.
      PointOwner[size_t(PointCount) + 1] = 0;
      double lat = 0, lon = 0;
      reader.position(f, 2, lat, lon);
      Clamp_Coordinates(lon, lat);
      PointLat[k] = lat;
      PointLon[k] = lon;
      PointTime[k] = readTime(exchange::Field(f, 4 + z), exchange::Field(f, 5 + z));
      PointAltitude[k] = readAltitude(exchange::Field(f, 6 + z));
      PointOwner[k] = lastTrack;
    } else if (kind == QLatin1String("W") && m > 0) {
      ++PointCount;
      if (PointCount > PointGrowBound) Grow_Data_Arrays();
      ++l;
      if (RouteStops.size() <= size_t(l)) RouteStops.resize(size_t(l) + 30);
      const size_t k = size_t(PointCount);
      double lat = 0, lon = 0;
      reader.position(f, 3, lat, lon);
      PointLat[k] = lat;
      PointLon[k] = lon;
      PointAltitude[k] = readAltitude(exchange::Field(f, 7 + z));
      PointTime[k] = 0;
      PointOwner[k] = o;
      PointOwner[k + 1] = 0;
      RouteStops[size_t(l)] = RouteStopInfo{QStringLiteral("PCX5 ") + QString::number(o - RouteOwnerBase), exchange::Field(f, 2),
                                            joinDescription(f, 8 + z), 48, 0};
      // A route of one point goes when the next route starts.
      const std::int32_t n = PointCount;
      // Example with B for RouteOwnerBase and owners B+1, B+1, B+2, B+3: the fourth point starts a
      // route while B+2 has one point. The fourth overwrites the third and takes owner B+2, and
      // PointCount, l and o each step back by one, so route numbers stay without a gap.
      if (n >= 2 && o > PointOwner[size_t(n - 1)] && PointOwner[size_t(n - 2)] <= o - 2 &&
          (n == 2 || PointOwner[size_t(n - 2)] > RouteOwnerBase)) {
        PointLat[k - 1] = PointLat[k];
        PointLon[k - 1] = PointLon[k];
        PointAltitude[k - 1] = PointAltitude[k];
        PointTime[k - 1] = PointTime[k];
        PointOwner[k - 1] = o - 1;
        PointOwner[k] = 0;
        --PointCount;
        RouteStops[size_t(l - 1)] = RouteStops[size_t(l)];
        --l;
        --o;
      }
    } else if (kind == QLatin1String("W")) {
      ++WaypointCount;
      if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
      const size_t k = size_t(WaypointCount);
      double lat = 0, lon = 0;
      reader.position(f, 3, lat, lon);
      Clamp_Coordinates(lon, lat);
      WaypointLat[k] = lat;
      WaypointLon[k] = lon;
      WaypointName[k] = exchange::Field(f, 2).left(255);
      WaypointStyleIndex[k] = 1;
      WaypointTextAngle[k] = 0;
      WaypointIcon[k] = 48;
      WaypointAltitude[k] = readAltitude(exchange::Field(f, 7 + z));
      WaypointTime[k] = readTime(exchange::Field(f, 5 + z), exchange::Field(f, 6 + z));
      WaypointComment[k] = joinDescription(f, 8 + z);
    }
  }
  textfile::Progress::Report(99);
  return result;
}

namespace {

// The sign becomes a letter and the number keeps a fixed width: -3.5 gives S03.5000000.
// Reader::position takes the letter off again.
QString latText(double lat) {
  return (lat < 0 ? QStringLiteral("S") : QStringLiteral("N")) + vb::Format(std::fabs(lat), QStringLiteral("00.0000000"), true);
}
QString lonText(double lon) {
  return (lon < 0 ? QStringLiteral("W") : QStringLiteral("E")) + vb::Format(std::fabs(lon), QStringLiteral("000.0000000"), true);
}
QString dateText(const QDateTime& d) { return Format_Month_Date(d); }
QString timeText(const QDateTime& d) { return d.toString(QStringLiteral("HH:mm:ss")); }
// -12.3 gives -00013: rounded downwards, with the minus as a sixth character.
QString altitudeText(float alt) {
  const double a = std::floor(double(alt));
  return (a < 0 ? QStringLiteral("-") : QString()) + vb::Format(std::fabs(a), QStringLiteral("00000"), true);
}
// The M record names WGS 84, so positions have to be converted; lat and lon are copies and the
// stored data stay unchanged.
QString position(double lat, double lon) {
  exchange::To_Wgs84(lat, lon);
  return latText(lat) + u' ' + lonText(lon);
}
QString padded(const QString& text, int width) { return text.leftJustified(width, u' ', true); }
QString firstLine(const QString& text) { return text.contains(u'\r') ? Get_First_Line(text) : text; }

}  // namespace

QByteArray Write(const QString& version) {
  const bool avd = version.left(7) == QLatin1String("PCX5AVD");
  textfile::Progress progress(double(PointCount) + double(WaypointCount));
  const std::int32_t routes = exchange::Route_Point_Count();
  exchange::TextOut out;
  out.Line(QStringLiteral("H  SOFTWARE NAME & VERSION"));
  out.Line(QStringLiteral("I  ") + version);
  out.Line(QString());
  out.Line(QStringLiteral("H  R DATUM                IDX DA            DF            DX            DY            DZ"));
  out.Line(QStringLiteral("M  G WGS 84               121 +0.000000e+00 +0.000000e+00 +0.000000e+00 +0.000000e+00 +0.000000e+00"));
  out.Line(QString());
  out.Line(QStringLiteral("H  COORDINATE SYSTEM"));
  out.Line(QStringLiteral("U  LAT LON DEG"));
  // Holds only while track points lie in front of route points, the order Read keeps by shifting.
  const std::int32_t trackPoints = PointCount - routes;
  for (std::int32_t j = 1; j <= trackPoints; ++j) {
    const size_t k = size_t(j);
    // T records carry no track number, so the heading is what parts two tracks: Read opens a new
    // one after an H line.
    if (j == 1 || PointOwner[k] != PointOwner[k - 1]) {
      out.Line(QString());
      out.Line(QStringLiteral("H  LATITUDE    LONGITUDE    DATE      TIME     ALT    ;track"));
    }
    const QDateTime t = Seconds_To_DateTime(PointTime[k]);
    // The blank at the end closes the altitude; without it Split_Fields would not count it as a
    // field.
    out.Line(QStringLiteral("T  ") + position(PointLat[k], PointLon[k]) + u' ' + dateText(t) + u' ' + timeText(t) + u' ' +
             altitudeText(PointAltitude[k]) + u' ');
    progress.Advance(1);
  }
  // Taken once, so the route points of a file bear the same date and time.
  const QDateTime now = QDateTime::currentDateTime();
  for (std::int32_t j = trackPoints + 1; j <= PointCount; ++j) {
    const size_t k = size_t(j);
    const size_t s = size_t(j - trackPoints);
    const RouteStopInfo stop = s < RouteStops.size() ? RouteStops[s] : RouteStopInfo{};
    if (PointOwner[k] != PointOwner[k - 1]) {
      out.Line(QString());
      // Route numbers start at 00, for owner RouteOwnerBase + 1. The R line and the heading below
      // it bring Read's m to 1, which makes the W lines route points.
      out.Line(padded(QStringLiteral("R  ") + vb::Format(PointOwner[k] - RouteOwnerBase - 1, QStringLiteral("00"), true), 27));
      out.Line(QString());
      out.Line(QStringLiteral("H  IDNT   LATITUDE    LONGITUDE    DATE      TIME     ALT   DESCRIPTION                              "
                              "PROXIMITY     SYMBOL ;waypts"));
    }
    // The comment has at most 40 characters and is padded to 41, which keeps a blank in front of
    // the proximity.
    out.Line(QStringLiteral("W  ") + padded(stop.Name.left(6), 6) + u' ' + position(PointLat[k], PointLon[k]) + u' ' +
             dateText(now) + u' ' + timeText(now) + u' ' + altitudeText(PointAltitude[k]) + u' ' +
             padded(firstLine(stop.Comment.left(40)), 41) + QStringLiteral("0.00000e+00       18 "));
    progress.Advance(1);
  }
  // After routes this heading lowers Read's m from 1 to 0; without it the waypoints would be read
  // as points of the last route.
  if (exchange::Positioned_Waypoint_Count() > 0) {
    out.Line(QString());
    out.Line(QStringLiteral("H  IDNT   LATITUDE    LONGITUDE    DATE      TIME     ALT   DESCRIPTION                              PROXIMITY") +
             (avd ? QStringLiteral("   NAME                           CITY                     STATE CC CLASS ;waypts")
                  : QStringLiteral("     SYMBOL ;waypts")));
    for (std::int32_t i = 1; i <= WaypointCount; ++i) {
      const size_t k = size_t(i);
      // The progress total includes waypoints without a position, so skipping one still advances
      // it.
      if (!exchange::Has_Position(i)) {
        progress.Advance(1);
        continue;
      }
      const QDateTime t = Seconds_To_DateTime(WaypointTime[k]);
      out.Line(QStringLiteral("W  ") + padded(WaypointName[k].left(6), 6) + u' ' + position(WaypointLat[k], WaypointLon[k]) + u' ' +
               dateText(t) + u' ' + timeText(t) + u' ' + altitudeText(WaypointAltitude[k]) + u' ' +
               padded(firstLine(WaypointComment[k].right(40)), 41) + QStringLiteral("0.00000e+00") +
               (avd ? QString(66, u' ') + u'4' : QStringLiteral("       18 ")));
      progress.Advance(1);
    }
  }
  return out.Bytes();
}

}  // namespace pcx5_codec
