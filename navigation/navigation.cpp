/*
 * Runs live navigation from start to stop. Start_Navigation resets the state and starts the timer;
 * Run_Navigation_Tick then takes a fix, records the trail, turns or recentres the view, saves, and
 * places the ship last; Stop_Navigation closes the links and stores what is pending. The console
 * is set up only once a fix with a time is known. The steps work on shared live state, with
 * PreviousLive holding the position before the tick's fix and LivePosition the one after it, so
 * their order matters.
 */
#include "navigation/navigation.h"

#include <cmath>
#include <exception>
#include <string>

#include "core/colours.h"
#include "core/library.h"
#include "core/data.h"
#include "core/geodesic.h"
#include "files/kept_work.h"
#include "files/save_dispatch.h"
#include "formats/exchange/kml_file.h"
#include "core/program_state.h"
#include "core/main_window.h"
#include "lang/texts.h"
#include "core/live_state.h"
#include "core/map_tools_state.h"
#include "navigation/live_trail.h"
#include "navigation/navigation_link.h"
#include "navigation/painel.h"
#include "navigation/pvt.h"
#include "platform/ansi.h"
#include "receivers/link_clock.h"
#include "receivers/protocol_log.h"
#include "receivers/garmin_link.h"
#include "receivers/serial_link.h"
#include "render/map_view.h"
#include "render/render_state.h"
#include "core/variables.h"
#include "core/map_values.h"
#include "core/windows.h"

namespace {

// Interval clocks on the monotonic clock; negative = not started.
double g_autoSaveStart = -1;
double g_earthLast = -1;
bool g_earthWasOn = false;
double g_nextTrackTime = -1;

// Nothing is rolled back when a step throws, so what it had already changed stays. Exceptions not
// derived from std::exception still leave the tick.
template <typename F>
void Step(F&& f) {
  try {
    f();
  } catch (const std::exception&) {
    // A failing step is skipped; the tick goes on with the next one.
  }
}

bool Walking_Selection() { return SimulationMode && SelectedPointCount > 2; }
bool Drawing() { return DrawingInProgress != 0; }
bool Button_Down() { return MouseIsDown != 0; }
bool Port_Open() { return Navigation_Port().Port_Open(); }
void No_Data() { Navigation_Console().Set_Console_Status(UI_Text(1016)); }
// Colours repeat every ten tracks (12 uses entry 2). Commit_Live_Trail picks by the same rule, so
// a segment keeps its colour when it is redrawn from the point arrays.
std::int32_t Live_Track_Colour() { return Palette_Colour(TrackColourTable[size_t(LiveTrackNumber % 10)]); }
double Distance(double lon1, double lat1, double lon2, double lat2) {
  double d = 0;
  Point_Distance(lon1, lat1, lon2, lat2, d);
  return d;
}
// Passes the flag on as system variable 3. It belongs between a change of ViewRotated and the
// redraw that follows.
void Load_Orientation() { Load_System_Vars(3, ViewRotated); }
void Wait(double seconds, bool events) { Navigation_Clock().Wait(seconds, events); }

// Moves the view and keeps its size: h = 2 at latitude 10 gives 9 to 11. The caller reads h and w
// before the edges change.
void Recentre(double h, double w) {
  ViewLatMax = float(LivePositionLat + h / 2);
  ViewLatMin = float(LivePositionLat - h / 2);
  ViewLonMax = float(LivePositionLon + w / 2);
  ViewLonMin = float(LivePositionLon - w / 2);
}

// Turns the ship by half a circle to match a turned view: 5 becomes 13, and 13 becomes 21 - 16 =
// 5.
void Add_Eight() {
  ShipHeading = std::uint8_t(ShipHeading + 8);
  if (ShipHeading > 16) ShipHeading = std::uint8_t(ShipHeading - 16);
}

// Copies the fix into the values that the tick shows and records. Find_Street_Name lets events run
// in mid-tick, and a fix that arrives then must not change the position under the later steps.
void Latch() {
  LiveFixNew = 0;
  LivePositionLat = LiveFixLat;
  LivePositionLon = LiveFixLon;
  LiveShownAltitude = LiveAltitude;
  LiveShownSpeed = LiveSpeed;
  LiveShownAccuracy = LiveAccuracy;
  LiveShownTime = LiveFixTime;
  TicksWithoutFix = 0;
}

void Satellite_Bars() {
  if (painel* w = Console_Window()) w->Satellite_Bars();
}

// Step 6: takes the fix of the running source; false ends the tick.
bool Take_Fix() {
  switch (Live_Source()) {
    case LiveSourceKind::Garmin:
      if (SimulationMode) {
        Decode_PVT_Position();
        Satellite_Bars();
      } else if (SerialReceiveMode == ReceiveMode::GarminUsb) {
        Fetch_USB_PVT();
      }
      if (LiveFixNew) return Latch(), true;
      // The count is held at 10, so every further tick without a fix passes the limit and sets the
      // no-data text again.
      if (++TicksWithoutFix > 10) No_Data(), TicksWithoutFix = 10;
      return false;
    case LiveSourceKind::Nmea:
      Satellite_Bars();
      // The eighth silent tick reopens the port, about 4 seconds at the 500 ms interval that
      // Init_Navigation_Console sets.
      if (++TicksWithoutData > 7 && Port_Open()) {
        Navigation_Port().Reopen_Port();
        TicksWithoutData = 0;
      }
      if (LiveFixNew) return Latch(), true;
      if (++TicksWithoutFix > 20) No_Data(), TicksWithoutFix = 0, Reset_Satellite_Table();
      return false;
    case LiveSourceKind::ModemTracker:
      if (LiveTrackerModel > 1) Satellite_Bars();
      if (LiveFixNew) return Latch(), true;
      if (SerialReceiveMode == ReceiveMode::TrackerData) {
        // The notice shows from the 11th tick without a fix, the acknowledgement goes out on the
        // 21st, and then the count starts again.
        if (++TicksWithoutFix > 10) No_Data();
        if (TicksWithoutFix > 20) {
          if (LiveTrackerModel == 1) {
            if (Port_Open()) Navigation_Port().Write_Port("LACK\r\n");
          } else if (LiveTrackerModel == 2) {
            Navigation_Tracker().Send_Realtime_Ack(3);
          }
          TicksWithoutData = 0;
          if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("--->Excess of time: LACK Sent!"));
          TicksWithoutFix = 0;
          Reset_Satellite_Table();
        }
      }
      // Here the tick goes on without a new fix and works on the last position, where the receiver
      // and server sources end it.
      return true;
    case LiveSourceKind::ServerTrackers:
    case LiveSourceKind::CableTracker:
      if (Live_Source() == LiveSourceKind::CableTracker) {
        // Polls on every second tick, or on every sixth while the tracker console is open: 1 or 3
        // seconds at 500 ms a tick.
        const int divisor = Navigation_Tracker().Tracker_Console_Open() ? 6 : 2;
        if (++TicksWithoutData >= divisor) {
          Navigation_Tracker().Send_Get_Position();
          TicksWithoutData = 0;
        }
      }
      Satellite_Bars();
      if (LiveFixNew) return Latch(), true;
      if (++TicksWithoutFix > 10) No_Data(), TicksWithoutFix = 10, Reset_Satellite_Table();
      return false;
    default:
      return true;
  }
}

