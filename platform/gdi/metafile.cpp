// Playback of recorded metafiles and the writers of placeable WMF and EMF files.

#include "platform/gdi/gdi_internal.h"

#include "platform/ansi.h"
#include "platform/atomic_file.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>

namespace gdi {
using namespace detail;

// The typed lookup yields null for an unknown handle as well as for one of another object type, so
// both end in false before anything is drawn. Once the two handles check out the result is true,
// whatever the single drawing calls return.
bool PlayMetaFile(Handle dc, Handle h) {
  MetaFileObj* mf = get<MetaFileObj>(h, OBJ_METAFILE);
  if (!mf || !dcOf(dc)) return false;
  detail::play(dc, *mf);
  return true;
}

namespace detail {

// Records name their objects by slot number. The made vector turns a slot into the handle created
// during this playback, so one recording can be played repeatedly, each time with fresh objects.
void play(Handle dc, const MetaFileObj& meta) {
  const MetaFileObj* mf = &meta;
  const int level = SaveDC(dc);
  std::vector<Handle> made(size_t(mf->slotCount), 0);
  // Yields 0 for a number outside the table and for a slot whose create record has not run yet.
  auto slot = [&](int i) { return i >= 0 && i < int(made.size()) ? made[size_t(i)] : 0; };
  for (const MetaRecord& r : mf->records) {
    const auto* a = r.a;
    switch (r.op) {
      case MetaRecord::CreatePen:
        if (a[0] >= 0 && a[0] < int(made.size())) made[size_t(a[0])] = CreatePen(a[1], a[2], COLORREF(a[3]));
        break;
      case MetaRecord::CreateBrush:
        if (a[0] < 0 || a[0] >= int(made.size())) break;
        // The values are slot, style, colour, hatch, while CreateHatchBrush wants the hatch first.
        // Styles other than hatched and null come out as a solid brush.
        made[size_t(a[0])] = a[1] == BS_HATCHED ? CreateHatchBrush(a[3], COLORREF(a[2]))
                              : a[1] == BS_NULL  ? GetStockObject(NULL_BRUSH)
                                                 : CreateSolidBrush(COLORREF(a[2]));
        break;
      case MetaRecord::CreateFont:
        if (a[0] >= 0 && a[0] < int(made.size())) made[size_t(a[0])] = CreateFontIndirect(r.lf);
        break;
      case MetaRecord::Select: SelectObject(dc, slot(a[0])); break;
      case MetaRecord::SelectStock: SelectObject(dc, GetStockObject(a[0])); break;
      case MetaRecord::Delete: break;  // all are deleted after the playback
      case MetaRecord::SetTextColor: SetTextColor(dc, COLORREF(a[0])); break;
      case MetaRecord::SetBkColor: SetBkColor(dc, COLORREF(a[0])); break;
      case MetaRecord::SetBkMode: SetBkMode(dc, a[0]); break;
      case MetaRecord::SetTextAlign: SetTextAlign(dc, unsigned(a[0])); break;
      case MetaRecord::SetROP2: SetROP2(dc, a[0]); break;
      case MetaRecord::SetPolyFillMode: SetPolyFillMode(dc, a[0]); break;
      case MetaRecord::SetBrushOrg: SetBrushOrgEx(dc, a[0], a[1], nullptr); break;
      case MetaRecord::MoveTo: MoveToEx(dc, a[0], a[1], nullptr); break;
      case MetaRecord::LineTo: LineTo(dc, a[0], a[1]); break;
      case MetaRecord::Polyline: Polyline(dc, r.points.data(), int(r.points.size())); break;
      case MetaRecord::Polygon: Polygon(dc, r.points.data(), int(r.points.size())); break;
      case MetaRecord::Rectangle: Rectangle(dc, a[0], a[1], a[2], a[3]); break;
      case MetaRecord::Ellipse: Ellipse(dc, a[0], a[1], a[2], a[3]); break;
      case MetaRecord::TextOut: TextOutW(dc, a[0], a[1], r.text); break;
      case MetaRecord::SetPixel: SetPixel(dc, a[0], a[1], COLORREF(a[2])); break;
      case MetaRecord::FillRect: {
        // One integer carries two values: the style in the low 8 bits and the hatch above them.
        // For hatch 3 with style 2 the recorded value is 3 * 256 + 2 = 770, and 770 & 255 gives 2
        // while 770 >> 8 gives 3.
        const int style = a[4] & 255, hatch = a[4] >> 8;
        // A brush is made even for BS_NULL, where just the fill is skipped, so the DeleteObject
        // below has a handle to release on both paths.
        const Handle b = style == BS_HATCHED ? CreateHatchBrush(hatch, COLORREF(a[5])) : CreateSolidBrush(COLORREF(a[5]));
        if (style != BS_NULL) FillRect(dc, RECT{a[0], a[1], a[2], a[3]}, b);
        DeleteObject(b);
        break;
      }
      case MetaRecord::PatBlt: PatBlt(dc, a[0], a[1], a[2], a[3], std::uint32_t(a[4])); break;
      case MetaRecord::StretchBlt:
      case MetaRecord::TransparentBlt: {
        // The blit functions read from a device context, so the recorded image goes into a
        // temporary bitmap selected into a memory one. The source rectangle is the whole image.
        // The fifth value is a raster operation for StretchBlt but the transparent colour for
        // TransparentBlt.
        const Handle mem = CreateCompatibleDC(0);
        const Handle bmp = CreateBitmapFromImage(r.image);
        const Handle old = SelectObject(mem, bmp);
        if (r.op == MetaRecord::StretchBlt)
          StretchBlt(dc, a[0], a[1], a[2], a[3], mem, 0, 0, r.image.width(), r.image.height(), std::uint32_t(a[4]));
        else
          TransparentBlt(dc, a[0], a[1], a[2], a[3], mem, 0, 0, r.image.width(), r.image.height(), COLORREF(a[4]));
        // The bitmap has to leave the memory context before it is deleted, hence the order:
        // reselect the old one, delete the bitmap, delete the context.
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
        break;
      }
      case MetaRecord::ClipRegion: {
        // Selecting region 0 removes the clip altogether, which is different from clipping to an
        // empty region.
        if (!r.hasRegion) {
          SelectClipRgn(dc, 0);
        } else {
          const QRect b = r.region.boundingRect();
          // The right edge is left + width because QRect::right() is one less: for left 10 and
          // width 20 it returns 29, while the region call takes the exclusive edge 30.
          const Handle rg = CreateRectRgn(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
          // The rectangle just created serves as a handle to hold a region; its content is
          // replaced here by the recorded shape, which may consist of many rectangles.
          get<RegionObj>(rg, OBJ_REGION)->region = r.region;
          SelectClipRgn(dc, rg);
          DeleteObject(rg);
        }
        break;
      }
      case MetaRecord::IntersectClip: IntersectClipRect(dc, a[0], a[1], a[2], a[3]); break;
      case MetaRecord::ExcludeClip: ExcludeClipRect(dc, a[0], a[1], a[2], a[3]); break;
      case MetaRecord::SaveDC: SaveDC(dc); break;
      case MetaRecord::RestoreDC: RestoreDC(dc, a[0]); break;
    }
  }
  // Going back to the level taken at the start also drops saves that the records left open. It
  // comes before the deletions so that the objects made here are no longer selected when they go.
  RestoreDC(dc, level);
  for (Handle o : made)
    if (o) DeleteObject(o);
}

}  // namespace detail

namespace {

// Little-endian output in 16-bit words (WMF) or bytes (EMF).
struct Out {
  QByteArray bytes;
  void u8(std::uint8_t v) { bytes.append(char(v)); }
  // The low byte goes first: 0x1234 is stored as 34 12. The wider writers are built on this one,
  // so the byte order does not depend on the machine.
  void u16(std::uint16_t v) {
    u8(std::uint8_t(v & 255));
    u8(std::uint8_t(v >> 8));
  }
  // Values beyond 16 bits stop at the limit instead of wrapping: 40000 becomes 32767, where a
  // plain cast would give -25536 and throw the point to the other side of the picture.
  void i16(int v) { u16(std::uint16_t(std::int16_t(std::clamp(v, -32768, 32767)))); }
  void u32(std::uint32_t v) {
    u16(std::uint16_t(v & 0xFFFF));
    u16(std::uint16_t(v >> 16));
  }
  void i32(std::int32_t v) { u32(std::uint32_t(v)); }
  // Copies the bit pattern, not the numeric value: 1.0f goes out as 0x3F800000. A cast to an
  // integer would write 1.
  void f32(float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    u32(v);
  }
  void raw(const QByteArray& b) { bytes.append(b); }
  // Alignment counts from the start of this buffer. That suits record bodies, since the 8-byte EMF
  // record header placed in front keeps a multiple of 4 a multiple of 4.
  void pad(int align) {
    while (bytes.size() % align) u8(0);
  }
  // Overwrites four bytes in place and does not grow the buffer, so at + 4 must not exceed what
  // has already been written.
  void put32(qsizetype at, std::uint32_t v) { qToLittleEndian(v, bytes.data() + at); }
};

// A packed DIB (BITMAPINFOHEADER, no palette, 24-bit bottom-up rows).
QByteArray packedDib(const QImage& src, bool withHeader, QByteArray* bitsOut = nullptr) {
  // With one known 32-bit format the loop below can read the pixels as QRgb, whatever depth the
  // source had.
  const QImage img = src.convertToFormat(QImage::Format_RGB32);
  const int w = img.width(), h = img.height();
  // Rows are padded to a multiple of 4 bytes. Width 5 needs 15 bytes, and (15 + 3) / 4 * 4 makes
  // 16.
  const int stride = ((w * 3 + 3) / 4) * 4;
  Out o;
  o.u32(40);
  o.i32(w);
  o.i32(h);
  o.u16(1);
  o.u16(24);
  o.u32(0);
  o.u32(std::uint32_t(stride * h));
  o.i32(3780);
  o.i32(3780);
  o.u32(0);
  o.u32(0);
  QByteArray bits;
  bits.reserve(stride * h);
  // The positive height in the header announces bottom-up rows, so the last image row is written
  // first. Pixels go out blue, green, red. Since earlier rows are complete, the total size modulo
  // 4 tells how much padding the current row still needs.
  for (int y = h - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      bits.append(char(qBlue(line[x])));
      bits.append(char(qGreen(line[x])));
      bits.append(char(qRed(line[x])));
    }
    while ((bits.size() % 4) != 0 && (bits.size() % stride) != 0) bits.append('\0');
  }
  bits.resize(stride * h, '\0');
  // WMF wants header and pixels in one block, EMF stores them apart and refers to them by offset.
  // The caller picks through withHeader and bitsOut; the returned bytes hold at least the header.
  if (bitsOut) *bitsOut = bits;
  if (withHeader) o.raw(bits);
  return o.bytes;
}

// The two images of a transparent blit: a mask (white where transparent) and the
// picture with its transparent pixels black, for AND then OR.
void transparentPair(const QImage& img, QImage& mask, QImage& picture) {
  // AND with white keeps the destination and OR with black leaves it so; AND with black clears it
  // and OR then puts the picture there. Over 0x336699 a transparent pixel gives 0x336699 again, an
  // opaque red one gives 0xFF0000.
  mask = QImage(img.size(), QImage::Format_RGB32);
  picture = QImage(img.size(), QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y);
      // Just alpha 0 counts as transparent. A partly transparent pixel is drawn at full strength,
      // because the two raster operations cannot blend.
      const bool clear = qAlpha(c) == 0;
      mask.setPixel(x, y, clear ? 0xFFFFFFFFu : 0xFF000000u);
      picture.setPixel(x, y, clear ? 0xFF000000u : (c | 0xFF000000u));
    }
}

// Object tables of the two formats give each new object the lowest free index.
struct ObjectTable {
  // This vector grows but does not shrink, so its size is the largest number of indices in use at
  // one time. Both writers put that size into their header.
  std::vector<bool> used;
  std::vector<int> indexOfSlot;
  // Taken flags {yes, no, yes} give index 1; with all taken a new index is added at the end. WMF
  // create records carry no index, so a reader numbers objects by this same rule and the two must
  // stay in step.
  int take() {
    for (size_t i = 0; i < used.size(); ++i)
      if (!used[i]) {
        used[i] = true;
        return int(i);
      }
    used.push_back(true);
    return int(used.size() - 1);
  }
  void release(int i) {
    if (i >= 0 && i < int(used.size())) used[size_t(i)] = false;
  }
  // Maps a recorded slot to its index in the written file, -1 meaning no object. The reference is
  // into a vector that may grow, so it must not be held across a call with a higher slot.
  int& slot(int s) {
    if (s >= int(indexOfSlot.size())) indexOfSlot.resize(size_t(s) + 1, -1);
    return indexOfSlot[size_t(s)];
  }
};

// Stock objects as created objects (the files know no stock objects of their own in WMF).
void stockDesc(int index, int& kind, int& style, COLORREF& colour) {
  // The zeros double as real values: style 0 is a solid pen or brush and colour 0 is black, which
  // is why the black cases set nothing but the kind. An index not listed is taken for a font.
  kind = 0, style = 0, colour = 0;
  switch (index) {
    case WHITE_BRUSH: kind = OBJ_BRUSH, colour = RGB(255, 255, 255); break;
    case LTGRAY_BRUSH: kind = OBJ_BRUSH, colour = RGB(192, 192, 192); break;
    case GRAY_BRUSH: kind = OBJ_BRUSH, colour = RGB(128, 128, 128); break;
    case DKGRAY_BRUSH: kind = OBJ_BRUSH, colour = RGB(64, 64, 64); break;
    case BLACK_BRUSH: kind = OBJ_BRUSH; break;
    case NULL_BRUSH: kind = OBJ_BRUSH, style = BS_NULL; break;
    case WHITE_PEN: kind = OBJ_PEN, colour = RGB(255, 255, 255); break;
    case BLACK_PEN: kind = OBJ_PEN; break;
    case NULL_PEN: kind = OBJ_PEN, style = PS_NULL; break;
    default: kind = OBJ_FONT; break;
  }
}

// ---------------------------------------------------------------- WMF

struct WmfWriter {
  // Holds the records alone. The headers in front need the total size, the largest record and the
  // object count, so writeWmf puts them together afterwards.
  Out o;
  // Counted in 16-bit words. Three is the size of a record without parameters, such as the one
  // that ends the file.
  std::uint32_t maxRecord = 3;
  ObjectTable table;
  int stockPen = -1, stockBrush = -1, stockFont = -1;  // table indices of stock stand-ins
  // Indices of the objects now selected, -1 while none has been. They decide what endClip selects
  // again and which objects a Delete must leave alone.
  int selPen = -1, selBrush = -1, selFont = -1;
  // The state a clip reset has to bring back after restoring the saved DC.
  std::uint32_t textColour = 0, bkColour = 0xFFFFFF;
  int bkMode = OPAQUE, align = 0, rop = R2_COPYPEN, fill = ALTERNATE, curX = 0, curY = 0;
  // True while a saved DC written by saveForClip is still waiting for its restore.
  bool clipSaved = false;

