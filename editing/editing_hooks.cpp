/*
 * Builds the default hooks and keeps them in one static object that all callers share.
 * Editing_Hooks returns a reference, so assigning a member replaces that call for everyone until
 * Reset_Editing_Hooks writes the defaults back.
 */
#include "editing/editing_hooks.h"

#include <QApplication>
#include <QLabel>
#include <QString>

#include "editing/trackprop.h"
#include "mainwindow/mainform.h"
#include "mainwindow/screen.h"
#include "mainwindow/seams.h"
#include "maptools/tools.h"

namespace {

EditingHooks Make_Defaults() {
  EditingHooks h;
  h.redraw = [] {
    if (MainFormRef) MainFormRef->Descongela();
  };
  h.drawingInProgress = [] { return WindowDrawingInProgress != 0; };
  h.mostraMouse = MostraMouse;
  // Qt stacks override cursors, so each busy(true) needs its own busy(false); a surplus
  // busy(false) finds none and does nothing.
  h.setBusyCursor = [](bool busy) {
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
      QApplication::restoreOverrideCursor();
  };
  h.openWaypointDialog = [](std::uint8_t caption) { Open_Waypoint_Dialog(caption); };
  h.showTrackProperties = [](QWidget* owner) { Show_Track_Properties(owner); };
  h.owner = []() -> QWidget* { return MainFormRef; };
  h.dpiY = [] { return MainFormRef ? double(MainFormRef->logicalDpiY()) : 96.0; };
  h.statusPanelText = [](int panel) {
    MainForm* f = MainFormRef;
    // Slot 0, numbers past the end and empty slots give an empty text.
    if (!f || panel < 1 || size_t(panel) >= f->Panels.size() || !f->Panels[size_t(panel)]) return QString();
    return f->Panels[size_t(panel)]->text();
  };
  return h;
}

}  // namespace

EditingHooks& Editing_Hooks() {
  static EditingHooks hooks = Make_Defaults();
  return hooks;
}

void Reset_Editing_Hooks() { Editing_Hooks() = Make_Defaults(); }
