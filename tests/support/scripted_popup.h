#pragma once
// A menu pop-up that runs the test's script in place of the menu. It stays installed while
// it lives and puts back what was installed before.

#include <QPoint>
#include <functional>

#include "mainwindow/popup_menu.h"
#include "installed_while_alive.h"

class ScriptedPopup final : public MenuPopup {
 public:
  std::function<void(QMenu* menu, QPoint at)> script;

  explicit ScriptedPopup(std::function<void(QMenu*, QPoint)> s) : script(std::move(s)) {}
  void Popup(QMenu* menu, QPoint at) override { script(menu, at); }

 private:
  InstalledWhileAlive<MenuPopup, Install_Menu_Popup> installed_{this};
};
