/*
 * Turns track points into pixels, as lines or as outlines of areas, clipped to an enlarged view.
 * Points are numbered from 1, and a run of equal PointOwner forms a track. A call of
 * Draw_TrackPolyline or Draw_Areas handles one stretch, writes it to TrackPixels from index 0,
 * returns the number of pixels and moves start on. A result of 0 can mean a stretch out of view;
 * the end is reached when start exceeds PointCount.
 */
#include "core/program_state.h"
#include "render/builders.h"

#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/variables.h"
#include "render/render_state.h"

namespace render {

Rect Clip_Rectangle() {
  double latSpan = std::fabs(double(ViewLatMax) - ViewLatMin);
  double lonSpan = std::fabs(double(ViewLonMax) - ViewLonMin);
  double my = latSpan, mx = lonSpan;
  if (GridMode && ZoneExtrapolation > 0) {
    my = latSpan / ZoneExtrapolation;
    mx = lonSpan / ZoneExtrapolation;
  }
  return Rect{ViewLonMin - mx, ViewLonMax + mx, ViewLatMin - my, ViewLatMax + my};
}

// a and b are pixels per unit of latitude and longitude, or of northing and easting. For a turned
// view both change sign and the opposite corner becomes the origin, so pixels still grow from 0.
// The view and GridMode corner values are taken here once; after a change of either a new
// transform is needed.
PixelTransform::PixelTransform(double a_, double b_) : a(a_), b(b_), grid(GridMode != 0) {
  double l = ViewLonMin, t = ViewLatMax;
  if (ViewRotated == 1) {
    a = -a;
    b = -b;
    l = ViewLonMax;
    t = ViewLatMin;
  }
  if (grid) {
    // Easting of the west (east when turned) corner, northing of the north (south) corner.
    QString zone;
    double la = ViewRotated == 1 ? ViewLatMax : ViewLatMin, lo = l;
    Geo_To_Grid(la, lo, zone);
    left = lo;
    double la2 = t, lo2 = ViewRotated == 1 ? ViewLonMin : ViewLonMax;
    Geo_To_Grid(la2, lo2, zone);
    top = la2;
  } else {
    left = l;
    top = t;
  }
}

Px PixelTransform::operator()(double lat, double lon) const {
  if (grid) {
    QString zone;
    Geo_To_Grid(lat, lon, zone);
  }
  return Px{To_Pixel(std::floor(b * (lon - left))), To_Pixel(std::floor(a * (top - lat)))};
}

void List_Visible_Point(std::int32_t index) {
  // Slot 0 stays unused: the count is raised before storing, so the new entry sits at count + 1
  // and needs count + 2 slots.
  std::size_t need = std::size_t(VisiblePointCount) + 2;
  if (VisiblePoints.size() < need) VisiblePoints.resize(std::max(need, VisiblePoints.size() * 2));
  VisiblePoints[std::size_t(++VisiblePointCount)] = index;
}

void List_Visible_Waypoint(std::int32_t index) {
  std::size_t need = std::size_t(VisibleWaypointCount) + 2;
  if (VisibleWaypoints.size() < need) VisibleWaypoints.resize(std::max(need, VisibleWaypoints.size() * 2));
  VisibleWaypoints[std::size_t(++VisibleWaypointCount)] = index;
}

std::int32_t OwnerAt_Safe(std::int32_t i) {
  return i >= 0 && std::size_t(i) < PointOwner.size() ? PointOwner[std::size_t(i)] : 0;
}

static void Put(std::int32_t& i, const Px& p) {
  if (std::size_t(i) >= TrackPixels.size()) TrackPixels.resize(std::size_t(i) * 2 + 8);
  TrackPixels[std::size_t(i++)] = p;
}

// On the printer every point is kept, but a point on the pixel of the one before adds
// nothing, and a vertex in the middle of a straight run of whole pixels draws the same
// line as the run's two ends; a vertex where the line turns back always stays.
static void Put_Printed(std::int32_t& i, const Px& p) {
  if (i > 0) {
    const Px& b = TrackPixels[std::size_t(i) - 1];
    if (b == p) return;
    if (i > 1) {
      const Px& a = TrackPixels[std::size_t(i) - 2];
      const std::int64_t ux = b.x - a.x, uy = b.y - a.y, vx = p.x - b.x, vy = p.y - b.y;
      // Cross product 0 and dot product above 0 mean the same line in the same direction. (0,0),
      // (2,1), (4,2) gives 0 and 5, so the middle goes; (0,0), (4,0), (2,0) gives 0 and -8, a turn
      // back, and the vertex stays.
      if (ux * vy == uy * vx && ux * vx + uy * vy > 0) {
        TrackPixels[std::size_t(i) - 1] = p;
        return;
      }
    }
  }
  Put(i, p);
}

}  // namespace render

