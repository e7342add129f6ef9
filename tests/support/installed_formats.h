#pragma once
// The file formats of a test: the program's own unless told otherwise, installed while this
// lives; the one installed before comes back after.

#include "files/file_formats.h"
#include "installed_while_alive.h"

class InstalledFormats {
 public:
  explicit InstalledFormats(FileFormats& formats = Program_File_Formats()) : installed_(&formats) {}

 private:
  InstalledWhileAlive<FileFormats, Install_File_Formats> installed_;
};
