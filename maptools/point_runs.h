#pragma once
// Where a point stands in its track or route: the runs of equal owners in PointOwner. An
// index outside 1..PointCount has owner 0, so the ends of the arrays need no special case.

#include <cstddef>
#include <cstdint>

#include "core/data.h"

namespace point_runs {

inline std::int32_t ownerAt(std::int32_t i) {
  return i >= 1 && i <= PointCount && std::size_t(i) < PointOwner.size() ? PointOwner[std::size_t(i)] : 0;
}
inline bool isFirst(std::int32_t i) { return ownerAt(i - 1) != ownerAt(i); }
inline bool isLast(std::int32_t i) { return ownerAt(i + 1) != ownerAt(i); }
inline bool isInner(std::int32_t i) { return !isFirst(i) && !isLast(i); }
inline std::int32_t firstOf(std::int32_t i) {
  while (i > 1 && ownerAt(i - 1) == ownerAt(i)) --i;
  return i;
}
inline std::int32_t lastOf(std::int32_t i) {
  while (i < PointCount && ownerAt(i + 1) == ownerAt(i)) ++i;
  return i;
}

}  // namespace point_runs
