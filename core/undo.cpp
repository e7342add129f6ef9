/*
 * Keeps one snapshot of waypoints, track and route points, track headers or an image, and
 * exchanges it with the live arrays on undo. A Save function records the data before a command
 * changes it and sets UndoState with a kind; Undo_Last_Edit picks the matching branch from the
 * two. Most branches swap instead of copying, so the snapshot then holds the undone state and the
 * next call redoes it. Saving waypoints alone drops a point snapshot and the reverse, except when
 * Save_All_Undo joins the two through the passing state 4. Image undo also depends on files in the
 * temporary folder, which are renamed in step with the image arrays.
 */
#include "core/undo.h"

#include "core/main_window.h"
#include "platform/app/picture.h"

#include "core/program_state.h"
#include "core/variables.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <utility>

std::uint8_t UndoState = 0;
std::uint8_t UndoWaypointKind = 0;
std::uint8_t UndoTrackKind = 0;
std::uint8_t UndoImageKind = 0;
std::int32_t UndoWaypointFirst = 0, UndoWaypointLast = 0, UndoWaypointCount = 0;
std::int32_t UndoPointFirst = 0, UndoPointLast = 0;
std::int16_t UndoImageIndex = 0;
QString UndoImageFileName;
float UndoImageWest = 0, UndoImageNorth = 0, UndoImageWidth = 0, UndoImageHeight = 0;

// Parallel arrays: one slot number is one waypoint in all of them. For kinds 1 and 2 the slot is
// the position in the selection, counted from 1; for kind 3 it is the live waypoint number itself.
BoundedArray<double> UndoWaypointLat, UndoWaypointLon;
BoundedArray<std::int32_t> UndoWaypointTime, UndoWaypointIndex;
BoundedArray<QString> UndoWaypointName, UndoWaypointComment;
BoundedArray<std::int16_t> UndoWaypointIcon, UndoWaypointTextAngle, UndoWaypointStyleIndex;
BoundedArray<float> UndoWaypointAltitude;

// Slots are live point numbers for kinds 4 and 5, but packed from 1 for kinds 1 and 3. Code that
// reads them must check UndoTrackKind first.
BoundedArray<double> UndoPointLat, UndoPointLon;
BoundedArray<std::int32_t> UndoPointOwner, UndoPointTime;
BoundedArray<float> UndoPointAltitude;
BoundedArray<RouteStopInfo> UndoRouteStops;

BoundedArray<QString> UndoTrackName;
BoundedArray<std::int32_t> UndoTrackColour;
BoundedArray<std::int16_t> UndoTrackStyle;
BoundedArray<float> UndoTrackDisplayLimit;
// The meaning depends on the kind. Kind 1 holds point numbers, kind 2 the owners of the selected
// points, kind 3 one owner in slot 1, kind 5 the point and track counts in slots 1 and 2. Kind 4
// holds in slots 1 to 8: point count, track count, first and last track owner, number of route
// points, number of track points, first route point, first route record.
BoundedArray<std::int32_t> UndoTrackInfo;

