#include "table/install.h"

#include <QApplication>

#include "table/report_window.h"
#include "table/table_window.h"

void Install_Table_Windows(QIcon (*picture)(int resource)) {
  if (picture) Table_Picture_Source() = picture;
}

void Show_relatorio(Show mode) {
  QWidget* owner = mode == Show::ModalNoOwner ? nullptr : QApplication::activeWindow();
  Show_Report_Window(owner, mode != Show::Modeless);
}
