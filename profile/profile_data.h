#pragma once
// The altitude profile's data: the series (distance and altitude of each point of one track
// or route, or of the live positions), the waypoint marks on it, and the chart's view window
// with the rules that move it. One profile exists at a time; the window of profile_window.h
// shows it. Distances and altitudes are metres; arrays are numbered from 1.

#include <QString>
#include <cstdint>
#include <vector>

// ---- the series and its marks
extern std::int32_t ProfilePointCount;
extern std::vector<float> ProfileDistance, ProfileAltitude;  // upper bound = size() - 1
extern std::int32_t ProfileFirstPoint;  // first point of the profiled track or route
extern bool ProfileFromPoints;          // point i of the series is ProfileFirstPoint + i - 1
extern std::int32_t ProfileTimeSpan;    // seconds, 0 for a route
extern std::int32_t ProfileCurveColour;
extern std::int32_t ProfileMarkCount;
extern std::vector<float> ProfileMarkDistance, ProfileMarkAltitude;
extern std::vector<QString> ProfileMarkLabel;
// Extents of the data for the scaling and the scroll bars; what the live feed has appended.
extern float ProfileDataLength, ProfileDataMinAltitude, ProfileDataMaxAltitude;
extern float ProfileLiveMinAltitude, ProfileLiveMaxAltitude;

// ---- the view window
extern double ProfileViewTop, ProfileViewBottom, ProfileViewRight, ProfileViewLeft;
extern double ProfileScrollTop, ProfileScrollBottom, ProfileScrollRight, ProfileScrollLeft;  // zoom-bar reference
extern float ProfileMetresPerPixelX, ProfileMetresPerPixelY;
extern bool ProfileDrawing;   // a redraw is under way: redraws asked for meanwhile are skipped
extern bool ProfileReversed;  // "Reverse Profile" is checked: the series runs backwards
extern bool ProfileGridOn, ProfileMarksOn;
extern int ProfileChartWidth, ProfileChartHeight;  // pixels
extern float ProfileReadoutDistance, ProfileReadoutAltitude;

// The window's redraw (with its flag: scroll bars reset); set by the window while it is open.
extern void (*Profile_Redraw_Hook)(bool flag);

// Builds the series of the track or route holding point ProfileFirstPoint, its statistics
// and its waypoint marks. Nothing but an empty series while a live source runs.
void Build_Profile_Points();
// Marks for the waypoints near the segments between points first and last. With runs the
// segments are looked at in runs of 256 under a box each, which gives the same marks.
void Find_Profile_Waypoints(std::int32_t first, std::int32_t last, bool runs = true);
// Appends one live point (|increment| further on) and follows it with the view.
void Acrescenta_Ponto(float increment, float altitude, std::int32_t colour);
// Empties the series for a live chart.
void Zera_Matriz();

// ---- the view
void Normalise_Profile_View();  // swapped edges put back, at least 100 m by 20 m
void Fit_Profile_View();        // the general view
void Zoom_Profile_Out(bool noRedraw);
void Zoom_Profile_In();
// Codes 0..3: a tenth of the view left, right, up, down. Codes 6..9 nudge a zoom bar:
// the bar values are passed in and come back changed.
void Pan_Profile_By_Key(int code, int& hZoomBar, int& vZoomBar);
// Pan bars 0..32767 from the view, and the view from a pan bar; zoom bars (resting at 16383).
void Profile_Scrollbar_Values(int& hPan, int& vPan);
void Pan_Profile_By_Scrollbar(bool horizontal, int value);
void Stretch_Profile_By_Scrollbar(bool horizontal, int value);
void Record_Profile_Scale();  // metres per pixel from the view
void Record_Profile_Zoom_Reference();
// Dragging with the right button: the view moved by the pointer from its anchor.
void Drag_Profile_View(const float anchor[4], double x, double y);
void Profile_Drag_Anchor(double x, double y, float anchor[4]);

// Screen points (x, y pairs) of one chunk of the curve from start (passed back: the start of
// the next chunk). The chunk shares its first point with the one before. With visibleOnly a
// chunk wholly left or right of the view gives no points (0), start still moving on.
int Build_Profile_Polygon(std::int32_t& start, double ky, double kx, std::vector<std::int32_t>& xy,
                          bool visibleOnly = false);

// Axis steps in units for a range in units (0: the range is too large for lines).
double Profile_Base_Step(double range);

// The read-out at pointer x: distance and altitude there; false for an empty series.
// markable: the mark icon may show (the pointer strictly inside the series).
bool Profile_Readout(double x, bool reversed, double& distance, double& altitude, bool& markable);
// "Horizontal Distance = 1.250 km   Altitude =  812.400m"
QString Profile_Readout_Caption(double distance, double displayAltitude);

// Reverses the series and its marks in place (distances from the old last point).
void Reverse_Profile_Series();
// A waypoint at the read-out point; false when none could be made.
bool Mark_Profile_Waypoint();
// The chooser's entries: renumbers the owners in order, then one entry a track or route
// with the index of its first point.
struct ProfileTrackEntry {
  QString text;
  std::int32_t firstPoint;
};
std::vector<ProfileTrackEntry> Fill_Profile_Track_List();
// Resets the whole profile for a new window.
void Reset_Profile();