namespace {

// UndoTrackInfo slot of a kind-4 snapshot holding the record number of its first route
// point, so that a range starting inside the routes restores the records it saved.
constexpr std::int32_t kFirstRecordSlot = 8;

template <typename... A>
void redimAll(std::int32_t lo, std::int32_t hi, A&... a) {
  (a.redim(lo, hi), ...);
}
template <typename... A>
void redimKeepAll(std::int32_t lo, std::int32_t hi, A&... a) {
  (a.redimKeep(lo, hi), ...);
}

void redimWaypointCopies(std::int32_t lo, std::int32_t hi) {
  redimAll(lo, hi, UndoWaypointLat, UndoWaypointLon, UndoWaypointTime, UndoWaypointIndex, UndoWaypointName,
           UndoWaypointComment, UndoWaypointIcon, UndoWaypointTextAngle, UndoWaypointStyleIndex, UndoWaypointAltitude);
}
void redimPointCopies(std::int32_t lo, std::int32_t hi) {
  redimAll(lo, hi, UndoPointLat, UndoPointLon, UndoPointOwner, UndoPointTime, UndoPointAltitude);
}
void redimHeaderCopies(std::int32_t lo, std::int32_t hi) {
  redimAll(lo, hi, UndoTrackName, UndoTrackColour, UndoTrackStyle, UndoTrackDisplayLimit);
}
// A range of 0..0 leaves a single default slot, so has(1) is false afterwards. The undo code
// relies on such has() tests to see which parts a snapshot contains.
void clearPointSide() {
  redimPointCopies(0, 0);
  redimHeaderCopies(0, 0);
  UndoTrackInfo.redim(0, 0);
  UndoRouteStops.redim(0, 0);
}

// These three test against the array size, not the current count, because undo must reach entries
// that lie past a count that has been lowered. Waypoints and headers start at 1, while point 0 is
// a valid element.
bool liveWaypoint(std::int32_t i) { return i >= 1 && size_t(i) < WaypointLat.size(); }
bool livePoint(std::int32_t i) { return i >= 0 && size_t(i) < PointLat.size(); }
bool liveHeader(std::int32_t t) { return t >= 1 && size_t(t) < TrackName.size(); }

// Neither index is checked here, so callers make sure that the slot was dimensioned and the
// waypoint is live. UndoWaypointIndex is not filled; Save_Waypoint_Undo does that.
void copyWaypoint(std::int32_t slot, std::int32_t i) {
  const size_t w = size_t(i);
  UndoWaypointLat[slot] = WaypointLat[w];
  UndoWaypointLon[slot] = WaypointLon[w];
  UndoWaypointTime[slot] = WaypointTime[w];
  UndoWaypointIcon[slot] = WaypointIcon[w];
  UndoWaypointStyleIndex[slot] = WaypointStyleIndex[w];
  UndoWaypointTextAngle[slot] = WaypointTextAngle[w];
  UndoWaypointAltitude[slot] = WaypointAltitude[w];
  UndoWaypointName[slot] = WaypointName[w];
  UndoWaypointComment[slot] = WaypointComment[w];
}

// Copies and leaves the snapshot as it was. That is enough for a removed selection, since its redo
// only lowers the count again.
void restoreWaypoint(std::int32_t i, std::int32_t slot) {
  const size_t w = size_t(i);
  WaypointLat[w] = UndoWaypointLat[slot];
  WaypointLon[w] = UndoWaypointLon[slot];
  WaypointTime[w] = UndoWaypointTime[slot];
  WaypointIcon[w] = UndoWaypointIcon[slot];
  WaypointStyleIndex[w] = UndoWaypointStyleIndex[slot];
  WaypointTextAngle[w] = UndoWaypointTextAngle[slot];
  WaypointAltitude[w] = UndoWaypointAltitude[slot];
  WaypointName[w] = UndoWaypointName[slot];
  WaypointComment[w] = UndoWaypointComment[slot];
}

void swapWaypoint(std::int32_t i, std::int32_t slot) {
  const size_t w = size_t(i);
  std::swap(WaypointLat[w], UndoWaypointLat[slot]);
  std::swap(WaypointLon[w], UndoWaypointLon[slot]);
  std::swap(WaypointTime[w], UndoWaypointTime[slot]);
  std::swap(WaypointIcon[w], UndoWaypointIcon[slot]);
  std::swap(WaypointStyleIndex[w], UndoWaypointStyleIndex[slot]);
  std::swap(WaypointTextAngle[w], UndoWaypointTextAngle[slot]);
  std::swap(WaypointAltitude[w], UndoWaypointAltitude[slot]);
  std::swap(WaypointName[w], UndoWaypointName[slot]);
  std::swap(WaypointComment[w], UndoWaypointComment[slot]);
}

void copyPoint(std::int32_t slot, std::int32_t p) {
  const size_t q = size_t(p);
  UndoPointLat[slot] = PointLat[q];
  UndoPointLon[slot] = PointLon[q];
  UndoPointTime[slot] = PointTime[q];
  UndoPointAltitude[slot] = PointAltitude[q];
  UndoPointOwner[slot] = PointOwner[q];
}

void swapPoint(std::int32_t p, std::int32_t slot) {
  const size_t q = size_t(p);
  std::swap(PointLat[q], UndoPointLat[slot]);
  std::swap(PointLon[q], UndoPointLon[slot]);
  std::swap(PointTime[q], UndoPointTime[slot]);
  std::swap(PointAltitude[q], UndoPointAltitude[slot]);
  std::swap(PointOwner[q], UndoPointOwner[slot]);
}

void copyHeader(std::int32_t slot, std::int32_t t) {
  UndoTrackName[slot] = TrackName[size_t(t)];
  UndoTrackColour[slot] = TrackColour[size_t(t)];
  UndoTrackStyle[slot] = TrackStyle[size_t(t)];
  UndoTrackDisplayLimit[slot] = TrackDisplayLimit[size_t(t)];
}

// Ignores numbers that are missing on either side, so callers can run over a wider range of tracks
// than was saved, or pass owner 0.
void swapHeader(std::int32_t t, std::int32_t slot) {
  if (!liveHeader(t) || !UndoTrackName.has(slot)) return;
  std::swap(TrackName[size_t(t)], UndoTrackName[slot]);
  std::swap(TrackColour[size_t(t)], UndoTrackColour[slot]);
  std::swap(TrackStyle[size_t(t)], UndoTrackStyle[slot]);
  std::swap(TrackDisplayLimit[size_t(t)], UndoTrackDisplayLimit[slot]);
}

// Grows the list on demand with 30 spare records behind r: asking for record 40 of a list of 40
// gives 71 elements. r must not be negative, and a returned reference should not be kept across
// another call, which may resize the list.
RouteStopInfo& routeRecord(std::int32_t r) {
  if (size_t(r) >= RouteStops.size()) RouteStops.resize(size_t(r) + 31);
  return RouteStops[size_t(r)];
}

// Route points at the end of points lo..hi, counting back from hi.
std::int32_t routePointsAtEnd(std::int32_t lo, std::int32_t hi) {
  // Counts only the unbroken run at the end, which works because route points are stored behind
  // the track points. With lo 1, hi 10 and points 8 to 10 owned by routes the result is 3.
  std::int32_t k = 0;
  for (std::int32_t i = hi; i >= lo && livePoint(i) && Is_Route_Owner(PointOwner[size_t(i)]); --i) ++k;
  return k;
}

// QFile::rename does not overwrite, so the target has to be removed first. The source is tested
// before that, so a missing source leaves the target untouched.
bool moveFile(const QString& from, const QString& to) {
  if (!QFile::exists(from)) return false;
  QFile::remove(to);
  return QFile::rename(from, to);
}

void saveImageEdges(std::int16_t i) {
  UndoImageWest = ImageWest[size_t(i)];
  UndoImageNorth = ImageNorth[size_t(i)];
  UndoImageWidth = ImageWidth[size_t(i)];
  UndoImageHeight = ImageHeight[size_t(i)];
}

void swapImageEdges(std::int16_t i) {
  std::swap(ImageWest[size_t(i)], UndoImageWest);
  std::swap(ImageNorth[size_t(i)], UndoImageNorth);
  std::swap(ImageWidth[size_t(i)], UndoImageWidth);
  std::swap(ImageHeight[size_t(i)], UndoImageHeight);
}

void enableImageTools(bool on) {
  Main_Window().Enable_Image_Tools(on);
}

void saveTrackKind4(std::int32_t first, std::int32_t last) {
  // A reversed range shrinks to its last point: 5..3 becomes 3..3. The lower end is then raised to
  // 1, as point 0 is not saved.
  if (last < first) first = UndoPointFirst = last;
  first = std::max(first, 1);
  UndoPointFirst = first;
  // Leaving here keeps UndoTrackInfo at the single slot set by clearPointSide, and Undo_Last_Edit
  // skips a kind-4 snapshot without slot 7.
  if (!livePoint(last)) return;
  redimPointCopies(first, last);
  const std::int32_t k = routePointsAtEnd(first, last);
  UndoTrackInfo.redim(0, kFirstRecordSlot);
  UndoTrackInfo[1] = PointCount;
  UndoTrackInfo[2] = TrackCount;
  // Splits the range into track points followed by k route points. For 1..100 with routes from 91
  // on: k is 10, slot 6 is 90 and slot 7 is 91.
  UndoTrackInfo[5] = k;
  UndoTrackInfo[6] = last - first - k + 1;
  UndoTrackInfo[7] = last - k + 1;
  const std::int32_t tracksBefore = Track_Point_Count();
  // Route records are numbered from 1 behind the track points. With 90 track points, a range of
  // 95..100 starts at route point 95, so its first record is 5 and not 1.
  UndoTrackInfo[kFirstRecordSlot] = std::max(UndoTrackInfo[7] - tracksBefore, 1);
  if (UndoTrackInfo[6] >= 1) {
    // The headers between the owners of the first and the last track point are saved, which takes
    // owner numbers to rise along the point list. Slots equal track numbers here.
    const std::int32_t t0 = PointOwner[size_t(first)], t1 = PointOwner[size_t(last - k)];
    redimHeaderCopies(t0, std::max(t1, 1));
    for (std::int32_t p = first; p <= last - k; ++p) copyPoint(p, p);
    for (std::int32_t t = t0; t <= t1; ++t)
      if (liveHeader(t) && UndoTrackName.has(t)) copyHeader(t, t);
    UndoTrackInfo[3] = t0;
    UndoTrackInfo[4] = t1;
  }
  if (k >= 1) {
    std::int32_t lo = std::max(UndoTrackInfo[7], first);
    if (lo == 0) lo = 1;
    UndoRouteStops.redim(lo, last);
    for (std::int32_t i = lo; i <= last; ++i) {
      copyPoint(i, i);
      std::int32_t r = i - tracksBefore;
      // If the track count gives no valid record number, records are counted from the start of the
      // saved route part instead.
      if (r < 1) r = i - UndoTrackInfo[7] + 1;
      if (r >= 1) UndoRouteStops[i] = routeRecord(r);
    }
  }
}

void undoTrackKind4() {
  const std::int32_t oldCount = PointCount;
  // The owner range of the snapshot is kept before the block below changes it, because the header
  // swap further down has to cover both the old and the new range.
  const std::int32_t s3 = UndoTrackInfo[3], s4 = UndoTrackInfo[4];
  auto& info = UndoTrackInfo;
  if (info[1] < PointCount) {
    // Points were appended since the snapshot: extend it to the present end for the redo.
    std::int32_t r = 0;
    // r is the number of route points at the present end, which may differ from the number when
    // the snapshot was taken.
    for (std::int32_t i = PointCount; i >= 2 && Is_Route_Owner(PointOwner[size_t(i)]); --i) ++r;
    if (r > 0) {
      if (info[5] != 0) UndoRouteStops.redimKeep(info[7], PointCount);
      else UndoRouteStops.redim(info[7], PointCount);
    }
    // Example: 1..100 was saved without routes and 20 track points were added. The range becomes
    // 1..120 with empty slots 101..120; the swap moves the new points into them and PointCount
    // returns to 100. On the next undo slot 1 holds 120, so this block is skipped and the swap
    // brings the points back.
    UndoPointLast = PointCount;
    info[4] = PointOwner[size_t(PointCount - r)];
    info[5] = r;
    info[6] = PointCount - UndoPointFirst - r + 1;
    // No track points are left to exchange when the point before the routes is itself a route
    // point.
    if (info[4] > RouteOwnerBase - 1 || info[6] < 0) info[6] = 0;
    redimKeepAll(UndoPointFirst, UndoPointLast, UndoPointLat, UndoPointLon, UndoPointOwner, UndoPointTime,
                 UndoPointAltitude);
    // Tracks created since the snapshot have numbers above the saved track count, so the header
    // copies are widened to hold them for the redo.
    const std::int32_t o = PointOwner[size_t(UndoPointLast - r)];
    if (!Is_Route_Owner(o) && o > info[2] && UndoTrackName.lower() >= info[3])
      redimKeepAll(info[3], o, UndoTrackName, UndoTrackColour, UndoTrackStyle, UndoTrackDisplayLimit);
    info[3] = PointOwner[size_t(UndoPointFirst)];
  }
  // The counts are exchanged only now, since the extension above compares the saved count with the
  // present one and uses the present end.
  std::swap(PointCount, info[1]);
  std::swap(TrackCount, info[2]);
  if (info[3] <= RouteOwnerBase - 1 && info[6] >= 1) {
    for (std::int32_t t = std::min(info[3], s3); t <= std::max(s4, info[4]); ++t) swapHeader(t, t);
    for (std::int32_t p = UndoPointFirst; p <= UndoPointFirst + info[6] - 1; ++p)
      if (livePoint(p) && UndoPointLat.has(p)) swapPoint(p, p);
  }
  if (info[5] > 0) {
    std::int32_t six = info[6];
    if (info[5] == 1 && UndoPointLast - UndoPointFirst - six > 1) six = 1;
    // p walks the points, s counts from 0 through the route part. For a range starting at route
    // point 95 with first record 5, point 95 goes with record slot 95 and live record 5, point 96
    // with slot 96 and record 6.
    const std::int32_t firstRecord = info.has(kFirstRecordSlot) ? info[kFirstRecordSlot] : 1;
    std::int32_t s = 0;
    for (std::int32_t p = UndoPointFirst + six; p <= UndoPointLast; ++p, ++s) {
      if (livePoint(p) && UndoPointLat.has(p)) swapPoint(p, p);
      if (UndoRouteStops.has(s + info[7])) std::swap(routeRecord(firstRecord + s), UndoRouteStops[s + info[7]]);
    }
  }
  // After the list became shorter, the entries just past both ends get owner 0, which stands for
  // no point, so they no longer belong to a track or route.
  if (PointCount < oldCount) {
    if (livePoint(oldCount + 1)) PointOwner[size_t(oldCount + 1)] = 0;
    if (livePoint(PointCount + 1)) PointOwner[size_t(PointCount + 1)] = 0;
    PointOwner[0] = 0;
  }
}

void undoImages() {
  // Taken before the switch because kind 1 exchanges UndoImageIndex itself.
  const std::int16_t idx = UndoImageIndex;
  switch (UndoImageKind) {
    case 1:
      // The saved number is the image count before the addition. Going from 3 back to 2 leaves the
      // third entry and its file in place, so the redo only has to raise the count again.
      std::swap(ImageCount, UndoImageIndex);
      Grow_Image_Arrays();
      enableImageTools(ImageCount > 0);
      break;
    case 2:
      if (idx < 1) break;
      // The backup file decides the direction: if it exists, the image is currently removed and
      // gets inserted again. Inserting moves the backup away, so the following undo takes the
      // other branch.
      if (QFile::exists(Image_Backup_Name())) {
        ImageCount = std::int16_t(ImageCount + 1);
        Grow_Image_Arrays();
        // Runs from the top down so that no entry is overwritten before it has moved. With idx 2
        // and a new count of 4, image 3 goes to 4, then 2 to 3, and place 2 is free.
        for (std::int32_t n = ImageCount; n > idx; --n) {
          const size_t a = size_t(n), b = size_t(n - 1);
          ImageWest[a] = ImageWest[b];
          ImageNorth[a] = ImageNorth[b];
          ImageWidth[a] = ImageWidth[b];
          ImageHeight[a] = ImageHeight[b];
          ImagePicture[a] = ImagePicture[b];
          ImageFileName[a] = ImageFileName[b];
          moveFile(Image_Working_Copy(n - 1), Image_Working_Copy(n));
        }
        moveFile(Image_Backup_Name(), Image_Working_Copy(idx));
        ImageFileName[size_t(idx)] = UndoImageFileName;
        ImageWest[size_t(idx)] = UndoImageWest;
        ImageNorth[size_t(idx)] = UndoImageNorth;
        ImageWidth[size_t(idx)] = UndoImageWidth;
        ImageHeight[size_t(idx)] = UndoImageHeight;
        // Must follow the move of the backup, since the picture is read from the working copy at
        // idx.
        ImagePicture[size_t(idx)] = Load_Picture(Image_Working_Copy(idx));
        if (ImageCount == 1) enableImageTools(true);
      } else if (idx <= ImageCount) {
        // The image came back by an earlier undo: remove it again.
        UndoImageFileName = ImageFileName[size_t(idx)];
        // Edges and file have to be put aside before the loop, which overwrites entry idx and
        // replaces its working copy with that of the next image.
        saveImageEdges(idx);
        moveFile(Image_Working_Copy(idx), Image_Backup_Name());
        // Here the order is upward, the mirror of the insertion: each entry takes over its
        // successor, which has not changed yet.
        for (std::int32_t n = idx; n < ImageCount; ++n) {
          const size_t a = size_t(n), b = size_t(n + 1);
          ImageWest[a] = ImageWest[b];
          ImageNorth[a] = ImageNorth[b];
          ImageWidth[a] = ImageWidth[b];
          ImageHeight[a] = ImageHeight[b];
          ImagePicture[a] = ImagePicture[b];
          ImageFileName[a] = ImageFileName[b];
          moveFile(Image_Working_Copy(n + 1), Image_Working_Copy(n));
        }
        // The shift leaves the last picture in two places; clearing the old one releases it.
        ImagePicture[size_t(ImageCount)] = QImage();
        ImageCount = std::int16_t(ImageCount - 1);
        if (ImageCount == 0) {
          enableImageTools(false);
        } else {
          // Images behind idx now have a number one lower, so a selection or calibration in
          // progress would refer to the wrong image and is ended.
          ImageCalibration.fill(0);
          ImageModifyMode = 0;
          CurrentImage = 0;
          CalibrationImage = 0;
          Main_Window().End_Image_Modify();
        }
      }
      break;
    case 3: {
      if (idx < 1 || idx > ImageCount) break;
      swapImageEdges(idx);
      // A replaced picture brings its own file name; the undo gives the old one back.
      std::swap(ImageFileName[size_t(idx)], UndoImageFileName);
      const QString work = Image_Working_Copy(idx), bak = Image_Backup_Name(), bak1 = TempMapPath + QStringLiteral("_bak1.tmp");
      // Exchanges the two files through a third name. A direct move would delete its target and
      // lose one of the pictures. The picture is reloaded only after the working copy has its new
      // content.
      moveFile(work, bak1);
      moveFile(bak, work);
      moveFile(bak1, bak);
      ImagePicture[size_t(idx)] = Load_Picture(work);
      break;
    }
    case 4:
      // Moving an image changes only its edges, so files and picture stay as they are.
      if (idx >= 1 && idx <= ImageCount) swapImageEdges(idx);
      break;
    default:
      break;
  }
}

}  // namespace

