/*
 * Gives the map tools' shared state its start values and restores them on request.
 * Reset_Map_Tools_State repeats the values by hand, so a variable added here needs a line there
 * too; the PanStart group is left out and keeps the last view stored.
 */
#include "core/map_tools_state.h"

std::int16_t ToolArmed = 0;
// Pencil has code 0 and also stands here when no tool is chosen, so ToolArmed has to be tested
// first.
Tool CurrentTool = Tool::Pencil;
std::int32_t ToolPointCount = 0;
std::int16_t SnapMode = 0;
std::int16_t MagnifyMode = 0;

std::int16_t MouseIsDown = 0;
// Near 180 degrees neighbouring float values lie about 0.000015 degrees apart, which the double
// positions below avoid.
float MouseDownLon = 0, MouseDownLat = 0;
double MouseDownGridX = 0, MouseDownGridY = 0;
float MouseLon = 0, MouseLat = 0;
double MouseGridX = 0, MouseGridY = 0;
float LastMoveLon = 0, LastMoveLat = 0;
std::int16_t DownShift = 0;
DragKind DragState = DragKind::None;
std::int32_t DragWaypointSlot = 0, DragPointSlot = 0;
float PanStartLonMin = 0, PanStartLatMax = 0, PanStartLatSpan = 0, PanStartLonSpan = 0;
float PanStartScaleWidth = 0, PanStartScaleHeight = 0;
std::int16_t PanStartGridMode = 0;

double StartLat = 0, StartLon = 0, EndLat = 0, EndLon = 0;
SnapKind StartKind = SnapKind::Free;
std::int32_t StartIndex = 0;
std::uint8_t StartElemClass = 0;
std::int16_t StartElemStyle = 0;
float StartElemValue = 0;
QString StartElemText;

std::int16_t FindBusy = 0, PointUnder = 0, SegmentUnder = 0, WptUnder = 0, MapElemUnder = 0;
std::int32_t UnderIndex = 0, UnderWaypointIndex = 0;
SnapKind UnderKind = SnapKind::Free;
double SnapLat = 0, SnapLon = 0;
std::array<float, 4> HitSegment{};
std::array<float, 4> WptTextBox{};
std::uint8_t MapElemClass = 0;
std::int16_t MapElemStyle = 0;
float MapElemValue = 0;
QString MapElemText;

double TipPendingSince = 0;

// Changes variables only and paints nothing. A figure still drawn with XOR has to be erased before
// the call, because the positions it is erased from become zero.
void Reset_Map_Tools_State() {
  ToolArmed = 0;
  CurrentTool = Tool::Pencil;
  ToolPointCount = 0;
  SnapMode = MagnifyMode = 0;
  MouseIsDown = 0;
  MouseDownLon = MouseDownLat = MouseLon = MouseLat = LastMoveLon = LastMoveLat = 0;
  MouseDownGridX = MouseDownGridY = MouseGridX = MouseGridY = 0;
  DownShift = 0;
  DragState = DragKind::None;
  DragWaypointSlot = DragPointSlot = 0;
  StartLat = StartLon = EndLat = EndLon = 0;
  StartKind = SnapKind::Free;
  StartIndex = 0;
  StartElemClass = 0;
  StartElemStyle = 0;
  StartElemValue = 0;
  StartElemText.clear();
  FindBusy = PointUnder = SegmentUnder = WptUnder = MapElemUnder = 0;
  UnderIndex = UnderWaypointIndex = 0;
  UnderKind = SnapKind::Free;
  SnapLat = SnapLon = 0;
  HitSegment = {};
  WptTextBox = {};
  MapElemClass = 0;
  MapElemStyle = 0;
  MapElemValue = 0;
  MapElemText.clear();
  TipPendingSince = 0;
}
