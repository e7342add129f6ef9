/*
 * Drawing calls go to one of two kinds of Surface: PainterSurface paints them on a QImage through
 * QPainter, while RecordingSurface stores them for playing back on another surface. The painter is
 * opened on the first call that needs it, and pen, brush and font are handed to it only when flags
 * say it lacks them. A recording keeps its points, fonts and pictures in shared lists that each
 * operation refers to by index. Recordings are owned by a table and reached through integer
 * handles.
 */
#include "render/surface.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/app/picture.h"

namespace render {

// Draws the source part of a picture, whose full size is whole, into target. A negative target
// width or height mirrors it; an empty source or whole, or a target side of zero, draws nothing.
void Surface::drawMetafile(const QRectF& target, const Metafile_Picture& picture, QSizeF whole, const QRectF& source) {
  if (source.isEmpty() || whole.isEmpty() || target.width() == 0 || target.height() == 0) return;
  const QRectF t = target.normalized();
  // The size the whole picture would have at the target's scale: a target 200 wide showing 100
  // units of 400 needs 800 pixels.
  const double fullW = t.width() * whole.width() / source.width(), fullH = t.height() * whole.height() / source.height();
  QImage drawn;
  QRectF from;
  if (fullW * fullH <= 16.0e6) {
    // Drag frames draw it at the same size again: the whole picture is drawn once and cut.
    drawn = picture.renderWhole(QSize(std::max(1, int(std::lround(fullW))), std::max(1, int(std::lround(fullH)))));
    // The factors come from the image's real size, which was rounded, so that the cut matches its
    // pixels.
    const double kx = drawn.width() / whole.width(), ky = drawn.height() / whole.height();
    from = QRectF(source.x() * kx, source.y() * ky, source.width() * kx, source.height() * ky);
  } else {
    // Above 16 million pixels only the visible part is rendered, with each side held between 1 and
    // 16384.
    const QSize size(std::clamp(int(std::lround(t.width())), 1, 16384), std::clamp(int(std::lround(t.height())), 1, 16384));
    drawn = picture.render(size, whole, source);
    from = QRectF(drawn.rect());
  }
  if (drawn.isNull()) return;
  const bool flipX = target.width() < 0, flipY = target.height() < 0;
  if (flipX || flipY) {
    drawn = drawn.mirrored(flipX, flipY);
    // Mirroring moves the cut as well: in an image 800 wide, a part 200 wide starting at 100 now
    // starts at 500.
    if (flipX) from.moveLeft(drawn.width() - from.x() - from.width());
    if (flipY) from.moveTop(drawn.height() - from.y() - from.height());
  }
  drawImage(t, drawn, from, false);
}

// The sign of the height is ignored and the size is at least one pixel. Weights fall into two
// steps, bold from 600 up.
QFont Make_QFont(const FontSpec& spec) {
  QFont f(spec.face.left(31).isEmpty() ? QStringLiteral("DejaVu Sans") : spec.face.left(31));
  int h = std::abs(spec.height);
  f.setPixelSize(h < 1 ? 1 : h);
  f.setWeight(spec.weight >= 600 ? QFont::Bold : QFont::Normal);
  f.setItalic(spec.italic);
  f.setUnderline(spec.underline);
  f.setStrikeOut(spec.strikeOut);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

// Dash patterns of one-pixel styled pens, in pixels.
static QList<qreal> Dashes(int style) {
  switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

// The image is borrowed: it must outlive this surface, whose destructor may still have to end a
// painter on it.
PainterSurface::PainterSurface(QImage* image) : image_(image) {}

PainterSurface::~PainterSurface() { flush(); }

// Ends painting, so that the image can be used elsewhere. A newly begun QPainter knows nothing of
// the earlier pen, brush and font, so all three are marked to be sent again.
void PainterSurface::flush() {
  if (painter_.isActive()) painter_.end();
  penDirty_ = brushDirty_ = true;
  fontSet_ = false;
}

// The painter may still be open on the old overlay, so it is closed before the pointer changes. A
// new overlay counts as drawn on until clearOverlay empties it.
void PainterSurface::setXorOverlay(QImage* overlay) {
  if (overlay == overlay_) return;
  flush();
  overlay_ = overlay;
  overlayDrawn_ = overlay != nullptr;
}

void PainterSurface::clearOverlay() {
  if (!overlay_) return;
  // The painter must be off the overlay before its pixels are overwritten.
  if (painting_ == overlay_) flush();
  overlay_->fill(0);
  overlayDrawn_ = false;
}

// Every drawing method gets its painter here. It is opened when needed and reopened if target()
// now names another image. Raster operation and background mode are set at once because they have
// no flag of their own; pen, brush and font follow through applyPen, applyBrush and useFont.
QPainter& PainterSurface::painter() {
  if (painter_.isActive() && painting_ != target()) flush();
  if (!painter_.isActive()) {
    painting_ = target();
    if (painting_ == overlay_) overlayDrawn_ = true;
    painter_.begin(painting_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    penDirty_ = brushDirty_ = true;
    fontSet_ = false;
    painter_.setCompositionMode(rop_ == R2_XORPEN ? QPainter::RasterOp_SourceXorDestination
                                                  : QPainter::CompositionMode_SourceOver);
    painter_.setBackgroundMode(transparent_ ? Qt::TransparentMode : Qt::OpaqueMode);
    painter_.setBackground(QBrush(Qt::white));
  }
  return painter_;
}

// The setters for pen, brush and font only store the value, so they open no painter.
void PainterSurface::setPen(const Pen& pen) { pen_ = pen; penDirty_ = true; }
void PainterSurface::setBrush(const Brush& brush) { brush_ = brush; brushDirty_ = true; }
void PainterSurface::setFont(const FontSpec& font) {
  // An equal font keeps the QFont and ascent already built.
  if (!(font == font_)) { font_ = font; fontDirty_ = true; }
}
void PainterSurface::setTextColour(COLORREF colour) { textColour_ = colour; }
void PainterSurface::setBackgroundTransparent(bool transparent) {
  transparent_ = transparent;
  if (painter_.isActive()) painter_.setBackgroundMode(transparent ? Qt::TransparentMode : Qt::OpaqueMode);
}
void PainterSurface::setRop(int rop) {
  rop_ = rop;
  // Switching between the picture and the overlay reopens the painter on the next call.
  if (painter_.isActive() && painting_ == target())
    painter_.setCompositionMode(rop == R2_XORPEN ? QPainter::RasterOp_SourceXorDestination
                                                 : QPainter::CompositionMode_SourceOver);
}

void PainterSurface::applyPen() {
  // This must come before the flag is tested: opening or reopening the painter sets penDirty_. The
  // same order holds in applyBrush and useFont.
  QPainter& p = painter();
  if (!penDirty_) return;
  penDirty_ = false;
  if (pen_.style == PS_NULL) { p.setPen(Qt::NoPen); return; }
  QPen qp(ToQColor(pen_.colour));
  int w = pen_.width < 1 ? 1 : pen_.width;
  // Qt takes width 0 as a one-pixel line; a cosmetic pen also keeps its width under any transform.
  qp.setWidth(w == 1 ? 0 : w);
  qp.setCosmetic(true);
  // Square ends and bevelled joins: the wide passes stay cheap to stroke.
  qp.setCapStyle(w == 1 ? Qt::FlatCap : Qt::SquareCap);
  qp.setJoinStyle(Qt::BevelJoin);
  // Styled pens exist only one pixel wide; wider ones draw solid.
  if (w == 1 && pen_.style != PS_SOLID) qp.setDashPattern(Dashes(pen_.style));
  p.setPen(qp);
}

void PainterSurface::applyBrush() {
  QPainter& p = painter();
  if (!brushDirty_) return;
  brushDirty_ = false;
  if (brush_.kind == BS_NULL) { p.setBrush(Qt::NoBrush); return; }
  // Downward diagonal (upper left to lower right) is Qt's forward diagonal.
  static const Qt::BrushStyle hatches[6] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                            Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  Qt::BrushStyle style = Qt::SolidPattern;
  // A hatch number outside 0 to 5 falls back to the first pattern, so the table is not read past
  // its ends.
  if (brush_.kind == BS_HATCHED) style = hatches[brush_.hatch < 0 || brush_.hatch > 5 ? 0 : brush_.hatch];
  p.setBrush(QBrush(ToQColor(brush_.colour), style));
}


void PainterSurface::polyline(const Px* points, int count) {
  if (count < 2) return;
  applyPen();
  // The casts below pass Px arrays as QPoint arrays without copying. Only the size is checked
  // here, so Px must also keep the same field types and order as QPoint.
  static_assert(sizeof(Px) == sizeof(QPoint));
  const int w = pen_.width;
  if (w >= 2 && count > 2) {
    // A wide pass hides vertices closer than its width: stroking fewer joins is much faster
    // and looks the same.
    thinned_.clear();
    thinned_.push_back(points[0]);
    for (int i = 1; i < count - 1; ++i) {
      // The distance is taken from the last kept vertex, not the previous point, so many small
      // steps still add up. With width 4 and x at 0, 3, 5, 9 and 10, the points 3 and 9 are
      // dropped.
      const Px& last = thinned_.back();
      if (std::abs(points[i].x - last.x) > w || std::abs(points[i].y - last.y) > w) thinned_.push_back(points[i]);
    }
    // The end point is kept whatever its distance, so the line reaches its full length.
    thinned_.push_back(points[count - 1]);
    painter().drawPolyline(reinterpret_cast<const QPoint*>(thinned_.data()), int(thinned_.size()));
    return;
  }
  painter().drawPolyline(reinterpret_cast<const QPoint*>(points), count);
}

void PainterSurface::polygon(const Px* points, int count) {
  if (count < 2) return;
  applyPen();
  applyBrush();
  // Under the odd-even rule, areas that the outline encloses twice stay unfilled.
  painter().drawPolygon(reinterpret_cast<const QPoint*>(points), count, Qt::OddEvenFill);
}

void PainterSurface::line(int x1, int y1, int x2, int y2) {
  applyPen();
  painter().drawLine(x1, y1, x2, y2);
}

void PainterSurface::rectangle(int left, int top, int right, int bottom) {
  applyPen();
  applyBrush();
  // The corners may come in any order. Right and bottom are exclusive while QRect's corner points
  // are inclusive, hence the minus one: 10 to 20 becomes 10 to 19, a width of 10. The ellipse does
  // the same.
  QRect r(QPoint(std::min(left, right), std::min(top, bottom)),
          QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
  painter().drawRect(r);
}

void PainterSurface::ellipse(int left, int top, int right, int bottom) {
  applyPen();
  applyBrush();
  painter().drawEllipse(QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                              QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1)));
}

// Two flags are needed: fontDirty_ means the QFont must be rebuilt, fontSet_ means the open
// painter already has it. A reopened painter needs only the second step.
void PainterSurface::useFont() {
  QPainter& p = painter();
  if (fontDirty_) {
    qfont_ = Make_QFont(font_);
    ascent_ = QFontMetrics(qfont_).ascent();
    fontDirty_ = false;
    fontSet_ = false;
  }
  if (!fontSet_) {
    p.setFont(qfont_);
    fontSet_ = true;
  }
}

void PainterSurface::textOut(int x, int y, const QString& text) {
  QPainter& p = painter();
  useFont();
  const QColor c = ToQColor(textColour_);
  if (penDirty_ || p.pen().color() != c || p.pen().style() != Qt::SolidLine) {
    p.setPen(c);
    // Text borrows the painter's pen for its colour, so the next shape must send its own pen
    // again.
    penDirty_ = true;
  }
  if (font_.escapement == 0) {
    // Callers give the top of the text, but drawText expects the baseline, so the ascent is added.
    p.drawText(x, y + ascent_, text);
    return;
  }
  p.save();
  // The origin moves to x, y first, so the text turns about that point and the ascent follows the
  // turned direction.
  p.translate(x, y);
  // Escapement counts tenths of a degree anticlockwise, while QPainter turns clockwise: 900
  // becomes -90 and the text runs upwards.
  p.rotate(-font_.escapement / 10.0);
  p.drawText(0, ascent_, text);
  p.restore();
}

static int QtAlign(int align) {
  int a = Qt::AlignTop | Qt::TextDontClip;
  // Only the two lowest bits choose the alignment; other flags are ignored.
  a |= (align & 3) == DT_CENTER ? Qt::AlignHCenter : (align & 3) == DT_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
  return a;
}

// Returns the measured size of the text placed at the box's top left corner, whatever the box's
// own size. With calcOnly nothing is drawn.
QRect PainterSurface::drawTextBox(const QRect& box, int align, const QString& text, bool calcOnly) {
  QPainter& p = painter();
  useFont();
  QFontMetrics fm(qfont_);
  QString t = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QRect need = fm.boundingRect(QRect(box.left(), box.top(), 4000, 4000), QtAlign(align), t);
  // Only width and height are taken from the measurement: in the 4000-pixel area a centred text
  // 100 wide would lie about 1950 to the right.
  QRect out(box.left(), box.top(), need.width(), need.height());
  if (calcOnly) return out;
  p.setPen(ToQColor(textColour_));
  penDirty_ = true;
  p.drawText(box, QtAlign(align), t);
  return out;
}

// Measures without opening a painter. If the font is rebuilt here, clearing fontSet_ makes useFont
// send it before the next text. The height is that of one line, whatever the text holds.
QSize PainterSurface::textExtent(const QString& text) {
  if (fontDirty_) {
    qfont_ = Make_QFont(font_);
    ascent_ = QFontMetrics(qfont_).ascent();
    fontDirty_ = false;
    fontSet_ = false;
  }
  QFontMetrics fm(qfont_);
  return QSize(fm.horizontalAdvance(text), fm.height());
}

void PainterSurface::drawImage(const QRectF& target, const QImage& image, const QRectF& source, bool andMix) {
  QPainter& p = painter();
  if (andMix) p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  p.drawImage(target, image, source);
  // Brings back the composition mode that belongs to the current raster operation.
  if (andMix) setRop(rop_);
}

void PainterSurface::drawSymbol(int x, int y, const QImage& picture, bool opaque, COLORREF bg) {
  QPainter& p = painter();
  // The filled background shows through wherever the symbol is transparent.
  if (opaque) p.fillRect(QRect(x, y, picture.width(), picture.height()), ToQColor(bg));
  p.drawImage(x, y, picture);
}

COLORREF PainterSurface::pixel(int x, int y) const {
  // Outside the image the result is 0, which cannot be told from a black pixel. Figures on the
  // overlay are not seen, since only image_ is read.
  if (!image_->valid(x, y)) return 0;
  QRgb c = image_->pixel(x, y);
  return RGBc(qRed(c), qGreen(c), qBlue(c));
}

void PainterSurface::clear(COLORREF colour) {
  // Clearing the form takes the XOR figures with it.
  clearOverlay();
  const int rop = rop_;
  // The operation is switched before painter() is called, because that call chooses the image and
  // the mode from it. The old one comes back at the end.
  rop_ = R2_COPYPEN;
  QPainter& p = painter();
  p.save();
  // Source mode replaces the pixels, alpha included, instead of blending over them.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(image_->rect(), ToQColor(colour));
  p.restore();
  setRop(rop);
}

// ---- recording

void RecordingSurface::setFont(const FontSpec& font) {
  font_ = font;
  if (currentFont_ >= 0 && fonts[currentFont_] == font) return;
  // Each different font is stored once, and operations refer to it by index. Entries must
  // therefore not be removed or reordered while operations exist.
  for (std::size_t i = fonts.size(); i-- > 0;)
    if (fonts[i] == font) { currentFont_ = int(i); return; }
  fonts.push_back(font);
  currentFont_ = int(fonts.size()) - 1;
}

// Takes a snapshot of the drawing state for one operation. It must be called before the
// operation's points are appended, because first is the current end of the shared point list.
RecordedOp RecordingSurface::base(RecordedOp::Kind kind) {
  RecordedOp op;
  op.kind = kind;
  op.pen = pen_;
  op.brush = brush_;
  op.rop = rop_;
  op.font = currentFont_;
  op.textColour = textColour_;
  op.transparent = transparent_;
  op.first = std::uint32_t(points.size());
  return op;
}

void RecordingSurface::polyline(const Px* p, int count) {
  if (count < 2) return;
  RecordedOp op = base(RecordedOp::Polyline);
  op.count = std::uint32_t(count);
  points.insert(points.end(), p, p + count);
  ops.push_back(std::move(op));
}

void RecordingSurface::polygon(const Px* p, int count) {
  if (count < 2) return;
  RecordedOp op = base(RecordedOp::Polygon);
  op.count = std::uint32_t(count);
  points.insert(points.end(), p, p + count);
  ops.push_back(std::move(op));
}

void RecordingSurface::line(int x1, int y1, int x2, int y2) {
  RecordedOp op = base(RecordedOp::Line);
  op.count = 2;
  points.push_back({x1, y1});
  points.push_back({x2, y2});
  ops.push_back(std::move(op));
}

void RecordingSurface::rectangle(int left, int top, int right, int bottom) {
  RecordedOp op = base(RecordedOp::Rectangle);
  op.count = 2;
  // The corners are stored as given; the surface that plays them back puts them in order.
  points.push_back({left, top});
  points.push_back({right, bottom});
  ops.push_back(std::move(op));
}

void RecordingSurface::ellipse(int left, int top, int right, int bottom) {
  RecordedOp op = base(RecordedOp::Ellipse);
  op.count = 2;
  points.push_back({left, top});
  points.push_back({right, bottom});
  ops.push_back(std::move(op));
}

void RecordingSurface::textOut(int x, int y, const QString& text) {
  RecordedOp op = base(RecordedOp::Text);
  op.count = 1;
  points.push_back({x, y});
  op.text = text;
  ops.push_back(std::move(op));
}

QRect RecordingSurface::drawTextBox(const QRect& box, int align, const QString& text, bool calcOnly) {
  // The size is needed while recording, so it is measured at once with a font built from the
  // current specification.
  QFontMetrics fm(Make_QFont(font_));
  QString t = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QRect need = fm.boundingRect(QRect(box.left(), box.top(), 4000, 4000), QtAlign(align), t);
  QRect out(box.left(), box.top(), need.width(), need.height());
  if (calcOnly) return out;
  RecordedOp op = base(RecordedOp::TextBox);
  op.count = 2;
  points.push_back({box.left(), box.top()});
  // QRect's right and bottom are inclusive, so one is added here and taken off again in playOn. A
  // box from 0 to 99 is stored as 100 and, at scale 2, plays back as 0 to 199.
  points.push_back({box.right() + 1, box.bottom() + 1});
  op.text = text;
  op.align = align;
  ops.push_back(std::move(op));
  return out;
}

QSize RecordingSurface::textExtent(const QString& text) {
  QFontMetrics fm(Make_QFont(font_));
  return QSize(fm.horizontalAdvance(text), fm.height());
}

void RecordingSurface::drawImage(const QRectF& target, const QImage& image, const QRectF& source, bool andMix) {
  RecordedOp op = base(RecordedOp::Image);
  op.target = target;
  op.source = source;
  op.flag = andMix;
  pictures.push_back(image);
  op.image = int(pictures.size()) - 1;
  ops.push_back(std::move(op));
}

void RecordingSurface::drawSymbol(int x, int y, const QImage& picture, bool opaque, COLORREF bg) {
  RecordedOp op = base(RecordedOp::Symbol);
  op.count = 1;
  points.push_back({x, y});
  op.flag = opaque;
  op.bg = bg;
  pictures.push_back(picture);
  op.image = int(pictures.size()) - 1;
  ops.push_back(std::move(op));
}

// Replays the operations in recorded order, with each point scaled and then shifted: x 10 at scale
// 1.5 and shift 3 lands on 18. Pen widths and font sizes are not scaled. The target keeps the last
// state set.
void RecordingSurface::playOn(Surface& t, double dx, double dy, double sx, double sy) const {
  std::vector<Px> buf;
  auto map = [&](const Px& p) {
    return Px{std::int32_t(std::lround(p.x * sx + dx)), std::int32_t(std::lround(p.y * sy + dy))};
  };
  bool identity = dx == 0 && dy == 0 && sx == 1 && sy == 1;
  // These starting values match no ordinary pen, brush, operation or font index, so the first
  // operation sends its state; later ones send only what changed.
  Pen pen{-1, -1, 0};
  Brush brush{-1, -1, 0};
  int rop = -1;
  int font = -2;
  for (const RecordedOp& op : ops) {
    if (!(op.pen == pen)) { t.setPen(op.pen); pen = op.pen; }
    if (!(op.brush == brush)) { t.setBrush(op.brush); brush = op.brush; }
    if (op.rop != rop) { t.setRop(op.rop); rop = op.rop; }
    const Px* src = points.data() + op.first;
    const Px* pts = src;
    // Without scaling or shift, the stored points are passed on directly and nothing is copied.
    if (!identity && op.count > 0) {
      buf.resize(op.count);
      for (std::uint32_t i = 0; i < op.count; ++i) buf[i] = map(src[i]);
      pts = buf.data();
    }
    switch (op.kind) {
      case RecordedOp::Polyline: t.polyline(pts, int(op.count)); break;
      case RecordedOp::Polygon: t.polygon(pts, int(op.count)); break;
      case RecordedOp::Line: t.line(pts[0].x, pts[0].y, pts[1].x, pts[1].y); break;
      case RecordedOp::Rectangle: t.rectangle(pts[0].x, pts[0].y, pts[1].x, pts[1].y); break;
      case RecordedOp::Ellipse: t.ellipse(pts[0].x, pts[0].y, pts[1].x, pts[1].y); break;
      case RecordedOp::Text:
      case RecordedOp::TextBox:
        if (op.font != font && op.font >= 0) { t.setFont(fonts[op.font]); font = op.font; }
        t.setTextColour(op.textColour);
        t.setBackgroundTransparent(op.transparent);
        if (op.kind == RecordedOp::Text)
          t.textOut(pts[0].x, pts[0].y, op.text);
        else
          t.drawTextBox(QRect(QPoint(pts[0].x, pts[0].y), QPoint(pts[1].x - 1, pts[1].y - 1)), op.align, op.text, false);
        break;
      case RecordedOp::Image: {
        QRectF r(op.target.x() * sx + dx, op.target.y() * sy + dy, op.target.width() * sx, op.target.height() * sy);
        t.drawImage(r, pictures[op.image], op.source, op.flag);
        break;
      }
      case RecordedOp::Symbol: t.drawSymbol(pts[0].x, pts[0].y, pictures[op.image], op.flag, op.bg); break;
    }
  }
}

// Tells whether an operation surely lies within the recorded window, so that a raster of that size
// holds all of it.
bool RecordingSurface::insideWindow(const RecordedOp& op) const {
  int margin = 0;
  if (op.kind == RecordedOp::Image) {
    QRectF r = op.target.normalized();
    return r.left() >= 0 && r.top() >= 0 && r.right() <= width_ && r.bottom() <= height_;
  }
  // For text and symbols the stored points do not show how far the drawing reaches, so a margin of
  // 64 pixels is demanded.
  if (op.kind == RecordedOp::Text || op.kind == RecordedOp::Symbol || op.kind == RecordedOp::TextBox) margin = 64;
  // A wide pen reaches beyond its points. In a window 800 wide, a pen of 10 needs every x between
  // 10 and 789.
  if (op.pen.width > 1) margin = std::max(margin, op.pen.width);
  const Px* p = points.data() + op.first;
  for (std::uint32_t i = 0; i < op.count; ++i)
    if (p[i].x < margin || p[i].y < margin || p[i].x >= width_ - margin || p[i].y >= height_ - margin) return false;
  return true;
}

// Serves repeated drawing at changing offsets: what lies inside the window is painted once into
// raster_ and only moved, while the rest is replayed each time, because a shift can bring its
// hidden parts into view.
void RecordingSurface::playShifted(Surface& t, int dx, int dy) {
  // The raster is rebuilt when the number of operations has changed since it was made.
  if (raster_.isNull() || rasterOps_ != ops.size()) {
    raster_ = QImage(std::max(1, width_), std::max(1, height_), QImage::Format_ARGB32_Premultiplied);
    raster_.fill(Qt::transparent);
    RecordingSurface inside(width_, height_);
    // Fonts and pictures are copied whole, so the indexes in the copied operations stay valid.
    inside.fonts = fonts;
    inside.pictures = pictures;
    for (const RecordedOp& op : ops) {
      if (!insideWindow(op)) continue;
      RecordedOp copy = op;
      // The points move to a new list, so the operation's start must be set to its place there.
      copy.first = std::uint32_t(inside.points.size());
      inside.points.insert(inside.points.end(), points.begin() + op.first, points.begin() + op.first + op.count);
      inside.ops.push_back(std::move(copy));
    }
    {
      // The inner block destroys this surface, and so ends its painter, before raster_ is drawn.
      PainterSurface ps(&raster_);
      inside.playOn(ps);
    }
    rasterOps_ = ops.size();
  }
  t.drawImage(QRectF(dx, dy, raster_.width(), raster_.height()), raster_, QRectF(raster_.rect()), false);
  // The rest, as recorded.
  RecordingSurface outside(width_, height_);
  outside.fonts = fonts;
  outside.pictures = pictures;
  for (const RecordedOp& op : ops) {
    if (insideWindow(op)) continue;
    RecordedOp copy = op;
    copy.first = std::uint32_t(outside.points.size());
    outside.points.insert(outside.points.end(), points.begin() + op.first, points.begin() + op.first + op.count);
    outside.ops.push_back(std::move(copy));
  }
  // These come after the raster and therefore lie on top of it.
  outside.playOn(t, dx, dy, 1, 1);
}

// ---- metafile handles

namespace {
// The table owns the recordings. Each sits behind its own pointer, so adding others does not move
// it.
std::map<std::int32_t, std::unique_ptr<RecordingSurface>>& Metafiles() {
  static std::map<std::int32_t, std::unique_ptr<RecordingSurface>> m;
  return m;
}
std::int32_t nextHandle = 0x4D46;
}  // namespace

std::int32_t Create_Metafile(int width, int height) {
  // The counter is raised before use and starts above zero, which leaves 0 free to mean no
  // picture.
  std::int32_t h = ++nextHandle;
  Metafiles()[h] = std::make_unique<RecordingSurface>(width, height);
  return h;
}

// Gives a borrowed pointer, valid until Delete_Metafile is called for that handle, or null for an
// unknown handle.
RecordingSurface* Metafile(std::int32_t handle) {
  auto it = Metafiles().find(handle);
  return it == Metafiles().end() ? nullptr : it->second.get();
}

// Frees the recording as well; an unknown handle changes nothing.
void Delete_Metafile(std::int32_t handle) { Metafiles().erase(handle); }

int Metafile_Count() { return int(Metafiles().size()); }

}  // namespace render
