/*
 * Holds the one altitude profile in globals and moves the window through which it is seen.
 * Build_Profile_Points copies a stored track or route into the series and then asks for its
 * statistics and waypoint marks; Acrescenta_Ponto instead appends live points to a series emptied
 * by Zera_Matriz. Fitting, zooming, panning, stretching and dragging change the four view edges in
 * metres, testing them against the data extents. Build_Profile_Polygon turns the series into
 * pixels, and Profile_Readout turns a pixel back into a distance and altitude. Reading out and
 * dragging need Record_Profile_Scale to have run for the current view and chart size.
 */
#include "profile/profile_data.h"

#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/dates.h"
#include "core/geodesic.h"
#include "core/live_state.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/text.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/vb.h"
#include "profile/profile_statistics.h"
#include "render/render_state.h"

std::int32_t ProfilePointCount = 0;
// Element 0 is a placeholder, so an empty series still has one element and an upper bound of 0.
std::vector<float> ProfileDistance(1), ProfileAltitude(1);
std::int32_t ProfileFirstPoint = 0;
bool ProfileFromPoints = false;
std::int32_t ProfileTimeSpan = 0;
std::int32_t ProfileCurveColour = 0;
std::int32_t ProfileMarkCount = 0;
std::vector<float> ProfileMarkDistance(1), ProfileMarkAltitude(1);
std::vector<QString> ProfileMarkLabel(1);
float ProfileDataLength = 0, ProfileDataMinAltitude = 0, ProfileDataMaxAltitude = 0;
// The live extremes start the wrong way round, so the first altitude appended replaces them
// whatever its sign.
float ProfileLiveMinAltitude = 50000, ProfileLiveMaxAltitude = -50000;
// Top is the greater altitude and Bottom the lesser, in metres; pixel rows run the other way,
// which is why Y is measured down from the top.
double ProfileViewTop = 0, ProfileViewBottom = 0, ProfileViewRight = 0, ProfileViewLeft = 0;
double ProfileScrollTop = 0, ProfileScrollBottom = 0, ProfileScrollRight = 0, ProfileScrollLeft = 0;
float ProfileMetresPerPixelX = 0, ProfileMetresPerPixelY = 0;
bool ProfileDrawing = false, ProfileGridOn = true, ProfileMarksOn = true, ProfileReversed = false;
int ProfileChartWidth = 400, ProfileChartHeight = 200;
float ProfileReadoutDistance = 0, ProfileReadoutAltitude = 0;
void (*Profile_Redraw_Hook)(bool flag) = nullptr;

namespace {

size_t at(std::int32_t i) { return size_t(i); }
// A request made while a drawing is under way is dropped, not queued, so drawing code can call the
// view functions without starting itself again.
void redraw(bool flag) {
  if (!ProfileDrawing && Profile_Redraw_Hook) Profile_Redraw_Hook(flag);
}
// Takes the highest index, not a count: 500 gives 501 elements. Everything held before is wiped to
// zero, so this cannot be used to grow a series; Acrescenta_Ponto resizes for that.
void allocateSeries(std::int32_t upper) {
  ProfileDistance.assign(size_t(upper) + 1, 0.0f);
  ProfileAltitude.assign(size_t(upper) + 1, 0.0f);
}
void allocateMarks(std::int32_t upper) {
  ProfileMarkDistance.assign(size_t(upper) + 1, 0.0f);
  ProfileMarkAltitude.assign(size_t(upper) + 1, 0.0f);
  ProfileMarkLabel.assign(size_t(upper) + 1, QString());
}
// Height of the data's extents, not of the view; the zoom limits and the vertical bars measure
// against it.
double dataHeight() { return double(ProfileDataMaxAltitude) - ProfileDataMinAltitude; }
double viewWidth() { return ProfileViewRight - ProfileViewLeft; }
double viewHeight() { return ProfileViewTop - ProfileViewBottom; }
// Accepts the two ends in either order and counts both as inside, since a segment may run west or
// south.
bool between(double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); }

}  // namespace

// Goes back to an empty series with marks and grid switched on. The view edges become 0, so a view
// has to be set by Fit_Profile_View or Zera_Matriz before scaling means anything. No redraw is
// asked for.
void Reset_Profile() {
  ProfilePointCount = ProfileMarkCount = ProfileFirstPoint = 0;
  ProfileDataLength = ProfileDataMinAltitude = ProfileDataMaxAltitude = 0;
  allocateSeries(0);
  allocateMarks(0);
  ProfileGridOn = ProfileMarksOn = true;
  ProfileViewTop = ProfileViewBottom = ProfileViewRight = ProfileViewLeft = 0;
  ProfileDrawing = ProfileFromPoints = ProfileReversed = false;
  ProfileLiveMinAltitude = 50000, ProfileLiveMaxAltitude = -50000;
}

