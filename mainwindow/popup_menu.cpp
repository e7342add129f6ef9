#include "mainwindow/popup_menu.h"

#include <QMenu>

#include "mainwindow/mainform.h"

std::function<void(QMenu*, QPoint)> Popup_Menu = [](QMenu* menu, QPoint at) {
  if (MainFormRef) menu->exec(MainFormRef->mapToGlobal(at));
};
