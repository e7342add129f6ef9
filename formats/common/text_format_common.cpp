/*
 * Turns numbers, dates and positions into field texts and back, reads and writes whole text files
 * by lines, and merges what a reader found into the data. A reader's points, routes, waypoints and
 * images wait in a TextStage, and Apply moves them into the shared arrays in one go. Those arrays
 * count from 1 and keep all track points before all route points, which decides most of the steps
 * in Apply. Lines go out through a buffer that keeps the first write failure until Commit, so
 * callers need to test only there.
 */
#include "formats/common/text_format_common.h"

#include "core/coordinates.h"
#include "core/library.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "platform/vb.h"
#include "core/long_operation.h"
#include "formats/common/background_image.h"
#include "formats/common/file_messages.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/ansi.h"
#include "core/variables.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace textfile {

QString Spaced(double value, int digits) { return vb::Str(value, digits); }

QString Short(double value, int digits) {
  QString s = vb::Str(value, digits);
  if (s.startsWith(u' ')) s.remove(0, 1);
  return s;
}

QString Field_Text(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u',') continue;
    if (c == u'\r' || c == u'\n') {
      // CR LF counts as one break and gives one blank, not two.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += u' ';
      continue;
    }
    out += c;
  }
  return out;
}

namespace {

// The UTC calendar date and time of a GpsSeconds value (proleptic Gregorian calendar).
struct Civil {
  std::int64_t year;
  int month, day, hour, minute, second;
};

Civil civil(GpsSeconds value) {
  const std::int64_t unix = GpsEpochUnix + value;
  std::int64_t days = unix / 86400, secs = unix % 86400;
  // Division cuts toward zero, so a time before 1970 leaves a negative rest: -1 becomes second
  // 86399 of day -1.
  if (secs < 0) {
    secs += 86400;
    days -= 1;
  }
  // Days are counted from 1 March of year 0, which puts the leap day at the end of a year, in eras
  // of 400 years or 146097 days. Unix day 0 gives z 719468, era 4, day 135080 of the era, year
  // 369, day 306 of that year and month index 10, which is 1 January 1970.
  const std::int64_t z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = int(doy - (153 * mp + 2) / 5 + 1), month = int(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day, int(secs / 3600), int(secs / 60 % 60), int(secs % 60)};
}

}  // namespace

QString Date_Field(GpsSeconds value) {
  if (value == 0) return QStringLiteral("00/00/00");
  const Civil c = civil(value);
  char b[10] = {char('0' + c.month / 10), char('0' + c.month % 10), '/', char('0' + c.day / 10), char('0' + c.day % 10), '/'};
  std::int64_t y = c.year;  // four digits in the window of the 32-bit seconds
  for (int k = 9; k >= 6; --k, y /= 10) b[k] = char('0' + y % 10);
  return QString::fromLatin1(b, 10);
}

QString Time_Field(GpsSeconds value) {
  if (value == 0) return QStringLiteral("00:00:00");
  const Civil c = civil(value);
  const char b[8] = {char('0' + c.hour / 10),   char('0' + c.hour % 10),   ':', char('0' + c.minute / 10),
                     char('0' + c.minute % 10), ':', char('0' + c.second / 10), char('0' + c.second % 10)};
  return QString::fromLatin1(b, 8);
}

GpsSeconds Read_Date_Time(QString date, QString time) {
  date.replace(u'.', u'/');
  time.replace(u'.', u':');  // times written with points read as times
  // The parts are cut by position, so month and day must have two digits each: "12/31/2020" gives
  // day 31, month 12, year 2020.
  return Join_Date_Time(date.mid(3, 2), date.mid(0, 2), date.mid(6, 4), time);
}

namespace {

QString twoDigits(double v, const char* decimals) {
  return vb::Format(v, QStringLiteral("00") + QLatin1String(decimals), true);
}

}  // namespace

QString Degrees_Text(double value) { return twoDigits(value, ".000000"); }

