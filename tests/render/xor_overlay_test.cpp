// The window surface's XOR overlay: figures drawn with the XOR pen land on the overlay and
// never on the picture, drawing one twice leaves nothing, a copy-pen drawing between them
// goes on the picture, and clearing the surface takes the figures with it.

#include <gtest/gtest.h>

#include <QImage>

#include "doc_fixture.h"
#include "render/surface.h"

namespace {

bool AllBlack(const QImage& overlay) {
  for (int y = 0; y < overlay.height(); ++y)
    for (int x = 0; x < overlay.width(); ++x)
      if ((overlay.pixel(x, y) & 0xFFFFFF) != 0) return false;
  return true;
}

TEST(XorOverlay, FiguresLieOverThePictureAndComeOffAgain) {
  Ensure_App();
  QImage picture(60, 40, QImage::Format_RGB32), overlay(60, 40, QImage::Format_RGB32);
  picture.fill(QColor(10, 200, 30));
  overlay.fill(0);
  render::PainterSurface s(&picture);
  s.setXorOverlay(&overlay);
  const QImage map = picture.copy();

  const render::Px box[5] = {{5, 5}, {50, 5}, {50, 30}, {5, 30}, {5, 5}};
  s.setRop(render::R2_XORPEN);
  s.setPen(render::Pen{render::PS_SOLID, 1, render::RGBc(255, 255, 255)});
  s.polyline(box, 5);
  s.line(0, 0, 59, 39);
  s.flush();
  EXPECT_EQ(picture, map) << "XOR figures never touch the picture";
  EXPECT_EQ(overlay.pixel(20, 5) & 0xFFFFFF, 0xFFFFFFu) << "the box's edge is on the overlay";

  // A copy-pen line in between goes on the picture, and the XOR figures still come off.
  s.setRop(render::R2_COPYPEN);
  s.setPen(render::Pen{render::PS_SOLID, 1, render::RGBc(255, 0, 0)});
  s.line(0, 20, 59, 20);
  s.setRop(render::R2_XORPEN);
  s.setPen(render::Pen{render::PS_SOLID, 1, render::RGBc(255, 255, 255)});
  s.line(0, 0, 59, 39);
  s.polyline(box, 5);
  s.flush();
  EXPECT_TRUE(AllBlack(overlay)) << "each figure drawn twice leaves no trace";
  EXPECT_EQ(picture.pixel(30, 20), qRgb(255, 0, 0));
  EXPECT_EQ(picture.pixel(30, 10), map.pixel(30, 10));

  // Clearing the surface (the form's Cls) takes figures left on the overlay away too.
  s.line(0, 39, 59, 0);
  s.clear(render::RGBc(0, 0, 0));
  s.flush();
  EXPECT_TRUE(AllBlack(overlay));
  EXPECT_EQ(picture.pixel(30, 20), qRgb(0, 0, 0));
}

}  // namespace