// The prefix is joined without a separator, so TempMapPath must already end with one. The number
// is the image's position, which is why shifting images also renames files.
QString Image_Working_Copy(std::int32_t index) { return TempMapPath + QString::number(index) + QStringLiteral(".tmp"); }
QString Image_Backup_Name() { return TempMapPath + QStringLiteral("_bak.tmp"); }

void Save_Waypoint_Undo(std::uint8_t kind, std::int32_t first, std::int32_t last) {
  // State 4 means that Save_All_Undo has just saved the points, so both halves are kept. In other
  // states an existing point snapshot is dropped, as it belongs to an earlier command.
  if (UndoState == 4) {
    UndoState = 3;
  } else {
    UndoState = 1;
    if (UndoTrackKind != 0) {
      UndoTrackKind = 0;
      clearPointSide();
    }
  }
  UndoWaypointFirst = first;
  UndoWaypointLast = last;
  UndoWaypointKind = kind;
  switch (kind) {
    case 1:
    case 2:
      redimWaypointCopies(0, SelectedWaypointCount);
      for (std::int32_t i = 1; i <= SelectedWaypointCount; ++i) {
        const std::int32_t w = SelectedWaypoints[size_t(i)];
        UndoWaypointIndex[i] = w;
        if (liveWaypoint(w)) copyWaypoint(i, w);
      }
      // With nothing selected this gives first 1 and last 0, an empty range that the undo loops
      // pass over.
      UndoWaypointFirst = std::clamp(first, 1, std::max(SelectedWaypointCount, 1));
      UndoWaypointLast = std::clamp(last, 0, SelectedWaypointCount);
      break;
    case 3:
      first = std::max(first, 1);
      last = std::min<std::int32_t>(last, std::int32_t(WaypointLat.size()) - 1);
      UndoWaypointFirst = first;
      UndoWaypointLast = last;
      // An empty range is dimensioned as first..first-1, which gives no slots at all.
      redimWaypointCopies(first, std::max(last, first - 1));
      for (std::int32_t i = first; i <= last; ++i) copyWaypoint(i, i);
      UndoWaypointCount = WaypointCount;
      break;
    case 4:
      // Nothing is copied for appended waypoints; the count before the command is enough to cut
      // them off. It must therefore be taken before they are added.
      UndoWaypointFirst = SelectedWaypointCount;
      UndoWaypointLast = WaypointCount;
      break;
    default:
      break;
  }
}

