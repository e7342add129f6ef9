// Reading placeable WMF files back into recorded metafiles, and playing a metafile
// stretched into a rectangle.

#include "platform/gdi/gdi_internal.h"

#include "platform/ansi.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace gdi {
using namespace detail;

namespace {

// Bounds-checked little-endian reading of one record's parameters.
struct Params {
  // The bytes are borrowed, not copied, so the caller's buffer has to outlive the Params.
  const std::uint8_t* p = nullptr;
  std::size_t size = 0;
  // The subtraction comes after at <= size, so nothing wraps even for huge offsets taken from a
  // file. With size 10, at 8 and n 4 it tests 4 <= 2 and refuses.
  bool has(std::size_t at, std::size_t n) const { return at <= size && n <= size - at; }
  // Bytes FF FF give -1 through the 16-bit cast. A read past the end gives 0, the same as a stored
  // zero, so callers that must tell the two apart call has() first.
  int i16(std::size_t at) const { return has(at, 2) ? int(std::int16_t(std::uint16_t(p[at] | (p[at + 1] << 8)))) : 0; }
  unsigned u16(std::size_t at) const { return has(at, 2) ? unsigned(p[at] | (p[at + 1] << 8)) : 0u; }
  std::uint32_t u32(std::size_t at) const {
    return has(at, 4) ? std::uint32_t(u16(at)) | (std::uint32_t(u16(at + 2)) << 16) : 0u;
  }
};

// A packed DIB of 24 or 32 bits a pixel without compression; null for anything else.
// bitsAt 0: the pixels follow the header (a packed DIB).
QImage readDib(const Params& d, std::size_t at, std::size_t bitsAtGiven = 0) {
  if (!d.has(at, 40)) return {};
  const std::uint32_t headerSize = d.u32(at);
  // A positive height means the rows are stored bottom up, a negative one top down.
  const std::int32_t w = std::int32_t(d.u32(at + 4)), hSigned = std::int32_t(d.u32(at + 8));
  const unsigned bits = d.u16(at + 14);
  const std::uint32_t compression = d.u32(at + 16);
  if (headerSize < 40 || headerSize > 1024 || compression != 0 || (bits != 24 && bits != 32)) return {};
  // The lower bound on the height also keeps std::abs below away from the one value it cannot
  // negate.
  if (w <= 0 || w > 16384 || hSigned == 0 || hSigned < -16384 || hSigned > 16384) return {};
  const int h = std::abs(hSigned);
  // Rows are padded to four bytes: 3 pixels of 24 bits take 9 bytes and a stride of 12.
  const std::size_t stride = (std::size_t(w) * bits / 8 + 3) / 4 * 4;
  const std::size_t bitsAt = bitsAtGiven ? bitsAtGiven : at + headerSize;
  // One check covers every row read below, and it comes before the image is allocated, so a header
  // claiming more pixels than the data holds costs no memory.
  if (!d.has(bitsAt, stride * std::size_t(h))) return {};
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    // QImage rows run top down, so a bottom-up bitmap of height 3 fills y 0 from stored row 2.
    const std::uint8_t* row = d.p + bitsAt + stride * std::size_t(hSigned > 0 ? h - 1 - y : y);
    auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* px = row + std::size_t(x) * (bits / 8);
      // Pixels are stored blue, green, red. The fourth byte of a 32-bit pixel is ignored.
      out[x] = qRgb(px[2], px[1], px[0]);
    }
  }
  return img;
}

// Turns WMF records into MetaRecords one at a time, in file order. File indices are reused after a
// delete, but slots are not: slotCount only grows, so each created object keeps a slot number of
// its own for the whole metafile.
struct Reader {
  Reader(MetaFileObj& m, unsigned objects) : mf(m), slotOfIndex(objects, -1) {}
  MetaFileObj& mf;
  std::vector<int> slotOfIndex;  // the file's object table: index -> our slot, -1 free
  // Lets newObject skip the used front of the table. Taking an index moves it up and DeleteObject
  // moves it down.
  std::size_t firstFree = 0;      // no free index lies below it
  bool haveOrg = false, haveExt = false;
  QPoint org;
  QSize ext;

  // Callers fill the returned record before they add another one.
  MetaRecord& add(MetaRecord::Op op) {
    mf.records.emplace_back();
    mf.records.back().op = op;
    return mf.records.back();
  }
  // A new object takes the lowest free index of the table, as the format has it.
  int newObject() {
    // With a table of 3 holding slots 0, 1, 2, deleting index 1 sets firstFree to 1, and the next
    // object gets index 1 with slot 3. The one after that finds no free index, leaves firstFree at
    // 3 and returns -1.
    auto free = std::find(slotOfIndex.begin() + std::ptrdiff_t(firstFree), slotOfIndex.end(), -1);
    firstFree = std::size_t(free - slotOfIndex.begin());
    if (free == slotOfIndex.end()) return -1;  // the table is full: the object is not made
    *free = mf.slotCount++;
    ++firstFree;
    return *free;
  }
  // An index outside the table and a free one both give -1, so callers need one test only.
  int slotAt(unsigned index) const { return index < slotOfIndex.size() ? slotOfIndex[index] : -1; }

