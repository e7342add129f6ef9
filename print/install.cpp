#include "print/install.h"

#include "print/printpreview.h"
#include "render/map_view.h"

void Show_printpreview() {
  Show_Print_Preview();
  render::Map_View().Redraw(render::RedrawKind::Full);  // north-up again, with the view kept before the preview
}
