#pragma once
// The layers' surface over a device context of the drawing layer (platform/gdi): a
// window's back buffer, a bitmap or a printer page, with the classic device's pixel rules.

#include <map>
#include <tuple>

#include "platform/gdi/gdi.h"
#include "render/surface.h"

namespace render {

class GdiSurface : public Surface {
 public:
  // dc: a device context of the drawing layer, width x height pixels; not owned.
  GdiSurface(gdi::Handle dc, int width, int height);
  ~GdiSurface() override;
  gdi::Handle dc() const { return dc_; }
  int pixelWidth() const override { return width_; }
  int pixelHeight() const override { return height_; }

  void setPen(const Pen& pen) override;
  void setBrush(const Brush& brush) override;
  void setFont(const FontSpec& font) override;
  void setTextColour(COLORREF colour) override;
  void setBackgroundTransparent(bool transparent) override;
  void setRop(int rop) override;
  void polyline(const Px* points, int count) override;
  void polygon(const Px* points, int count) override;
  void line(int x1, int y1, int x2, int y2) override;
  void rectangle(int left, int top, int right, int bottom) override;
  void ellipse(int left, int top, int right, int bottom) override;
  void textOut(int x, int y, const QString& text) override;
  QRect drawTextBox(const QRect& box, int align, const QString& text, bool calcOnly) override;
  QSize textExtent(const QString& text) override;
  void drawImage(const QRectF& target, const QImage& image, const QRectF& source, bool andMix) override;
  void drawSymbol(int x, int y, const QImage& picture, bool opaque, COLORREF bg) override;
  void drawMetafile(const QRectF& target, const Metafile_Picture& picture, QSizeF whole, const QRectF& source) override;
  COLORREF pixel(int x, int y) const override;
  void refresh() override { gdi::GdiFlush(); }
  void clear(COLORREF colour) override;
  int dpiY() const override;

 private:
  gdi::Handle bitmapFor(const QImage& image, bool keyed);
  gdi::Handle dc_;
  int width_, height_;
  gdi::Handle memDc_ = 0;
  gdi::Handle oldPen_ = 0, oldBrush_ = 0, oldFont_ = 0;
  std::map<std::tuple<int, int, COLORREF>, gdi::Handle> pens_;
  std::map<std::tuple<int, int, COLORREF>, gdi::Handle> brushes_;
  std::map<QString, gdi::Handle> fonts_;
  std::map<std::pair<qint64, bool>, gdi::Handle> bitmaps_;
};

}  // namespace render