  // The size is in words and includes the size field (2 words) and the function number (1): a move
  // with two parameters makes 3 + 2 = 5. The parameters must have an even number of bytes, or the
  // size comes out short and the reader loses its place.
  void rec(std::uint16_t fn, const QByteArray& params) {
    const std::uint32_t words = 3 + std::uint32_t(params.size() / 2);
    maxRecord = std::max(maxRecord, words);
    o.u32(words);
    o.u16(fn);
    o.raw(params);
  }
  // WMF stores parameters in reverse order of the drawing call, so callers list them last to
  // first, for example y before x.
  static QByteArray words(std::initializer_list<int> v) {
    Out p;
    for (int x : v) p.i16(x);
    return p.bytes;
  }
  // The record says nothing about the index. It follows from the order of creates and deletes, so
  // take() has to be called once for each create record written. The width is stored as a point
  // whose second coordinate is unused.
  int createPen(int style, int width, COLORREF c) {
    Out p;
    p.u16(std::uint16_t(style));
    p.i16(width);
    p.i16(0);
    p.u32(c);
    rec(0x02FA, p.bytes);
    return table.take();
  }
  int createBrush(int style, COLORREF c, int hatch) {
    Out p;
    p.u16(std::uint16_t(style));
    p.u32(c);
    p.u16(std::uint16_t(hatch));
    rec(0x02FC, p.bytes);
    return table.take();
  }
  int createFont(const LOGFONT& lf) {
    Out p;
    p.i16(lf.lfHeight);
    p.i16(lf.lfWidth);
    p.i16(lf.lfEscapement);
    p.i16(lf.lfOrientation);
    p.i16(lf.lfWeight);
    for (std::uint8_t b : {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision,
                           lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily})
      p.u8(b);
    // At most 31 characters are taken and the rest of the 32 bytes is zero, so the name stays
    // terminated even when the source fills its array.
    QByteArray face(lf.lfFaceName, int(strnlen(lf.lfFaceName, 31)));
    face.resize(32, '\0');
    p.raw(face);
    rec(0x02FB, p.bytes);
    return table.take();
  }
  void select(int index) { rec(0x012D, words({index})); }
  // Frees the index along with the record, so the next create gets it again, just as the reader
  // will assign it.
  void remove(int index) {
    rec(0x01F0, words({index}));
    table.release(index);
  }
  // Reversed parameters again: source height and width, source origin 0,0, then destination
  // height, width, y and x. The packed image follows directly, with no offset pointing to it.
  void stretchDib(QRect dst, const QImage& img, std::uint32_t rop) {
    Out p;
    p.u32(rop);
    p.u16(0);  // DIB_RGB_COLORS
    p.i16(img.height());
    p.i16(img.width());
    p.i16(0);
    p.i16(0);
    p.i16(dst.height());
    p.i16(dst.width());
    p.i16(dst.y());
    p.i16(dst.x());
    p.raw(packedDib(img, true));
    rec(0x0F43, p.bytes);
  }
  void rect4(std::uint16_t fn, int l, int t, int r, int b) { rec(fn, words({b, r, t, l})); }
  void colour(std::uint16_t fn, std::uint32_t c) {
    Out p;
    p.u32(c);
    rec(fn, p.bytes);
  }
  // WMF cannot select "no clipping": the DC is saved before the first clip and restored
  // to end it, and what changed since is set again.
  void saveForClip() {
    // Further clips join the saved state already open, so one restore ends them all.
    if (clipSaved) return;
    rec(0x001E, QByteArray());
    clipSaved = true;
  }
  void endClip() {
    if (!clipSaved) return;
    // -1 means the most recently saved state. It brings back the objects and settings from the
    // time of the save, so all that the writer tracks is written out again below; otherwise later
    // drawing would use old pens, colours or positions.
    rec(0x0127, words({-1}));
    clipSaved = false;
    for (int idx : {selPen, selBrush, selFont})
      if (idx >= 0) select(idx);
    colour(0x0209, textColour);
    colour(0x0201, bkColour);
    rec(0x0102, words({bkMode, 0}));
    rec(0x012E, words({align, 0}));
    rec(0x0104, words({rop, 0}));
    rec(0x0106, words({fill, 0}));
    rec(0x0214, words({curY, curX}));
  }
};

}  // namespace

