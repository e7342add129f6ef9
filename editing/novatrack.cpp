/*
 * Edits one segment of a track or route, the stretch between two neighbouring points, in a modal
 * window. The caller leaves the index of the segment's second point in DialogValue2; Load copies
 * both points and their track or route data into the model, and the window shows the model's
 * texts. When a box is left, commitField hands its text to the model, which measures again or
 * moves the second point. The document's arrays are written in OK, after an undo snapshot unless
 * DialogIndex says to skip it. OK and Cancel both set DialogIndex back to 0 for the next caller.
 */
#include "editing/novatrack.h"
#include "editing/position_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTimeZone>
#include <cmath>

#include "core/coordinates.h"
#include "core/dates.h"
#include "core/dialog_slots.h"
#include "core/geodesic.h"
#include "core/program_state.h"
#include "core/text.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "core/variables.h"
#include "core/main_window.h"
#include "editing/editing_window.h"
#include "editing/novoway.h"
#include "editing/trackview.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/vb.h"
#include "render/display_class.h"
#include "settings/coordinate_fields.h"

namespace {

// The unit is recognised by its display text: unless AltitudeUnitName equals UI_Text(60) exactly,
// typed altitudes are converted from feet.
bool metres() { return AltitudeUnitName == UI_Text(60); }

// Tries the user's locale first and the C locale second, so where the comma is the decimal sign
// both "12,5" and "12.5" give 12.5. Infinity and NaN are refused. The value is overwritten even on
// failure, so callers must test the result before using it.
bool readNumber(const QString& text, double& value) {
  bool ok = false;
  const QString t = text.trimmed();
  value = QLocale().toDouble(t, &ok);
  if (!ok) value = QLocale::c().toDouble(t, &ok);
  return ok && std::isfinite(value);
}

// The coordinate format a bearing is written and read in.
QString bearingFormat() {
  // Values of BearingFormat other than 1 and 2 mean decimal degrees, which Leave_Azimuth relies on
  // when it reads such a bearing as a plain number.
  return BearingFormat == 1 ? QStringLiteral("dd mm'") : BearingFormat == 2 ? QStringLiteral("dd mm'ss''") : QStringLiteral("dd.ddddd");
}

// Sets CoordinateFormat (and keeps the main window's read-out quiet) for one call.
class FormatFor {
 public:
  // CoordinateFormat is shared by the whole program, so it must be put back on each way out of a
  // scope. The members are built before this body runs and destroyed after the destructor's body,
  // so quiet_ is in force during both assignments.
  explicit FormatFor(const QString& format) : saved_(CoordinateFormat) { CoordinateFormat = format; }
  ~FormatFor() { CoordinateFormat = saved_; }

 private:
  QString saved_;
  QuietCoordinateReadout quiet_;
};

// Points are numbered from 1 to PointCount. The second test guards the index itself, should the
// owner array be shorter than the count.
bool validPoint(std::int32_t i) { return i >= 1 && i <= PointCount && size_t(i) < PointOwner.size(); }

// Route points lie at the end of the point arrays and their records are numbered from 1 in the
// same order. With 100 points, 10 of them in routes, point 91 has record 1 and point 100 has
// record 10.
std::int32_t recordIndex(std::int32_t point, std::int32_t routePoints) { return point - (PointCount - routePoints); }

// Gives null for a point that has no record, for instance one before the route points, so callers
// test the result before using it. The pointer leads into RouteStops itself, and writing through
// it changes the document.
RouteStopInfo* recordOf(std::int32_t point, std::int32_t routePoints) {
  const std::int32_t r = recordIndex(point, routePoints);
  return r >= 1 && size_t(r) < RouteStops.size() ? &RouteStops[size_t(r)] : nullptr;
}

}  // namespace

// The sign is dropped and days appear only when there are any: 90061 seconds give "01  01:01:01",
// 3661 seconds give "01:01:01".
QString Interval_Text(std::int64_t s) {
  if (s < 0) s = -s;
  const std::int64_t days = s / 86400, rest = s % 86400;
  const QString clock = QString::asprintf("%02d:%02d:%02d", int(rest / 3600), int(rest / 60 % 60), int(rest % 60));
  return days > 0 ? QString::asprintf("%02lld  ", static_cast<long long>(days)) + clock : clock;
}

// ---------------------------------------------------------------------------------------------
// Loading

