// Placeable WMF files read back into metafiles of the drawing layer.

#include "platform/gdi/gdi.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace gdi;

namespace {

// Draws one chart twice, straight onto an image and through a metafile that was saved, read back
// from bytes and played, then compares the pixels. The chart routine takes a bare device handle,
// so the same calls serve a recording and an image. Other tests cut or alter the saved bytes, or
// build a metafile word by word, and check which inputs give a handle and what still plays. A
// handle that was read is deleted by its test.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small chart of the kinds the profile export draws: a filled curve, a frame, labels,
// a transparent symbol and a clipped part.
void drawChart(Handle dc) {
  const Handle fill = CreateSolidBrush(RGB(0, 160, 0));
  const Handle frame = CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
  const Handle grid = CreatePen(PS_DOT, 1, RGB(128, 128, 128));
  LOGFONT lf;
  lf.lfHeight = -12;
  const Handle font = CreateFontIndirect(lf);
  const Handle oldBrush = SelectObject(dc, fill);
  // Later selections drop the handle they replace, so the pen and brush the device came with are
  // kept here and go back before the chart's own are deleted.
  const Handle oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  const POINT curve[] = {{10, 90}, {10, 60}, {40, 30}, {70, 50}, {110, 20}, {110, 90}};
  Polygon(dc, curve, 6);
  SelectObject(dc, grid);
  for (int x = 30; x < 110; x += 20) {
    MoveToEx(dc, x, 10, nullptr);
    // LineTo leaves out its end point, so the last pixel of each grid line is at y 89.
    LineTo(dc, x, 90);
  }
  SelectObject(dc, frame);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 5, 5, 115, 95);
  const Handle old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(200, 0, 0));
  TextOut(dc, 12, 8, "812 m", 5);
  SelectObject(dc, old);
  IntersectClipRect(dc, 0, 0, 60, 100);
  // The clip ends at x 60, so of the box from 50 to 80 only columns 50 to 59 are painted.
  FillRect(dc, RECT{50, 92, 80, 99}, fill);
  // Lifts the clip again; the symbol drawn next starts at x 90 and would otherwise be lost.
  SelectClipRgn(dc, 0);
  QImage symbol(6, 6, QImage::Format_ARGB32);
  symbol.fill(0xFFFF00FF);
  symbol.setPixel(0, 0, 0xFF000000);
  const Handle bmp = CreateBitmapFromImage(symbol);
  const Handle mem = CreateCompatibleDC(dc);
  const Handle oldBmp = SelectObject(mem, bmp);
  StretchBlt(dc, 90, 60, 12, 12, mem, 0, 0, 6, 6, SRCCOPY);
  // The bitmap must be out of the memory device before it is deleted.
  SelectObject(mem, oldBmp);
  DeleteDC(mem);
  DeleteObject(bmp);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  for (Handle h : {fill, frame, grid, font}) DeleteObject(h);
}

QImage drawnOn(int w, int h, const std::function<void(Handle)>& draw) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(0xFFFFFFFF);
  const Handle dc = CreateImageDC(&img);
  draw(dc);
  // Pending drawing has to reach the image before its pixels are read.
  GdiFlush();
  DeleteDC(dc);
  return img;
}

// Counts pixels whose colour differs, leaving out the alpha byte. It walks the size of a, so b
// must be at least as large.
int differing(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
  return n;
}

QByteArray savedChart(QTemporaryDir& dir, RECT box, int inch) {
  const Handle rec = CreateMetaFileDC();
  drawChart(rec);
  const Handle mf = CloseMetaFile(rec);
  const QString path = dir.filePath("chart.wmf");
  // An EXPECT, as ASSERT cannot be used in a function that returns a value; if no file was written
  // the caller gets empty bytes.
  EXPECT_TRUE(SavePlaceableMetaFile(mf, path, box, inch));
  DeleteMetaFile(mf);
  return readAll(path);
}

}  // namespace