QString Degrees_Minutes_Text(double value) {
  // The sign is taken from the whole value, since -0.5 has 0 degrees and would otherwise lose its
  // minus.
  const QString sign = value < 0 ? QStringLiteral("-") : QString();
  const double a = std::fabs(value);
  double d = std::floor(a), m = 60 * (a - d);
  // Five decimals are written, so minutes that would read 60 carry into the degrees.
  if (m >= 59.999999 || vb::Format(m, QStringLiteral("00.00000"), true).startsWith(QLatin1String("60"))) {
    m = 0;
    d += 1;
  }
  return sign + twoDigits(d, "") + u' ' + twoDigits(m, ".00000") + u'\'';
}

QString Degrees_Minutes_Seconds_Text(double value) {
  const QString sign = value < 0 ? QStringLiteral("-") : QString();
  const double a = std::fabs(value);
  double d = std::floor(a);
  const double t = 60 * (a - d);
  double m = std::floor(t), s = 60 * (t - m);
  // Seconds that would be written as 60 carry into the minutes, and only then can the minutes
  // carry into the degrees: 9.9999999999 has 59 minutes and 59.99999964 seconds and comes out as
  // 10 degrees, 0 minutes, 0 seconds.
  if (s >= 59.99999) {
    s = 0;
    m += 1;
  }
  if (m >= 60) {
    m = 0;
    d += 1;
  }
  return sign + twoDigits(d, "") + u' ' + twoDigits(m, "") + QStringLiteral("' ") + twoDigits(s, ".00000") +
         QStringLiteral("''");
}

void Settle_Position(double& lat, double& lon, std::int16_t fileDatum) {
  // The marker is tested before the limits are applied, because -9999 would otherwise be pulled to
  // the edge of the range and look like a real position. One missing value makes both missing.
  if (!std::isfinite(lat) || !std::isfinite(lon) || Is_No_Position(lat, lon)) {
    lat = lon = kNoPosition;
    return;
  }
  Clamp_Coordinates(lon, lat);
  if (fileDatum != CurrentDatum) {
    qlrlib::ConvDatum(&lat, &lon, fileDatum, CurrentDatum);
    if (!std::isfinite(lat) || !std::isfinite(lon)) {
      lat = lon = kNoPosition;
      return;
    }
    Clamp_Coordinates(lon, lat);  // a shift near a pole or the date line stays in range
  }
}

void Read_Old_Position(QStringList& f, int p, bool packed, std::int16_t fileDatum, double& lat, double& lon) {
  const QString form = Field(f, 2);
  // A form that is not known, or a grid position that cannot be converted, leaves the marker in
  // place and so settles as no position.
  lat = lon = kNoPosition;
  if (form == QLatin1String("d") || form == QLatin1String("D")) {
    lat = vb::Val(Field(f, p));
    lon = vb::Val(Field(f, p + 1));
  } else if (form == QLatin1String("utm") || form == QLatin1String("UTM")) {
    double e = vb::Val(Field(f, p + 1)), n = vb::Val(Field(f, p + 2));
    const QString zone = Field(f, p);
    // The conversion needs the ellipsoid of the file's datum; it is restored straight after,
    // before the settling shifts the datum.
    qlrlib::ChangeEllipsoid(fileDatum);
    const bool converted = Convert_Grid_To_Geo(e, n, zone);
    qlrlib::RestoreEllipsoid();
    // The conversion works in place, so e now holds the longitude and n the latitude. With zone
    // "---" the two values are taken even when the conversion reports failure.
    if (converted || zone.trimmed() == QLatin1String("---")) {
      lon = e;
      lat = n;
    }
    // The grid form has three fields, zone, easting and northing, where the others have two.
    // Taking one out lets the caller read the following fields by the same numbers in every form:
    // with p 3, field 6 becomes field 5.
    if (p + 2 <= f.size()) f.removeAt(p + 1);
  } else if (form == QLatin1String("dm") || form == QLatin1String("DM") || form == QLatin1String("dms") ||
             form == QLatin1String("DMS")) {
    // The display format is shared by the program, so it is borrowed for the parsing and put back
    // below.
    const QString saved = CoordinateFormat;
    CoordinateFormat = form.size() == 2 ? QStringLiteral("dd mm'") : QStringLiteral("dd mm'ss''");
    if (packed) {
      bool unpack = true;
      lat = vb::Val(Field(f, p));
      Split_Degrees(unpack, lat);
      // Set again so that the longitude is unpacked whatever the first call left in the flag.
      unpack = true;
      lon = vb::Val(Field(f, p + 1));
      Split_Degrees(unpack, lon);
    } else {
      QString a = Field(f, p), b = Field(f, p + 1);
      Parse_Coordinate(a, lat);
      Parse_Coordinate(b, lon);
    }
    CoordinateFormat = saved;
  }
  Settle_Position(lat, lon, fileDatum);
}

