// The map's back buffer and the window painter that draws on it.

#include "mainwindow/mainform.h"
#include "render/render_state.h"
#include "render/surface.h"

// A drawing may still be open on the back buffer (drawn, not yet shown, as when the window
// goes right after a redraw): the painter lets go before the buffer is replaced or freed.
void MapArea::releasePainter(bool gone) {
  render::PainterSurface* s = render::Window_Surface();
  if (!s || s->image() != &surface_) return;
  if (gone)
    render::Set_Window_Image(nullptr);
  else
    s->flush();
}

MapArea::~MapArea() { releasePainter(true); }
