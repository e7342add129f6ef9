#include "maptools/window.h"

#include <stdexcept>
#include <utility>

namespace maptools {

namespace {
MapToolsWindow*& installed() {
  static MapToolsWindow* window = nullptr;
  return window;
}
}  // namespace

MapToolsWindow* Install_Map_Tools_Window(MapToolsWindow* window) { return std::exchange(installed(), window); }

MapToolsWindow* Installed_Map_Tools_Window() { return installed(); }

MapToolsWindow& Map_Tools_Window() {
  if (!installed()) throw std::logic_error("no map tools window is installed");
  return *installed();
}

}  // namespace maptools
