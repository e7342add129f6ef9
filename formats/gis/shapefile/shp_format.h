#pragma once
// ESRI shapefile main (".shp") and index (".shx") files as bytes: the writer's records of
// points, lines and polygons with one part each, and the reader's header and records with
// every count and index checked against the bytes. Nothing here knows the data arrays.

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace shp {

constexpr int Null = 0, Point = 1, PolyLine = 3, Polygon = 5, MultiPoint = 8, PointZ = 11, PolyLineZ = 13,
              PolygonZ = 15, PolyLineM = 23, PolygonM = 25;

struct Vertex {
  double x = 0, y = 0;
};

struct Box {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

// One record of the writer: a point (one vertex), or a line or ring of one part; a null
// record keeps the place of an item without a position.
struct Record {
  bool null = false;
  std::vector<Vertex> vertices;
};

struct Files {
  QByteArray shp, shx;
};

// The box of the vertices of all records that are not null; all 0 when there are none.
Box Box_Of(const std::vector<Record>& records);
// Signed area by the trapezoid rule: positive for a clockwise ring (y up).
double Ring_Area(const std::vector<Vertex>& ring);
// The ring closed (the first vertex repeated at the end when missing) and turned clockwise.
void Close_Clockwise(std::vector<Vertex>& ring);

// Both files of the records, of the header's shape type (1, 3 or 5) and the header box.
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

// What one record of the file gives: nothing (a null, damaged or unusable record), points
// (Point, PointZ, MultiPoint) or parts (lines and polygons). Every record of the file has
// one, so that attribute rows stay in step.
struct Shape {
  std::vector<Point3> points;
  std::vector<std::vector<Point3>> parts;
  double boxYmin = 0;  // of the record's own box (lines and polygons)
};

// The records from offset 100 on, stepped by their content lengths; reading ends at a
// record whose length runs past the end of the file.
std::vector<Shape> Read_Records(const QByteArray& bytes, const Header& header);

}  // namespace shp
