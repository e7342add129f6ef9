/*
 * Finds the box around the loaded data and sets the latitude and longitude limits of the map view.
 * Get_Data_Extents only reports a box. Fit_View_To_Data chooses a box from what is shown, or a
 * fixed area by grid when nothing is loaded, then matches it to the window's shape and widens it
 * through Add_View_Margin. Fit_View_Aspect reshapes the limits already set and decides whether a
 * grid zone applies. All of them share the four View limits, stored rounded to float and widened
 * to double for each calculation.
 */
#include "core/extents.h"

#include "core/coordinates.h"
#include "core/data.h"
#include "core/geodesic.h"
#include "core/image_values.h"
#include "core/library.h"
#include "core/map_values.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "core/main_window.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace {

struct Box {
  double south = 0, north = 0, west = 0, east = 0;
  // Tells an empty box from one that really lies at 0, 0. The first add sets all four sides;
  // without that the zeros would pull every box to the equator and the zero meridian.
  bool started = false;
  void add(double lat, double lon) {
    if (!started) {
      south = north = lat;
      west = east = lon;
      started = true;
      return;
    }
    south = lower(south, lat);
    north = higher(north, lat);
    west = lower(west, lon);
    east = higher(east, lon);
  }
  // std::fmin and std::fmax to the bit (a NaN loses, equal values give the second), without
  // the library call for each of millions of points.
  static double lower(double x, double y) { return x < y || y != y ? x : y; }
  static double higher(double x, double y) { return x > y || y != y ? x : y; }
  // Two opposite corners are enough. West 10, north 50, width 2 and height 1 add (49, 10) and (50,
  // 12).
  void addRectangle(double westEdge, double northEdge, double width, double height) {
    add(northEdge - height, westEdge);
    add(northEdge, westEdge + width);
  }
};

bool hasPosition(double lat, double lon) {
  // The range tests also refuse NaN, since a comparison with NaN is false.
  return lat != -9999 && lon != -9999 && std::fabs(lat) <= 90 && std::fabs(lon) <= 180;
}

void setView(double south, double north, double west, double east) {
  ViewLatMin = float(south);
  ViewLatMax = float(north);
  ViewLonMin = float(west);
  ViewLonMax = float(east);
}

// Keeps the centre and moves both edges: 49..51 with a span of 4 becomes 48..52. Nothing is
// limited to the poles here; Add_View_Margin does that for its callers.
void setLatitudeSpan(double span) {
  const double centre = (double(ViewLatMin) + double(ViewLatMax)) / 2;
  ViewLatMin = float(centre - span / 2);
  ViewLatMax = float(centre + span / 2);
}

void setLongitudeSpan(double span) {
  const double centre = (double(ViewLonMin) + double(ViewLonMax)) / 2;
  ViewLonMin = float(centre - span / 2);
  ViewLonMax = float(centre + span / 2);
}

double latitudeSpan() { return double(ViewLatMax) - double(ViewLatMin); }
double longitudeSpan() { return double(ViewLonMax) - double(ViewLonMin); }

// Ground lengths of the view across its middle: north-south and east-west.
void groundSpans(double& ns, double& ew) {
  const double midLon = (double(ViewLonMin) + double(ViewLonMax)) / 2;
  const double midLat = (double(ViewLatMin) + double(ViewLatMax)) / 2;
  // Sphere_Distance takes longitude before latitude. Only the ratio of the two lengths is used, so
  // their unit does not matter; at 60 degrees north a view of one degree by one has a ratio of
  // about 0.5.
  ns = Sphere_Distance(midLon, ViewLatMax, midLon, ViewLatMin);
  ew = Sphere_Distance(ViewLonMin, midLat, ViewLonMax, midLat);
}

double windowAspect() {
  const double a = Main_Window().Map_Aspect();
  // The result is used as factor and divisor, so zero, negative or non-finite shapes become a
  // square.
  return a > 0 && std::isfinite(a) ? a : 1.0;
}

