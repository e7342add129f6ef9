// Joins the tool windows to the routines the commands call by name.

#include <QApplication>

#include "commands/outside.h"
#include "tools/far_routes.h"
#include "tools/install.h"
#include "tools/option_dialogs.h"
#include "tools/reducer.h"

void Install_Tool_Windows() {
  struct Window {
    const char* name;
    void (*show)(QWidget*);
  } const windows[] = {
      {"Show:reduzir", Show_Reducer},
      {"Show:macro", Show_Far_From_Routes},
      {"Show:trackunion", Show_Track_Union_Options},
      {"Show:repetidos", Show_Repeated_Waypoint_Options},
      {"Show:repetidas", Show_Repeated_Track_Options},
  };
  for (const Window& w : windows) {
    // The stored lambda outlives this function's local table, so it captures a copy of the
    // function pointer instead of referring to w.
    auto show = w.show;
    Set_Outside(QString::fromLatin1(w.name), [show](const QVariantList&) {
      // The owner is looked up on each call, so the dialog opens over whichever window is active
      // at that moment.
      show(QApplication::activeWindow());
      return 0;
    });
  }
}
