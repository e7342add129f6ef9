#pragma once
// What the map drawing needs beyond the main window's common services: the parts of the
// window that belong to the map (its picture, the scale box, the catalog read-outs, the bars
// over the map area) and what the subsystems drawn on the map do around a redraw. The main
// window implements it and the assembly installs it once; tests install a fake.
// Map_Window() throws when nothing is installed.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace render {

class Surface;

// How many pixels of the map area the status bar and the drawing toolbar cover.
struct GridWindowBars {
  int statusBarHeight = 0;  // 0 when hidden
  bool toolbar4Visible = false;
  int toolbar4Width = 0, toolbar4Height = 0;
};

class MapWindow {
 public:
  virtual ~MapWindow() = default;

  // The window around the map.
  // Pending events run and what is drawn so far reaches the screen; Esc sets AbortRequested.
  virtual void Let_Events_Run() = 0;
  virtual void Show_Picture() = 0;                        // the window's back buffer on the screen
  virtual bool Is_Window_Surface(const Surface& s) = 0;   // the surface the window shows
  virtual GridWindowBars Bars_Over_Map() = 0;
  virtual void Set_Scale_Text(const QString& text) = 0;   // the scale box and its copy
  virtual void Fill_Scale_List(const QStringList& texts, const std::vector<double>& values) = 0;
  virtual QString Display_Class(float level) = 0;         // the text of status panel 10
  virtual void Set_Catalog_Panel(bool visible, const QString& tip) = 0;
  virtual void Set_Catalog_Menus(bool enabled, bool checked) = 0;  // Show Images, Extract Images
  virtual void Layout_Readouts() = 0;                     // the coordinate read-outs for the format

  // The subsystems drawn on the map.
  virtual void Restore_Mouse() = 0;                       // the map tool's pointer again
  virtual void Hide_Rubber_Bands() = 0;                   // before a redraw paints over them
  virtual void Hide_Hover_Tip() = 0;
  virtual void Set_Live_Marker_Visible(bool visible) = 0;
  virtual void Draw_Vector_Maps() = 0;
  virtual void Load_System_Vars(std::int16_t index, std::int32_t value) = 0;
  virtual void Show_Catalog_Window() = 0;                 // the image-catalog window, modal
};

// Gives the one installed before, so that a test can put it back.
MapWindow* Install_Map_Window(MapWindow* window);
MapWindow* Installed_Map_Window();
MapWindow& Map_Window();

}  // namespace render