// Points the live track of the current number holds, with what a commit now would add.
std::int32_t Live_Track_Size() {
  // The anchor is not counted, so 4 entries give 3 pending points. A position that differs from
  // the last entry counts as one more, because a commit would append it.
  std::int32_t pending = LiveTrailCount > 1 ? LiveTrailCount - 1 : 0;
  const LiveTrailPoint& last = LiveTrailPoints[size_t(std::max<int>(LiveTrailCount, 0))];
  if (LiveTrailCount >= 1 && (last.lat != LivePositionLat || last.lon != LivePositionLon)) ++pending;
  return LiveTrackPointsCommitted + pending;
}

void Map_Steps() {
  if (Drawing() || Button_Down()) return;
  // The position is rounded to single precision like the limits it is compared with, so rounding
  // alone does not put it outside.
  const bool outside = float(LivePositionLat) > ViewLatMax || float(LivePositionLat) < ViewLatMin ||
                       float(LivePositionLon) > ViewLonMax || float(LivePositionLon) < ViewLonMin;
  if (Main_Window().Is_Minimized() || outside) {
    Navigation_Map().Set_Live_Marker_Visible(false);
  } else {
    if (LinkAbortRequested) return;
    if (LivePositionLat != PreviousLiveLat || LivePositionLon != PreviousLiveLon) {
      int k = Heading_Sector(float(LivePositionLat - PreviousLiveLat), float(LivePositionLon - PreviousLiveLon));
      // In a view with south up, directions on the screen are half a circle off: sector 3 becomes
      // 11 and 12 becomes 4.
      if (ViewRotated) k = k + 8 > 16 ? k - 8 : k + 8;
      // A simulated walk takes the new heading at once; otherwise the ship turns by one sector a
      // tick, which damps jitter in the fixes.
      if (Walking_Selection())
        ShipHeading = std::uint8_t(k);
      else if (k != ShipHeading)
        Turn_Ship_Towards(k);
    }
    if (Nav_Heading_Mode() == HeadingMode::Auto) {
      // Sectors 10 to 16 point down the screen and add a vote; others take one away, and falling
      // below -5 resets the count to 0. Five votes turn the view, so from 0 it takes five such
      // ticks in a row and from -5 ten.
      if (ShipHeading > 9 && ShipHeading <= 16) {
        ++SouthUpVotes;
      } else if (--SouthUpVotes < -5) {
        SouthUpVotes = 0;
      }
      if (SouthUpVotes >= 5 && !Drawing()) {
        const double h = ViewLatMax - ViewLatMin, w = ViewLonMax - ViewLonMin;
        // The commit comes before the redraw, which draws the live track from the point arrays
        // only.
        Commit_Live_Trail();
        ViewRotated = std::uint8_t(1 - ViewRotated);
        Load_Orientation();
        Recentre(h, w);
        render::Map_View().Redraw(render::RedrawKind::Full);
        SouthUpVotes = 0;
        Add_Eight();
      }
    }
    if (ShipHeading == 0) ShipHeading = 8;
    Navigation_Map().Place_Live_Marker(LivePositionLat, LivePositionLon, NavShipType * 16 + ShipHeading);
    Navigation_Map().Set_Live_Marker_Visible(true);
  }
  // Only the newest segment is drawn, because the earlier ones are on the surface already. After a
  // commit one entry is left and there is nothing to draw.
  if (LiveTrailCount > 1 && ShowTracks) {
    const LiveTrailPoint& a = LiveTrailPoints[size_t(LiveTrailCount - 1)];
    const LiveTrailPoint& b = LiveTrailPoints[size_t(LiveTrailCount)];
    Navigation_Map().Draw_Trail_Segment(a.lat, a.lon, b.lat, b.lon, Live_Track_Colour());
  }
}

}  // namespace

