/*
 * Routes Popup_Menu to whichever MenuPopup is installed; the program's own runs the menu at a
 * point given in main window coordinates.
 */
#include "mainwindow/popup_menu.h"

#include <QMenu>

#include "mainwindow/mainform.h"
#include "platform/installed.h"

namespace {

class MainFormPopup final : public MenuPopup {
 public:
  void Popup(QMenu* menu, QPoint at) override {
    // Without a main window nothing opens.
    if (MainFormRef) menu->exec(MainFormRef->mapToGlobal(at));
  }
};

}  // namespace

MenuPopup* Install_Menu_Popup(MenuPopup* popup) { return Installed<MenuPopup>::Install(popup); }

MenuPopup& Program_Menu_Popup() {
  static MainFormPopup popup;
  return popup;
}

void Popup_Menu(QMenu* menu, QPoint at) { Installed<MenuPopup>::Required("menu pop-up is").Popup(menu, at); }