// ProfileFirstPoint may name any point of the wanted track or route; it is moved back to the first
// one with the same owner. The series then runs to the last neighbour with that owner, with
// distances summed from 0.
void Build_Profile_Points() {
  // Marks of an earlier series never stand on this one.
  ProfileMarkCount = 0;
  // With no points or with a live source running, the statistics and the marks are not worked out
  // and the function ends with an empty series.
  if (PointCount == 0 || Live_Source_Running()) {
    ProfilePointCount = 0;
    allocateSeries(5);
    ProfileFromPoints = false;
    return;
  }
  // Points deleted while the window was open: the walk starts from the last point.
  ProfileFirstPoint = std::clamp(ProfileFirstPoint, 1, PointCount);
  while (ProfileFirstPoint > 1 && PointOwner[at(ProfileFirstPoint - 1)] == PointOwner[at(ProfileFirstPoint)]) --ProfileFirstPoint;
  // If points 4 to 9 share an owner and ProfileFirstPoint was 6, first is now 4, last becomes 9
  // and the series has 6 points.
  const std::int32_t first = ProfileFirstPoint;
  std::int32_t last = first;
  while (last < PointCount && PointOwner[at(last + 1)] == PointOwner[at(first)]) ++last;
  ProfilePointCount = last - first + 1;
  allocateSeries(ProfilePointCount + 5);
  ProfileDistance[1] = 0;
  ProfileAltitude[1] = PointAltitude[at(first)];
  for (std::int32_t i = 2; i <= ProfilePointCount; ++i) {
    // Series index i stands for point first + i - 1. Mark_Profile_Waypoint relies on the same
    // relation to get from the series back to the stored points.
    const size_t p = at(first + i - 1);
    double step = 0;
    Point_Distance(PointLon[p - 1], PointLat[p - 1], PointLon[p], PointLat[p], step);
    ProfileDistance[size_t(i)] = ProfileDistance[size_t(i) - 1] + float(step);
    ProfileAltitude[size_t(i)] = PointAltitude[p];
  }
  // Zero means no time found yet, and points without a positive time are passed over. The span is
  // latest minus earliest whatever the order of the points, and 0 when none carries a time.
  std::int32_t earliest = 0, latest = 0;
  for (std::int32_t p = first; p <= last; ++p) {
    const std::int32_t t = PointTime[at(p)];
    if (t <= 0) continue;
    if (earliest == 0 || t < earliest) earliest = t;
    if (t > latest) latest = t;
  }
  // Owner numbers from RouteOwnerBase upwards are routes, those below are tracks; the difference
  // from the base is the route's number in the colour table.
  const std::int32_t owner = PointOwner[at(first)];
  const bool route = owner >= RouteOwnerBase;
  ProfileTimeSpan = route ? 0 : latest - earliest;
  ProfileFromPoints = true;
  // A general profile colour other than 0 wins over the track's own colour and the route's table
  // colour.
  if (ProfileColor != 0)
    ProfileCurveColour = ProfileColor;
  else if (!route)
    ProfileCurveColour = owner >= 1 && at(owner) < TrackColour.size() ? TrackColour[at(owner)] : 0;
  else
    ProfileCurveColour = std::int32_t(render::Table_Colour(owner - RouteOwnerBase));
  // Zero counts as no colour, so a track whose colour is 0 is drawn in this light grey too.
  if (ProfileCurveColour == 0) ProfileCurveColour = 0xE0E0E0;
  // Statistics and marks come last because the series must be complete: the marks are interpolated
  // from ProfileDistance and ProfileAltitude.
  Calc_Profile_Statistics();
  if (WaypointCount > 0 && ProfileWaypointDistance > 0) Find_Profile_Waypoints(first, last);
}

namespace {

// Boxes of runs of segments, widened so far that a waypoint outside a run's box cannot be
// accepted by any of its segments: an accepted foot lies within the reach of the waypoint,
// and the foot moved onto an end point within the reach of that point.
constexpr std::int32_t kRun = 256;
// Edges in degrees, with the widening already included.
struct RunBox {
  double south, north, west, east;
};

// Returns one box for each 256 segments, in order, so that the box of segment k is number (k -
// first - 1) / 256. Segment k joins points k - 1 and k, hence a run's box starts with the point
// before its first segment.
std::vector<RunBox> runBoxes(std::int32_t first, std::int32_t last, double reach) {
  std::vector<RunBox> boxes;
  const double radius = SemiMajorAxis > 0 ? SemiMajorAxis : 6378137.0;
  // Twice the reach turned into degrees of latitude, with one per cent and a trifle added against
  // rounding. A reach of 100 m on a radius of 6378137 m gives about 0.0018 degrees.
  const double latWiden = 2 * reach / (radius * kPi / 180) * 1.01 + 1e-9;
  for (std::int32_t k0 = first + 1; k0 <= last; k0 += kRun) {
    const std::int32_t k1 = std::min(last, k0 + kRun - 1);
    RunBox b{PointLat[at(k0 - 1)], PointLat[at(k0 - 1)], PointLon[at(k0 - 1)], PointLon[at(k0 - 1)]};
    for (std::int32_t k = k0; k <= k1; ++k) {
      b.south = std::min(b.south, PointLat[at(k)]), b.north = std::max(b.north, PointLat[at(k)]);
      b.west = std::min(b.west, PointLon[at(k)]), b.east = std::max(b.east, PointLon[at(k)]);
    }
    // A degree of longitude shrinks towards the poles, so the widening is worked out at the box's
    // latitude farthest from the equator: near 60 degrees it is about twice that of latitude.
    // Where the cosine is 0.01 or less, 360 degrees lets every longitude through.
    const double pole = std::max(std::fabs(b.south), std::fabs(b.north)) + latWiden;
    const double c = std::cos(std::min(pole, 90.0) * kPi / 180);
    const double lonWiden = c > 0.01 ? latWiden / c : 360;
    boxes.push_back(RunBox{b.south - latWiden, b.north + latWiden, b.west - lonWiden, b.east + lonWiden});
  }
  return boxes;
}

}  // namespace

