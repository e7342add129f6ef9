// Joins the tool windows to the routines the commands call by name.

#include <QApplication>

#include "commands/outside.h"
#include "tools/install.h"
#include "tools/reducer.h"

void Install_Tool_Windows() {
  Set_Outside(QStringLiteral("Show:reduzir"), [](const QVariantList&) {
    Show_Reducer(QApplication::activeWindow());
    return 0;
  });
}
