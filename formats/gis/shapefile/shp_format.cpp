/*
 * Builds and parses the bytes of shapefile main and index files. When writing, a Layout of
 * whole-file counts gives both headers, then Append_Record adds each record and its index entry
 * while the caller's running offset ties the two files together. When reading, Read_Header
 * supplies the shape type that decides how For_Each_Record interprets each record, and
 * Read_Records copies the resulting views out. Lengths and offsets in the files count 16-bit
 * words, so byte counts are halved on writing and doubled on reading.
 */
#include "formats/gis/shapefile/shp_format.h"

#include <QBuffer>
#include <QIODevice>
#include <QSysInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace shp {

namespace {

// Appends to a buffer whose room was made first (the writer makes room once per record).
class Put {
 public:
  // The pointer is taken after the resize, which may move the data. Nothing else may grow the
  // array while this Put is in use, and the writes must add up to exactly the bytes asked for,
  // since step() checks no bound.
  explicit Put(QByteArray& out, qsizetype bytes) {
    const qsizetype at = out.size();
    out.resize(at + bytes);
    p_ = out.data() + at;
  }
  void big(std::int32_t v) { qToBigEndian(v, step(4)); }
  void little(std::int32_t v) { qToLittleEndian(v, step(4)); }
  void real(double v) { qToLittleEndian(v, step(8)); }
  // x and y of each vertex, as the file orders them.
  void reals(const Vertex* v, size_t count) {
    // The block copy below needs a Vertex to be two doubles with no padding, x first.
    static_assert(sizeof(Vertex) == 16);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
      std::memcpy(step(qsizetype(16 * count)), v, 16 * count);
    } else {
      for (size_t k = 0; k < count; ++k) {
        real(v[k].x);
        real(v[k].y);
      }
    }
  }

 private:
  char* step(qsizetype n) {
    char* at = p_;
    p_ += n;
    return at;
  }
  char* p_;
};

// The fields add up to the 100 bytes: seven big-endian integers (28), two little-endian ones (8),
// four box doubles (32) and four zero doubles (32).
QByteArray header(std::int64_t lengthWords, int shapeType, const Box& box) {
  QByteArray h;
  Put put(h, 100);
  put.big(9994);
  for (int k = 0; k < 5; ++k) put.big(0);
  put.big(std::int32_t(lengthWords));
  put.little(1000);
  put.little(shapeType);
  put.real(box.xmin);
  put.real(box.ymin);
  put.real(box.xmax);
  put.real(box.ymax);
  for (int k = 0; k < 4; ++k) put.real(0);
  return h;
}

// Content length without the 8-byte record header. A null record is its type alone, 4 bytes; a
// point adds 16 bytes, making 20. A line or ring has 48 bytes before its vertices and 16 per
// vertex, so 3 vertices give 24 + 24 = 48 words. Append_Record reserves its room from this, so the
// two must change together.
std::int64_t contentWords(int shapeType, size_t count) {
  if (count == 0) return 2;
  if (shapeType == Point) return 10;
  return 24 + 8 * std::int64_t(count);
}

// Bounded reads of a record's content.
struct Span {
  const char* p;
  qint64 n;
  // i32 and f64 do not check for themselves; a caller must have covered the range with has() or by
  // the record's length. Sums are 64-bit, so counts taken from the file cannot overflow them.
  bool has(qint64 at, qint64 size) const { return at >= 0 && size >= 0 && at + size <= n; }
  std::int32_t i32(qint64 at) const { return qFromLittleEndian<std::int32_t>(p + at); }
  double f64(qint64 at) const { return Record_View::Real(p + at); }
};

}  // namespace

void Extend_Box(Box& b, bool& first, const Vertex* v, size_t count) {
  if (count == 0) return;
  size_t k = 0;
  if (first) {
    b = {v[0].x, v[0].y, v[0].x, v[0].y};
    first = false;
    k = 1;
  }
  for (; k < count; ++k) {
    b.xmin = std::min(b.xmin, v[k].x), b.xmax = std::max(b.xmax, v[k].x);
    b.ymin = std::min(b.ymin, v[k].y), b.ymax = std::max(b.ymax, v[k].y);
  }
}

