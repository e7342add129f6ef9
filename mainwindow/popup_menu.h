#pragma once
// Pops a menu up at a point of the main window and returns when it closes; tests replace it.

#include <QPoint>
#include <functional>

class QMenu;

extern std::function<void(QMenu* menu, QPoint at)> Popup_Menu;
