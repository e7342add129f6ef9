// The window goes, or its map grows, while a drawing is still open on the map's back buffer.

#include "fixture.h"

#include "render/surface.h"

namespace {

using Teardown = MapToolsTest;

TEST_F(Teardown, TheMapsBackBufferLetsGoOfAnOpenDrawing) {
  MainForm* form = start(false);
  render::PainterSurface* s = render::Window_Surface();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->image(), &form->Map->surface());
  s->setPen({render::PS_SOLID, 1, render::RGBc(255, 0, 0)});
  s->line(0, 2, 20, 2);  // drawn, not yet shown
  ASSERT_TRUE(form->Map->surface().paintingActive());
  // A new size: the painter follows the buffer to its new pixels.
  form->Map->setFixedSize(form->Map->width() + 13, form->Map->height() + 7);
  const QSize grown = form->Map->size();
  form->Map->clearSurface();
  ASSERT_EQ(form->Map->surface().size(), grown);
  s->line(0, 4, 20, 4);
  s->flush();
  EXPECT_EQ(form->Map->surface().pixel(10, 4), qRgb(255, 0, 0));
  // The window goes while a drawing is open on its buffer.
  s->line(0, 6, 20, 6);
  ASSERT_TRUE(form->Map->surface().paintingActive());
  delete form;
  EXPECT_EQ(render::Window_Surface(), nullptr);
  EXPECT_EQ(render::MapSurface, nullptr);
}

}  // namespace