bool TrackDialogModel::Load() {
  // t is the end of the segment and t - 1 its start, so t must be at least 2 and both points must
  // have the same owner. Owners of 0 or less cannot be edited.
  t = DialogValue2;
  if (!validPoint(t) || t < 2 || PointOwner[size_t(t)] != PointOwner[size_t(t - 1)] || PointOwner[size_t(t)] <= 0) return false;
  bringToFront = sendToBack = false;
  name.clear();
  TrackListChanged = -1;
  gridFormat = CoordinateFormat == QLatin1String("UTM");
  owner = PointOwner[size_t(t)];
  route = owner > RouteOwnerBase;
  // The slot after the last point gets owner 0, so that it counts as part of no track or route.
  if (size_t(PointCount) + 1 < PointOwner.size()) PointOwner[size_t(PointCount) + 1] = 0;
  // The points of one owner lie side by side, so walking both ways from t finds the whole track or
  // route. Both loops stop at the ends of the point range.
  first = t;
  while (first > 1 && PointOwner[size_t(first - 1)] == owner) --first;
  last = t;
  while (last < PointCount && PointOwner[size_t(last + 1)] == owner) ++last;
  if (!route) {
    // A track number without an entry in the track tables gets stand-by values here, and OK then
    // writes only its points.
    if (owner >= 1 && owner <= TrackCount) {
      style = TrackStyle[size_t(owner)];
      colour = TrackColour[size_t(owner)];
      limit = TrackDisplayLimit[size_t(owner)];
      name = TrackName[size_t(owner)];
    } else {
      style = 1, colour = 0, limit = 0;
      name = AlwaysNameTracks ? UI_Text(6) : QString();
    }
    name = name.trimmed();
    // Time 0 means that the point has no time. Otherwise the count is moved to the Unix epoch and
    // the offset is subtracted, so an offset of 180 shows a time three hours earlier than UTC.
    // Formatting in UTC keeps the computer's own zone from being applied on top.
    const std::int32_t when = PointTime[size_t(t)];
    dateText = when == 0 ? QStringLiteral("00/00/00 00:00:00")
                         : QLocale().toString(QDateTime::fromSecsSinceEpoch(GpsEpochUnix + qint64(when) - qint64(UtcOffsetMinutes) * 60, QTimeZone::utc()),
                                              QStringLiteral("dd/MMM/yyyy   hh:mm:ss"));
    numberText = QString::number(owner);
  } else {
    // Counting back from the last point works because route points form the tail of the arrays.
    // recordOf needs this count, so it must be known before the records are fetched.
    routePoints = 0;
    for (std::int32_t i = PointCount; i >= 1 && PointOwner[size_t(i)] > RouteOwnerBase; --i) ++routePoints;
    // Slot 0 holds the start of the segment, point t - 1, and slot 1 its end, point t. The arrays
    // lat, lon, alt, time and record all keep this order.
    for (int k = 0; k < 2; ++k) {
      const std::int32_t p = t - 1 + k;
      if (const RouteStopInfo* r = recordOf(p, routePoints)) record[size_t(k)] = *r;
      time[size_t(k)] = PointTime[size_t(p)];
    }
    name = record[0].RouteName.trimmed();
    numberText = QString::number(owner - RouteOwnerBase);
    const RouteStopInfo* s = recordOf(first, routePoints);
    const RouteStopInfo* e = recordOf(last, routePoints);
    startText = s ? s->Name : QString();
    endText = e ? e->Name : QString();
  }
  // Segments are numbered from 1: the one between the first and second points has t equal to first
  // + 1.
  segmentText = QString::number(t - first);
  pointsText = QString::number(last - first + 1);
  for (int k = 0; k < 2; ++k) {
    const size_t p = size_t(t - 1 + k);
    lat[size_t(k)] = PointLat[p];
    lon[size_t(k)] = PointLon[p];
    alt[size_t(k)] = PointAltitude[p];
  }
  // The measures come first because Refresh works out the speed from the length they set.
  Mostra_Medidas();
  Refresh();
  // The selection is emptied only once loading has succeeded; a refused segment leaves it as it
  // was.
  SelectedPointCount = 0;
  SelectedWaypointCount = 0;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Measures

void TrackDialogModel::Mostra_Medidas() {
  // The length follows the slope: a horizontal distance of 40 m and an altitude difference of 30 m
  // give 50 m. Distances and altitudes are kept in metres and LengthUnitFactor is applied only for
  // the text. Coordinate and altitude texts are not touched, so this can run while the user is
  // still filling in boxes.
  std::uint8_t gridFlag = 0;
  double distance = 0;
  azimuth = Distance_And_Azimuth(lon[0], lat[0], lon[1], lat[1], gridFlag, distance);
  length = distance;
  const double d = std::fabs(double(alt[0]) - double(alt[1]));
  if (d > 0) length = std::sqrt(distance * distance + d * d);
  lengthText = vb::Format(length / LengthUnitFactor, QStringLiteral("0.000"));
  FormatFor bearing(bearingFormat());
  QString mode = QStringLiteral("3"), zone, lonT, latT;
  Format_Coordinates(azimuth, 0, mode, zone, lonT, latT);
  azimuthText = lonT;
}

// Rewrites the altitude, position and speed texts from the stored numbers, replacing what was
// typed. It does not set the length or azimuth text; Mostra_Medidas does that.
void TrackDialogModel::Refresh() {
  for (int k = 0; k < 2; ++k) altText[size_t(k)] = Altitude_Text(alt[size_t(k)]);
  std::uint8_t gridFlag = 0;
  double distance = 0;
  Distance_And_Azimuth(lon[0], lat[0], lon[1], lat[1], gridFlag, distance);
  azimuthCaption = UI_Text(gridFlag ? 747 : 730);
  // For a route the two position boxes carry the stop's name and comment instead of coordinates.
  // Nothing may parse them as a position, which is why Leave_Coordinates turns routes away.
  if (route) {
    for (int k = 0; k < 2; ++k) {
      zoneText[size_t(k)].clear();
      latText[size_t(k)] = record[size_t(k)].Name;
      lonText[size_t(k)] = record[size_t(k)].Comment.trimmed();
    }
    return;
  }
  Velocidade(length);
  for (int k = 0; k < 2; ++k) {
    QString mode = QStringLiteral("2");
    // The format stays the same here; the object is wanted for the quiet read-out it brings.
    FormatFor quiet(CoordinateFormat);
    Format_Coordinates(lon[size_t(k)], lat[size_t(k)], mode, zoneText[size_t(k)], lonText[size_t(k)], latText[size_t(k)]);
  }
}

// Expects the segment length in metres and the range first to last already found by Load. It fills
// the interval and speed of the segment and the time span of the whole track.
void TrackDialogModel::Velocidade(double segmentLength) {
  if (route || !validPoint(t)) return;
  std::int32_t lo = 0, hi = 0;
  // The span runs from the earliest to the latest time, whatever the order of the points. Points
  // without a time are skipped, as a 0 would otherwise become the earliest time; a track with no
  // times at all shows 00:00:00.
  for (std::int32_t i = first; i <= last; ++i) {
    const std::int32_t when = PointTime[size_t(i)];
    if (when < 1) continue;
    if (lo == 0 || when < lo) lo = when;
    if (hi == 0 || when > hi) hi = when;
  }
  spanText = Interval_Text(std::int64_t(hi) - lo);
  const std::int32_t a = PointTime[size_t(t - 1)], b = PointTime[size_t(t)];
  // A segment with an end without a time has neither a speed nor an interval.
  if (a == 0 || b == 0) {
    intervalText = Interval_Text(0);
    speedText.clear();
    return;
  }
  // The times may run backwards, so the interval is taken without its sign. Two points in the same
  // second get speed 0 rather than a division by zero.
  const std::int64_t seconds = std::llabs(std::int64_t(b) - a);
  intervalText = Interval_Text(seconds);
  const double v = seconds >= 1 ? segmentLength / double(seconds) : 0;
  // Metres per second become km/h: 100 m in 20 s is 5 m/s, shown as 18.0. The branches below turn
  // the same speed into 9.7 knots or 11.2 miles per hour.
  double shown = v * 3.6;
  QString unit = UI_Text(59);
  if (ImperialUnits && LengthUnitName == UI_Text(65)) {
    shown = v * 3.6 / 1.852;
    unit = UI_Text(57);
  } else if (ImperialUnits) {
    shown = v * 3.6 / 1.609344;
    unit = UI_Text(58);
  }
  // The limit is compared with the figure in the displayed unit, after conversion.
  speedText = shown > 2.5e6 ? UI_Text(45) : vb::Format(shown, QStringLiteral("0.0")) + u' ' + unit;
}

// ---------------------------------------------------------------------------------------------
// Editing

void TrackDialogModel::Leave_Coordinates(int k, const QString& zone, const QString& latitude, const QString& longitude) {
  if (k < 0 || k > 1 || route) return;
  // Leaving a box without a change must not parse its text again, since the shown digits can be
  // fewer than the stored ones and the point would shift slightly.
  if (zone == zoneText[size_t(k)] && latitude == latText[size_t(k)] && longitude == lonText[size_t(k)]) return;
  zoneText[size_t(k)] = zone;
  latText[size_t(k)] = latitude;
  lonText[size_t(k)] = longitude;
  double la = 0, lo = 0;
  // The typed texts are kept even when they do not parse, and the point stays where it was. The
  // three boxes are read together, so a position may be half typed for a while.
  if (!Parse_Coordinates(zone, latitude, longitude, la, lo)) return;
  // Written as a negated test so that NaN, which fails every comparison, is refused too. A
  // longitude of exactly 180 is outside the range.
  if (!(std::fabs(la) <= 90 && std::fabs(lo) < 180)) return;
  lat[size_t(k)] = la;
  lon[size_t(k)] = lo;
  Mostra_Medidas();
}

void TrackDialogModel::Leave_Altitude(int k, const QString& text) {
  if (k < 0 || k > 1) return;
  altText[size_t(k)] = text;
  double value = 0;
  if (!readNumber(text, value)) return;
  // Altitudes are stored in metres, so 1000 ft becomes 304.8. The conversion comes before the
  // limit, which is therefore 50000 m in either unit.
  if (!metres()) value *= 0.3048;
  if (std::fabs(value) > 50000) {
    // A value out of range is replaced by the stored altitude, whereas text that is not a number
    // returned above and stays in the box.
    altText[size_t(k)] = Altitude_Text(alt[size_t(k)]);
    return;
  }
  alt[size_t(k)] = float(value);
  Mostra_Medidas();
}

// Keeps the first point, the direction and both altitudes, and moves the second point until the
// slope has the typed length. The sign of the number is ignored. Text that is not a number, or a
// length over 1000 km, brings the measured texts back.
void TrackDialogModel::Leave_Length(const QString& text) {
  double typed = 0;
  if (!readNumber(text, typed) || std::fabs(typed * LengthUnitFactor) > 1000000) {
    Mostra_Medidas();
    return;
  }
  const double n = std::fabs(typed * LengthUnitFactor);
  std::uint8_t gridFlag = 0;
  double distance = 0;
  const double a = Distance_And_Azimuth(lon[0], lat[0], lon[1], lat[1], gridFlag, distance);
  const float d = std::fabs(alt[0] - alt[1]);
  // A slope cannot be shorter than the altitude difference between its ends, so such a length is
  // refused with a message.
  if (float(n) < d) {
    Show_Message(80, QString());
    Mostra_Medidas();
    return;
  }
  // Only the horizontal part can be laid out on the map: 50 m typed with an altitude difference of
  // 30 m moves the second point to 40 m from the first.
  const double h = d > 0 ? std::sqrt(n * n - double(d) * double(d)) : n;
  // The two variables go in as the start point and come back as the point reached, so they are
  // copied and the first point itself stays put.
  double la = lat[0], lo = lon[0];
  if (Point_At_Distance(lo, la, h, a)) {
    lat[1] = la;
    lon[1] = lo;
  } else {
    Mostra_Medidas();
  }
  Refresh();
  // The box keeps the length as it was typed, not formatted to three decimals.
  lengthText = text;
}

// Turns the second point about the first. Text that cannot be read leaves the bearing at its
// present value.
void TrackDialogModel::Leave_Azimuth(const QString& text) {
  double value = azimuth;
  if (BearingFormat == 1 || BearingFormat == 2) {
    FormatFor bearing(bearingFormat());
    QString t = text.trimmed();
    double v = 0;
    Parse_Coordinate(t, v);
    // Parse_Coordinate reports a failure by putting "erro" in its text argument, so a copy of the
    // typed text is handed over.
    if (t != QLatin1String("erro")) value = v;
  } else {
    double v = 0;
    if (readNumber(text, v)) value = v;
  }
  azimuth = value;
  azimuthText = text;
  // Bearings beyond 360 degrees in either direction move no point.
  if (std::fabs(value) > 360) return;
  std::uint8_t gridFlag = 0;
  double distance = 0;
  // The present horizontal distance is measured again and reused, so only the direction changes.
  // The altitudes stay as well, and with them the slope length, whose text is kept.
  Distance_And_Azimuth(lon[0], lat[0], lon[1], lat[1], gridFlag, distance);
  double la = lat[0], lo = lon[0];
  if (Point_At_Distance(lo, la, distance, value)) {
    lat[1] = la;
    lon[1] = lo;
  }
  const QString kept = lengthText;
  Refresh();
  lengthText = kept;
  azimuthText = text;
}

// Commas are taken out of the name, and a route name is cut to 20 characters, the same limit the
// name box has. commitField puts the result back in the box.
void TrackDialogModel::Leave_Name(const QString& text) {
  QString n = text;
  n.remove(u',');
  if (route && !n.isEmpty()) n = n.left(20);
  name = n;
}

// A colour of 0 or less, or a style outside 1 to 32, leaves that default as it was. The defaults
// change at once and Cancel does not bring them back.
void TrackDialogModel::Set_As_Default() {
  if (colour > 0) DefaultTrackColor = colour;
  if (style > 0 && style <= 32) DefaultTrackStyle = std::int16_t(style);
}

void TrackDialogModel::Default_Style() {
  style = DefaultTrackStyle;
  colour = DefaultTrackColor;
}

// Ticking also gives this track the default style and colour in the model; unticking changes only
// the shared flag.
void TrackDialogModel::Lock(bool ticked) {
  DefaultTrackLock = ticked ? 1 : 0;
  if (ticked) Default_Style();
}

// Works as a switch: a second press withdraws the request. Front and back exclude each other, and
// the move itself waits for OK.
void TrackDialogModel::Bring_To_Front() {
  bringToFront = !bringToFront;
  if (bringToFront) sendToBack = false;
}

void TrackDialogModel::Send_To_Back() {
  sendToBack = !sendToBack;
  if (sendToBack) bringToFront = false;
}

// Lends the stop to the waypoint dialog through the shared Dialog variables and copies the answer
// back to the model. The document is not changed until OK.
void TrackDialogModel::Edit_Route_Point(int k) {
  if (!route || k < 0 || k > 1) return;
  RouteStopInfo& r = record[size_t(k)];
  DialogComment = r.Comment;
  DialogName = r.Name;
  DialogReal = {lat[size_t(k)], lon[size_t(k)]};
  DialogStyle = r.Display;
  // A stop with symbol 0 is offered to the dialog as symbol 48.
  DialogValue2 = r.Symbol == 0 ? 48 : r.Symbol;
  DialogAltitude = alt[size_t(k)];
  DialogValue = time[size_t(k)];
  DialogIndex = 0;
  DialogMode = 5;
  DialogText = QStringLiteral("0");
  Editing_Window().Open_Waypoint_Dialog(4);
  // DialogValue2 comes back as 99999 when the answer is not to be taken over; otherwise it holds
  // the chosen symbol. A symbol outside 1 to 32767 is dropped, as the field has 16 bits.
  if (DialogValue2 != 99999) {
    r.Name = DialogName;
    r.Comment = Get_First_Line(DialogComment);
    lat[size_t(k)] = DialogReal[0];
    lon[size_t(k)] = DialogReal[1];
    r.Display = DialogStyle;
    if (DialogValue2 >= 1 && DialogValue2 <= 32767) r.Symbol = std::int16_t(DialogValue2);
    alt[size_t(k)] = DialogAltitude;
    time[size_t(k)] = DialogValue;
  }
  // The dialog used this variable for the symbol, so the point index is put back.
  DialogValue2 = t;
  Refresh();
}

void TrackDialogModel::OK() {
  // The point arrays are checked again before writing: if t no longer belongs to the loaded track
  // or route, nothing is written and the call ends like Cancel.
  if (!validPoint(t) || PointOwner[size_t(t)] != owner) {
    Cancel();
    return;
  }
  // Only a value that differs is written, and only then is the document modified.
  bool changed = false;
  auto put = [&changed](auto& field, const auto& value) {
    if (field == value) return;
    field = value;
    changed = true;
  };
  if (!route) {
    // The snapshot has to be taken before the first write. With DialogIndex not 0 it is left out,
    // so that the edit does not add a second undo step to the caller's.
    if (DialogIndex == 0) {
      // A reordering, or a style of 19 or more before or after the edit, saves the whole range of
      // points; other edits save just what belongs to point t.
      const bool areas = (owner >= 1 && owner <= TrackCount && TrackStyle[size_t(owner)] >= 19) || style >= 19;
      if (areas || bringToFront || sendToBack)
        Save_Track_Undo(4, 1, PointCount);
      else
        Save_Track_Undo(3, t, routePoints);
    }
    for (int k = 0; k < 2; ++k) {
      const size_t p = size_t(t - 1 + k);
      put(PointLat[p], lat[size_t(k)]);
      put(PointLon[p], lon[size_t(k)]);
      put(PointAltitude[p], alt[size_t(k)]);
    }
    if (owner >= 1 && owner <= TrackCount) {
      put(TrackName[size_t(owner)], name);
      if (style >= 0 && style <= 32) put(TrackStyle[size_t(owner)], std::int16_t(style));
      put(TrackColour[size_t(owner)], colour);
      put(TrackDisplayLimit[size_t(owner)], limit);
    }
    if (bringToFront || sendToBack) {
      // A move counts as a change by itself, even when no value differs.
      changed = true;
      // The start of the track is looked up in the arrays, and the move comes after the writes
      // above because it may shift the points they address.
      std::int32_t f = t;
      while (f > 1 && PointOwner[size_t(f - 1)] == owner) --f;
      if (size_t(PointCount) + 1 < PointOwner.size()) PointOwner[size_t(PointCount) + 1] = 0;
      Move_Track(f, bringToFront ? PointCount + 1 : 1, false);
    }
  } else {
    if (DialogIndex == 0) Save_Track_Undo(3, t, routePoints);
    for (int k = 0; k < 2; ++k) {
      const std::int32_t p = t - 1 + k;
      put(PointLat[size_t(p)], lat[size_t(k)]);
      put(PointLon[size_t(p)], lon[size_t(k)]);
      put(PointAltitude[size_t(p)], alt[size_t(k)]);
      if (RouteStopInfo* r = recordOf(p, routePoints)) put(*r, record[size_t(k)]);
    }
    // Each stop record carries the route's name, so it is written to all of them. This must follow
    // the loop above, whose copied records still hold the old name and would put it back at two
    // stops.
    for (std::int32_t p = first; p <= last; ++p)
      if (RouteStopInfo* r = recordOf(p, routePoints)) put(r->RouteName, name);
    // Times are written for routes only, since the waypoint dialog can change them; a track's
    // times are just displayed.
    for (int k = 0; k < 2; ++k) put(PointTime[size_t(t - 1 + k)], time[size_t(k)]);
  }
  if (changed) DataModified = -1;
  DialogIndex = 0;
}

// There is nothing to undo in the document, because the edits so far live in the model.
void TrackDialogModel::Cancel() { DialogIndex = 0; }

// ---------------------------------------------------------------------------------------------
// The window

novatrack::novatrack(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("novatrack"));
  // A caller that sets DialogIndex to 1 gets the name box focused and selected, and the two
  // reorder buttons disabled.
  const bool callerSnapshot = DialogIndex == 1;
  // The window is built even when loading fails; Show_Track_Dialog tests the flag before showing
  // it.
  loaded = model.Load();
  const bool route = model.route;
  auto* top = new QGridLayout(this);

  // Builds the box for one end of the segment and hands its widgets back through the reference
  // parameters. "second" is the latitude box and "upper" the longitude box, whatever row they land
  // in.
  auto pointFrame = [this, route](int k, QLineEdit*& zone, QLineEdit*& second, QLineEdit*& upper, QLineEdit*& altitude,
                                  QLabel*& unit) {
    auto* frame = new QGroupBox(UI_Text(route ? 737 + k : 741 + k), this);
    auto* g = new QGridLayout(frame);
    ZoneLabel[size_t(k)] = new QLabel(UI_Text(49), frame);
    zone = new QLineEdit(frame);
    zone->setMaxLength(4);
    Label23[size_t(k)] = new QLabel(UI_Text(26), frame);
    Label24[size_t(k)] = new QLabel(UI_Text(27), frame);
    Label22[size_t(k)] = new QLabel(UI_Text(30), frame);
    second = new QLineEdit(frame);
    upper = new QLineEdit(frame);
    // Wide enough for the longest position text, degrees, minutes and seconds with decimals.
    for (QLineEdit* e : {second, upper}) e->setMinimumWidth(Position_Box_Width(*e));
    altitude = new QLineEdit(frame);
    unit = new QLabel(AltitudeUnitName, frame);
    Command6[size_t(k)] = new QPushButton(QStringLiteral("W"), frame);
    // The result tells whether a grid format is in use; only then are the zone widgets shown.
    const bool grid = Set_Coordinate_Captions(Label23[size_t(k)], Label24[size_t(k)]);
    ZoneLabel[size_t(k)]->setVisible(grid);
    zone->setVisible(grid);
    g->addWidget(ZoneLabel[size_t(k)], 0, 0);
    g->addWidget(zone, 0, 1);
    // Latitude first in the degree formats.
    const int latRow = grid ? 2 : 1, lonRow = grid ? 1 : 2;
    g->addWidget(Label23[size_t(k)], latRow, 0);
    g->addWidget(second, latRow, 1, 1, 2);
    g->addWidget(Label24[size_t(k)], lonRow, 0);
    g->addWidget(upper, lonRow, 1, 1, 2);
    g->addWidget(Label22[size_t(k)], 3, 0);
    g->addWidget(altitude, 3, 1);
    g->addWidget(unit, 3, 2);
    g->addWidget(Command6[size_t(k)], 4, 2);
    // A route stop is edited through the W button alone, so its boxes are disabled. For tracks the
    // button is hidden and the boxes are used.
    if (route) {
      Label23[size_t(k)]->setText(UI_Text(756));
      Label24[size_t(k)]->setText(UI_Text(755));
      for (QLineEdit* e : {zone, second, upper, altitude}) e->setEnabled(false);
    } else {
      Command6[size_t(k)]->hide();
    }
    return frame;
  };
  Frame1 = pointFrame(0, Text1, Text2, Text3, Text9, Label21);
  Frame2 = pointFrame(1, Text4, Text5, Text6, Text10, Label15);

  auto* measures = new QGridLayout;
  Label4 = new QLabel(this);
  Text8 = new QLineEdit(this);
  Text7 = new QLineEdit(this);
  Label1 = new QLabel(LengthUnitName, this);
  measures->addWidget(new QLabel(UI_Text(282), this), 0, 0);
  measures->addWidget(Text7, 0, 1);
  measures->addWidget(Label1, 0, 2);
  measures->addWidget(Label4, 1, 0);
  measures->addWidget(Text8, 1, 1);
  auto pair = [this, measures](int row, QLabel*& caption, QLabel*& value, const QString& text) {
    caption = new QLabel(text, this);
    value = new QLabel(this);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    measures->addWidget(caption, row, 0);
    measures->addWidget(value, row, 1, 1, 2);
  };
  pair(2, Label7, Label10, UI_Text(36));
  pair(3, Label8, Label11, UI_Text(600));
  pair(4, Label5, Label12, UI_Text(route ? 9 : 6) + QStringLiteral(" #"));
  pair(5, Label6, Label13, UI_Text(731));
  pair(6, Label18, Label17, UI_Text(15));
  pair(7, Label20, Label14, UI_Text(route ? 735 : 706));
  pair(8, Label16, Label19, UI_Text(route ? 734 : 338));
  if (route) {
    for (QLabel* l : {Label7, Label10, Label8, Label11}) l->hide();
  }

  Frame5 = new QGroupBox(UI_Text(route ? 736 : 740), this);
  auto* nameBox = new QHBoxLayout(Frame5);
  Text11 = new QLineEdit(Frame5);
  Text11->setMaxLength(route ? 20 : 255);
  nameBox->addWidget(Text11);

  Frame3 = new QGroupBox(UI_Text(739), this);
  auto* styleBox = new QGridLayout(Frame3);
  Check1 = new QCheckBox(UI_Text(1425), Frame3);
  Check1->setToolTip(UI_Text(1426));
  Combo2 = new QComboBox(Frame3);
  // The call takes the limit by reference and can change it, as the handler of the list further
  // down shows, so it works on a copy.
  float limit = model.limit;
  Select_Display_Class(0, limit, Combo2);
  Select_Display_Class(1, limit, Combo2);
  Command5 = new QPushButton(Frame3);
  Command5->setToolTip(UI_Text(494));
  Command5->setIconSize(QSize(TrackSampleWidth, TrackSampleHeight));
  Command4 = new QPushButton(UI_Text(751), Frame3);
  Command4->setToolTip(UI_Text(732));
  styleBox->addWidget(Combo2, 0, 0, 1, 3);
  styleBox->addWidget(Check1, 1, 0);
  styleBox->addWidget(Command5, 1, 1);
  styleBox->addWidget(Command4, 1, 2);
  TrackView1 = new TrackView(this);
  Command7 = new QPushButton(UI_Text(743), this);
  Command7->setToolTip(UI_Text(743));
  Command8 = new QPushButton(UI_Text(744), this);
  Command8->setToolTip(UI_Text(744));
  Command1 = new QPushButton(UI_Text(22), this);
  Command1->setDefault(true);
  Command2 = new QPushButton(UI_Text(23), this);

  auto* left = new QVBoxLayout;
  left->addWidget(Frame1);
  left->addWidget(Frame2);
  left->addLayout(measures);
  left->addWidget(Frame5);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(Frame3);
  right->addWidget(TrackView1, 1);
  auto* reorder = new QHBoxLayout;
  reorder->addWidget(Command7);
  reorder->addWidget(Command8);
  right->addLayout(reorder);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  top->addLayout(left, 0, 0);
  top->addLayout(right, 0, 1);
  top->addLayout(buttons, 1, 0, 1, 2);
  if (route)
    for (QWidget* w : {static_cast<QWidget*>(Frame3), static_cast<QWidget*>(TrackView1), static_cast<QWidget*>(Command7),
                       static_cast<QWidget*>(Command8)})
      w->hide();

  Command5->setIcon(QIcon(TrackView1->tImage(DefaultTrackColor, DefaultTrackStyle)));
  Check1->setChecked(DefaultTrackLock != 0);
  if (!route) {
    TrackView1->setTcor(model.colour);
    TrackView1->setTtipo(model.style);
  }
  Text11->setText(model.name);
  showTexts();
  if (callerSnapshot) {
    Text11->setFocus();
    Text11->selectAll();
    Command7->setEnabled(false);
    Command8->setEnabled(false);
  }

  for (QLineEdit* e : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10, Text11})
    connect(e, &QLineEdit::editingFinished, this, [this, e] { commitField(e); });
  connect(Combo2, &QComboBox::activated, this, [this] {
    float l = 0;
    Select_Display_Class(2, l, Combo2);
    model.Class_Chosen(l);
  });
  connect(TrackView1, &TrackView::ListClick, this, [this] { model.List_Click(TrackView1->Tcor(), TrackView1->Ttipo()); });
  connect(TrackView1, &TrackView::ColorButtonClick, this, [this] { model.Color_Button(TrackView1->Tcor()); });
  // A cancelled colour dialog returns no value, and the model and the view keep their colour.
  connect(TrackView1, &TrackView::OpenColorWindow, this, [this] {
    ColourDialogRequest request;
    request.title = UI_Text(733);
    request.colour = std::uint32_t(model.colour);
    request.fullOpen = true;
    request.preventFullOpen = true;
    if (const std::optional<std::uint32_t> c = Current_Dialogs().Colour_Dialog(request)) {
      model.colour = std::int32_t(*c);
      TrackView1->setTcor(model.colour);
      TrackView1->setTtipo(model.style);
    }
  });
  auto defaults = [this] {
    model.Default_Style();
    TrackView1->setTcor(model.colour);
    TrackView1->setTtipo(model.style);
  };
  connect(Command5, &QPushButton::clicked, this, defaults);
  connect(Command4, &QPushButton::clicked, this, [this] {
    model.Set_As_Default();
    Command5->setIcon(QIcon(TrackView1->tImage(DefaultTrackColor, DefaultTrackStyle)));
  });
  // The clicked signal comes from the user alone, so setting the box by program does not apply the
  // defaults to the track.
  connect(Check1, &QCheckBox::clicked, this, [this](bool on) {
    model.Lock(on);
    if (on) {
      TrackView1->setTcor(model.colour);
      TrackView1->setTtipo(model.style);
    }
  });
  connect(Command7, &QPushButton::clicked, this, [this] {
    model.Bring_To_Front();
    showReorder();
  });
  connect(Command8, &QPushButton::clicked, this, [this] {
    model.Send_To_Back();
    showReorder();
  });
  for (int k = 0; k < 2; ++k)
    connect(Command6[size_t(k)], &QPushButton::clicked, this, [this, k] {
      model.Edit_Route_Point(k);
      showTexts();
    });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { reject(); });
}