void Save_Track_Undo(std::uint8_t kind, std::int32_t first, std::int32_t last) {
  UndoPointFirst = first;
  UndoPointLast = last;
  UndoTrackKind = kind;
  if (UndoState != 4) {
    UndoState = 2;
    if (UndoWaypointKind != 0) {
      UndoWaypointKind = 0;
      redimWaypointCopies(0, 0);
    }
  }
  // Every kind sizes only the arrays it needs, so leftovers of an earlier snapshot must go first
  // or has() would report them as part of this one.
  clearPointSide();
  switch (kind) {
    case 1: {
      const std::int32_t n = SelectedPointCount;
      // Each selected point is saved together with the one before it, hence up to two slots per
      // selection.
      redimAll(0, 2 * n, UndoPointLat, UndoPointLon, UndoTrackInfo);
      std::int32_t m = 0;
      for (std::int32_t l = 1; l <= n; ++l) {
        const std::int32_t p = SelectedPoints[size_t(l)];
        if (p < 1 || p > PointCount) continue;
        for (std::int32_t q : {p - 1, p}) {
          const std::int32_t owner = PointOwner[size_t(q)];
          if (owner <= 0) continue;  // no point, or saved already (marked)
          ++m;
          UndoPointLat[m] = PointLat[size_t(q)];
          UndoPointLon[m] = PointLon[size_t(q)];
          UndoTrackInfo[m] = q;
          // Negating the owner marks a point as saved. Selecting 5 and 6 thus stores 4, 5 and 6,
          // with 5 only once, which matters because swapping a point twice would cancel the undo.
          PointOwner[size_t(q)] = -owner;
        }
      }
      // Gives the marked owners their sign back. Nothing may leave this case between the marking
      // and this loop.
      for (std::int32_t j = 1; j <= m; ++j) PointOwner[size_t(UndoTrackInfo[j])] *= -1;
      redimKeepAll(0, m, UndoPointLat, UndoPointLon, UndoTrackInfo);
      // From here on UndoPointFirst is the number of saved points, not a point number.
      UndoPointFirst = m;
      break;
    }
    case 2: {
      const std::int32_t n = std::clamp(first, 0, SelectedPointCount);
      // For this kind the argument first is the number of selected entries to save, limited to the
      // selection. Entries without a live point store owner 0, which swapHeader ignores.
      UndoPointFirst = n;
      UndoTrackInfo.redim(0, n);
      redimHeaderCopies(0, n);
      for (std::int32_t l = 1; l <= n; ++l) {
        const std::int32_t p = SelectedPoints[size_t(l)];
        const std::int32_t t = livePoint(p) ? PointOwner[size_t(p)] : 0;
        UndoTrackInfo[l] = t;
        if (liveHeader(t)) copyHeader(l, t);
      }
      break;
    }
    case 3: {
      const std::int32_t p = first;
      if (p < 1 || p > PointCount) {
        // With kind 0 the undo skips the point side altogether.
        UndoTrackKind = 0;
        break;
      }
      redimAll(0, 2, UndoPointLat, UndoPointLon, UndoPointAltitude);
      for (std::int32_t s = 1; s <= 2; ++s) {
        // Slots 1 and 2 hold the points p-1 and p: for p = 10 these are 9 and 10.
        UndoPointLat[s] = PointLat[size_t(p - 2 + s)];
        UndoPointLon[s] = PointLon[size_t(p - 2 + s)];
        UndoPointAltitude[s] = PointAltitude[size_t(p - 2 + s)];
      }
      if (Is_Route_Owner(PointOwner[size_t(p)])) {
        const std::int32_t tracks = Track_Point_Count();
        UndoPointTime.redim(0, 2);
        UndoRouteStops.redim(0, 2);
        for (std::int32_t s = 1; s <= 2; ++s) {
          UndoPointTime[s] = PointTime[size_t(p - 2 + s)];
          const std::int32_t r = p - 2 + s - tracks;
          if (r >= 1) UndoRouteStops[s] = routeRecord(r);
        }
        // UndoPointLast holds the number of route points here. With 100 points and 90 in tracks it
        // is 10, and the undo finds the 90 again as PointCount minus 10.
        UndoPointLast = PointCount - tracks;
      } else {
        const std::int32_t t = PointOwner[size_t(p)];
        UndoTrackInfo.redim(0, 1);
        redimHeaderCopies(0, 1);
        UndoTrackInfo[1] = t;
        if (liveHeader(t)) copyHeader(1, t);
      }
      break;
    }
    case 4:
      saveTrackKind4(first, last);
      break;
    // Saves who owns each point and the track names but no coordinates, so it suits only commands
    // that leave the positions alone.
    case 5: {
      first = std::max(first, 1);
      last = std::min<std::int32_t>(last, std::int32_t(PointOwner.size()) - 1);
      UndoPointFirst = first;
      UndoPointLast = last;
      UndoPointOwner.redim(first, std::max(last, first - 1));
      for (std::int32_t i = first; i <= last; ++i) UndoPointOwner[i] = PointOwner[size_t(i)];
      UndoTrackName.redim(0, TrackCount);
      for (std::int32_t t = 0; t <= TrackCount; ++t) UndoTrackName[t] = TrackName[size_t(t)];
      UndoTrackInfo.redim(0, 2);
      UndoTrackInfo[1] = PointCount;
      UndoTrackInfo[2] = TrackCount;
      break;
    }
    case 6: {
      // Slots count from 0 here, so slot j belongs to track first + j, unlike kind 4 where slot
      // and track number agree.
      redimHeaderCopies(0, std::max(last - first, 0));
      for (std::int32_t j = 0; j <= last - first; ++j)
        if (liveHeader(first + j)) copyHeader(j, first + j);
      break;
    }
    default:
      break;
  }
}

