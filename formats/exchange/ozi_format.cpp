/*
 * Turns OziExplorer text into the program's waypoint, track and route arrays and back. Read finds
 * the header line, which decides the kind, settles the datum, and appends records to the shared
 * one-based arrays, raising the count and growing the arrays before a slot is filled. Each
 * position passes through Positions, from the file's datum to CurrentDatum; Write goes the other
 * way, to WGS 84. Write builds the files in memory and relies on points lying in track order with
 * the route points last. The field positions, style tables and day numbers of the two directions
 * mirror each other, so a change to one usually needs the same in the other.
 */
#include "formats/exchange/ozi_format.h"

#include "core/colours.h"
#include "core/data.h"
#include "core/program_state.h"
#include "core/dates.h"
#include "core/plane.h"
#include "core/library.h"
#include "core/styles.h"
#include "core/text.h"
#include "platform/vb.h"
#include "formats/common/text_format_common.h"
#include "formats/common/text_lines.h"
#include "formats/exchange/exchange_common.h"
#include "lang/texts.h"
#include "core/variables.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>

namespace ozi {

namespace {

// The position in the table is the file's symbol number and the value is the icon: number 4 gives
// icon 55. Icon 22 stands at positions 34 and 79, so the way back is not unique.
constexpr std::array<std::int16_t, 117> kIcons = {
    1,   2,   3,   4,   55,  5,   56,  57,  6,   7,   58,  59,  60,  8,   9,   10,  61,  62,  63,  11,  12,  13,  64,  14,
    65,  15,  66,  16,  17,  18,  19,  20,  21,  67,  22,  23,  25,  68,  24,  69,  26,  27,  28,  29,  70,  30,  31,  32,
    33,  71,  72,  34,  35,  36,  37,  38,  39,  40,  41,  42,  73,  43,  44,  45,  74,  46,  75,  76,  77,  47,  48,  94,
    148, 88,  89,  52,  90,  91,  96,  22,  99,  50,  83,  51,  188, 187, 100, 85,  87,  149, 84,  93,  169, 170, 171, 172,
    173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 97,  98,  141, 186, 185, 189, 95,  92,  183, 184, 86};

QString ui(int n) { return size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

// False when the altitude does not fit a single (an overflow: the file is damaged).
bool feetToMetres(const QString& field, float& metres) {
  // -777 marks a missing altitude and counts as 0 metres, not as an error. Otherwise 1000 feet
  // become 304.8 metres.
  const double feet = vb::Val(field);
  metres = 0;
  return feet == -777 || vb::CSng(feet * 0.3048, metres);
}

class Positions {
 public:
  explicit Positions(std::int16_t datum) : datum_(datum) {}
  // Works in place. Values that are not finite become 0,0 before the clamp, and again after the
  // datum conversion, so neither can leave one in the arrays. Clamp_Coordinates takes the
  // longitude first, ConvDatum the latitude.
  void settle(double& lat, double& lon) const {
    if (!std::isfinite(lat) || !std::isfinite(lon)) lat = lon = 0;
    Clamp_Coordinates(lon, lat);
    if (datum_ != CurrentDatum) {
      qlrlib::ConvDatum(&lat, &lon, datum_, CurrentDatum);
      if (!std::isfinite(lat) || !std::isfinite(lon)) lat = lon = 0;
    }
  }

 private:
  std::int16_t datum_;
};

// Needs at least one point, which both callers check. Clearing the owner keeps the rule that the
// slot behind the last point has owner 0.
void dropLastPoint() {
  const size_t k = size_t(PointCount);
  PointLat[k] = PointLon[k] = 0;
  PointTime[k] = 0;
  PointOwner[k] = 0;
  --PointCount;
}

}  // namespace

std::int16_t OziSymbolMap(bool toIcon, std::int16_t symbolSet, std::int16_t code) {
  if (symbolSet != 1) return toIcon ? 48 : 0;
  if (toIcon) return code >= 0 && code < std::int16_t(kIcons.size()) ? kIcons[size_t(code)] : 48;
  // Icons 116, 119, 127 and 133 are not in the table and are written as numbers that read back as
  // 188, 187, 186 and 185. For 22 the first of its two positions is taken.
  switch (code) {
    case 22: return 34;
    case 116: return 84;
    case 119: return 85;
    case 127: return 109;
    case 133: return 110;
    default: break;
  }
  for (size_t n = 0; n < kIcons.size(); ++n)
    if (kIcons[n] == code) return std::int16_t(n);
  // Number 70 is the table's entry for icon 48, the same icon that unknown numbers get on reading.
  return 70;
}

std::int32_t Day_To_Seconds(double day) {
  // Day 32873 is second 0. With an offset of 60 minutes, day 32874 gives 86400 + 3600 = 90000, and
  // Seconds_To_Day(90000) gives 32874 again.
  const double t = vb::RoundEven((day - 32873) * 86400 + double(UtcOffsetMinutes) * 60);
  // Written as a negated comparison so that a NaN also ends as 0. An empty date field counts as
  // day 0, falls far below zero here and so becomes 0, the value for no time.
  if (!(t >= 0) || t > 2147483647.0) return 0;
  return std::int32_t(t);
}

double Seconds_To_Day(std::int32_t seconds) {
  const double d = (double(seconds) - double(UtcOffsetMinutes) * 60) / 86400 + 32873;
  return d < 0 ? 0 : d;
}

ReadResult Read(const QByteArray& bytes, std::int32_t& lastTrack, bool addFileName, const QString& fileName,
                const DatumChooser& chooseDatum) {
  using exchange::Field;
  ReadResult result;
  textfile::Progress::Report(0);
  textfile::Lines lines;
  if (!lines.Split(bytes, exchange::MaxLineBytes)) return {10};
  size_t i = 0;
  QString header;
  // Lines ahead of the header are skipped, and at least one line must follow it.
  while (i < lines.size()) {
    const QString l = lines[i++].trimmed().toUpper();
    if (l.left(11) == QLatin1String("OZIEXPLORER")) {
      header = l;
      break;
    }
  }
  if (header.isEmpty() || i >= lines.size()) return {10};
  enum Kind { None, Waypoints, Track, Route, Event } kind = None;
  // The order decides when a header holds several of these words: the first match wins.
  if (header.contains(QLatin1String("WAYPOINT"))) kind = Waypoints;
  else if (header.contains(QLatin1String("TRACK POINT"))) kind = Track;
  else if (header.contains(QLatin1String("ROUTE"))) kind = Route;
  else if (header.contains(QLatin1String("EVENT"))) kind = Event;
  if (kind == None) return {10};
  QString datumLine;
  while (i < lines.size() && datumLine.isEmpty()) datumLine = lines[i++].trimmed();
  if (datumLine.isEmpty() || i >= lines.size()) return {10};
  // 217 is the datum number for WGS 84; it also replaces a 0 from the chooser.
  std::int16_t datum = 217;
  if (!datumLine.contains(QLatin1String("WGS 84"))) {
    const std::int32_t chosen = chooseDatum ? chooseDatum(datumLine) : 0;
    // Cancelling returns message 0 with nothing merged, so callers treat it as a read without
    // error.
    if (chosen == 99999) return result;
    datum = std::int16_t(chosen & 0xFFFF);
    if (datum == 0) datum = 217;
  }
  const Positions positions(datum);
  textfile::Progress progress(double(bytes.size()));
  // Gives an empty string past the end, so the fixed header lines below can be skipped without a
  // check of their own. The record loops test i themselves.
  const auto next = [&]() -> QString {
    if (i >= lines.size()) return QString();
    progress.Advance(double(lines.Length(i)));
    return lines[i++];
  };
  const std::int32_t startPoints = PointCount;

  if (kind == Waypoints || kind == Event) {
    next();
    // An event file has one line between datum and records, a waypoint file two; the short circuit
    // leaves the second unread for events. If that line is not "garmin", the symbol numbers are
    // ignored and the waypoints get icon 48.
    const bool garmin = kind == Event || next().trimmed().toLower() == QLatin1String("garmin");
    while (i < lines.size()) {
      const QStringList f = next().split(u',');
      // Short or blank lines are passed over without ending the reading. Field counts from 1, so
      // the size tests and the field numbers match directly.
      if (f.size() < (kind == Event ? 4 : 11)) continue;
      // A record with an overflowing number ends the reading and keeps nothing of itself.
      float altitude = 0;
      if (kind != Event && f.size() >= 15 && !feetToMetres(Field(f, 15), altitude)) {
        result.message = 10;
        break;
      }
      ++WaypointCount;
      if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
      const size_t k = size_t(WaypointCount);
      const int p = kind == Event ? 2 : 3;
      double lat = vb::Val(Field(f, p)), lon = vb::Val(Field(f, p + 1));
      positions.settle(lat, lon);
      WaypointLat[k] = lat;
      WaypointLon[k] = lon;
      WaypointTextAngle[k] = 0;
      // The clamp keeps the value within 16 bits before the cast; numbers outside the table then
      // become icon 48.
      std::int16_t icon = OziSymbolMap(true, garmin ? 1 : 0, std::int16_t(std::clamp(vb::Val(Field(f, kind == Event ? 4 : 6)), -32768.0, 32767.0)));
      if (icon > 273 || icon == 0) icon = 48;
      WaypointIcon[k] = icon;
      if (kind == Event) {
        const QString event = ui(506);
        WaypointComment[k] = event + u' ' + QString::number(WaypointCount);
        // The number is the count of all waypoints in the data, not the place in this file: the
        // 12th waypoint gets "0012" behind the first six letters of the text.
        WaypointName[k] = event.left(6) + vb::Format(WaypointCount, QStringLiteral("0000"), true);
        WaypointAltitude[k] = 0;
        WaypointStyleIndex[k] = 2;
        WaypointTime[k] = 0;
        continue;
      }
      WaypointName[k] = Field(f, 2).left(255).trimmed();
      WaypointTime[k] = Day_To_Seconds(vb::Val(Field(f, 5)));
      WaypointComment[k] = Field(f, 11).left(255).trimmed();
      std::int16_t style = 3;
      if (f.size() >= 13) {
        // The file counts from 0 and the styles from 1: "0" gives style 1 and "2" style 3. A
        // missing or other value leaves style 3.
        const double v = vb::Val(Field(f, 13)) + 1;
        if (v >= 1 && v <= 3) style = std::int16_t(v);
      }
      WaypointStyleIndex[k] = style;
      WaypointAltitude[k] = altitude;
    }
  } else if (kind == Track) {
    next();
    next();
    const QStringList info = next().split(u',');
    // A track file without a usable description line ends here with message 0 and nothing merged.
    if (info.size() < 3) return result;
    QString name = info.size() > 3 ? Field(info, 4).trimmed() : QString();
    if (name.isEmpty()) name = QStringLiteral("Track ") + vb::Str(TrackCount);
    if (addFileName) name += QStringLiteral(" <F=") + fileName.trimmed() + u'>';
    const double type = info.size() > 5 ? vb::Val(Field(info, 6)) : 0;
    std::int32_t colour = 0;
    std::int16_t style = 1;
    if (type == 10 || type == 20) {
      colour = textfile::Field_Int(Field(info, 8));
      const int fill = textfile::Field_Int(Field(info, 7));
      static const std::int16_t styles[8] = {18, 1, 28, 26, 30, 32, 22, 24};
      style = fill >= 0 && fill <= 7 ? styles[fill] : 0;
      if (fill == 1) colour = textfile::Field_Int(Field(info, 3));
      if (vb::Val(Field(info, 3)) == 16777215) --style;
      if (Field(info, 8).trimmed() == Field(info, 3).trimmed() && style == 18) style = 17;
      // A fill outside the table is a plain area.
      if (style < 1) style = 17;
    } else {
      style = vb::Val(Field(info, 2)) == 1 ? 1 : 2;
      colour = textfile::Field_Int(Field(info, 3));
    }
    // Skips the line with the point count; the records themselves decide how many points there
    // are.
    next();
    bool first = true;
    while (i < lines.size()) {
      const QStringList f = next().split(u',');
      if (f.size() < 3) continue;
      float altitude = 0;
      if (f.size() >= 4 && !feetToMetres(Field(f, 4), altitude)) {
        result.message = 10;
        break;
      }
      ++PointCount;
      if (PointCount > PointGrowBound) Grow_Data_Arrays();
      const std::int32_t n = PointCount;
      // A nonzero third field starts a new track, and the first record does so whatever it says.
      // All tracks of the file share the name, colour and style of its description line.
      if (vb::Val(Field(f, 3)) != 0 || first) {
        first = false;
        ++lastTrack;
        ++TrackCount;
        if (TrackCount > TrackGrowBound) Grow_Track_Arrays();
        const size_t t = size_t(TrackCount);
        TrackName[t] = name;
        TrackColour[t] = colour;
        TrackStyle[t] = style;
        TrackDisplayLimit[t] = 0;
        // A track of one point of this file joins the next one.
        if (n > 1 && n - 1 > startPoints && lastTrack - PointOwner[size_t(n - 2)] > 1) {
          Delete_Track_Header(lastTrack, 0);
          --lastTrack;
        }
        if (lastTrack == 0) lastTrack = 1;
      }
      const size_t k = size_t(n);
      double lat = vb::Val(Field(f, 1)), lon = vb::Val(Field(f, 2));
      positions.settle(lat, lon);
      PointLat[k] = lat;
      PointLon[k] = lon;
      PointAltitude[k] = altitude;
      PointTime[k] = f.size() >= 5 ? Day_To_Seconds(vb::Val(Field(f, 5))) : 0;
      PointOwner[k] = lastTrack;
      // Ends the owner list with 0 behind the newest point; the next record overwrites it.
      PointOwner[k + 1] = 0;
    }
    // The joining above needs a following track, so a last track of one point is left over. It is
    // dropped here, along with its header.
    if (PointCount > startPoints && PointOwner[size_t(PointCount)] > PointOwner[size_t(PointCount) - 1]) {
      dropLastPoint();
      if (PointOwner[size_t(PointCount)] < lastTrack && lastTrack == TrackCount) {
        Delete_Track_Header(lastTrack, 0);
        --lastTrack;
      }
    }
  } else {  // routes
    next();
    next();
    std::int32_t owner = RouteOwnerBase, k = 0;
    // Must be taken before points are added: RouteStops runs parallel to the route points, and its
    // index is PointCount less this number. With 100 track points, point 101 has stop 1.
    const std::int32_t trackPoints = Track_Point_Count();
    QString routeName;
    while (i < lines.size()) {
      const QStringList f = next().split(u',');
      const QString tag = Field(f, 1).trimmed();
      if (tag == QLatin1String("R") || tag == QLatin1String("r")) {
        // Each route line opens a new owner and the number in the file is not used, so two routes
        // with the same number stay apart.
        ++owner;
        routeName = Field(f, 3).trimmed();
        continue;
      }
      if ((tag != QLatin1String("W") && tag != QLatin1String("w")) || f.size() < 16) continue;
      if (owner == RouteOwnerBase) ++owner;  // a point before any route line opens one
      ++PointCount;
      if (PointCount > PointGrowBound) Grow_Data_Arrays();
      ++k;
      const size_t s = size_t(PointCount - trackPoints);
      if (RouteStops.size() <= s) RouteStops.resize(s + 30);
      // The time is not kept with the point, whose PointTime is 0. It only serves as the comment
      // when the file has none.
      const std::int32_t t = Day_To_Seconds(vb::Val(Field(f, 8)));
      QString name = Field(f, 5).trimmed().left(255);
      // k runs through the whole file and does not restart with a route, so the made-up names do
      // not repeat between its routes.
      if (name.isEmpty()) name = ui(13) + vb::Format(k, QStringLiteral("000"), true);
      QString comment = Field(f, 14).trimmed();
      if (comment.isEmpty())
        comment = t > 0 ? Seconds_To_DateTime(t).toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")) : ui(12) + u' ' + QString::number(k);
      double lat = vb::Val(Field(f, 6)), lon = vb::Val(Field(f, 7));
      positions.settle(lat, lon);
      const size_t p = size_t(PointCount);
      PointLat[p] = lat;
      PointLon[p] = lon;
      PointAltitude[p] = 0;
      PointTime[p] = 0;
      PointOwner[p] = owner;
      PointOwner[p + 1] = 0;
      RouteStops[s] = RouteStopInfo{routeName, name, comment, 48, std::int16_t(std::clamp(vb::Val(Field(f, 16)) + 1, -32768.0, 32767.0))};
    }
  }
  textfile::Progress::Report(99);
  // The last point stands alone in its route when its owner differs from the one before, and a
  // route of one point is not kept at the end of the file.
  if (kind == Route && PointCount > startPoints && PointOwner[size_t(PointCount)] != PointOwner[size_t(PointCount) - 1]) dropLastPoint();
  return result;
}

namespace {

QString num(double v) { return textfile::Short(v, 15); }
QString spaced(double v) { return textfile::Spaced(v, 15); }

// An index out of range falls back to style 1, and with no styles at all to a default one. The
// reference can point into WaypointStyles, so it must not be held across a change to that list.
const WaypointStyle& styleOf(std::int32_t index) {
  static const WaypointStyle none;
  if (index >= 1 && index <= WaypointStyleCount && size_t(index) < WaypointStyles.size()) return WaypointStyles[size_t(index)];
  if (WaypointStyleCount >= 1 && WaypointStyles.size() > 1) return WaypointStyles[1];
  return none;
}

// Fields 8 to 14 (waypoints) and their route-point counterparts: kind, colours, comment.
struct StyleFields {
  QString kind, text, back, comment, display;
};
// Shared by the waypoint and route lines. Mode 3 writes just the first line of the comment, the
// other modes the whole of it, cut to 100 characters; the box colour counts only for an opaque box
// in mode 3.
StyleFields styleFields(const WaypointStyle& st, const QString& comment) {
  const int kind = st.DisplayMode;
  StyleFields out;
  out.kind = kind == 0 ? QStringLiteral("4") : kind == 1 ? QStringLiteral("5") : QStringLiteral("6");
  out.text = num(st.TextColour);
  out.back = kind == 3 && st.BoxOpaque ? num(st.BoxColour) : QStringLiteral("13158342");
  QString c = textfile::Field_Text(kind == 3 ? Get_First_Line(comment) : comment.trimmed());
  out.comment = c.left(100);
  out.display = kind == 0 ? QStringLiteral("2") : kind == 1 ? QStringLiteral("1") : QStringLiteral("0");
  return out;
}

// No time is written as an empty field, which Day_To_Seconds turns back into 0.
QString dayField(std::int32_t t) { return t == 0 ? QString() : num(Seconds_To_Day(t)); }

// Trims again after the cut, which may have ended on a blank.
QString plainName(const QString& name, int width) { return textfile::Field_Text(name).left(width).trimmed(); }

}  // namespace

Export Write(std::int32_t mask, const QString& path, int pixelsPerInch) {
  mask &= 0xFF;
  Export result;
  textfile::Progress progress(double(PointCount) + double(WaypointCount));
  // Changes the shared TrackCount: headers behind the owner of the last point have no points and
  // are cut off. When the last point belongs to a route, the cut below at the last track point
  // does this instead.
  if (PointCount > 0 && PointOwner[size_t(PointCount)] < TrackCount) TrackCount = std::max(0, PointOwner[size_t(PointCount)]);
  if (PointCount == 0) TrackCount = 0;
  const std::int32_t r = exchange::Route_Point_Count(), trackPoints = PointCount - r;
  const QString folder = exchange::Folder_Of(path), base = exchange::Base_Name_Of(path);
  // Pixels to a point: at 96 dots an inch 96 / 72 = 1.33, so a font height of 16 is written as 12.
  // Without a resolution 96 is assumed.
  const double perPoint = pixelsPerInch > 0 ? pixelsPerInch / 72.0 : 96 / 72.0;
  // Takes the position by value, so the conversion leaves the arrays as they are.
  const auto wgs = [](double lat, double lon) {
    exchange::To_Wgs84(lat, lon);
    return num(lat) + u',' + num(lon);
  };
  if ((mask & 1) && exchange::Positioned_Waypoint_Count() > 0) {
    exchange::TextOut out;
    out.Line(QStringLiteral("OziExplorer Waypoint File Version 1.1"));
    out.Line(QStringLiteral("WGS 84"));
    out.Line(QStringLiteral("Reserved 2"));
    out.Line(QStringLiteral("garmin "));
    // Counts only the waypoints written, so those without a position leave no gap in the numbers.
    std::int32_t number = 0;
    for (std::int32_t i = 1; i <= WaypointCount; ++i) {
      const size_t k = size_t(i);
      if (!exchange::Has_Position(i)) {
        progress.Advance(1);
        continue;
      }
      const WaypointStyle& st = styleOf(WaypointStyleIndex[k]);
      const StyleFields s = styleFields(st, WaypointComment[k]);
      out.Line(spaced(++number) + u',' + plainName(WaypointName[k], 14) + u',' + wgs(WaypointLat[k], WaypointLon[k]) + u',' +
               dayField(WaypointTime[k]) + u',' + QString::number(OziSymbolMap(false, 1, WaypointIcon[k])) + QStringLiteral(",1,") +
               s.kind + u',' + s.text + u',' + s.back + u',' + s.comment + QStringLiteral(",2,") + s.display + QStringLiteral(",0,") +
               num(double(WaypointAltitude[k]) / 0.3048) + u',' + spaced(std::round(std::abs(st.FontHeight) / perPoint)) + u',' +
               (st.FontWeight == 700 ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(",17"));
      progress.Advance(1);
    }
    result.files.push_back({folder + base + QStringLiteral(".wpt"), out.Bytes()});
  }
  if ((mask & 6) && trackPoints > 0) {
    const std::int32_t lastOwner = PointOwner[size_t(trackPoints)];
    if (lastOwner < TrackCount) TrackCount = lastOwner;
    // Separate files are made only when bit 2 is set and at least one name differs from the first.
    // Otherwise all tracks form one group, even with bit 2 set.
    bool several = false;
    if (mask & 2)
      for (std::int32_t t = 2; t <= TrackCount && !several; ++t) several = TrackName[size_t(t)] != TrackName[1];
    std::vector<std::int32_t> group(size_t(TrackCount) + 1, 0);
    std::int32_t groups = 0;
    if (several) {
      // Tracks of equal name share a file: the names A, B, A give the groups 1, 2, 1, numbered by
      // first appearance.
      QHash<QString, std::int32_t> byName;
      for (std::int32_t t = 1; t <= TrackCount; ++t) {
        auto it = byName.find(TrackName[size_t(t)]);
        if (it == byName.end()) it = byName.insert(TrackName[size_t(t)], ++groups);
        group[size_t(t)] = *it;
      }
    } else {
      groups = TrackCount > 0 ? 1 : 0;
      for (std::int32_t t = 1; t <= TrackCount; ++t) group[size_t(t)] = 1;
    }
    // The tracks of each group and their point counts.
    std::vector<std::vector<std::int32_t>> members(size_t(groups) + 1);
    std::vector<std::int64_t> counts(size_t(groups) + 1, 0);
    for (std::int32_t t = 1; t <= TrackCount; ++t) members[size_t(group[size_t(t)])].push_back(t);
    // The count line stands ahead of the points in the file, so the points are counted per group
    // beforehand.
    for (std::int32_t p = 1; p <= trackPoints; ++p) {
      const std::int32_t o = PointOwner[size_t(p)];
      if (o >= 1 && o <= TrackCount) ++counts[size_t(group[size_t(o)])];
    }
    std::int32_t counter = 0;
    for (std::int32_t g = 1; g <= groups; ++g) {
      const std::int32_t first = members[size_t(g)].front();
      const QString trackName = TrackName[size_t(first)];
      bool refused = false;
      QString file = exchange::Marked_File_Name(trackName, &refused);
      // A refused name does not stop the export; the file gets the ordinary name and the track
      // name is reported. The counter rises only for files without a name of their own.
      if (refused) result.refusedNames << trackName;
      if (file.isEmpty()) file = several ? base + u'_' + vb::Format(++counter, QStringLiteral("0000"), true) + QStringLiteral(".plt")
                                         : base + QStringLiteral(".plt");
      const QString name = textfile::Field_Text(exchange::Name_Before_Mark(trackName)).trimmed();
      // The style and colour of the group's first track stand for the whole file, which has a
      // single description line.
      const std::int16_t st = TrackStyle[size_t(first)];
      const std::int32_t colour = TrackColour[size_t(first)];
      const int width = st >= 2 && st <= 4 ? 2 : st == 5 ? 3 : 1;
      QString line;
      if ((st >= 1 && st <= 9) || st == 17 || st == 19 || (st >= 22 && st <= 32 && st % 2 == 0)) line = spaced(colour);
      else if (st >= 21 && st % 2 == 1) line = QStringLiteral("16777215");
      else line = QStringLiteral("0");
      int fill = 0;
      if (st >= 21 && st <= 32) {
        // One entry for each pair of styles from 21 to 32, the reverse of the table in Read: 21
        // and 22 give (21 - 21) / 2 = (22 - 21) / 2 = 0 and so fill 6. The odd style of a pair is
        // told apart by its white line.
        static const int fills[6] = {6, 7, 3, 2, 4, 5};
        fill = fills[(st - 21) / 2];
      }
      exchange::TextOut out;
      out.Line(QStringLiteral("OziExplorer Track Point File Version 2.1"));
      out.Line(QStringLiteral("WGS 84"));
      out.Line(QStringLiteral("Altitude is in Feet"));
      out.Line(QStringLiteral("Reserved 3"));
      out.Line(QStringLiteral("0,") + QString::number(width) + u',' + line + u',' + name + QStringLiteral(",1,") +
               (st >= 17 ? QStringLiteral("10") : QStringLiteral("0")) + u',' + QString::number(fill) + u',' + spaced(colour));
      out.Line(spaced(double(counts[size_t(g)])));
      // Moves only forward through the points. This works because the members of a group and the
      // owners of the points both ascend.
      std::int32_t from = 1;
      for (std::int32_t t : members[size_t(g)]) {
        while (from <= trackPoints && PointOwner[size_t(from)] != t) ++from;
        // A track without points lets the search run to the end. The file in progress is then
        // dropped and the routes are not written; files already in the result stay.
        if (from > trackPoints) {
          result.message = 10;
          return result;
        }
        // The flag 1 on a track's first point is what Read takes as the start of a new track, so
        // several tracks in one file stay separate.
        bool start = true;
        for (; from <= trackPoints && PointOwner[size_t(from)] == t; ++from) {
          const size_t k = size_t(from);
          out.Line(wgs(PointLat[k], PointLon[k]) + (start ? QStringLiteral(",1,") : QStringLiteral(",0,")) +
                   num(double(PointAltitude[k]) / 0.3048) + u',' + dayField(PointTime[k]) + QStringLiteral(",,"));
          progress.Advance(1);
          start = false;
        }
      }
      result.files.push_back({folder + file, out.Bytes()});
    }
  }
  if ((mask & 8) && r > 0) {
    exchange::TextOut out;
    out.Line(QStringLiteral("OziExplorer Route File Version 1.0"));
    out.Line(QStringLiteral("WGS 84"));
    out.Line(QStringLiteral("Reserved 1"));
    out.Line(QStringLiteral("Reserved 2"));
    int i = 0;
    for (std::int32_t p = trackPoints + 1; p <= PointCount; ++p) {
      const size_t k = size_t(p), s = size_t(p - trackPoints);
      const RouteStopInfo stop = s < RouteStops.size() ? RouteStops[s] : RouteStopInfo{};
      const std::int32_t number = PointOwner[k] - RouteOwnerBase - 1;
      // A change of owner opens a route: its line comes first and the point number restarts at 1.
      // Routes are numbered from 0 in the file.
      if (PointOwner[k] != PointOwner[k - 1]) {
        i = 0;
        out.Line(QStringLiteral("R,") + QString::number(number) + u',' + textfile::Field_Text(stop.RouteName).trimmed() + QStringLiteral(",,") +
                 QString::number(Palette_Colour(TrackColourTable[size_t((number + 1) % 10)])));
      }
      ++i;
      const StyleFields sf = styleFields(styleOf(stop.Display), stop.Comment);
      out.Line(QStringLiteral("W,") + QString::number(number) + u',' + spaced(i) + u',' + spaced(i) + u',' + plainName(stop.Name, 14) + u',' +
               wgs(PointLat[k], PointLon[k]) + QStringLiteral(",,") + QString::number(OziSymbolMap(false, 1, stop.Symbol)) +
               QStringLiteral(",1,") + sf.kind + u',' + sf.text + u',' + sf.back + u',' + sf.comment + QStringLiteral(",2,") + sf.display);
      progress.Advance(1);
    }
    result.files.push_back({folder + base + QStringLiteral(".rte"), out.Bytes()});
  }
  return result;
}

}  // namespace ozi