// Negative values make each interval start afresh, so a new session does not inherit the times of
// the last one.
void Reset_Navigation_Clocks() {
  g_autoSaveStart = -1;
  g_earthLast = -1;
  g_earthWasOn = false;
  g_nextTrackTime = -1;
}

// Sectors run clockwise from west. The differences are used as plain degrees, without the
// narrowing of longitude towards the poles. No movement at all gives 13, so the caller tests for
// movement first.
int Heading_Sector(double dlat, double dlon) {
  if (dlon == 0) return dlat > 0 ? 5 : 13;
  // For north-east, dlat = dlon = 1, the arctangent is -45 and adding 180 gives 135. The first
  // bound above it is 6 * 22.5 + 11.25 = 146.25, so the sector is 7, midway between 5 north and 9
  // east. From 348.75 up the result would be 17, which is west again.
  double a = std::atan(-dlat / dlon) * 180.0 / M_PI;
  if (a == 0) return dlon > 0 ? 9 : 1;
  if (a < 0) {
    a += 180;
    if (dlon < 0) a += 180;
  } else if (dlat < 0) {
    a += 180;
  }
  int j = 0;
  while (j * 22.5 + 11.25 <= a) ++j;
  const int k = j + 1;
  return k >= 17 ? 1 : k;
}

// Turns one sector the shorter way round. It counts upward from the target, and meeting the ship
// within 7 steps means turning down: target 3 and heading 5 give 4. Otherwise it turns up: target
// 5 and heading 3 give 4 too. Call it only when the two differ, since an equal pair would step
// away by one.
void Turn_Ship_Towards(int k) {
  int heading = ShipHeading;
  bool stopped = false;
  for (int i = 1; i <= 8; ++i) {
    if (k == heading && i > 1) {
      heading -= 1;
      stopped = true;
      break;
    }
    k = k + 1 > 16 ? 1 : k + 1;
  }
  if (!stopped) heading += 1;
  if (heading > 16) heading = 1;
  if (heading < 1) heading = 16;
  ShipHeading = std::uint8_t(heading);
}

namespace {

// StartElementSearch answers a refusal with the number of recorded elements (at most 4000)
// or -1, and a started search with its thread's handle.
constexpr std::int32_t kElementSearchRefusedMax = 4000;

// A text buffer of the library: nothing when it starts with a zero byte, else its text up to
// the first zero byte, without the blanks around it.
QString Buffer_Text(const std::string& buffer) {
  if (buffer.empty() || buffer[0] == '\0') return QString();
  const std::size_t end = buffer.find('\0');
  return ansi::toUnicode(std::string_view(buffer.data(), end == std::string::npos ? buffer.size() : end)).trimmed();
}

}  // namespace

