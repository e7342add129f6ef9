/*
 * Implements a GDI-style drawing interface on Qt: integer handles name pens, brushes, fonts,
 * bitmaps, regions, device contexts and metafiles held in one table. A drawing call looks up its
 * DC, then either appends a record when the DC records a metafile, or takes a QPainter that is
 * opened on first use, given the clip and kept for later calls. One-bit and palette bitmaps are
 * painted through an RGB copy, so endPaint must write it back before their pixels are read. A
 * printer DC paints only between StartDoc and EndDoc. The tables have no lock, so calls must not
 * overlap.
 */
#include "platform/gdi/gdi_internal.h"

#include "platform/ansi.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <map>
#include <numeric>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace gdi {
using namespace detail;

namespace {

// Never destroyed: painters and fonts must not outlive the images and the application
// object they belong to, which are gone when static destructors run.
std::unordered_map<Handle, std::unique_ptr<Object>>& objects() {
  static auto* table = new std::unordered_map<Handle, std::unique_ptr<Object>>;
  return *table;
}
// The next handle to give out. Numbering starts at 0x100, so 0 stays free to mean no object.
Handle g_next = 0x100;
// Stock handles by index, 0 until makeStock first builds the object.
Handle g_stock[18] = {};

struct StockTag : Object {
  using Object::Object;
};

int stockIndexOf(Handle h) {
  // The test of h keeps a null handle from matching a slot that is not filled yet, which also
  // holds 0.
  for (int i = 0; i < 18; ++i)
    if (g_stock[i] == h && h) return i;
  return -1;
}

// The rectangle spans -2^28 to 2^28 - 1, which leaves room in an int for its width of 2^29 and for
// small offsets.
constexpr int kHuge = 1 << 28;
const QRect kHugeRect(-kHuge, -kHuge, 2 * kHuge, 2 * kHuge);

}  // namespace

namespace detail {

// The pointer is borrowed: the table owns the object. It stays good while other objects are added,
// because a rehash moves the unique_ptrs and not what they point to, but it dies when its handle
// is erased.
Object* find(Handle h) {
  if (!h) return nullptr;
  auto& t = objects();
  auto it = t.find(h);
  return it == t.end() ? nullptr : it->second.get();
}

DcObj* dcOf(Handle h) {
  Object* o = find(h);
  return o && o->type == OBJ_DC ? static_cast<DcObj*>(o) : nullptr;
}

// Takes ownership. A deleted handle is not given out again as long as the counter has not wrapped,
// so a stale one finds nothing instead of a newer object.
Handle add(std::unique_ptr<Object> o) {
  Handle h = g_next++;
  if (g_next <= 0) g_next = 0x100;
  objects()[h] = std::move(o);
  return h;
}

// Turns the font description into a QFont sized in pixels. A negative height is the pixel size
// itself, a height of 0 gives 13 pixels, and a weight of 0 or less becomes 400.
QFont makeFont(const LOGFONT& lf) {
  // The name may fill all 32 bytes with no terminator, so the search for its end is bounded.
  const QString face = ansi::toUnicode(std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, 32)));
  QFont f(face.isEmpty() ? QStringLiteral("Sans Serif") : face);
  int px = 13;
  if (lf.lfHeight < 0) {
    px = -lf.lfHeight;
  } else if (lf.lfHeight > 0) {
    // A positive height is the cell height: find the size whose ascent and descent fill it.
    QFont probe = f;
    // Measured at 100 pixels and scaled: if the font is 117 high at that size, a cell of 20 gives
    // 20 * 100 / 117 = 17.09, so 17 pixels.
    probe.setPixelSize(100);
    const double cell = QFontMetricsF(probe).height();
    px = std::max(1, int(std::lround(lf.lfHeight * 100.0 / (cell > 0 ? cell : 100.0))));
  }
  f.setPixelSize(std::max(1, px));
  const int w = lf.lfWeight <= 0 ? 400 : std::clamp(int(lf.lfWeight), 1, 1000);
  f.setWeight(QFont::Weight(w));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  // lfWidth asks for an average character width: where the font averages 6, a width of 9 gives a
  // stretch of 150. It is worked out after size, weight and slant are set, since these change the
  // average.
  if (lf.lfWidth > 0) {
    const double avg = QFontMetricsF(f).averageCharWidth();
    if (avg > 0) f.setStretch(std::clamp(int(std::lround(100.0 * lf.lfWidth / avg)), 1, 4000));
  }
  if (lf.lfQuality == NONANTIALIASED_QUALITY) f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

// Builds the pattern that a hatched brush repeats. The straight lines use the first row and
// column, the diagonals run corner to corner, so neighbouring tiles join into unbroken lines.
// Without opaque the gaps have alpha 0 and let the picture show through.
QImage hatchTile(int hatch, COLORREF colour, COLORREF bk, bool opaque) {
  QImage tile(8, 8, QImage::Format_ARGB32);
  const QRgb fg = qcolour(colour).rgb();
  const QRgb bg = opaque ? qcolour(bk).rgb() : 0u;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool h = y == 0, v = x == 0, f = x == y, b = x + y == 7;
      bool on = false;
      switch (hatch) {
        case HS_HORIZONTAL: on = h; break;
        case HS_VERTICAL: on = v; break;
        case HS_FDIAGONAL: on = f; break;
        case HS_BDIAGONAL: on = b; break;
        case HS_CROSS: on = h || v; break;
        default: on = f || b; break;
      }
      tile.setPixel(x, y, on ? fg : bg);
    }
  return tile;
}

}  // namespace detail

