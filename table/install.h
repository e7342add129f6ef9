#pragma once
// Installs the data table and report windows behind the names the commands open.
void Install_Table_Windows();