bool Find_Street_Name() {
  if (LoadedMapCount == 0) return false;
  // The destructor clears the flag on every way out. The wait below lets events run, and the tick
  // tests the flag before it starts a search.
  struct Busy {
    Busy() { StreetSearchBusy = -1; }
    ~Busy() { StreetSearchBusy = 0; }
  } busy;
  // Converts the distance into degrees at the present zoom: a view 0.1 degrees and 10000 metres
  // wide turns 50 metres into 0.0005. A view width of zero gives a value that is not finite, which
  // the next test rejects.
  const double r = (double(ViewLonMax) - ViewLonMin) * NavAddressDistance / ViewWidthMetres;
  if (!std::isfinite(r) || r <= 0) return false;
  const float radius = float(r);
  // A search the library refuses (a drawing or another search running) would leave the last
  // search's element to read back: no street this time.
  if (qlrlib::StartElementSearch(LivePositionLon, LivePositionLat, radius * radius, 2, 1) <= kElementSearchRefusedMax)
    return false;
  std::string text(255, ' '), extra(40, ' ');
  std::uint8_t found = 0;
  std::int16_t kind = 0;
  double lon = 0, lat = 0;
  const double start = Nav_Steady_Seconds();
  std::int32_t done = 0;
  while (done == 0) {
    Link_Clock().Pending_Events();
    // A search that takes over half a second counts as no street, so the tick is not held up for
    // long.
    if (Nav_Steady_Seconds() - start > 0.5) break;
    done = qlrlib::GetCurrentElementEx(&found, &kind, &lon, &lat, text.data(), extra.data());
  }
  if (done == 0 || found == 0) return false;
  StreetName = Buffer_Text(text);
  StreetDetail = Buffer_Text(extra);
  return true;
}

// NavInterval is a distance in modes 1 and 3 and seconds in mode 2. Mode 2 restarts its clock when
// it answers true, so ask once a tick.
bool Track_Point_Due() {
  const int n = LiveTrailCount;
  if (n < 1) return false;
  const LiveTrailPoint& b = LiveTrailPoints[size_t(n)];
  switch (NavTrackMode) {
    case 1: {
      // With only the anchor pending there is no line yet: measure from the anchor.
      if (n < 2) return Distance(b.lon, b.lat, LivePositionLon, LivePositionLat) >= NavInterval;
      const LiveTrailPoint& a = LiveTrailPoints[size_t(n - 1)];
      const float ax = float(a.lon), ay = float(a.lat), bx = float(b.lon), by = float(b.lat);
      const float px = float(LivePositionLon), py = float(LivePositionLat);
      float fx = 0, fy = 0;
      // Finds the foot of the perpendicular from the position to the line through the last two
      // entries. Level and upright lines are handled apart, because the slope formula would divide
      // by zero or need an infinite slope.
      if (bx == ax) {
        fx = ax, fy = py;
      } else {
        // With a = (0, 0), b = (1, 1) and the position at (2, 0): g = 1, c = 0, t = -1, c2 = 2, so
        // the foot is (1, 1). The line does not end at b, so moving straight on adds no point
        // however far it goes.
        const float g = (by - ay) / (bx - ax);
        const float c = ay - ax * g;
        if (g == 0) {
          fx = px, fy = ay;
        } else {
          const float t = std::tan(std::atan(g) - float(M_PI / 2));
          const float c2 = py - px * t;
          fx = (c2 - c) / (g - t);
          fy = c + g * fx;
        }
      }
      return Distance(fx, fy, px, py) >= NavInterval;
    }
    case 2: {
      const double now = Nav_Steady_Seconds();
      // The first question after a reset is answered true at once, later ones when NavInterval
      // seconds have passed.
      if (g_nextTrackTime < 0 || g_nextTrackTime <= now) {
        g_nextTrackTime = now + NavInterval;
        return true;
      }
      return false;
    }
    case 3:
      return Distance(b.lon, b.lat, LivePositionLon, LivePositionLat) >= NavInterval;
    default:
      return false;
  }
}

void Follow_Live_Position() {
  const double h = std::fabs(ViewLatMax - ViewLatMin), w = std::fabs(ViewLonMax - ViewLonMin);
  // The status bar covers a strip at the bottom of the map, which counts as outside. With south up
  // the bottom is the northern edge: for a view from 10 to 12 and a strip of 0.1 the limit is
  // 10.1, or 11.9 when turned.
  const double s = Navigation_Window().Status_Bar_Visible() ? std::fabs(Navigation_Window().Status_Bar_Height_Degrees()) : 0;
  const double lat = LivePositionLat, lon = LivePositionLon;
  bool edge = false;
  if (!ViewRotated)
    edge = lat >= ViewLatMax || lat <= ViewLatMin + s || lon >= ViewLonMax || lon <= ViewLonMin;
  else
    edge = lat >= ViewLatMax - s || lat <= ViewLatMin || lon >= ViewLonMax || lon <= ViewLonMin;
  if (!edge || NavMoveMode || Drawing()) return;
  Recentre(h, w);
  // Entries 1 and 2 are the start of the trail, so only a third one makes a commit worthwhile
  // before the redraw.
  if (LiveTrailCount > 2) Commit_Live_Trail();
  // A redraw is due anyway, so a single vote is enough to turn the view here instead of five.
  if (SouthUpVotes > 0 && Nav_Heading_Mode() == HeadingMode::Auto) {
    ViewRotated = std::uint8_t(1 - ViewRotated);
    Load_Orientation();
    SouthUpVotes = 0;
  }
  if (!Drawing() && !Button_Down()) render::Map_View().Redraw(render::RedrawKind::Full);
}

