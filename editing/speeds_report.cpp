/*
 * Derives lengths, times and speeds from the point arrays, for one point's record and for a text
 * report on one track. Both find the whole track by walking outwards over equal owners, and both
 * take a segment as the step from point p - 1 to p, with the first point of a track standing for
 * the segment after it. A time of 0 means untimed and yields a zero interval and speed. Totals for
 * the point record are cached for one track, and Forget_Track_Measures must be called when point
 * data changes.
 */
#include "editing/speeds_report.h"

#include <QApplication>
#include <cmath>

#include "core/windows.h"
#include "core/data.h"
#include "core/dates.h"
#include "core/geodesic.h"
#include "core/program_state.h"
#include "core/report_text.h"
#include "editing/editing_window.h"
#include "platform/vb.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "core/variables.h"
#include "render/map_view.h"

namespace {

// Returns 0 outside the array, so a look at a neighbour past either end reads as a change of
// owner.
std::int32_t owner(std::int32_t i) {
  return i >= 0 && std::size_t(i) < PointOwner.size() ? PointOwner[std::size_t(i)] : 0;
}

constexpr std::int32_t kMaxInterval = 2592000;  // 30 days

// Seconds between two points; 0 when either has no time.
std::int64_t interval(std::int32_t a, std::int32_t b) {
  const std::int32_t ta = PointTime[std::size_t(a)], tb = PointTime[std::size_t(b)];
  if (ta == 0 || tb == 0) return 0;
  // Widened to 64 bits before subtracting, and absolute, so points stored in reverse time order
  // still give a positive interval.
  return std::llabs(std::int64_t(ta) - tb);
}

// The initial -1 values match no real track, so an empty cache cannot be taken for a result.
struct TrackMeasures {
  std::int32_t first = -1, last = -1, count = -1;
  double length = 0;
  std::int32_t duration = 0;
};
TrackMeasures g_cache;

void measure(std::int32_t first, std::int32_t last, double& length, std::int32_t& duration) {
  // The key holds just the range and the point count. Moving a point or editing its time or
  // altitude changes neither, which is why the cache has to be dropped explicitly.
  if (g_cache.first == first && g_cache.last == last && g_cache.count == PointCount) {
    length = g_cache.length;
    duration = g_cache.duration;
    return;
  }
  length = 0;
  std::int32_t earliest = 0, latest = 0;
  for (std::int32_t k = first; k <= last; ++k) {
    const std::int32_t t = PointTime[std::size_t(k)];
    // Untimed points are left out of the time span but still add length. Times 100, 0 and 160 give
    // a duration of 60; with fewer than two timed points it is 0.
    if (t > 0) {
      if (earliest == 0 || t < earliest) earliest = t;
      if (t > latest) latest = t;
    }
    if (k > first) length += Segment_Length_3D(k);
  }
  duration = latest - earliest;
  g_cache = {first, last, PointCount, length, duration};
}

// Expects a in 1..PointCount and the points of a track side by side. For owners 1, 1, 2, 2, 2 and
// a = 4 it gives 3 and 5.
void trackOf(std::int32_t a, std::int32_t& first, std::int32_t& last) {
  const std::int32_t o = owner(a);
  first = a;
  while (first >= 2 && owner(first - 1) == o) --first;
  last = a;
  while (last < PointCount && owner(last + 1) == o) ++last;
}

QString speedText(double mps) {
  QString unit;
  const double v = Speed_In_Unit(mps, unit);
  if (v > 2500000) return QLatin1Char(' ') + UI_Text(45) + QLatin1Char(' ');
  return vb::Format(v, QStringLiteral("0.0")) + QLatin1Char(' ') + unit;
}

}  // namespace

void Forget_Track_Measures() { g_cache = TrackMeasures{}; }

QDateTime No_Time_Date() { return Seconds_To_DateTime(0); }

double Segment_Length_3D(std::int32_t p) {
  // Point 1 has no segment before it. The owners are not compared, so callers must make sure that
  // p - 1 and p belong to the same track.
  if (p < 2 || p > PointCount) return 0;
  double L = 0;
  Point_Distance(PointLon[std::size_t(p) - 1], PointLat[std::size_t(p) - 1], PointLon[std::size_t(p)],
                 PointLat[std::size_t(p)], L);
  const float dh = std::fabs(PointAltitude[std::size_t(p)] - PointAltitude[std::size_t(p) - 1]);
  // The altitude difference is the second leg of a right triangle: 30 m along the ground and 40 m
  // of climb give 50 m.
  if (dh > 0) L = std::sqrt(L * L + double(dh) * dh);
  return L;
}