  // q starts after the record's six-byte head. Most WMF records store their arguments in reverse
  // order, so y usually comes before x.
  void record(unsigned fn, const Params& q) {
    switch (fn) {
      // The window origin and extent are not recorded for playback. The last values seen are kept
      // here, and ReadPlaceableMetaFile uses them after the loop.
      case 0x020B: org = QPoint(q.i16(2), q.i16(0)), haveOrg = true; break;  // SetWindowOrg
      case 0x020C: ext = QSize(q.i16(2), q.i16(0)), haveExt = true; break;   // SetWindowExt
      case 0x02FA: {  // CreatePenIndirect
        if (!q.has(0, 10)) return;
        const int slot = newObject();
        if (slot < 0) return;
        MetaRecord& r = add(MetaRecord::CreatePen);
        // The width is a point whose y, at offset 4, is skipped. Only the low byte of the style is
        // kept, and the mask drops the top byte of the colour.
        r.a[0] = slot, r.a[1] = int(q.u16(0) & 0xFF), r.a[2] = std::clamp(q.i16(2), 0, 1000), r.a[3] = std::int32_t(q.u32(6) & 0xFFFFFF);
        break;
      }
      case 0x02FC: {  // CreateBrushIndirect
        if (!q.has(0, 8)) return;
        const int slot = newObject();
        if (slot < 0) return;
        MetaRecord& r = add(MetaRecord::CreateBrush);
        const int style = int(q.u16(0));
        // Styles other than hatched and null are recorded as solid.
        r.a[0] = slot, r.a[1] = style == BS_HATCHED || style == BS_NULL ? style : BS_SOLID;
        r.a[2] = std::int32_t(q.u32(2) & 0xFFFFFF), r.a[3] = std::clamp(int(q.u16(6)), 0, 5);
        break;
      }
      case 0x02FB: {  // CreateFontIndirect
        if (!q.has(0, 18)) return;
        const int slot = newObject();
        if (slot < 0) return;
        MetaRecord& r = add(MetaRecord::CreateFont);
        r.a[0] = slot;
        LOGFONT& lf = r.lf;
        lf.lfHeight = std::clamp(q.i16(0), -4096, 4096), lf.lfWidth = std::clamp(q.i16(2), 0, 4096), lf.lfEscapement = q.i16(4), lf.lfOrientation = q.i16(6);
        lf.lfWeight = q.i16(8);
        // These bytes are read directly, without the accessors' checks, so they depend on the
        // 18-byte test above.
        lf.lfItalic = q.p[10], lf.lfUnderline = q.p[11], lf.lfStrikeOut = q.p[12], lf.lfCharSet = q.p[13];
        lf.lfOutPrecision = q.p[14], lf.lfClipPrecision = q.p[15], lf.lfQuality = q.p[16], lf.lfPitchAndFamily = q.p[17];
        // The subtraction cannot wrap because at least 18 bytes are present. A 24-byte record
        // yields 6 name bytes, and byte 31 stays reserved for the terminator.
        const std::size_t room = std::min<std::size_t>(31, q.size - 18);
        std::memcpy(lf.lfFaceName, q.p + 18, room);
        lf.lfFaceName[31] = 0;
        break;
      }
      case 0x012D: {  // SelectObject
        const int slot = slotAt(q.u16(0));
        // The length test matters because a record without parameters reads as index 0 and would
        // otherwise select whatever object is there.
        if (slot >= 0 && q.has(0, 2)) add(MetaRecord::Select).a[0] = slot;
        break;
      }
      case 0x01F0: {  // DeleteObject
        const unsigned index = q.u16(0);
        const int slot = slotAt(index);
        if (slot < 0 || !q.has(0, 2)) return;
        add(MetaRecord::Delete).a[0] = slot;
        // The index is freed only after its slot has been recorded, since the deletion is played
        // back by slot.
        slotOfIndex[index] = -1;
        // Keeps the rule that no free index lies below firstFree.
        firstFree = std::min<std::size_t>(firstFree, index);
        break;
      }
      case 0x0209: if (q.has(0, 4)) add(MetaRecord::SetTextColor).a[0] = std::int32_t(q.u32(0) & 0xFFFFFF); break;
      case 0x0201: if (q.has(0, 4)) add(MetaRecord::SetBkColor).a[0] = std::int32_t(q.u32(0) & 0xFFFFFF); break;
      // Values other than TRANSPARENT count as OPAQUE.
      case 0x0102: if (q.has(0, 2)) add(MetaRecord::SetBkMode).a[0] = q.i16(0) == TRANSPARENT ? TRANSPARENT : OPAQUE; break;
      // Keeps the five low alignment bits and drops higher flags such as TA_RTLREADING.
      case 0x012E: if (q.has(0, 2)) add(MetaRecord::SetTextAlign).a[0] = int(q.u16(0) & 31); break;
      // Out-of-range modes move to the nearest valid one, so 0 becomes R2_BLACK.
      case 0x0104: if (q.has(0, 2)) add(MetaRecord::SetROP2).a[0] = std::clamp(q.i16(0), int(R2_BLACK), int(R2_WHITE)); break;
      case 0x0106: if (q.has(0, 2)) add(MetaRecord::SetPolyFillMode).a[0] = q.i16(0) == WINDING ? WINDING : ALTERNATE; break;
      case 0x0214:
      case 0x0213: {  // MoveTo, LineTo
        if (!q.has(0, 4)) return;
        MetaRecord& r = add(fn == 0x0214 ? MetaRecord::MoveTo : MetaRecord::LineTo);
        r.a[0] = q.i16(2), r.a[1] = q.i16(0);
        // A MoveTo widens the extent too, although it draws nothing itself.
        extend(r.a[0], r.a[1], r.a[0], r.a[1]);
        break;
      }
      case 0x0324:
      case 0x0325: {  // Polygon, Polyline
        const int n = q.i16(0);
        // Testing n < 2 first keeps a negative count out of the unsigned arithmetic, and the
        // points are known to be present before the vector is resized.
        if (n < 2 || !q.has(2, std::size_t(n) * 4)) return;
        MetaRecord& r = add(fn == 0x0324 ? MetaRecord::Polygon : MetaRecord::Polyline);
        r.points.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
          // Points in the array are stored x first, unlike the single coordinates in other
          // records.
          r.points[size_t(i)] = POINT{q.i16(2 + 4 * size_t(i)), q.i16(4 + 4 * size_t(i))};
          extend(r.points[size_t(i)].x, r.points[size_t(i)].y, r.points[size_t(i)].x, r.points[size_t(i)].y);
        }
        break;
      }
      case 0x041B:
      case 0x0418:
      case 0x0416:
      case 0x0415: {  // Rectangle, Ellipse, IntersectClipRect, ExcludeClipRect: bottom, right, top, left
        if (!q.has(0, 8)) return;
        const MetaRecord::Op op = fn == 0x041B ? MetaRecord::Rectangle : fn == 0x0418 ? MetaRecord::Ellipse
                                  : fn == 0x0416 ? MetaRecord::IntersectClip : MetaRecord::ExcludeClip;
        MetaRecord& r = add(op);
        // Reading from the last word back gives left, top, right, bottom.
        r.a[0] = q.i16(6), r.a[1] = q.i16(4), r.a[2] = q.i16(2), r.a[3] = q.i16(0);
        // Clip rectangles draw nothing, so they do not widen the extent.
        if (fn == 0x041B || fn == 0x0418) extend(r.a[0], r.a[1], r.a[2], r.a[3]);
        break;
      }
      case 0x0521: {  // TextOut: count, string (padded to words), y, x
        const int n = q.i16(0);
        // A count of 5 is padded to 6, which puts y at offset 8 and x at 10. The max is needed
        // because this runs before a negative count is refused, and such a count would turn into a
        // huge unsigned number.
        const std::size_t padded = (std::size_t(std::max(0, n)) + 1) / 2 * 2;
        if (n < 0 || !q.has(2, padded + 4)) return;
        MetaRecord& r = add(MetaRecord::TextOut);
        r.text = ansi::toUnicode(std::string_view(reinterpret_cast<const char*>(q.p + 2), size_t(n)));
        r.a[1] = q.i16(2 + padded), r.a[0] = q.i16(4 + padded);
        // Only the reference point is counted, as the size of the text is not worked out here.
        extend(r.a[0], r.a[1], r.a[0], r.a[1]);
        break;
      }
      case 0x041F: {  // SetPixel: colour, y, x
        if (!q.has(0, 8)) return;
        MetaRecord& r = add(MetaRecord::SetPixel);
        r.a[2] = std::int32_t(q.u32(0) & 0xFFFFFF), r.a[1] = q.i16(4), r.a[0] = q.i16(6);
        extend(r.a[0], r.a[1], r.a[0], r.a[1]);
        break;
      }
      case 0x061D: {  // PatBlt: rop, height, width, y, x
        if (!q.has(0, 12)) return;
        MetaRecord& r = add(MetaRecord::PatBlt);
        // Stored as x, y, width, height, operation, the layout that mapped() expects of its box
        // records.
        r.a[4] = std::int32_t(q.u32(0)), r.a[3] = q.i16(4), r.a[2] = q.i16(6), r.a[1] = q.i16(8), r.a[0] = q.i16(10);
        extend(r.a[0], r.a[1], r.a[0] + r.a[2], r.a[1] + r.a[3]);
        break;
      }
      case 0x0F43: {  // StretchDIBits: rop, usage, source h, w, y, x, destination h, w, y, x, DIB
        // Only usage 0, where the bitmap carries direct colours rather than palette indices, is
        // accepted.
        if (!q.has(0, 22) || q.u16(4) != 0) return;
        QImage img = readDib(q, 22);
        if (img.isNull()) return;
        // Clipping to the image keeps the copy below within real pixels.
        const QRect src = QRect(q.i16(12), q.i16(10), q.i16(8), q.i16(6)).intersected(img.rect());
        if (src.isEmpty()) return;
        // The image is cropped to its source part, so the record needs only the destination and
        // the raster operation.
        if (src != img.rect()) img = img.copy(src);
        MetaRecord& r = add(MetaRecord::StretchBlt);
        r.a[4] = std::int32_t(q.u32(0)), r.a[3] = q.i16(14), r.a[2] = q.i16(16), r.a[1] = q.i16(18), r.a[0] = q.i16(20);
        r.image = img;
        extend(r.a[0], r.a[1], r.a[0] + r.a[2], r.a[1] + r.a[3]);
        break;
      }
      case 0x001E: add(MetaRecord::SaveDC); break;
      // The sign is kept: a negative value counts back from the latest SaveDC.
      case 0x0127: if (q.has(0, 2)) add(MetaRecord::RestoreDC).a[0] = q.i16(0); break;
      default: break;  // records our writer does not make
    }
  }
  // A QRect built from two points includes both, so a single point becomes a 1 by 1 box that the
  // union does not ignore. Normalizing accepts corners in either order.
  void extend(int l, int t, int r, int b) { mf.extent |= QRect(QPoint(l, t), QPoint(r, b)).normalized(); }
};