using namespace render;

// Takes at most 702 points at a time. If the track goes on, start is set to the last point taken,
// so the pieces join: points 1 to 1000, wholly in view, are drawn as 1 to 702 and 702 to 1000.
// keepVertices matters in print alone, where false lets Put_Printed merge points.
std::int32_t Draw_TrackPolyline(std::int32_t& start, double a, double b, bool keepVertices) {
  if (start < 1 || start > PointCount) { start = PointCount + 1; return 0; }
  const std::int32_t owner = PointOwner[std::size_t(start)];
  std::int32_t L = start;
  while (L < PointCount && L < start + 701 && PointOwner[std::size_t(L) + 1] == owner) ++L;
  const double* lat = PointLat.data();
  const double* lon = PointLon.data();
  double bw = lon[start], be = lon[start], bs = lat[start], bn = lat[start];
  for (std::int32_t j = start + 1; j <= L; ++j) {
    bw = std::min(bw, lon[j]); be = std::max(be, lon[j]);
    bs = std::min(bs, lat[j]); bn = std::max(bn, lat[j]);
  }
  const double d = std::fabs(double(ViewLatMax) - ViewLatMin) / 600.0;
  const Rect r = Clip_Rectangle();
  const bool printing = PrintingInProgress != 0;
  const bool thinPrinted = printing && !keepVertices;
  std::int32_t i = 0;
  // At the last track this reads one element past PointCount; it must exist and differ from that
  // track's owner, or start would stay at L.
  std::int32_t next = PointOwner[std::size_t(L) + 1] == owner ? L : L + 1;

  // Skips points within d of p in both latitude and longitude, except in print. The owner test
  // stops at a track's last point, so its end is kept; the result may lie past L but not past the
  // track.
  auto nextKept = [&](std::int32_t p) {
    std::int32_t q = p + 1;
    if (!printing)
      while (q < PointCount && std::fabs(lon[q] - lon[p]) <= d && std::fabs(lat[q] - lat[p]) <= d &&
             PointOwner[std::size_t(q) + 1] == PointOwner[std::size_t(q) - 1])
        ++q;
    return q;
  };

  if (be < r.west || bw > r.east || bn < r.south || bs > r.north) {
    start = next;
    return 0;
  }
  if (TrackPixels.size() < std::size_t(L - start + 1)) TrackPixels.resize(std::size_t(L - start + 1));
  const PixelTransform px(a, b);

  if (bw >= r.west && be <= r.east && bs >= r.south && bn <= r.north) {
    std::int32_t p = start;
    if (thinPrinted) {
      for (; p <= L; ++p) Put_Printed(i, px(lat[p], lon[p]));
      start = next;
      return i;
    }
    while (p < L) {
      std::int32_t q = nextKept(p);
      List_Visible_Point(q);
      Put(i, px(lat[p], lon[p]));
      p = q;
    }
    Put(i, px(lat[p], lon[p]));
    start = next;
    return i;
  }

  bool left = false;
  std::int32_t p = start;
  while (p < L) {
    std::int32_t q = nextKept(p);
    double px1 = lon[p], py1 = lat[p], qx = lon[q], qy = lat[q];
    std::int32_t pIndex = p;
    p = q;
    (void)pIndex;
    if ((px1 < r.west && qx < r.west) || (px1 > r.east && qx > r.east) || (py1 > r.north && qy > r.north) ||
        (py1 < r.south && qy < r.south))
      continue;
    if (r.outside(px1, py1)) {
      Move_Start_Inside(px1, py1, qx, qy, r);
      // The line left the rectangle earlier and now comes back. Ending here keeps the two parts
      // from being joined, and the next call starts at q - 1 to draw the return. left was set by
      // an earlier segment, so q - 1 lies past start and the calls make progress.
      if (left) {
        next = q - 1;
        break;
      }
    }
    if (r.outside(qx, qy)) {
      Move_End_Inside(px1, py1, qx, qy, r);
      left = true;
    }
    if (!r.outside(px1, py1) && !r.outside(qx, qy)) {
      if (!printing) List_Visible_Point(q);
      Px pp = px(py1, px1);
      if (thinPrinted) {
        Put_Printed(i, pp);
        Put_Printed(i, px(qy, qx));
        continue;
      }
      if (!(i > 0 && TrackPixels[std::size_t(i) - 1] == pp)) Put(i, pp);
      Put(i, px(qy, qx));
    }
  }
  start = next;
  return i;
}