bool Altitude_Field(const QString& field, float& altitude, QString& problem) {
  // Text after the leading number is ignored and an empty field gives 0, so only a number too
  // large for a single fails.
  if (vb::CSng(vb::Val(field), altitude)) return true;
  problem = QStringLiteral("The altitude is out of range: ") + field.left(40);
  return false;
}

bool Strict_Integer(const QString& field, double low, double high, double& value) {
  const QString t = field.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  if (!ok || !std::isfinite(v)) return false;
  // The range is tested after rounding: with a high limit of 2, 2.5 rounds to 2 and passes. On
  // failure value keeps what it held.
  const double r = vb::RoundEven(v);
  if (r < low || r > high) return false;
  value = r;
  return true;
}

std::int32_t Field_Int(const QString& field, std::int32_t low, std::int32_t high) {
  const double r = vb::RoundEven(vb::Val(field));
  // The limits are applied while the number is still a double, since converting one outside the
  // 32-bit range is undefined; 1e12 gives 2147483647.
  return std::int32_t(std::clamp(r, double(low), double(high)));
}

std::int16_t Symbol_Code(const QString& field) {
  const double r = vb::RoundEven(vb::Val(field));
  // The test sees the rounded number: 273.4 gives 273, while 0.5 rounds to 0 and gives 48.
  return (r >= 1 && r <= 273) ? std::int16_t(r) : std::int16_t(48);
}

LineWriter::LineWriter(const QString& path) : file_(path) {
  open_ = file_.Open(&error_);
  // After a failed open, Line and Flush do nothing, so a caller may write on and learn of it from
  // Commit.
  if (!open_) ok_ = false;
  buffer_.reserve(1 << 20);
}

void LineWriter::Line(const QString& text) {
  if (!ok_) return;
  buffer_ += ansi::fromUnicode(text);
  buffer_ += "\r\n";
  if (buffer_.size() >= (1 << 20)) Flush();
}

void LineWriter::Flush() {
  if (!ok_ || buffer_.isEmpty()) return;
  // A short write counts as a failure. From then on lines are dropped, so the error text of the
  // first failure stays until Commit.
  if (file_.Device().write(buffer_) != buffer_.size()) {
    ok_ = false;
    error_ = file_.Device().errorString();
  }
  buffer_.clear();
}

bool LineWriter::Commit() {
  // The last lines are usually still in the buffer, below the size at which Line flushes.
  Flush();
  if (!open_) return false;
  if (!ok_) {
    file_.Cancel();
    return false;
  }
  if (!file_.Commit(&error_)) {
    ok_ = false;
    return false;
  }
  return true;
}

void LineWriter::Cancel() {
  if (!open_) return;
  ok_ = false;
  file_.Cancel();
  // With the file marked as not open, a second Cancel does nothing and a later Commit returns
  // false.
  open_ = false;
}

bool Read_Lines(const QString& path, std::vector<QString>& lines, QString& error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    error = f.errorString();
    return false;
  }
  const QByteArray all = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    error = f.errorString();
    return false;
  }
  // The caller's list is emptied only once the file has been read, so a failure leaves it as it
  // was.
  lines.clear();
  qsizetype start = 0;
  const qsizetype n = all.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = all[i];
    if (c != '\r' && c != '\n') continue;
    lines.push_back(ansi::toUnicode(std::string_view(all.constData() + start, size_t(i - start))));
    if (c == '\r' && i + 1 < n && all[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line without a break still counts, but a break at the end of the file adds no empty
  // line: "a", CR LF, "b" gives two lines, with or without a final CR LF.
  if (start < n) lines.push_back(ansi::toUnicode(std::string_view(all.constData() + start, size_t(n - start))));
  return true;
}

bool Read_File_Lines(const QString& path, Lines& lines, double& characters) {
  Progress::Report(0);
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    Show_File_Error(f.errorString());
    return false;
  }
  const QByteArray all = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    Show_File_Error(f.errorString());
    return false;
  }
  if (!lines.Split(all, MaxTextLineBytes)) {
    Show_Message(10, QString());
    return false;
  }
  characters = 0;
  for (size_t i = 0; i < lines.size(); ++i) characters += double(lines.Length(i));
  return true;
}