namespace {

// ---- painting

bool isRasterKind(const DcObj& d) { return d.kind == DcObj::Image || d.kind == DcObj::Memory; }

BitmapObj* bitmapOf(const DcObj& d) { return get<BitmapObj>(d.st.bitmap, OBJ_BITMAP); }

// Closes the painter that beginPaint opened and writes a working copy back into the selected
// bitmap. Call it before the bitmap is read, replaced or released. A printer's painter is left
// alone: it spans the whole document and EndDoc closes it. With nothing open this changes nothing.
void endPaint(DcObj& d) {
  if (d.kind == DcObj::Printer) return;
  // The painter goes first, because a QPainter has to be finished before the image under it is
  // converted or dropped.
  d.painter.reset();
  if (d.onSurface) {
    if (BitmapObj* b = bitmapOf(d)) {
      // Dithering is avoided so that a flat colour stays flat. For a palette image the bitmap's
      // own colour table is passed in, so the palette is kept and pixels are matched to its
      // entries.
      if (b->image.format() == QImage::Format_Mono)
        b->image = d.surface.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
      else if (b->image.format() == QImage::Format_Indexed8)
        b->image = d.surface.convertToFormat(QImage::Format_Indexed8, b->image.colorTable(),
                                             Qt::ThresholdDither | Qt::AvoidDither);
    }
    d.surface = QImage();
    d.onSurface = false;
  }
}

// Returns the open painter or opens one, which then stays open until endPaint. Null means there is
// nothing to paint on: no target, no bitmap, a null image, or a DC that is neither an image nor a
// memory DC.
QPainter* beginPaint(DcObj& d) {
  if (d.painter) return d.painter.get();
  QPaintDevice* dev = nullptr;
  if (d.kind == DcObj::Image) {
    if (!d.target || d.target->isNull()) return nullptr;
    dev = d.target;
  } else if (d.kind == DcObj::Memory) {
    BitmapObj* b = bitmapOf(d);
    if (!b || b->image.isNull()) return nullptr;
    const auto f = b->image.format();
    // QPainter cannot paint on Indexed8, and a 1-bit image could not hold the colours while
    // drawing, so both are painted through an RGB32 copy. onSurface tells endPaint to convert it
    // back.
    if (f == QImage::Format_Mono || f == QImage::Format_Indexed8) {
      d.surface = b->image.convertToFormat(QImage::Format_RGB32);
      d.onSurface = true;
      dev = &d.surface;
    } else {
      dev = &b->image;
    }
  } else {
    return nullptr;  // printers paint between StartDoc and EndDoc only
  }
  d.painter = std::make_unique<QPainter>(dev);
  // Blended edge pixels would be new colours, which a palette or a colour key could not match.
  d.painter->setRenderHint(QPainter::Antialiasing, false);
  d.painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  // The new painter has no clip yet; -1 marks that no version was applied, so painterOf sets it.
  d.appliedClip = -1;
  return d.painter.get();
}

// Drawing calls get their painter here. The clip is set only if clipVersion has changed since it
// was last applied, so a run of shapes under one clip pays for it once. Pen, brush and composition
// mode may be left over from an earlier call, so the caller sets the ones it uses.
QPainter* painterOf(DcObj& d) {
  QPainter* p = d.kind == DcObj::Printer ? (d.inDoc ? d.painter.get() : nullptr) : beginPaint(d);
  if (!p) return nullptr;
  if (d.appliedClip != d.clipVersion) {
    if (d.st.hasClip)
      p->setClipRegion(d.st.clip);
    else
      p->setClipping(false);
    d.appliedClip = d.clipVersion;
  }
  p->setBrushOrigin(d.st.brushOrg.x, d.st.brushOrg.y);
  // Set as soon as a painter is handed out, even if the drawing then leaves no mark. EndPage looks
  // at it.
  if (d.kind == DcObj::Printer) d.pageHasContent = true;
  return p;
}

// The composition of a pen or brush drawing under a binary raster operation; false: draw nothing.
bool applyRop2(QPainter* p, int rop, bool& forceBlack, bool& forceWhite) {
  // Black and white are plain drawing with a forced colour: the mode stays SourceOver and
  // ropColour swaps the colour. R2_COPYPEN reaches the default and needs no change.
  forceBlack = forceWhite = false;
  QPainter::CompositionMode m = QPainter::CompositionMode_SourceOver;
  switch (rop) {
    case R2_BLACK: forceBlack = true; break;
    case R2_WHITE: forceWhite = true; break;
    // Leaves before a mode is set; callers see draw == false and report success without painting.
    case R2_NOP: return false;
    case R2_NOTMERGEPEN: m = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case R2_MASKNOTPEN: m = QPainter::RasterOp_NotSourceAndDestination; break;
    case R2_NOTCOPYPEN: m = QPainter::RasterOp_NotSource; break;
    // The pen is the source and the picture the destination: pen byte 0xF0 over 0xCC gives 0xF0 &
    // ~0xCC = 0x30.
    case R2_MASKPENNOT: m = QPainter::RasterOp_SourceAndNotDestination; break;
    case R2_NOT: m = QPainter::RasterOp_NotDestination; break;
    case R2_XORPEN: m = QPainter::RasterOp_SourceXorDestination; break;
    case R2_NOTMASKPEN: m = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case R2_MASKPEN: m = QPainter::RasterOp_SourceAndDestination; break;
    case R2_NOTXORPEN: m = QPainter::RasterOp_NotSourceXorDestination; break;
    case R2_MERGENOTPEN: m = QPainter::RasterOp_NotSourceOrDestination; break;
    case R2_MERGEPENNOT: m = QPainter::RasterOp_SourceOrNotDestination; break;
    case R2_MERGEPEN: m = QPainter::RasterOp_SourceOrDestination; break;
    default: break;
  }
  p->setCompositionMode(m);
  return true;
}

QColor ropColour(COLORREF c, bool black, bool white) {
  if (black) return Qt::black;
  if (white) return Qt::white;
  return qcolour(c);
}

// The pen as drawn: width 1 and below is one pixel; styles other than solid only at width 1.
QPen makeQPen(const PenObj* pen, QColor colour, bool& styled) {
  styled = false;
  if (!pen || pen->style == PS_NULL) return Qt::NoPen;
  // Qt draws a pen of width 0 one pixel wide whatever the transform.
  const int w = pen->width <= 1 ? 0 : pen->width;
  // Wide pens end and join round; at two or three pixels a square end and a bevel look the
  // same and stroke several times faster.
  const bool round = w >= 4;
  QPen q(colour, w, Qt::SolidLine, !w ? Qt::FlatCap : round ? Qt::RoundCap : Qt::SquareCap,
         !w ? Qt::MiterJoin : round ? Qt::RoundJoin : Qt::BevelJoin);
  if (w == 0) {
    QList<qreal> dashes;
    switch (pen->style) {
      // Lengths of dash and gap by turns. PS_DASHDOT, for one, is 9 on, 6 off, 3 on, 6 off, and
      // repeats after 24 pixels.
      case PS_DASH: dashes = {18, 6}; break;
      case PS_DOT: dashes = {3, 3}; break;
      case PS_DASHDOT: dashes = {9, 6, 3, 6}; break;
      case PS_DASHDOTDOT: dashes = {9, 3, 3, 3, 3, 3}; break;
      default: break;
    }
    if (!dashes.isEmpty()) {
      q.setDashPattern(dashes);
      styled = true;
    }
  }
  return q;
}

// Uses the colour passed in, not the brush's own, so that the black or white forced by a raster
// operation reaches the hatch lines too. opaqueHatch fills the gaps with the DC's background
// colour. A missing brush fills nothing.
QBrush makeQBrush(const BrushObj* b, const DcState& st, QColor colour, bool opaqueHatch) {
  if (!b || b->style == BS_NULL) return Qt::NoBrush;
  if (b->style == BS_HATCHED) {
    const QRgb c = colour.rgb();
    return QBrush(hatchTile(b->hatch, RGB(qRed(c), qGreen(c), qBlue(c)), st.bkColour, opaqueHatch));
  }
  return QBrush(colour);
}

// What a shape needs to be drawn. A null p means that the DC cannot be painted and the call fails;
// draw == false means that the raster operation leaves the picture alone and the call succeeds. If
// styled is set, draw with bkPen first and with pen over it.
struct Prepared {
  QPainter* p = nullptr;
  QPen pen, bkPen;
  bool styled = false, draw = true;
};

// Sets pen, brush and raster operation for a line or shape drawing.
Prepared prepare(DcObj& d, bool withBrush) {
  Prepared r;
  r.p = painterOf(d);
  if (!r.p) return r;
  bool black, white;
  r.draw = applyRop2(r.p, d.st.rop2, black, white);
  const PenObj* pen = get<PenObj>(d.st.pen, OBJ_PEN);
  r.pen = makeQPen(pen, ropColour(pen ? pen->colour : 0, black, white), r.styled);
  // In OPAQUE mode the gaps of a dashed line show the background colour, so the outline is drawn
  // solid in that colour and then dashed. Otherwise one pass is enough, and styled is cleared to
  // say so.
  if (r.styled && d.st.bkMode == OPAQUE) {
    r.bkPen = r.pen;
    r.bkPen.setStyle(Qt::SolidLine);
    r.bkPen.setColor(ropColour(d.st.bkColour, black, white));
  } else {
    r.styled = false;
  }
  if (withBrush) {
    const BrushObj* b = get<BrushObj>(d.st.brush, OBJ_BRUSH);
    r.p->setBrush(makeQBrush(b, d.st, ropColour(b ? b->colour : 0, black, white), d.st.bkMode == OPAQUE));
  } else {
    r.p->setBrush(Qt::NoBrush);
  }
  r.p->setPen(r.pen);
  return r;
}

// One buffer serves every call, which spares an allocation a shape. The next call overwrites it,
// so use the result up before asking again. n must not be negative.
std::vector<QPoint>& pointBuffer(const POINT* pts, int n) {
  static std::vector<QPoint> buf;
  buf.resize(size_t(n));
  for (int i = 0; i < n; ++i) buf[size_t(i)] = QPoint(pts[i].x, pts[i].y);
  return buf;
}

// ---- recording

MetaRecord& record(DcObj& d, MetaRecord::Op op) {
  // Fill the returned record before the next call to record(): adding to the list may move its
  // elements.
  d.meta->records.emplace_back();
  d.meta->records.back().op = op;
  return d.meta->records.back();
}

// Grows the metafile's extent by the drawing's box, widened by pad on each side. normalized() is
// needed because LineTo passes its two ends in drawing order, so the left one may lie to the
// right.
void extendMeta(DcObj& d, QRect r, int pad = 0) {
  if (d.kind != DcObj::Meta) return;
  d.meta->extent |= r.normalized().adjusted(-pad, -pad, pad, pad);
}

// Half of a wide pen lies outside the outline: width 5 pads by 5 / 2 = 2, widths 0 and 1 by
// nothing.
int penPad(const DcObj& d) {
  const PenObj* p = get<PenObj>(d.st.pen, OBJ_PEN);
  return p ? std::max(1, p->width) / 2 : 0;
}

// Records the object's creation the first time the recorder meets it, then its selection.
void recordSelect(DcObj& d, Handle h, Object* o) {
  // A stock object is named by its index, so it takes no slot and no creation record.
  const int stock = stockIndexOf(h);
  if (stock >= 0) {
    record(d, MetaRecord::SelectStock).a[0] = stock;
    return;
  }
  auto it = d.slotOf.find(h);
  int slot;
  if (it != d.slotOf.end()) {
    slot = it->second;
  } else {
    // Slots are numbered by first use, and a later select of the same handle finds its slot.
    // Selecting a pen, a brush and the pen again records CreatePen, Select, CreateBrush, Select,
    // Select.
    slot = d.meta->slotCount++;
    d.slotOf[h] = slot;
    if (o->type == OBJ_PEN) {
      auto* p = static_cast<PenObj*>(o);
      auto& r = record(d, MetaRecord::CreatePen);
      r.a[0] = slot, r.a[1] = p->style, r.a[2] = p->width, r.a[3] = std::int32_t(p->colour);
    } else if (o->type == OBJ_BRUSH) {
      auto* b = static_cast<BrushObj*>(o);
      auto& r = record(d, MetaRecord::CreateBrush);
      r.a[0] = slot, r.a[1] = b->style, r.a[2] = std::int32_t(b->colour), r.a[3] = b->hatch;
    } else {
      // SelectObject passes only pens, brushes and fonts, so what is left here is a font and the
      // cast holds.
      auto& r = record(d, MetaRecord::CreateFont);
      r.a[0] = slot;
      r.lf = static_cast<FontObj*>(o)->lf;
    }
  }
  record(d, MetaRecord::Select).a[0] = slot;
}

// Looks at the saved states as well as the current one, because RestoreDC can bring a saved handle
// back into use. The cost grows with the number of objects in the table.
bool selectedAnywhere(Handle h) {
  for (auto& [k, o] : objects()) {
    if (o->type != OBJ_DC) continue;
    auto* d = static_cast<DcObj*>(o.get());
    auto uses = [h](const DcState& s) { return s.pen == h || s.brush == h || s.font == h || s.bitmap == h; };
    if (uses(d->st)) return true;
    for (auto& s : d->saved)
      if (uses(s)) return true;
  }
  return false;
}

// Builds a stock object when it is first asked for and returns the same handle from then on. An
// index outside 0 to 17, or one without a case below, gives 0.
Handle makeStock(int index) {
  if (index < 0 || index >= 18) return 0;
  if (g_stock[index]) return g_stock[index];
  std::unique_ptr<Object> o;
  auto brush = [](int style, COLORREF c) {
    auto b = std::make_unique<BrushObj>();
    b->style = style, b->colour = c;
    return b;
  };
  auto pen = [](int style, COLORREF c) {
    auto p = std::make_unique<PenObj>();
    p->style = style, p->colour = c, p->width = 1;
    return p;
  };
  switch (index) {
    case WHITE_BRUSH: o = brush(BS_SOLID, RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: o = brush(BS_SOLID, RGB(192, 192, 192)); break;
    case GRAY_BRUSH: o = brush(BS_SOLID, RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: o = brush(BS_SOLID, RGB(64, 64, 64)); break;
    case BLACK_BRUSH: o = brush(BS_SOLID, 0); break;
    case NULL_BRUSH: o = brush(BS_NULL, 0); break;
    case WHITE_PEN: o = pen(PS_SOLID, RGB(255, 255, 255)); break;
    case BLACK_PEN: o = pen(PS_SOLID, 0); break;
    case NULL_PEN: o = pen(PS_NULL, 0); break;
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
      auto f = std::make_unique<FontObj>();
      f->lf.lfHeight = index == SYSTEM_FONT ? -16 : -11;
      f->lf.lfWeight = index == SYSTEM_FONT ? 700 : 400;
      f->font = makeFont(f->lf);
      o = std::move(f);
      break;
    }
    default: return 0;
  }
  // The flag lets DeleteObject report success without removing the object, and keeps it out of
  // ObjectCount.
  o->stock = true;
  g_stock[index] = add(std::move(o));
  return g_stock[index];
}

void initState(DcState& st) {
  st.pen = makeStock(BLACK_PEN);
  st.brush = makeStock(WHITE_BRUSH);
  st.font = makeStock(SYSTEM_FONT);
}

Handle newDc(DcObj::Kind kind) {
  auto d = std::make_unique<DcObj>();
  d->kind = kind;
  initState(d->st);
  return add(std::move(d));
}

// The 1 by 1 monochrome bitmap that a new memory DC holds until another is selected. All memory
// DCs share it, which is why SelectObject lets a stock bitmap be in several DCs at once.
Handle monoStockBitmap() {
  static Handle h = 0;
  if (!get<BitmapObj>(h, OBJ_BITMAP)) {
    auto b = std::make_unique<BitmapObj>();
    b->image = QImage(1, 1, QImage::Format_Mono);
    b->image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    b->image.fill(1);
    b->bitsPerPixel = 1;
    b->stock = true;
    h = add(std::move(b));
  }
  return h;
}

// The area a clip is cut from when none has been set. A metafile has no surface, so it gets the
// huge rectangle and its clips are not limited by a size.
QRect deviceRect(DcObj& d) {
  switch (d.kind) {
    case DcObj::Image: return d.target ? d.target->rect() : QRect();
    case DcObj::Memory: {
      BitmapObj* b = bitmapOf(d);
      return b ? b->image.rect() : QRect();
    }
    case DcObj::Printer: return d.printer ? QRect(0, 0, d.printer->width(), d.printer->height()) : QRect();
    default: return kHugeRect;
  }
}

void setClip(DcObj& d, bool has, const QRegion& r) {
  d.st.hasClip = has;
  d.st.clip = has ? r : QRegion();
  // painterOf notices a new clip only by this number, so whoever changes the clip must raise it;
  // RestoreDC does so itself.
  ++d.clipVersion;
}

int regionType(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Edges with right and bottom excluded become a QRect, whose corners are included: 10, 10, 15, 12
// covers x 10 to 14 and y 10 to 11.
QRect rectOf(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

// ---- blits

bool isMonoDc(DcObj& d) {
  if (d.kind != DcObj::Memory) return false;
  BitmapObj* b = bitmapOf(d);
  return b && b->bitsPerPixel == 1;
}

// The source pixels as RGB32; a monochrome source takes the destination's text (0) and
// background (1) colours, a colour source bound for a monochrome bitmap turns its
// background colour white and all else black.
bool sourcePixels(DcObj& src, DcObj& dst, int sx, int sy, int sw, int sh, QImage& out) {
  if (!isRasterKind(src)) return false;
  // Brings drawing that is still in the source's working copy into the image before it is read. It
  // also matters when a DC is copied onto itself: its painter is closed here and opened again by
  // putImage.
  endPaint(src);
  const QImage* img = src.kind == DcObj::Image ? src.target : nullptr;
  BitmapObj* sb = nullptr;
  if (src.kind == DcObj::Memory) {
    sb = bitmapOf(src);
    img = sb ? &sb->image : nullptr;
  }
  if (!img || img->isNull() || sw == 0 || sh == 0) return false;
  const bool mirrorX = sw < 0, mirrorY = sh < 0;
  QRect r(sx, sy, std::abs(sw), std::abs(sh));
  // A negative width names pixels leftwards from sx: sx = 10, sw = -4 moves the left edge to 10 -
  // 4 + 1 = 7, reads x 7 to 10, and the mirroring below puts pixel 10 first.
  if (mirrorX) r.moveLeft(sx + sw + 1);
  if (mirrorY) r.moveTop(sy + sh + 1);
  // The pixels are copied out, so a blit within one image reads them as they were before it. Parts
  // of the rectangle outside the source come out as zero pixels.
  QImage part = img->copy(r);
  if (part.format() == QImage::Format_Mono) {
    // White bits take the background colour, black ones the text colour.
    const QRgb text = qcolour(dst.st.textColour).rgb(), bk = qcolour(dst.st.bkColour).rgb();
    QList<QRgb> table = part.colorTable();
    // Two entries are needed, one for each bit value, even if the image's table is shorter.
    // Entries of grey level 128 and up count as white.
    table.resize(2);
    for (QRgb& c : table) c = qGray(c) >= 128 ? bk : text;
    part.setColorTable(table);
    part = part.convertToFormat(QImage::Format_RGB32);
  } else {
    part = part.convertToFormat(QImage::Format_RGB32);
    if (isMonoDc(dst)) {
      const QRgb bk = qcolour(src.st.bkColour).rgb();
      for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        // The top byte is forced to 0xFF because bk is an opaque colour. The match is exact: a
        // pixel one level off the background turns black.
        for (int x = 0; x < part.width(); ++x) line[x] = (line[x] | 0xFF000000u) == bk ? 0xFFFFFFFFu : 0xFF000000u;
      }
    }
  }
  if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);
  out = part;
  return true;
}

// Source is a plain copy, the others work bit by bit on source and destination. A code that is not
// listed makes putImage fail before it draws.
bool blitMode(std::uint32_t rop, QPainter::CompositionMode& m) {
  switch (rop) {
    case SRCCOPY: m = QPainter::CompositionMode_Source; return true;
    case SRCPAINT: m = QPainter::RasterOp_SourceOrDestination; return true;
    case SRCAND: m = QPainter::RasterOp_SourceAndDestination; return true;
    case SRCINVERT: m = QPainter::RasterOp_SourceXorDestination; return true;
    case SRCERASE: m = QPainter::RasterOp_SourceAndNotDestination; return true;
    case NOTSRCCOPY: m = QPainter::RasterOp_NotSource; return true;
    case NOTSRCERASE: m = QPainter::RasterOp_NotSourceAndNotDestination; return true;
    case MERGEPAINT: m = QPainter::RasterOp_NotSourceOrDestination; return true;
    default: return false;
  }
}

// Puts source pixels onto a DC under a raster operation.
bool putImage(DcObj& d, QRect target, const QImage& img, std::uint32_t rop) {
  // The image was converted and mirrored before it got here, so the record needs only a target
  // with positive sides.
  if (d.kind == DcObj::Meta) {
    auto& r = record(d, MetaRecord::StretchBlt);
    r.a[0] = target.x(), r.a[1] = target.y(), r.a[2] = target.width(), r.a[3] = target.height();
    r.a[4] = std::int32_t(rop);
    r.image = img;
    extendMeta(d, target);
    return true;
  }
  QPainter* p = painterOf(d);
  if (!p) return false;
  QPainter::CompositionMode m;
  if (!blitMode(rop, m)) return false;
  if (d.kind == DcObj::Printer) {
    // Vector devices know no raster operations: the masks of a transparent symbol keep
    // their visible result (white leaves an AND alone, black an OR), the rest is copied.
    QImage shown = img.convertToFormat(QImage::Format_ARGB32);
    // These two operations use the inverted source, so it is inverted before the search for the
    // clear colour: what was white is black by then.
    const bool invert = rop == NOTSRCCOPY || rop == MERGEPAINT;
    if (invert) shown.invertPixels();
    // For SRCAND white becomes transparent, so a black shape on a white mask prints as just the
    // shape. The value 1 means no clear colour; it has alpha 0, so it equals no opaque pixel.
    const QRgb clear = rop == SRCAND ? 0xFFFFFFFFu : (rop == SRCPAINT || rop == MERGEPAINT) ? 0xFF000000u : 1u;
    if (clear != 1u)
      for (int y = 0; y < shown.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
          if (line[x] == clear) line[x] = 0;
      }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(target, shown);
    return true;
  }
  p->setCompositionMode(m);
  p->drawImage(target, img);
  // The painter outlives this call, so it gets its plain mode back.
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  return true;
}

QString textOfBytes(const char* text, int length) {
  if (!text || length <= 0) return QString();
  return ansi::toUnicode(std::string_view(text, size_t(length)));
}

// Printer text is measured on the printer itself, whose metrics may differ from the screen's. Null
// asks for the default metrics.
const QPaintDevice* metricsDevice(DcObj& d) {
  if (d.kind == DcObj::Printer) return d.printer;
  return nullptr;
}

QFont fontOf(DcObj& d) {
  FontObj* f = get<FontObj>(d.st.font, OBJ_FONT);
  return f ? f->font : QFont();
}

// Places text relative to its reference point, y downwards: dx and dy give the start of the
// baseline, the result is the box behind the text. With ascent 12, descent 3 and width 40, centred
// baseline text has dx = -20, dy = 0 and a box from y -12 to 3; top-aligned text has dy = 12 and a
// box from 0 to 15.
QRectF textBox(DcObj& d, const QString& s, double& dx, double& dy, double& width) {
  const QFont font = fontOf(d);
  const QPaintDevice* dev = metricsDevice(d);
  const QFontMetricsF fm = dev ? QFontMetricsF(font, dev) : QFontMetricsF(font);
  width = fm.horizontalAdvance(s);
  // TA_CENTER and TA_BASELINE double as the masks of their groups. The other values share bits
  // with them, so compare the results for equality and do not test them as flags.
  const unsigned h = d.st.textAlign & TA_CENTER, v = d.st.textAlign & TA_BASELINE;
  dx = h == TA_CENTER ? -width / 2 : h == TA_RIGHT ? -width : 0.0;
  dy = v == TA_BASELINE ? 0.0 : v == TA_BOTTOM ? -fm.descent() : fm.ascent();
  return QRectF(dx, dy - fm.ascent(), width, fm.ascent() + fm.descent());
}

}  // namespace

// ---------------------------------------------------------------- objects

Handle CreatePen(int style, int width, COLORREF colour) {
  auto p = std::make_unique<PenObj>();
  // A style out of range becomes solid and a negative width becomes 0, where CreateHatchBrush
  // refuses a bad hatch and returns 0.
  p->style = (style < PS_SOLID || style > PS_INSIDEFRAME) ? PS_SOLID : style;
  p->width = std::max(0, width);
  p->colour = colour & 0xFFFFFF;
  return add(std::move(p));
}

Handle CreateSolidBrush(COLORREF colour) {
  auto b = std::make_unique<BrushObj>();
  b->colour = colour & 0xFFFFFF;
  return add(std::move(b));
}

Handle CreateHatchBrush(int hatch, COLORREF colour) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
  auto b = std::make_unique<BrushObj>();
  b->style = BS_HATCHED, b->hatch = hatch, b->colour = colour & 0xFFFFFF;
  return add(std::move(b));
}