// Gives each waypoint at most one mark, on the segment it lies nearest to, even if the track
// passes it several times. The series must already be built from the same first point, as the
// segment number is used directly as a series index.
void Find_Profile_Waypoints(std::int32_t first, std::int32_t last, bool runs) {
  ProfileMarkCount = 0;
  first = std::max(first, 1), last = std::min(last, PointCount);
  if (first > last) {
    allocateMarks(0);
    return;
  }
  double south = PointLat[at(first)], north = south, west = PointLon[at(first)], east = west;
  for (std::int32_t p = first; p <= last; ++p) {
    south = std::min(south, PointLat[at(p)]), north = std::max(north, PointLat[at(p)]);
    west = std::min(west, PointLon[at(p)]), east = std::max(east, PointLon[at(p)]);
  }
  // A first cut by one degree round the extent of the points, so that the costly walk along the
  // segments is made for nearby waypoints alone.
  south -= 1, north += 1, west -= 1, east += 1;
  std::vector<std::int32_t> candidates;
  for (std::int32_t w = 1; w <= WaypointCount; ++w) {
    const double lat = WaypointLat[at(w)], lon = WaypointLon[at(w)];
    if (lat >= south && lat <= north && lon >= west && lon <= east) candidates.push_back(w);
  }
  // One place for each candidate is enough, since none can yield more than one mark.
  allocateMarks(std::int32_t(candidates.size()));
  const double reach = ProfileWaypointDistance;
  const std::vector<RunBox> boxes = runs ? runBoxes(first, last, reach) : std::vector<RunBox>();
  for (std::int32_t w : candidates) {
    const double wlat = WaypointLat[at(w)], wlon = WaypointLon[at(w)];
    double best = 1, fx = 0, fy = 0;
    std::int32_t s = 0;
    for (std::int32_t k = first + 1; k <= last; ++k) {
      if (runs && (k - first - 1) % kRun == 0) {
        const RunBox& b = boxes[size_t((k - first - 1) / kRun)];
        if (wlat < b.south || wlat > b.north || wlon < b.west || wlon > b.east) {
          // Together with the loop's own step this lands on the first segment of the next run:
          // from first + 1 to first + 257.
          k += kRun - 1;  // none of this run's segments can take the waypoint
          continue;
        }
      }
      const double lon0 = PointLon[at(k - 1)], lat0 = PointLat[at(k - 1)], lon1 = PointLon[at(k)], lat1 = PointLat[at(k)];
      // The foot variables go in as the waypoint's position and are read afterwards as the nearest
      // place on the line, which may lie beyond the segment's ends.
      double footX = wlon, footY = float(wlat);
      double d = Distance_To_Line(footX, footY, lon0, lat0, lon1, lat1);
      // Latitudes are compared in single precision, so a difference too small for a float does not
      // put the foot off the segment.
      bool onSegment = between(footX, lon0, lon1) && between(float(footY), float(lat0), float(lat1));
      // At the ends of the series a foot just beyond the end point counts as that point,
      // when it lies within the reach from it (metres against metres).
      if (!onSegment && (k == first + 1 || k == last)) {
        const double endLon = k == first + 1 ? lon0 : lon1, endLat = k == first + 1 ? lat0 : lat1;
        if (Sphere_Distance(footX, footY, endLon, endLat) <= reach) {
          // Just under the limit of 1: the end point is accepted, but a segment with a smaller
          // distance still wins. If both ends of the series qualify, the first keeps the mark, as
          // the second is not strictly less.
          footX = endLon, footY = endLat, d = 0.999;
          onSegment = true;
        }
      }
      // Written as negations so that a distance that is not a number is refused as well. Of
      // equally near segments the earlier one stays.
      if (!(d < 1) || !onSegment || !(d < best)) continue;
      if (Sphere_Distance(footX, footY, wlon, wlat) > reach) continue;
      best = d;
      // Series index of the segment's first point; its second is s + 1. Since k starts at first +
      // 1, s is at least 1 and 0 can mean that nothing was found.
      s = k - first;
      // Fractions along the segment by longitude and by latitude; an axis on which the segment has
      // no extent gives 0 instead of a division by zero.
      fx = lon1 != lon0 ? (footX - lon0) / (lon1 - lon0) : 0;
      fy = lat1 != lat0 ? (footY - lat0) / (lat1 - lat0) : 0;
    }
    if (s == 0 || ProfileMarkCount >= std::int32_t(ProfileMarkDistance.size()) - 1) continue;
    // The longitude fraction is used unless it is 0, as on a north-south segment, where the
    // latitude fraction takes over. With distances 100 and 300 and a fraction of 0.25 the mark
    // stands at 150.
    const double f = fx != 0 ? fx : fy;
    // Marks are numbered in the order of the waypoints, not by distance along the profile.
    const std::int32_t m = ++ProfileMarkCount;
    ProfileMarkDistance[at(m)] = float(ProfileDistance[at(s)] + (ProfileDistance[at(s + 1)] - ProfileDistance[at(s)]) * f);
    ProfileMarkAltitude[at(m)] = float(ProfileAltitude[at(s)] + f * (ProfileAltitude[at(s + 1)] - ProfileAltitude[at(s)]));
    const std::int16_t style = WaypointStyleIndex[at(w)];
    // A style index outside the table falls back to 0, which labels the mark with the waypoint's
    // name.
    const int kind = style >= 0 && size_t(style) < WaypointStyles.size() ? WaypointStyles[size_t(style)].DisplayMode : 0;
    ProfileMarkLabel[at(m)] = kind == 2 ? WaypointComment[at(w)] : kind == 3 ? Get_First_Line(WaypointComment[at(w)]) : WaypointName[at(w)];
  }
}

