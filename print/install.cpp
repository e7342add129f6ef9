#include "print/install.h"

#include "commands/outside.h"
#include "print/data_lists.h"
#include "print/map_print.h"
#include "print/printpreview.h"
#include "render/redraw.h"

void Install_Print_Commands() {
  Set_Outside(QStringLiteral("Print_List_Of_Data"), [](const QVariantList&) {
    Print_List_Of_Data();
    return 0;
  });
  Set_Outside(QStringLiteral("Imprime"), [](const QVariantList& a) {
    const std::int16_t ask = a.size() > 0 && a[0].toBool() ? -1 : 0;
    const std::int16_t redraw = a.size() > 1 && a[1].toBool() ? -1 : 0;
    return Imprime(ask, redraw) ? -1 : 0;
  });
  Set_Outside(QStringLiteral("Show:printpreview"), [](const QVariantList&) {
    Show_Print_Preview();
    Descongela_Map();  // north-up again, with the view kept before the preview
    return 0;
  });
}