TEST(WmfReader, OurFileReadsBackToTheSamePicture) {
  QTemporaryDir dir;
  const QByteArray bytes = savedChart(dir, RECT{0, 0, 121, 101}, 1000);
  RECT box;
  int inch = 0;
  // Taken after the recording is gone, so the check at the end covers reading, playing and the
  // direct drawing together.
  const int before = ObjectCount();
  const Handle mf = ReadPlaceableMetaFile(bytes.constData(), std::size_t(bytes.size()), &box, &inch);
  ASSERT_NE(mf, 0);
  EXPECT_EQ(GetObjectType(mf), OBJ_METAFILE);
  EXPECT_EQ(inch, 1000);
  EXPECT_EQ(box.right, 121);
  EXPECT_EQ(box.bottom, 101);
  const QImage direct = drawnOn(121, 101, drawChart);
  const QImage played = drawnOn(121, 101, [&](Handle dc) { PlayMetaFile(dc, mf); });
  EXPECT_EQ(differing(direct, played), 0);
  // Stretched into its own box it is the same again; into twice the box the frame's
  // corners and the curve move with it.
  const QImage same = drawnOn(121, 101, [&](Handle dc) { PlayMetaFileInRect(dc, mf, RECT{0, 0, 121, 101}); });
  EXPECT_EQ(differing(direct, same), 0);
  const QImage twice = drawnOn(242, 202, [&](Handle dc) { PlayMetaFileInRect(dc, mf, RECT{0, 0, 242, 202}); });
  EXPECT_EQ(twice.pixel(11, 11) & 0xFFFFFF, 0x0000FFu);    // frame corner (5, 5) at (10, 10), pen 4 wide
  // Halved this is (100, 75): the curve's edge there is at y 27.5 and its base at 90, and the
  // point lies clear of the grid line at 90 and below the symbol, which ends at 72.
  EXPECT_EQ(twice.pixel(200, 150) & 0xFFFFFF, 0x00A000u);  // inside the curve
  // Halved this is (80, 30), above the edge at y 42.5 and between the grid lines at 70 and 90.
  EXPECT_EQ(twice.pixel(160, 60) & 0xFFFFFF, 0xFFFFFFu);   // above it
  DeleteMetaFile(mf);
  EXPECT_EQ(ObjectCount(), before);
}

