#include "formats/gis/shapefile/shp_format.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace shp {

namespace {

void putBig(QByteArray& out, std::int32_t v) {
  char b[4];
  qToBigEndian(v, b);
  out.append(b, 4);
}
void putLittle(QByteArray& out, std::int32_t v) {
  char b[4];
  qToLittleEndian(v, b);
  out.append(b, 4);
}
void putDouble(QByteArray& out, double v) {
  char b[8];
  qToLittleEndian(v, b);
  out.append(b, 8);
}

QByteArray header(std::int32_t lengthWords, int shapeType, const Box& box) {
  QByteArray h;
  h.reserve(100);
  putBig(h, 9994);
  for (int k = 0; k < 5; ++k) putBig(h, 0);
  putBig(h, lengthWords);
  putLittle(h, 1000);
  putLittle(h, shapeType);
  putDouble(h, box.xmin);
  putDouble(h, box.ymin);
  putDouble(h, box.xmax);
  putDouble(h, box.ymax);
  for (int k = 0; k < 4; ++k) putDouble(h, 0);
  return h;
}

std::int32_t contentWords(int shapeType, const Record& r) {
  if (r.null) return 2;
  if (shapeType == Point) return 10;
  return 24 + 8 * std::int32_t(r.vertices.size());
}

// Bounded reads of a record's content.
struct Span {
  const char* p;
  qint64 n;
  bool has(qint64 at, qint64 size) const { return at >= 0 && size >= 0 && at + size <= n; }
  std::int32_t i32(qint64 at) const { return qFromLittleEndian<std::int32_t>(p + at); }
  double f64(qint64 at) const {
    const double v = qFromLittleEndian<double>(p + at);
    return std::isfinite(v) ? v : 0;
  }
};

// Lines and polygons: NumParts and NumPoints checked against the record before anything
// is sized, part indexes from 0, rising and inside the points.
void readParts(const Span& s, int type, Shape& out) {
  if (!s.has(0, 44)) return;
  const std::int32_t parts = s.i32(36), points = s.i32(40);
  if (parts < 1 || points < 2) return;
  const qint64 index = 44, coords = index + 4 * qint64(parts);
  if (!s.has(index, 4 * qint64(parts)) || !s.has(coords, 16 * qint64(points))) return;
  const bool z = type == PolyLineZ || type == PolygonZ;
  const qint64 zAt = coords + 16 * qint64(points);
  if (z && !s.has(zAt, 16 + 8 * qint64(points))) return;
  std::vector<std::int32_t> starts(static_cast<size_t>(parts));
  for (std::int32_t k = 0; k < parts; ++k) {
    starts[size_t(k)] = s.i32(index + 4 * k);
    if ((k == 0 && starts[0] != 0) || (k > 0 && starts[size_t(k)] <= starts[size_t(k - 1)]) || starts[size_t(k)] >= points) return;
  }
  out.boxYmin = s.f64(12);
  out.parts.resize(size_t(parts));
  for (std::int32_t k = 0; k < parts; ++k) {
    const std::int32_t from = starts[size_t(k)], to = k + 1 < parts ? starts[size_t(k + 1)] : points;
    auto& part = out.parts[size_t(k)];
    part.reserve(size_t(to - from));
    for (std::int32_t i = from; i < to; ++i) {
      Point3 v{s.f64(coords + 16 * qint64(i)), s.f64(coords + 16 * qint64(i) + 8), 0};
      if (z) v.z = s.f64(zAt + 16 + 8 * qint64(i));
      part.push_back(v);
    }
  }
}

}  // namespace

Box Box_Of(const std::vector<Record>& records) {
  Box b;
  bool first = true;
  for (const Record& r : records) {
    if (r.null) continue;
    for (const Vertex& v : r.vertices) {
      if (first) {
        b = {v.x, v.y, v.x, v.y};
        first = false;
        continue;
      }
      b.xmin = std::min(b.xmin, v.x), b.xmax = std::max(b.xmax, v.x);
      b.ymin = std::min(b.ymin, v.y), b.ymax = std::max(b.ymax, v.y);
    }
  }
  return b;
}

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
  if (Ring_Area(ring) < 0) std::reverse(ring.begin(), ring.end());
}

