#include "core/data.h"

#include "core/colours.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/app/zero_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>

std::int32_t WaypointCount = 0, WaypointGrowBound = 0;
std::vector<double> WaypointLat, WaypointLon;
std::vector<QString> WaypointName, WaypointComment;
std::vector<std::int16_t> WaypointIcon, WaypointTextAngle, WaypointStyleIndex;
std::vector<float> WaypointAltitude;
std::vector<std::int32_t> WaypointTime;
std::vector<std::int32_t> SelectedWaypoints, VisibleWaypoints;
std::int32_t SelectedWaypointCount = 0, VisibleWaypointCount = 0;

std::int32_t PointCount = 0, PointGrowBound = 0;
std::vector<double> PointLat, PointLon;
std::vector<std::int32_t> PointTime, PointOwner;
std::vector<float> PointAltitude;
std::vector<std::int32_t> SelectedPoints, VisiblePoints;
std::int32_t SelectedPointCount = 0, VisiblePointCount = 0;
ChunkedTable<RouteStopInfo> RouteStops;

std::int32_t TrackCount = 0, TrackGrowBound = 0;
std::vector<QString> TrackName;
std::vector<std::int32_t> TrackColour;
std::vector<std::int16_t> TrackStyle;
std::vector<float> TrackDisplayLimit;

std::int16_t ImageCount = 0, CurrentImage = 0, ImageCapacity = 0;
std::vector<Map_Picture> ImagePicture;
std::vector<float> ImageWest, ImageNorth, ImageWidth, ImageHeight;
std::vector<QString> ImageFileName;

std::int32_t CatalogCount = 0, CatalogCapacity = 0;
std::vector<QString> CatalogFilePath, CatalogImageName;
std::vector<std::int32_t> CatalogImageOffset, CatalogImageLength;
std::vector<std::int16_t> CatalogImageIndex;
std::vector<float> CatalogWest, CatalogNorth, CatalogWidth, CatalogHeight;

