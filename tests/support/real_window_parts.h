#pragma once
// What the real main window implements for the layers below it, for a test that builds the
// window without the assembly: the window link, the map drawing's, the editing and map
// tools' window services and the command registry, installed while it lives, what was there
// before put back at the end.

#include "commands/commands.h"
#include "core/window_link.h"
#include "editing/editing_window.h"
#include "mainwindow/editing_link.h"
#include "mainwindow/form_commands.h"
#include "mainwindow/main_window_link.h"
#include "mainwindow/map_tools_link.h"
#include "mainwindow/map_window_link.h"
#include "maptools/window.h"
#include "render/map_window.h"

class RealWindowParts {
 public:
  RealWindowParts()
      : link_(Install_Main_Window_Link(&Main_Form_Link())),
        map_(render::Install_Map_Window(&Main_Form_Map())),
        editing_(Install_Editing_Window(&Main_Form_Editing())),
        mapTools_(maptools::Install_Map_Tools_Window(&Main_Form_Map_Tools())),
        commands_(Install_Form_Commands(&Command_Registry())) {}
  ~RealWindowParts() {
    Install_Main_Window_Link(link_);
    render::Install_Map_Window(map_);
    Install_Editing_Window(editing_);
    maptools::Install_Map_Tools_Window(mapTools_);
    Install_Form_Commands(commands_);
  }
  RealWindowParts(const RealWindowParts&) = delete;
  RealWindowParts& operator=(const RealWindowParts&) = delete;

 private:
  MainWindowLink* link_;
  render::MapWindow* map_;
  EditingWindow* editing_;
  maptools::MapToolsWindow* mapTools_;
  FormCommands* commands_;
};
