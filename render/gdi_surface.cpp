/*
 * Carries out the layers' drawing on a device context by turning each request into calls of the
 * GDI-style drawing layer. Pens, brushes, fonts and converted pictures are created on first use
 * and kept in maps under keys made from their properties, so repeated settings cost only a lookup
 * and a select. Pictures go through a second, memory context: the cached bitmap is selected into
 * it, copied to the target and deselected again. The destructor gives the target context its
 * former objects back before it deletes the cached ones.
 */
#include "render/gdi_surface.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ansi.h"
#include "platform/app/picture.h"

namespace render {

namespace {
// Colour key of the symbol pictures' transparent parts.
constexpr COLORREF kKey = RGBc(255, 0, 254);
}  // namespace

// The context's own pen, brush and font are remembered before anything else is selected, as the
// destructor has to put them back. Selecting the default pen and brush here makes the context
// agree with pen_ and brush_ from the start.
GdiSurface::GdiSurface(gdi::Handle dc, int width, int height) : dc_(dc), width_(width), height_(height) {
  oldPen_ = gdi::GetCurrentObject(dc_, gdi::OBJ_PEN);
  oldBrush_ = gdi::GetCurrentObject(dc_, gdi::OBJ_BRUSH);
  oldFont_ = gdi::GetCurrentObject(dc_, gdi::OBJ_FONT);
  memDc_ = gdi::CreateCompatibleDC(dc_);
  setPen(pen_);
  setBrush(brush_);
  gdi::SetBkMode(dc_, gdi::OPAQUE);
}

GdiSurface::~GdiSurface() {
  // The order matters: under GDI rules an object must not be deleted while it is selected in a
  // context. The old objects therefore go back first, and the memory context goes before the
  // bitmaps.
  if (oldPen_) gdi::SelectObject(dc_, oldPen_);
  if (oldBrush_) gdi::SelectObject(dc_, oldBrush_);
  if (oldFont_) gdi::SelectObject(dc_, oldFont_);
  for (auto& [k, h] : pens_) gdi::DeleteObject(h);
  for (auto& [k, h] : brushes_) gdi::DeleteObject(h);
  for (auto& [k, h] : fonts_) gdi::DeleteObject(h);
  if (memDc_) gdi::DeleteDC(memDc_);
  for (auto& [k, h] : bitmaps_) gdi::DeleteObject(h);
}

void GdiSurface::setPen(const Pen& pen) {
  pen_ = pen;
  auto key = std::make_tuple(pen.style, pen.width, pen.colour);
  auto it = pens_.find(key);
  if (it == pens_.end()) it = pens_.emplace(key, gdi::CreatePen(pen.style, pen.width, pen.colour)).first;
  gdi::SelectObject(dc_, it->second);
}

void GdiSurface::setBrush(const Brush& brush) {
  brush_ = brush;
  if (brush.kind == BS_NULL) {
    gdi::SelectObject(dc_, gdi::GetStockObject(gdi::NULL_BRUSH));
    return;
  }
  // The hatch enters the key for hatched brushes only, so solid brushes of one colour share a
  // handle whatever their hatch field holds.
  auto key = std::make_tuple(brush.kind, brush.kind == BS_HATCHED ? brush.hatch : 0, brush.colour);
  auto it = brushes_.find(key);
  if (it == brushes_.end()) {
    gdi::Handle h = brush.kind == BS_HATCHED ? gdi::CreateHatchBrush(brush.hatch, brush.colour)
                                             : gdi::CreateSolidBrush(brush.colour);
    it = brushes_.emplace(key, h).first;
  }
  gdi::SelectObject(dc_, it->second);
}

void GdiSurface::setFont(const FontSpec& font) {
  font_ = font;
  // The face is appended after the arg() calls, so a percent sign in its name can't be taken for a
  // placeholder. An italic font of height -13 and weight 400 gets the key "-13|0|400|100|" plus
  // its face.
  const QString key = QStringLiteral("%1|%2|%3|%4%5%6|").arg(font.height).arg(font.escapement).arg(font.weight)
                          .arg(int(font.italic)).arg(int(font.underline)).arg(int(font.strikeOut)) + font.face;
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    gdi::LOGFONT lf;
    lf.lfHeight = font.height;
    lf.lfEscapement = font.escapement;
    lf.lfWeight = font.weight;
    lf.lfItalic = font.italic;
    lf.lfUnderline = font.underline;
    lf.lfStrikeOut = font.strikeOut;
    lf.lfCharSet = gdi::DEFAULT_CHARSET;
    const QByteArray face = ansi::fromUnicode(font.face.left(31));
    // The length is limited again after the conversion, because 31 characters can become more than
    // 31 bytes in a multi-byte code page.
    std::memcpy(lf.lfFaceName, face.constData(), std::min<std::size_t>(std::size_t(face.size()), 31));
    it = fonts_.emplace(key, gdi::CreateFontIndirect(lf)).first;
  }
  gdi::SelectObject(dc_, it->second);
}