void Set_Navigation_Layout(bool visible) {
  Navigation_Window().Set_Navigation_Layout(visible);
}

void Start_Laid_Out_Navigation() {
  Start_Navigation();
  Set_Navigation_Layout(true);
}

// LiveSource must be set before the call, as it decides the receive mode and the remote console.
// The timer starts last, once the state that ticks read is clean. NavigationRunning stays false
// until a tick finds a fix time.
void Start_Navigation() {
  TicksWithoutFix = 0;
  Navigation_Map().Clear_Drawing_Tool();
  EarthFollowOn = 0;
  EarthFollowTime = 0;
  EarthWindowPlaced = 0;
  LiveFixNew = 0;
  LiveShownTime = 0;
  NmeaPositionSeen = false;
  Reset_Navigation_Clocks();
  Navigation_Console().Show_Console();
  if (Live_Source() == LiveSourceKind::Nmea) SerialReceiveMode = ReceiveMode::NmeaParsed;
  if (Live_Source_Is_Tracker()) Navigation_Tracker().Show_Remote_Console();
  NavigationRunning = false;
  Navigation_Window().Set_Timer(true);
}

void Send_Modem_Hang_Up() {
  if (!Port_Open()) return;
  // A modem takes +++ as its escape only with silence before and after it and no line end. The
  // waits run no events, so no handler can write to the port in between.
  Wait(1.1, false);
  Navigation_Port().Write_Port("+++");
  Wait(1.1, false);
  Navigation_Port().Write_Port("ATH\r\n");
  Wait(0.5, false);
}

// The port is left open here, and the wait lets events run; Stop_Navigation closes the port near
// its end.
void Hang_Off_Modem() {
  if (Port_Open()) Navigation_Port().Close_Port();
  Wait(0.5, true);
  Navigation_Port().Reopen_Port();
  if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("Hang Off Modem"));
}

void Stop_Navigation() {
  if (Drawing()) return;
  if (ProtocolLogOn) {
    Write_Protocol_Log(QStringLiteral("Exit Pressed"));
    Close_Protocol_Log();
  }
  // The timer stops before the links are shut, because some waits below run events and a tick must
  // not work on a half-closed link.
  Navigation_Window().Set_Timer(false);
  Navigation_Map().Set_Live_Marker_Visible(false);
  NavMoveMode = 0;
  switch (Live_Source()) {
    case LiveSourceKind::Garmin:
      if (NavigationConsoleOpen) Navigation_Console().Set_Console_Caption(UI_Text(328) + QStringLiteral("..."));
      if (SimulationMode) {
        SimulationMode = 0;
      } else {
        LinkAbortRequested = 0;
        Send_Garmin_Stop_Pvt(LiveCommandPacketId);
        if (Port_Open()) Navigation_Port().Close_Port();
      }
      break;
    case LiveSourceKind::ModemTracker:
      // The tracker is told while the call still carries data; only then is the modem hung up.
      if (Port_Open()) {
        Navigation_Port().Clear_Port_Output();
        if (LiveTrackerModel == 1) {
          Navigation_Port().Write_Port("TERMINATE\r\n");
        } else {
          Navigation_Tracker().Send_Disconnect();
        }
        Wait(0.5, false);
      }
      Send_Modem_Hang_Up();
      Hang_Off_Modem();
      Navigation_Tracker().Close_Remote_Console();
      break;
    case LiveSourceKind::ServerTrackers:
      Navigation_Tracker().Deactivate_Server_Following();
      Navigation_Tracker().Close_Remote_Console();
      break;
    case LiveSourceKind::CableTracker:
      if (Port_Open()) Navigation_Port().Close_Port();
      Navigation_Tracker().Close_Remote_Console();
      break;
    default:
      break;
  }
  if (painel* w = Console_Window()) {
    w->stopping = true;
    w->close();
  }
  Set_Navigation_Layout(false);
  const std::int16_t pending = LiveTrailCount;
  // From here a tick returns at once and a redraw no longer commits by itself, also when
  // After_Stop lets events run. With the shown time cleared, the commit below stores the recorded
  // entries without adding the current position. The count is zeroed after it, because the commit
  // reads it.
  LiveSource = 0;
  LiveShownTime = 0;
  if (pending > 2) Commit_Live_Trail();
  LiveTrailCount = 0;
  ViewRotated = 0;
  Load_System_Vars(3, 0);
  SelectedPointCount = 0;
  SelectedWaypointCount = 0;
  Navigation_Map().Clear_Drawing_Tool();
  Navigation_Window().After_Stop();
  // Catches a port that the switch left open, such as the NMEA source's or the one reopened after
  // the modem call.
  if (Port_Open()) {
    Navigation_Port().Close_Port();
    LinkAbortRequested = -1;
  }
  LiveTrackerModel = 0;
  LiveTrackerFirmware = 0;
  // Leftover bytes and reply flags are dropped, so the next session does not take them for its
  // own.
  SerialPacketInfo.fill(0);
  SerialReply.clear();
  SerialRxBuffer.clear();
  Main_Link().SerialReplyReady = false;
  SerialRxChecksum = 0;
  Main_Link().SerialFrameDone = false;
  SerialReceiveMode = ReceiveMode::Nmea;
  NavigationRunning = false;
  Reset_Navigation_Clocks();
}