// The step is at least 1, so the mark always moves on and small totals give fewer steps. A total
// of 3000 gives steps of 100.
Progress::Progress(double total) : total_(total), step_(std::max(1.0, std::floor(total / 30))), mark_(step_) {}

// One large amount gives one report: with total 3000 and 250 done, about 8.3 percent is shown and
// the mark moves to 300.
void Progress::Advance(double amount) {
  done_ += amount;
  if (done_ < mark_ || total_ <= 0) return;
  Report(std::min(100.0, done_ / total_ * 100));
  while (mark_ <= done_) mark_ += step_;
}

void Progress::Report(double percent) { Long_Operation().Progress(percent); }

GridScope::GridScope() : format_(CoordinateFormat), grid_(CurrentGrid) {}

GridScope::~GridScope() {
  CoordinateFormat = format_;
  CurrentGrid = grid_;
  // An exception leaving a destructor would end the program, so a library error is dropped here.
  try {
    qlrlib::LoadSystemVars(10, grid_);
  } catch (const qlrlib::LibraryError&) {
  }
}

void TextStage::Add_Track_Point(const StagedPoint& point, double mark) {
  // Marks add up to the track's number: marks 1, 0, 0, 2, 0 make two tracks with keys 1 and 3. A
  // mark that is no number counts as 0, and the first point opens a track even without a mark.
  const double m = std::isfinite(mark) ? vb::RoundEven(mark) : 0;
  if (m != 0 || tracks_.empty()) {
    Track t;
    t.continues = m == 0;
    markSum_ += std::int64_t(std::clamp(m, -1e12, 1e12));
    t.key = markSum_;
    tracks_.push_back(std::move(t));
  }
  tracks_.back().points.push_back(point);
  ++pointCount_;
}

void TextStage::Start_Route(const QString& name) {
  routeName_ = name;
  routes_.push_back(Route{name, {}, {}});
}

void TextStage::Add_Route_Point(const StagedPoint& point, RouteStopInfo stop) {
  if (routes_.empty()) Start_Route(QString());
  // The stop takes the name of the route it is put in, whatever name the caller gave it.
  stop.RouteName = routes_.back().name;
  routes_.back().points.push_back(point);
  routes_.back().stops.push_back(std::move(stop));
  ++pointCount_;
}

namespace {

void writePoint(std::int32_t i, const StagedPoint& p, std::int32_t owner) {
  const size_t k = size_t(i);
  PointLat[k] = p.lat;
  PointLon[k] = p.lon;
  PointTime[k] = p.time;
  PointAltitude[k] = p.altitude;
  PointOwner[k] = owner;
}

}  // namespace