// Strict comparisons refuse empty boxes as well as inverted ones.
bool validBox(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

}  // namespace

// Accepts files with or without the placeable header. Returns 0 for a bad header or when no usable
// box can be found, and writes bounds and inch only on success. A damaged record does not fail the
// call: the records before it are kept. Both outputs may be null.
Handle ReadPlaceableMetaFile(const void* bytes, std::size_t size, RECT* bounds, int* inch) {
  if (!bytes) return 0;
  Params file{static_cast<const std::uint8_t*>(bytes), size};
  std::size_t at = 0;
  RECT box;
  // This value is reported when there is no placeable header to give one.
  int units = 1440;
  // A buffer under four bytes reads as 0 here, so the key can be compared before the length is
  // tested.
  const bool placeable = file.u32(0) == 0x9AC6CDD7u && file.has(0, 22);
  if (placeable) {
    box = RECT{file.i16(6), file.i16(8), file.i16(10), file.i16(12)};
    units = int(file.u16(14));
    if (!validBox(box) || units <= 0) return 0;
    // The ordinary metafile header follows the 22-byte placeable one.
    at = 22;
  }
  // The metafile header: type 1 or 2, nine words, version 0x100 or 0x300.
  if (!file.has(at, 18)) return 0;
  const unsigned type = file.u16(at), words = file.u16(at + 2), version = file.u16(at + 4);
  if ((type != 1 && type != 2) || words != 9 || (version != 0x300 && version != 0x100)) return 0;
  const unsigned objects = file.u16(at + 12);
  auto mf = std::make_unique<MetaFileObj>();
  // The clamp limits the memory that the file's object count can ask for and leaves room for at
  // least one object.
  Reader reader(*mf, std::clamp(objects, 1u, 4096u));
  at += 18;
  while (file.has(at, 6)) {
    const std::uint32_t recordWords = file.u32(at);
    const unsigned fn = file.u16(at + 4);
    if (fn == 0) break;  // end of the file
    // A record shorter than its own head or longer than what is left ends the reading.
    if (recordWords < 3 || std::uint64_t(recordWords) * 2 > size - at) break;
    // The minimum of 3 words keeps this subtraction from wrapping and makes the loop advance. A
    // record of exactly 3 words has empty parameters.
    reader.record(fn, Params{file.p + at + 6, std::size_t(recordWords) * 2 - 6});
    at += std::size_t(recordWords) * 2;
  }
  if (!placeable) {
    // Without a placeable header the box can only come from SetWindowExt, so a missing or
    // non-positive extent is an error here. A missing origin stays at 0, 0.
    if (!reader.haveExt || reader.ext.width() <= 0 || reader.ext.height() <= 0) return 0;
    box = RECT{reader.org.x(), reader.org.y(), reader.org.x() + reader.ext.width(), reader.org.y() + reader.ext.height()};
  }
  // QRect's second corner is inclusive while RECT's is not, so 0 to 100 becomes 0 to 99, which is
  // 100 wide.
  mf->window = QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
  // The records' coordinates are in window units, so a window set by the file replaces the box for
  // playback. The caller still gets the box itself in bounds.
  if (reader.haveExt && reader.ext.width() != 0 && reader.ext.height() != 0)
    mf->window = QRect(reader.haveOrg ? reader.org : QPoint(box.left, box.top), reader.ext).normalized();
  if (bounds) *bounds = box;
  if (inch) *inch = units;
  return add(std::move(mf));
}

