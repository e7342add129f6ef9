#pragma once
// A modeless window that is open at most once: shown again, it is raised; closed, it is
// deleted and the pointer empties.

#include <QPointer>
#include <QWidget>

template <class Window>
Window* Show_Single_Window(QPointer<Window>& window, QWidget* owner) {
  if (window) {
    window->raise();
    return window;
  }
  window = new Window(owner);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  return window;
}