QString zoneAt(double lat, double lon) {
  QString zone;
  Convert_Geo_To_Grid(lat, lon, zone);
  return zone;
}

}  // namespace

// Waypoints and points count even when hidden, images only while they are shown. With nothing to
// measure all four results are 0. Mind the order of the results: east, west, north, south.
void Get_Data_Extents(double& east, double& west, double& north, double& south) {
  Box box;
  if (ShowMapImages)
    for (std::int32_t i = 1; i <= ImageCount && std::size_t(i) < ImageWest.size(); ++i)
      box.addRectangle(ImageWest[std::size_t(i)], ImageNorth[std::size_t(i)], ImageWidth[std::size_t(i)],
                       ImageHeight[std::size_t(i)]);
  // A waypoint without a position has no place in the box a file header records.
  for (std::int32_t i = 1; i <= WaypointCount; ++i)
    if (hasPosition(WaypointLat[std::size_t(i)], WaypointLon[std::size_t(i)]))
      box.add(WaypointLat[std::size_t(i)], WaypointLon[std::size_t(i)]);
  for (std::int32_t i = 1; i <= PointCount; ++i) box.add(PointLat[std::size_t(i)], PointLon[std::size_t(i)]);
  east = box.east;
  west = box.west;
  north = box.north;
  south = box.south;
}