namespace {

// The records of an enhanced metafile our writer makes; parameters start after the record's
// type and size, offsets inside a record count from its start.
struct EmfReader {
  // Unlike in a WMF, each created object names its own index, so no search for a free one is
  // needed.
  EmfReader(MetaFileObj& m, unsigned handles) : mf(m), slotOfIndex(handles, -1) {}
  MetaFileObj& mf;
  std::vector<int> slotOfIndex;  // the file's object indices (0 is the format's own)

  MetaRecord& add(MetaRecord::Op op) {
    mf.records.emplace_back();
    mf.records.back().op = op;
    return mf.records.back();
  }
  void extend(int l, int t, int r, int b) { mf.extent |= QRect(QPoint(l, t), QPoint(r, b)).normalized(); }
  static int i32(const Params& q, std::size_t at) { return std::int32_t(q.u32(at)); }
  // With each value held to a million, a position plus a size still fits an int.
  static int clampCoord(int v) { return std::clamp(v, -1000000, 1000000); }
  // A new object at its index; -1 when the index is out of the table.
  int create(const Params& q) {
    const std::uint32_t index = q.u32(0);
    // Index 0 is refused, so its entry stays -1 and can never be selected or deleted.
    if (index == 0 || index >= slotOfIndex.size()) return -1;
    slotOfIndex[index] = mf.slotCount++;
    return slotOfIndex[index];
  }
  // Here the corners are already stored as left, top, right, bottom. The drawn flag is false for
  // clip rectangles, which must not widen the extent.
  void rect4(MetaRecord::Op op, const Params& q, std::size_t at, bool drawn) {
    if (!q.has(at, 16)) return;
    MetaRecord& r = add(op);
    for (int i = 0; i < 4; ++i) r.a[i] = clampCoord(i32(q, at + 4 * size_t(i)));
    if (drawn) extend(r.a[0], r.a[1], r.a[2], r.a[3]);
  }