namespace {

constexpr std::int32_t kSpare = 30;
constexpr std::int32_t kHeaderSpare = 5;

template <typename... V>
void resizeAll(size_t n, V&... v) {
  (v.resize(n), ...);
}

template <typename... V>
void clearTo(size_t n, V&... v) {
  ((v.clear(), v.resize(n)), ...);
}

// The selection and visible lists hold their counts' entries, usually far fewer than the
// slots they must have: their zeroed rest takes no memory until it is used.
void releaseZeroedListSlots(std::vector<std::int32_t>& selected, size_t keptSelected,
                            std::vector<std::int32_t>& visible) {
  if (selected.size() > keptSelected)
    Release_Zero_Pages(selected.data() + keptSelected, (selected.size() - keptSelected) * sizeof(std::int32_t));
  Release_Zero_Pages(visible.data(), visible.size() * sizeof(std::int32_t));
}

void resizeWaypoints(size_t n) {
  const size_t selected = SelectedWaypoints.size();
  // The lists first, as for the points.
  SelectedWaypoints.resize(n);
  VisibleWaypoints.assign(n, 0);  // the next redraw refills it
  releaseZeroedListSlots(SelectedWaypoints, selected, VisibleWaypoints);
  resizeAll(n, WaypointLat, WaypointLon, WaypointTime, WaypointIcon, WaypointAltitude, WaypointTextAngle, WaypointName,
            WaypointComment, WaypointStyleIndex);
}

// Growth by this many slots or more fills each array on a thread of its own: zeroing a few
// hundred megabytes of new pages is most of the time a large file takes to load.
constexpr size_t kGrowSideBySide = size_t(1) << 20;

// An array about to be filled, grown to n (room made for `room`): its new room may get
// large pages.
template <typename T>
void growFilled(std::vector<T>& v, size_t n, size_t room) {
  v.reserve(std::max(n, room));
  if (n <= v.size()) return;
  Advise_Large_Pages(v.data() + v.size(), (n - v.size()) * sizeof(T));
  v.resize(n);
}
template <typename T>
void growFilled(std::vector<T>& v, size_t n) {
  growFilled(v, n, n);
}

// The rest of an array's room, up to n, that stays zeros until used: made a little at a
// time, each piece's pages given back at once, so that it never adds to the peak of memory.
template <typename T>
void growZeroed(std::vector<T>& v, size_t n) {
  constexpr size_t kPiece = (size_t(2) << 20) / sizeof(T);
  while (v.size() < n) {
    const size_t at = v.size();
    v.resize(std::min(n, at + kPiece));
    Release_Zero_Pages(v.data() + at, (v.size() - at) * sizeof(T));
  }
}

// Each job on its own thread, the first on this one; a job whose thread cannot be had runs
// here, and a failure (no memory) comes out here after all have ended.
void sideBySide(const std::vector<std::function<void()>>& jobs) {
  std::vector<std::exception_ptr> failed(jobs.size());
  std::vector<std::thread> threads;
  auto run = [&](size_t i) {
    try {
      jobs[i]();
    } catch (...) {
      failed[i] = std::current_exception();
    }
  };
  for (size_t i = 1; i < jobs.size(); ++i) {
    try {
      threads.emplace_back(run, i);
    } catch (const std::system_error&) {
      run(i);
    }
  }
  if (!jobs.empty()) run(0);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
}

// The visible list all zeros at n slots (the next redraw refills it), nothing copied.
// Within its room its pages are given back rather than written, as its zeros were at the
// step before: a large read grows the point arrays dozens of times.
void zeroVisibleList(size_t n) {
  if (n > VisiblePoints.capacity()) {
    // Room to double into, as the other arrays grow: untouched, it takes no memory.
    const size_t room = std::max(n, 2 * VisiblePoints.capacity());
    VisiblePoints.clear();
    VisiblePoints.reserve(room);
    VisiblePoints.resize(n);
    return;
  }
  Zero_Range(VisiblePoints.data(), std::min(VisiblePoints.size(), n) * sizeof(std::int32_t));
  VisiblePoints.resize(n);
}

// A large step of the point arrays and lists to n slots, side by side: the arrays' first f
// slots to be filled by the caller, and every other new slot zeros, made a piece at a time
// and given back as it is made (growZeroed), so that the zeroing never adds to the peak of
// memory. The lists keep their entries; their new slots are given back once more as a whole,
// for the pages where two pieces meet.
void growPointsSideBySide(size_t n, size_t f) {
  const auto growList = [n](std::vector<std::int32_t>& list) {
    const size_t from = list.size();
    list.reserve(n);
    growZeroed(list, n);
    if (list.size() > from) Release_Zero_Pages(list.data() + from, (list.size() - from) * sizeof(std::int32_t));
  };
  sideBySide({[n, f] { growFilled(PointLat, f, n); }, [n, f] { growFilled(PointLon, f, n); },
              [n, f] { growFilled(PointOwner, f, n); }, [n, f] { growFilled(PointTime, f, n); },
              [n, f] { growFilled(PointAltitude, f, n); }, [&] { growList(SelectedPoints); },
              [&] { growList(VisiblePoints); }});
  growZeroed(PointLat, n), growZeroed(PointLon, n), growZeroed(PointOwner, n), growZeroed(PointTime, n);
  growZeroed(PointAltitude, n);
}

// The arrays grown to n slots, of which the caller fills the first `filled`.
void resizePoints(size_t n, size_t filled) {
  if (n >= PointLat.size() + kGrowSideBySide) {
    VisiblePoints.clear();  // the next redraw refills it
    growPointsSideBySide(n, std::min(n, filled));
    return;
  }
  // The lists' zeroed rest is given back before the arrays take their room.
  const size_t selected = SelectedPoints.size();
  SelectedPoints.resize(n);
  zeroVisibleList(n);
  releaseZeroedListSlots(SelectedPoints, selected, VisiblePoints);
  resizeAll(n, PointOwner, PointLat, PointLon, PointAltitude, PointTime);
}

void resizeHeaders(size_t n) { resizeAll(n, TrackName, TrackColour, TrackStyle, TrackDisplayLimit); }

}  // namespace

std::int32_t Waypoint_Grow_Step(std::int32_t bound) { return bound <= 10000 ? 500 : bound <= 100000 ? 5000 : 50000; }

std::int32_t Point_Grow_Step(std::int32_t bound) {
  return bound <= 25000 ? 1000 : bound <= 100000 ? 10000 : bound <= 250000 ? 50000 : bound <= 500000 ? 100000 : 300000;
}

std::int32_t Track_Grow_Step(std::int32_t bound) { return bound <= 500 ? 45 : bound <= 1000 ? 100 : bound <= 5000 ? 200 : 500; }