// The first call on an empty series makes two points, one at distance 0 and one at the increment,
// both at the given altitude, so there is a line to draw at once. The sign of the increment is
// ignored, so distances never fall.
void Acrescenta_Ponto(float increment, float altitude, std::int32_t colour) {
  // Room is made before writing, and the reserve of 5 covers the two points a first call adds.
  // Resizing keeps the points already there.
  if (ProfilePointCount >= std::int32_t(ProfileDistance.size()) - 1 - 5) {
    ProfileDistance.resize(size_t(ProfilePointCount) + 51, 0.0f);
    ProfileAltitude.resize(size_t(ProfilePointCount) + 51, 0.0f);
  }
  const float d = std::fabs(increment);
  // Limited to 50000 either way, the same bounds the live extremes start from.
  if (std::fabs(altitude) > 50000) altitude = std::copysign(50000.0f, altitude);
  if (ProfilePointCount == 0) {
    ProfilePointCount = 1;
    ProfileDistance[1] = 0, ProfileAltitude[1] = altitude;
  }
  ++ProfilePointCount;
  const size_t n = at(ProfilePointCount);
  ProfileDistance[n] = ProfileDistance[n - 1] + d;
  ProfileAltitude[n] = altitude;
  const float D = ProfileDistance[n];
  // The extents only widen here, starting from what Zera_Matriz or Fit_Profile_View left, so the
  // data height does not fall back to zero on level ground.
  ProfileDataLength += d;
  if (altitude > ProfileDataMaxAltitude) ProfileDataMaxAltitude = altitude;
  else if (altitude < ProfileDataMinAltitude) ProfileDataMinAltitude = altitude;
  if (altitude > ProfileLiveMaxAltitude) ProfileLiveMaxAltitude = altitude;
  if (altitude < ProfileLiveMinAltitude) ProfileLiveMinAltitude = altitude;
  ProfileCurveColour = ProfileColor != 0 ? ProfileColor : colour;
  // Following across: the newest point stays a twentieth of the width inside the right edge.
  const double W = viewWidth();
  // The view is made at least 40 steps wide. With a view of 500 m and a step of 20 m it becomes
  // 800 m; a right edge at 450 then moves to 470 and the left edge to -330.
  const double h = W / 40 < d ? 40.0 * d : W;
  if (ProfileViewRight - h / 20 < D) {
    if (ProfileViewRight < D) ProfileViewRight = D + h / 20;
    const double R = ProfileViewRight + d, L = R - h;
    // Width in pixels the whole data would take at the new scale. Above 30000 the view is not
    // moved but zoomed out; a zero width counts as far too large.
    const double s = h != 0 ? ProfileDataLength / h * ProfileChartWidth : 1e300;
    if (h >= 50 && s <= 30000) {
      ProfileViewLeft = L, ProfileViewRight = R;
    } else if (viewHeight() <= 200000 && s > 30000) {
      Zoom_Profile_Out(true);
    }
  }
  // Following up and down: the view centres on the newest altitude.
  if (altitude < float(ProfileViewBottom) || altitude > float(ProfileViewTop)) {
    // One and a half times the range of live altitudes. From 100 to 140 m that is 60 m, and a
    // newest altitude of 140 gives a view from 110 to 170. Below 10 m the present height is kept.
    double o = 1.5 * (double(ProfileLiveMaxAltitude) - ProfileLiveMinAltitude);
    if (o < 10) o = viewHeight();
    const double s = o != 0 ? dataHeight() / o * ProfileChartHeight : 1e300;
    if (o >= 10 && s <= 30000) {
      ProfileViewTop = altitude + o / 2, ProfileViewBottom = altitude - o / 2;
    } else if (viewWidth() <= 5000000 && s > 30000) {
      Zoom_Profile_Out(true);
    }
  }
  // The zoom bars stretch from this reference, so it must follow the view, or their next move
  // would start from an outdated size.
  Record_Profile_Zoom_Reference();
  redraw(true);
}

// Starts a live chart with a view of 500 m by 10 m and data extents that are not zero, so that
// scaling works before the first point arrives.
void Zera_Matriz() {
  ProfileReversed = false;
  ProfilePointCount = 0;
  // Acrescenta_Ponto first needs to enlarge this once 495 points are held.
  allocateSeries(500);
  ProfileMarkCount = 0;
  allocateMarks(50);
  ProfileViewTop = 5, ProfileViewBottom = -5, ProfileDataMaxAltitude = 5, ProfileDataMinAltitude = -5;
  ProfileViewRight = 450, ProfileViewLeft = -50, ProfileDataLength = 450;
  ProfileLiveMinAltitude = 50000, ProfileLiveMaxAltitude = -50000;
  redraw(true);
  ProfileFromPoints = false;
}

// Puts swapped edges right first, because the width and height tests below need them in order.
// Widening keeps the centre: 30 m round 200 becomes 150 to 250, while a width of 50 m or more is
// left alone.
void Normalise_Profile_View() {
  if (ProfileViewBottom > ProfileViewTop) std::swap(ProfileViewBottom, ProfileViewTop);
  if (ProfileViewLeft > ProfileViewRight) std::swap(ProfileViewLeft, ProfileViewRight);
  if (viewWidth() < 50) {
    const double c = (ProfileViewLeft + ProfileViewRight) / 2;
    ProfileViewLeft = c - 50, ProfileViewRight = c + 50;
  }
  if (viewHeight() < 10) {
    const double c = (ProfileViewTop + ProfileViewBottom) / 2;
    ProfileViewBottom = c - 10, ProfileViewTop = c + 10;
  }
}

// Stretch_Profile_By_Scrollbar takes its sizes from this copy and not from the view it changes, so
// repeated moves of a zoom bar do not add up.
void Record_Profile_Zoom_Reference() {
  ProfileScrollTop = ProfileViewTop, ProfileScrollBottom = ProfileViewBottom;
  ProfileScrollRight = ProfileViewRight, ProfileScrollLeft = ProfileViewLeft;
}

