#pragma once
// Arc/Info export files (.e00), uncompressed: the bounds of the BND table, the arcs of the
// ARC sections, the polygons of the PAL sections as lists of arcs, and the annotation texts
// of the TXT and TX7 sections. Lines may end in CR LF, CR or LF.

#include <QString>
#include <cstdint>
#include <vector>

namespace e00 {

struct Bounds {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

struct Arc {
  std::vector<double> x, y;
};

struct Text {
  double x = 0, y = 0;
  QString text;
};

struct Contents {
  std::vector<Arc> arcs;                             // arc n is arcs[n - 1]
  std::vector<std::vector<std::int32_t>> polygons;   // the arcs of each ring, negative runs backwards
  std::vector<Text> texts;
  bool hasPolygons = false;                          // a PAL section was read
};

// The bounds (from the line after the first "YMAX" line); false with the reason when the
// file has no "EXP" line, no section or no bounds.
bool Read_Bounds(const std::vector<QString>& lines, Bounds& bounds, QString& error);

// Everything; false with the reason when a count runs past the end of the file. Arc
// numbers past the arcs read are skipped.
bool Parse(const std::vector<QString>& lines, Contents& contents, QString& error);

}  // namespace e00
