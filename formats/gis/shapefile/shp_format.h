#pragma once
// ESRI shapefile main (".shp") and index (".shx") files as bytes: the writer's records of
// points, lines and polygons with one part each, and the reader's header and records with
// every count and index checked against the bytes. Nothing here knows the data arrays.

#include <QByteArray>
#include <QtEndian>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

class QIODevice;

namespace shp {

constexpr int Null = 0, Point = 1, PolyLine = 3, Polygon = 5, MultiPoint = 8, PointZ = 11, PolyLineZ = 13,
              PolygonZ = 15, PolyLineM = 23, PolygonM = 25;

struct Vertex {
  double x = 0, y = 0;
};

struct Box {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

// The box of the vertices; with `first` true on entry the box starts at the first vertex
// (and `first` turns false); all 0 when there is none at all.
void Extend_Box(Box& box, bool& first, const Vertex* vertices, size_t count);
// Signed area by the trapezoid rule: positive for a clockwise ring (y up).
double Ring_Area(const std::vector<Vertex>& ring);
// The ring closed (the first vertex repeated at the end when missing) and turned clockwise.
void Close_Clockwise(std::vector<Vertex>& ring);

// Writing record by record, for files of any size: the headers need the counts of the
// whole file first (records, null records among them, and the vertices of all).
struct Layout {
  int shapeType = Point;  // 1, 3 or 5
  Box box;
  std::int64_t records = 0, nulls = 0, vertices = 0;
};
// The 100-byte headers of the main and index files.
QByteArray Main_Header(const Layout& layout);
QByteArray Index_Header(const Layout& layout);
// The record numbered `number` (from 1) of `count` vertices (none: a null record) at the
// end of the main file's bytes `out`, and its index entry at the end of `index`; `offset`
// is the main file's length in bytes so far and moves past the record. A line's or area's
// box is that of its vertices, given or found here.
void Append_Record(QByteArray& out, QByteArray& index, std::int64_t& offset, int shapeType, std::int32_t number,
                   const Vertex* vertices, size_t count, const Box* box = nullptr);

// One record of the writer in memory: a point (one vertex), or a line or ring of one part;
// a null record keeps the place of an item without a position.
struct Record {
  bool null = false;
  std::vector<Vertex> vertices;
};
struct Files {
  QByteArray shp, shx;
};
// The box of the vertices of all records that are not null; all 0 when there are none.
Box Box_Of(const std::vector<Record>& records);
// Both files of the records at once, of the header's shape type and the header box.
Files Write(int shapeType, const std::vector<Record>& records, const Box& header);

// Reading.
struct Header {
  std::int32_t fileCode = 0;
  std::int32_t shapeType = 0;
  Box box;
  double mmin = 0, mmax = 0;
};
// False when the bytes hold no 100-byte header.
bool Read_Header(const QByteArray& bytes, Header& out);
bool Supported(std::int32_t shapeType);

struct Point3 {
  double x = 0, y = 0, z = 0;
};

// One record read in place in the file's bytes, already checked: nothing (a null, damaged
// or unusable record), `count` points (Point, PointZ, MultiPoint) or `count` vertices in
// `parts` parts (lines and polygons), part k from Part_Start(k) to Part_Start(k + 1).
class Record_View {
 public:
  std::int32_t count = 0, parts = 0;  // parts 0: points
  double boxYmin = 0;                 // of the record's own box (lines and polygons)
  Point3 At(std::int32_t i) const {
    const char* xy = xy_ + 16 * std::int64_t(i);
    return {Real(xy), Real(xy + 8), z_ ? Real(z_ + 8 * std::int64_t(i)) : 0};
  }
  std::int32_t Part_Start(std::int32_t k) const;
  // A little-endian double of the file; anything but a finite number reads as 0.
  static double Real(const char* at) {
    const double v = qFromLittleEndian<double>(at);
    return std::isfinite(v) ? v : 0;
  }

 private:
  friend void For_Each_Record(QIODevice&, const Header&, const std::function<void(const Record_View&)>&);
  const char* xy_ = nullptr;      // x and y of each, 16 bytes apart
  const char* z_ = nullptr;       // z of each, 8 bytes apart; none: 0
  const char* starts_ = nullptr;  // the parts' first indexes
};

// The records from offset 100 on, stepped by their content lengths, each given to `each`
// in turn; reading ends at a record whose length runs past the end of the file. Every
// record of the file is given, so that attribute rows stay in step. The device is read a
// piece at a time from its start, so that a file of any size never is in memory whole.
void For_Each_Record(QIODevice& file, const Header& header, const std::function<void(const Record_View&)>& each);
void For_Each_Record(const QByteArray& bytes, const Header& header, const std::function<void(const Record_View&)>& each);

// The same records copied out: points, or parts.
struct Shape {
  std::vector<Point3> points;
  std::vector<std::vector<Point3>> parts;
  double boxYmin = 0;
};
std::vector<Shape> Read_Records(const QByteArray& bytes, const Header& header);

}  // namespace shp
