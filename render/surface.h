#pragma once
// The drawing surface the map layers paint on: a user scale in map units over a pixel
// device, with the pens, brushes, fonts and primitives of the classic device interface.
// PainterSurface draws into an image (the window's back buffer, a bitmap, a printer page
// image); RecordingSurface keeps every call so that it can be played back on any surface,
// shifted and scaled: the memory metafile of the quick redraw, and what tests inspect.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class Metafile_Picture;

namespace render {

using COLORREF = std::uint32_t;  // 0x00bbggrr

constexpr COLORREF RGBc(int r, int g, int b) {
  return COLORREF(r & 255) | (COLORREF(g & 255) << 8) | (COLORREF(b & 255) << 16);
}
inline QColor ToQColor(COLORREF c) { return QColor(int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255)); }

enum PenStyle : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };
enum BrushKind : int { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };
enum Hatch : int { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
                   HS_DIAGCROSS = 5 };
enum Rop2 : int { R2_XORPEN = 7, R2_COPYPEN = 13 };
// Text-box alignment flags, as the text-box styles store them (bits 0-1).
enum TextAlign : int { DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2 };

struct Px {
  std::int32_t x = 0, y = 0;
  bool operator==(const Px&) const = default;
};

struct Pen {
  int style = PS_SOLID;
  int width = 1;  // pixels; 0 is one device pixel
  COLORREF colour = 0;
  bool operator==(const Pen&) const = default;
};

struct Brush {
  int kind = BS_NULL;
  int hatch = 0;
  COLORREF colour = 0;
  bool operator==(const Brush&) const = default;
};

struct FontSpec {
  int height = -12;  // negative: character height in pixels
  int escapement = 0;  // tenths of a degree, counter-clockwise
  int weight = 400;
  bool italic = false, underline = false, strikeOut = false;
  QString face;  // at most 31 characters are kept
  bool operator==(const FontSpec&) const = default;
};

// The user coordinate scale: map units at the window's edges. Width and height may be
// negative (a turned view, or north at the top).
struct UserScale {
  double left = 0, top = 0, width = 1, height = 1;
};

class Surface {
 public:
  virtual ~Surface() = default;

  virtual int pixelWidth() const = 0;
  virtual int pixelHeight() const = 0;

  UserScale scale;
  double toPixelX(double x) const { return (x - scale.left) * pixelWidth() / scale.width; }
  double toPixelY(double y) const { return (y - scale.top) * pixelHeight() / scale.height; }
  // Lengths in user units to pixels (signed).
  double lengthToPixelsX(double w) const { return w * pixelWidth() / scale.width; }
  double lengthToPixelsY(double h) const { return h * pixelHeight() / scale.height; }

  virtual void setPen(const Pen& pen) = 0;
  virtual void setBrush(const Brush& brush) = 0;
  virtual void setFont(const FontSpec& font) = 0;
  virtual void setTextColour(COLORREF colour) = 0;
  virtual void setBackgroundTransparent(bool transparent) = 0;
  virtual void setRop(int rop) = 0;
  const Pen& pen() const { return pen_; }
  const Brush& brush() const { return brush_; }
  const FontSpec& font() const { return font_; }
  COLORREF textColour() const { return textColour_; }
  int rop() const { return rop_; }
  bool backgroundTransparent() const { return transparent_; }

  virtual void polyline(const Px* points, int count) = 0;
  virtual void polygon(const Px* points, int count) = 0;  // alternate filling
  virtual void line(int x1, int y1, int x2, int y2) = 0;  // leaves out the last pixel
  virtual void rectangle(int left, int top, int right, int bottom) = 0;  // pen outline, brush fill
  virtual void ellipse(int left, int top, int right, int bottom) = 0;
  // Text with its cell's top-left at (x, y), turned by the font's escapement.
  virtual void textOut(int x, int y, const QString& text) = 0;
  // Multi-line text in a box; with calcOnly the box's right and bottom are worked out.
  virtual QRect drawTextBox(const QRect& box, int align, const QString& text, bool calcOnly) = 0;
  virtual QSize textExtent(const QString& text) = 0;
  // A picture painted from its source rectangle into the destination; andMix combines
  // it with what is drawn (source AND destination).
  virtual void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                         bool andMix) = 0;
  // A symbol picture with its top-left at (x, y); opaque paints it over the colour bg.
  virtual void drawSymbol(int x, int y, const QImage& picture, bool opaque, COLORREF bg) = 0;
  // The part `source` of a metafile picture (in the units of `whole`, the picture's size)
  // over target, never mixed; a negative target width or height turns it over. Drawn as
  // a picture with a transparent ground unless the surface can play it.
  virtual void drawMetafile(const QRectF& target, const Metafile_Picture& picture, QSizeF whole, const QRectF& source);
  virtual COLORREF pixel(int x, int y) const { return 0; }
  // Shows what is drawn so far (a window lets it reach the screen).
  virtual void refresh() {}
  // Clears to a colour.
  virtual void clear(COLORREF colour) = 0;
  virtual int dpiY() const { return 96; }

 protected:
  Pen pen_;
  Brush brush_;
  FontSpec font_;
  COLORREF textColour_ = 0;
  bool transparent_ = false;
  int rop_ = R2_COPYPEN;
};

