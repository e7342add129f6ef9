#pragma once
// The map area of the main window, as everything drawn on it or working on it sees it: its
// redraws, the surface it shows, its pointer and size, and whether the hover tip over it
// shows. The main window implements it and the assembly installs it once; tests install a
// fake. Map_View() throws when nothing is installed.

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QWidget;

namespace render {

class Surface;

// How many pixels of the map area the status bar and the drawing toolbar cover.
struct GridWindowBars {
  int statusBarHeight = 0;  // 0 when hidden
  bool toolbar4Visible = false;
  int toolbar4Width = 0, toolbar4Height = 0;
};

enum class RedrawKind {
  Full,      // cleared and every layer drawn again, the cached picture recorded anew
  Quick,     // cleared and the cached picture replayed for the moved view, with the cheap overlays
  OneTrack,  // one new tracklog or route added to the picture and its cache
  // One new waypoint added to the picture and its cache; drawn into the back buffer, the
  // caller shows it.
  OneWaypoint,
  // One waypoint's form drawn again over the picture (as a selection shows it), not recorded;
  // the caller shows it.
  WaypointForm,
};

enum class Pointer { Arrow, Zoom, Drawing, Drag, PanHand, Cross, SizeAll, Hourglass, Keep };

class MapView {
 public:
  virtual ~MapView() = default;

  // The one way to draw the map again. A full redraw does nothing while the window is
  // minimised; item is the owner number of the tracklog or route for OneTrack and the
  // waypoint's number for OneWaypoint and WaypointForm.
  virtual void Redraw(RedrawKind kind, std::int32_t item = 0) = 0;
  // The surface the map area shows (null before its first redraw).
  virtual Surface* View_Surface() = 0;
  // What is drawn so far reaches the screen.
  virtual void Refresh() = 0;
  // Pending events run and what is drawn so far reaches the screen; Esc sets AbortRequested.
  virtual void Let_Events_Run() = 0;
  virtual QSize Size() = 0;        // pixels; empty without a window
  virtual QWidget* Widget() = 0;   // parent of the snap markers and the tip box; null without a window
  virtual bool Tip_Shown() = 0;    // the map tools' hover tip box shows over the map area
  virtual void Set_Pointer(Pointer pointer) = 0;
  virtual void Restore_Pointer() = 0;  // the current map tool's pointer again
  virtual GridWindowBars Bars_Over_Map() = 0;

};

// Gives the one installed before, so that a test can put it back.
MapView* Install_Map_View(MapView* view);
MapView* Installed_Map_View();
MapView& Map_View();

}  // namespace render
