#include "editing/editing_window.h"

#include <stdexcept>
#include <utility>

namespace {
EditingWindow*& installed() {
  static EditingWindow* window = nullptr;
  return window;
}
}  // namespace

EditingWindow* Install_Editing_Window(EditingWindow* window) { return std::exchange(installed(), window); }

EditingWindow* Installed_Editing_Window() { return installed(); }

EditingWindow& Editing_Window() {
  if (!installed()) throw std::logic_error("no editing window is installed");
  return *installed();
}