  // q starts 8 bytes into the record, so an offset that counts from the record's start is reduced
  // by 8 before use.
  void record(std::uint32_t type, const Params& q) {
    switch (type) {
      case 38: {  // CreatePen: index, style, width (x, y), colour
        if (!q.has(0, 20)) return;
        const int slot = create(q);
        if (slot < 0) return;
        MetaRecord& r = add(MetaRecord::CreatePen);
        r.a[0] = slot, r.a[1] = int(q.u32(4) & 0xFF), r.a[2] = std::clamp(i32(q, 8), 0, 1000), r.a[3] = std::int32_t(q.u32(16) & 0xFFFFFF);
        break;
      }
      case 39: {  // CreateBrushIndirect: index, style, colour, hatch
        if (!q.has(0, 16)) return;
        const int slot = create(q);
        if (slot < 0) return;
        MetaRecord& r = add(MetaRecord::CreateBrush);
        const int style = int(q.u32(4));
        r.a[0] = slot, r.a[1] = style == BS_HATCHED || style == BS_NULL ? style : BS_SOLID;
        r.a[2] = std::int32_t(q.u32(8) & 0xFFFFFF), r.a[3] = std::clamp(int(q.u32(12)), 0, 5);
        break;
      }
      case 82: {  // ExtCreateFontIndirectW: index, the wide logical font
        if (!q.has(0, 32)) return;
        const int slot = create(q);
        if (slot < 0) return;
        MetaRecord& r = add(MetaRecord::CreateFont);
        r.a[0] = slot;
        LOGFONT& lf = r.lf;
        lf.lfHeight = std::clamp(i32(q, 4), -4096, 4096), lf.lfWidth = std::clamp(i32(q, 8), 0, 4096);
        lf.lfEscapement = i32(q, 12), lf.lfOrientation = i32(q, 16), lf.lfWeight = i32(q, 20);
        lf.lfItalic = q.p[24], lf.lfUnderline = q.p[25], lf.lfStrikeOut = q.p[26], lf.lfCharSet = q.p[27];
        lf.lfOutPrecision = q.p[28], lf.lfClipPrecision = q.p[29], lf.lfQuality = q.p[30], lf.lfPitchAndFamily = q.p[31];
        QString face;
        // The name ends at its terminator, at 31 characters or at the end of the record, whichever
        // comes first.
        for (std::size_t i = 0; i < 31 && q.has(32 + 2 * i, 2) && q.u16(32 + 2 * i) != 0; ++i) face += QChar(char16_t(q.u16(32 + 2 * i)));
        // The cut is made on the converted bytes because lfFaceName is limited in bytes, and it
        // leaves room for the terminator.
        const QByteArray bytes = ansi::fromUnicode(face).left(31);
        std::memcpy(lf.lfFaceName, bytes.constData(), size_t(bytes.size()));
        lf.lfFaceName[bytes.size()] = 0;
        break;
      }
      case 37: {  // SelectObject: an index, or a stock object with the top bit
        if (!q.has(0, 4)) return;
        const std::uint32_t index = q.u32(0);
        // For example, 0x80000007 selects stock object 7. Numbers beyond DEFAULT_GUI_FONT are
        // ignored.
        if (index & 0x80000000u) {
          const int stock = int(index & 0x7FFFFFFFu);
          if (stock <= DEFAULT_GUI_FONT) add(MetaRecord::SelectStock).a[0] = stock;
        } else if (index < slotOfIndex.size() && slotOfIndex[index] >= 0) {
          add(MetaRecord::Select).a[0] = slotOfIndex[index];
        }
        break;
      }
      case 40: {  // DeleteObject
        const std::uint32_t index = q.u32(0);
        // The length test keeps a short record from being taken as one for index 0.
        if (!q.has(0, 4) || index >= slotOfIndex.size() || slotOfIndex[index] < 0) return;
        add(MetaRecord::Delete).a[0] = slotOfIndex[index];
        slotOfIndex[index] = -1;
        break;
      }
      case 24: if (q.has(0, 4)) add(MetaRecord::SetTextColor).a[0] = std::int32_t(q.u32(0) & 0xFFFFFF); break;
      case 25: if (q.has(0, 4)) add(MetaRecord::SetBkColor).a[0] = std::int32_t(q.u32(0) & 0xFFFFFF); break;
      case 18: if (q.has(0, 4)) add(MetaRecord::SetBkMode).a[0] = q.u32(0) == TRANSPARENT ? TRANSPARENT : OPAQUE; break;
      case 22: if (q.has(0, 4)) add(MetaRecord::SetTextAlign).a[0] = int(q.u32(0) & 31); break;
      case 20: if (q.has(0, 4)) add(MetaRecord::SetROP2).a[0] = std::clamp(i32(q, 0), int(R2_BLACK), int(R2_WHITE)); break;
      case 19: if (q.has(0, 4)) add(MetaRecord::SetPolyFillMode).a[0] = q.u32(0) == WINDING ? WINDING : ALTERNATE; break;
      case 27:
      case 54: {  // MoveToEx, LineTo
        if (!q.has(0, 8)) return;
        MetaRecord& r = add(type == 27 ? MetaRecord::MoveTo : MetaRecord::LineTo);
        r.a[0] = clampCoord(i32(q, 0)), r.a[1] = clampCoord(i32(q, 4));
        extend(r.a[0], r.a[1], r.a[0], r.a[1]);
        break;
      }
      case 86:
      case 87:
      case 3:
      case 4: {  // Polygon16, Polyline16, Polygon, Polyline: bounds, count, points
        const bool wide = type == 3 || type == 4, polygon = type == 86 || type == 3;
        const std::uint32_t n = q.u32(16);
        const std::size_t each = wide ? 8 : 4;
        // The cap and the length test come before the resize, so a false count cannot force a
        // large allocation.
        if (n < 2 || n > 1000000 || !q.has(20, std::size_t(n) * each)) return;
        MetaRecord& r = add(polygon ? MetaRecord::Polygon : MetaRecord::Polyline);
        r.points.resize(n);
        for (std::uint32_t i = 0; i < n; ++i) {
          const std::size_t at = 20 + each * i;
          POINT& pt = r.points[i];
          // Only the 32-bit form needs clamping, as 16-bit values are already within the limit.
          pt = wide ? POINT{clampCoord(i32(q, at)), clampCoord(i32(q, at + 4))} : POINT{q.i16(at), q.i16(at + 2)};
          extend(pt.x, pt.y, pt.x, pt.y);
        }
        break;
      }
      case 43: rect4(MetaRecord::Rectangle, q, 0, true); break;
      case 42: rect4(MetaRecord::Ellipse, q, 0, true); break;
      case 30: rect4(MetaRecord::IntersectClip, q, 0, false); break;
      case 29: rect4(MetaRecord::ExcludeClip, q, 0, false); break;
      case 84: {  // ExtTextOutW: bounds, mode, scales, then the text: reference, count, offset
        if (!q.has(0, 68)) return;
        const std::uint32_t n = q.u32(36), off = q.u32(40);
        // Offsets under 8 would wrap in the subtraction. An offset of 76 means the text starts at
        // byte 68 of q.
        if (off < 8 || n > 32000 || !q.has(off - 8, std::size_t(n) * 2)) return;
        MetaRecord& r = add(MetaRecord::TextOut);
        r.a[0] = clampCoord(i32(q, 28)), r.a[1] = clampCoord(i32(q, 32));
        for (std::uint32_t i = 0; i < n; ++i) r.text += QChar(char16_t(q.u16(off - 8 + 2 * i)));
        extend(r.a[0], r.a[1], r.a[0], r.a[1]);
        break;
      }
      case 15: {  // SetPixelV: x, y, colour
        if (!q.has(0, 12)) return;
        MetaRecord& r = add(MetaRecord::SetPixel);
        r.a[0] = clampCoord(i32(q, 0)), r.a[1] = clampCoord(i32(q, 4)), r.a[2] = std::int32_t(q.u32(8) & 0xFFFFFF);
        extend(r.a[0], r.a[1], r.a[0], r.a[1]);
        break;
      }
      case 76: {  // BitBlt without a source: a pattern blit
        // A non-zero field at 76 is the offset of a source bitmap, and such a blit is skipped.
        // Records too short to hold the field count as having no source.
        if (!q.has(0, 36) || (q.has(0, 84) && q.u32(76) != 0)) return;
        MetaRecord& r = add(MetaRecord::PatBlt);
        for (int i = 0; i < 4; ++i) r.a[i] = clampCoord(i32(q, 16 + 4 * size_t(i)));
        r.a[4] = std::int32_t(q.u32(32));
        extend(r.a[0], r.a[1], r.a[0] + r.a[2], r.a[1] + r.a[3]);
        break;
      }
      case 81: {  // StretchDIBits: bounds, destination, source, the bitmap's offsets, usage, rop, size
        if (!q.has(0, 72) || q.u32(56) != 0) return;
        const std::uint32_t offBmi = q.u32(40), offBits = q.u32(48);
        if (offBmi < 8 || offBits < 8) return;
        // Header and pixels have separate offsets here, so the pixels need not follow the header
        // directly.
        QImage img = readDib(q, offBmi - 8, offBits - 8);
        if (img.isNull()) return;
        const QRect src = QRect(i32(q, 24), i32(q, 28), i32(q, 32), i32(q, 36)).intersected(img.rect());
        if (src.isEmpty()) return;
        if (src != img.rect()) img = img.copy(src);
        MetaRecord& r = add(MetaRecord::StretchBlt);
        // The destination's size sits at the end of the record, apart from its position.
        r.a[0] = clampCoord(i32(q, 16)), r.a[1] = clampCoord(i32(q, 20)), r.a[2] = clampCoord(i32(q, 64)), r.a[3] = clampCoord(i32(q, 68));
        r.a[4] = std::int32_t(q.u32(60));
        r.image = img;
        extend(r.a[0], r.a[1], r.a[0] + r.a[2], r.a[1] + r.a[3]);
        break;
      }
      case 75: {  // ExtSelectClipRgn: size, mode, region data
        if (!q.has(0, 8)) return;
        const std::uint32_t size = q.u32(0);
        MetaRecord& r = add(MetaRecord::ClipRegion);
        // The record is kept with hasRegion as it was created, which mapped() takes as having no
        // region to transform.
        if (size == 0) break;  // no clipping
        const std::uint32_t count = q.u32(16);
        // The size test comes first so that size - 32 cannot wrap. A size of 64 leaves room for at
        // most 2 rectangles after the 32-byte region header.
        if (size < 32 || !q.has(8, size) || count > (size - 32) / 16) {
          r.hasRegion = true;  // a damaged region clips everything away rather than nothing
          break;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
          const std::size_t at = 8 + 32 + 16 * std::size_t(i);
          // The stored right and bottom edges are exclusive, QRect's are inclusive, hence the -1.
          const QRect box(QPoint(clampCoord(i32(q, at)), clampCoord(i32(q, at + 4))),
                          QPoint(clampCoord(i32(q, at + 8)) - 1, clampCoord(i32(q, at + 12)) - 1));
          r.region |= box.normalized();
        }
        // A valid region with no rectangles also gets here and clips everything, unlike a size of
        // 0.
        r.hasRegion = true;
        break;
      }
      case 33: add(MetaRecord::SaveDC); break;
      case 34: if (q.has(0, 4)) add(MetaRecord::RestoreDC).a[0] = std::clamp(i32(q, 0), -1000, 1000); break;
      default: break;  // records our writer does not make
    }
  }
};

}  // namespace