void GdiSurface::setTextColour(COLORREF colour) {
  textColour_ = colour;
  gdi::SetTextColor(dc_, colour);
}

void GdiSurface::setBackgroundTransparent(bool transparent) {
  transparent_ = transparent;
  gdi::SetBkMode(dc_, transparent ? gdi::TRANSPARENT : gdi::OPAQUE);
}

void GdiSurface::setRop(int rop) {
  rop_ = rop;
  gdi::SetROP2(dc_, rop);
}

void GdiSurface::polyline(const Px* points, int count) {
  // The cast below hands the point array over without copying, which needs elements of equal size.
  static_assert(sizeof(Px) == sizeof(gdi::POINT));
  if (count >= 2) gdi::Polyline(dc_, reinterpret_cast<const gdi::POINT*>(points), count);
}

void GdiSurface::polygon(const Px* points, int count) {
  if (count >= 2) gdi::Polygon(dc_, reinterpret_cast<const gdi::POINT*>(points), count);
}

void GdiSurface::line(int x1, int y1, int x2, int y2) {
  gdi::MoveToEx(dc_, x1, y1, nullptr);
  gdi::LineTo(dc_, x2, y2);
}

void GdiSurface::rectangle(int l, int t, int r, int b) { gdi::Rectangle(dc_, l, t, r, b); }

void GdiSurface::ellipse(int l, int t, int r, int b) { gdi::Ellipse(dc_, l, t, r, b); }

void GdiSurface::textOut(int x, int y, const QString& text) { gdi::TextOutW(dc_, x, y, text); }

QSize GdiSurface::textExtent(const QString& text) {
  gdi::SIZE s;
  // Empty text is measured as a blank, so that it still reports the font's line height, with a
  // width of 0.
  gdi::GetTextExtentPoint32W(dc_, text.isEmpty() ? QStringLiteral(" ") : text, &s);
  return QSize(text.isEmpty() ? 0 : s.cx, s.cy);
}

// Lines break only at line ends in the text; nothing is wrapped or cut to the box. The result
// starts at the box's top-left corner with the width of the widest line, even when the lines are
// centred or set to the right.
QRect GdiSurface::drawTextBox(const QRect& box, int align, const QString& text, bool calcOnly) {
  const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
  int width = 0, lineH = textExtent(QStringLiteral("Ag")).height();
  std::vector<int> widths;
  for (const QString& l : lines) {
    widths.push_back(textExtent(l).width());
    width = std::max(width, widths.back());
  }
  QRect out(box.left(), box.top(), width, lineH * int(lines.size()));
  if (calcOnly) return out;
  const int boxW = box.width();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    int x = box.left();
    // In a box 100 wide, a line of 40 starts 30 from the left when centred and 60 when set right.
    // A line wider than the box gets a negative offset and begins left of it.
    if ((align & 3) == DT_CENTER) x += (boxW - widths[std::size_t(i)]) / 2;
    else if ((align & 3) == DT_RIGHT) x += boxW - widths[std::size_t(i)];
    textOut(x, box.top() + int(i) * lineH, lines[i]);
  }
  return out;
}

// The returned handle belongs to the cache: callers must not delete it, nor keep it past the next
// call, which may empty the cache. The keyed flag is part of the key because one image can need
// both a plain and a colour-keyed bitmap.
gdi::Handle GdiSurface::bitmapFor(const QImage& image, bool keyed) {
  auto key = std::make_pair(image.cacheKey(), keyed);
  auto it = bitmaps_.find(key);
  if (it != bitmaps_.end()) return it->second;
  QImage src = image;
  if (keyed) {
    // Transparent parts become the key colour; the rest is laid over white.
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      const QRgb* in = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
      QRgb* out = reinterpret_cast<QRgb*>(flat.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = in[x];
        const int a = qAlpha(c);
        auto over = [a](int v) { return (v * a + 255 * (255 - a)) / 255; };
        // The key colour is all or nothing, so alpha below 96 becomes fully transparent and the
        // rest fully opaque. A channel of 0 at alpha 128 is blended to 127.
        out[x] = a < 96 ? qRgb(255, 0, 254) : qRgb(over(qRed(c)), over(qGreen(c)), over(qBlue(c)));
      }
    }
    src = flat;
  }
  gdi::Handle h = gdi::CreateBitmapFromImage(src);
  // Emptying the whole cache is possible here because both drawing methods deselect their bitmap
  // before they return, so no cached one is in use. The new bitmap is added afterwards and
  // survives.
  if (bitmaps_.size() > 2000) {
    for (auto& [k, b] : bitmaps_) gdi::DeleteObject(b);
    bitmaps_.clear();
  }
  bitmaps_.emplace(key, h);
  return h;
}