Box Box_Of(const std::vector<Record>& records) {
  Box b;
  bool first = true;
  for (const Record& r : records)
    if (!r.null) Extend_Box(b, first, r.vertices.data(), r.vertices.size());
  return b;
}

// Adds the closing edge from last to first vertex itself; for a ring already closed that edge is
// zero. The ring (0,0), (0,1), (1,1), (1,0) gets its only nonzero term from the top edge, 1 * (1 +
// 1) / 2 = 1, so it is clockwise.
double Ring_Area(const std::vector<Vertex>& ring) {
  const size_t m = ring.size();
  if (m < 2) return 0;
  double a = 0;
  for (size_t k = 1; k < m; ++k) a += (ring[k].x - ring[k - 1].x) * (ring[k - 1].y + ring[k].y) / 2;
  a += (ring[0].x - ring[m - 1].x) * (ring[0].y + ring[m - 1].y) / 2;
  return a;
}

void Close_Clockwise(std::vector<Vertex>& ring) {
  if (ring.empty()) return;
  if (ring.front().x != ring.back().x || ring.front().y != ring.back().y) ring.push_back(ring.front());
  // Closing comes first, so the reversed ring still starts and ends on the same vertex. A ring of
  // zero area keeps its order.
  if (Ring_Area(ring) < 0) std::reverse(ring.begin(), ring.end());
}

QByteArray Main_Header(const Layout& l) {
  const std::int64_t shapes = l.records - l.nulls;
  // Must equal what Append_Record produces: 50 words of file header, 4 of header per record, 2 of
  // content per null record, and the contentWords of the rest. A line of 3 vertices plus a null
  // record gives 50 + 8 + 2 + 24 + 24 = 108 words, or 216 bytes.
  const std::int64_t words = 50 + 4 * l.records + 2 * l.nulls + (l.shapeType == Point ? 10 * shapes : 24 * shapes + 8 * l.vertices);
  return header(words, l.shapeType, l.box);
}

QByteArray Index_Header(const Layout& l) { return header(50 + 4 * l.records, l.shapeType, l.box); }

// Positions come from `offset`, not from the size of `out`, so a caller may write out and empty
// both arrays between calls. For the first record `offset` must be 100, the length of the file
// header.
void Append_Record(QByteArray& out, QByteArray& index, std::int64_t& offset, int shapeType, std::int32_t number,
                   const Vertex* v, size_t count, const Box* box) {
  const std::int64_t words = contentWords(shapeType, count);
  Put entry(index, 8);
  entry.big(std::int32_t(offset / 2));
  entry.big(std::int32_t(words));
  offset += 8 + 2 * words;
  Put put(out, qsizetype(8 + 2 * words));
  put.big(number);
  put.big(std::int32_t(words));
  // `v` is not read for a null record, so it may be a null pointer here.
  if (count == 0) {
    put.little(Null);
    return;
  }
  put.little(shapeType);
  if (shapeType == Point) {
    put.real(v[0].x);
    put.real(v[0].y);
    return;
  }
  Box b;
  if (box) {
    b = *box;
  } else {
    bool first = true;
    Extend_Box(b, first, v, count);
  }
  put.real(b.xmin);
  put.real(b.ymin);
  put.real(b.xmax);
  put.real(b.ymax);
  // One part, the vertex count, and the part's start at vertex 0.
  put.little(1);
  put.little(std::int32_t(count));
  put.little(0);
  put.reals(v, count);
}