QString Duration_Text(std::int64_t s) {
  if (s < 0) s = 0;
  // 93784 seconds split into 1 day and 7384 seconds, shown as "01  02:03:04".
  const std::int64_t days = s / 86400, rest = s % 86400;
  const QString hms = QStringLiteral("%1:%2:%3")
                          .arg(rest / 3600, 2, 10, QLatin1Char('0'))
                          .arg((rest / 60) % 60, 2, 10, QLatin1Char('0'))
                          .arg(rest % 60, 2, 10, QLatin1Char('0'));
  if (days == 0) return hms;
  return QStringLiteral("%1  ").arg(days, 2, 10, QLatin1Char('0')) + hms;
}

double Speed_In_Unit(double mps, QString& unit) {
  // Must come before the plain imperial case, which would also match. 10 m/s gives about 19.4
  // here, 22.4 in the next case and 36 in the last.
  if (ImperialUnits && LengthUnitName == UI_Text(65)) {
    unit = UI_Text(57);
    return mps * 3.6 / 1.852;
  }
  if (ImperialUnits) {
    unit = UI_Text(58);
    return mps * 3.6 / 1.609344;
  }
  unit = UI_Text(59);
  return mps * 3.6;
}

void Get_Point_Info(std::int32_t a, TrackPointInfo& info) {
  if (a < 1 || a > PointCount) return;
  // Makes point 1 differ from its predecessor, so that the test below recognises it as the start
  // of a track.
  PointOwner[0] = 0;
  // The first point of a track reports the segment after it, when there is one.
  if (owner(a) != owner(a - 1) && a < PointCount && owner(a + 1) == owner(a)) ++a;
  std::int32_t first = 0, last = 0;
  trackOf(a, first, last);
  info.FirstIndex = first;
  info.LastIndex = last;
  const std::int32_t o = owner(first);
  const bool segment = a > first;  // a single-point track has no segment
  if (o >= RouteOwnerBase) {
    const std::int32_t n = Track_Point_Count();
    // RouteStops is counted from the first route point, so the number of track points is
    // subtracted: with 100 track points, point 101 is stop 1.
    const std::int32_t r = a - n;
    info.Name = r >= 0 && std::size_t(r) < RouteStops.size() ? RouteStops[std::size_t(r)].RouteName.trimmed() : QString();
    info.PointDate = info.FirstDate = info.LastDate = No_Time_Date();
    info.Interval = 0;
    info.Duration = 0;
  } else {
    info.Name = o >= 1 && std::size_t(o) < TrackName.size() ? TrackName[std::size_t(o)] : QString();
    info.PointDate = Seconds_To_DateTime(PointTime[std::size_t(a)]);
    info.FirstDate = Seconds_To_DateTime(PointTime[std::size_t(first)]);
    info.LastDate = Seconds_To_DateTime(PointTime[std::size_t(last)]);
    const std::int64_t dt = segment ? interval(a - 1, a) : 0;
    // An interval above the limit becomes 0, which also makes the segment speed 0 further down.
    info.Interval = dt > kMaxInterval ? 0 : std::int32_t(dt);
  }
  info.PointsInTrack = last - first + 1;
  // The index a may have been moved on by one above, so the first and second points give the same
  // record; 0 is left for a track of one point.
  info.IndexInTrack = a - first;
  info.Number = o >= RouteOwnerBase ? o - RouteOwnerBase : o;
  if (segment) {
    std::uint8_t grid = 0;
    double d = 0;
    info.Bearing = float(Distance_And_Azimuth(PointLon[std::size_t(a) - 1], PointLat[std::size_t(a) - 1],
                                              PointLon[std::size_t(a)], PointLat[std::size_t(a)], grid, d));
    info.MeanAltitude = (PointAltitude[std::size_t(a) - 1] + PointAltitude[std::size_t(a)]) / 2;
    // The distance in d has no altitude leg and is not used; the length comes from the 3D
    // function.
    info.SegmentLength = float(Segment_Length_3D(a));
  } else {
    info.Bearing = 0;
    info.MeanAltitude = PointAltitude[std::size_t(a)];
    info.SegmentLength = 0;
  }
  info.SegmentSpeed = info.Interval > 0 ? info.SegmentLength / float(info.Interval) : 0;
  double length = 0;
  std::int32_t duration = 0;
  measure(first, last, length, duration);
  info.TrackLength = float(length);
  // Routes carry no times in this record, so whatever measure found is discarded and the average
  // speed is 0.
  if (o >= RouteOwnerBase) duration = 0;
  info.Duration = duration;
  // Divides by the whole time span, stops included, so this is not the mean of the segment speeds.
  info.AverageSpeed = duration > 0 ? float(length / duration) : 0;
}

