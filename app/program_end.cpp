#include "app/program_end.h"

#include "mainwindow/mainform.h"
#include "platform/app/dialogs.h"

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QToolBar>
#include <QWidget>

#include <algorithm>

namespace {

// A destructor may ask for another deletion; a few rounds see to those too.
void Do_Deferred_Deletions() {
  for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// True when window is owner itself or lies inside it, across window boundaries.
bool Belongs_To(const QWidget* window, const QWidget* owner) {
  for (const QWidget* w = window; w; w = w->parentWidget())
    if (w == owner) return true;
  return false;
}

// A window of the program's own: not a pop-up, a tip or a menu that Qt keeps for a widget
// (a combo box's list goes with its box), nor a floating toolbar of the main window.
bool Program_Window(const QWidget* w) {
  const Qt::WindowType type = w->windowType();
  if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) return false;
  return !qobject_cast<const QToolBar*>(w) && !qobject_cast<const QDockWidget*>(w);
}

// A window of the program other than the main one that holds no other, or null.
QWidget* Innermost_Window() {
  QWidgetList windows = QApplication::topLevelWidgets();
  windows.removeIf([](const QWidget* w) { return !Program_Window(w); });
  for (QWidget* w : windows) {
    if (w == MainFormRef) continue;
    const bool holdsAnother =
        std::any_of(windows.begin(), windows.end(), [w](const QWidget* o) { return o != w && Belongs_To(o, w); });
    if (!holdsAnother) return w;
  }
  return nullptr;
}

}  // namespace

void Destroy_Program_Windows() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  UnattendedDialogs nobody;
  ScopedDialogs installed(nobody);
  Do_Deferred_Deletions();
  // Bounded, should a window's end ever make another.
  for (int left = 10000; left > 0; --left) {
    QWidget* w = Innermost_Window();
    if (!w) break;
    delete w;
    Do_Deferred_Deletions();
  }
  delete MainFormRef;
  Do_Deferred_Deletions();
}

MainWindowEnd::MainWindowEnd() {
  if (MainFormRef) MainFormRef->installEventFilter(this);
}

bool MainWindowEnd::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide && watched == MainFormRef && MainFormRef->Unloaded()) QCoreApplication::exit(0);
  return false;
}
