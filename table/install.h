#pragma once
// Installs the data table and report windows behind the names the commands open; the
// toolbar pictures come from the program's picture set.
#include <QIcon>

void Install_Table_Windows(QIcon (*picture)(int resource));
