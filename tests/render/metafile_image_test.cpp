// Map images that are metafiles: loaded through the picture loader, drawn stretched to their
// extent, governed by their own drag setting and never mixed.

#include <QTemporaryDir>

#include "core/image_values.h"
#include "doc_fixture.h"
#include "platform/app/picture.h"
#include "platform/gdi/gdi.h"
#include "render/gdi_surface.h"

namespace {

// A placeable WMF 100 x 100 units (1000 an inch): the left half blue, the right half empty.
QString halfBlueWmf(const QTemporaryDir& dir) {
  const gdi::Handle rec = gdi::CreateMetaFileDC();
  const gdi::Handle blue = gdi::CreateSolidBrush(gdi::RGB(0, 0, 255));
  gdi::FillRect(rec, gdi::RECT{0, 0, 50, 100}, blue);
  gdi::DeleteObject(blue);
  const gdi::Handle mf = gdi::CloseMetaFile(rec);
  const QString path = dir.filePath("half.wmf");
  EXPECT_TRUE(gdi::SavePlaceableMetaFile(mf, path, gdi::RECT{0, 0, 100, 100}, 1000));
  gdi::DeleteMetaFile(mf);
  return path;
}

class MetafileImages : public RenderDoc {
 protected:
  QTemporaryDir dir;
  QImage image{200, 200, QImage::Format_RGB32};
  std::unique_ptr<render::PainterSurface> s;
  void SetUp() override {
    RenderDoc::SetUp();
    image.fill(Qt::white);
    s = std::make_unique<render::PainterSurface>(&image);
    s->scale = render::UserScale{0, 1, 1, -1};
    render::MapSurface = s.get();
    Set_View_Only();
    ImageCount = 1;
    ImagePicture.assign(2, QImage());
    ImageWest.assign(2, 0.2f), ImageNorth.assign(2, 0.8f), ImageWidth.assign(2, 0.6f), ImageHeight.assign(2, 0.6f);
    ImagePicture[1] = Load_Picture(halfBlueWmf(dir));
  }
  void TearDown() override {
    render::MapSurface = nullptr;
    s.reset();
    ImageCount = 0;
    MixImages = 0;
  }
  QRgb at(int x, int y) {
    s->flush();
    return image.pixel(x, y);
  }
};

TEST_F(MetafileImages, LoadsAsAMetafileOfItsOwnSize) {
  ASSERT_EQ(ImagePicture[1].kind(), Map_Picture::Metafile);
  EXPECT_EQ(ImagePicture[1].size(), QSize(10, 10));  // 0.1 inch at 96 an inch
  // Copies share the metafile; a raster picture put in its place drops it.
  const Map_Picture copy = ImagePicture[1];
  EXPECT_EQ(copy.metafile, ImagePicture[1].metafile);
  ImagePicture[1] = QImage(4, 4, QImage::Format_RGB32);
  EXPECT_EQ(ImagePicture[1].kind(), Map_Picture::Bitmap);
  // The same picture as an enhanced metafile.
  const gdi::Handle rec = gdi::CreateMetaFileDC();
  gdi::Rectangle(rec, 0, 0, 96, 48);
  const gdi::Handle mf = gdi::CloseMetaFile(rec);
  ASSERT_TRUE(gdi::SaveEnhMetaFile(mf, dir.filePath("box.emf"), gdi::RECT{0, 0, 96, 48}, 96));
  gdi::DeleteMetaFile(mf);
  const Map_Picture emf = Load_Picture(dir.filePath("box.emf"));
  EXPECT_EQ(emf.kind(), Map_Picture::Metafile);
  EXPECT_EQ(emf.size(), QSize(96, 48));
  // A damaged file is no picture at all.
  QFile f(dir.filePath("bad.wmf"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("\xD7\xCD\xC6\x9A", 4) + QByteArray(30, '\0'));
  f.close();
  EXPECT_TRUE(Load_Picture(f.fileName()).isNull());
}

TEST_F(MetafileImages, DrawnOverItsExtentAndNeverMixed) {
  // A red line under the image, through both halves.
  Add_Track({{0.5, 0.1}, {0.5, 0.9}}, 1, Rgb(255, 0, 0));
  std::int32_t start = 1;
  Draw_Lines(start, 0);
  MixImages = -1;
  Draw_Image(0);
  // The extent runs over pixels 40..160: the left half is blue over the line (blue AND red
  // would be black), the empty right half lets the line show.
  EXPECT_EQ(at(42, 100), qRgb(0, 0, 255));
  EXPECT_EQ(at(96, 100), qRgb(0, 0, 255));
  EXPECT_EQ(at(60, 130), qRgb(0, 0, 255));
  EXPECT_EQ(at(150, 100), qRgb(255, 0, 0));
  EXPECT_EQ(at(150, 130), qRgb(255, 255, 255));
  EXPECT_EQ(at(30, 130), qRgb(255, 255, 255));  // outside the extent
}

TEST_F(MetafileImages, QuickRedrawFollowsTheMetafileSetting) {
  ShowRasterWhileDragging = 0;
  ShowMetafileWhileDragging = -1;
  Draw_Image(1);
  EXPECT_EQ(at(60, 100), qRgb(0, 0, 255));
  image.fill(Qt::white);
  ShowRasterWhileDragging = -1;
  ShowMetafileWhileDragging = 0;
  Draw_Image(1);
  EXPECT_EQ(at(60, 100), qRgb(255, 255, 255));
  ShowMetafileWhileDragging = -1;
}

TEST_F(MetafileImages, TurnedViewsAndDrawingLayerSurfacesShowItToo) {
  // Turned by 180 degrees the blue half lies on the right.
  s->scale = render::UserScale{1, 0, -1, 1};
  ViewRotated = 1;
  Draw_Image(0);
  EXPECT_EQ(at(150, 100), qRgb(0, 0, 255));
  EXPECT_EQ(at(60, 100), qRgb(255, 255, 255));
  ViewRotated = 0;
  // A surface over a device context (printing, the preview) plays the metafile's calls.
  QImage page(200, 200, QImage::Format_RGB32);
  page.fill(Qt::white);
  const gdi::Handle dc = gdi::CreateImageDC(&page);
  {
    render::GdiSurface g(dc, 200, 200);
    g.scale = render::UserScale{0, 1, 1, -1};
    render::MapSurface = &g;
    Draw_Image(0);
    g.refresh();
    render::MapSurface = s.get();
  }
  gdi::GdiFlush();
  EXPECT_EQ(page.pixel(60, 100), qRgb(0, 0, 255));
  EXPECT_EQ(page.pixel(140, 100), qRgb(255, 255, 255));
  gdi::DeleteDC(dc);
}

}  // namespace