void Init_Navigation_Console() {
  // The trail gets its full size here, because the tick writes entries by index without growing
  // it.
  LiveTrailPoints.assign(LiveTrailSlots, LiveTrailPoint{});
  const double dLat = std::fabs(ViewLatMax - ViewLatMin), dLon = std::fabs(ViewLonMax - ViewLonMin);
  if (NavTrackMode != 0) {
    TrackListChanged = -1;
    DataModified = -1;
  }
  g_autoSaveStart = AutoSaveInterval > 0 ? Nav_Steady_Seconds() : -1;
  AutoSaveLastTime = 0;
  LiveTrailSinceCommit = 1;
  BarometricAltitudeActive = 0;
  PgrmeSeen = 0;
  ConsoleLampBits = 0;
  StreetSearchBusy = 0;
  if (ProfileWindowOpen) Navigation_Profile().Clear();
  if (SimulationMode) {
    Navigation_Window().Set_Timer_Interval(NavSimulationSpeed);
    SimulationCursor = 0;
    // A walk needs more than two selected points and a first one that exists. Otherwise the
    // simulation starts in the middle of the view, with an angle step instead.
    if (SelectedPointCount > 2 && size_t(SelectedPoints.size()) > 1 && SelectedPoints[1] >= 1 &&
        SelectedPoints[1] <= PointCount) {
      SimulationAngleStep = 0;
      LiveFixLat = PointLat[size_t(SelectedPoints[1])];
      LiveFixLon = PointLon[size_t(SelectedPoints[1])];
    } else {
      SimulationAngleStep = 0.1;
      LiveFixLat = ViewLatMin + dLat / 2;
      LiveFixLon = ViewLonMin + dLon / 2;
    }
    LivePositionLat = LiveFixLat;
    LivePositionLon = LiveFixLon;
    Reset_Satellite_Table();
    static const int kDemo[][2] = {{2, 1},   {4, 25},  {8, 35},  {10, 1},  {13, 39}, {19, 29},
                                   {20, 30}, {23, 32}, {24, 28}, {27, 40}, {28, 36}};
    for (const auto& d : kDemo) SatelliteTable[size_t(d[0])] = {std::uint8_t(d[1]), 1};
    if (UI_Text(3) == QStringLiteral("Português")) {
      GsmOperatorText = QStringLiteral("TIM");
      GsmBandText = QStringLiteral("1800MHz Roaming");
    } else {
      GsmOperatorText = QStringLiteral("AT&&T");
      GsmBandText = QStringLiteral("850MHz Roaming");
    }
    LiveTrackerModel = 0;
    LiveTrackerFirmware = 0;
  } else {
    Navigation_Window().Set_Timer_Interval(500);
    ViewLatMax = float(LivePositionLat + dLat / 2);
    ViewLatMin = float(LivePositionLat - dLat / 2);
    ViewLonMax = float(LivePositionLon + dLon / 2);
    ViewLonMin = float(LivePositionLon - dLon / 2);
  }
  ShipHeading = 5;
  SouthUpVotes = 0;
  Navigation_Map().Place_Live_Marker(LivePositionLat, LivePositionLon, NavShipType * 16 + ShipHeading);
  Navigation_Map().Set_Live_Marker_Visible(true);
  // The user's last track stays as it is, lone point or not: the live track takes the next number.
  LiveTrackNumber = First_Live_Track_Number();
  LiveTrackPointsCommitted = 0;
  if (Live_Source() == LiveSourceKind::ModemTracker) TicksWithoutData = 0;
  // True skips the commit, since the trail was blanked above and holds nothing to store.
  if (!SimulationMode && !Drawing()) Zoom_On_Position(true);
}

