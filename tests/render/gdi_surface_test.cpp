// The layers drawn through the drawing layer's device contexts.

#include "doc_fixture.h"
#include "platform/gdi/gdi.h"
#include "render/gdi_surface.h"

namespace {

class GdiLayers : public RenderDoc {};

TEST_F(GdiLayers, TrackAreaSymbolAndLabelReachTheImage) {
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  const int before = gdi::ObjectCount();
  {
    gdi::Handle dc = gdi::CreateImageDC(&image);
    render::GdiSurface s(dc, 200, 200);
    s.scale = render::UserScale{0, 1, 1, -1};
    render::MapSurface = &s;
    Set_View_Only();
    Add_Track({{0.5, 0.1}, {0.5, 0.9}}, 3, Rgb(255, 0, 0), "Double");
    Add_Track({{0.1, 0.1}, {0.3, 0.1}, {0.3, 0.3}, {0.1, 0.3}}, 29, Rgb(0, 0, 255));
    Add_Wpt("Here", 0.8, 0.2, 48);
    std::int32_t start = 1;
    Draw_Lines(start, 0);
    Draw_Waypoints(0, 1);
    gdi::GdiFlush();
    // Double line: colour on both sides, the background colour in the middle.
    EXPECT_EQ(image.pixel(100, 99), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(100, 101), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(100, 100), qRgb(255, 255, 255));
    // Cross hatch: some blue, some white inside the area.
    int blue = 0, white = 0;
    for (int y = 150; y < 170; ++y)
      for (int x = 25; x < 55; ++x) {
        QRgb c = image.pixel(x, y);
        blue += c == qRgb(0, 0, 255);
        white += c == qRgb(255, 255, 255);
      }
    EXPECT_GT(blue, 2);
    EXPECT_GT(white, 10);
    // The plain waypoint symbol's red centre.
    EXPECT_EQ(qRed(image.pixel(40, 40)), 220);
    gdi::DeleteDC(dc);
    render::MapSurface = nullptr;
  }
  EXPECT_EQ(gdi::ObjectCount(), before);  // every pen, brush, font and bitmap deleted
}

}  // namespace