Files Write(int shapeType, const std::vector<Record>& records, const Box& box) {
  Layout layout{shapeType, box, std::int64_t(records.size()), 0, 0};
  for (const Record& r : records) {
    // A record without vertices counts as null even when not flagged, because Append_Record writes
    // it as one; otherwise the length in the header would be off.
    if (r.null || r.vertices.empty()) ++layout.nulls;
    else layout.vertices += std::int64_t(r.vertices.size());
  }
  Files f{Main_Header(layout), Index_Header(layout)};
  std::int64_t offset = 100;
  std::int32_t number = 0;
  for (const Record& r : records)
    Append_Record(f.shp, f.shx, offset, shapeType, ++number, r.vertices.data(), r.null ? 0 : r.vertices.size());
  return f;
}

// True means only that 100 bytes were there: the file code is stored for the caller, not compared.
// The file code is big-endian while the shape type and doubles are little-endian.
bool Read_Header(const QByteArray& bytes, Header& out) {
  if (bytes.size() < 100) return false;
  const char* p = bytes.constData();
  out.fileCode = qFromBigEndian<std::int32_t>(p);
  out.shapeType = qFromLittleEndian<std::int32_t>(p + 32);
  const Span s{p, 100};
  out.box = {s.f64(36), s.f64(44), s.f64(52), s.f64(60)};
  out.mmin = s.f64(84);
  out.mmax = s.f64(92);
  return true;
}

bool Supported(std::int32_t t) {
  switch (t) {
    case Null: case Point: case PolyLine: case Polygon: case MultiPoint: case PointZ: case PolyLineZ: case PolygonZ:
    case PolyLineM: case PolygonM: return true;
    default: return false;
  }
}

// The end of the last part is not stored in the file, so k = parts yields the point count. With
// starts 0 and 5 and 9 points, part 1 runs from 5 to 9.
std::int32_t Record_View::Part_Start(std::int32_t k) const {
  return k >= parts ? count : qFromLittleEndian<std::int32_t>(starts_ + 4 * qint64(k));
}