// Unlike a line, an area is taken in one call up to the track's last point, and start moves past
// it whatever is drawn.
std::int32_t Draw_Areas(std::int32_t& start, double a, double b) {
  if (start < 1 || start > PointCount) { start = PointCount + 1; return 0; }
  const std::int32_t owner = PointOwner[std::size_t(start)];
  std::int32_t R = start;
  while (R < PointCount && PointOwner[std::size_t(R) + 1] == owner) ++R;
  const double* lat = PointLat.data();
  const double* lon = PointLon.data();
  double bw = lon[start], be = lon[start], bs = lat[start], bn = lat[start];
  for (std::int32_t j = start + 1; j <= R; ++j) {
    bw = std::min(bw, lon[j]); be = std::max(be, lon[j]);
    bs = std::min(bs, lat[j]); bn = std::max(bn, lat[j]);
  }
  const double d = std::fabs(double(ViewLatMax) - ViewLatMin) / 300.0;
  const Rect r = Clip_Rectangle();
  const bool printing = PrintingInProgress != 0;
  const std::int32_t first = start;
  start = R + 1;
  if (be < r.west || bw > r.east || bn < r.south || bs > r.north) return 0;
  TrackPixels.assign(std::size_t(3 * (R - first + 1) + 1), Px{});
  // Compared as float, so ends that differ only beyond float precision count as already closed.
  const bool closing = float(lon[first]) != float(lon[R]) || float(lat[first]) != float(lat[R]);
  const std::int32_t last = closing ? R + 1 : R;  // R + 1 stands for the closing vertex
  auto LON = [&](std::int32_t k) { return k > R ? lon[first] : lon[k]; };
  auto LAT = [&](std::int32_t k) { return k > R ? lat[first] : lat[k]; };
  // Kept vertices: never drop R or the closing vertex.
  auto nextKept = [&](std::int32_t p) {
    std::int32_t q = p + 1;
    if (!printing)
      while (q < R && std::fabs(LON(q) - LON(p)) <= d && std::fabs(LAT(q) - LAT(p)) <= d &&
             PointOwner[std::size_t(q) + 1] == PointOwner[std::size_t(q) - 1])
        ++q;
    return q;
  };
  const PixelTransform px(a, b);
  std::int32_t i = 0;
  auto list = [&](std::int32_t k) {
    if (!printing && k <= R) List_Visible_Point(k);
  };

  if (bw >= r.west && be <= r.east && bs >= r.south && bn <= r.north) {
    std::int32_t p = first;
    while (p < last) {
      std::int32_t q = nextKept(p);
      list(q);
      Put(i, px(LAT(p), LON(p)));
      p = q;
    }
    Put(i, px(LAT(p), LON(p)));
    return i;
  }

  struct Pt { double x, y; };
  auto writeDrop = [&](const Pt& c) {
    Px v = px(c.y, c.x);
    if (i > 0 && TrackPixels[std::size_t(i) - 1] == v) return;
    Put(i, v);
  };
  // Where the outline passes outside a corner of the rectangle, that corner is added, so the
  // outline follows the edge instead of cutting across. The lines through opposite corners tell
  // which: with a rectangle from 0 to 10 both ways, a segment from (14, 8) to (8, 14) meets the
  // line SW-NE at (11, 11), beyond NE, so NE is added.
  const Pt NW{r.west, r.north}, NE{r.east, r.north}, SE{r.east, r.south}, SW{r.west, r.south};
  std::int32_t pk = first;
  while (pk < last) {
    std::int32_t qk = nextKept(pk);
    Pt p{LON(pk), LAT(pk)}, q{LON(qk), LAT(qk)};
    pk = qk;
    bool A = r.strictlyInside(p.x, p.y), B = r.strictlyInside(q.x, q.y);
    bool F1 = false, F2 = false;
    Pt c1{}, c2{}, X1{}, X2{};
    if (!(A && B)) {
      // Lengthens the segment a little at both ends, so that a crossing at an end, or on a level
      // or upright segment, is not lost to rounding in within.
      const double e = 1e-12;
      if (p.x <= q.x) { p.x -= e; q.x += e; } else { q.x -= e; p.x += e; }
      if (p.y <= q.y) { p.y -= e; q.y += e; } else { q.y -= e; p.y += e; }
      auto within = [&](const Pt& X) {
        return X.x >= std::min(p.x, q.x) && X.x <= std::max(p.x, q.x) && X.y >= std::min(p.y, q.y) &&
               X.y <= std::max(p.y, q.y);
      };
      std::int16_t mode = 3;
      Intersect_Segments(p.x, p.y, q.x, q.y, NW.x, NW.y, SE.x, SE.y, X1.x, X1.y, mode, r);
      if (mode == 1 && within(X1)) {
        if (X1.x >= r.east && X1.y <= r.south) { c1 = SE; F1 = true; }
        else { c1 = NW; F1 = X1.x <= r.west && X1.y >= r.north; }
      }
      mode = 3;
      Intersect_Segments(p.x, p.y, q.x, q.y, SW.x, SW.y, NE.x, NE.y, X2.x, X2.y, mode, r);
      if (mode == 1 && within(X2)) {
        if (X2.x <= r.west && X2.y <= r.south) { c2 = SW; F2 = true; }
        else { c2 = NE; F2 = X2.x >= r.east && X2.y >= r.north; }
      }
      // A single corner is kept in c1, so F1 and F2 together mean two corners.
      if (F2 && !F1) { c1 = c2; F1 = true; F2 = false; }
    }
    if (F1 && F2) {
      // Two corners are written in the order the segment passes them, the crossing nearer p first;
      // evening out tiny differences keeps rounding from deciding a tie.
      if (std::fabs(X1.x - X2.x) < 1e-12) X1.x = X2.x;
      if (std::fabs(X1.y - X2.y) < 1e-12) X1.y = X2.y;
      if (float(std::fabs(X2.x - p.x)) < float(std::fabs(X1.x - p.x)) ||
          float(std::fabs(X2.y - p.y)) < float(std::fabs(X1.y - p.y)))
        std::swap(c1, c2);
    } else {
      bool oneSide = (p.x < r.west && q.x < r.west) || (p.x > r.east && q.x > r.east) ||
                     (p.y > r.north && q.y > r.north) || (p.y < r.south && q.y < r.south);
      if (A != B || !oneSide) {
        Pt pm = p, qm = q;
        if (r.outside(pm.x, pm.y)) Move_Start_Inside(pm.x, pm.y, qm.x, qm.y, r);
        if (r.outside(qm.x, qm.y)) Move_End_Inside(pm.x, pm.y, qm.x, qm.y, r);
        if (!r.outside(pm.x, pm.y) && !r.outside(qm.x, qm.y)) {
          Pt S = pm, E = qm;
          if (A == B) {
            if (float(std::fabs(qm.x - p.x)) < float(std::fabs(pm.x - p.x)) ||
                float(std::fabs(qm.y - p.y)) < float(std::fabs(pm.y - p.y))) {
              S = qm;
              E = pm;
            }
          }
          // The corner goes ahead of the visible piece when it is nearer S than E in both
          // directions; otherwise it follows the piece. Clearing the flags keeps it from being
          // written twice.
          bool before = F1 && float(std::fabs(c1.x - S.x)) < float(std::fabs(c1.x - E.x)) &&
                        float(std::fabs(c1.y - S.y)) < float(std::fabs(c1.y - E.y));
          list(qk);
          if (before) {
            Put(i, px(c1.y, c1.x));
            F1 = F2 = false;
          }
          writeDrop(S);
          Put(i, px(E.y, E.x));
        }
      }
    }
    if (F1) writeDrop(c1);
    if (F2) writeDrop(c2);
  }
  return i;
}
