#include "table/install.h"

#include <QApplication>

#include "commands/outside.h"
#include "table/report_window.h"
#include "table/table_window.h"

void Install_Table_Windows(QIcon (*picture)(int resource)) {
  if (picture) Table_Picture_Source() = picture;
  Set_Outside(QStringLiteral("Show:relatorio"), [](const QVariantList& a) {
    const QString mode = a.isEmpty() ? QStringLiteral("modal") : a[0].toString();
    QWidget* owner = mode == QLatin1String("modal, no owner") ? nullptr : QApplication::activeWindow();
    Show_Report_Window(owner, mode != QLatin1String("modeless"));
    return 0;
  });
  Set_Outside(QStringLiteral("Show:planilha"), [](const QVariantList&) {
    Show_Table_Window(QApplication::activeWindow());
    return 0;
  });
}
