/*
 * Opens the waypoint and track dialogs with a caption chosen from the text table, and switches the
 * window's toolbars and menus. A standard exception from a dialog ends in a message here and does
 * not reach the caller.
 */
#include "mainwindow/screen.h"

#include <QAction>
#include <QMenu>
#include <exception>

#include "lang/texts.h"
#include "core/data.h"
#include "lang/messages.h"
#include "mainwindow/mainform.h"
#include "editing/novatrack.h"
#include "editing/novoway.h"

void Open_Waypoint_Dialog(uint8_t mode) {
  static const int captions[] = {872, 757, 873, 874, 875, 752};
  // The range test keeps mode 6 and up from reading past the six captions.
  const QString caption = mode <= 5 ? UI_Text(captions[mode]) : QString();
  try {
    Show_Waypoint_Dialog(caption);
  } catch (const std::exception&) {
    Show_Message(0, QString());
  }
}

void Open_Track_Dialog(int32_t point) {
  // A point whose owner number is above 2500000 counts as a route; point 0 or one past the end
  // takes the track caption, 877.
  const bool route = point >= 1 && static_cast<size_t>(point) < PointOwner.size() && PointOwner[size_t(point)] > 2500000;
  try {
    Show_Track_Dialog(QString::number(point), UI_Text(route ? 876 : 877));
  } catch (const std::exception&) {
    Show_Message(0, QString());
  }
}

void Enable_Main_Window(bool enabled) {
  MainForm* form = MainFormRef;
  if (!form) return;
  for (QToolBar* bar : {form->Toolbar1, form->Toolbar2, form->Toolbar3, form->Toolbar4}) bar->setEnabled(enabled);
  for (const char* name : {"mnufile", "mnuedit", "mnuview", "mnudraw", "mnutools", "mnuTracking", "mnuinter",
                           "mnumap", "mnuhelp"})
    if (QAction* a = form->Menu(QString::fromLatin1(name))) a->setEnabled(enabled);
}