// Shows the whole series from distance 0, with altitude 0 always in view, and sets the data
// extents anew. Altitudes of 200 to 800 m over 10000 m give extents 0 to 800 and a view of -160 to
// 960 by -1000 to 11000.
void Fit_Profile_View() {
  if (WaypointCount == 0 && ProfilePointCount == 0) {
    ProfileViewLeft = 0, ProfileViewRight = 50, ProfileViewBottom = 0, ProfileViewTop = 10;
  } else if (ProfilePointCount > 0) {
    float top = ProfileAltitude[1], bottom = top, right = ProfileDistance[1];
    for (std::int32_t i = 1; i <= ProfilePointCount; ++i) {
      top = std::max(top, ProfileAltitude[at(i)]);
      bottom = std::min(bottom, ProfileAltitude[at(i)]);
      right = std::max(right, ProfileDistance[at(i)]);
    }
    ProfileViewTop = top, ProfileViewBottom = bottom, ProfileViewRight = right;
  }
  // With waypoints but no series neither branch above has run, and the edges in use are fitted
  // instead.
  ProfileViewLeft = 0;
  ProfileViewRight = std::max(ProfileViewRight, 50.0);
  if (viewHeight() < 10) {
    const double c = (ProfileViewTop + ProfileViewBottom) / 2;
    ProfileViewTop = c + 5, ProfileViewBottom = c - 5;
  }
  if (ProfileViewBottom > 0) ProfileViewBottom = 0;
  // The extents are taken before the margins are added, so that zooming and panning are limited by
  // the data and not by the empty border.
  ProfileDataLength = ProfileViewRight != 0 ? float(ProfileViewRight) : 50;
  ProfileDataMinAltitude = float(ProfileViewBottom), ProfileDataMaxAltitude = float(ProfileViewTop);
  if (ProfileDataMinAltitude == ProfileDataMaxAltitude) {
    const float c = ProfileDataMinAltitude;
    ProfileDataMinAltitude = c - 5, ProfileDataMaxAltitude = c + 5;
  }
  const double h = viewHeight();
  ProfileViewTop += h / 5, ProfileViewBottom -= h / 5;
  const double m = ProfileViewRight / 10;
  ProfileViewRight += m, ProfileViewLeft = -m;
  Record_Profile_Zoom_Reference();
}

// Widens the view to about 1.37 times its size, a little more to the left and below: 0 to 1000
// becomes -200 to 1166.7. All four edges change or none do.
void Zoom_Profile_Out(bool noRedraw) {
  const double W = viewWidth(), H = viewHeight();
  const double b = ProfileViewBottom - 0.2 * H, t = ProfileViewTop + 0.166666 * H;
  const double l = ProfileViewLeft - 0.2 * W, r = ProfileViewRight + 0.166666 * W;
  const double nw = r - l, nh = t - b;
  // Refused when the data would be 30 pixels high or less, would fill a tenth of the width or
  // less, or would fill no more than half of both directions. The positive sizes are tested first
  // to keep the divisions valid.
  if (nw > 0 && nh > 0 && ProfileChartHeight * dataHeight() / nh > 30 && ProfileDataLength / nw > 0.1 &&
      (ProfileDataLength / nw > 0.5 || dataHeight() / nh > 0.5)) {
    ProfileViewBottom = b, ProfileViewTop = t, ProfileViewLeft = l, ProfileViewRight = r;
  }
  // Callers still in the middle of moving the view pass true and leave the drawing to later code.
  if (!noRedraw) redraw(true);
}

// Shrinks the view to about 0.63 of its size, so one step in and one step out do not cancel
// exactly. A redraw is asked for even when the step is refused.
void Zoom_Profile_In() {
  const double W = viewWidth(), H = viewHeight();
  const double b = ProfileViewBottom + 0.166666 * H, t = ProfileViewTop - 0.2 * H;
  const double l = ProfileViewLeft + 0.166666 * W, r = ProfileViewRight - 0.2 * W;
  const double nw = r - l, nh = t - b;
  // The new view must keep 50 m by 10 m, hold the whole data within 30000 pixels each way, and
  // still touch the data.
  if (nw >= 50 && nh >= 10 && std::floor(ProfileDataLength / nw * ProfileChartWidth) <= 30000 &&
      std::floor(dataHeight() / nh * ProfileChartHeight) <= 30000 &&
      !(t < ProfileDataMinAltitude || b > ProfileDataMaxAltitude || r < 0 || l > ProfileDataLength)) {
    ProfileViewBottom = b, ProfileViewTop = t, ProfileViewLeft = l, ProfileViewRight = r;
  }
  redraw(true);
}

// A chart size of 0 is taken as 1 pixel, which avoids a division by zero. The result stays valid
// only until the view's size or the chart's size changes.
void Record_Profile_Scale() {
  ProfileMetresPerPixelX = float(viewWidth() / std::max(1, ProfileChartWidth));
  ProfileMetresPerPixelY = float(viewHeight() / std::max(1, ProfileChartHeight));
}

void Pan_Profile_By_Key(int code, int& hZoomBar, int& vZoomBar) {
  switch (code) {
    // These codes change the caller's bar value and return at once: neither the view nor the
    // drawing is touched, so the caller has to apply the new value.
    case 6: if (hZoomBar <= 32599) hZoomBar += 1000; return;
    case 7: if (hZoomBar >= 1001) hZoomBar -= 1000; return;
    case 8: if (vZoomBar >= 1001) vZoomBar -= 1000; return;
    case 9: if (vZoomBar <= 32599) vZoomBar += 1000; return;
    default: break;
  }
  if (code < 0 || code > 3) return;
  const double W = viewWidth(), H = viewHeight();
  double l = ProfileViewLeft, r = ProfileViewRight, b = ProfileViewBottom, t = ProfileViewTop;
  if (code == 0) l -= W / 10, r -= W / 10;
  if (code == 1) l += W / 10, r += W / 10;
  if (code == 2) b += H / 10, t += H / 10;
  if (code == 3) b -= H / 10, t -= H / 10;
  Record_Profile_Scale();
  // At least a tenth of the view must keep covering the data. With a view of 1000 m on 5000 m of
  // data the left edge may reach 4900 and the right edge may fall to 100. Each direction is judged
  // on its own.
  if (l <= ProfileDataLength - W / 10 && r >= W / 10) ProfileViewLeft = l, ProfileViewRight = r;
  if (b <= ProfileDataMaxAltitude - H / 10 && t >= ProfileDataMinAltitude + H / 10) ProfileViewBottom = b, ProfileViewTop = t;
  redraw(true);
}