namespace detail {

bool writeWmf(const MetaFileObj& mf, const QString& path, RECT bounds, int inch) {
  WmfWriter w;
  // Window origin and extent: the bounds in recorded units.
  w.rec(0x020B, WmfWriter::words({bounds.top, bounds.left}));
  // The extent is height first, then width: bounds 0, 0, 800, 600 give 600, 800.
  w.rec(0x020C, WmfWriter::words({bounds.bottom - bounds.top, bounds.right - bounds.left}));
  auto stockIn = [&](int index) {
    int kind, style;
    COLORREF colour;
    stockDesc(index, kind, style, colour);
    int& held = kind == OBJ_PEN ? w.stockPen : kind == OBJ_BRUSH ? w.stockBrush : w.stockFont;
    const int idx = kind == OBJ_PEN     ? w.createPen(style, 1, colour)
                    : kind == OBJ_BRUSH ? w.createBrush(style, colour, 0)
                                        : w.createFont(LOGFONT{-16, 0, 0, 0, 700});
    w.select(idx);
    if (held >= 0) w.remove(held);
    held = idx;
    if (kind == OBJ_PEN) w.selPen = idx;
    if (kind == OBJ_BRUSH) w.selBrush = idx;
    if (kind == OBJ_FONT) w.selFont = idx;
  };
  // A Select record has just the slot number, and the kind is needed to know whether the pen,
  // brush or font changes. Slot numbers must lie below slotCount, which sizes this table.
  std::vector<int> kindOfSlot(size_t(mf.slotCount), 0);
  for (const MetaRecord& r : mf.records) {
    const auto* a = r.a;
    switch (r.op) {
      case MetaRecord::CreatePen:
        // Creating changes the table's used flags but not the slot vector, so the reference on the
        // left stays valid during the call.
        w.table.slot(a[0]) = w.createPen(a[1], a[2], COLORREF(a[3]));
        kindOfSlot[size_t(a[0])] = OBJ_PEN;
        break;
      case MetaRecord::CreateBrush:
        w.table.slot(a[0]) = w.createBrush(a[1], COLORREF(a[2]), a[3]);
        kindOfSlot[size_t(a[0])] = OBJ_BRUSH;
        break;
      case MetaRecord::CreateFont:
        w.table.slot(a[0]) = w.createFont(r.lf);
        kindOfSlot[size_t(a[0])] = OBJ_FONT;
        break;
      case MetaRecord::Select: {
        const int idx = w.table.slot(a[0]);
        // The slot was deleted or not created yet; there is no index to select.
        if (idx < 0) break;
        w.select(idx);
        const int kind = kindOfSlot[size_t(a[0])];
        int& held = kind == OBJ_PEN ? w.stockPen : kind == OBJ_BRUSH ? w.stockBrush : w.stockFont;
        if (held >= 0) {
          w.remove(held);
          held = -1;
        }
        if (kind == OBJ_PEN) w.selPen = idx;
        if (kind == OBJ_BRUSH) w.selBrush = idx;
        if (kind == OBJ_FONT) w.selFont = idx;
        break;
      }
      case MetaRecord::SelectStock: stockIn(a[0]); break;
      case MetaRecord::Delete: {
        int& idx = w.table.slot(a[0]);
        // An object still selected gets no delete record and keeps its index taken, so the
        // numbering stays in step with the reader. The slot is cleared either way, and later
        // selects of it are ignored.
        if (idx >= 0 && idx != w.selPen && idx != w.selBrush && idx != w.selFont) w.remove(idx);
        idx = -1;
        break;
      }
      // The value is remembered as well as written, here and in the settings below, so that
      // endClip can set it again.
      case MetaRecord::SetTextColor: w.colour(0x0209, w.textColour = std::uint32_t(a[0])); break;
      case MetaRecord::SetBkColor: w.colour(0x0201, w.bkColour = std::uint32_t(a[0])); break;
      case MetaRecord::SetBkMode: w.rec(0x0102, WmfWriter::words({w.bkMode = a[0], 0})); break;
      case MetaRecord::SetTextAlign: w.rec(0x012E, WmfWriter::words({w.align = a[0], 0})); break;
      case MetaRecord::SetROP2: w.rec(0x0104, WmfWriter::words({w.rop = a[0], 0})); break;
      case MetaRecord::SetPolyFillMode: w.rec(0x0106, WmfWriter::words({w.fill = a[0], 0})); break;
      // The brush origin is left out of this format; writeEmf does write it.
      case MetaRecord::SetBrushOrg: break;
      case MetaRecord::MoveTo:
        w.curX = a[0], w.curY = a[1];
        w.rec(0x0214, WmfWriter::words({a[1], a[0]}));
        break;
      case MetaRecord::LineTo:
        w.curX = a[0], w.curY = a[1];
        w.rec(0x0213, WmfWriter::words({a[1], a[0]}));
        break;
      case MetaRecord::Polyline:
      case MetaRecord::Polygon: {
        // A record holds at most 32767 points: long polylines go in overlapping pieces.
        const int n = int(r.points.size());
        const bool polygon = r.op == MetaRecord::Polygon;
        const int piece = polygon ? 32767 : 16000;
        // Pieces share their end point so that no segment is lost: 40000 points give 0 to 16000,
        // 16000 to 32000 and 32000 to 39999. A list of fewer than two points writes nothing. A
        // polygon stays one record, since pieces would each be closed and filled separately.
        for (int start = 0; start < n - 1; start += piece) {
          const int stop = std::min(n, start + piece + 1);
          Out p;
          p.i16(stop - start);
          for (int i = start; i < stop; ++i) {
            p.i16(r.points[size_t(i)].x);
            p.i16(r.points[size_t(i)].y);
          }
          w.rec(polygon ? 0x0324 : 0x0325, p.bytes);
          if (polygon) break;
        }
        break;
      }
      case MetaRecord::Rectangle: w.rect4(0x041B, a[0], a[1], a[2], a[3]); break;
      case MetaRecord::Ellipse: w.rect4(0x0418, a[0], a[1], a[2], a[3]); break;
      case MetaRecord::TextOut: {
        QByteArray text = ansi::fromUnicode(r.text).left(32000);
        Out p;
        // The count is written before the padding: "abc" is stored with count 3 and 4 bytes,
        // because records consist of whole words. Cutting at 32000 bytes keeps the count within 16
        // bits.
        p.i16(int(text.size()));
        if (text.size() % 2) text.append('\0');
        p.raw(text);
        p.i16(a[1]);
        p.i16(a[0]);
        w.rec(0x0521, p.bytes);
        break;
      }
      case MetaRecord::SetPixel: {
        Out p;
        p.u32(std::uint32_t(a[2]));
        p.i16(a[1]);
        p.i16(a[0]);
        w.rec(0x041F, p.bytes);
        break;
      }
      case MetaRecord::FillRect: {
        const int style = a[4] & 255;
        if (style == BS_NULL) break;
        // The fill is a pattern blit with a temporary brush. The recorded right and bottom become
        // sizes: 10, 20, 110, 70 gives width 100 and height 50.
        const int idx = w.createBrush(style, COLORREF(a[5]), a[4] >> 8);
        w.select(idx);
        Out p;
        p.u32(PATCOPY);
        p.i16(a[3] - a[1]);
        p.i16(a[2] - a[0]);
        p.i16(a[1]);
        p.i16(a[0]);
        w.rec(0x061D, p.bytes);
        // The former brush comes back before the temporary one is deleted, and the freed index can
        // serve the next create.
        if (w.selBrush >= 0) w.select(w.selBrush);
        w.remove(idx);
        break;
      }
      case MetaRecord::PatBlt: {
        Out p;
        // Unlike FillRect, this record already holds width and height, so they are written without
        // subtraction.
        p.u32(std::uint32_t(a[4]));
        p.i16(a[3]);
        p.i16(a[2]);
        p.i16(a[1]);
        p.i16(a[0]);
        w.rec(0x061D, p.bytes);
        break;
      }
      case MetaRecord::StretchBlt: w.stretchDib(QRect(a[0], a[1], a[2], a[3]), r.image, std::uint32_t(a[4])); break;
      case MetaRecord::TransparentBlt: {
        QImage mask, picture;
        transparentPair(r.image, mask, picture);
        const QRect dst(a[0], a[1], a[2], a[3]);
        // The order matters: the mask first clears the opaque pixels, then the picture is added.
        // The other way round the mask would wipe out the picture. Transparency comes from the
        // image's alpha; the recorded colour is not used.
        w.stretchDib(dst, mask, SRCAND);
        w.stretchDib(dst, picture, SRCPAINT);
        break;
      }
      case MetaRecord::ClipRegion:
        // A new clip replaces the old one; a complex region clips to its bounds.
        w.endClip();
        // With the old clip ended, intersecting with the bounds amounts to setting a new clip.
        // Without a region there is nothing more to do, as no clip is what was asked for.
        if (r.hasRegion) {
          w.saveForClip();
          const QRect b = r.region.boundingRect();
          w.rect4(0x0416, b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
        }
        break;
      case MetaRecord::IntersectClip:
        w.saveForClip();
        w.rect4(0x0416, a[0], a[1], a[2], a[3]);
        break;
      case MetaRecord::ExcludeClip:
        w.saveForClip();
        w.rect4(0x0415, a[0], a[1], a[2], a[3]);
        break;
      case MetaRecord::SaveDC: w.rec(0x001E, QByteArray()); break;
      case MetaRecord::RestoreDC: w.rec(0x0127, WmfWriter::words({a[0]})); break;
    }
  }
  w.rec(0x0000, QByteArray());  // end of file

  Out file;
  // Placeable header with its checksum over the first ten words.
  Out ph;
  ph.u32(0x9AC6CDD7u);
  ph.u16(0);
  ph.i16(bounds.left);
  ph.i16(bounds.top);
  ph.i16(bounds.right);
  ph.i16(bounds.bottom);
  ph.u16(std::uint16_t(inch));
  ph.u32(0);
  // The header so far is 20 bytes, that is ten words, combined by exclusive or. The sum is
  // therefore taken before it is appended, and after all the other fields are in place.
  std::uint16_t sum = 0;
  for (int i = 0; i < 10; ++i)
    sum ^= std::uint16_t(std::uint8_t(ph.bytes[2 * i]) | (std::uint8_t(ph.bytes[2 * i + 1]) << 8));
  ph.u16(sum);
  file.raw(ph.bytes);
  // Counts the 9 header words and the records, but not the placeable header in front. Two window
  // records of 5 words and the end record of 3 give 9 + 13 = 22.
  const std::uint32_t totalWords = 9 + std::uint32_t(w.o.bytes.size() / 2);
  file.u16(1);       // memory metafile
  file.u16(9);       // header words
  file.u16(0x0300);  // version
  file.u32(totalWords);
  file.u16(std::uint16_t(std::max<size_t>(1, w.table.used.size())));
  file.u32(w.maxRecord);
  file.u16(0);
  file.raw(w.o.bytes);
  return Write_File_Atomically(path, file.bytes);
}

// ---------------------------------------------------------------- EMF

bool writeEmf(const MetaFileObj& mf, const QString& path, RECT bounds, int dpi) {
  Out o;
  std::uint32_t records = 0;
  ObjectTable table;
  table.used.push_back(true);  // index 0 is reserved by the format
  // Unlike WMF, the size is in bytes and includes the 8 bytes of type and size. Bodies must be a
  // multiple of 4 bytes long. The counter covers the header and end records too, as they also pass
  // through here.
  auto rec = [&](std::uint32_t type, const QByteArray& body) {
    o.u32(type);
    o.u32(8 + std::uint32_t(body.size()));
    o.raw(body);
    ++records;
  };
  auto ints = [](std::initializer_list<std::int32_t> v) {
    Out p;
    for (auto x : v) p.i32(x);
    return p.bytes;
  };
  // Starts from the first point, so the list must not be empty.
  auto boundsOf = [](const std::vector<POINT>& pts) {
    int l = pts[0].x, t = pts[0].y, r = l, b = t;
    for (auto& p : pts) l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), b = std::max(b, p.y);
    return std::array<int, 4>{l, t, r, b};
  };
  auto stretch = [&](QRect dst, const QImage& img, std::uint32_t rop) {
    QByteArray bits;
    QByteArray bmi = packedDib(img, false, &bits);
    Out p;
    p.raw(ints({dst.left(), dst.top(), dst.right(), dst.bottom()}));
    p.raw(ints({dst.x(), dst.y(), 0, 0, img.width(), img.height()}));
    // Offsets count from the start of the record: 8 bytes of type and size plus 72 of fixed fields
    // put the image header at 80. It is 40 bytes long, so the pixels start at 120. Adding a field
    // before it means changing the 72.
    const std::uint32_t offBmi = 8 + 72;
    p.u32(offBmi);
    p.u32(std::uint32_t(bmi.size()));
    p.u32(offBmi + std::uint32_t(bmi.size()));
    p.u32(std::uint32_t(bits.size()));
    p.u32(0);  // DIB_RGB_COLORS
    p.u32(rop);
    p.i32(dst.width());
    p.i32(dst.height());
    p.raw(bmi);
    p.raw(bits);
    rec(81, p.bytes);
  };

  // Header, completed at the end.
  const int wPx = std::max(1, bounds.right - bounds.left), hPx = std::max(1, bounds.bottom - bounds.top);
  {
    Out p;
    // These bounds include their last row and column, hence the - 1. The frame that follows is in
    // hundredths of a millimetre and uses the edges as they are.
    p.raw(ints({bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1}));
    const double mmPerUnit = 25.4 / dpi;
    p.raw(ints({int(bounds.left * mmPerUnit * 100), int(bounds.top * mmPerUnit * 100),
                int(bounds.right * mmPerUnit * 100), int(bounds.bottom * mmPerUnit * 100)}));
    p.u32(0x464D4520);  // " EMF"
    p.u32(0x00010000);
    // The header record comes first in the output, so these fields have fixed places: size at 48,
    // record count at 52, handle count at 56. The code at the end writes to those offsets, and
    // they move if anything is inserted above.
    p.u32(0);  // bytes, later
    p.u32(0);  // records, later
    p.u16(0);  // handles, later
    p.u16(0);
    p.u32(0);
    p.u32(0);
    p.u32(0);
    // Reference device: one recorded unit a pixel at the given resolution.
    p.i32(wPx);
    p.i32(hPx);
    // Whole millimetres would round a small picture down to 0, and a reader divides by this size
    // to get the resolution; so 1 is the least. The same size follows below in thousandths of a
    // millimetre.
    p.i32(std::max(1, int(wPx * mmPerUnit)));
    p.i32(std::max(1, int(hPx * mmPerUnit)));
    p.u32(0);
    p.u32(0);
    p.u32(0);
    p.i32(std::max(1, int(wPx * mmPerUnit * 1000)));
    p.i32(std::max(1, int(hPx * mmPerUnit * 1000)));
    rec(1, p.bytes);
  }
  // Here -1 stands for a stock object or the initial one, neither of which has an index in the
  // table.
  int selPen = -1, selBrush = -1;
  std::vector<int> kindOfSlot(size_t(mf.slotCount), 0);
  for (const MetaRecord& r : mf.records) {
    const auto* a = r.a;
    switch (r.op) {
      case MetaRecord::CreatePen: {
        const int idx = table.take();
        table.slot(a[0]) = idx;
        kindOfSlot[size_t(a[0])] = OBJ_PEN;
        // EMF records name their index explicitly, so the reader does not have to derive it as in
        // WMF.
        rec(38, ints({idx, a[1], a[2], 0, a[3]}));
        break;
      }
      case MetaRecord::CreateBrush: {
        const int idx = table.take();
        table.slot(a[0]) = idx;
        kindOfSlot[size_t(a[0])] = OBJ_BRUSH;
        rec(39, ints({idx, a[1], a[2], a[3]}));
        break;
      }
      case MetaRecord::CreateFont: {
        const int idx = table.take();
        table.slot(a[0]) = idx;
        kindOfSlot[size_t(a[0])] = OBJ_FONT;
        Out p;
        p.u32(std::uint32_t(idx));
        p.raw(ints({r.lf.lfHeight, r.lf.lfWidth, r.lf.lfEscapement, r.lf.lfOrientation, r.lf.lfWeight}));
        for (std::uint8_t b : {r.lf.lfItalic, r.lf.lfUnderline, r.lf.lfStrikeOut, r.lf.lfCharSet, r.lf.lfOutPrecision,
                               r.lf.lfClipPrecision, r.lf.lfQuality, r.lf.lfPitchAndFamily})
          p.u8(b);
        const QString face = ansi::toUnicode(std::string_view(r.lf.lfFaceName, strnlen(r.lf.lfFaceName, 31)));
        // The name field has 32 UTF-16 units; those past the end of the name are zero.
        for (int i = 0; i < 32; ++i) p.u16(i < face.size() ? face[i].unicode() : 0);
        rec(82, p.bytes);
        break;
      }
      case MetaRecord::Select: {
        const int idx = table.slot(a[0]);
        if (idx < 0) break;
        rec(37, ints({idx}));
        if (kindOfSlot[size_t(a[0])] == OBJ_PEN) selPen = idx;
        if (kindOfSlot[size_t(a[0])] == OBJ_BRUSH) selBrush = idx;
        break;
      }
      case MetaRecord::SelectStock: {
        rec(37, ints({std::int32_t(0x80000000u | std::uint32_t(a[0]))}));
        int kind, style;
        COLORREF c;
        stockDesc(a[0], kind, style, c);
        if (kind == OBJ_PEN) selPen = -1;
        if (kind == OBJ_BRUSH) selBrush = -1;
        break;
      }
      case MetaRecord::Delete: {
        int& idx = table.slot(a[0]);
        // Index 0 is reserved and is not given out, hence > 0. As in writeWmf, a selected pen or
        // brush keeps its index and gets no delete record.
        if (idx > 0 && idx != selPen && idx != selBrush) {
          rec(40, ints({idx}));
          table.release(idx);
        }
        idx = -1;
        break;
      }
      case MetaRecord::SetTextColor: rec(24, ints({a[0]})); break;
      case MetaRecord::SetBkColor: rec(25, ints({a[0]})); break;
      case MetaRecord::SetBkMode: rec(18, ints({a[0]})); break;
      case MetaRecord::SetTextAlign: rec(22, ints({a[0]})); break;
      case MetaRecord::SetROP2: rec(20, ints({a[0]})); break;
      case MetaRecord::SetPolyFillMode: rec(19, ints({a[0]})); break;
      case MetaRecord::SetBrushOrg: rec(13, ints({a[0], a[1]})); break;
      case MetaRecord::MoveTo: rec(27, ints({a[0], a[1]})); break;
      case MetaRecord::LineTo: rec(54, ints({a[0], a[1]})); break;
      case MetaRecord::Polyline:
      case MetaRecord::Polygon: {
        const auto b = boundsOf(r.points);
        Out p;
        p.raw(ints({b[0], b[1], b[2], b[3]}));
        // The count has 32 bits, so a long polyline needs no splitting here. The points themselves
        // are 16-bit and stop at the limits, while the bounds above keep their full values.
        p.u32(std::uint32_t(r.points.size()));
        for (auto& pt : r.points) {
          p.i16(pt.x);
          p.i16(pt.y);
        }
        p.pad(4);
        rec(r.op == MetaRecord::Polygon ? 86 : 87, p.bytes);
        break;
      }
      case MetaRecord::Rectangle: rec(43, ints({a[0], a[1], a[2], a[3]})); break;
      case MetaRecord::Ellipse: rec(42, ints({a[0], a[1], a[2], a[3]})); break;
      case MetaRecord::TextOut: {
        const QString s = r.text;
        Out p;
        p.raw(ints({0, 0, -1, -1}));  // bounds not computed
        p.u32(1);                     // GM_COMPATIBLE
        p.f32(1.0f);
        p.f32(1.0f);
        p.raw(ints({a[0], a[1]}));
        p.u32(std::uint32_t(s.size()));
        const std::uint32_t offString = 8 + 68;
        // The string is rounded up to 4 bytes, the same as pad(4) does after writing it: "abc"
        // takes 6 bytes, rounded to 8, so the advances start at 76 + 8 = 84. Both must agree or
        // offDx points to the wrong place.
        const std::uint32_t strBytes = std::uint32_t(((s.size() * 2) + 3) / 4 * 4);
        p.u32(offString);
        p.u32(0);  // options
        p.raw(ints({0, 0, -1, -1}));
        p.u32(offString + strBytes);  // offDx
        for (QChar ch : s) p.u16(ch.unicode());
        p.pad(4);
        for (int i = 0; i < s.size(); ++i) p.u32(0);  // advances left to the reader
        rec(84, p.bytes);
        break;
      }
      case MetaRecord::SetPixel: rec(15, ints({a[0], a[1], a[2]})); break;
      case MetaRecord::FillRect: {
        const int style = a[4] & 255;
        if (style == BS_NULL) break;
        const int idx = table.take();
        rec(39, ints({idx, style, a[5], a[4] >> 8}));
        rec(37, ints({idx}));
        // A filled rectangle without outline: the null pen, then the previous pen again.
        rec(37, ints({std::int32_t(0x80000000u | NULL_PEN)}));
        // With the null pen a rectangle ends one pixel earlier at the right and bottom. For 10,
        // 20, 110, 70 the edges written are 111 and 71, which fills columns 10 to 109 and rows 20
        // to 69, as FillRect does.
        rec(43, ints({a[0], a[1], a[2] + 1, a[3] + 1}));
        rec(37, ints({selPen >= 0 ? selPen : std::int32_t(0x80000000u | BLACK_PEN)}));
        rec(37, ints({selBrush >= 0 ? selBrush : std::int32_t(0x80000000u | WHITE_BRUSH)}));
        // Deleted after another brush has been selected; then the index is released for the next
        // create.
        rec(40, ints({idx}));
        table.release(idx);
        break;
      }
      case MetaRecord::PatBlt: {
        // EMR_BITBLT without a source is a pattern blit.
        Out p;
        // The bounds include the last pixel: x 10 with width 100 ends at 109. The destination that
        // follows is given as position and size.
        p.raw(ints({a[0], a[1], a[0] + a[2] - 1, a[1] + a[3] - 1}));
        p.raw(ints({a[0], a[1], a[2], a[3], a[4], 0, 0}));
        p.raw(ints({0x3F800000, 0, 0, 0x3F800000, 0, 0}));  // identity transform
        p.raw(ints({0, 0, 0, 0, 0, 0}));
        rec(76, p.bytes);
        break;
      }
      case MetaRecord::StretchBlt: stretch(QRect(a[0], a[1], a[2], a[3]), r.image, std::uint32_t(a[4])); break;
      case MetaRecord::TransparentBlt: {
        QImage mask, picture;
        transparentPair(r.image, mask, picture);
        const QRect dst(a[0], a[1], a[2], a[3]);
        stretch(dst, mask, SRCAND);
        stretch(dst, picture, SRCPAINT);
        break;
      }
      case MetaRecord::ClipRegion: {
        Out p;
        // A copy with no region data removes the clip.
        if (!r.hasRegion) {
          p.u32(0);
          p.u32(RGN_COPY);
        } else {
          Out data;
          const QRect b = r.region.boundingRect();
          const int n = r.region.rectCount();
          // Region header: its own size, the type for rectangles, their number, the bytes they
          // take at 16 each, and the bounds. Three rectangles make 32 + 48 = 80 bytes. The full
          // shape is kept here, where writeWmf reduces it to its bounds.
          data.raw(ints({32, 1, n, n * 16, b.left(), b.top(), b.left() + b.width(), b.top() + b.height()}));
          for (const QRect& q : r.region) data.raw(ints({q.left(), q.top(), q.left() + q.width(), q.top() + q.height()}));
          p.u32(std::uint32_t(data.bytes.size()));
          p.u32(RGN_COPY);
          p.raw(data.bytes);
        }
        rec(75, p.bytes);
        break;
      }
      case MetaRecord::IntersectClip: rec(30, ints({a[0], a[1], a[2], a[3]})); break;
      case MetaRecord::ExcludeClip: rec(29, ints({a[0], a[1], a[2], a[3]})); break;
      case MetaRecord::SaveDC: rec(33, QByteArray()); break;
      case MetaRecord::RestoreDC: rec(34, ints({a[0]})); break;
    }
  }
  // The last value repeats the size of this record, 8 + 12 = 20, so that the end can be found from
  // the back of the file.
  rec(14, ints({0, 16, 20}));
  // Complete the header: size, records, handles.
  o.put32(48, std::uint32_t(o.bytes.size()));
  // Taken after the end record, so that it is included in both the size and the count.
  o.put32(52, records);
  // The handle count includes the reserved index 0: with at most two objects alive at once it is
  // 3.
  qToLittleEndian(std::uint16_t(table.used.size()), o.bytes.data() + 56);
  return Write_File_Atomically(path, o.bytes);
}

}  // namespace detail
}  // namespace gdi