namespace {

// With the points' slots the caller fills (all, when not known).
void growDataArrays(size_t pointsFilled) {
  if (WaypointCount > WaypointGrowBound) {
    WaypointGrowBound += Waypoint_Grow_Step(WaypointGrowBound);
    resizeWaypoints(size_t(WaypointGrowBound) + kSpare + 1);
  }
  if (PointCount > PointGrowBound) {
    PointGrowBound += Point_Grow_Step(PointGrowBound);
    resizePoints(size_t(PointGrowBound) + kSpare + 1, pointsFilled);
    const auto half = std::int32_t(std::nearbyint(PointGrowBound / 2.0));  // ties to even
    if (half > std::int32_t(RouteStops.size()) - 1) RouteStops.resize(size_t(half) + 1);
  }
}

}  // namespace

void Grow_Data_Arrays() { growDataArrays(SIZE_MAX); }

void Grow_Track_Arrays() {
  if (TrackCount > TrackGrowBound) {
    TrackGrowBound += Track_Grow_Step(TrackGrowBound);
    resizeHeaders(size_t(TrackGrowBound) + kHeaderSpare + 1);
  }
}

void Grow_Image_Arrays() {
  if (ImageCount > ImageCapacity) {
    ImageCapacity = std::int16_t(ImageCapacity + 10);
    const size_t n = size_t(ImageCapacity) + 3 + 1;
    resizeAll(n, ImageWest, ImageNorth, ImageWidth, ImageHeight, ImagePicture);
    if (ImageFileName.size() < n) ImageFileName.resize(n);
  }
}

void Grow_Data_Arrays_To(std::int32_t waypointTotal, std::int32_t pointTotal) {
  const std::int32_t waypoints = WaypointCount, points = PointCount;
  if (waypointTotal > WaypointGrowBound) {
    WaypointCount = waypointTotal;
    WaypointGrowBound = waypointTotal - 1;
  }
  if (pointTotal > PointGrowBound) {
    PointCount = pointTotal;
    PointGrowBound = pointTotal - 1;
  }
  // A reader fills the points up to the total and the end mark after them; the rest of the
  // room may stay untouched.
  growDataArrays(size_t(std::max(pointTotal, 0)) + 2);
  WaypointCount = waypoints;
  PointCount = points;
}

void Make_Point_Room(std::int32_t pointTotal, PointRoomSizes& before) {
  before = {PointLat.size(), SelectedPoints.size(), VisiblePoints.size()};
  if (pointTotal <= PointGrowBound) return;
  const std::int32_t bound = pointTotal - 1 + Point_Grow_Step(pointTotal - 1);
  const size_t n = size_t(bound) + kSpare + 1, f = std::min(n, size_t(pointTotal) + 2);
  // Only a large step is worth it; the grower does a small one as quickly.
  if (n < before.arrays + kGrowSideBySide) return;
  growPointsSideBySide(n, f);
}

void Drop_Point_Room(const PointRoomSizes& sizes) {
  // Back to smaller sizes within the room: nothing is moved or written, and the pages of the
  // slots given up (zeros) go back to the system.
  const auto shrink = [](auto& v, size_t size) {
    if (v.size() <= size) return;
    Release_Zero_Pages(v.data() + size, (v.size() - size) * sizeof(v[0]));
    v.resize(size);
  };
  shrink(PointLat, sizes.arrays), shrink(PointLon, sizes.arrays), shrink(PointOwner, sizes.arrays);
  shrink(PointTime, sizes.arrays), shrink(PointAltitude, sizes.arrays);
  shrink(SelectedPoints, sizes.selected), shrink(VisiblePoints, sizes.visible);
}

void Grow_Image_Arrays_To(std::int32_t imageTotal) {
  const std::int16_t images = ImageCount;
  imageTotal = std::min(imageTotal, 32757);
  while (ImageCapacity < imageTotal) {
    ImageCount = std::int16_t(ImageCapacity + 1);
    Grow_Image_Arrays();
  }
  ImageCount = images;
}

void Grow_Catalog_Arrays() {
  if (CatalogCount > CatalogCapacity) {
    const std::int32_t upper = CatalogCapacity + 30;
    resizeAll(size_t(upper) + 1, CatalogFilePath, CatalogImageOffset, CatalogImageLength, CatalogImageName,
              CatalogImageIndex, CatalogWest, CatalogNorth, CatalogWidth, CatalogHeight);
    CatalogCapacity = upper - 5;
  }
}

