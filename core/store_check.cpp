#include "core/store_check.h"

#include <cmath>
#include <vector>

#include "core/data.h"

QString Store_Check() {
  const size_t pn = size_t(PointGrowBound) + 31;
  for (const auto* v : {&PointOwner, &PointTime, &SelectedPoints})
    if (v->size() < pn) return QStringLiteral("point array smaller than bound + 30");
  if (PointLat.size() < pn || PointLon.size() < pn || PointAltitude.size() < pn) return QStringLiteral("point arrays too small");
  if (PointCount + 1 >= std::int32_t(PointOwner.size())) return QStringLiteral("no slot after the last point");
  if (std::int32_t(RouteStops.size()) - 1 < std::int32_t(std::nearbyint(PointGrowBound / 2.0)))
    return QStringLiteral("RouteStops under half the point bound");
  const size_t wn = size_t(WaypointGrowBound) + 31;
  if (WaypointLat.size() < wn || WaypointName.size() < wn || WaypointStyleIndex.size() < wn)
    return QStringLiteral("waypoint arrays smaller than bound + 30");
  if (TrackName.size() < size_t(TrackGrowBound) + 6) return QStringLiteral("header arrays smaller than bound + 5");
  if (PointOwner[0] != 0) return QStringLiteral("PointOwner(0) is not 0");
  if (PointOwner[size_t(PointCount) + 1] != 0) return QStringLiteral("owner after the last point is not 0");
  bool inRoutes = false;
  std::int32_t expectRoute = RouteOwnerBase + 1;
  std::vector<bool> trackSeen(size_t(TrackCount) + 1, false);
  for (std::int32_t i = 1; i <= PointCount; ++i) {
    const std::int32_t o = PointOwner[size_t(i)];
    const bool change = o != PointOwner[size_t(i - 1)] || i == 1;
    if (o <= 0) return QString("point %1 has owner %2").arg(i).arg(o);
    if (Is_Route_Owner(o)) {
      if (change) {
        if (o != expectRoute) return QString("route owner %1 at point %2, expected %3").arg(o).arg(i).arg(expectRoute);
        ++expectRoute;
      }
      inRoutes = true;
    } else {
      if (inRoutes) return QString("track point %1 after route points").arg(i);
      if (o > TrackCount) return QString("point %1 owner %2 has no header").arg(i).arg(o);
      if (change) {
        if (trackSeen[size_t(o)]) return QString("track %1 not consecutive").arg(o);
        trackSeen[size_t(o)] = true;
      }
    }
  }
  for (std::int32_t k = 2; k <= SelectedPointCount; ++k)
    if (SelectedPoints[size_t(k)] <= SelectedPoints[size_t(k - 1)]) return QStringLiteral("SelectedPoints not ascending");
  for (std::int32_t k = 1; k <= SelectedPointCount; ++k)
    if (SelectedPoints[size_t(k)] < 1 || SelectedPoints[size_t(k)] > PointCount) return QStringLiteral("selected point out of range");
  return QString();
}