Handle CreateFontIndirect(const LOGFONT& font) {
  auto f = std::make_unique<FontObj>();
  // The description is kept beside the built font: recordSelect writes it to a metafile and
  // TextOutW reads its escapement.
  f->lf = font;
  f->font = makeFont(font);
  return add(std::move(f));
}

Handle GetStockObject(int index) { return makeStock(index); }

// DCs and metafiles are refused because they have their own delete calls. An object selected in a
// DC, or held by one of its saved states, is refused as well and stays in the table.
bool DeleteObject(Handle h) {
  Object* o = find(h);
  if (!o || o->type == OBJ_DC || o->type == OBJ_METAFILE) return false;
  if (o->stock) return true;
  if (selectedAnywhere(h)) return false;
  // A recording that gave the object a slot gets a Delete record and forgets the handle. The slot
  // is read from the map entry, so the record comes before the erase.
  for (auto& [k, x] : objects())
    if (x->type == OBJ_DC) {
      auto* d = static_cast<DcObj*>(x.get());
      if (d->kind == DcObj::Meta) {
        auto it = d->slotOf.find(h);
        if (it != d->slotOf.end()) {
          record(*d, MetaRecord::Delete).a[0] = it->second;
          d->slotOf.erase(it);
        }
      }
    }
  objects().erase(h);
  return true;
}

