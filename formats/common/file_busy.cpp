/*
 * Sets the disk picture on each call but switches the busy state only when the shared flag
 * changes.
 */
#include "formats/common/file_busy.h"

#include "core/long_operation.h"
#include "core/status_panels.h"

namespace {
bool busy = false;
}

void Show_File_Busy() {
  Status_Panels().Set_Panel_Picture(2, 2000);
  if (busy) return;
  Long_Operation().Set_Busy(true);
  busy = true;
}

void End_File_Busy() {
  Status_Panels().Set_Panel_Picture(2, 0);
  if (busy) Long_Operation().Set_Busy(false);
  busy = false;
}
