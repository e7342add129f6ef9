#include "core/window_link.h"

#include <stdexcept>
#include <utility>

namespace {
MainWindowLink*& installed() {
  static MainWindowLink* link = nullptr;
  return link;
}
}  // namespace

MainWindowLink* Install_Main_Window_Link(MainWindowLink* link) { return std::exchange(installed(), link); }

MainWindowLink* Installed_Main_Window_Link() { return installed(); }

MainWindowLink& Main_Window() {
  if (!installed()) throw std::logic_error("no main window link is installed");
  return *installed();
}