void Save_All_Undo() {
  if (PointCount <= 0 && WaypointCount <= 0) {
    // Nothing to save: an older snapshot must not be applied to what the command adds.
    Clear_Undo();
    return;
  }
  if (PointCount <= 0) {
    UndoPointFirst = UndoPointLast = 0;
  } else {
    // The points must come first. This call sets state 2, the next line raises it to 4, and
    // Save_Waypoint_Undo turns that into 3 instead of discarding the points. With no waypoints the
    // state stays 2.
    Save_Track_Undo(4, 1, PointCount);
    if (WaypointCount > 0) UndoState = 4;
  }
  if (WaypointCount <= 0) {
    UndoWaypointFirst = UndoWaypointLast = 0;
  } else {
    Save_Waypoint_Undo(3, 1, WaypointCount);
  }
}

void Save_Image_Undo(std::uint8_t kind, std::int16_t index) {
  UndoState = 5;
  UndoImageKind = kind;
  const bool valid = index >= 1 && index <= ImageCount;
  switch (kind) {
    case 1:
      UndoImageIndex = ImageCount;
      break;
    case 2:
    case 3:
      // An old backup has to go: undoImages would take it for a removed image waiting to return,
      // and QFile::copy does not overwrite.
      QFile::remove(Image_Backup_Name());
      UndoImageIndex = index;
      if (!valid) break;
      UndoImageFileName = ImageFileName[size_t(index)];
      saveImageEdges(index);
      // A removed image gives up its file, so moving is enough. A changed picture still needs its
      // working copy, so that one is copied.
      if (kind == 2) moveFile(Image_Working_Copy(index), Image_Backup_Name());
      else QFile::copy(Image_Working_Copy(index), Image_Backup_Name());
      break;
    case 4:
      UndoImageIndex = index;
      if (valid) saveImageEdges(index);
      break;
    default:
      break;
  }
}

