#pragma once
// The file formats of a test: the program's own unless told otherwise, installed while this
// lives; the one installed before comes back after.

#include "files/file_formats.h"

class InstalledFormats {
 public:
  explicit InstalledFormats(FileFormats& formats = Program_File_Formats()) : previous_(Install_File_Formats(&formats)) {}
  ~InstalledFormats() { Install_File_Formats(previous_); }
  InstalledFormats(const InstalledFormats&) = delete;
  InstalledFormats& operator=(const InstalledFormats&) = delete;

 private:
  FileFormats* previous_;
};