// First decides which tracks and routes are kept, then adds headers, points, waypoints and images
// in that order. The lists below hold pointers into tracks_, routes_ and headers, so these must
// not change until the end.
void TextStage::Apply(std::int32_t& lastTrack) {
  // Which of the file's tracks become tracks: those of two points or more, and the points
  // that continue the caller's last track when the data end with that track.
  const std::int32_t trackPoints = Track_Point_Count();
  // New points go in behind the last track point, so only the track that owns that point can be
  // lengthened without splitting it.
  const bool canContinue = lastTrack >= 1 && trackPoints >= 1 && PointOwner[size_t(trackPoints)] == lastTrack;
  // The file's track numbers match its track name lines when they rise from 1; otherwise
  // the name lines are taken in the order of the tracks.
  bool keysUsable = true;
  std::int64_t previous = 0;
  for (const Track& t : tracks_) {
    if (t.continues && canContinue) continue;
    if (t.key <= previous) keysUsable = false;
    previous = t.key;
  }
  struct Kept {
    const Track* track;
    std::int32_t owner;
    const StagedHeader* header;
  };
  std::vector<Kept> kept;
  // New numbers start above both the caller's last track and the existing headers. With lastTrack
  // 5 and TrackCount 3, headers 4 and 5 are filled in and the first new track is 6.
  const std::int32_t base = std::max(lastTrack, TrackCount);
  std::int32_t next = base, ordinal = 0;
  for (const Track& t : tracks_) {
    if (t.continues && canContinue) {
      kept.push_back({&t, lastTrack, nullptr});
      continue;
    }
    ++ordinal;
    if (t.points.size() < 2) continue;
    const std::int64_t line = keysUsable ? t.key : ordinal;
    const StagedHeader* h = (line >= 1 && line <= std::int64_t(headers.size())) ? &headers[size_t(line - 1)] : nullptr;
    kept.push_back({&t, ++next, h});
  }
  // A last route of one point is no route.
  std::vector<const Route*> routes;
  for (const Route& r : routes_)
    if (!r.points.empty()) routes.push_back(&r);
  if (!routes.empty() && routes.back()->points.size() == 1) routes.pop_back();

  std::int32_t newTrackPoints = 0, newRoutePoints = 0;
  for (const Kept& k : kept) newTrackPoints += std::int32_t(k.track->points.size());
  for (const Route* r : routes) newRoutePoints += std::int32_t(r->points.size());

  // Headers: the numbers between the caller's last track and the header count get
  // default headers first, so that track n keeps header n.
  while (TrackCount < base) {
    std::int32_t pos = TrackCount;
    Add_Track_Header(pos);
  }
  for (const Kept& k : kept) {
    // A continued track has its header already.
    if (k.owner <= base) continue;
    std::int32_t pos = TrackCount;
    Add_Track_Header(pos);
    if (k.header) {
      const size_t h = size_t(TrackCount);
      TrackName[h] = k.header->name;
      TrackColour[h] = k.header->colour;
      TrackStyle[h] = k.header->style;
      TrackDisplayLimit[h] = k.header->limit;
    }
  }
  if (next > base) lastTrack = next;

  // Points: the new track points go after the track points in the data, the new routes
  // after its routes.
  const std::int32_t oldCount = PointCount;
  const std::int32_t oldRoutePoints = oldCount - trackPoints;
  // Route points carry RouteOwnerBase plus the route number, and the last point belongs to the
  // last route, so this gives the number of routes in the data.
  const std::int32_t oldRoutes = oldRoutePoints > 0 ? PointOwner[size_t(oldCount)] - RouteOwnerBase : 0;
  if (newTrackPoints + newRoutePoints > 0) {
    Grow_Data_Arrays_To(WaypointCount, oldCount + newTrackPoints + newRoutePoints);
    PointCount = oldCount + newTrackPoints + newRoutePoints;
    if (newTrackPoints > 0 && oldRoutePoints > 0) {
      // Route points move up to make room, from the last one down, since going upward would
      // overwrite points not yet moved. With 3 track points, 4 route points and 2 new track
      // points, point 7 goes to 9 and so on until 4 goes to 6, leaving 4 and 5 free.
      for (std::int32_t i = oldCount; i > trackPoints; --i) {
        const size_t a = size_t(i + newTrackPoints), b = size_t(i);
        PointLat[a] = PointLat[b];
        PointLon[a] = PointLon[b];
        PointTime[a] = PointTime[b];
        PointAltitude[a] = PointAltitude[b];
        PointOwner[a] = PointOwner[b];
      }
      // The selection holds point numbers, so those of moved route points must move along.
      for (std::int32_t s = 1; s <= SelectedPointCount; ++s)
        if (SelectedPoints[size_t(s)] > trackPoints) SelectedPoints[size_t(s)] += newTrackPoints;
    }
    std::int32_t i = trackPoints;
    for (const Kept& k : kept)
      for (const StagedPoint& p : k.track->points) writePoint(++i, p, k.owner);
    i = oldCount + newTrackPoints;
    std::int32_t stop = oldRoutePoints, route = oldRoutes;
    // RouteStops is numbered by route point from 1, not by point number, so it must reach the
    // total of old and new route points.
    const size_t needStops = size_t(oldRoutePoints + newRoutePoints) + 31;
    if (RouteStops.size() < needStops) RouteStops.resize(needStops);
    for (const Route* r : routes) {
      ++route;
      for (size_t k = 0; k < r->points.size(); ++k) {
        writePoint(++i, r->points[k], RouteOwnerBase + route);
        RouteStops[size_t(++stop)] = r->stops[k];
      }
    }
    // The slot behind the last point gets owner 0, so that no track or route seems to go on past
    // the end.
    PointOwner[size_t(PointCount) + 1] = 0;
  }

  if (!waypoints.empty()) {
    const std::int32_t first = WaypointCount + 1;
    Grow_Data_Arrays_To(WaypointCount + std::int32_t(waypoints.size()), PointCount);
    WaypointCount += std::int32_t(waypoints.size());
    std::int32_t i = first;
    for (StagedWaypoint& w : waypoints) {
      const size_t k = size_t(i++);
      WaypointLat[k] = w.lat;
      WaypointLon[k] = w.lon;
      WaypointName[k] = w.name;
      WaypointComment[k] = w.comment;
      WaypointAltitude[k] = w.altitude;
      WaypointIcon[k] = w.icon;
      WaypointTextAngle[k] = w.angle;
      WaypointTime[k] = w.time;
      std::int16_t style = w.styleIndex;
      if (w.ownStyle) {
        style = Add_Text_Style(w.style, false);
        // A style number outside the list falls back to style 1, so the waypoint does not point
        // past the styles.
        if (style < 1 || style > WaypointStyleCount) style = 1;
      }
      WaypointStyleIndex[k] = style;
    }
  }

  for (const StagedImage& im : images) {
    // The count is a 16-bit number and cannot go higher; images after that are left out.
    if (ImageCount >= 32767) break;
    ImageCount = std::int16_t(ImageCount + 1);
    Grow_Image_Arrays();
    const size_t k = size_t(ImageCount);
    ImageWest[k] = float(im.west);
    ImageNorth[k] = float(im.north);
    // Measured from the west edge as already rounded to a single, so that edge plus width comes
    // back close to the east edge.
    ImageWidth[k] = float(std::fabs(im.east - double(ImageWest[k])));
    ImageHeight[k] = float(std::fabs(double(ImageNorth[k]) - im.south));
    // The extents are already stored, hence false. If the image fails, the count goes back and the
    // next image uses the same slot.
    if (!Add_Background_Image(double(ImageWest[k]), double(ImageNorth[k]), im.east, im.south, im.path, im.name, false))
      ImageCount = std::int16_t(std::max(0, ImageCount - 1));
  }
}

}  // namespace textfile