// Follows the same contract as ReadPlaceableMetaFile: 0 for an unusable header, optional outputs
// written only on success, and a damaged record ending the reading while the earlier ones are
// kept.
Handle ReadEnhMetaFile(const void* bytes, std::size_t size, RECT* bounds, int* inch) {
  if (!bytes) return 0;
  Params file{static_cast<const std::uint8_t*>(bytes), size};
  // 88 bytes is the smallest header, and the field at 40 is the format's signature.
  if (!file.has(0, 88) || file.u32(0) != 1 || file.u32(40) != 0x464D4520u) return 0;
  const std::uint32_t headerSize = file.u32(4);
  if (headerSize < 88 || headerSize > size || headerSize % 4) return 0;
  auto rl = [&](std::size_t at) { return std::int32_t(file.u32(at)); };
  // The bounds are inclusive 32-bit values: widen before adding or subtracting, and keep the
  // box within a million units a side so that everything derived from it fits an int.
  const std::int64_t left = rl(8), top = rl(12), right = std::int64_t(rl(16)) + 1, bottom = std::int64_t(rl(20)) + 1;
  if (right <= left || bottom <= top || right - left > 1000000 || bottom - top > 1000000) return 0;
  if (std::max(std::abs(left), std::abs(right)) > 100000000 || std::max(std::abs(top), std::abs(bottom)) > 100000000) return 0;
  const RECT box{std::int32_t(left), std::int32_t(top), std::int32_t(right), std::int32_t(bottom)};
  // Units an inch from the frame (hundredths of a millimetre); 96 without a usable frame.
  const double frameWidth = double(rl(32)) - rl(24);
  int units = 96;
  // A box 960 units wide with a frame of 25400 is 10 inches across, which gives 96 units an inch.
  if (frameWidth > 0) units = std::clamp(int(std::lround((box.right - box.left) / (frameWidth / 2540.0))), 1, 100000);
  auto mf = std::make_unique<MetaFileObj>();
  EmfReader reader(*mf, std::clamp(unsigned(file.u16(56)), 1u, 4096u));
  std::size_t at = headerSize;
  while (file.has(at, 8)) {
    const std::uint32_t type = file.u32(at), length = file.u32(at + 4);
    // The minimum of 8 keeps the loop moving and the parameter size from wrapping.
    if (length < 8 || length % 4 || length > size - at) break;  // a damaged length ends the reading
    if (type == 14) break;  // end of the file
    reader.record(type, Params{file.p + at + 8, std::size_t(length) - 8});
    at += length;
  }
  mf->window = QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
  if (bounds) *bounds = box;
  if (inch) *inch = units;
  return add(std::move(mf));
}

