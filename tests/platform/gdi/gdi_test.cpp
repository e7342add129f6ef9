/*
 * Draws through a GDI-style API into small in-memory images, reads the pixels back and compares
 * them with exact counts or with a second way of drawing the same thing. A canvas couples a Qt
 * image with a device context on it, and its readers flush pending drawing before they look at a
 * pixel. One shared scene is drawn directly, through a recorded metafile, into WMF and EMF files
 * and onto a PDF printer, so these routes can be checked against each other. Objects must be
 * deselected before they are deleted, which is why the tests end by selecting stock or earlier
 * objects.
 */
#include "platform/gdi/gdi.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace gdi;

namespace {

// Fonts and printers need the application object.
struct AppEnvironment : ::testing::Environment {
  // Runs before the first test. The argument count and vector are static because Qt keeps
  // referring to them for as long as the application object lives, which is beyond the end of this
  // method.
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_gdi";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
  }
};
// The initializer of this constant does the registering, so it happens before main starts the
// tests. GoogleTest takes ownership of the environment and deletes it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

// A COLORREF holds red in its lowest byte and a QRgb holds blue there, so the two must be
// converted channel by channel, as the canvas does, and never compared as plain numbers.
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = 0, kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// The device context works on the image through a pointer, so a canvas must stay where it was
// built. A copy would also delete the same context twice, so helpers take canvases by reference or
// pointer.
struct Canvas {
  QImage image;
  Handle dc;
  explicit Canvas(int w = 64, int h = 64, QRgb fill = 0xFFFFFFFF) : image(w, h, QImage::Format_RGB32) {
    image.fill(fill);
    dc = CreateImageDC(&image);
  }
  ~Canvas() { DeleteDC(dc); }
  // Flushes first, because drawing may still be pending when the pixel is read, then rebuilds the
  // colour in COLORREF order so that it compares directly with the constants above.
  COLORREF at(int x, int y) {
    GdiFlush();
    const QRgb c = image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
  }
  // Counts the pixels of exactly this colour, ignoring the alpha byte. A null rectangle means the
  // whole image. The right and bottom of a QRect are inclusive, hence the <= in the loops:
  // QRect(0, 10, 100, 1) covers x 0 to 99 on row 10. The rectangle is not cut to the image, so it
  // must lie within it.
  int count(COLORREF c, QRect r = QRect()) {
    GdiFlush();
    if (r.isNull()) r = image.rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == (qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF)) ++n;
    return n;
  }
};