// The greyed caption marks a pending move. Both buttons are restyled each time, since switching
// one on switches the other off.
void novatrack::showReorder() {
  Command7->setStyleSheet(model.bringToFront ? QStringLiteral("color: palette(mid)") : QString());
  Command8->setStyleSheet(model.sendToBack ? QStringLiteral("color: palette(mid)") : QString());
  Command7->setDown(false);
}

// Copies the model to the widgets and overwrites what is typed there. For a route the last two
// rows show the first and last stop names instead of the time interval and span.
void novatrack::showTexts() {
  const std::array<QLineEdit*, 2> zone{Text1, Text4}, second{Text2, Text5}, upper{Text3, Text6}, altitude{Text9, Text10};
  for (size_t k = 0; k < 2; ++k) {
    zone[k]->setText(model.zoneText[k]);
    second[k]->setText(model.latText[k]);
    upper[k]->setText(model.lonText[k]);
    altitude[k]->setText(model.altText[k]);
  }
  Text7->setText(model.lengthText);
  Text8->setText(model.azimuthText);
  Label4->setText(model.azimuthCaption);
  Label10->setText(model.speedText);
  Label11->setText(model.dateText);
  Label12->setText(model.numberText);
  Label13->setText(model.segmentText);
  Label17->setText(model.pointsText);
  Label14->setText(model.route ? model.startText : model.intervalText);
  Label19->setText(model.route ? model.endText : model.spanText);
}