// A view points into the buffer, which later reads shift or reallocate, so `each` must copy
// whatever it wants to keep.
void For_Each_Record(QIODevice& file, const Header& h, const std::function<void(const Record_View&)>& each) {
  constexpr qint64 kPiece = 1 << 18;
  std::vector<char> buffer;
  qint64 at = 0, filled = 0;  // the next byte and the end of what was read, in buffer
  bool ended = false;
  // At least n bytes from `at` in the buffer; false at the end of the file.
  auto have = [&](qint64 n) {
    if (filled - at >= n) return true;
    if (ended) return false;
    // What is left moves to the front; the room grows only for a record larger than it.
    if (filled > at) std::memmove(buffer.data(), buffer.data() + at, size_t(filled - at));
    filled -= at;
    at = 0;
    // Reads ahead at least 256 KiB, so small records seldom reach the device. Fewer bytes near the
    // end of the file are still enough if they cover n.
    const qint64 wanted = std::max(kPiece, n);
    if (qint64(buffer.size()) < wanted) buffer.resize(size_t(wanted));
    while (filled < wanted) {
      const qint64 read = file.read(buffer.data() + filled, qint64(buffer.size()) - filled);
      if (read <= 0) {
        ended = true;
        break;
      }
      filled += read;
    }
    return filled >= n;
  };
  if (!file.seek(100)) return;
  while (have(8)) {
    const std::int32_t words = qFromBigEndian<std::int32_t>(buffer.data() + at + 4);
    const qint64 length = qint64(words) * 2;
    // The length is already copied out and `at` moved on, because have() may shift the buffer and
    // reset `at`. Pointers into the content are therefore taken only after it returns.
    at += 8;
    if (words < 0 || !have(length)) break;  // past the end: nothing more can be trusted
    const Span s{buffer.data() + at, length};
    Record_View r;
    auto point = [&r, &s](qint64 xy, qint64 z) {
      r.count = 1;
      r.xy_ = s.p + xy;
      r.z_ = z > 0 ? s.p + z : nullptr;
    };
    const std::int32_t own = s.has(0, 4) ? s.i32(0) : -1;
    switch (h.shapeType) {
      case Point:
        // A 10-word record is taken as a point without a look at its own type. The longer forms
        // need type Point, with x and y at byte 4 for 28 words and in the last 16 bytes for 32.
        // Other lengths, such as the 2 words of a null record, leave the view empty.
        if (words == 10 && s.has(4, 16)) point(4, 0);
        else if (words == 28 && own == Point) point(4, 0);
        else if (words == 32 && own == Point) point(48, 0);
        break;
      case PointZ:
        // X, Y and Z, with or without M after them (14 or 18 words); GDAL leaves M out.
        if (words >= 14 && own == PointZ && s.has(4, 24)) point(4, 20);
        break;
      case MultiPoint:
        if (own == MultiPoint && s.has(36, 4)) {
          const std::int32_t n = s.i32(36);
          if (n > 0 && s.has(40, 16 * qint64(n))) {
            r.count = n;
            r.xy_ = s.p + 40;
          }
        }
        break;
      case PolyLine: case Polygon: case PolyLineZ: case PolygonZ: case PolyLineM: case PolygonM: {
        // NumParts and NumPoints checked against the record before anything is read, part
        // indexes from 0, rising and inside the points.
        if (words <= 0 || !s.has(0, 44)) break;
        const std::int32_t parts = s.i32(36), points = s.i32(40);
        if (parts < 1 || points < 2) break;
        // With 2 parts and 5 points, the starts are at 44, the coordinates at 52 and the z block
        // at 132. Its first 16 bytes are skipped, so z values run from 148 to 188.
        const qint64 index = 44, coords = index + 4 * qint64(parts);
        if (!s.has(index, 4 * qint64(parts)) || !s.has(coords, 16 * qint64(points))) break;
        const bool z = h.shapeType == PolyLineZ || h.shapeType == PolygonZ;
        const qint64 zAt = coords + 16 * qint64(points);
        if (z && !s.has(zAt, 16 + 8 * qint64(points))) break;
        bool ordered = true;
        // Strictly rising starts give every part at least one vertex and keep Part_Start ranges
        // within the points. Starts 0, 4, 4 are refused.
        for (std::int32_t k = 0, last = -1; ordered && k < parts; ++k) {
          const std::int32_t start = s.i32(index + 4 * k);
          ordered = (k == 0 ? start == 0 : start > last) && start < points;
          last = start;
        }
        if (!ordered) break;
        // The view is filled only once all checks have passed, so a refused record reaches `each`
        // with count 0 rather than half set.
        r.count = points;
        r.parts = parts;
        r.boxYmin = s.f64(12);
        r.starts_ = s.p + index;
        r.xy_ = s.p + coords;
        r.z_ = z ? s.p + zAt + 16 : nullptr;
        break;
      }
      default: break;
    }
    each(r);
    at += length;
  }
}

void For_Each_Record(const QByteArray& bytes, const Header& h, const std::function<void(const Record_View&)>& each) {
  QBuffer file;
  file.setData(bytes);
  if (file.open(QIODevice::ReadOnly)) For_Each_Record(file, h, each);
}

// Every record adds a Shape, an empty one where the view holds nothing, so an index in the result
// is also the record's index in the file.
std::vector<Shape> Read_Records(const QByteArray& bytes, const Header& h) {
  std::vector<Shape> out;
  For_Each_Record(bytes, h, [&out](const Record_View& r) {
    Shape& shape = out.emplace_back();
    if (r.count == 0) return;
    if (r.parts == 0) {
      for (std::int32_t i = 0; i < r.count; ++i) shape.points.push_back(r.At(i));
      return;
    }
    shape.boxYmin = r.boxYmin;
    shape.parts.resize(size_t(r.parts));
    for (std::int32_t k = 0; k < r.parts; ++k)
      for (std::int32_t i = r.Part_Start(k); i < r.Part_Start(k + 1); ++i) shape.parts[size_t(k)].push_back(r.At(i));
  });
  return out;
}

}  // namespace shp