// Places the bars by the centre of the view, on a range of the data plus a margin at each end. A
// view of 0 to 1000 on a length of 4800 gives a margin of 100 and 32767 * 600 / 5000, cut to 3932.
// The vertical bar is turned round, 0 being the top.
void Profile_Scrollbar_Values(int& hPan, int& vPan) {
  // The margins are a tenth of the view shown, as the bars' own moves use.
  const double m = viewWidth() / 10, d = viewHeight() / 10;
  const double cx = (ProfileViewLeft + ProfileViewRight) / 2, cy = (ProfileViewTop + ProfileViewBottom) / 2;
  const double hx = 2 * m + ProfileDataLength, hy = 2 * d + dataHeight();
  hPan = hx > 0 ? int(std::clamp(32767.0 * (cx + m) / hx, 0.0, 32767.0)) : 0;
  vPan = hy > 0 ? int(std::clamp(32767.0 - 32767.0 * (cy + d) / hy, 0.0, 32767.0)) : 0;
}

// The reverse of Profile_Scrollbar_Values: the bar gives the new centre and the view keeps its
// size. A position that would leave too little data in view is ignored, and the redraw is left to
// the caller.
void Pan_Profile_By_Scrollbar(bool horizontal, int value) {
  Record_Profile_Scale();
  if (horizontal) {
    const double W = viewWidth(), m = W / 10;
    const double c = (2 * m + ProfileDataLength) * value / 32767.0 - m;
    if (c - W / 2 <= ProfileDataLength - m && c + W / 2 >= m) ProfileViewLeft = c - W / 2, ProfileViewRight = c + W / 2;
  } else {
    const double H = viewHeight(), d = H / 10;
    const double c = (2 * d + dataHeight()) * (32767 - value) / 32767.0 - d;
    if (c - H / 2 <= ProfileDataMaxAltitude - d && c + H / 2 >= ProfileDataMinAltitude + d)
      ProfileViewBottom = c - H / 2, ProfileViewTop = c + H / 2;
  }
}

// The bar sets the size as a share of the recorded reference, from a quarter at one end, through
// about the whole at 16383, to 1.75 times at the other; a reference of 1000 m gives 250 to 1750.
// The centre of the view stays, and no redraw is asked for.
void Stretch_Profile_By_Scrollbar(bool horizontal, int value) {
  if (horizontal) {
    // The horizontal bar is read from its far end, so a higher value narrows the view, whereas a
    // higher value of the vertical bar heightens it.
    const double p = 32767 - value, R = ProfileScrollRight - ProfileScrollLeft;
    const double w = 0.75 * R * p / 16383 + 0.25 * R, c = (ProfileViewLeft + ProfileViewRight) / 2;
    const double s = w != 0 ? ProfileDataLength / w * ProfileChartWidth : 1e300;
    // Narrowing passes on the size limits alone; widening also requires the data to cover at least
    // a tenth of the chart's width.
    if (w >= 50 && s <= 30000 && (w < viewWidth() || s >= ProfileChartWidth / 10.0)) {
      ProfileViewLeft = c - w / 2, ProfileViewRight = c + w / 2;
    } else if (s > 30000 && viewHeight() < 200000) {
      // The size asked for would spread the data over more than 30000 pixels, so the view is
      // zoomed out in both directions and this bar's reference is taken anew.
      Zoom_Profile_Out(true);
      ProfileScrollLeft = ProfileViewLeft, ProfileScrollRight = ProfileViewRight;
    }
  } else {
    const double R = ProfileScrollTop - ProfileScrollBottom;
    const double h = 0.75 * R * value / 16383 + 0.25 * R, c = (ProfileViewTop + ProfileViewBottom) / 2;
    const double s = h != 0 ? dataHeight() / h * ProfileChartHeight : 1e300;
    if (h >= 10 && s <= 30000 && (h < viewHeight() || s > 30)) {
      ProfileViewBottom = c - h / 2, ProfileViewTop = c + h / 2;
    } else if (s > 30000 && viewWidth() <= 5000000) {
      Zoom_Profile_Out(true);
      ProfileScrollTop = ProfileViewTop, ProfileScrollBottom = ProfileViewBottom;
    }
  }
}

// Stores where the edges would be if the pointer stood at the chart's origin, in the order bottom,
// left, top, right. Drag_Profile_View then needs just the current pointer, so rounding does not
// build up over a drag.
void Profile_Drag_Anchor(double x, double y, float anchor[4]) {
  Record_Profile_Scale();
  anchor[0] = float(ProfileViewBottom - y * ProfileMetresPerPixelY);
  anchor[1] = float(x * ProfileMetresPerPixelX + ProfileViewLeft);
  anchor[2] = float(ProfileViewTop - y * ProfileMetresPerPixelY);
  anchor[3] = float(x * ProfileMetresPerPixelX + ProfileViewRight);
}

// At 2 m a pixel, a left edge of 100 and a press at 50 store 200; with the pointer at 80 the left
// edge becomes 40. The scale must be the one recorded with the anchor. A move too far in one
// direction is refused in both.
void Drag_Profile_View(const float anchor[4], double x, double y) {
  const double l = anchor[1] - x * ProfileMetresPerPixelX, r = anchor[3] - x * ProfileMetresPerPixelX;
  const double b = anchor[0] + y * ProfileMetresPerPixelY, t = anchor[2] + y * ProfileMetresPerPixelY;
  const double m = ProfileChartWidth * double(ProfileMetresPerPixelX) / 10;
  const double d = std::round(ProfileChartHeight * double(ProfileMetresPerPixelY) / 10);
  if (l <= ProfileDataLength - m && r >= m && b <= ProfileDataMaxAltitude - d && t >= ProfileDataMinAltitude + d) {
    ProfileViewLeft = l, ProfileViewRight = r, ProfileViewBottom = b, ProfileViewTop = t;
  }
}