// A field that has the focus ends its editing as the window is taken down, when there is no
// dialog left to take its text.
novatrack::~novatrack() {
  for (QLineEdit* e : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10, Text11})
    if (e) e->disconnect(this);
}

// Passes a box to the model method that handles it and then shows what the model made of it. A
// null pointer or an unknown widget does nothing.
void novatrack::commitField(QWidget* w) {
  if (!w) return;
  if (w == Text1 || w == Text2 || w == Text3) model.Leave_Coordinates(0, Text1->text(), Text2->text(), Text3->text());
  else if (w == Text4 || w == Text5 || w == Text6) model.Leave_Coordinates(1, Text4->text(), Text5->text(), Text6->text());
  else if (w == Text9) model.Leave_Altitude(0, Text9->text());
  else if (w == Text10) model.Leave_Altitude(1, Text10->text());
  else if (w == Text7) model.Leave_Length(Text7->text());
  else if (w == Text8) model.Leave_Azimuth(Text8->text());
  else if (w == Text11) {
    model.Leave_Name(Text11->text());
    Text11->setText(model.name);
    return;
  } else {
    return;
  }
  // Coordinates and altitudes only measure again; the texts of the other boxes stay.
  const bool measureOnly = w != Text7 && w != Text8;
  // The altitude boxes are written back because the model may have restored a refused value. A new
  // length or azimuth moves the second point, so there the texts are all shown again.
  if (measureOnly) {
    Text7->setText(model.lengthText);
    Text8->setText(model.azimuthText);
    Text9->setText(model.altText[0]);
    Text10->setText(model.altText[1]);
  } else {
    showTexts();
  }
}

void novatrack::Command1_Click() {
  // The focused box may not have reported its last text, for example where clicking a button does
  // not take the focus, so it is committed before the model is saved.
  commitField(focusWidget());
  model.OK();
  ok_ = true;
  accept();
}

// Escape, the close button of the window and the Cancel button all end here, so DialogIndex is
// reset however the window is dismissed.
void novatrack::reject() {
  if (!ok_) model.Cancel();
  QDialog::reject();
}

// Expects DialogValue2 and DialogIndex to be set by the caller, and returns when the modal window
// is closed.
void Show_Track_Dialog(const QString& tag, const QString& caption) {
  QWidget* owner = Main_Window().Owner();
  novatrack dialog(owner);
  if (!dialog.loaded) {
    // Neither OK nor Cancel has run for a refused segment, so the variable is reset here.
    DialogIndex = 0;
    return;
  }
  dialog.setProperty("Tag", tag);
  if (!caption.isEmpty()) dialog.setWindowTitle(caption);
  Current_Dialogs().Modal_Window(dialog);
}
