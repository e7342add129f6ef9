#pragma once
// The table of file formats of a test: the program's own unless told otherwise, installed
// while this lives; the one installed before comes back after.

#include "files/format_table.h"
#include "installed_while_alive.h"

class InstalledFormats {
 public:
  explicit InstalledFormats(FormatTable& formats = Program_Format_Table()) : installed_(&formats) {}

 private:
  InstalledWhileAlive<FormatTable, Install_Format_Table> installed_;
};
