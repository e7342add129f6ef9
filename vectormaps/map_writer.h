#pragma once
// The program's own vector map file from a staging description: one layer, its areas, lines
// and point elements, with the pens and styles they use. Bytes only; nothing of the data arrays.

#include <QByteArray>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct MapWriterPen {
  std::uint8_t kind = 1;  // 1..9 lines, 128..143 filled areas
  std::uint32_t colour = 0;
};
struct MapWriterStyle {
  std::uint8_t flags = 0, placement = 0;
  std::int16_t height = -12;
  std::uint32_t colour = 0;
  std::string face;  // Windows-1252, at most 31 bytes
};
struct MapWriterElement {
  std::uint8_t pen = 0, style = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> points;  // MapUnit, WGS 84
  std::string name;                                         // Windows-1252
};
struct MapWriterPoint {
  std::int32_t x = 0, y = 0;
  std::uint16_t symbol = 1;
  std::int16_t rotation = 0;
  std::uint8_t style = 0;
  std::string name;
};
struct MapWriterInput {
  std::string name;  // at most 40 bytes
  std::uint8_t level = 0, hideLevel = 255, showLevel = 0;
  std::vector<MapWriterPen> pens{MapWriterPen{}};
  std::vector<MapWriterStyle> styles{MapWriterStyle{}};
  std::vector<MapWriterElement> areas, lines;
  std::vector<MapWriterPoint> points;
};

// The file's bytes. Elements of fewer than two points are left out; an element longer than a
// 16-bit step count is cut into pieces that share their end points.
QByteArray Build_Vector_Map(const MapWriterInput& input);
