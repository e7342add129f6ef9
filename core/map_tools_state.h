#pragma once
// The map tools' program-wide state: the chosen tool, the mouse, the gesture in progress
// and what lies under the pointer. 16-bit Booleans are -1 / 0.

#include <QString>
#include <array>
#include <cstdint>

// The map tools by their codes; a shape's code is its drawing-toolbar button less 9.
enum class Tool : std::uint8_t {
  Pencil = 0,
  Line = 1,  // continuous line
  Routes = 2,
  HandFree = 3,
  Drag = 4,  // vertices and waypoints
  Rectangle = 5,
  RoundedRectangle = 6,
  Circle = 7,
  Ellipse = 8,
  Triangle = 9,
  Pentagon = 10,
  Hexagon = 11,
  Octagon = 12,
  RotateMap = 13,
  ClipMap = 14,
};

// What a mouse event handed on to the tools is.
enum class MouseEvent : std::uint8_t { Press = 0, Move = 1, Release = 2 };

// Tool choice.
extern std::int16_t ToolArmed;       // a drawing tool, the drag tool, rotate or clip map is chosen
extern Tool CurrentTool;             // meaningful only while ToolArmed
extern std::int32_t ToolPointCount;  // points entered with the chosen tool
extern std::int16_t SnapMode;        // "Detect Elements"
extern std::int16_t MagnifyMode;     // zoom-window mode

// Mouse state.
extern std::int16_t MouseIsDown;
extern float MouseDownLon, MouseDownLat;
extern float MouseLon, MouseLat;     // the last processed mouse event
// The form positions of the last press and event as they came (grid metres in grid mode,
// else degrees), kept in every mode: the XOR figures drawn to the pointer are erased from
// there, as the Single positions are several pixels apart at the deepest zooms.
extern double MouseDownGridX, MouseDownGridY;
extern double MouseGridX, MouseGridY;
extern float LastMoveLon, LastMoveLat;
extern std::int16_t DownShift;
// What the drag in progress shows or moves, by its code.
enum class DragKind : std::uint8_t {
  None = 0,
  Selection = 1,     // the selection being moved
  Band = 2,          // the pencil's or routes' rubber band, or a hand-free stroke
  Pan = 3,
  Image = 4,         // the current map image moved or resized
  LineBand = 5,      // the line tool's band, also rotate and clip map
  ShapeOutline = 6,
  Vertex = 7,        // a vertex or waypoint dragged
};
extern DragKind DragState;
extern std::int32_t DragWaypointSlot, DragPointSlot;
// The view at the last right-button press: the quick replay draws relative to it.
extern float PanStartLonMin, PanStartLatMax, PanStartLatSpan, PanStartLonSpan;
extern float PanStartScaleWidth, PanStartScaleHeight;
extern std::int16_t PanStartGridMode;

// What a gesture's end snapped to, by its code.
enum class SnapKind : std::uint8_t {
  Free = 0,
  Waypoint = 1,
  TrackVertex = 2,
  RouteVertex = 3,
  RouteStop = 4,     // a waypoint taken as a route stop
  MapElement = 5,
  SegmentPoint = 6,  // a point inside a segment
};

// The gesture in progress of the drawing tools.
extern double StartLat, StartLon, EndLat, EndLon;
extern SnapKind StartKind;
extern std::int32_t StartIndex;
extern std::uint8_t StartElemClass;
extern std::int16_t StartElemStyle;
extern float StartElemValue;
extern QString StartElemText;

// What lies under the pointer.
extern std::int16_t FindBusy, PointUnder, SegmentUnder, WptUnder, MapElemUnder;
extern std::int32_t UnderIndex, UnderWaypointIndex;
extern SnapKind UnderKind;
extern double SnapLat, SnapLon;
extern std::array<float, 4> HitSegment;  // lon, lat of p - 1, then of p
extern std::array<float, 4> WptTextBox;  // left, top, right, bottom in map units
extern std::uint8_t MapElemClass;
extern std::int16_t MapElemStyle;
extern float MapElemValue;
extern QString MapElemText;

// The tip drawn and waiting for the timer: the moment it was drawn (0 = none pending).
extern double TipPendingSince;

// Back to no tool, nothing under the mouse, no gesture (a new window, tests).
void Reset_Map_Tools_State();