void Undo_Last_Edit() {
  DataModified = -1;
  // Waypoints are left alone while they are hidden, and the snapshot then stays as it is. The
  // point side below has the same rule for tracks and routes.
  if (UndoWaypointKind != 0 && ShowWaypoints && (UndoState == 1 || UndoState == 3)) {
    SelectedWaypointCount = 0;
    WaypointListChanged = -1;
    switch (UndoWaypointKind) {
      case 1: {
        const std::int32_t before = WaypointCount;
        for (std::int32_t s = UndoWaypointFirst; s <= UndoWaypointLast; ++s) {
          if (!UndoWaypointLat.has(s)) continue;
          WaypointCount += 1;
          Grow_Data_Arrays();  // something may have added waypoints since the snapshot
          restoreWaypoint(WaypointCount, s);
        }
        // Removed waypoints return at the end of the list, not at their old positions. The
        // snapshot then turns into kind 4 with the former count: if 2 came back behind 10, the
        // next undo sets the count from 12 to 10.
        UndoWaypointFirst = 0;
        UndoWaypointLast = before;
        UndoWaypointKind = 4;
        break;
      }
      case 2:
        for (std::int32_t s = UndoWaypointFirst; s <= UndoWaypointLast; ++s)
          if (UndoWaypointLat.has(s) && liveWaypoint(UndoWaypointIndex[s])) swapWaypoint(UndoWaypointIndex[s], s);
        break;
      case 3: {
        const std::int32_t before = WaypointCount;
        // The count is raised for a moment, above the bound, so that Grow_Data_Arrays makes room
        // for the highest saved waypoint. The real count is set after the swap.
        if (WaypointGrowBound < UndoWaypointLast) {
          WaypointCount = UndoWaypointLast;
          WaypointGrowBound = UndoWaypointLast - 1;
          Grow_Data_Arrays();
        }
        for (std::int32_t i = UndoWaypointFirst; i <= UndoWaypointLast; ++i)
          if (UndoWaypointLat.has(i) && liveWaypoint(i)) swapWaypoint(i, i);
        // Waypoints added behind the saved range vanish through the count alone and are still in
        // the arrays when a redo raises it.
        WaypointCount = UndoWaypointCount;
        UndoWaypointCount = before;
        break;
      }
      case 4:
        UndoWaypointFirst = 0;
        std::swap(WaypointCount, UndoWaypointLast);
        if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
        break;
      default:
        break;
    }
  }
  if (UndoTrackKind != 0 && (ShowTracks || ShowRoutes) && (UndoState == 2 || UndoState == 3)) {
    SelectedPointCount = 0;
    TrackListChanged = -1;
    switch (UndoTrackKind) {
      case 1:
        for (std::int32_t m = 1; m <= UndoPointFirst && UndoPointLat.has(m); ++m) {
          const std::int32_t p = UndoTrackInfo[m];
          if (!livePoint(p)) continue;
          std::swap(PointLat[size_t(p)], UndoPointLat[m]);
          std::swap(PointLon[size_t(p)], UndoPointLon[m]);
        }
        break;
      case 2:
        for (std::int32_t l = 1; l <= UndoPointFirst && UndoTrackInfo.has(l); ++l) swapHeader(UndoTrackInfo[l], l);
        break;
      case 3: {
        const std::int32_t p = UndoPointFirst;
        if (p < 1 || !livePoint(p) || !UndoPointLat.has(2)) break;
        for (std::int32_t s = 1; s <= 2; ++s) {
          const size_t q = size_t(p - 2 + s);
          std::swap(PointLat[q], UndoPointLat[s]);
          std::swap(PointLon[q], UndoPointLon[s]);
          std::swap(PointAltitude[q], UndoPointAltitude[s]);
        }
        const std::int32_t owner = PointOwner[size_t(p)];
        // Route stops are dimensioned only when the saved point was in a route, so has(2) tells
        // the route form of this kind from the track form.
        if (Is_Route_Owner(owner) && UndoRouteStops.has(2)) {
          const std::int32_t tracks = PointCount - UndoPointLast;
          for (std::int32_t s = 1; s <= 2; ++s) {
            const std::int32_t q = p - 2 + s;
            std::swap(PointTime[size_t(q)], UndoPointTime[s]);
            if (q - tracks >= 1) std::swap(routeRecord(q - tracks), UndoRouteStops[s]);
          }
          // Each route point's record carries its own copy of the route name. After the swap, the
          // name now found at p is written to the whole run of neighbours with the same owner, so
          // the route does not end up with two names.
          const QString name = p - tracks >= 1 ? routeRecord(p - tracks).RouteName : QString();
          std::int32_t a = p, b = p;
          while (a - 1 >= 1 && PointOwner[size_t(a - 1)] == owner) --a;
          while (b + 1 <= PointCount && PointOwner[size_t(b + 1)] == owner) ++b;
          for (std::int32_t q = a; q <= b; ++q)
            if (q - tracks >= 1) routeRecord(q - tracks).RouteName = name;
        } else if (UndoTrackInfo.has(1)) {
          swapHeader(UndoTrackInfo[1], 1);
        }
        break;
      }
      case 4:
        if (UndoTrackInfo.has(7)) undoTrackKind4();
        break;
      case 5:
        if (!UndoTrackInfo.has(2)) break;
        // The counts are exchanged first because the name loop below runs to the restored
        // TrackCount. Its has() test stops it at the last saved name.
        std::swap(PointCount, UndoTrackInfo[1]);
        std::swap(TrackCount, UndoTrackInfo[2]);
        for (std::int32_t i = UndoPointFirst; i <= UndoPointLast; ++i)
          if (UndoPointOwner.has(i) && livePoint(i)) std::swap(PointOwner[size_t(i)], UndoPointOwner[i]);
        for (std::int32_t t = 1; t <= TrackCount && UndoTrackName.has(t); ++t)
          if (liveHeader(t)) std::swap(TrackName[size_t(t)], UndoTrackName[t]);
        break;
      case 6:
        for (std::int32_t j = 0; j <= UndoPointLast - UndoPointFirst; ++j) swapHeader(UndoPointFirst + j, j);
        break;
      default:
        break;
    }
  }
  if (UndoState == 5) undoImages();

  // State 3 lasts only while both halves hold a snapshot; it is kept after an undo so that the
  // redo also covers both.
  if (UndoState == 3 && UndoTrackKind == 0) UndoState = 0;
  else if (UndoState == 3 && UndoWaypointKind == 0) UndoState = 0;
  else if (UndoState == 1 && UndoTrackKind != 0) UndoState = 2;
  else if (UndoState == 2 && UndoWaypointKind != 0) UndoState = 1;
}