void Report_Track_Speeds() {
  const std::int32_t count = std::min<std::int32_t>(SelectedPointCount, std::int32_t(SelectedPoints.size()) - 1);
  std::int32_t r = 0;
  if (count >= 1) {
    if (count < 2) {
      r = SelectedPoints[1];
    } else {
      // Among several selected points the lowest owner wins, and within it the first in the list:
      // owners 7, 3, 3 pick the second entry. Routes have higher owners than tracks, so a selected
      // track is preferred.
      std::int32_t best = 0;
      for (std::int32_t k = 1; k <= count; ++k) {
        const std::int32_t p = SelectedPoints[std::size_t(k)];
        if (p < 1 || p > PointCount) continue;
        if (r == 0 || owner(p) < best) {
          r = p;
          best = owner(p);
        }
      }
    }
  }
  if (r < 1 || r > PointCount || owner(r) >= RouteOwnerBase || owner(r) < 1) {
    Show_Message(41, QString());
    return;
  }
  PointOwner[0] = 0;
  const std::int32_t o = owner(r);
  std::int32_t first = 0, last = 0;
  trackOf(r, first, last);
  // Start values beyond the expected speeds; if no segment has a speed, both are still in place
  // after the loop and are set to 0.
  double total = 0, minimum = 2500000, maximum = -1;
  std::int32_t earliest = 0, latest = 0;
  for (std::int32_t k = first; k <= last; ++k) {
    const std::int32_t t = PointTime[std::size_t(k)];
    if (t > 0) {
      if (earliest == 0 || t < earliest) earliest = t;
      if (t > latest) latest = t;
    }
    if (k == first) continue;
    const double L = Segment_Length_3D(k);
    total += L;
    const std::int64_t dt = interval(k - 1, k);
    // Segments without time or length get 0 and stay out of the minimum and maximum, though their
    // length is in the total.
    const double v = dt > 0 ? L / double(dt) : 0;
    if (v > 0 && v < minimum) minimum = v;
    if (v > 0 && v > maximum) maximum = v;
  }
  if (minimum == 2500000) minimum = 0;
  if (maximum < 0) maximum = 0;
  const std::int64_t totalTime = std::llabs(std::int64_t(latest) - earliest);
  // The segment of r: the one after it when r starts its track.
  std::int32_t s = r;
  if (s == first && s < last) s = s + 1;
  double segLength = 0, segSpeed = 0;
  std::int64_t segTime = 0;
  if (s > first) {
    segLength = Segment_Length_3D(s);
    segTime = interval(s - 1, s);
    segSpeed = segTime > 0 ? segLength / double(segTime) : 0;
  }
  const double average = totalTime > 0 ? total / double(totalTime) : 0;
  const QString crlf = QStringLiteral("\r\n");
  QString block = QStringLiteral("** ") + UI_Text(344) + QLatin1Char(' ') +
                  (std::size_t(o) < TrackName.size() ? TrackName[std::size_t(o)] : QString()) + QStringLiteral(" **") + crlf;
  block += UI_Text(343) + QStringLiteral(": ") + speedText(average) + crlf;
  // A single selected point reports its own segment; several points report the extremes of the
  // track instead.
  if (count < 2) {
    block += UI_Text(340) + QStringLiteral(": ") + speedText(segSpeed) + crlf;
    block += UI_Text(339) + QStringLiteral(": ") + Duration_Text(segTime) + crlf;
  } else {
    block += UI_Text(342) + QStringLiteral(": ") + speedText(maximum) + crlf;
    block += UI_Text(341) + QStringLiteral(": ") + speedText(minimum) + crlf;
  }
  block += UI_Text(338) + QStringLiteral(": ") + Duration_Text(totalTime) + crlf;
  block += crlf;
  // The new block goes on top, so earlier reports remain below it in the same text.
  ReportText = block + ReportText;
  Show_Form(Form::relatorio, Show::Modal);
}

void mnuspeed_Click() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Also returns here after the message for an unsuitable selection, so the override cursor is
  // restored on that path too.
  Report_Track_Speeds();
  QApplication::restoreOverrideCursor();
  render::Map_View().Restore_Pointer();
}