int GetObjectType(Handle h) {
  Object* o = find(h);
  if (!o) return 0;
  if (o->type == OBJ_DC) {
    auto* d = static_cast<DcObj*>(o);
    // The three kinds share the stored type OBJ_DC, which dcOf relies on; only the answer given
    // here tells them apart.
    return d->kind == DcObj::Memory ? OBJ_MEMDC : d->kind == DcObj::Meta ? OBJ_METADC : OBJ_DC;
  }
  return o->type;
}

// Returns the handle that was replaced, so the caller can select it back later, or 0 on failure.
// For a region the result is the region type from SelectClipRgn, not a handle.
Handle SelectObject(Handle dc, Handle h) {
  DcObj* d = dcOf(dc);
  Object* o = find(h);
  if (!d || !o) return 0;
  switch (o->type) {
    case OBJ_PEN:
    case OBJ_BRUSH:
    case OBJ_FONT: {
      Handle& slot = o->type == OBJ_PEN ? d->st.pen : o->type == OBJ_BRUSH ? d->st.brush : d->st.font;
      const Handle old = slot;
      slot = h;
      if (d->kind == DcObj::Meta) recordSelect(*d, h, o);
      return old;
    }
    case OBJ_BITMAP: {
      if (d->kind != DcObj::Memory) return 0;
      auto* b = static_cast<BitmapObj*>(o);
      // A bitmap is in one DC at a time, because its latest pixels may be in that DC's working
      // copy. The shared stock bitmap is exempt.
      if (b->selectedIn && b->selectedIn != dc && !b->stock) return 0;
      // This has to run while the old bitmap is still selected: endPaint finds its bitmap through
      // the DC's state, so after the swap the old drawing would land in the new bitmap.
      endPaint(*d);
      const Handle old = d->st.bitmap;
      // Cleared before the new mark is set, so that selecting the same bitmap again ends with
      // selectedIn naming this DC and not 0.
      if (BitmapObj* ob = get<BitmapObj>(old, OBJ_BITMAP)) ob->selectedIn = 0;
      d->st.bitmap = h;
      b->selectedIn = dc;
      return old;
    }
    case OBJ_REGION: return SelectClipRgn(dc, h);
    default: return 0;
  }
}

Handle GetCurrentObject(Handle dc, int type) {
  DcObj* d = dcOf(dc);
  if (!d) return 0;
  switch (type) {
    case OBJ_PEN: return d->st.pen;
    case OBJ_BRUSH: return d->st.brush;
    case OBJ_FONT: return d->st.font;
    case OBJ_BITMAP: return d->st.bitmap;
    default: return 0;
  }
}

// Counts all but the stock objects, DCs and metafiles included, so the number returns to its
// former value once everything made since has been deleted.
int ObjectCount() {
  int n = 0;
  for (auto& [k, o] : objects())
    if (!o->stock) ++n;
  return n;
}

// ---------------------------------------------------------------- bitmaps

Handle CreateBitmap(int width, int height, int planes, int bitsPerPixel, const void* bits) {
  // Sides run from 1 to 32767 with a single plane. Anything else, like an unsupported depth
  // further down, gives 0.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || planes != 1) return 0;
  auto b = std::make_unique<BitmapObj>();
  if (bitsPerPixel == 1) {
    b->image = QImage(width, height, QImage::Format_Mono);
    b->image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    b->image.fill(0);
    if (bits) {
      // Source rows are padded to 16 bits: width 20 gives ((20 + 15) / 16) * 2 = 4 bytes, of which
      // (20 + 7) / 8 = 3 are copied. QImage aligns its rows to 32 bits, so they are copied one by
      // one.
      const int stride = ((width + 15) / 16) * 2;
      const auto* src = static_cast<const std::uint8_t*>(bits);
      for (int y = 0; y < height; ++y) std::memcpy(b->image.scanLine(y), src + y * stride, size_t((width + 7) / 8));
    }
    b->bitsPerPixel = 1;
  } else if (bitsPerPixel == 32 || bitsPerPixel == 24) {
    b->image = QImage(width, height, QImage::Format_RGB32);
    b->image.fill(0);
    if (bits) {
      // One 32-bit word a pixel is expected for a depth of 24 as well, with no padding between
      // rows. Red is in the high colour byte, the reverse of a COLORREF.
      const auto* src = static_cast<const std::uint32_t*>(bits);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b->image.setPixel(x, y, 0xFF000000u | src[y * width + x]);
    }
    b->bitsPerPixel = 32;
  } else {
    return 0;
  }
  if (b->image.isNull()) return 0;
  return add(std::move(b));
}

Handle CreateCompatibleBitmap(Handle dc, int width, int height) {
  DcObj* d = dcOf(dc);
  // A new memory DC holds the 1-bit stock bitmap, so asking with it gives a monochrome bitmap. For
  // a colour one, ask with a DC that has colour. An unknown DC gives 32 bits.
  if (d && isMonoDc(*d)) return CreateBitmap(width, height, 1, 1, nullptr);
  return CreateBitmap(width, height, 1, 32, nullptr);
}

// Makes a palette bitmap of at most 16 or 256 colours. Both depths are stored as one byte a pixel;
// indices has the same layout, top row first and without padding. Null indices leave every pixel
// at entry 0.
Handle CreateDIBSection(int width, int height, int bitsPerPixel, const COLORREF* palette, int paletteCount,
                        const std::uint8_t* indices) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return 0;
  if (bitsPerPixel != 4 && bitsPerPixel != 8) return 0;
  const int maxColours = 1 << bitsPerPixel;
  if (paletteCount <= 0 || paletteCount > maxColours || !palette) return 0;
  auto b = std::make_unique<BitmapObj>();
  b->image = QImage(width, height, QImage::Format_Indexed8);
  if (b->image.isNull()) return 0;
  QList<QRgb> table;
  for (int i = 0; i < paletteCount; ++i) table.push_back(qcolour(palette[i]).rgb());
  b->image.setColorTable(table);
  b->image.fill(0);
  if (indices)
    for (int y = 0; y < height; ++y) {
      uchar* line = b->image.scanLine(y);
      for (int x = 0; x < width; ++x) {
        const int v = indices[size_t(y) * size_t(width) + size_t(x)];
        // A pixel must not point past the colour table, so an index that is too high becomes entry
        // 0.
        line[x] = uchar(v < paletteCount ? v : 0);
      }
    }
  b->bitsPerPixel = bitsPerPixel;
  return add(std::move(b));
}

// Brings an image to one of the three formats used here: Mono, Indexed8 or RGB32. MonoLSB gets its
// bits reordered, full-colour images lose their alpha channel, and an indexed image of up to 16
// colours is reported as 4 bits deep.
Handle CreateBitmapFromImage(const QImage& image) {
  if (image.isNull()) return 0;
  auto b = std::make_unique<BitmapObj>();
  if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
    b->image = image.convertToFormat(QImage::Format_Mono);
    b->bitsPerPixel = 1;
  } else if (image.format() == QImage::Format_Indexed8) {
    b->image = image;
    b->bitsPerPixel = image.colorCount() <= 16 ? 4 : 8;
  } else {
    b->image = image.convertToFormat(QImage::Format_RGB32);
    b->bitsPerPixel = 32;
  }
  return add(std::move(b));
}

bool GetObject(Handle h, BITMAP& out) {
  BitmapObj* b = get<BitmapObj>(h, OBJ_BITMAP);
  if (!b) return false;
  out.bmType = 0;
  out.bmWidth = b->image.width();
  out.bmHeight = b->image.height();
  out.bmBitsPixel = std::uint16_t(b->bitsPerPixel);
  out.bmPlanes = 1;
  // Rounded up to whole 16-bit units by the reported depth: width 5 at 8 bits gives ((40 + 15) /
  // 16) * 2 = 6 bytes. This is not the length of a row in the QImage.
  out.bmWidthBytes = ((out.bmWidth * b->bitsPerPixel + 15) / 16) * 2;
  return true;
}