// Outlines the area between the curve and altitude 0, one chunk a call. Since 0 can also mean a
// chunk outside the view, the end is known by start having passed ProfilePointCount. With 600
// points start goes 1, 250, 499, 601.
int Build_Profile_Polygon(std::int32_t& start, double ky, double kx, std::vector<std::int32_t>& xy, bool visibleOnly) {
  xy.clear();
  const std::int32_t n = ProfilePointCount, upper = std::int32_t(ProfileAltitude.size()) - 1;
  if (n < 1 || start < 1 || start > n) return 0;
  std::int32_t e = start;
  do ++e;
  while (e != n && e != upper && e != start + 249 && e < n);
  e = std::min(e, n);
  // Going back one point joins the chunk to the one before without a gap.
  const std::int32_t from = start > 1 ? start - 1 : start;
  // After a full chunk the next starts at e, which was this one's last point; after a shorter one
  // it moves past e, so that the run ends.
  const std::int32_t next = e - from > 248 ? e : e + 1;
  // A chunk wholly beside the view draws nothing: only its place in the run of chunks counts.
  if (visibleOnly && (ProfileDistance[at(e)] < ProfileViewLeft || ProfileDistance[at(from)] > ProfileViewRight)) {
    start = next;
    return 0;
  }
  auto X = [&](double d) { return std::int32_t(std::lround((d - ProfileViewLeft) * kx)); };
  auto Y = [&](double a) { return std::int32_t(std::lround((ProfileViewTop - a) * ky)); };
  auto put = [&](std::int32_t x, std::int32_t y) { xy.push_back(x), xy.push_back(y); };
  // The outline begins and ends on the line of altitude 0, which closes the area below the curve.
  put(X(ProfileDistance[at(from)]), Y(0));
  put(X(ProfileDistance[at(from)]), Y(ProfileAltitude[at(from)]));
  double lastD = ProfileDistance[at(from)], lastA = ProfileAltitude[at(from)];
  for (std::int32_t i = from + 1; i < e; ++i) {
    const double d = ProfileDistance[at(i)], a = ProfileAltitude[at(i)];
    // Points less than a pixel from the last one kept, in both directions, are left out. The
    // comparison is with the kept point, so slow changes still add up to a new one.
    if (std::fabs(d - lastD) * kx >= 1 || std::fabs(a - lastA) * ky >= 1) {
      put(X(d), Y(a));
      lastD = d, lastA = a;
    }
  }
  put(X(ProfileDistance[at(e)]), Y(ProfileAltitude[at(e)]));
  put(X(ProfileDistance[at(e)]), Y(0));
  start = next;
  return int(xy.size() / 2);
}

// A hundredth of the smallest power of ten that is not below the range: 450 lies under 1000 and
// gives 10. Ranges of 1 or less give 0.01, and above 10 to the 10th the step stays 0.
double Profile_Base_Step(double range) {
  double step = 0;
  for (int e = 10; e >= 0; --e)
    if (std::pow(10.0, e) >= range) step = std::pow(10.0, e - 2);
  return step;
}

// Takes the pointer's place as a distance, holds it within the series and interpolates between the
// neighbours. Points at 100 and 300 with altitudes 50 and 90 give 60 at distance 150. For an empty
// series distance and altitude are left unset.
bool Profile_Readout(double x, bool reversed, double& distance, double& altitude, bool& markable) {
  const std::int32_t n = ProfilePointCount;
  markable = false;
  if (n < 1) return false;
  double D = x * ProfileMetresPerPixelX + ProfileViewLeft;
  std::int32_t i = 1;
  while (i <= n && !(ProfileDistance[at(i)] > D)) ++i;
  if (D > ProfileDistance[at(n)]) D = ProfileDistance[at(n)], i = n;
  if (D < ProfileDistance[1]) D = ProfileDistance[1], i = 2;
  // Needed for a series of one point, where the search or the line above leaves i at 2; that
  // point's altitude is then used as it is.
  i = std::clamp(i, 1, n);
  double A = ProfileAltitude[at(i)];
  if (i >= 2) {
    const double d0 = ProfileDistance[at(i - 1)], d1 = ProfileDistance[at(i)];
    const double a0 = ProfileAltitude[at(i - 1)], a1 = ProfileAltitude[at(i)];
    A = d1 != d0 ? a0 + (a1 - a0) * (D - d0) / (d1 - d0) : a0;
  }
  distance = D, altitude = A;
  // A mark needs the stored points behind the series, in their forward order, which a live or
  // reversed series does not offer.
  markable = D > ProfileDistance[1] && D < ProfileDistance[at(n)] && !reversed && ProfileFromPoints;
  return true;
}

// The distance comes in metres and is converted here; the altitude must already be in the display
// unit.
QString Profile_Readout_Caption(double distance, double displayAltitude) {
  return UI_Text(392) + QStringLiteral(" = ") + vb::Format(distance / LengthUnitFactor, QStringLiteral("0.000")) +
         QLatin1Char(' ') + LengthUnitName + QStringLiteral("   ") + UI_Text(30) + QStringLiteral(" = ") +
         QLatin1Char(' ') + vb::Format(displayAltitude, QStringLiteral("0.000")) + AltitudeUnitName;
}

void Reverse_Profile_Series() {
  const std::int32_t n = ProfilePointCount;
  if (n > 1) {
    const float D = ProfileDistance[at(n)];
    std::reverse(ProfileAltitude.begin() + 1, ProfileAltitude.begin() + n + 1);
    std::reverse(ProfileDistance.begin() + 1, ProfileDistance.begin() + n + 1);
    // After the swap the distances fall, so each is taken from the old length: 0, 100, 300 becomes
    // 300, 100, 0 and then 0, 200, 300. The marks use the same length to stay on the curve.
    for (std::int32_t i = 1; i <= n; ++i) ProfileDistance[at(i)] = std::fabs(D - ProfileDistance[at(i)]);
    const std::int32_t m = ProfileMarkCount;
    if (m > 0) {
      std::reverse(ProfileMarkAltitude.begin() + 1, ProfileMarkAltitude.begin() + m + 1);
      std::reverse(ProfileMarkDistance.begin() + 1, ProfileMarkDistance.begin() + m + 1);
      std::reverse(ProfileMarkLabel.begin() + 1, ProfileMarkLabel.begin() + m + 1);
      for (std::int32_t i = 1; i <= m; ++i) ProfileMarkDistance[at(i)] = std::fabs(D - ProfileMarkDistance[at(i)]);
    }
  }
  // The view is fitted anew even for a series too short to reverse. ProfileReversed is not changed
  // here; it is for the caller to keep in step.
  Fit_Profile_View();
  redraw(true);
}

