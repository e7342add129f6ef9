#pragma once
// Pops a menu up at a point of the main window and returns when it closes: the program
// installs its own at start-up, a test its own in its place.

#include <QPoint>

class QMenu;

class MenuPopup {
 public:
  virtual ~MenuPopup() = default;
  virtual void Popup(QMenu* menu, QPoint at) = 0;
};

// Gives back the one installed before.
MenuPopup* Install_Menu_Popup(MenuPopup* popup);
// The real one: the menu runs over the main window.
MenuPopup& Program_Menu_Popup();

// Pops menu up through the one installed; throws when none is.
void Popup_Menu(QMenu* menu, QPoint at);
