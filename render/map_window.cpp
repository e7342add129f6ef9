#include "render/map_window.h"

#include <stdexcept>
#include <utility>

namespace render {

namespace {
MapWindow*& installed() {
  static MapWindow* window = nullptr;
  return window;
}
}  // namespace

MapWindow* Install_Map_Window(MapWindow* window) { return std::exchange(installed(), window); }

MapWindow* Installed_Map_Window() { return installed(); }

MapWindow& Map_Window() {
  if (!installed()) throw std::logic_error("no map window is installed");
  return *installed();
}

}  // namespace render