Files Write(int shapeType, const std::vector<Record>& records, const Box& box) {
  std::int64_t mainWords = 50;
  for (const Record& r : records) mainWords += 4 + contentWords(shapeType, r);
  const std::int64_t indexWords = 50 + 4 * std::int64_t(records.size());
  Files f;
  f.shp = header(std::int32_t(mainWords), shapeType, box);
  f.shx = header(std::int32_t(indexWords), shapeType, box);
  f.shp.reserve(qsizetype(mainWords * 2));
  f.shx.reserve(qsizetype(indexWords * 2));
  std::int32_t number = 0;
  for (const Record& r : records) {
    const std::int32_t words = contentWords(shapeType, r);
    putBig(f.shx, std::int32_t(f.shp.size() / 2));
    putBig(f.shx, words);
    putBig(f.shp, ++number);
    putBig(f.shp, words);
    if (r.null) {
      putLittle(f.shp, Null);
      continue;
    }
    putLittle(f.shp, shapeType);
    if (shapeType == Point) {
      putDouble(f.shp, r.vertices.front().x);
      putDouble(f.shp, r.vertices.front().y);
      continue;
    }
    Box b = Box_Of({r});
    putDouble(f.shp, b.xmin);
    putDouble(f.shp, b.ymin);
    putDouble(f.shp, b.xmax);
    putDouble(f.shp, b.ymax);
    putLittle(f.shp, 1);
    putLittle(f.shp, std::int32_t(r.vertices.size()));
    putLittle(f.shp, 0);
    for (const Vertex& v : r.vertices) {
      putDouble(f.shp, v.x);
      putDouble(f.shp, v.y);
    }
  }
  return f;
}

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

std::vector<Shape> Read_Records(const QByteArray& bytes, const Header& h) {
  std::vector<Shape> out;
  const qint64 size = bytes.size();
  qint64 at = 100;
  while (at + 8 <= size) {
    const std::int32_t words = qFromBigEndian<std::int32_t>(bytes.constData() + at + 4);
    const qint64 length = qint64(words) * 2;
    at += 8;
    if (words < 0 || at + length > size) break;  // past the end: nothing more can be trusted
    const Span s{bytes.constData() + at, length};
    Shape shape;
    const std::int32_t own = s.has(0, 4) ? s.i32(0) : -1;
    switch (h.shapeType) {
      case Point:
        if (words == 10 && s.has(4, 16)) shape.points.push_back({s.f64(4), s.f64(12), 0});
        else if (words == 28 && own == Point) shape.points.push_back({s.f64(4), s.f64(12), 0});
        else if (words == 32 && own == Point) shape.points.push_back({s.f64(48), s.f64(56), 0});
        break;
      case PointZ:
        // X, Y and Z, with or without M after them (14 or 18 words); GDAL leaves M out.
        if (words >= 14 && own == PointZ && s.has(4, 24)) shape.points.push_back({s.f64(4), s.f64(12), s.f64(20)});
        break;
      case MultiPoint:
        if (own == MultiPoint && s.has(36, 4)) {
          const std::int32_t n = s.i32(36);
          if (n > 0 && s.has(40, 16 * qint64(n))) {
            shape.points.reserve(size_t(n));
            for (std::int32_t k = 0; k < n; ++k) shape.points.push_back({s.f64(40 + 16 * qint64(k)), s.f64(48 + 16 * qint64(k)), 0});
          }
        }
        break;
      case PolyLine: case Polygon: case PolyLineZ: case PolygonZ: case PolyLineM: case PolygonM:
        if (words > 0) readParts(s, h.shapeType, shape);
        break;
      default: break;
    }
    out.push_back(std::move(shape));
    at += length;
  }
  return out;
}

}  // namespace shp
