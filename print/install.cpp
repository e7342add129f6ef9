#include "print/install.h"

#include "commands/outside.h"
#include "print/data_lists.h"

void Install_Print_Commands() {
  Set_Outside(QStringLiteral("Print_List_Of_Data"), [](const QVariantList&) {
    Print_List_Of_Data();
    return 0;
  });
}