TEST(WmfReader, DamagedFilesGiveNoneOrWhatCameBeforeTheDamage) {
  QTemporaryDir dir;
  const QByteArray good = savedChart(dir, RECT{0, 0, 121, 101}, 1000);
  // Overwrites the 16-bit word at a byte offset, low byte first. The placeable header takes 22
  // bytes, with the box's right side at 10 and the units an inch at 14; the metafile header's 18
  // bytes follow, so the first record's size is at 40.
  auto withWord = [&](int at, std::uint16_t v) {
    QByteArray b = good;
    b[at] = char(v & 255);
    b[at + 1] = char(v >> 8);
    return b;
  };
  struct Case {
    const char* name;
    QByteArray bytes;
    bool reads;
  };
  // A file whose headers hold gives a metafile even if its first record is bad; damage in the
  // headers gives 0.
  const Case cases[] = {
      {"empty", QByteArray(), false},
      {"placeable header only", good.left(22), false},
      {"truncated in the records", good.left(good.size() / 2), true},
      {"empty box", withWord(10, 0), false},
      {"zero units an inch", withWord(14, 0), false},
      {"header of 7 words", withWord(24, 7), false},
      {"first record longer than the file", withWord(22 + 18, 0xFFFF), true},
      {"first record of 1 word", withWord(22 + 18, 1), true},
      {"a png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'x'), false},
  };
  for (const Case& c : cases) {
    const Handle mf = ReadPlaceableMetaFile(c.bytes.constData(), std::size_t(c.bytes.size()), nullptr, nullptr);
    EXPECT_EQ(mf != 0, c.reads) << c.name;
    if (mf) {
      drawnOn(121, 101, [&](Handle dc) { PlayMetaFileInRect(dc, mf, RECT{0, 0, 60, 50}); });
      DeleteMetaFile(mf);
    }
  }
  // Every cut of the file reads without harm.
  for (int n = 0; n <= good.size(); n += 7) {
    const Handle mf = ReadPlaceableMetaFile(good.constData(), std::size_t(n), nullptr, nullptr);
    if (mf) DeleteMetaFile(mf);
  }
}

TEST(WmfReader, CountsInsideRecordsAreCheckedAgainstTheRecord) {
  // A plain metafile: window 0,0 100x100, then a polygon claiming 30000 points in a
  // record of three, a text claiming 5000 bytes, and a line that is whole.
  QByteArray b;
  auto w16 = [&](int v) { b.append(char(v & 255)).append(char((v >> 8) & 255)); };
  auto w32 = [&](std::uint32_t v) { w16(int(v & 0xFFFF)), w16(int(v >> 16)); };
  // The nine-word header leaves the file size and the largest record at 0, and the reader has to
  // accept that.
  w16(1), w16(9), w16(0x300), w32(0), w16(1), w32(0), w16(0);
  w32(5), w16(0x020B), w16(0), w16(0);
  w32(5), w16(0x020C), w16(100), w16(100);
  // Six words: three for size and function, one for the count, and two that hold a single point.
  w32(6), w16(0x0324), w16(30000), w16(1), w16(1);
  w32(6), w16(0x0521), w16(5000), w16(0x4141), w16(0);
  // Parameters are stored y first, so this pair of records draws from (0, 50) to (99, 50).
  w32(5), w16(0x0214), w16(50), w16(0);
  w32(5), w16(0x0213), w16(50), w16(99);
  w32(3), w16(0);
  RECT box;
  int inch = 0;
  const Handle mf = ReadPlaceableMetaFile(b.constData(), std::size_t(b.size()), &box, &inch);
  ASSERT_NE(mf, 0);
  // There is no placeable header to state the units, so the reader gives 1440, and the box comes
  // from the window records.
  EXPECT_EQ(inch, 1440);
  EXPECT_EQ(box.right, 100);
  const QImage img = drawnOn(100, 100, [&](Handle dc) { PlayMetaFile(dc, mf); });
  EXPECT_EQ(img.pixel(50, 50) & 0xFFFFFF, 0u);  // the line
  EXPECT_EQ(img.pixel(50, 20) & 0xFFFFFF, 0xFFFFFFu);
  DeleteMetaFile(mf);
}

TEST(EmfReader, OurFileReadsBackToTheSamePictureAndDamageIsHarmless) {
  QTemporaryDir dir;
  const Handle rec = CreateMetaFileDC();
  drawChart(rec);
  const Handle saved = CloseMetaFile(rec);
  const QString path = dir.filePath("chart.emf");
  ASSERT_TRUE(SaveEnhMetaFile(saved, path, RECT{0, 0, 121, 101}, 96));
  DeleteMetaFile(saved);
  const QByteArray bytes = readAll(path);
  RECT box;
  int inch = 0;
  const Handle mf = ReadEnhMetaFile(bytes.constData(), std::size_t(bytes.size()), &box, &inch);
  ASSERT_NE(mf, 0);
  EXPECT_EQ(box.right, 121);
  EXPECT_EQ(box.bottom, 101);
  // The units an inch need only come back close to 96, not exact.
  EXPECT_NEAR(inch, 96, 2);
  const QImage direct = drawnOn(121, 101, drawChart);
  const QImage played = drawnOn(121, 101, [&](Handle dc) { PlayMetaFile(dc, mf); });
  // The bound is 122 in whole numbers, so at most 121 of the 12221 pixels may differ.
  EXPECT_LT(differing(direct, played), 121 * 101 / 100);  // the same picture, text and all
  EXPECT_EQ(played.pixel(60, 80) & 0xFFFFFF, 0x00A000u);
  EXPECT_EQ(played.pixel(5, 50) & 0xFFFFFF, 0x0000FFu);
  DeleteMetaFile(mf);
  // Whatever a cut still yields is also played, so records next to the cut are run and not just
  // read.
  for (int n = 0; n <= bytes.size(); n += 5) {
    const Handle cut = ReadEnhMetaFile(bytes.constData(), std::size_t(n), nullptr, nullptr);
    if (cut) {
      drawnOn(60, 50, [&](Handle dc) { PlayMetaFileInRect(dc, cut, RECT{0, 0, 60, 50}); });
      DeleteMetaFile(cut);
    }
  }
  // The smallest enhanced metafile header is 88 bytes, so this is one byte short.
  EXPECT_EQ(ReadEnhMetaFile(bytes.constData(), 87, nullptr, nullptr), 0);  // a header cut short
}
