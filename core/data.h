#pragma once
// The data store: program-wide parallel arrays of waypoints, track and route points,
// route-point records, track headers, map images and image-catalog entries. Items are
// numbered from 1; slot 0 exists and is never an item; every array keeps spare slots past
// its count, so code may read the slot after the last item (PointOwner(PointCount + 1) = 0).
//
// Invariants: track points come before route points; the points of one track or route are
// consecutive; route n carries owner RouteOwnerBase + n, numbered from 1 in order; the
// points of track n carry owner n; PointOwner[0] = PointOwner[PointCount + 1] = 0;
// SelectedPoints is ascending.
//
// To add one item: raise the count, call the grower, write the item. To add n at once: set
// the count to old + n and the grow bound to the new count - 1, then call the grower.

#include <QImage>

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/chunked_table.h"

#include "platform/app/picture.h"

constexpr std::int32_t RouteOwnerBase = 2500000;

struct RouteStopInfo {
  QString RouteName;  // the same in every record of a route, read from its first point
  QString Name;
  QString Comment;
  std::int16_t Symbol = 0;
  std::int16_t Display = 0;
  bool operator==(const RouteStopInfo&) const = default;
};

// Waypoints: slots 0 .. WaypointGrowBound + 30.
extern std::int32_t WaypointCount, WaypointGrowBound;
extern std::vector<double> WaypointLat, WaypointLon;  // -9999 in either: no position
extern std::vector<QString> WaypointName, WaypointComment;
extern std::vector<std::int16_t> WaypointIcon, WaypointTextAngle, WaypointStyleIndex;
extern std::vector<float> WaypointAltitude;
extern std::vector<std::int32_t> WaypointTime;
extern std::vector<std::int32_t> SelectedWaypoints, VisibleWaypoints;
extern std::int32_t SelectedWaypointCount, VisibleWaypointCount;

// Track and route points: slots 0 .. PointGrowBound + 30.
extern std::int32_t PointCount, PointGrowBound;
extern std::vector<double> PointLat, PointLon;
extern std::vector<std::int32_t> PointTime, PointOwner;
extern std::vector<float> PointAltitude;
extern std::vector<std::int32_t> SelectedPoints, VisiblePoints;
extern std::int32_t SelectedPointCount, VisiblePointCount;
// Record of route point i is RouteStops[i - number of track points]; at least half the bound
// (its memory only where records were reached).
extern ChunkedTable<RouteStopInfo> RouteStops;

// Track headers: slots 0 .. TrackGrowBound + 5.
extern std::int32_t TrackCount, TrackGrowBound;
extern std::vector<QString> TrackName;
extern std::vector<std::int32_t> TrackColour;  // COLORREF
extern std::vector<std::int16_t> TrackStyle;   // 0..32, 17 and above filled areas
extern std::vector<float> TrackDisplayLimit;   // km, 0 = always drawn

// Map images: slots 0 .. at least ImageCapacity.
extern std::int16_t ImageCount, CurrentImage, ImageCapacity;
extern std::vector<Map_Picture> ImagePicture;  // kind(): bitmap 1, metafile 2
extern std::vector<float> ImageWest, ImageNorth, ImageWidth, ImageHeight;
extern std::vector<QString> ImageFileName;

// Image catalog: slots 0 .. CatalogCapacity + 5.
extern std::int32_t CatalogCount, CatalogCapacity;
extern std::vector<QString> CatalogFilePath, CatalogImageName;
extern std::vector<std::int32_t> CatalogImageOffset, CatalogImageLength;
extern std::vector<std::int16_t> CatalogImageIndex;
extern std::vector<float> CatalogWest, CatalogNorth, CatalogWidth, CatalogHeight;

// Growth by one step of the step tables when a count exceeds its bound.
void Grow_Data_Arrays();
void Grow_Track_Arrays();
void Grow_Image_Arrays();
void Grow_Catalog_Arrays();

// Room for the given totals of waypoints and points at once (the bound set to the total
// less 1 before one grower step, as a reader that adds many items does); counts unchanged.
void Grow_Data_Arrays_To(std::int32_t waypointTotal, std::int32_t pointTotal);
// The expensive part of Grow_Data_Arrays_To(WaypointCount, pointTotal) done ahead, on any one
// thread while nothing else uses the store, by a reader that does not yet know whether it
// will add the points: the point arrays and lists take their room and sizes (the lists'
// entries kept), the bound stays. `before` gets the sizes first, even when the growth fails
// (no memory). Then either Grow_Data_Arrays_To for that total finds the work done, or
// Drop_Point_Room(before) gives the arrays and lists their sizes back (the room stays), and
// the store is as it was.
struct PointRoomSizes {
  std::size_t arrays = 0, selected = 0, visible = 0;
};
void Make_Point_Room(std::int32_t pointTotal, PointRoomSizes& before);
void Drop_Point_Room(const PointRoomSizes& sizes);
// Room for the given total of map images; ImageCount unchanged.
void Grow_Image_Arrays_To(std::int32_t imageTotal);

// The step added to a bound (the step follows the bound before the step).
std::int32_t Waypoint_Grow_Step(std::int32_t bound);
std::int32_t Point_Grow_Step(std::int32_t bound);
std::int32_t Track_Grow_Step(std::int32_t bound);

// Start sizes of waypoints, points (with RouteStops) and headers, arrays emptied.
void Reset_Data_Arrays();
// Start sizes of the image and catalog families (start-up only).
void Reset_Image_Arrays(std::int32_t upperSlot);
void Reset_Catalog_Arrays();

// Headers: position 0 (or past the end) appends and hands the position used back.
void Add_Track_Header(std::int32_t& position);
// other = 0 removes header slot; otherwise header other moves into slot and other goes.
void Delete_Track_Header(std::int32_t slot, std::int32_t other);

// Number of track points (points before the first route point).
std::int32_t Track_Point_Count();
inline bool Is_Route_Owner(std::int32_t owner) { return owner > RouteOwnerBase; }