// Qt font for a font description (pixel size, weight, attributes).
QFont Make_QFont(const FontSpec& spec);

class PainterSurface : public Surface {
 public:
  explicit PainterSurface(QImage* image);  // not owned; must outlive the surface
  ~PainterSurface() override;
  int pixelWidth() const override { return image_->width(); }
  int pixelHeight() const override { return image_->height(); }
  QImage* image() { return image_; }
  // Figures drawn with the XOR pen go to this image, of the picture's size, instead of the
  // picture: it starts black, so drawing a figure twice leaves it black again, and the
  // window shows the picture XOR the overlay. The picture beneath is never touched. Null:
  // XOR figures go on the picture itself (bitmaps, pages).
  void setXorOverlay(QImage* overlay);
  QImage* xorOverlay() const { return overlay_; }
  // Whether the overlay may hold figures: it was drawn on since it was last cleared (or since
  // it was set, as it may have come with figures). Without figures the picture is shown as it is.
  bool overlayDrawn() const { return overlay_ && overlayDrawn_; }
  // The overlay to black again: no figures.
  void clearOverlay();
  // Ends painting so that the image may be read or shown; drawing starts it again.
  void flush();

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
  COLORREF pixel(int x, int y) const override;
  void clear(COLORREF colour) override;

 private:
  QPainter& painter();
  void applyPen();
  void applyBrush();
  void useFont();
  QImage* target() const { return rop_ == R2_XORPEN && overlay_ ? overlay_ : image_; }
  QImage* image_;
  QImage* overlay_ = nullptr;
  QImage* painting_ = nullptr;  // the image the painter is open on
  bool overlayDrawn_ = false;
  QPainter painter_;
  bool penDirty_ = true, brushDirty_ = true, fontDirty_ = true;
  QFont qfont_;
  int ascent_ = 0;
  bool fontSet_ = false;
  std::vector<Px> thinned_;
};

// One recorded call.
struct RecordedOp {
  enum Kind : std::uint8_t { Polyline, Polygon, Line, Rectangle, Ellipse, Text, TextBox, Image, Symbol };
  Kind kind;
  Pen pen;
  Brush brush;
  int rop = R2_COPYPEN;
  int font = -1;  // index into the recording's fonts
  COLORREF textColour = 0;
  bool transparent = false;
  std::uint32_t first = 0, count = 0;  // points (Polyline, Polygon) or the two corners
  QString text;
  int align = 0;
  QRectF target, source;
  int image = -1;   // index into the recording's pictures
  bool flag = false;  // andMix or opaque
  COLORREF bg = 0;
};

class RecordingSurface : public Surface {
 public:
  RecordingSurface(int width, int height) : width_(width), height_(height) {}
  int pixelWidth() const override { return width_; }
  int pixelHeight() const override { return height_; }

  void setPen(const Pen& pen) override { pen_ = pen; }
  void setBrush(const Brush& brush) override { brush_ = brush; }
  void setFont(const FontSpec& font) override;
  void setTextColour(COLORREF colour) override { textColour_ = colour; }
  void setBackgroundTransparent(bool transparent) override { transparent_ = transparent; }
  void setRop(int rop) override { rop_ = rop; }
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
  void clear(COLORREF) override { ops.clear(); points.clear(); }

  // Plays every call on another surface: x' = x * sx + dx, y' = y * sy + dy.
  void playOn(Surface& target, double dx = 0, double dy = 0, double sx = 1, double sy = 1) const;

  std::vector<RecordedOp> ops;
  std::vector<Px> points;
  std::vector<FontSpec> fonts;
  std::vector<QImage> pictures;

  // A pure shift: what lies inside the recorded window comes from a picture made at the
  // first call, the rest (lines reaching beyond the window) is played as recorded.
  void playShifted(Surface& target, int dx, int dy);

  // Points of one recorded op.
  std::vector<Px> pointsOf(const RecordedOp& op) const {
    return std::vector<Px>(points.begin() + op.first, points.begin() + op.first + op.count);
  }

 private:
  RecordedOp base(RecordedOp::Kind kind);
  bool insideWindow(const RecordedOp& op) const;
  int width_, height_;
  QImage raster_;
  std::size_t rasterOps_ = 0;
  int currentFont_ = -1;
};

// Memory metafiles behind integer handles (CachedMetafile, RecordingMetafile).
std::int32_t Create_Metafile(int width, int height);
RecordingSurface* Metafile(std::int32_t handle);
void Delete_Metafile(std::int32_t handle);
int Metafile_Count();

}  // namespace render