// Writes at most room entries, beginning at start, and returns how many. A start past the table
// gives 0, as does a bitmap without a palette.
int GetDIBColorTable(Handle h, int start, int room, COLORREF* out) {
  BitmapObj* b = get<BitmapObj>(h, OBJ_BITMAP);
  if (!b || b->image.format() != QImage::Format_Indexed8 || !out || start < 0) return 0;
  const auto table = b->image.colorTable();
  int n = 0;
  for (int i = start; i < table.size() && n < room; ++i, ++n)
    out[n] = RGB(qRed(table[i]), qGreen(table[i]), qBlue(table[i]));
  return n;
}

int GetDIBits(Handle h, std::uint8_t* out, int room) {
  BitmapObj* b = get<BitmapObj>(h, OBJ_BITMAP);
  if (!b || b->image.format() != QImage::Format_Indexed8 || !out) return 0;
  // Drawing may still be waiting in the working copy of the DC that holds the bitmap, so it is
  // written back first.
  if (b->selectedIn)
    if (DcObj* d = dcOf(b->selectedIn)) endPaint(*d);
  const int w = b->image.width(), hgt = b->image.height();
  // All or nothing: a 10 by 5 bitmap needs room for 50 bytes, one index a pixel even at a depth of
  // 4, with the row padding left out.
  if (room < w * hgt) return 0;
  for (int y = 0; y < hgt; ++y) std::memcpy(out + size_t(y) * size_t(w), b->image.constScanLine(y), size_t(w));
  return w * hgt;
}

QImage BitmapImage(Handle h) {
  BitmapObj* b = get<BitmapObj>(h, OBJ_BITMAP);
  if (!b) return QImage();
  if (b->selectedIn)
    if (DcObj* d = dcOf(b->selectedIn)) endPaint(*d);
  // A deep copy, so later drawing on the bitmap does not touch the caller's image.
  return b->image.copy();
}

// ---------------------------------------------------------------- device contexts

Handle CreateImageDC(QImage* target) {
  // The image is borrowed and must outlive the DC. Its painter may stay open after a drawing call,
  // so use GdiFlush or DeleteDC before replacing the image.
  if (!target) return 0;
  const Handle h = newDc(DcObj::Image);
  dcOf(h)->target = target;
  return h;
}

// The DC passed in is not looked at. The new one holds the 1 by 1 monochrome bitmap, so select a
// real bitmap before drawing.
Handle CreateCompatibleDC(Handle) {
  const Handle h = newDc(DcObj::Memory);
  DcObj* d = dcOf(h);
  d->st.bitmap = monoStockBitmap();
  return h;
}

Handle CreatePrinterDC(QPrinter* printer) {
  // The printer is borrowed too, and must still exist at DeleteDC, which ends a document that is
  // open.
  if (!printer) return 0;
  const Handle h = newDc(DcObj::Printer);
  dcOf(h)->printer = printer;
  return h;
}

Handle CreateMetaFileDC() {
  const Handle h = newDc(DcObj::Meta);
  dcOf(h)->meta = std::make_unique<MetaFileObj>();
  return h;
}

Handle CloseMetaFile(Handle dc) {
  DcObj* d = dcOf(dc);
  if (!d || d->kind != DcObj::Meta) return 0;
  // The recording is moved out before the erase, which destroys the DC that owns it. The DC's
  // handle is dead afterwards, and the caller gets a new one for the metafile.
  std::unique_ptr<MetaFileObj> mf = std::move(d->meta);
  objects().erase(dc);
  return add(std::move(mf));
}

bool DeleteMetaFile(Handle h) {
  if (!get<MetaFileObj>(h, OBJ_METAFILE)) return false;
  objects().erase(h);
  return true;
}

RECT GetMetaFileBounds(Handle h) {
  MetaFileObj* mf = get<MetaFileObj>(h, OBJ_METAFILE);
  RECT r;
  if (mf && !mf->extent.isEmpty()) {
    r.left = mf->extent.left(), r.top = mf->extent.top();
    // A QRect's right and bottom name the last pixel covered, a RECT's the one after it.
    r.right = mf->extent.right() + 1, r.bottom = mf->extent.bottom() + 1;
  }
  return r;
}

bool SavePlaceableMetaFile(Handle h, const QString& path, RECT bounds, int inch) {
  MetaFileObj* mf = get<MetaFileObj>(h, OBJ_METAFILE);
  if (!mf) return false;
  // Empty or reversed bounds stand for the recorded extent, and an inch of 0 or less for 96.
  if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) bounds = GetMetaFileBounds(h);
  return writeWmf(*mf, path, bounds, inch > 0 ? inch : 96);
}

bool SaveEnhMetaFile(Handle h, const QString& path, RECT bounds, int dpi) {
  MetaFileObj* mf = get<MetaFileObj>(h, OBJ_METAFILE);
  if (!mf) return false;
  if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) bounds = GetMetaFileBounds(h);
  return writeEmf(*mf, path, bounds, dpi > 0 ? dpi : 96);
}

bool DeleteDC(Handle dc) {
  DcObj* d = dcOf(dc);
  if (!d) return false;
  // endPaint passes over printers, so an open document has to be ended here.
  if (d->kind == DcObj::Printer && d->inDoc) EndDoc(dc);
  endPaint(*d);
  // Done after endPaint, which still writes to the bitmap. Without it the bitmap would stay tied
  // to a dead handle and no other DC could select it. The bitmap itself remains for its owner to
  // delete.
  if (BitmapObj* b = bitmapOf(*d)) b->selectedIn = 0;
  objects().erase(dc);
  return true;
}

int SaveDC(Handle dc) {
  DcObj* d = dcOf(dc);
  if (!d) return 0;
  d->saved.push_back(d->st);
  if (d->kind == DcObj::Meta) record(*d, MetaRecord::SaveDC);
  // The number of saved states, 1 after the first save, is the level to hand to RestoreDC.
  return int(d->saved.size());
}

bool RestoreDC(Handle dc, int level) {
  DcObj* d = dcOf(dc);
  if (!d || d->saved.empty()) return false;
  const int n = int(d->saved.size());
  // With 3 levels saved, -1 gives 3 - 1 + 1 = 3, the latest, and -2 gives 2.
  const int target = level < 0 ? n + level + 1 : level;  // the level to return to
  if (target < 1 || target > n) return false;
  DcState st = d->saved[size_t(target - 1)];
  // The level returned to is dropped along with those above it: going back to 2 of 3 leaves one.
  d->saved.resize(size_t(target - 1));
  // As in SelectObject, the drawing is written back while the current bitmap is still selected;
  // then the mark moves to the bitmap that returns.
  if (st.bitmap != d->st.bitmap) {
    endPaint(*d);
    if (BitmapObj* b = bitmapOf(*d)) b->selectedIn = 0;
    if (BitmapObj* b = get<BitmapObj>(st.bitmap, OBJ_BITMAP)) b->selectedIn = dc;
  }
  d->st = st;
  ++d->clipVersion;
  // Recorded as a relative level: 2 out of 3 becomes 2 - 3 - 1 = -2.
  if (d->kind == DcObj::Meta) record(*d, MetaRecord::RestoreDC).a[0] = target - n - 1;
  return true;
}

int StartDoc(Handle dc, const QString& name) {
  DcObj* d = dcOf(dc);
  if (!d || d->kind != DcObj::Printer || d->inDoc) return 0;
  d->printer->setDocName(name);
  d->painter = std::make_unique<QPainter>();
  // begin() is called apart from the constructor so that a printer that cannot start is noticed
  // and the DC goes back to having no painter.
  if (!d->painter->begin(d->printer)) {
    d->painter.reset();
    return 0;
  }
  d->inDoc = true;
  d->pageHasContent = false;
  d->appliedClip = -1;
  return 1;
}

int StartPage(Handle dc) {
  DcObj* d = dcOf(dc);
  if (!d || d->kind != DcObj::Printer || !d->inDoc) return 0;
  // There is nothing to open: the first page begins with the painter, later ones in EndPage.
  return 1;
}

int EndPage(Handle dc) {
  DcObj* d = dcOf(dc);
  if (!d || d->kind != DcObj::Printer || !d->inDoc) return 0;
  // A page for which no painter was asked does not use up a sheet.
  if (d->pageHasContent) {
    d->printer->newPage();
    d->pageHasContent = false;
  }
  return 1;
}

int EndDoc(Handle dc) {
  DcObj* d = dcOf(dc);
  if (!d || d->kind != DcObj::Printer || !d->inDoc) return 0;
  d->painter->end();
  d->painter.reset();
  d->inDoc = false;
  return 1;
}

// Ends painting on the DCs so that target images and bitmaps hold what was drawn. Printer
// documents stay open, and the next drawing call opens a painter again.
void GdiFlush() {
  for (auto& [k, o] : objects())
    if (o->type == OBJ_DC) endPaint(*static_cast<DcObj*>(o.get()));
}