void Run_Navigation_Tick() {
  static bool inTick = false;
  if (inTick) return;  // a tick whose waits let a timer event run does not nest
  struct Guard {
    Guard() { inTick = true; }
    ~Guard() { inTick = false; }
  } guard;

  if (LinkAbortRequested || LiveSource == 0) return;
  const double h = ViewLatMax - ViewLatMin, w = ViewLonMax - ViewLonMin;
  // The first fix only sets LiveShownTime and ends its tick below. The next tick comes through
  // here, so the view and the trail start from a known position.
  if (!NavigationRunning && LiveShownTime != 0) {
    NavigationRunning = true;
    Step([] { Init_Navigation_Console(); });
  }
  // A trail starts with two equal entries, the anchor and the start of the first line. They hold
  // the position before this tick's fix, so the track joins up with where it left off.
  if (NavTrackMode != 0 && LiveTrailCount <= 1 && LiveShownTime != 0) {
    LiveTrailCount = 2;
    LiveTrailPoints[1] = LiveTrailPoints[2] = {LivePositionLat, LivePositionLon, LiveShownTime, LiveShownAltitude};
  }
  // This must come before Take_Fix, which overwrites the position; the jump, heading and profile
  // steps need both.
  PreviousLiveLat = LivePositionLat;
  PreviousLiveLon = LivePositionLon;
  // If Take_Fix throws, this stays true and the tick goes on with the position it has.
  bool go = true;
  Step([&] { go = Take_Fix(); });
  if (!go) return;
  if (LinkAbortRequested || !NavigationRunning) return;

  Step([] {
    if (NavAddressDistance <= 0 || LoadedMapCount == 0 || StreetSearchBusy) return;
    QString caption = QStringLiteral(":::");
    if (Find_Street_Name()) {
      if (!StreetName.isEmpty()) caption += u' ' + StreetName;
      if (!StreetDetail.isEmpty()) caption += QStringLiteral(" (") + StreetDetail + u')';
    } else {
      StreetName.clear();
      StreetDetail.clear();
    }
    Navigation_Console().Set_Console_Caption(caption);
  });

  bool due = false;
  Step([&] { due = !Walking_Selection() && Track_Point_Due(); });

  Step([&] {
    // Turns only a view that disagrees with a fixed mode; Auto is decided by votes elsewhere. The
    // mode's number doubles as the new flag.
    if ((Nav_Heading_Mode() == HeadingMode::SouthUp && ViewRotated == 0) || (Nav_Heading_Mode() == HeadingMode::NorthUp && ViewRotated == 1)) {
      ViewRotated = std::uint8_t(NavHeadingMode);
      Load_Orientation();
      Recentre(h, w);
      if (!Drawing()) render::Map_View().Redraw(render::RedrawKind::Full);
      Add_Eight();
    }
  });

  Step([&] {
    // Crossing the date line from 179.9 to -179.9 differs by 359.8. The old track is committed
    // before the number changes, since Next_Live_Track moves on only after a commit, and clearing
    // due keeps this tick from adding a point.
    if (std::fabs(LivePositionLon - PreviousLiveLon) > 160 || std::fabs(LivePositionLat - PreviousLiveLat) > 80) {
      if (LiveTrailCount > 1 && NavTrackMode != 0) {
        Commit_Live_Trail();
        Next_Live_Track();
        LiveTrailSinceCommit = 1;
      }
      Recentre(h, w);
      if (!Drawing()) render::Map_View().Redraw(render::RedrawKind::Full);
      if (ProfileWindowOpen) Navigation_Profile().Clear();
      due = false;
    }
  });

  Step([&] {
    // Written as a negated range test, this also turns away NaN, for which every comparison is
    // false.
    if (!due || !(LivePositionLon > -180 && LivePositionLon <= 180 && LivePositionLat >= -90 &&
                  LivePositionLat <= 90 && LiveShownTime != 0))
      return;
    // A commit leaves one entry, so the count can never run past the end of the array.
    if (LiveTrailCount >= LiveTrailSlots - 2) Commit_Live_Trail();
    ++LiveTrailCount;
    ++LiveTrailSinceCommit;
    LiveTrailPoints[size_t(LiveTrailCount)] = {LivePositionLat, LivePositionLon, LiveShownTime, LiveShownAltitude};
    if (ProfileWindowOpen)
      Navigation_Profile().Append(Distance(PreviousLiveLon, PreviousLiveLat, LivePositionLon, LivePositionLat),
                        LiveShownAltitude, Live_Track_Colour());
  });

  Step([] {
    // Stores the trail after 100 entries, or as soon as recording is switched off. The commit sets
    // the count back to 1, so the next tick does not repeat this.
    if (LiveTrailCount > 100 || (NavTrackMode == 0 && LiveTrailCount > 1)) {
      Commit_Live_Trail();
      LiveTrailSinceCommit = 1;
      if (!Drawing() && !Button_Down()) {
        render::Map_View().Redraw(render::RedrawKind::Full);
        if (NavTrackMode == 0) Next_Live_Track();
      }
    }
  });

  Step([] {
    // Pending points count towards the limit, so the track is cut when it reaches the limit and
    // not only at a later commit. A limit of 0 means none.
    if (NavTrackMode != 0 && NavTrackPointLimit > 0 && Live_Track_Size() >= NavTrackPointLimit) {
      Commit_Live_Trail();
      Next_Live_Track();
      LiveTrailSinceCommit = 1;
      if (!Drawing()) render::Map_View().Redraw(render::RedrawKind::Full);
      if (ProfileWindowOpen) Navigation_Profile().Clear();
    }
  });

  Step([] { Follow_Live_Position(); });

  Step([] {
    if (AutoSaveInterval <= 0) return;
    const double now = Nav_Steady_Seconds();
    if (g_autoSaveStart < 0) g_autoSaveStart = now;
    if (now <= g_autoSaveStart + AutoSaveInterval) return;
    // The clock restarts before the save, so a failed or skipped one waits a whole interval
    // instead of being tried on every tick.
    g_autoSaveStart = now;
    if (AutoSaveFile.trimmed().isEmpty()) return;  // no file chosen: nothing saved
    const QString kept = CurrentFileName;
    // The save works on CurrentFileName, so the name is swapped for the call; the destructor puts
    // it back even when the save throws.
    struct Restore {
      const QString& name;
      ~Restore() { CurrentFileName = name; }
    } restore{kept};
    CurrentFileName = Unclaimed_File(AutoSaveFile);  // never over work waiting to be offered
    Save_Data_File(false);
  });

  Step([] {
    if (!EarthFollowOn) {
      g_earthWasOn = false;
      return;
    }
    const double now = Nav_Steady_Seconds();
    if (!g_earthWasOn) {
      g_earthWasOn = true;
      if (g_earthLast < 0) g_earthLast = now;
    }
    // A refresh outside 1 to 120 seconds, such as 0 or 500, becomes 3.
    const int refresh = EarthRefresh >= 1 && EarthRefresh <= 120 ? EarthRefresh : 3;
    if (now <= g_earthLast + refresh) return;
    g_earthLast = now;
    EarthFollowTime = std::int32_t(Navigation_Clock().Utc_Now().time().msecsSinceStartOfDay() / 1000);
    Write_Realtime_KML(TempFolder + QStringLiteral("temp.kml"), LivePositionLon, LivePositionLat, LiveShownAltitude, false,
                       nullptr, StreetName, StreetDetail);
  });

  Step([] {
    const QString kept = CoordinateFormat;
    CoordinateFormat = QStringLiteral("dd.ddddd");
    // Puts the user's coordinate format back even if the azimuth call throws.
    struct Restore {
      const QString& format;
      ~Restore() { CoordinateFormat = format; }
    } restore{kept};
    std::uint8_t flag = 0;
    double d = 0;
    LiveHeading = float(Distance_And_Azimuth(PreviousLiveLon, PreviousLiveLat, LivePositionLon, LivePositionLat, flag, d));
  });

  Step([] {
    // Runs after the trail and heading steps, so the console shows this tick's values.
    if (painel* w = Console_Window()) w->Update_Dashboard();
  });

  Step([] {
    // With recording off, the recording step appends nothing to the profile, so it is fed here; a
    // tick never appends in both places.
    if (NavTrackMode == 0 && ProfileWindowOpen)
      Navigation_Profile().Append(Distance(PreviousLiveLon, PreviousLiveLat, LivePositionLon, LivePositionLat),
                        LiveShownAltitude, 0xFF0000);
  });

  // Events may have run during the steps above and stopped navigation, so this is tested again
  // before the map is touched.
  if (LinkAbortRequested || LiveSource == 0) return;
  Step([] {
    if (CatalogCount > 0 && NavAutoLoad) Navigation_Map().Auto_Load();
  });
  // Comes last, so that the marker and the new segment land on top of any redraw made earlier in
  // the tick.
  Step([] { Map_Steps(); });
}