void Fit_View_To_Data() {
  const bool catalogShown = CatalogCount >= 1 && CatalogShowImages;
  const int vectorMaps = LoadedMapCount;
  // Hidden data also leads into this branch, so the box can still be empty at its end.
  if (WaypointCount > 0 || PointCount > 0 || ShowMapImages || catalogShown || vectorMaps > 0) {
    Box box;
    if (catalogShown)
      for (std::int32_t i = 1; i <= CatalogCount && std::size_t(i) < CatalogWest.size(); ++i)
        box.addRectangle(CatalogWest[std::size_t(i)], CatalogNorth[std::size_t(i)], CatalogWidth[std::size_t(i)],
                         CatalogHeight[std::size_t(i)]);
    if (ShowMapImages)
      for (std::int32_t i = 1; i <= ImageCount && std::size_t(i) < ImageWest.size(); ++i)
        box.addRectangle(ImageWest[std::size_t(i)], ImageNorth[std::size_t(i)], ImageWidth[std::size_t(i)],
                         ImageHeight[std::size_t(i)]);
    if (ShowWaypoints)
      for (std::int32_t i = 1; i <= WaypointCount; ++i)
        if (hasPosition(WaypointLat[std::size_t(i)], WaypointLon[std::size_t(i)]))
          box.add(float(WaypointLat[std::size_t(i)]), float(WaypointLon[std::size_t(i)]));
    // Either switch brings in all points: with tracks shown and routes hidden, route points still
    // widen the box.
    if (ShowTracks || ShowRoutes)
      for (std::int32_t i = 1; i <= PointCount; ++i) box.add(PointLat[std::size_t(i)], PointLon[std::size_t(i)]);
    if (box.started) {
      setView(box.south, box.north, box.west, box.east);
    } else {
      // The extent of the loaded vector maps; none when the library has no maps.
      double e = 0, n = 0, w = 0, s = 0;
      // The maps' own extent counts only when no other data gave a box. If the call throws or
      // finds none, the old view stays and is still reshaped and widened below.
      try {
        if (qlrlib::GetMapLimits(0, &e, &n, &w, &s) != 0) setView(s, n, w, e);
      } catch (const std::exception&) {
      }
    }
  } else if (CurrentMapProject == 0) {
    struct Area {
      double south, north, west, east;
    };
    auto fixed = [](const Area& a) { setView(a.south, a.north, a.west, a.east); };
    // The cases that return leave their area exactly as listed, with no reshaping and no margin.
    // The user grid and the default go on to both.
    switch (CurrentGrid) {
      case 1: {
        const double s = UserGridOriginY - 18, n = UserGridOriginY + 18;
        const double w = UserGridOrigin - 18, e = UserGridOrigin + 18;
        // An origin latitude of 85 would reach 103, past the 100 allowed, so the whole world is
        // shown.
        if (s < -100 || n > 100 || w < -200 || e > 200)
          setView(-90, 90, -180, 180);
        else
          setView(s, n, w, e);
        break;
      }
      case 2: return fixed({-49.3931, -31.26485, 157.0399, 188.8382});
      case 3: return fixed({45.58681, 48.44052, 5.467873, 11.03521});
      case 4: return fixed({52.64669, 72.22484, -10.88907, 47.37237});
      case 5:
      case 12: return fixed({47.13863, 64.48553, -23.24556, 18.4472});
      case 6: return fixed({50.16438, 56.9493, -14.62279, 0.5962373});
      case 7: return fixed({38.52911, 64.77589, -19.11634, 38.69986});
      case 8: return fixed({56.34052, 73.89561, -2.938898, 56.87804});
      case 9:
      case 10: return fixed({-90, 90, -180, 180});
      case 11: return fixed({-5.462348, 16.68103, -87.8154, -57.11403});
      case 13: return fixed({11.9539, 38.12225, 100.8984, 140.8984});
      case 14: return fixed({47.15445, 57.64773, -4.347231, 17.84762});
      default: setView(-90, 90, -180, 180); break;
    }
  }

  double ns = 0, ew = 0;
  groundSpans(ns, ew);
  const double w = windowAspect();
  // Ground lengths serve only for a view with some height that keeps clear of the poles; flat or
  // polar views take the rough rule below.
  if (latitudeSpan() > 0.0001 && ViewLatMax < 91 && ViewLatMin > -80 && ns > 0 && ew > 0) {
    double r = ew / ns;
    if (std::fabs(r) > 12) r = 1;
    // One side changes until the ground ratio r is about the window's w. With r = 4 and w = 2 the
    // latitude span doubles; with r = 0.5 and w = 1.5 the longitude span triples.
    if (r >= 2)
      setLatitudeSpan(latitudeSpan() * r / w);
    else
      setLongitudeSpan(longitudeSpan() / r * w);
  } else {
    // This is the sine of a third of the middle latitude: at 60 degrees, sin 20 = 0.34. The larger
    // span is kept and the other derived from it with a fixed 1.4 for the window's shape. A single
    // point keeps both spans at 0 until the margin gives it a size.
    const double s = std::fabs(std::sin(std::fabs(double(ViewLatMax) + double(ViewLatMin)) * kPi / 1080));
    if (latitudeSpan() > longitudeSpan())
      setLongitudeSpan(latitudeSpan() * (1 + s) * 1.4);
    else
      setLatitudeSpan(longitudeSpan() * (1 - s) / 1.4);
  }
  Add_View_Margin();
}

void Add_View_Margin() {
  static const double kFractions[] = {0.1, 0.16, 0.19, 0.24};
  // Keeps the index inside the four fractions whatever the window reports.
  const int shown = std::clamp(Main_Window().Bars_Shown(), 0, 3);
  const double f = kFractions[shown];
  // Both spans are read before any limit moves; otherwise the second edge would be measured from
  // the widened view. The fraction goes on each side, so 0.1 makes the span 1.2 times as large.
  const double lonSpan = longitudeSpan(), latSpan = latitudeSpan();
  ViewLonMin = float(double(ViewLonMin) - f * lonSpan);
  ViewLonMax = float(double(ViewLonMax) + f * lonSpan);
  ViewLatMin = float(double(ViewLatMin) - f * latSpan);
  ViewLatMax = float(double(ViewLatMax) + f * latSpan);
  if (latitudeSpan() < 0.0005) setLatitudeSpan(0.0005);
  if (longitudeSpan() < 0.0005) setLongitudeSpan(0.0005);
  // Above 128 degrees neighbouring float values lie about 0.000015 apart, so a very narrow span
  // there would hold only a few dozen distinct longitudes.
  if (std::fabs(ViewLonMin) > 100 && std::fabs(ViewLonMax) > 100 && longitudeSpan() < 0.002) setLongitudeSpan(0.002);
  // The limits come last, as the widening above can pass them. Cutting one edge shifts the centre
  // and changes the shape.
  if (ViewLatMin <= -100) ViewLatMin = -100;
  if (ViewLatMax >= 100) ViewLatMax = 100;
  if (ViewLonMin <= -200) ViewLonMin = -200;
  if (ViewLonMax >= 200) ViewLonMax = 200;
}