void Reset_Data_Arrays() {
  clearTo(501, WaypointLat, WaypointLon, WaypointTime, WaypointIcon, WaypointStyleIndex, WaypointAltitude,
          WaypointTextAngle, WaypointName, WaypointComment, SelectedWaypoints, VisibleWaypoints);
  clearTo(1001, PointLat, PointLon, PointTime, PointOwner, PointAltitude, SelectedPoints, RouteStops);
  if (VisiblePoints.size() < 1001) VisiblePoints.assign(1001, 0);
  clearTo(51, TrackName, TrackColour, TrackStyle, TrackDisplayLimit);
  WaypointGrowBound = 470;
  PointGrowBound = 970;
  TrackGrowBound = 45;
}

void Reset_Image_Arrays(std::int32_t upperSlot) {
  clearTo(size_t(upperSlot) + 1, ImageWest, ImageNorth, ImageWidth, ImageHeight, ImagePicture);
  if (ImageFileName.size() < size_t(upperSlot) + 1) ImageFileName.resize(size_t(upperSlot) + 1);
  ImageCapacity = 10;
}

void Reset_Catalog_Arrays() {
  clearTo(31, CatalogFilePath, CatalogImageOffset, CatalogImageLength, CatalogImageName, CatalogImageIndex,
          CatalogWest, CatalogNorth, CatalogWidth, CatalogHeight);
  CatalogCapacity = 25;
}

void Add_Track_Header(std::int32_t& position) {
  if (position > TrackCount) position = TrackCount;
  const bool append = position <= 0 || position == TrackCount;
  TrackCount += 1;
  Grow_Track_Arrays();
  QString name;
  if (AlwaysNameTracks) {
    const QString word = UIText.size() > 6 ? UIText[6] : QStringLiteral("Track");
    name = word + u' ' + QStringLiteral("%1").arg(TrackCount, 4, 10, QChar(u'0'));
  }
  if (append) {
    TrackName[size_t(TrackCount)] = name;
    TrackColour[size_t(TrackCount)] = Palette_Colour(TrackColourTable[size_t(TrackCount % 10)]);
    TrackStyle[size_t(TrackCount)] = 1;
    TrackDisplayLimit[size_t(TrackCount)] = 0;
    return;
  }
  for (std::int32_t t = TrackCount; t > position; --t) {
    TrackName[size_t(t)] = TrackName[size_t(t - 1)];
    TrackColour[size_t(t)] = TrackColour[size_t(t - 1)];
    TrackStyle[size_t(t)] = TrackStyle[size_t(t - 1)];
    TrackDisplayLimit[size_t(t)] = TrackDisplayLimit[size_t(t - 1)];
  }
  TrackName[size_t(position)] = name;
  TrackColour[size_t(position)] = DefaultTrackColor;
  TrackStyle[size_t(position)] = DefaultTrackStyle;
  TrackDisplayLimit[size_t(position)] = 0;
}

void Delete_Track_Header(std::int32_t slot, std::int32_t other) {
  if (TrackCount <= 0) return;
  if (slot < 1 || slot > TrackCount || other < 0 || other > TrackCount) return;
  std::int32_t close = slot;
  if (other != 0) {
    TrackName[size_t(slot)] = TrackName[size_t(other)];
    TrackColour[size_t(slot)] = TrackColour[size_t(other)];
    TrackStyle[size_t(slot)] = TrackStyle[size_t(other)];
    TrackDisplayLimit[size_t(slot)] = TrackDisplayLimit[size_t(other)];
    close = other;
  }
  for (std::int32_t t = close; t < TrackCount; ++t) {
    TrackName[size_t(t)] = TrackName[size_t(t + 1)];
    TrackColour[size_t(t)] = TrackColour[size_t(t + 1)];
    TrackStyle[size_t(t)] = TrackStyle[size_t(t + 1)];
    TrackDisplayLimit[size_t(t)] = TrackDisplayLimit[size_t(t + 1)];
  }
  TrackName[size_t(TrackCount)].clear();
  TrackCount -= 1;
}

std::int32_t Track_Point_Count() {
  std::int32_t n = PointCount;
  while (n > 0 && PointOwner[size_t(n)] > RouteOwnerBase) --n;
  return n;
}