void GdiSurface::drawImage(const QRectF& target, const QImage& image, const QRectF& source, bool andMix) {
  gdi::Handle bmp = bitmapFor(image, false);
  gdi::Handle old = gdi::SelectObject(memDc_, bmp);
  const QRect t = target.toRect(), s = source.toRect();
  // With SRCAND, white source pixels leave the surface as it is and black ones turn it black.
  gdi::StretchBlt(dc_, t.x(), t.y(), t.width(), t.height(), memDc_, s.x(), s.y(), s.width(), s.height(),
                  andMix ? gdi::SRCAND : gdi::SRCCOPY);
  gdi::SelectObject(memDc_, old);
}

void GdiSurface::drawSymbol(int x, int y, const QImage& picture, bool opaque, COLORREF bg) {
  // The background has to be filled before the picture is laid over it, since it shows through the
  // parts in the key colour.
  if (opaque) {
    gdi::Handle br = gdi::CreateSolidBrush(bg);
    gdi::RECT r{x, y, x + picture.width(), y + picture.height()};
    gdi::FillRect(dc_, r, br);
    gdi::DeleteObject(br);
  }
  gdi::Handle bmp = bitmapFor(picture, true);
  gdi::Handle old = gdi::SelectObject(memDc_, bmp);
  gdi::TransparentBlt(dc_, x, y, picture.width(), picture.height(), memDc_, 0, 0, picture.width(), picture.height(), kKey);
  gdi::SelectObject(memDc_, old);
}

// Played as drawing calls, so that printers and metafiles keep the picture's lines.
void GdiSurface::drawMetafile(const QRectF& target, const Metafile_Picture& picture, QSizeF whole, const QRectF& source) {
  // The source extents are divisors below, so empty ones must be turned away first.
  if (source.isEmpty() || whole.isEmpty() || target.width() == 0 || target.height() == 0) return;
  const double kx = target.width() / source.width(), ky = target.height() / source.height();
  // Strong enlargement can push the frame far outside the surface; the clamp keeps the conversion
  // to 32 bits defined.
  auto px = [](double v) { return std::int32_t(std::clamp(std::round(v), -1.0e8, 1.0e8)); };
  // The frame of the whole picture is placed so that its source part falls on the target. With a
  // target 100 wide at 0, a source 50 wide from 50 and a picture 200 wide, it runs from -100 to
  // 300, and the clip leaves 0 to 100.
  const gdi::RECT full{px(target.x() - source.x() * kx), px(target.y() - source.y() * ky),
                       px(target.x() + (whole.width() - source.x()) * kx), px(target.y() + (whole.height() - source.y()) * ky)};
  const QRect clip = target.normalized().toAlignedRect();
  // Restoring the saved state removes the clip and also undoes any pen, brush or mode the played
  // records selected, so the context still matches this object's settings.
  const int saved = gdi::SaveDC(dc_);
  // QRect's right and bottom are the last pixels inside, while the clip rectangle's are the first
  // outside, hence the + 1.
  gdi::IntersectClipRect(dc_, clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
  gdi::PlayMetaFileInRect(dc_, picture.handle(), full);
  gdi::RestoreDC(dc_, saved);
}

COLORREF GdiSurface::pixel(int x, int y) const { return gdi::GetPixel(dc_, x, y); }

void GdiSurface::clear(COLORREF colour) {
  gdi::Handle br = gdi::CreateSolidBrush(colour);
  gdi::RECT r{0, 0, width_, height_};
  gdi::FillRect(dc_, r, br);
  gdi::DeleteObject(br);
}

int GdiSurface::dpiY() const {
  int d = gdi::GetDeviceCaps(dc_, gdi::LOGPIXELSY);
  // Falls back to 96 when the device reports no usable resolution.
  return d > 0 ? d : 96;
}

}  // namespace render