// Uses the read-out last stored in ProfileReadoutDistance and ProfileReadoutAltitude. It does not
// test for a live or reversed series itself, so it should be called only where Profile_Readout
// reported markable.
bool Mark_Profile_Waypoint() {
  const std::int32_t n = ProfilePointCount;
  std::int32_t j = 0;
  for (std::int32_t i = 1; i <= n && ProfileDistance[at(i)] <= ProfileReadoutDistance; ++i) j = i;
  if (j < 1 || j >= n) return false;
  const double dj = double(ProfileDistance[at(j + 1)]) - ProfileDistance[at(j)];
  // Two points at practically the same distance leave no segment to divide.
  if (dj < 0.00001) return false;
  const double t = (ProfileReadoutDistance - ProfileDistance[at(j)]) / dj;
  const std::int32_t a = ProfileFirstPoint + j - 1, b = a + 1;
  if (a < 1 || b > PointCount) return false;
  const double lat = PointLat[at(a)] + t * (PointLat[at(b)] - PointLat[at(a)]);
  const double lon = PointLon[at(a)] + t * (PointLon[at(b)] - PointLon[at(a)]);
  WaypointCount += 1;
  // The arrays must have room for the raised count before the writes below.
  Grow_Data_Arrays();
  const std::int32_t w = WaypointCount;
  const bool feet = AltitudeUnitName != UI_Text(60);
  WaypointLat[at(w)] = lat, WaypointLon[at(w)] = lon;
  WaypointTime[at(w)] = Get_Now_Seconds();
  WaypointComment[at(w)] = UI_Text(30) + QLatin1Char(' ') + vb::Str(vb::RoundEven(double(ProfileReadoutAltitude) * 100) / 100, 7) + AltitudeUnitName;
  WaypointIcon[at(w)] = 101;
  // The read-out is in the display unit, while waypoints are stored in metres: 1000 feet become
  // 304.8.
  WaypointAltitude[at(w)] = feet ? ProfileReadoutAltitude * 0.3048f : ProfileReadoutAltitude;
  WaypointTextAngle[at(w)] = 0;
  WaypointStyleIndex[at(w)] = 3;
  // The prefix gets shorter as the number gets longer, which limits the length of the name.
  const char* prefix = w <= 999 ? "WAY" : w <= 9999 ? "WP" : "W";
  WaypointName[at(w)] = QLatin1String(prefix) + QString::number(w + 1);
  // A new waypoint is a change of the data, to be saved.
  DataModified = -1;
  return true;
}

// Besides listing, this rewrites PointOwner and TrackCount so that the numbers have no gaps.
// Owners 3, 3, 7, 2500004 become 1, 1, 2, 2500001. Each entry carries the index of its first
// point, for use as ProfileFirstPoint.
std::vector<ProfileTrackEntry> Fill_Profile_Track_List() {
  std::vector<ProfileTrackEntry> out;
  if (PointCount < 1) return out;
  // Owners numbered again in the order of the arrays: tracks 1, 2, ..., routes 2500001, ...
  const std::int32_t tracksBefore = TrackCount;
  std::int32_t previous = PointOwner[1];
  std::int32_t running = previous < RouteOwnerBase ? 1 : RouteOwnerBase + 1;
  bool renumbered = PointOwner[1] != running;
  PointOwner[1] = running;
  if (TrackCount > 0) TrackCount = 1;
  for (std::int32_t i = 1; i < PointCount; ++i) {
    // The old number is read before it is overwritten and compared with the old number before it;
    // the new numbers could not show where a group ends.
    const std::int32_t former = PointOwner[at(i + 1)];
    if (former != previous) {
      // At the first route after the tracks the count jumps to the route range, and the step below
      // makes it route 1.
      if (former >= RouteOwnerBase + 1 && PointOwner[at(i)] < RouteOwnerBase) running = RouteOwnerBase;
      running += 1;
      if (running < RouteOwnerBase) TrackCount += 1;
      previous = former;
    }
    if (former != running) renumbered = true;
    PointOwner[at(i + 1)] = running;
  }
  // Owners already in order stay as they were; a renumbering is a change to save.
  if (renumbered || TrackCount != tracksBefore) DataModified = -1;
  const std::int32_t tracks = Track_Point_Count();
  for (std::int32_t i = 1; i <= PointCount; ++i) {
    if (i > 1 && PointOwner[at(i)] == PointOwner[at(i - 1)]) continue;
    const std::int32_t o = PointOwner[at(i)];
    QString entry;
    if (o < RouteOwnerBase) {
      entry = o >= 1 && at(o) < TrackName.size() ? vb::Trim(TrackName[at(o)]) : QString();
      if (entry.isEmpty()) entry = QLatin1Char('<') + UI_Text(629) + QLatin1Char('>');
    } else {
      // A route's name is looked up by its first point's place after the track points: with 12 of
      // those, point 13 reads RouteStops[1]. An index outside the table gives the substitute name.
      const std::int32_t r = i - tracks;
      QString name = r >= 0 && at(r) < RouteStops.size() ? RouteStops[at(r)].RouteName : QString();
      if (name.isEmpty()) name = UI_Text(9);
      entry = QLatin1Char('(') + vb::Trim(name) + QLatin1Char(')');
    }
    out.push_back({entry, i});
  }
  return out;
}
