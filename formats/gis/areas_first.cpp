/*
 * Splits the track points into runs of one owner, lists the runs of area tracks first and the
 * others after them, and rebuilds the global point and header arrays in that order. The new order
 * is copied to local arrays before a global one is written, because source and target overlap.
 * headerOf links points and headers: a point's new owner is its header's position in that list,
 * counted from 1.
 */
#include "formats/gis/areas_first.h"

#include "core/data.h"

#include <vector>

bool Areas_Before_Lines() {
  const std::int32_t trackPoints = Track_Point_Count();
  // Tracks in point order, with where their points start.
  struct Run {
    std::int32_t owner, first, count;
  };
  std::vector<Run> runs;
  // Owners 5, 5, 7 give the runs {5, 1, 2} and {7, 3, 1}: owner, first point, count.
  for (std::int32_t p = 1; p <= trackPoints;) {
    std::int32_t e = p;
    while (e + 1 <= trackPoints && PointOwner[size_t(e + 1)] == PointOwner[size_t(p)]) ++e;
    runs.push_back({PointOwner[size_t(p)], p, e - p + 1});
    p = e + 1;
  }
  const auto area = [](std::int32_t owner) {
    // The range test comes first, since an owner without a header must not index TrackStyle; such
    // a run goes with the lines.
    return owner >= 1 && owner <= TrackCount && TrackStyle[size_t(owner)] >= 17;
  };
  std::vector<Run> order;
  order.reserve(runs.size());
  for (const Run& r : runs)
    if (area(r.owner)) order.push_back(r);
  for (const Run& r : runs)
    if (!area(r.owner)) order.push_back(r);
  bool moved = false;
  for (size_t k = 0; k < runs.size(); ++k) moved = moved || order[k].first != runs[k].first;
  // Headers without points keep their place after the tracks that have some.
  std::vector<char> seen(size_t(TrackCount) + 1, 0);
  for (const Run& r : runs)
    if (r.owner >= 1 && r.owner <= TrackCount) seen[size_t(r.owner)] = 1;
  for (std::int32_t t = 1; t <= TrackCount; ++t)
    if (!seen[size_t(t)]) moved = true;
  if (!moved) return false;

  const size_t total = size_t(trackPoints);
  std::vector<double> lat(total), lon(total);
  std::vector<std::int32_t> time(total), owner(total);
  std::vector<float> altitude(total);
  std::vector<std::int32_t> headerOf;  // new number -> old header
  size_t k = 0;
  for (const Run& r : order) {
    // With tracks 1 (line), 2 (area) and 3 (line), headerOf becomes 2, 1, 3: the points of old
    // track 2 get owner 1 and those of old track 1 get owner 2.
    headerOf.push_back(r.owner);
    for (std::int32_t p = r.first; p < r.first + r.count; ++p, ++k) {
      lat[k] = PointLat[size_t(p)];
      lon[k] = PointLon[size_t(p)];
      time[k] = PointTime[size_t(p)];
      altitude[k] = PointAltitude[size_t(p)];
      owner[k] = std::int32_t(headerOf.size());
    }
  }
  for (std::int32_t t = 1; t <= TrackCount; ++t)
    if (!seen[size_t(t)]) headerOf.push_back(t);
  // The copies start at 0 and the global arrays at 1, hence i + 1.
  for (size_t i = 0; i < k; ++i) {
    PointLat[i + 1] = lat[i];
    PointLon[i + 1] = lon[i];
    PointTime[i + 1] = time[i];
    PointAltitude[i + 1] = altitude[i];
    PointOwner[i + 1] = owner[i];
  }
  std::vector<QString> name(headerOf.size());
  std::vector<std::int32_t> colour(headerOf.size());
  std::vector<std::int16_t> style(headerOf.size());
  std::vector<float> limit(headerOf.size());
  for (size_t h = 0; h < headerOf.size(); ++h) {
    const std::int32_t old = headerOf[h];
    const bool valid = old >= 1 && old <= TrackCount;
    name[h] = valid ? TrackName[size_t(old)] : QString();
    colour[h] = valid ? TrackColour[size_t(old)] : 0;
    style[h] = valid ? TrackStyle[size_t(old)] : std::int16_t(1);
    limit[h] = valid ? TrackDisplayLimit[size_t(old)] : 0.f;
  }
  for (size_t h = 0; h < headerOf.size() && std::int32_t(h) < TrackCount; ++h) {
    TrackName[h + 1] = name[h];
    TrackColour[h + 1] = colour[h];
    TrackStyle[h + 1] = style[h];
    TrackDisplayLimit[h + 1] = limit[h];
  }
  SelectedPointCount = 0;
  return true;
}
