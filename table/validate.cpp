/*
 * Checks the text typed in one cell of the data table, converts it to the stored units and writes
 * it to the global waypoint, point, track or route arrays. Validate_Cell finds the record from the
 * number in column 0, and roleOf turns view and column into a role that picks the case in its
 * switch. The outcome decides whether the typed text stays, the old text returns or the data
 * counts as modified. In the two point views the length, bearing and speed cells that depend on
 * the changed point are then rewritten.
 */
#include "table/validate.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <optional>

#include <QTimeZone>

#include "core/coordinates.h"
#include "core/data.h"
#include "core/geodesic.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/vb.h"
#include "table/columns.h"

namespace {

QString txt(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }
bool gridFormat() { return CoordinateFormat == QLatin1String("UTM"); }
// Any other unit name counts as feet: the callers multiply by 0.3048 when this is false.
bool metres() { return AltitudeUnitName == txt(60); }

enum class Role {
  None,       // not editable: old text back
  Keep,       // not editable: the typed text stays, nothing is written
  Name, Latitude, Longitude, Zone, Altitude, Date, Comment, Symbol, StyleKind, Angle,
  Move, TrackName, TrackStyle, TrackColour, DisplayLimit, RouteName,
};

// The coordinate columns of a view start here.
std::int32_t coordinateBase() { return TableView == 1 ? 1 : 2; }

// Subtracting s undoes the shift caused by the UTM zone column, so one switch serves both formats:
// in view 0 the altitude is column 4, or column 5 with UTM, and c - s is 4 both times. The
// position columns are tested first because the switch numbers hold only behind them.
Role roleOf(std::int32_t c) {
  const std::int32_t s = gridFormat() ? 1 : 0;
  auto position = [&](std::int32_t k, Role& r) {
    if (s == 0) {
      if (c == k) r = Role::Latitude;
      else if (c == k + 1) r = Role::Longitude;
      else return false;
    } else {
      if (c == k) r = Role::Zone;
      else if (c == k + 1) r = Role::Longitude;  // easting
      else if (c == k + 2) r = Role::Latitude;   // northing
      else return false;
    }
    return true;
  };
  Role r = Role::None;
  switch (TableView) {
    case 0:
      if (c == 1) return Role::Name;
      if (position(2, r)) return r;
      switch (c - s) {
        case 4: return Role::Altitude;
        case 5: return Role::Date;
        case 6: return Role::Comment;
        case 7: return Role::Symbol;
        case 8: return Role::StyleKind;
        case 9: return Role::Angle;
        default: return c > 9 + s ? Role::Keep : Role::None;
      }
    case 1:
      if (position(1, r)) return r;
      switch (c - s) {
        case 3: return Role::Altitude;
        case 4: return Role::Date;
        case 5:
        case 6: return Role::Move;
        default: return Role::None;
      }
    case 2:
      if (c == 1) return Role::Name;
      if (position(2, r)) return r;
      switch (c - s) {
        case 4: return Role::Altitude;
        case 5: return Role::Comment;
        case 6: return Role::Symbol;
        case 7: return Role::StyleKind;
        case 8:
        case 9: return Role::Move;
        default: return c > 9 + s ? Role::Keep : Role::None;
      }
    case 3:
      switch (c) {
        case 1: return Role::TrackName;
        case 2: return Role::TrackStyle;
        case 3: return Role::TrackColour;
        case 4: return Role::DisplayLimit;
        default: return Role::None;
      }
    default:
      return c == 1 ? Role::RouteName : Role::None;
  }
}

// The locale's conversion of the whole text; blanks at either end are allowed.
std::optional<double> strict(const QString& text) {
  // The locale decides the decimal sign, so 1,5 is one and a half where a comma is used. Infinity
  // and NaN are turned away, so the callers' range checks meet ordinary numbers.
  bool ok = false;
  const double v = QLocale().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The leading number, absolute, rounded half to even into 16 bits.
std::optional<std::int16_t> leadingInt16(const QString& text) {
  // The sign is dropped first, so -5 is read as 5 and callers never see a negative number; above
  // 32767 there is no value.
  std::int16_t v = 0;
  if (!vb::CInt(std::fabs(vb::Val(text)), v)) return std::nullopt;
  return v;
}

// A date and time in a form the user's locale reads (the shown form among them), local.
std::optional<QDateTime> readDate(const QString& text) {
  const QString t = text.simplified();
  const QLocale locale;
  for (const QString& f : {QStringLiteral("dd/MMM/yyyy hh:mm:ss"), QStringLiteral("d/MMM/yyyy h:mm:ss"),
                           QStringLiteral("d/MMM/yyyy h:mm"), QStringLiteral("d/MMM/yyyy")}) {
    QDateTime d = locale.toDateTime(t, f);
    // The typed digits are relabelled as UTC, not converted, so the computer's own time zone and
    // daylight saving cannot move them; Validate_Cell applies UtcOffsetMinutes afterwards.
    if (d.isValid()) return QDateTime(d.date(), d.time(), QTimeZone::utc());
  }
  QDateTime d = locale.toDateTime(t, QLocale::ShortFormat);
  if (!d.isValid()) d = locale.toDateTime(t, QLocale::LongFormat);
  if (!d.isValid()) d = QDateTime::fromString(t, Qt::ISODate);
  if (!d.isValid()) {
    // The program's own reader of a/b/c dates in the user's order.
    const GpsSeconds s = Read_Date_Text(t);
    if (s > 0) d = Seconds_To_DateTime(s);
  }
  if (!d.isValid()) return std::nullopt;
  return QDateTime(d.date(), d.time(), QTimeZone::utc());
}

struct Row {
  TableSheet& sheet;
  std::int32_t r;
  QString cell(std::int32_t c) const { return sheet.grid.TextMatrix(r, c); }
};

// The position typed in the row's coordinate cells; false when the parser refuses it.
bool parseRow(const FlexGridModel& g, std::int32_t r, double& lat, double& lon) {
  // The UTM columns run zone, easting, northing, but the parser takes the northing before the
  // easting, which is why k + 2 is passed ahead of k + 1.
  const std::int32_t k = coordinateBase();
  if (gridFormat())
    return Parse_Coordinates(g.TextMatrix(r, k), g.TextMatrix(r, k + 2), g.TextMatrix(r, k + 1), lat, lon);
  return Parse_Coordinates(QString(), g.TextMatrix(r, k), g.TextMatrix(r, k + 1), lat, lon);
}

double* latitudeOf(std::int32_t i) {
  if (TableView == 0) return i >= 1 && i <= WaypointCount && size_t(i) < WaypointLat.size() ? &WaypointLat[size_t(i)] : nullptr;
  return i >= 1 && i <= PointCount && size_t(i) < PointLat.size() ? &PointLat[size_t(i)] : nullptr;
}
double* longitudeOf(std::int32_t i) {
  if (TableView == 0) return i >= 1 && i <= WaypointCount && size_t(i) < WaypointLon.size() ? &WaypointLon[size_t(i)] : nullptr;
  return i >= 1 && i <= PointCount && size_t(i) < PointLon.size() ? &PointLon[size_t(i)] : nullptr;
}

// Route points follow the track points in the point arrays, while RouteStops counts route points
// alone, from 1. With TableTrackPointCount at 100, point 103 has stop 3 and point 100 gets null.
RouteStopInfo* stopOf(std::int32_t point) {
  const std::int64_t k = std::int64_t(point) - TableTrackPointCount;
  return k >= 1 && size_t(k) < RouteStops.size() ? &RouteStops[size_t(k)] : nullptr;
}

QString bearingFormat() {
  return BearingFormat == 1 ? QStringLiteral("dd mm'") : BearingFormat == 2 ? QStringLiteral("dd mm'ss''") : QStringLiteral("dd.ddddd");
}

// The style of the kind: the given style copied, its kind set, found or added.
std::optional<std::int16_t> styleOfKind(std::int16_t base, std::int16_t kind) {
  WaypointStyle s;
  // Works on a copy, because other records can hold the same index and would change with the table
  // entry. An index outside the table starts from a default style.
  if (base > 0 && size_t(base) < WaypointStyles.size() && base <= WaypointStyleCount) s = WaypointStyles[size_t(base)];
  else Default_Text_Style(3, s);
  s.DisplayMode = kind;
  const std::int16_t index = Add_Text_Style(s, false);
  if (index <= 0) return std::nullopt;
  return index;
}

// Refused leaves the typed text in the cell, OldText puts the earlier text back; neither marks the
// data as modified.
enum class Outcome { Accepted, Refused, OldText };

// Places a point by the length and bearing typed in its row, measured from the position shown in
// the row above. It writes the arrays only; the caller rewrites the cells.
Outcome move(TableSheet& sheet, std::int32_t r, std::int32_t point) {
  FlexGridModel& g = sheet.grid;
  const std::int32_t L0 = (TableView == 1 ? 5 : 8) + (gridFormat() ? 1 : 0);
  // The first row has no row above to measure from, so both cells are blanked; OldText then makes
  // the caller restore the edited one.
  if (r == 1) {
    g.SetTextMatrix(1, L0, QString());
    g.SetTextMatrix(1, L0 + 1, QString());
    return Outcome::OldText;
  }
  const std::optional<double> typed = strict(g.TextMatrix(r, L0));
  if (!typed) return Outcome::OldText;
  double L = *typed * double(LengthUnitFactor);
  if (L > 1000000) return Outcome::OldText;
  double A = 0, unused = 0;
  {
    // The parser follows the global CoordinateFormat, so it is switched to the bearing format for
    // this one call. It must be back before altCol and parseRow, which both ask gridFormat().
    const QString saved = CoordinateFormat;
    CoordinateFormat = bearingFormat();
    // Read as a latitude, but beyond 90 degrees too; unreadable text leaves due north.
    Parse_Coordinates(QString(), g.TextMatrix(r, L0 + 1), QStringLiteral("0"), A, unused);
    CoordinateFormat = saved;
  }
  const std::int32_t altCol = (TableView == 1 ? 3 : 4) + (gridFormat() ? 1 : 0);
  double dz = std::fabs(vb::Val(g.TextMatrix(r, altCol)) - vb::Val(g.TextMatrix(r - 1, altCol)));
  if (!metres()) dz *= 0.3048;
  // The typed length runs along the slope, so it cannot be shorter than the climb, and the root
  // below would otherwise be taken of a negative number. A length of 5 m over a climb of 3 m
  // leaves 4 m on the ground.
  if (std::fabs(L) < dz) return Outcome::OldText;
  if (dz > 0) L = std::sqrt(L * L - dz * dz);
  double lat = 0, lon = 0;
  if (!parseRow(g, r - 1, lat, lon)) return Outcome::Refused;
  if (!Point_At_Distance(lon, lat, L, A)) return Outcome::OldText;
  PointLat[size_t(point)] = lat;
  PointLon[size_t(point)] = lon;
  return Outcome::Accepted;
}

}  // namespace

void Validate_Cell(TableSheet& sheet) {
  FlexGridModel& g = sheet.grid;
  const std::int32_t c = g.Col, r = g.Row;
  if (r < 1 || r >= g.Rows()) return;
  const QString text = g.TextMatrix(r, c);
  auto oldText = [&] { g.SetTextMatrix(r, c, TableCellOldText); };
  std::int32_t n = 0;
  // The record comes from the number in column 0. In the point views it counts from the first
  // point shown: number 3 with TableFirstPoint 501 is point 503. That sum is made in 64 bits, so
  // it cannot overflow before the range check.
  if (!vb::CLng(vb::Val(g.TextMatrix(r, 0)), n)) return oldText();
  std::int32_t i = n;
  if (TableView == 1 || TableView == 2) {
    const std::int64_t p = std::int64_t(TableFirstPoint) + n - 1;
    if (TableFirstPoint < 1 || p < 1 || p > PointCount) return oldText();
    i = std::int32_t(p);
  } else if (TableView == 0) {
    if (n < 1 || n > WaypointCount) return oldText();
  } else if (TableView == 3) {
    if (n < 1 || n > TrackCount || size_t(n) >= TrackName.size()) return oldText();
  } else if (n < 1) {
    return oldText();
  }

  const Role role = roleOf(c);
  if (role == Role::None) return oldText();
  if (role == Role::Keep) return;
  const bool points = TableView == 1 || TableView == 2;
  // A case that breaks off without setting out counts as refused, so each case sets Accepted only
  // after its write.
  Outcome out = Outcome::Refused;
  bool moved = false;
  switch (role) {
    case Role::Name: {
      const QString name = text.left(255);
      if (name.isEmpty()) break;
      if (TableView == 0) WaypointName[size_t(i)] = name;
      else if (RouteStopInfo* s = stopOf(i)) s->Name = name;
      else break;
      out = Outcome::Accepted;
      break;
    }
    case Role::Latitude:
    case Role::Longitude:
    case Role::Zone: {
      double lat = 0, lon = 0;
      // The whole position is parsed from the row, since a UTM cell means nothing without the
      // other two. Both targets are checked before either is written, so no half position is
      // stored.
      if (!parseRow(g, r, lat, lon)) break;
      double* la = latitudeOf(i);
      double* lo = longitudeOf(i);
      if (!la || !lo) break;
      // The other coordinate keeps its full stored precision.
      if (gridFormat() || role == Role::Latitude) *la = lat;
      if (gridFormat() || role == Role::Longitude) *lo = lon;
      out = Outcome::Accepted;
      moved = true;
      break;
    }
    case Role::Altitude: {
      const std::optional<double> v = strict(text);
      if (!v) {
        out = Outcome::OldText;
        break;
      }
      // The limit applies to the number as typed, before feet become metres: 50000 ft passes and
      // is stored as 15240 m.
      if (std::fabs(*v) > 50000) break;
      float a = float(*v);
      if (!metres()) a = float(double(a) * 0.3048);
      (TableView == 0 ? WaypointAltitude : PointAltitude)[size_t(i)] = a;
      out = Outcome::Accepted;
      break;
    }
    case Role::Date: {
      const std::optional<QDateTime> d = readDate(text);
      if (!d) {
        out = Outcome::OldText;
        break;
      }
      // UtcOffsetMinutes is added to the typed local time, so with -60 a typed 12:00 is stored as
      // 11:00, in seconds counted from GpsEpochUnix.
      const std::int64_t s = d->toSecsSinceEpoch() - GpsEpochUnix + std::int64_t(UtcOffsetMinutes) * 60;
      // Before the first day of the clock, or past its 32 bits: no time it can hold.
      if (s < 0 || s > INT32_MAX) break;
      (TableView == 0 ? WaypointTime : PointTime)[size_t(i)] = GpsSeconds(s);
      out = Outcome::Accepted;
      break;
    }
    case Role::Comment: {
      const QString comment = vb::Trim(text);
      if (TableView == 0) WaypointComment[size_t(i)] = comment;
      else if (RouteStopInfo* s = stopOf(i)) s->Comment = comment;
      else break;
      out = Outcome::Accepted;
      break;
    }
    case Role::Symbol: {
      const std::optional<std::int16_t> v = leadingInt16(text);
      if (!v) {
        out = Outcome::OldText;
        break;
      }
      if (*v > 273) break;
      if (TableView == 0) WaypointIcon[size_t(i)] = *v;
      else if (RouteStopInfo* s = stopOf(i)) s->Symbol = *v;
      else break;
      out = Outcome::Accepted;
      break;
    }
    case Role::StyleKind: {
      const std::optional<std::int16_t> v = leadingInt16(text);
      if (!v) {
        out = Outcome::OldText;
        break;
      }
      if (*v > 3) break;
      // Both columns hold an index into the style table, of a style of the typed kind.
      if (TableView == 0) {
        const std::optional<std::int16_t> index = styleOfKind(WaypointStyleIndex[size_t(i)], *v);
        if (!index) break;
        WaypointStyleIndex[size_t(i)] = *index;
      } else if (RouteStopInfo* s = stopOf(i)) {
        const std::optional<std::int16_t> index = styleOfKind(s->Display, *v);
        if (!index) break;
        s->Display = *index;
      } else {
        break;
      }
      out = Outcome::Accepted;
      break;
    }
    case Role::Angle: {
      const std::optional<double> v = strict(text);
      if (!v) {
        out = Outcome::OldText;
        break;
      }
      float a = float(*v);
      // Angles up to a full turn are folded into -180 to 180 and kept in tenths of a degree: 270
      // becomes -90 and is stored as -900.
      if (std::fabs(a) > 360) break;
      if (a > 180) a -= 360;
      if (a < -180) a += 360;
      std::int16_t tenths = 0;
      if (!vb::CInt(double(a) * 10, tenths)) {
        out = Outcome::OldText;
        break;
      }
      WaypointTextAngle[size_t(i)] = tenths;
      out = Outcome::Accepted;
      break;
    }
    case Role::Move:
      out = move(sheet, r, i);
      moved = out == Outcome::Accepted;
      break;
    case Role::TrackName:
      TrackName[size_t(n)] = vb::Trim(text).left(255);
      TrackListStale = true;
      out = Outcome::Accepted;
      break;
    case Role::TrackStyle: {
      const std::optional<std::int16_t> v = leadingInt16(text);
      if (!v) {
        out = Outcome::OldText;
        break;
      }
      if (!((*v >= 1 && *v <= 9) || (*v >= 17 && *v <= 32))) break;
      TrackStyle[size_t(n)] = *v;
      out = Outcome::Accepted;
      break;
    }
    case Role::TrackColour: {
      std::int32_t v = 0;
      if (!vb::CLng(std::fabs(vb::Val(text)), v)) {
        out = Outcome::OldText;
        break;
      }
      TrackColour[size_t(n)] = v;
      out = Outcome::Accepted;
      break;
    }
    case Role::DisplayLimit: {
      const std::optional<double> v = strict(text);
      if (!v) {
        out = Outcome::OldText;
        break;
      }
      float limit = float(std::fabs(*v));
      // The bound is tested on the typed number and the factor applied after it: with imperial
      // units 10 is stored as 16.09.
      if (limit > 5000) break;
      if (ImperialUnits) limit *= 1.609f;
      TrackDisplayLimit[size_t(n)] = limit;
      out = Outcome::Accepted;
      break;
    }
    case Role::RouteName: {
      const QString name = vb::Trim(text).left(255);
      if (name.isEmpty()) break;
      // The name is repeated in each stop of the route, so all of them are rewritten. The walk
      // relies on PointOwner rising through the array, tracks first: it counts the track points,
      // then ends at the first owner beyond this route. With 100 track points, point 101 is stop
      // 1.
      const std::int32_t owner = RouteOwnerBase + n;
      std::int32_t p = 1;
      while (p <= PointCount && size_t(p) < PointOwner.size() && PointOwner[size_t(p)] <= RouteOwnerBase) ++p;
      const std::int32_t tracks = p - 1;
      for (; p <= PointCount && size_t(p) < PointOwner.size() && PointOwner[size_t(p)] <= owner; ++p)
        if (PointOwner[size_t(p)] == owner && size_t(p - tracks) < RouteStops.size()) RouteStops[size_t(p - tracks)].RouteName = name;
      RouteListStale = true;
      out = Outcome::Accepted;
      break;
    }
    default:
      break;
  }
  if (out == Outcome::OldText) return oldText();
  if (out == Outcome::Refused) return;
  DataModified = -1;
  if (points) {
    // Typed coordinates already stand in their cells, but a move computed a position that the
    // coordinate cells do not show yet.
    if (moved && role == Role::Move) Refresh_Row_Position(sheet, r);
    // The point ends the leg of row r and starts that of row r + 1, so both are redone. Altitude
    // and time edits need this too, as they feed length and speed. A row past the last is ignored
    // by the callee.
    Refresh_Row_Segment(sheet, r);
    Refresh_Row_Segment(sheet, r + 1);
  }
  g.Col = c;
}

void Refresh_Row_Position(TableSheet& sheet, std::int32_t r) {
  const std::int64_t p = std::int64_t(TableFirstPoint) + r - 1;
  if (p < 1 || p > PointCount || size_t(p) >= PointLat.size()) return;
  QString mode = QStringLiteral("2"), zone, lonText, latText;
  Format_Coordinates(PointLon[size_t(p)], PointLat[size_t(p)], mode, zone, lonText, latText);
  const std::int32_t k = TableView == 1 ? 1 : 2;
  FlexGridModel& g = sheet.grid;
  if (gridFormat()) {
    g.SetTextMatrix(r, k, zone);
    g.SetTextMatrix(r, k + 1, lonText);
    g.SetTextMatrix(r, k + 2, latText);
  } else {
    g.SetTextMatrix(r, k, latText);
    g.SetTextMatrix(r, k + 1, lonText);
  }
}

void Refresh_Row_Segment(TableSheet& sheet, std::int32_t r) {
  FlexGridModel& g = sheet.grid;
  if (r >= g.Rows() || r <= 1) return;
  const std::int64_t p = std::int64_t(TableFirstPoint) + r - 1;
  if (p < 2 || p > PointCount || size_t(p) >= PointLat.size()) return;
  const size_t a = size_t(p - 1), b = size_t(p);
  // No leg is worked out when either end holds -9999; the cells then keep their text.
  if (PointLat[a] == -9999 || PointLon[a] == -9999 || PointLat[b] == -9999 || PointLon[b] == -9999) return;
  const std::int32_t L = (TableView == 1 ? 5 : 8) + (gridFormat() ? 1 : 0);
  std::uint8_t flag = 0;
  double d = 0;
  const double az = Distance_And_Azimuth(PointLon[a], PointLat[a], PointLon[b], PointLat[b], flag, d);
  d = Slope_Length(d, PointAltitude[a], PointAltitude[b]);
  g.SetTextMatrix(r, L, vb::Format(d / double(LengthUnitFactor != 0 ? LengthUnitFactor : 1), QStringLiteral("0.000")));
  g.SetTextMatrix(r, L + 1, Bearing_Text(az));
  if (TableView != 1) return;
  // The times become doubles before the subtraction, so a point earlier than its predecessor
  // cannot wrap around. Equal times give speed 0 instead of a division by zero.
  const double t = std::fabs(double(PointTime[b]) - double(PointTime[a]));
  const double v = t != 0 ? d / t : 0;
  QString speed;
  // v is in metres per second. With imperial units the length unit picks knots or miles per hour:
  // 10 m/s shows as 19.44 or 22.37, and as 36.00 in the metric branch.
  if (ImperialUnits && LengthUnitName == txt(65)) speed = vb::Format(v * 3.6 / 1.852, QStringLiteral("0.00")) + txt(57);
  else if (ImperialUnits) speed = vb::Format(v * 3.6 / 1.609344, QStringLiteral("0.00")) + txt(58);
  else speed = vb::Format(v * 3.6, QStringLiteral("0.00")) + txt(59);
  g.SetTextMatrix(r, L + 2, speed);
}
