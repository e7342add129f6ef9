#pragma once
// DXF release 12 text: the drawing the writer builds from the data (numbers already in
// the output coordinates) turned into bytes, and the reader's side: the header extent and
// the line-like and text-like entities of a file, with their numbers as the file gives
// them. Nothing here knows the data arrays or any window.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace dxf {

struct Vertex {
  double x = 0, y = 0;
  float z = 0;
};

struct Polyline {
  bool route = false;
  int colour = -1;  // DXF colour number; -1 writes no colour group
  std::vector<Vertex> vertices;
};

struct Marker {
  double x = 0, y = 0;
  float z = 0;
  int colour = 7;
  QString name, comment;
  float angle = 0;         // degrees, 0..360, of the name and of a comment
  float commentAngle = 0;  // the comment's own (0 for text boxes)
};

struct Drawing {
  bool layers = true;
  bool geographic = true;  // 12 decimals of precision, else 2
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  float zmin = 0, zmax = 0;
  double textHeight = 1;
  std::vector<Polyline> polylines;
  std::vector<Marker> markers;
};

// The whole file, every line ended by CR LF, texts in Windows-1252. A text's line breaks
// become blanks so that it stays one value line.
QByteArray Write(const Drawing& drawing);

// The number form of the file: a blank before a value that is not negative, a point as
// separator, at most `digits` significant digits, no trailing zeros (" 12", "-47.5", " .5").
void Append_Number(QByteArray& out, double value, int digits = 15);

// The DXF colour number of a colour (red + 256 green + 65536 blue); 7 for any colour the
// table does not hold.
int DxfLayerColor(std::int32_t colour);

// Reading.
enum class HeaderStatus { Ok, NoExtents, Broken };
struct Header {
  HeaderStatus status = HeaderStatus::Broken;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};
Header Read_Header(const QByteArray& bytes);

struct Item {
  enum Kind { Track, Text, MText, Point } kind = Track;
  std::vector<Vertex> points;  // tracks
  double x = 0, y = 0;         // texts and points
  float z = 0;
  bool hasText = false;        // a text value (group 1) came
  QString text;                // trimmed; MTEXT line breaks as CR LF
  std::int16_t angle = 0;      // tenths of a degree, -1800..1800
};

struct Entities {
  std::vector<Item> items;
};

// The entities of the ENTITIES section in file order. A coordinate group missing where
// one is needed, or the end of the file inside an entity, ends the reading with what was
// read before. Tracks without points are left out. progress gets the read position.
Entities Read_Entities(const QByteArray& bytes, const std::function<void(qint64 position)>& progress = {});

}  // namespace dxf
