/*
 * Gives the options code a replaceable table of functions for reaching program data, undo, the
 * main window and other dialogs. Make_Defaults fills it with entries that read the program
 * variables at the time of the call, so they hold no copies. Options_Hooks keeps the one table and
 * hands it out by reference, so a caller can exchange single entries. Reset_Options_Hooks puts the
 * defaults back.
 */
#include "settings/options_hooks.h"

#include "core/coordinates.h"
#include "core/data.h"
#include "core/program_state.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "core/variables.h"
#include "core/window_link.h"
#include "mainwindow/keyedtoolbar.h"
#include "mainwindow/mainform.h"
#include "settings/hovertip_dialog.h"

#include <QLabel>

namespace {

// The coordinate texts of one degree format: CoordinateFormat is that format for the
// call only.
class FormatFor {
 public:
  // The old format is saved before the new one is set, and the destructor restores it on early
  // returns as well.
  explicit FormatFor(const QString& format) : kept_(CoordinateFormat) { CoordinateFormat = format; }
  ~FormatFor() { CoordinateFormat = kept_; }
  // A copy would restore the format a second time, perhaps over a later change.
  FormatFor(const FormatFor&) = delete;
  FormatFor& operator=(const FormatFor&) = delete;

 private:
  QString kept_;
};

QString Longitude_Text(double longitude, const QString& format) {
  const FormatFor scope(format);
  QString mode = QStringLiteral("2"), zone, first, second;
  Format_Coordinates(longitude, 0, mode, zone, first, second);
  return first;
}

// The latitude text is a fixed "0", so the outcome rests on the longitude. An empty result keeps
// unreadable text apart from a longitude of 0.
std::optional<double> Read_Longitude(const QString& text, const QString& format) {
  const FormatFor scope(format);
  double lat = 0, lon = 0;
  if (!Parse_Coordinates(QString(), QStringLiteral("0"), text, lat, lon)) return std::nullopt;
  return lon;
}

// Entries are numbered from 1: with a count of 3 and 4 elements, 1 to 3 are valid and 0 and 4 are
// not.
bool Valid(std::int32_t i, std::int32_t count, size_t size) { return i >= 1 && i <= count && size_t(i) < size; }

OptionsHooks Make_Defaults() {
  OptionsHooks h;
  h.waypointCount = [] { return WaypointCount; };
  h.pointCount = [] { return PointCount; };
  h.waypointName = [](std::int32_t i) {
    return Valid(i, WaypointCount, WaypointName.size()) ? WaypointName[size_t(i)] : QString();
  };
  h.waypointComment = [](std::int32_t i) {
    return Valid(i, WaypointCount, WaypointComment.size()) ? WaypointComment[size_t(i)] : QString();
  };
  // An invalid number gives 0.0, which is also a real coordinate, so callers should keep to
  // waypointCount.
  h.waypointLat = [](std::int32_t i) {
    return Valid(i, WaypointCount, WaypointLat.size()) ? WaypointLat[size_t(i)] : 0.0;
  };
  h.waypointLon = [](std::int32_t i) {
    return Valid(i, WaypointCount, WaypointLon.size()) ? WaypointLon[size_t(i)] : 0.0;
  };
  h.Convert_Data_Datum = [](std::int16_t from, std::int16_t to) { Convert_Data_Datum(from, to); };
  h.Clear_Undo = [] { Clear_Undo(); };
  h.setDataModified = [] { DataModified = -1; };
  h.formatLongitude = Longitude_Text;
  h.parseLongitude = Read_Longitude;
  h.clearStatusPanel = [](int panel) {
    // Panels are numbered from 1, and an entry may be null.
    if (!MainFormRef || panel < 1 || size_t(panel) >= MainFormRef->Panels.size()) return;
    if (QLabel* p = MainFormRef->Panels[size_t(panel)]) {
      p->clear();
      p->setVisible(false);
    }
  };
  // Button 15 of the main toolbar is "truegrid", 16 the separator after it.
  h.setTrueGridButton = [](bool visible, bool pressed) {
    // Button 16 is touched too, so the toolbar must have at least that many.
    if (!MainFormRef || !MainFormRef->Toolbar1 || MainFormRef->Toolbar1->count() < 16) return;
    MainFormRef->Toolbar1->setButtonVisible(15, visible);
    MainFormRef->Toolbar1->setButtonVisible(16, visible);
    MainFormRef->Toolbar1->setValue(15, pressed);
  };
  h.setTrueGridPressed = [](bool pressed) {
    if (!MainFormRef || !MainFormRef->Toolbar1 || MainFormRef->Toolbar1->count() < 15) return;
    MainFormRef->Toolbar1->setValue(15, pressed);
  };
  h.setMapBackColor = [](std::int32_t colour) {
    Main_Window().Set_Back_Colour(colour);
  };
  h.setHoverTipTimer = [](bool on) {
    if (!MainFormRef) return;
    if (on)
      MainFormRef->Timer2.start();
    else
      MainFormRef->Timer2.stop();
  };
  // Points into the live table: writing through it changes the track colours directly.
  h.trackColourTable = []() -> std::uint8_t* { return TrackColourTable.data(); };
  // Without the waypoint and track windows the defaults stay as they are.
  h.openDefaultWaypoint = [](QWidget*, const DefaultWaypointSlots&) {
    DefaultWaypointSlots cancelled;
    // Default_Waypoint takes 99999 as cancelled and stores nothing.
    cancelled.icon = 99999;
    return cancelled;
  };
  h.openDefaultTrack = [](QWidget*, const DefaultTrackSlots&) { return DefaultTrackSlots{}; };
  h.openHoverTipSettings = [](QWidget*) { Show_Hover_Tip_Settings(nullptr); };
  h.openModemSettings = [](QWidget*) {};
  h.openNavigationSettings = [](QWidget*) {};
  return h;
}

}  // namespace

OptionsHooks& Options_Hooks() {
  static OptionsHooks hooks = Make_Defaults();
  return hooks;
}

// Assigns into the existing table, so references taken earlier stay valid and see the defaults.
void Reset_Options_Hooks() { Options_Hooks() = Make_Defaults(); }