int GetDeviceCaps(Handle dc, int index) {
  DcObj* d = dcOf(dc);
  if (!d) return 0;
  // The answers for a DC without a size of its own, such as a metafile: a 1920 by 1080 screen at
  // 96 dots an inch.
  int w = 1920, h = 1080, dpi = 96, bits = 32, tech = DT_RASDISPLAY;
  int physW = 0, physH = 0, offX = 0, offY = 0;
  if (d->kind == DcObj::Image && d->target) {
    w = d->target->width(), h = d->target->height();
  } else if (d->kind == DcObj::Memory) {
    if (BitmapObj* b = bitmapOf(*d)) w = b->image.width(), h = b->image.height(), bits = b->bitsPerPixel;
  } else if (d->kind == DcObj::Printer) {
    tech = DT_RASPRINTER;
    dpi = d->printer->resolution();
    // The page is the printable area and the paper the whole sheet, so the offsets are the left
    // and top margins that cannot be printed.
    const QRect page = d->printer->pageRect(QPrinter::DevicePixel).toRect();
    const QRect paper = d->printer->paperRect(QPrinter::DevicePixel).toRect();
    w = page.width(), h = page.height();
    physW = paper.width(), physH = paper.height();
    offX = page.x() - paper.x(), offY = page.y() - paper.y();
  } else if (d->kind == DcObj::Meta) {
    tech = DT_METAFILE;
  }
  switch (index) {
    case TECHNOLOGY: return tech;
    case HORZRES: return w;
    case VERTRES: return h;
    // Pixels to millimetres: 1920 at 96 an inch is 1920 * 25.4 / 96 = 508.
    case HORZSIZE: return int(std::lround(w * 25.4 / dpi));
    case VERTSIZE: return int(std::lround(h * 25.4 / dpi));
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case BITSPIXEL: return bits;
    case PLANES: return 1;
    case NUMCOLORS: return bits == 1 ? 2 : -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case PHYSICALWIDTH: return physW ? physW : w;
    case PHYSICALHEIGHT: return physH ? physH : h;
    case PHYSICALOFFSETX: return offX;
    case PHYSICALOFFSETY: return offY;
    default: return 0;
  }
}

// ---------------------------------------------------------------- state

#define QLR_GDI_STATE(Name, Type, field, Op)                                   \
  Type Set##Name(Handle dc, Type v) {                                          \
    DcObj* d = dcOf(dc);                                                       \
    if (!d) return Type(0);                                                    \
    const Type old = d->st.field;                                              \
    d->st.field = v;                                                           \
    if (d->kind == DcObj::Meta) record(*d, MetaRecord::Op).a[0] = std::int32_t(v); \
    return old;                                                                \
  }                                                                            \
  Type Get##Name(Handle dc) {                                                  \
    DcObj* d = dcOf(dc);                                                       \
    return d ? d->st.field : Type(0);                                          \
  }

COLORREF SetTextColor(Handle dc, COLORREF v) {
  DcObj* d = dcOf(dc);
  // Failure needs a value of its own, since 0 is black.
  if (!d) return CLR_INVALID;
  const COLORREF old = d->st.textColour;
  d->st.textColour = v & 0xFFFFFF;
  if (d->kind == DcObj::Meta) record(*d, MetaRecord::SetTextColor).a[0] = std::int32_t(v & 0xFFFFFF);
  return old;
}
COLORREF GetTextColor(Handle dc) {
  DcObj* d = dcOf(dc);
  return d ? d->st.textColour : CLR_INVALID;
}
COLORREF SetBkColor(Handle dc, COLORREF v) {
  DcObj* d = dcOf(dc);
  if (!d) return CLR_INVALID;
  const COLORREF old = d->st.bkColour;
  d->st.bkColour = v & 0xFFFFFF;
  if (d->kind == DcObj::Meta) record(*d, MetaRecord::SetBkColor).a[0] = std::int32_t(v & 0xFFFFFF);
  return old;
}
COLORREF GetBkColor(Handle dc) {
  DcObj* d = dcOf(dc);
  return d ? d->st.bkColour : CLR_INVALID;
}
// Each of these lines defines a Set and Get pair. The setter stores the value as given, records it
// on a metafile DC and returns the former one; 0 is the answer for an unknown DC.
QLR_GDI_STATE(BkMode, int, bkMode, SetBkMode)
QLR_GDI_STATE(TextAlign, unsigned, textAlign, SetTextAlign)
QLR_GDI_STATE(ROP2, int, rop2, SetROP2)
#undef QLR_GDI_STATE

int SetPolyFillMode(Handle dc, int mode) {
  DcObj* d = dcOf(dc);
  if (!d || (mode != ALTERNATE && mode != WINDING)) return 0;
  const int old = d->st.polyFill;
  d->st.polyFill = mode;
  if (d->kind == DcObj::Meta) record(*d, MetaRecord::SetPolyFillMode).a[0] = mode;
  return old;
}

bool SetBrushOrgEx(Handle dc, int x, int y, POINT* previous) {
  DcObj* d = dcOf(dc);
  if (!d) return false;
  if (previous) *previous = d->st.brushOrg;
  // The painter learns of this at the next drawing call, through painterOf.
  d->st.brushOrg = POINT{x, y};
  if (d->kind == DcObj::Meta) {
    auto& r = record(*d, MetaRecord::SetBrushOrg);
    r.a[0] = x, r.a[1] = y;
  }
  return true;
}

// ---------------------------------------------------------------- drawing

bool MoveToEx(Handle dc, int x, int y, POINT* previous) {
  DcObj* d = dcOf(dc);
  if (!d) return false;
  if (previous) *previous = d->st.current;
  // Kept while recording as well, since LineTo works out the extent from it.
  d->st.current = POINT{x, y};
  if (d->kind == DcObj::Meta) {
    auto& r = record(*d, MetaRecord::MoveTo);
    r.a[0] = x, r.a[1] = y;
  }
  return true;
}

bool LineTo(Handle dc, int x, int y) {
  DcObj* d = dcOf(dc);
  if (!d) return false;
  const POINT from = d->st.current;
  // The position moves before any test that may stop the drawing, so the next line starts here
  // even if this one leaves no mark.
  d->st.current = POINT{x, y};
  if (d->kind == DcObj::Meta) {
    auto& r = record(*d, MetaRecord::LineTo);
    r.a[0] = x, r.a[1] = y;
    extendMeta(*d, QRect(QPoint(from.x, from.y), QPoint(x, y)), penPad(*d));
    return true;
  }
  Prepared pr = prepare(*d, false);
  if (!pr.p) return false;
  if (!pr.draw) return true;
  const QPoint pts[2] = {QPoint(from.x, from.y), QPoint(x, y)};
  if (pr.styled) {
    pr.p->setPen(pr.bkPen);
    pr.p->drawPolyline(pts, 2);
    pr.p->setPen(pr.pen);
  }
  pr.p->drawPolyline(pts, 2);
  return true;
}

namespace {
bool polyCommon(Handle dc, const POINT* points, int count, bool filled) {
  DcObj* d = dcOf(dc);
  if (!d || !points || count < 2) return false;
  if (d->kind == DcObj::Meta) {
    auto& r = record(*d, filled ? MetaRecord::Polygon : MetaRecord::Polyline);
    r.points.assign(points, points + count);
    int l = points[0].x, t = points[0].y, rr = l, b = t;
    for (int i = 1; i < count; ++i) {
      l = std::min(l, points[i].x), rr = std::max(rr, points[i].x);
      t = std::min(t, points[i].y), b = std::max(b, points[i].y);
    }
    extendMeta(*d, QRect(QPoint(l, t), QPoint(rr, b)), penPad(*d));
    return true;
  }
  Prepared pr = prepare(*d, filled);
  if (!pr.p) return false;
  if (!pr.draw) return true;
  auto& buf = pointBuffer(points, count);
  if (filled) {
    const Qt::FillRule rule = d->st.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    // Three passes: the fill without a pen, the outline solid in the background colour, then the
    // dashes. The brush is taken off after the first, since filling again would change the result
    // of an operation such as XOR.
    if (pr.styled) {
      pr.p->setPen(Qt::NoPen);
      pr.p->drawPolygon(buf.data(), count, rule);
      pr.p->setBrush(Qt::NoBrush);
      pr.p->setPen(pr.bkPen);
      pr.p->drawPolygon(buf.data(), count, rule);
      pr.p->setPen(pr.pen);
      pr.p->drawPolygon(buf.data(), count, rule);
    } else {
      pr.p->drawPolygon(buf.data(), count, rule);
    }
  } else {
    if (pr.styled) {
      pr.p->setPen(pr.bkPen);
      pr.p->drawPolyline(buf.data(), count);
      pr.p->setPen(pr.pen);
    }
    pr.p->drawPolyline(buf.data(), count);
  }
  return true;
}

bool boxCommon(Handle dc, int l, int t, int r, int b, bool ellipse) {
  DcObj* d = dcOf(dc);
  if (!d) return false;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (d->kind == DcObj::Meta) {
    auto& rec = record(*d, ellipse ? MetaRecord::Ellipse : MetaRecord::Rectangle);
    rec.a[0] = l, rec.a[1] = t, rec.a[2] = r, rec.a[3] = b;
    extendMeta(*d, rectOf(l, t, r, b), penPad(*d));
    return true;
  }
  // A box under two pixels wide or high draws nothing and still succeeds. Metafiles have recorded
  // it by now.
  if (r - l < 2 || b - t < 2) return true;
  Prepared pr = prepare(*d, true);
  if (!pr.p) return false;
  if (!pr.draw) return true;
  // A one-pixel outline covers one pixel more than the rectangle's width: l = 10, r = 20 gives
  // width 9 and an outline over x 10 to 19, so that r stays outside.
  const QRect box(l, t, r - l - 1, b - t - 1);
  if (pr.pen.style() == Qt::NoPen) {
    // Without a pen the filled area is one pixel smaller on the right and bottom.
    const QRect inner(l, t, r - l - 1, b - t - 1);
    if (ellipse)
      pr.p->drawEllipse(inner);
    else
      pr.p->fillRect(inner, pr.p->brush());
    return true;
  }
  // The first pass draws fill and gap colour together; the brush is then removed so that the
  // second adds only the dashes.
  if (pr.styled) {
    pr.p->setPen(pr.bkPen);
    ellipse ? pr.p->drawEllipse(box) : pr.p->drawRect(box);
    pr.p->setBrush(Qt::NoBrush);
    pr.p->setPen(pr.pen);
  }
  ellipse ? pr.p->drawEllipse(box) : pr.p->drawRect(box);
  return true;
}
}  // namespace

bool Polyline(Handle dc, const POINT* points, int count) { return polyCommon(dc, points, count, false); }
bool Polygon(Handle dc, const POINT* points, int count) { return polyCommon(dc, points, count, true); }

