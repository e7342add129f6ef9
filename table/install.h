#pragma once
// The data table's and report's toolbar pictures come from the program's picture set.
#include <QIcon>

#include "core/windows.h"

void Install_Table_Windows(QIcon (*picture)(int resource));
// The report, owned by the active window unless the mode says otherwise.
void Show_relatorio(Show mode);