namespace {

// x' = (x - ox) * sx + tx, kept within what the drawing layer can take.
struct Mapping {
  // With ox 10, sx 2 and tx 100, x(15) is 110. A negative scale mirrors the picture.
  double ox, oy, sx, sy, tx, ty;
  // The clamp must come before the cast, since converting a double that does not fit an int is
  // undefined. The limit also leaves room to subtract two mapped values.
  static int clampInt(double v) { return int(std::clamp(std::round(v), -1.0e8, 1.0e8)); }
  int x(int v) const { return clampInt((v - ox) * sx + tx); }
  int y(int v) const { return clampInt((v - oy) * sy + ty); }
  // Pen widths have no direction, so they take the mean of both scales. Width 4 with scales 0.5
  // and 0.25 gives 1.5, rounded to 2. Widths 0 and 1 stay as they are, and thicker pens never fall
  // below 1.
  int length(int v) const { return v <= 1 ? v : std::max(1, clampInt(v * (std::fabs(sx) + std::fabs(sy)) / 2)); }
};

// Works on a copy, so the stored metafile stays unscaled and can be played again into another
// rectangle. Only the slot count and the records are carried over, not the window or extent.
MetaFileObj mapped(const MetaFileObj& from, const Mapping& m) {
  MetaFileObj to;
  to.slotCount = from.slotCount;
  to.records = from.records;
  for (MetaRecord& r : to.records) {
    auto* a = r.a;
    auto corners = [&](int i) {
      a[i] = m.x(a[i]), a[i + 1] = m.y(a[i + 1]), a[i + 2] = m.x(a[i + 2]), a[i + 3] = m.y(a[i + 3]);
    };
    auto box = [&]() {  // x, y, width, height
      // The far edge is mapped instead of the size, so touching boxes still touch. At scale 1.5,
      // boxes 0 to 1 and 1 to 2 become 0 to 2 and 2 to 3. It is computed first because the next
      // line overwrites the position it needs.
      const int x2 = m.x(a[0] + a[2]), y2 = m.y(a[1] + a[3]);
      a[0] = m.x(a[0]), a[1] = m.y(a[1]), a[2] = x2 - a[0], a[3] = y2 - a[1];
    };
    switch (r.op) {
      case MetaRecord::CreatePen: a[2] = m.length(a[2]); break;
      case MetaRecord::CreateFont:
        // The sign is kept because it tells character height from cell height, and 0 stays 0
        // because it asks for the default. So -12 at scale 2 becomes -24.
        if (r.lf.lfHeight) r.lf.lfHeight = (r.lf.lfHeight < 0 ? -1 : 1) * std::max(1, Mapping::clampInt(std::abs(r.lf.lfHeight) * std::fabs(m.sy)));
        if (r.lf.lfWidth) r.lf.lfWidth = std::max(1, Mapping::clampInt(std::abs(r.lf.lfWidth) * std::fabs(m.sx)));
        break;
      case MetaRecord::SetBrushOrg:
      case MetaRecord::MoveTo:
      case MetaRecord::LineTo:
      case MetaRecord::TextOut:
      case MetaRecord::SetPixel: a[0] = m.x(a[0]), a[1] = m.y(a[1]); break;
      case MetaRecord::Polyline:
      case MetaRecord::Polygon:
        for (POINT& p : r.points) p = POINT{m.x(p.x), m.y(p.y)};
        break;
      case MetaRecord::Rectangle:
      case MetaRecord::Ellipse:
      case MetaRecord::FillRect:
      case MetaRecord::IntersectClip:
      case MetaRecord::ExcludeClip: corners(0); break;
      case MetaRecord::PatBlt:
      case MetaRecord::StretchBlt:
      case MetaRecord::TransparentBlt: box(); break;
      case MetaRecord::ClipRegion:
        // This is the formula of Mapping::x and y multiplied out, so the clip follows the shapes.
        // A record without a region is left alone.
        if (r.hasRegion) r.region = QTransform(m.sx, 0, 0, m.sy, m.tx - m.ox * m.sx, m.ty - m.oy * m.sy).map(r.region);
        break;
      // Colours, modes, selections and saved states hold no coordinates.
      default: break;
    }
  }
  return to;
}

}  // namespace

// Returns false only when one of the handles is not usable. An empty window or target leaves
// nothing to draw and counts as success.
bool PlayMetaFileInRect(Handle dc, Handle h, const RECT& target) {
  MetaFileObj* mf = get<MetaFileObj>(h, OBJ_METAFILE);
  if (!mf || !dcOf(dc)) return false;
  QRect window = mf->window.isEmpty() ? mf->extent : mf->window;
  // Also keeps the divisions below from dividing by zero. A target with swapped edges passes and
  // plays mirrored.
  if (window.isEmpty() || target.right == target.left || target.bottom == target.top) return true;
  // A window 200 wide at 0, played into 10 to 110, gets a scale of 0.5, so x 200 lands on 110.
  const Mapping m{double(window.left()), double(window.top()), double(target.right - target.left) / (window.width()),
                  double(target.bottom - target.top) / (window.height()), double(target.left), double(target.top)};
  play(dc, mapped(*mf, m));
  return true;
}

}  // namespace gdi
