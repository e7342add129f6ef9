#pragma once
// What the real main window implements for the layers below it, for a test that builds the
// window without the assembly: the window, its long-operation services, status panels and
// read-outs, the map view, the editing and map
// tools' window services, with the map tools' overlays and the vector maps' layer of the
// redraw, installed while it lives, what was there before put back at the
// end. The window joins the commands as it is made (Create_Program_Window).

#include "editing/editing_window.h"
#include "mainwindow/editing_link.h"
#include "mainwindow/map_tools_link.h"
#include "mainwindow/map_view.h"
#include "maptools/setup.h"
#include "maptools/window.h"
#include "render/map_overlays.h"
#include "render/map_view.h"
#include "render/vector_map_layer.h"
#include "vectormaps/projects.h"
#include "real_window_links.h"

class RealWindowParts {
 public:
  RealWindowParts()
      : map_(render::Install_Map_View(&Main_Form_Map_View())),
        editing_(Install_Editing_Window(&Main_Form_Editing())),
        mapTools_(maptools::Install_Map_Tools_Window(&Main_Form_Map_Tools())),
        overlays_(render::Install_Map_Overlays(&Map_Tool_Overlays())),
        vectorMaps_(render::Install_Vector_Map_Layer(&Program_Vector_Map_Layer())) {}
  ~RealWindowParts() {
    render::Install_Map_View(map_);
    Install_Editing_Window(editing_);
    maptools::Install_Map_Tools_Window(mapTools_);
    render::Install_Map_Overlays(overlays_);
    render::Install_Vector_Map_Layer(vectorMaps_);
  }
  RealWindowParts(const RealWindowParts&) = delete;
  RealWindowParts& operator=(const RealWindowParts&) = delete;

 private:
  RealWindowLinks links_;
  render::MapView* map_;
  EditingWindow* editing_;
  maptools::MapToolsWindow* mapTools_;
  render::MapOverlays* overlays_;
  render::VectorMapLayer* vectorMaps_;
};
