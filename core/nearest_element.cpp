/*
 * Converts a range of waypoints (kind 1) or track points (kind 2) to integer map units and hands
 * them to the library's FindNearestElement.
 */
#include "core/topo.h"

#include "core/data.h"
#include "core/library.h"
#include "core/variables.h"
#include "platform/vb.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// 180 degrees give about 536870912 units, so coordinates that pass the range check below fit 32
// bits.
constexpr double kMapUnitsPerDegree = 2982616.17777778;
}  // namespace

std::vector<std::int32_t> Nearest_Element_Pairs(std::int16_t kind, std::int32_t first, std::int32_t last) {
  std::vector<std::int32_t> pairs;
  if (kind != 1 && kind != 2) return pairs;
  const std::vector<double>& lon = kind == 1 ? WaypointLon : PointLon;
  const std::vector<double>& lat = kind == 1 ? WaypointLat : PointLat;
  const std::int32_t count = kind == 1 ? WaypointCount : PointCount;
  constexpr std::int32_t kIgnore = std::numeric_limits<std::int32_t>::max();
  for (std::int32_t i = first; i <= last; ++i) {
    // The negated comparisons also catch NaN. An unusable element still adds a pair, so pair n
    // keeps standing for element first + n.
    if (i < 1 || i > count || std::size_t(i) >= lon.size() || std::size_t(i) >= lat.size() ||
        !(std::fabs(lon[i]) <= 180) || !(std::fabs(lat[i]) <= 90)) {
      pairs.push_back(kIgnore);
      pairs.push_back(kIgnore);
      continue;
    }
    pairs.push_back(std::int32_t(std::floor(lon[i] * kMapUnitsPerDegree)));
    pairs.push_back(std::int32_t(std::floor(lat[i] * kMapUnitsPerDegree)));
  }
  return pairs;
}

std::int32_t Nearest_Element_Distance(std::int32_t distance) {
  if (!ImperialUnits) return distance;
  // Yards to metres: 100 gives 91.44 before the conversion to an integer.
  return vb::CLngClamped(distance * 0.9144);
}

std::int32_t Find_Nearest_Map_Element(std::int32_t distance, std::int16_t kind, std::int32_t first, std::int32_t last) {
  // The pair count is passed in 16 bits, and this leaves at most 32767 pairs. The 64-bit sum
  // cannot overflow for a large first.
  last = std::min<std::int64_t>(last, std::int64_t(first) + 32766);
  const std::vector<std::int32_t> pairs = Nearest_Element_Pairs(kind, first, last);
  if (pairs.empty()) return 0;
  return qlrlib::FindNearestElement(Nearest_Element_Distance(distance), std::int16_t(pairs.size() / 2), pairs.data());
}
