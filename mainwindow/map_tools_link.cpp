#include "mainwindow/map_tools_link.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QMenu>
#include <QStatusBar>
#include <QLabel>

#include "mainwindow/mainform.h"
#include "mainwindow/popup_menu.h"
#include "mainwindow/screen.h"

namespace {

using namespace maptools;

class MainFormMapTools final : public MapToolsWindow {
 public:
  void Popup_At_Mouse(const char* menu) override {
    MainForm* f = MainFormRef;
    QMenu* m = f ? f->MenuOf(QString::fromLatin1(menu)) : nullptr;
    if (!m) return;
    Popup_Menu(m, f->mapFromGlobal(QCursor::pos()));
  }

  void Focus_Main_Window() override {
    if (MainFormRef) MainFormRef->setFocus();
  }

  void Open_Track(std::int32_t point) override { Open_Track_Dialog(point); }
};

}  // namespace

maptools::MapToolsWindow& Main_Form_Map_Tools() {
  static MainFormMapTools window;
  return window;
}