namespace {
// Several shapes in one call: a path of one closed or open figure a part.
bool polyPolyCommon(Handle dc, const POINT* points, const int* counts, int parts, bool filled) {
  DcObj* d = dcOf(dc);
  // Returns false for a metafile DC, so a recording has to take the parts one by one through
  // Polygon or Polyline.
  if (!d || !points || !counts || parts < 1 || d->kind == DcObj::Meta) return false;
  // Every count is checked before the first part is drawn, so a bad one leaves the picture
  // untouched.
  for (int i = 0; i < parts; ++i)
    if (counts[i] < 2) return false;
  Prepared pr = prepare(*d, filled);
  if (!pr.p) return false;
  if (!pr.draw) return true;
  // Each part drawn as its single call would draw it: the pixels where parts meet stay.
  const Qt::FillRule rule = d->st.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
  // The parts lie one after another: counts of 3 and 4 read points 0 to 2 and then 3 to 6.
  auto& buf = pointBuffer(points, std::accumulate(counts, counts + parts, 0));
  // Kept because the passes for a dashed pen take the brush off the painter; each part puts it
  // back.
  const QBrush brush = pr.p->brush();
  const QPoint* q = buf.data();
  // q moves past the part just drawn, so it must be stepped while i still names that part.
  for (int i = 0; i < parts; q += counts[i], ++i) {
    if (!pr.styled) {
      filled ? pr.p->drawPolygon(q, counts[i], rule) : pr.p->drawPolyline(q, counts[i]);
      continue;
    }
    if (filled) {
      pr.p->setBrush(brush);
      pr.p->setPen(Qt::NoPen);
      pr.p->drawPolygon(q, counts[i], rule);
      pr.p->setBrush(Qt::NoBrush);
    }
    pr.p->setPen(pr.bkPen);
    filled ? pr.p->drawPolygon(q, counts[i], rule) : pr.p->drawPolyline(q, counts[i]);
    pr.p->setPen(pr.pen);
    filled ? pr.p->drawPolygon(q, counts[i], rule) : pr.p->drawPolyline(q, counts[i]);
  }
  return true;
}
}  // namespace

bool PolyPolygon(Handle dc, const POINT* points, const int* counts, int polygons) {
  return polyPolyCommon(dc, points, counts, polygons, true);
}
bool PolyPolyline(Handle dc, const POINT* points, const int* counts, int polylines) {
  return polyPolyCommon(dc, points, counts, polylines, false);
}
bool Rectangle(Handle dc, int l, int t, int r, int b) { return boxCommon(dc, l, t, r, b, false); }
bool Ellipse(Handle dc, int l, int t, int r, int b) { return boxCommon(dc, l, t, r, b, true); }

bool FillRect(Handle dc, const RECT& rect, Handle brush) {
  DcObj* d = dcOf(dc);
  BrushObj* b = get<BrushObj>(brush, OBJ_BRUSH);
  if (!d || !b) return false;
  if (rect.right <= rect.left || rect.bottom <= rect.top) return true;
  if (d->kind == DcObj::Meta) {
    auto& r = record(*d, MetaRecord::FillRect);
    r.a[0] = rect.left, r.a[1] = rect.top, r.a[2] = rect.right, r.a[3] = rect.bottom;
    // Style in the low byte and hatch above it: style 2 with hatch 3 gives 2 + 3 * 256 = 770. The
    // brush is written out in full, as its handle may have no slot in this recording.
    r.a[4] = b->style | (b->hatch << 8);
    r.a[5] = std::int32_t(b->colour);
    extendMeta(*d, rectOf(rect.left, rect.top, rect.right, rect.bottom));
    return true;
  }
  QPainter* p = painterOf(*d);
  if (!p) return false;
  // The painter may still carry the raster operation of an earlier shape. FillRect does not follow
  // rop2, so the mode is reset.
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->fillRect(rectOf(rect.left, rect.top, rect.right, rect.bottom), makeQBrush(b, d->st, qcolour(b->colour), true));
  return true;
}

bool PatBlt(Handle dc, int x, int y, int w, int h, std::uint32_t rop) {
  DcObj* d = dcOf(dc);
  if (!d) return false;
  // A negative size reaches left or up from the point: x = 10, w = -4 becomes x = 6, w = 4 and
  // covers x 6 to 9.
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  if (d->kind == DcObj::Meta) {
    auto& r = record(*d, MetaRecord::PatBlt);
    r.a[0] = x, r.a[1] = y, r.a[2] = w, r.a[3] = h, r.a[4] = std::int32_t(rop);
    extendMeta(*d, QRect(x, y, w, h));
    return true;
  }
  QPainter* p = painterOf(*d);
  if (!p) return false;
  const QRect r(x, y, w, h);
  const BrushObj* b = get<BrushObj>(d->st.brush, OBJ_BRUSH);
  switch (rop) {
    case BLACKNESS: p->setCompositionMode(QPainter::CompositionMode_Source); p->fillRect(r, Qt::black); break;
    case WHITENESS: p->setCompositionMode(QPainter::CompositionMode_Source); p->fillRect(r, Qt::white); break;
    case DSTINVERT:
      // This mode looks only at the pixels already there, so the fill colour makes no difference.
      p->setCompositionMode(QPainter::RasterOp_NotDestination);
      p->fillRect(r, Qt::black);
      break;
    case PATCOPY:
      p->setCompositionMode(QPainter::CompositionMode_SourceOver);
      p->fillRect(r, makeQBrush(b, d->st, qcolour(b ? b->colour : 0), true));
      break;
    case PATINVERT:
      p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p->fillRect(r, makeQBrush(b, d->st, qcolour(b ? b->colour : 0), true));
      break;
    default: return false;
  }
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  return true;
}

COLORREF SetPixel(Handle dc, int x, int y, COLORREF colour) {
  DcObj* d = dcOf(dc);
  if (!d) return CLR_INVALID;
  colour &= 0xFFFFFF;
  if (d->kind == DcObj::Meta) {
    auto& r = record(*d, MetaRecord::SetPixel);
    r.a[0] = x, r.a[1] = y, r.a[2] = std::int32_t(colour);
    extendMeta(*d, QRect(x, y, 1, 1));
    return colour;
  }
  QPainter* p = painterOf(*d);
  if (!p) return CLR_INVALID;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->fillRect(QRect(x, y, 1, 1), qcolour(colour));
  return colour;
}

COLORREF GetPixel(Handle dc, int x, int y) {
  DcObj* d = dcOf(dc);
  if (!d || !isRasterKind(*d)) return CLR_INVALID;
  const QImage* img = nullptr;
  if (d->kind == DcObj::Image) {
    img = d->target;
  } else {
    // Only a working copy has to be written back. In the other cases the painter works directly on
    // the image read here and can stay open.
    if (d->onSurface) endPaint(*d);
    BitmapObj* b = bitmapOf(*d);
    img = b ? &b->image : nullptr;
  }
  if (!img || !img->valid(x, y)) return CLR_INVALID;
  const QRgb c = img->pixel(x, y);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

bool BitBlt(Handle dc, int x, int y, int w, int h, Handle source, int sx, int sy, std::uint32_t rop) {
  return StretchBlt(dc, x, y, w, h, source, sx, sy, w, h, rop);
}

bool StretchBlt(Handle dc, int x, int y, int w, int h, Handle source, int sx, int sy, int sw, int sh,
                std::uint32_t rop) {
  DcObj* d = dcOf(dc);
  if (!d) return false;
  // These operations use no source, so they are passed on before the source is looked up, and its
  // handle may be 0.
  if (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATCOPY || rop == PATINVERT)
    return PatBlt(dc, x, y, w, h, rop);
  DcObj* s = dcOf(source);
  if (!s || w == 0 || h == 0) return false;
  QImage img;
  if (!sourcePixels(*s, *d, sx, sy, (w < 0) != (sw < 0) ? -sw : sw, (h < 0) != (sh < 0) ? -sh : sh, img))
    return false;
  QRect target(std::min(x, x + w + (w < 0 ? 1 : 0)), std::min(y, y + h + (h < 0 ? 1 : 0)), std::abs(w), std::abs(h));
  return putImage(*d, target, img, rop);
}

bool TransparentBlt(Handle dc, int x, int y, int w, int h, Handle source, int sx, int sy, int sw, int sh,
                    COLORREF transparent) {
  DcObj* d = dcOf(dc);
  DcObj* s = dcOf(source);
  // Only positive sizes are accepted, so this call never mirrors.
  if (!d || !s || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
  QImage img;
  if (!sourcePixels(*s, *d, sx, sy, sw, sh, img)) return false;
  img = img.convertToFormat(QImage::Format_ARGB32);
  // The same picture keyed the same way gives the same image again, so that a printer's
  // document holds each symbol once instead of once a waypoint.
  static std::map<std::pair<std::size_t, QRgb>, QImage> masked;
  const auto cacheKey = std::make_pair(qHashBits(img.constBits(), size_t(img.sizeInBytes())) ^ size_t(img.width()) * 31u, transparent);
  const bool small = img.width() <= 256 && img.height() <= 256;
  auto hit = small ? masked.find(cacheKey) : masked.end();
  if (hit != masked.end() && hit->second.size() == img.size()) {
    img = hit->second;
  } else {
    // Only pixels that equal the key colour exactly become transparent, so the source must hold
    // that colour unblended.
    const QRgb key = qcolour(transparent).rgb();
    for (int yy = 0; yy < img.height(); ++yy) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(yy));
      for (int xx = 0; xx < img.width(); ++xx)
        if ((line[xx] | 0xFF000000u) == key) line[xx] = 0;
    }
    if (small) {
      // The store takes pictures of up to 256 by 256 and is emptied whole once it has passed 512
      // entries, which bounds its memory.
      if (masked.size() > 512) masked.clear();
      masked[cacheKey] = img;
    }
  }
  const QRect target(x, y, w, h);
  if (d->kind == DcObj::Meta) {
    auto& r = record(*d, MetaRecord::TransparentBlt);
    r.a[0] = x, r.a[1] = y, r.a[2] = w, r.a[3] = h, r.a[4] = std::int32_t(transparent & 0xFFFFFF);
    r.image = img;
    extendMeta(*d, target);
    return true;
  }
  QPainter* p = painterOf(*d);
  if (!p) return false;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->drawImage(target, img);
  return true;
}

