#include "formats/common/file_busy.h"

#include "core/chrome.h"

namespace {
bool busy = false;
}

void Show_File_Busy() {
  Main_Window().Set_Panel_Picture(2, 2000);
  if (busy) return;
  Main_Window().Set_Busy(true);
  busy = true;
}

void End_File_Busy() {
  Main_Window().Set_Panel_Picture(2, 0);
  if (busy) Main_Window().Set_Busy(false);
  busy = false;
}
