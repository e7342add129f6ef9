#pragma once
// One level of undo. A command takes a snapshot of what it will change; Undo_Last_Edit
// exchanges the snapshot with the live data, so a second undo redoes the change.
//
// States: 0 nothing; 1 waypoints; 2 points and headers; 3 both; 4 a point snapshot whose
// waypoint half is being taken; 5 an image.

#include "core/data.h"

#include <QString>
#include <cstdint>
#include <vector>

// A resizable array with a lower bound: slots lo .. hi.
template <typename T>
class BoundedArray {
 public:
  void redim(std::int32_t lo, std::int32_t hi) {
    lo_ = lo;
    v_.assign(hi >= lo ? size_t(hi - lo + 1) : 0, T());
  }
  // Resize keeping the values of the slots both ranges share.
  void redimKeep(std::int32_t lo, std::int32_t hi) {
    std::vector<T> n(hi >= lo ? size_t(hi - lo + 1) : 0);
    for (std::int32_t i = std::max(lo, lo_); i <= std::min(hi, upper()); ++i) n[size_t(i - lo)] = std::move(v_[size_t(i - lo_)]);
    v_ = std::move(n);
    lo_ = lo;
  }
  std::int32_t lower() const { return lo_; }
  std::int32_t upper() const { return lo_ + std::int32_t(v_.size()) - 1; }
  bool has(std::int32_t i) const { return i >= lo_ && i <= upper(); }
  T& operator[](std::int32_t i) { return v_[size_t(i - lo_)]; }
  const T& operator[](std::int32_t i) const { return v_[size_t(i - lo_)]; }
  size_t memoryBytes() const { return v_.capacity() * sizeof(T); }

 private:
  std::int32_t lo_ = 0;
  std::vector<T> v_;
};

extern std::uint8_t UndoState;
extern std::uint8_t UndoWaypointKind;  // 1 removed selection, 2 changed selection, 3 range, 4 appended
extern std::uint8_t UndoTrackKind;     // 1 moved points, 2 headers of selected tracks, 3 one point,
                                       // 4 range of points, 5 owners and names, 6 header range
extern std::uint8_t UndoImageKind;     // 1 added, 2 removed, 3 changed picture, 4 moved
extern std::int32_t UndoWaypointFirst, UndoWaypointLast, UndoWaypointCount;
extern std::int32_t UndoPointFirst, UndoPointLast;
extern std::int16_t UndoImageIndex;
extern QString UndoImageFileName;
extern float UndoImageWest, UndoImageNorth, UndoImageWidth, UndoImageHeight;

extern BoundedArray<double> UndoWaypointLat, UndoWaypointLon;
extern BoundedArray<std::int32_t> UndoWaypointTime, UndoWaypointIndex;
extern BoundedArray<QString> UndoWaypointName, UndoWaypointComment;
extern BoundedArray<std::int16_t> UndoWaypointIcon, UndoWaypointTextAngle, UndoWaypointStyleIndex;
extern BoundedArray<float> UndoWaypointAltitude;

extern BoundedArray<double> UndoPointLat, UndoPointLon;
extern BoundedArray<std::int32_t> UndoPointOwner, UndoPointTime;
extern BoundedArray<float> UndoPointAltitude;
extern BoundedArray<RouteStopInfo> UndoRouteStops;

extern BoundedArray<QString> UndoTrackName;
extern BoundedArray<std::int32_t> UndoTrackColour;
extern BoundedArray<std::int16_t> UndoTrackStyle;
extern BoundedArray<float> UndoTrackDisplayLimit;
extern BoundedArray<std::int32_t> UndoTrackInfo;

void Save_Waypoint_Undo(std::uint8_t kind, std::int32_t first, std::int32_t last);
void Save_Track_Undo(std::uint8_t kind, std::int32_t first, std::int32_t last);
void Save_Image_Undo(std::uint8_t kind, std::int16_t index);
void Save_All_Undo();
void Undo_Last_Edit();
void Clear_Undo();
void Grow_Undo_Arrays();

// Working copy of image i and the backup names, in the temporary folder.
QString Image_Working_Copy(std::int32_t index);
QString Image_Backup_Name();
