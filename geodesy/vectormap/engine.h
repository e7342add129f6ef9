#pragma once
// The vector-map engine's state and the routines its files share.

#include "geodesy/vectormap/map_format.h"
#include "platform/gdi/gdi.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace vmap {

struct CatalogEntry {
  std::uint16_t folder = 1;  // 1-based
  std::string stem;
  std::uint16_t levelMask = 0, loadedMask = 0;
  std::uint8_t hideLevel = 255;
  std::int32_t west = 0, south = 0, east = 0, north = 0;
};

struct Region {
  std::uint16_t map = 0, levels = 0;
  std::int32_t firstElement = 0, areaCount = 0, lineCount = 0, firstPoint = 0, pointCount = 0;
  std::int32_t east = 0, north = 0, west = 0, south = 0;
  std::int32_t areaEnd[13] = {}, lineEnd[13] = {}, pointEnd[13] = {};
  // Its spans in the step table and the two name pools.
  std::int32_t firstStep = 0, stepTotal = 0, firstName = 0, nameTotal = 0, firstPointName = 0, pointNameTotal = 0;
};

struct Element {
  std::uint8_t pen = 0, style = 0, stepScale = 0;
  std::uint16_t vertexCount = 0;
  std::int32_t firstStep = 0;
  std::uint16_t nameLength = 0;  // masked
  std::int32_t nameOffset = 0;
  std::int32_t x = 0, y = 0, west = 0, north = 0, east = 0, south = 0;
};

struct PointElement {
  std::int32_t x = 0, y = 0;
  std::uint16_t symbol = 0;
  std::int16_t rotation = 0;
  std::uint8_t style = 0;
  std::uint16_t nameLength = 0;  // masked
  std::int32_t nameOffset = 0;
};

struct Step {
  std::int16_t dx = 0, dy = 0;
};

struct Style {
  std::uint8_t flags = 0, placement = 0;
  std::int16_t height = 0;
  std::uint32_t colour = 0;
  std::uint8_t faceLength = 0, extra = 0;
  std::uint8_t face[32] = {};  // decoded
};

struct Pen {
  std::uint8_t kind = 0;
  std::uint32_t colour = 0;
};

struct DrawnElement {
  std::int32_t element = 0;
  std::int16_t map = 0;
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

inline constexpr int kDrawnMax = 4000;
using mapformat::kSymbolCount;

struct SearchResult {
  std::uint8_t kind = 0;
  std::int32_t a = 0, b = 0, c = 0, d = 0;
  std::string name, map;
};

struct Engine {
  bool tablesMade = false;
  std::vector<CatalogEntry> catalog;
  std::vector<std::string> folders;  // index 0 = folder 1
  std::vector<Region> regions;       // index 0 = region 1
  std::vector<Element> elements;
  std::vector<PointElement> points;
  std::vector<Step> steps;
  std::vector<std::uint8_t> elementNames, pointNames;
  std::vector<Style> styles;
  std::vector<std::uint32_t> greyColours;
  std::vector<Pen> pens;
  // Drawing objects per global pen, and the four shared pens.
  gdi::Handle penObj[256] = {}, brushObj[256] = {};
  gdi::Handle whiteCentrePen = 0, whitePen = 0, dashPen = 0, dashDotPen = 0;
  int penSet = -1;
  // Symbols: the caller's colour bitmaps (not owned) and our grey copies.
  gdi::Handle colourIcons[kSymbolCount + 1] = {}, greyIcons[kSymbolCount + 1] = {};
  // Drawn-element list, entries 1..drawnCount.
  DrawnElement drawn[kDrawnMax + 1];
  int drawnCount = 0, drawnLines = 0;
  std::int16_t lastError = 0;
  std::uint8_t labelFont[60] = {};
  std::vector<SearchResult> textResults, nearestResults;
  // Element search: flags shared with the worker.
  std::atomic<std::uint8_t> drawing{0}, busy{0}, found{0};
  std::thread worker;
  struct Query {
    double lon = 0, lat = 0, radius = 0;
    std::uint8_t what = 0, best = 0;
    int datum = 217;
  } query;
  struct Current {
    double lon = 0, lat = 0, distance = 0;
    std::int16_t kind = 0;
    char text[256] = {};
    char map[40] = {};
  } current;
  std::int32_t threadCount = 0;
};

Engine& engine();

// Waits until no element search runs, so that the tables may change.
void stopSearch(Engine& e);

void resetBuffers(Engine& e, bool full);
void deleteMetaPens(Engine& e, bool alsoIcons);
void makePenObjects(Engine& e, int index);
std::uint32_t greyColour(std::uint32_t rgb);

int loadMapToRegion(Engine& e, std::uint16_t levelMask, int map);
void loadCatalogRegions(Engine& e, int zoomCode, std::int32_t east, std::int32_t north, std::int32_t west,
                        std::int32_t south);
void unloadMapRegion(Engine& e, int region);
int zoomCode(float scale);
int segmentAngle(int x1, int y1, int x2, int y2);

std::string elementName(const Engine& e, const Element& el);
std::string pointName(const Engine& e, const PointElement& p);
// Decoded length of a masked length, -1 when there is no name.
int nameLength(std::uint16_t stored, std::uint16_t mask);

std::string mapPath(const Engine& e, int map);
// A map file stem must be a plain file name.
bool safeStem(std::string_view stem);

// Labels, drawn after the symbols.
struct DrawContext;
void drawMapLabels(Engine& e, const DrawContext& ctx);

}  // namespace vmap