// ---------------------------------------------------------------- text

bool TextOut(Handle dc, int x, int y, const char* text, int length) {
  if (length < 0) return false;
  return TextOutW(dc, x, y, textOfBytes(text, length));
}

bool TextOutW(Handle dc, int x, int y, const QString& s) {
  DcObj* d = dcOf(dc);
  if (!d) return false;
  // With TA_UPDATECP the x and y passed in are ignored: the text starts at the current position,
  // which then moves right by its width, so calls in a row continue one line.
  if (d->st.textAlign & TA_UPDATECP) x = d->st.current.x, y = d->st.current.y;
  double dx, dy, width;
  const QRectF box = textBox(*d, s, dx, dy, width);
  FontObj* f = get<FontObj>(d->st.font, OBJ_FONT);
  const int esc = f ? f->lf.lfEscapement : 0;
  if (d->st.textAlign & TA_UPDATECP) d->st.current.x += int(std::lround(width));
  if (d->kind == DcObj::Meta) {
    auto& r = record(*d, MetaRecord::TextOut);
    r.a[0] = x, r.a[1] = y;
    r.text = s;
    QTransform t;
    t.translate(x, y);
    // Escapement counts tenths of a degree anticlockwise, while Qt turns clockwise by degrees: 900
    // becomes -90, text running upwards. The box is turned about the reference point, so the
    // extent covers slanted text.
    t.rotate(-esc / 10.0);
    extendMeta(*d, t.mapRect(box).toAlignedRect());
    return true;
  }
  QPainter* p = painterOf(*d);
  if (!p) return false;
  if (s.isEmpty()) return true;
  // Pen, font, mode and transform belong to the shared painter and are put back afterwards. Moving
  // to the reference point first makes the rotation turn about it.
  p->save();
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->translate(x, y);
  if (esc) p->rotate(-esc / 10.0);
  if (d->st.bkMode == OPAQUE) p->fillRect(box, qcolour(d->st.bkColour));
  p->setFont(f ? f->font : QFont());
  p->setPen(qcolour(d->st.textColour));
  p->drawText(QPointF(dx, dy), s);
  p->restore();
  // restore() also puts back the painter's earlier clip state, so the DC's clip is marked as not
  // applied.
  d->appliedClip = -1;
  return true;
}

bool GetTextExtentPoint32(Handle dc, const char* text, int length, SIZE* size) {
  if (length < 0) return false;
  return GetTextExtentPoint32W(dc, textOfBytes(text, length), size);
}

bool GetTextExtentPoint32W(Handle dc, const QString& s, SIZE* size) {
  DcObj* d = dcOf(dc);
  if (!d || !size) return false;
  const QFont font = fontOf(*d);
  const QPaintDevice* dev = metricsDevice(*d);
  const QFontMetricsF fm = dev ? QFontMetricsF(font, dev) : QFontMetricsF(font);
  // The size is measured along the text's own line, so escapement does not enter into it, and the
  // height leaves out the leading between lines.
  size->cx = int(std::lround(fm.horizontalAdvance(s)));
  size->cy = int(std::lround(fm.ascent() + fm.descent()));
  return true;
}

bool GetTextMetrics(Handle dc, TEXTMETRIC* tm) {
  DcObj* d = dcOf(dc);
  if (!d || !tm) return false;
  const QFont font = fontOf(*d);
  const QPaintDevice* dev = metricsDevice(*d);
  const QFontMetricsF fm = dev ? QFontMetricsF(font, dev) : QFontMetricsF(font);
  tm->tmAscent = int(std::lround(fm.ascent()));
  tm->tmDescent = int(std::lround(fm.descent()));
  // A sum of rounded parts: ascent 11.5 and descent 3.5 give 12 + 4 = 16, where
  // GetTextExtentPoint32W rounds the sum to 15.
  tm->tmHeight = tm->tmAscent + tm->tmDescent;
  tm->tmInternalLeading = std::max(0, tm->tmHeight - font.pixelSize());
  tm->tmExternalLeading = int(std::lround(fm.leading()));
  tm->tmAveCharWidth = int(std::lround(fm.averageCharWidth()));
  tm->tmMaxCharWidth = int(std::lround(fm.maxWidth()));
  tm->tmWeight = font.weight();
  return true;
}

// ---------------------------------------------------------------- regions

namespace {
Handle newRegion(const QRegion& r) {
  auto o = std::make_unique<RegionObj>();
  o->region = r;
  return add(std::move(o));
}
}  // namespace

Handle CreateRectRgn(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  // Right and bottom stay outside: 0, 0, 10, 5 holds x 0 to 9 and y 0 to 4.
  return newRegion(QRegion(QRect(l, t, r - l, b - t)));
}

Handle CreateEllipticRgn(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return newRegion(QRegion(QRect(l, t, r - l, b - t), QRegion::Ellipse));
}

Handle CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count < 3) return 0;
  QPolygon poly;
  for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
  return newRegion(QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

int CombineRgn(Handle dst, Handle a, Handle b, int mode) {
  RegionObj* d = get<RegionObj>(dst, OBJ_REGION);
  RegionObj* ra = get<RegionObj>(a, OBJ_REGION);
  RegionObj* rb = get<RegionObj>(b, OBJ_REGION);
  // The destination must exist already, and b is needed except for RGN_COPY. The destination may
  // also be one of the sources, since the result is worked out before it is stored.
  if (!d || !ra || (mode != RGN_COPY && !rb)) return RGN_ERROR;
  switch (mode) {
    case RGN_AND: d->region = ra->region & rb->region; break;
    case RGN_OR: d->region = ra->region | rb->region; break;
    case RGN_XOR: d->region = ra->region ^ rb->region; break;
    case RGN_DIFF: d->region = ra->region - rb->region; break;
    case RGN_COPY: d->region = ra->region; break;
    default: return RGN_ERROR;
  }
  return regionType(d->region);
}

int OffsetRgn(Handle h, int dx, int dy) {
  RegionObj* r = get<RegionObj>(h, OBJ_REGION);
  if (!r) return RGN_ERROR;
  r->region.translate(dx, dy);
  return regionType(r->region);
}

bool PtInRegion(Handle h, int x, int y) {
  RegionObj* r = get<RegionObj>(h, OBJ_REGION);
  return r && r->region.contains(QPoint(x, y));
}

int GetRgnBox(Handle h, RECT* box) {
  RegionObj* r = get<RegionObj>(h, OBJ_REGION);
  if (!r || !box) return RGN_ERROR;
  const QRect b = r->region.boundingRect();
  *box = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
  return regionType(r->region);
}

bool FillRgn(Handle dc, Handle region, Handle brush) {
  RegionObj* r = get<RegionObj>(region, OBJ_REGION);
  if (!r || !dcOf(dc)) return false;
  // The rectangles of a QRegion do not overlap, so no pixel is filled twice. The first failure
  // ends the loop, and a metafile gets one record a rectangle.
  for (const QRect& q : r->region)
    if (!FillRect(dc, RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()}, brush)) return false;
  return true;
}

int SelectClipRgn(Handle dc, Handle region) {
  DcObj* d = dcOf(dc);
  if (!d) return RGN_ERROR;
  // No region means no clip at all, which is not the same as an empty region.
  if (!region) {
    setClip(*d, false, QRegion());
    if (d->kind == DcObj::Meta) record(*d, MetaRecord::ClipRegion).hasRegion = false;
    return SIMPLEREGION;
  }
  RegionObj* r = get<RegionObj>(region, OBJ_REGION);
  if (!r) return RGN_ERROR;
  // The DC keeps its own copy, so moving or deleting the region later does not change the clip.
  setClip(*d, true, r->region);
  if (d->kind == DcObj::Meta) {
    auto& rec = record(*d, MetaRecord::ClipRegion);
    rec.hasRegion = true;
    rec.region = r->region;
  }
  return regionType(r->region);
}

int IntersectClipRect(Handle dc, int l, int t, int r, int b) {
  DcObj* d = dcOf(dc);
  if (!d) return RGN_ERROR;
  // Without a clip the whole surface is the start. An empty result is still a clip, not the
  // absence of one.
  const QRegion base = d->st.hasClip ? d->st.clip : QRegion(deviceRect(*d));
  setClip(*d, true, base & QRegion(QRect(l, t, r - l, b - t)));
  if (d->kind == DcObj::Meta) {
    auto& rec = record(*d, MetaRecord::IntersectClip);
    rec.a[0] = l, rec.a[1] = t, rec.a[2] = r, rec.a[3] = b;
  }
  return regionType(d->st.clip);
}

int ExcludeClipRect(Handle dc, int l, int t, int r, int b) {
  DcObj* d = dcOf(dc);
  if (!d) return RGN_ERROR;
  const QRegion base = d->st.hasClip ? d->st.clip : QRegion(deviceRect(*d));
  // With no clip on a 100 by 50 image, excluding 0, 0, 20, 50 leaves one rectangle and
  // SIMPLEREGION; a hole in the middle gives COMPLEXREGION.
  setClip(*d, true, base - QRegion(QRect(l, t, r - l, b - t)));
  if (d->kind == DcObj::Meta) {
    auto& rec = record(*d, MetaRecord::ExcludeClip);
    rec.a[0] = l, rec.a[1] = t, rec.a[2] = r, rec.a[3] = b;
  }
  return regionType(d->st.clip);
}

int GetClipBox(Handle dc, RECT* box) {
  DcObj* d = dcOf(dc);
  if (!d || !box) return RGN_ERROR;
  // A clip set by SelectClipRgn is not cut to the surface, so this box may reach beyond it.
  const QRect b = d->st.hasClip ? d->st.clip.boundingRect() : deviceRect(*d);
  *box = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
  return d->st.hasClip ? regionType(d->st.clip) : SIMPLEREGION;
}

}  // namespace gdi
