#include "print/install.h"

#include "print/printpreview.h"
#include "render/redraw.h"

void Show_printpreview() {
  Show_Print_Preview();
  Descongela_Map();  // north-up again, with the view kept before the preview
}