// Resets variables only. A backup file stays on disk until the next image snapshot of kind 2 or 3
// deletes it.
void Clear_Undo() {
  UndoTrackKind = 0;
  UndoWaypointKind = 0;
  UndoState = 0;
  redimWaypointCopies(0, 0);
  clearPointSide();
  UndoImageKind = 0;
  UndoImageIndex = 0;
  UndoImageFileName.clear();
  UndoImageWest = UndoImageNorth = UndoImageWidth = UndoImageHeight = 0;
}

void Grow_Undo_Arrays() {
  const std::int32_t wUpper = UndoWaypointLat.upper();
  // Grows once fewer than 30 slots remain above the first index, in steps that widen with the size
  // so that repeated growth stays rare. With an upper bound of 1000, a first index of 971 extends
  // it to 1500.
  if (UndoWaypointFirst > wUpper - 30) {
    const std::int32_t n = wUpper + (wUpper <= 10000 ? 500 : wUpper <= 100000 ? 5000 : 50000);
    redimKeepAll(UndoWaypointLat.lower(), n, UndoWaypointLat, UndoWaypointLon, UndoWaypointTime, UndoWaypointIcon,
                 UndoWaypointAltitude, UndoWaypointTextAngle, UndoWaypointName, UndoWaypointComment,
                 UndoWaypointStyleIndex);
  }
  const std::int32_t pUpper = UndoPointLat.upper();
  if (UndoPointFirst > pUpper - 30) {
    const std::int32_t n = pUpper + (pUpper <= 25000 ? 1000 : pUpper <= 100000 ? 10000 : pUpper <= 250000 ? 50000
                                     : pUpper <= 500000 ? 100000 : 300000);
    redimKeepAll(UndoPointLat.lower(), n, UndoPointOwner, UndoPointLat, UndoPointLon, UndoPointAltitude, UndoPointTime);
    // Route stops get half the point range. nearbyint in the default rounding mode takes halves to
    // the even number, so 2001 gives 1000.
    UndoRouteStops.redimKeep(UndoRouteStops.lower(), std::int32_t(std::nearbyint(n / 2.0)));
  }
}