QString Datum_Name_Text(std::int16_t datum) {
  QByteArray buffer(50, ' ');
  // Both words are read only when the text list reaches index 41; otherwise both are empty.
  const QByteArray word1 = ansi::fromUnicode(UIText.size() > 41 ? UIText[40] : QString());
  const QByteArray word2 = ansi::fromUnicode(UIText.size() > 41 ? UIText[41] : QString());
  std::int16_t length = 0;
  qlrlib::GetDatumName(datum, buffer.data(), word1.constData(), word2.constData(), &length);
  // The reported length is held to the 50 bytes of the buffer.
  QString text = ansi::toUnicode(buffer.left(std::clamp<int>(length, 0, 50)));
  const qsizetype bar = text.indexOf(u'|');
  if (bar >= 0) text.truncate(bar);
  return text.trimmed();
}

QString Plain_File_Name(const QString& stored) {
  QString name = stored;
  const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
  name = name.mid(cut + 1);
  // A drive without a folder, as in "C:a.png", has no slash to cut at, so its two characters are
  // removed here.
  if (name.size() >= 2 && name[1] == u':' && name[0].isLetter()) name.remove(0, 2);
  QString clean;
  for (QChar c : name)
    if (c.unicode() >= 32 && c != QChar(0x7F)) clean += c;
  // Blanks and control characters go before the test for "." and "..", so that a name made of dots
  // is still recognised when it had such characters around it.
  clean = clean.trimmed();
  if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String("..")) return QString();
  return clean;
}
