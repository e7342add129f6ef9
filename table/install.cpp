/*
 * Opens the report window, modal except in Modeless mode and ownerless in ModalNoOwner mode.
 */
#include "table/install.h"

#include <QApplication>

#include "table/report_window.h"
#include "table/table_window.h"

void Show_relatorio(Show mode) {
  QWidget* owner = mode == Show::ModalNoOwner ? nullptr : QApplication::activeWindow();
  Show_Report_Window(owner, mode != Show::Modeless);
}