void Fit_View_Aspect(float aspect, bool allowGrid, std::int16_t printing) {
  // Cleared first, so a zone from an earlier fit cannot survive when the tests below fail.
  GridMode = 0;
  GridZoneText.clear();
  double f = aspect;
  // A correction of 40 gives 0.15 + 0.85 = 1 and leaves the shape alone; 0 gives 1.2 and so a
  // taller view.
  if (printing != 0) f = aspect / ((70.0 - PrintCorrectionY) / 200.0 + 0.85);
  if (!(f > 0) || !std::isfinite(f)) f = 1;

  if (latitudeSpan() > 0.0001 && ViewLatMax < 88 && ViewLatMin > -80) {
    double latSpan = latitudeSpan();
    const double lonSpan = longitudeSpan();
    double ns = 0, ew = 0;
    groundSpans(ns, ew);
    const double r = ns > 0 ? ew / ns : 0;
    // Longitude is kept and latitude follows: with r = 1 and f = 2 the latitude span is halved. A
    // zero r gives a zero span, which the next test catches.
    setLatitudeSpan(latSpan * r / f);
    if (latitudeSpan() < 0.001) {
      setLatitudeSpan(0.001);
      latSpan = 0.001;
      // The floor changed the height, so the ratio is measured again and longitude is scaled to
      // restore f.
      groundSpans(ns, ew);
      if (ns != 0 && ew != 0)
        setLongitudeSpan(f * lonSpan / (ew / ns));
      else
        setView(-90, 90, -180, 180);
    }
    if (CoordinateFormat == QLatin1String("UTM") && allowGrid && ZoneExtrapolation != 0) {
      // The zone is tested on a larger box: an extrapolation of 10 adds a tenth of the span on
      // each side. These are the spans from before the reshaping, except for a latitude raised to
      // the floor.
      const double mLat = latSpan / ZoneExtrapolation, mLon = lonSpan / ZoneExtrapolation;
      const double s = double(ViewLatMin) - mLat, n = double(ViewLatMax) + mLat;
      const double w = double(ViewLonMin) - mLon, e = double(ViewLonMax) + mLon;
      const QString z1 = zoneAt(s, e), z2 = zoneAt(n, w), z3 = zoneAt(s, w), z4 = zoneAt(n, e);
      // The grid is used only when the four outer corners share one zone and the view lies within
      // UTM's own range, 80 south to 84 north.
      if (z1 == z2 && z3 == z4 && z1 == z3 && z1 != QLatin1String("---") && ViewLatMax >= -80 && ViewLatMax <= 84 &&
          ViewLonMax >= -180 && ViewLonMax <= 180) {
        GridMode = TrueGridOption;
        GridZoneText = z1;
      }
    }
  } else {
    // Near the poles or for a flat view the shape is set in plain degrees, without ground lengths.
    setLatitudeSpan(longitudeSpan() / f);
    if (latitudeSpan() < 0.001) {
      setLatitudeSpan(0.001);
      setLongitudeSpan(f * 0.001);
    }
  }
  // Reached on every path, so the library also learns when the grid is off.
  qlrlib::LoadSystemVars(2, GridMode);
}