// Gives the whole picture after a flush in one fixed format, so that == between two results
// compares what was drawn.
QImage pixels(Canvas& c) {
  GdiFlush();
  return c.image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(GdiLines, SolidLineLeavesOutItsLastPixel) {
  Canvas c;
  const Handle pen = CreatePen(PS_SOLID, 1, kRed);
  SelectObject(c.dc, pen);
  MoveToEx(c.dc, 10, 20, nullptr);
  LineTo(c.dc, 30, 20);
  EXPECT_EQ(c.at(10, 20), kRed);
  EXPECT_EQ(c.at(29, 20), kRed);
  EXPECT_EQ(c.at(30, 20), kWhite);
  EXPECT_EQ(c.at(20, 19), kWhite);
  // From x = 10 up to but not including 30 makes 20 pixels. Counting over the whole canvas also
  // shows that nothing was coloured beside the line.
  EXPECT_EQ(c.count(kRed), 20);
  // A selected object cannot be deleted, so the stock pen takes its place first; otherwise the
  // delete below would return false.
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(GdiLines, WidePenCoversItsWidth) {
  Canvas c;
  const Handle pen = CreatePen(PS_SOLID, 5, kBlue);
  SelectObject(c.dc, pen);
  const POINT pts[] = {{10, 30}, {50, 30}};
  Polyline(c.dc, pts, 2);
  // Width 5 is centred on row 30, so it covers rows 28 to 32 and leaves 27 and 33 white. The probe
  // at x = 30 is halfway along the line, away from the shape of its ends.
  for (int dy = -2; dy <= 2; ++dy) EXPECT_EQ(c.at(30, 30 + dy), kBlue) << dy;
  EXPECT_EQ(c.at(30, 27), kWhite);
  EXPECT_EQ(c.at(30, 33), kWhite);
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

// Styled pens: dashes with gaps at width 1, the gaps in the background colour when opaque,
// and a solid line at any greater width.
TEST(GdiLines, PenStylesAndBackgroundMode) {
  // The flag bkFilled is looked at only in rows where gaps is true; a row without gaps must come
  // out as an unbroken black line.
  struct Case {
    int style, width, bkMode;
    bool gaps, bkFilled;
  } cases[] = {
      {PS_DASH, 1, TRANSPARENT, true, false}, {PS_DOT, 1, TRANSPARENT, true, false},
      {PS_DASHDOT, 1, OPAQUE, true, true},    {PS_DASHDOTDOT, 1, OPAQUE, true, true},
      {PS_DASH, 3, OPAQUE, false, false},     {PS_SOLID, 1, OPAQUE, false, false},
  };
  for (const Case& k : cases) {
    Canvas c(100, 20);
    SetBkMode(c.dc, k.bkMode);
    SetBkColor(c.dc, RGB(0, 255, 0));
    const Handle pen = CreatePen(k.style, k.width, kBlack);
    SelectObject(c.dc, pen);
    MoveToEx(c.dc, 0, 10, nullptr);
    // The end point is left out, so going to x = 100 covers exactly 0 to 99, the full width of the
    // canvas, and a solid line gives 100 black pixels.
    LineTo(c.dc, 100, 10);
    const int black = c.count(kBlack, QRect(0, 10, 100, 1));
    const int green = c.count(RGB(0, 255, 0), QRect(0, 10, 100, 1));
    if (k.gaps) {
      // The limits are wide on purpose as a check: they require both dashes and gaps without
      // fixing the lengths of either.
      EXPECT_GT(black, 20) << k.style;
      EXPECT_LT(black, 90) << k.style;
      // In opaque mode each pixel of the row must be either pen or background colour: with 75
      // black ones there must be 25 green. In transparent mode no green may appear at all.
      EXPECT_EQ(green, k.bkFilled ? 100 - black : 0) << k.style;
    } else {
      EXPECT_EQ(black, 100) << k.style << " " << k.width;
    }
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

TEST(GdiShapes, HatchBrushesRepeatEveryEightPixels) {
  struct Case {
    int hatch;
    // Says whether a pattern line passes through a pixel, counted from the canvas origin. The
    // rising diagonal uses remainder 7 because its first line runs from (0, 7) to (7, 0). The
    // falling one also works where x is less than y, since a negative multiple of 8 still has
    // remainder 0: (0, 8) gives -8 % 8 = 0.
    std::function<bool(int, int)> on;
  } cases[] = {
      {HS_HORIZONTAL, [](int, int y) { return y % 8 == 0; }},
      {HS_VERTICAL, [](int x, int) { return x % 8 == 0; }},
      {HS_FDIAGONAL, [](int x, int y) { return (x - y) % 8 == 0; }},
      {HS_BDIAGONAL, [](int x, int y) { return (x + y) % 8 == 7; }},
      {HS_CROSS, [](int x, int y) { return x % 8 == 0 || y % 8 == 0; }},
      {HS_DIAGCROSS, [](int x, int y) { return (x - y) % 8 == 0 || (x + y) % 8 == 7; }},
  };
  for (const Case& k : cases) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
      Canvas c(48, 48, qRgb(200, 200, 200));
      SetBkMode(c.dc, mode);
      SetBkColor(c.dc, kWhite);
      const Handle brush = CreateHatchBrush(k.hatch, kBlue);
      SelectObject(c.dc, brush);
      SelectObject(c.dc, GetStockObject(NULL_PEN));
      // Without an outline GDI fills one pixel less at the right and bottom, so 41 is needed to
      // cover 0 to 39, the area the loops below read.
      Rectangle(c.dc, 0, 0, 41, 41);
      int wrong = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
          // Between the pattern lines, opaque mode paints the background colour, while transparent
          // mode must leave the grey the canvas was filled with.
          const COLORREF want = k.on(x, y) ? kBlue : mode == OPAQUE ? kWhite : RGB(200, 200, 200);
          if (c.at(x, y) != want) ++wrong;
        }
      EXPECT_EQ(wrong, 0) << "hatch " << k.hatch << " mode " << mode;
      EXPECT_EQ(c.at(45, 45), RGB(200, 200, 200));
      SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
      DeleteObject(brush);
    }
  }
}

TEST(GdiShapes, RectangleEllipsePolygonAndFillRect) {
  Canvas c(80, 80);
  const Handle brush = CreateSolidBrush(kRed);
  SelectObject(c.dc, brush);
  Rectangle(c.dc, 10, 10, 20, 20);  // outline 10..19, red inside
  EXPECT_EQ(c.at(10, 10), kBlack);
  EXPECT_EQ(c.at(19, 19), kBlack);
  EXPECT_EQ(c.at(20, 20), kWhite);
  EXPECT_EQ(c.at(15, 15), kRed);
  Ellipse(c.dc, 30, 30, 50, 50);
  EXPECT_EQ(c.at(40, 40), kRed);
  EXPECT_EQ(c.at(31, 31), kWhite);  // outside the curve, inside the box
  const POINT tri[] = {{60, 10}, {78, 10}, {60, 28}};
  Polygon(c.dc, tri, 3);
  EXPECT_EQ(c.at(63, 13), kRed);
  // The slanted side of the triangle is the line x + y = 88. The point (63, 13) sums to 76 and
  // lies inside; (76, 26) sums to 102 and lies outside, though still in the bounding box.
  EXPECT_EQ(c.at(76, 26), kWhite);
  const Handle blue = CreateSolidBrush(kBlue);
  FillRect(c.dc, RECT{0, 60, 10, 70}, blue);
  // FillRect draws no outline and leaves out the right and bottom edges, so 0 to 10 by 60 to 70 is
  // 10 * 10 = 100 pixels.
  EXPECT_EQ(c.count(kBlue), 100);
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
  DeleteObject(blue);
}

// Several polygons or lines in one call draw what the single calls draw, under a dotted pen
// too; a part of fewer than two points and a metafile recorder are refused.
TEST(GdiShapes, PolyPolygonAndPolyPolylineDrawAsTheSingleCalls) {
  const POINT pts[] = {{5, 5}, {30, 8}, {12, 30}, {40, 40}, {60, 42}, {50, 60}, {41, 58}, {20, 50}, {60, 20}, {55, 10}};
  // The counts split the ten points in order, 3 + 4 + 3, with no point shared between polygons.
  const int polygons[] = {3, 4, 3};
  for (int style : {PS_SOLID, PS_DOT}) {
    Canvas one(64, 64), many(64, 64);
    for (Canvas* c : {&one, &many}) {
      // The handles of the new brush and pen are not kept; the device context is the only place
      // that still knows them until they are swapped out below.
      SelectObject(c->dc, CreateSolidBrush(kRed));
      SelectObject(c->dc, CreatePen(style, 1, kBlue));
      SetBkMode(c->dc, OPAQUE);
    }
    int at = 0;
    for (int n : polygons) Polygon(one.dc, pts + at, n), at += n;
    // Starts at points 0, 3 and 6, which gives three lines of three points each. The tenth point
    // is not used, so the array for the combined call holds only the first nine.
    for (int k = 0; k + 1 < 10; k += 3) Polyline(one.dc, pts + k, 3);
    EXPECT_TRUE(PolyPolygon(many.dc, pts, polygons, 3));
    const POINT lines[] = {pts[0], pts[1], pts[2], pts[3], pts[4], pts[5], pts[6], pts[7], pts[8]};
    const int three[] = {3, 3, 3};
    EXPECT_TRUE(PolyPolyline(many.dc, lines, three, 3));
    EXPECT_EQ(pixels(one), pixels(many)) << style;
    for (Canvas* c : {&one, &many}) {
      // SelectObject returns the object it replaces, which is then no longer selected and can be
      // deleted in the same statement.
      DeleteObject(SelectObject(c->dc, GetStockObject(WHITE_BRUSH)));
      DeleteObject(SelectObject(c->dc, GetStockObject(BLACK_PEN)));
    }
  }
  Canvas c(8, 8);
  // The first polygon is valid and has a corner at (5, 5) on this 8 by 8 canvas. All 64 pixels
  // must still be white afterwards, so the counts have to be checked before anything is drawn.
  const int bad[] = {3, 1};
  EXPECT_FALSE(PolyPolygon(c.dc, pts, bad, 2));
  EXPECT_FALSE(PolyPolyline(c.dc, pts, polygons, 0));
  EXPECT_EQ(c.count(kWhite), 64);
  const Handle meta = CreateMetaFileDC();
  EXPECT_FALSE(PolyPolygon(meta, pts, polygons, 3));
  DeleteMetaFile(CloseMetaFile(meta));
}

// The rubber band: drawing twice in XOR gives back the picture underneath.
TEST(GdiRaster, XorTwiceRestores) {
  Canvas c(64, 64);
  // Red encodes x and green encodes y, so no two pixels have the same colour and a pixel that is
  // not restored shows up wherever it is.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) c.image.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 255));
  const QImage before = pixels(c);
  const Handle pen = CreatePen(PS_SOLID, 3, RGB(255, 128, 0));
  const Handle brush = CreateHatchBrush(HS_CROSS, RGB(0, 255, 255));
  SelectObject(c.dc, pen);
  SelectObject(c.dc, GetStockObject(NULL_BRUSH));
  // XOR with the same pen value twice cancels out: a channel of 16 under 255 becomes 239, and 239
  // under 255 becomes 16 again.
  SetROP2(c.dc, R2_XORPEN);
  const POINT pts[] = {{5, 5}, {60, 20}, {10, 58}};
  // Both passes use the same calls in the same order, so pixels where the line and the rectangle
  // cross are also changed equally often in each pass. The null brush leaves the inside of the
  // rectangle alone.
  auto draw = [&] {
    Polyline(c.dc, pts, 3);
    Rectangle(c.dc, 20, 20, 40, 45);
  };
  draw();
  EXPECT_NE(pixels(c), before);
  draw();
  EXPECT_EQ(pixels(c), before);
  // This mode inverts what is on the canvas and ignores the pen colour, so again two passes must
  // give back the picture.
  SetROP2(c.dc, R2_NOT);
  draw();
  draw();
  EXPECT_EQ(pixels(c), before);
  SetROP2(c.dc, R2_COPYPEN);
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(GdiClip, RegionsAndClipRectangles) {
  Canvas c(60, 60);
  const Handle rgn = CreateRectRgn(10, 10, 30, 30);
  EXPECT_EQ(SelectClipRgn(c.dc, rgn), SIMPLEREGION);
  const Handle red = CreateSolidBrush(kRed);
  FillRect(c.dc, RECT{0, 0, 60, 60}, red);
  // The region spans 10 to 29 in both directions, its right and bottom edges being left out: 20 *
  // 20 = 400 pixels, although the fill asks for the whole canvas.
  EXPECT_EQ(c.count(kRed), 400);
  EXPECT_EQ(c.at(9, 10), kWhite);
  EXPECT_EQ(c.at(30, 29), kWhite);
  ExcludeClipRect(c.dc, 15, 15, 20, 20);
  const Handle blue = CreateSolidBrush(kBlue);
  FillRect(c.dc, RECT{0, 0, 60, 60}, blue);
  // The excluded square takes 5 * 5 = 25 pixels out of the 400, leaving 375. Those 25 keep the red
  // of the first fill.
  EXPECT_EQ(c.count(kBlue), 375);
  EXPECT_EQ(c.at(17, 17), kRed);
  // Handle 0 removes the clip. Without this step the next rectangle would be intersected with the
  // old region, which it does not touch, and nothing could be drawn.
  SelectClipRgn(c.dc, 0);
  IntersectClipRect(c.dc, 40, 40, 50, 50);
  FillRect(c.dc, RECT{0, 0, 60, 60}, red);
  // The 25 red pixels from before plus the new 10 * 10 square.
  EXPECT_EQ(c.count(kRed), 25 + 100);
  RECT box;
  GetClipBox(c.dc, &box);
  EXPECT_EQ(box.left, 40);
  EXPECT_EQ(box.right, 50);
  // Combining regions.
  const Handle a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), d = CreateRectRgn(0, 0, 1, 1);
  // The result goes into d, which must already exist; its first 1 by 1 shape is replaced. The
  // squares overlap from 5 to 10, so their union is not a rectangle and is complex, their
  // intersection is a single rectangle, and a region minus itself is empty.
  EXPECT_EQ(CombineRgn(d, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(d, 12, 12));
  EXPECT_EQ(CombineRgn(d, a, b, RGN_AND), SIMPLEREGION);
  EXPECT_FALSE(PtInRegion(d, 2, 2));
  EXPECT_EQ(CombineRgn(d, a, a, RGN_DIFF), NULLREGION);
  SelectClipRgn(c.dc, 0);
  for (Handle h : {rgn, red, blue, a, b, d}) EXPECT_TRUE(DeleteObject(h));
}

TEST(GdiText, AlignmentMeasuringAndEscapement) {
  Canvas c(200, 200);
  LOGFONT lf;
  // A negative height asks for the size of the characters themselves rather than of the whole text
  // cell, so the measured cell must be at least 20 high.
  lf.lfHeight = -20;
  lf.lfWeight = FW_BOLD;
  const Handle font = CreateFontIndirect(lf);
  const Handle old = SelectObject(c.dc, font);
  SIZE size;
  ASSERT_TRUE(GetTextExtentPoint32(c.dc, "Hello", 5, &size));
  EXPECT_GT(size.cx, 30);
  EXPECT_GE(size.cy, 20);
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, kBlack);
  SetTextAlign(c.dc, TA_LEFT | TA_BASELINE);
  TextOut(c.dc, 20, 50, "Hello", 5);
  // The text stands above its baseline and right of its start.
  GdiFlush();
  QRect ink;
  // Returns the smallest rectangle around the dark pixels of an area, or a null one if there are
  // none. The threshold at half grey ignores the faint edge pixels of smoothed text.
  auto inkBox = [&](QRect area) {
    QRect r;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (qGray(c.image.pixel(x, y)) < 128) r |= QRect(x, y, 1, 1);
    return r;
  };
  ink = inkBox(QRect(0, 0, 200, 80));
  EXPECT_GE(ink.left(), 20);
  EXPECT_LE(ink.bottom(), 50);
  // No letter of this word reaches below the baseline at row 50, so the ink has to end at it or
  // just above; three rows are allowed for rounding in the font.
  EXPECT_GE(ink.bottom(), 47);
  EXPECT_GT(ink.width(), ink.height());
  // Centred: the ink straddles the reference point.
  SetTextAlign(c.dc, TA_CENTER | TA_TOP);
  TextOut(c.dc, 100, 90, "Hello", 5);
  // The area starts below the first text, whose ink ends by row 50, and five rows above the
  // reference point, so ink standing too high would be caught.
  ink = inkBox(QRect(0, 85, 200, 30));
  EXPECT_LT(ink.left(), 100);
  EXPECT_GT(ink.right(), 100);
  EXPECT_GE(ink.top(), 90);
  // Escapement 90 degrees: the text reads upwards from the point.
  SelectObject(c.dc, old);
  // Escapement is in tenths of a degree, counter-clockwise, so 900 is a quarter turn. The tops of
  // the letters then point left, which is why the ink must stay at or left of x = 150.
  lf.lfEscapement = 900;
  const Handle up = CreateFontIndirect(lf);
  SelectObject(c.dc, up);
  SetTextAlign(c.dc, TA_LEFT | TA_BASELINE);
  TextOut(c.dc, 150, 190, "Hello", 5);
  ink = inkBox(QRect(120, 120, 80, 80));
  EXPECT_GT(ink.height(), ink.width());
  EXPECT_LE(ink.bottom(), 190);
  EXPECT_LE(ink.right(), 150);
  // Opaque background fills the text cell.
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, kBlue);
  SelectObject(c.dc, font);
  SetTextAlign(c.dc, TA_LEFT | TA_TOP);
  TextOut(c.dc, 0, 150, "Hi", 2);
  // The area has 40 * 20 = 800 pixels. Only a small part is required to be blue, since the size of
  // the cell depends on the font found on the machine.
  EXPECT_GT(c.count(kBlue, QRect(0, 150, 40, 20)), 50);
  SelectObject(c.dc, old);
  DeleteObject(font);
  DeleteObject(up);
}

// The classic transparent symbol: a monochrome mask ANDed, then the symbol with its white
// turned black ORed; and the same result in one call.
TEST(GdiBitmaps, MonochromeMaskAndTransparentBlit) {
  const Handle mem = CreateCompatibleDC(0);
  const Handle sym = CreateCompatibleBitmap(0, 8, 8);
  const Handle oldBmp = SelectObject(mem, sym);
  const Handle white = CreateSolidBrush(kWhite), red = CreateSolidBrush(kRed);
  FillRect(mem, RECT{0, 0, 8, 8}, white);
  FillRect(mem, RECT{2, 2, 6, 6}, red);
  // Mask from the colour bitmap: its background colour (white) becomes 1.
  const Handle maskDc = CreateCompatibleDC(0);
  const Handle mask = CreateBitmap(8, 8, 1, 1, nullptr);
  const Handle oldMask = SelectObject(maskDc, mask);
  // When a colour bitmap is copied to a monochrome one, the background colour of the source
  // context decides the result: pixels equal to it become 1 and all others 0. It must therefore be
  // set before the copy.
  SetBkColor(mem, kWhite);
  BitBlt(maskDc, 0, 0, 8, 8, mem, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(maskDc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(maskDc, 3, 3), kBlack);
  BITMAP bm;
  ASSERT_TRUE(GetObject(mask, bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);

  Canvas a(16, 16, qRgb(0, 0, 255)), b(16, 16, qRgb(0, 0, 255));
  // In the other direction, a 1 takes the background colour of the target and a 0 its text colour.
  // The mask thus arrives white around the symbol and black on it, and the AND keeps the
  // surroundings and clears the symbol's place.
  SetTextColor(a.dc, kBlack);
  SetBkColor(a.dc, kWhite);
  BitBlt(a.dc, 4, 4, 8, 8, maskDc, 0, 0, SRCAND);
  // Symbol with its white made black, for the OR.
  SetBkColor(mem, kBlack);
  SetTextColor(mem, kWhite);
  // With the two colours swapped, the same mask is black around the symbol and white on it, so
  // this AND turns the white border black and keeps the red.
  BitBlt(mem, 0, 0, 8, 8, maskDc, 0, 0, SRCAND);
  BitBlt(a.dc, 4, 4, 8, 8, mem, 0, 0, SRCPAINT);
  // Canvas (4, 4) is symbol (0, 0): blue AND white stays blue, and OR black changes nothing.
  // Canvas (7, 7) is symbol (3, 3): blue AND black is black, and OR red gives red.
  EXPECT_EQ(a.at(4, 4), kBlue);
  EXPECT_EQ(a.at(7, 7), kRed);
  EXPECT_EQ(a.count(kRed), 16);

  // The AND above turned the border of the symbol black, so it is painted again; the single call
  // needs the white border as its transparent colour.
  FillRect(mem, RECT{0, 0, 8, 8}, white);
  FillRect(mem, RECT{2, 2, 6, 6}, red);
  TransparentBlt(b.dc, 4, 4, 8, 8, mem, 0, 0, 8, 8, kWhite);
  EXPECT_EQ(pixels(a), pixels(b));
  // Stretched to twice the size.
  Canvas s(32, 32, qRgb(0, 0, 255));
  StretchBlt(s.dc, 0, 0, 16, 16, mem, 0, 0, 8, 8, SRCCOPY);
  // The 4 by 4 red square becomes 8 by 8 when doubled.
  EXPECT_EQ(s.count(kRed), 64);

  // The earlier bitmaps go back in first, because the symbol and the mask cannot be deleted while
  // they are selected.
  SelectObject(mem, oldBmp);
  SelectObject(maskDc, oldMask);
  for (Handle h : {sym, mask, white, red}) EXPECT_TRUE(DeleteObject(h));
  DeleteDC(mem);
  DeleteDC(maskDc);
}

// A 16-grey indexed bitmap: palette and indices read back, and drawn in its colours.
TEST(GdiBitmaps, IndexedSixteenGreyImage) {
  COLORREF palette[16];
  // Entry 3 is 16 * 3 + 15 = 63, entry 5 is 95 and entry 15 is 255, the values expected further
  // down.
  for (int i = 0; i < 16; ++i) palette[i] = RGB(16 * i + 15, 16 * i + 15, 16 * i + 15);
  std::uint8_t idx[16 * 16];
  // One byte per pixel, row after row. With 16 pixels to a row the index equals the column, so
  // pixel 17, the second of the second row, has index 1.
  for (int i = 0; i < 256; ++i) idx[i] = std::uint8_t(i % 16);
  const Handle bmp = CreateDIBSection(16, 16, 4, palette, 16, idx);
  ASSERT_NE(bmp, 0);
  BITMAP bm;
  GetObject(bmp, bm);
  EXPECT_EQ(bm.bmBitsPixel, 4);
  COLORREF back[16];
  EXPECT_EQ(GetDIBColorTable(bmp, 0, 16, back), 16);
  EXPECT_EQ(back[3], RGB(63, 63, 63));
  std::uint8_t out[256];
  EXPECT_EQ(GetDIBits(bmp, out, 256), 256);
  EXPECT_EQ(out[17], 1);
  // A buffer one byte too short for the 256 pixels is refused with 0 rather than filled in part.
  EXPECT_EQ(GetDIBits(bmp, out, 255), 0);
  const Handle mem = CreateCompatibleDC(0);
  const Handle old = SelectObject(mem, bmp);
  Canvas c(16, 16);
  BitBlt(c.dc, 0, 0, 16, 16, mem, 0, 0, SRCCOPY);
  EXPECT_EQ(c.at(5, 0), RGB(95, 95, 95));
  EXPECT_EQ(c.at(15, 15), RGB(255, 255, 255));
  SelectObject(mem, old);
  DeleteDC(mem);
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_EQ(CreateDIBSection(16, 16, 4, palette, 17, idx), 0);  // too many colours
}

namespace {

// One scene of every kind of call, drawn on any DC.
void drawScene(Handle dc) {
  // The scene creates its own objects and deletes them at the end, so it can be run on several
  // contexts in turn. It puts back pen, brush and font, the drawing mode and an empty clip, but
  // leaves its text and background settings changed.
  const Handle pen = CreatePen(PS_DASH, 1, RGB(0, 128, 0));
  const Handle wide = CreatePen(PS_SOLID, 4, RGB(128, 0, 128));
  const Handle hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 0, 0));
  const Handle solid = CreateSolidBrush(RGB(0, 0, 200));
  LOGFONT lf;
  lf.lfHeight = -14;
  lf.lfEscapement = 300;
  const Handle font = CreateFontIndirect(lf);
  const Handle oldPen = SelectObject(dc, pen);
  const Handle oldBrush = SelectObject(dc, hatch);
  const Handle oldFont = SelectObject(dc, font);
  // The background mode is still opaque on a new context, so yellow fills the gaps of the dashed
  // outline and of the hatch.
  SetBkColor(dc, RGB(255, 255, 0));
  Rectangle(dc, 5, 5, 60, 50);
  SelectObject(dc, wide);
  SelectObject(dc, solid);
  Ellipse(dc, 70, 10, 120, 40);
  const POINT pts[] = {{10, 70}, {60, 90}, {110, 70}, {150, 95}};
  Polyline(dc, pts, 4);
  SelectObject(dc, GetStockObject(NULL_PEN));
  const POINT tri[] = {{130, 10}, {150, 40}, {125, 45}};
  Polygon(dc, tri, 3);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 20, 110, "Map 123", 7);
  SetROP2(dc, R2_XORPEN);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  MoveToEx(dc, 0, 60, nullptr);
  LineTo(dc, 160, 60);
  SetROP2(dc, R2_COPYPEN);
  // Limits the following fill, which spans x 70 to 99, to 70 to 79. The clip must be gone again
  // before the pixel at x = 155 is set, or that pixel would be lost.
  IntersectClipRect(dc, 0, 0, 80, 200);
  FillRect(dc, RECT{70, 100, 100, 120}, solid);
  SelectClipRgn(dc, 0);
  SetPixel(dc, 155, 5, RGB(1, 2, 3));
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldFont);
  for (Handle h : {pen, wide, hatch, solid, font}) DeleteObject(h);
}

}  // namespace

