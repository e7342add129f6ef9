/*
 * Passes requests of the editing routines on to the main window through one shared object. Without
 * a main window the button request does nothing and the picture is an empty image.
 */
#include "mainwindow/editing_link.h"

#include <QAction>

#include "core/variables.h"
#include "editing/trackprop.h"
#include "mainwindow/mainform.h"
#include "mainwindow/screen.h"
#include "maptools/tools.h"
#include "maptools/window.h"
#include "profile/profile_window.h"

namespace {

class MainFormEditing final : public EditingWindow {
 public:
  // The leading :: picks the free function; without it the method would call itself endlessly.
  void Open_Waypoint_Dialog(std::uint8_t caption) override { ::Open_Waypoint_Dialog(caption); }
  void Show_Utm_Buttons() override {
    if (!MainFormRef) return;
    MainFormRef->Toolbar1->setButtonVisible(15, true);
    MainFormRef->Toolbar1->setButtonVisible(16, true);
    if (TrueGridOption) MainFormRef->Toolbar1->setValue(15, true);
  }
  QImage Map_Picture() override { return MainFormRef && MainFormRef->Map ? MainFormRef->Map->surface() : QImage(); }
};

}  // namespace

EditingWindow& Main_Form_Editing() {
  static MainFormEditing editing;
  return editing;
}