TEST(GdiMetafile, PlaybackGivesTheSamePixelsAsDirectDrawing) {
  Canvas direct(160, 130), played(160, 130);
  drawScene(direct.dc);
  const Handle rec = CreateMetaFileDC();
  ASSERT_EQ(GetObjectType(rec), OBJ_METADC);
  drawScene(rec);
  const Handle mf = CloseMetaFile(rec);
  ASSERT_EQ(GetObjectType(mf), OBJ_METAFILE);
  // Taken after the recording is closed and before playback, so the difference shows only what
  // playback itself creates.
  const int before = ObjectCount();
  EXPECT_TRUE(PlayMetaFile(played.dc, mf));
  EXPECT_EQ(ObjectCount(), before);  // playback leaves no objects behind
  EXPECT_EQ(pixels(direct), pixels(played));
  // The DC's own state is back as it was.
  EXPECT_EQ(GetROP2(played.dc), R2_COPYPEN);
  EXPECT_EQ(GetCurrentObject(played.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  // The bounds must take in the rectangle that starts at x = 5 and the single pixel at x = 155.
  const RECT b = GetMetaFileBounds(mf);
  EXPECT_LE(b.left, 5);
  EXPECT_GE(b.right, 155);
  DeleteMetaFile(mf);
}

TEST(GdiMetafile, PlacableWmfOpensInAnIndependentReader) {
  const Handle rec = CreateMetaFileDC();
  drawScene(rec);
  const Handle mf = CloseMetaFile(rec);
  QTemporaryDir dir;
  const QString wmf = dir.filePath("scene.wmf");
  ASSERT_TRUE(SavePlaceableMetaFile(mf, wmf, RECT{0, 0, 160, 130}, 96));
  QFile f(wmf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  ASSERT_GT(bytes.size(), 22 + 18);
  // Reads a 16-bit value with its low byte first. Going through an unsigned byte keeps values
  // above 127 from being extended with their sign.
  auto u16 = [&](int at) { return std::uint16_t(std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8)); };
  EXPECT_EQ(u16(0) | (std::uint32_t(u16(2)) << 16), 0x9AC6CDD7u);
  std::uint16_t sum = 0;
  // The checksum is the XOR of the first ten words, bytes 0 to 19, and is stored in the word that
  // follows them at byte 20.
  for (int i = 0; i < 10; ++i) sum ^= u16(2 * i);
  EXPECT_EQ(sum, u16(20));
  // Header size in words covers the file after the placeable header.
  EXPECT_EQ((u16(22 + 6) | (std::uint32_t(u16(22 + 8)) << 16)) * 2, std::uint32_t(bytes.size() - 22));

  // The records chain to the end; the clip of the scene is undone by restoring a saved DC.
  std::map<int, int> functions;
  int at = 22 + 18;
  while (at + 6 <= bytes.size()) {
    const std::uint32_t words = u16(at) | (std::uint32_t(u16(at + 2)) << 16);
    // A record holds at least its size, two words, and its function number, one word. Stopping
    // here on a smaller size also keeps a size of 0 from looping for ever.
    ASSERT_GE(words, 3u);
    ++functions[u16(at + 4)];
    at += int(words * 2);
  }
  // The sizes must add up to the end of the file exactly, with no bytes left over and no record
  // running past it.
  EXPECT_EQ(at, bytes.size());
  EXPECT_EQ(functions[0x0000], 1);  // end of file
  EXPECT_EQ(functions[0x001E], 1);  // save before the clip
  EXPECT_EQ(functions[0x0127], 1);  // restore when it ends
  EXPECT_EQ(functions[0x0416], 1);
  EXPECT_GE(functions[0x02FA], 3);  // pens, the stock ones as created pens

  const QString tool = QStandardPaths::findExecutable("wmf2svg");
  // The checks on the bytes have already run by now; only the reading by the external program is
  // skipped.
  if (tool.isEmpty()) GTEST_SKIP() << "wmf2svg not installed";
  QProcess p;
  const QString svg = dir.filePath("scene.svg");
  p.start(tool, {"-o", svg, wmf});
  ASSERT_TRUE(p.waitForFinished(-1));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QFile s(svg);
  ASSERT_TRUE(s.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(s.readAll());
  EXPECT_TRUE(text.contains("<svg")) << text.left(200).toStdString();
  EXPECT_TRUE(text.contains("<rect")) << text.toStdString();
  EXPECT_TRUE(text.contains("<ellipse")) << text.toStdString();
  EXPECT_TRUE(text.contains("<polyline") || text.contains("<path")) << text.toStdString();
  EXPECT_TRUE(text.contains("Map 123")) << text.toStdString();
  DeleteMetaFile(mf);
}

TEST(GdiMetafile, EmfRecordsChainToTheEndAndOpenInAnIndependentReader) {
  const Handle rec = CreateMetaFileDC();
  drawScene(rec);
  const Handle mf = CloseMetaFile(rec);
  QTemporaryDir dir;
  const QString path = dir.filePath("scene.emf");
  ASSERT_TRUE(SaveEnhMetaFile(mf, path, RECT{0, 0, 160, 130}, 96));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray b = f.readAll();
  auto u32 = [&](qsizetype at) {
    // Each byte is made unsigned and widened before it is shifted, so a high top byte cannot
    // overflow a signed int.
    return std::uint32_t(std::uint8_t(b[at])) | (std::uint32_t(std::uint8_t(b[at + 1])) << 8) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 16) | (std::uint32_t(std::uint8_t(b[at + 3])) << 24);
  };
  ASSERT_GE(b.size(), 108);
  EXPECT_EQ(u32(0), 1u);
  EXPECT_EQ(u32(40), 0x464D4520u);
  EXPECT_EQ(u32(48), std::uint32_t(b.size()));
  // The walk starts at byte 0 because the header is itself a record, and so it is included in the
  // count compared with the header's own field below.
  qsizetype at = 0;
  std::uint32_t records = 0, last = 0;
  while (at < b.size()) {
    const std::uint32_t size = u32(at + 4);
    // Type and size take four bytes each, so 8 is the least a record can have; a smaller value
    // would stall the walk.
    ASSERT_GE(size, 8u);
    ASSERT_EQ(size % 4, 0u);
    last = u32(at);
    at += size;
    ++records;
  }
  EXPECT_EQ(at, b.size());
  EXPECT_EQ(last, 14u);
  EXPECT_EQ(records, u32(52));
  // The saved file stands on its own, so the converter can read it after the metafile is gone.
  DeleteMetaFile(mf);

  const QString tool = QStandardPaths::findExecutable("emf2svg-conv");
  if (tool.isEmpty()) GTEST_SKIP() << "emf2svg-conv not installed";
  QProcess p;
  const QString svg = dir.filePath("scene.svg");
  p.start(tool, {"-i", path, "-o", svg});
  ASSERT_TRUE(p.waitForFinished(-1));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QFile s(svg);
  ASSERT_TRUE(s.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(s.readAll());
  EXPECT_TRUE(text.contains("<rect")) << text.toStdString();
  EXPECT_TRUE(text.contains("<ellipse")) << text.toStdString();
  EXPECT_TRUE(text.contains("<path")) << text.toStdString();
  EXPECT_TRUE(text.contains("Map 123")) << text.toStdString();
}

TEST(GdiPrinter, PrintsToPdf) {
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  // Writing to a PDF file needs no printer on the machine that runs the test.
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString path = dir.filePath("out.pdf");
  printer.setOutputFileName(path);
  const Handle dc = CreatePrinterDC(&printer);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), printer.resolution());
  EXPECT_GT(GetDeviceCaps(dc, HORZRES), 1000);
  EXPECT_FALSE(Rectangle(dc, 0, 0, 10, 10));  // no document yet
  // Drawing is accepted only between the start and the end of a document, as the refused rectangle
  // above shows. The first document gets job number 1.
  ASSERT_EQ(StartDoc(dc, "test"), 1);
  StartPage(dc);
  drawScene(dc);
  // A transparent symbol reaches the printer too.
  const Handle mem = CreateCompatibleDC(0);
  const Handle bmp = CreateCompatibleBitmap(0, 8, 8);
  const Handle old = SelectObject(mem, bmp);
  // The bitmap has not been painted, so this checks only that the call is accepted on a printer,
  // stretched from 8 by 8 to 64 by 64; its pixels are not looked at.
  EXPECT_TRUE(TransparentBlt(dc, 200, 200, 64, 64, mem, 0, 0, 8, 8, kWhite));
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  EndPage(dc);
  EndDoc(dc);
  DeleteDC(dc);
  // The file is read only after the document has ended and the context is deleted, when the PDF
  // has been written out.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(5).startsWith("%PDF"));
  EXPECT_GT(f.size(), 500);
}

TEST(GdiObjects, HandlesAndStockObjects) {
  EXPECT_EQ(GetObjectType(0), 0);
  EXPECT_EQ(GetObjectType(GetStockObject(NULL_BRUSH)), OBJ_BRUSH);
  EXPECT_EQ(GetStockObject(BLACK_PEN), GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects stay
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
  Canvas c;
  const Handle pen = CreatePen(PS_SOLID, 1, kRed);
  SelectObject(c.dc, pen);
  EXPECT_FALSE(DeleteObject(pen));  // still selected
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(pen));
  // A deleted handle counts as no object: its type is 0, and an attempt to select it returns 0.
  EXPECT_EQ(GetObjectType(pen), 0);
  EXPECT_EQ(SelectObject(c.dc, pen), 0);
  EXPECT_FALSE(LineTo(12345, 1, 1));
  EXPECT_EQ(GetDeviceCaps(c.dc, HORZRES), 64);
  // SaveDC returns a number that names the saved state. Restoring by that number undoes the red
  // text colour set in between and brings back the initial black.
  const int saved = SaveDC(c.dc);
  SetTextColor(c.dc, kRed);
  RestoreDC(c.dc, saved);
  EXPECT_EQ(GetTextColor(c.dc), kBlack);
}
