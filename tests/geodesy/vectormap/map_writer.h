/*
 * Builds binary map and catalog files in memory from plain structs and puts them on disk. A test
 * fills the layers, styles and pens of a map, with polyline() turning absolute points into scaled
 * steps, and buildMap() lays the tables out behind a header that holds their offsets and counts.
 * entryFor() reads that finished header back, so a catalog made with buildCatalog() agrees with
 * the map it lists. Little is checked on the way: the ranges and non-empty lists that the
 * functions need are up to the caller.
 */
#pragma once
// Writes vector map files and catalogs for the tests, in the layout the library reads.

#include "geodesy/vectormap/map_format.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace testmap {

using namespace mapformat;

// The cast drops the fraction toward zero, so compare a coordinate with units() of the same
// degrees, not with a rounded product.
inline std::int32_t units(double degrees) { return std::int32_t(degrees * kUnitsPerDegree); }

// A line or an area outline: a start in MapUnit, then 16-bit steps to be multiplied by what
// stepMultiplier() gives for scaleCode. pen is an index into the pens of the same WMap.
struct WElement {
  std::uint8_t pen = 0, style = 0, scaleCode = 0;
  std::int32_t x = 0, y = 0;
  std::vector<std::pair<std::int16_t, std::int16_t>> steps;
  std::string name;
  bool named() const { return !name.empty(); }
};

// A polyline through points (MapUnit), with steps in the given multiplier code.
inline WElement polyline(std::vector<std::pair<std::int32_t, std::int32_t>> pts, std::uint8_t pen, std::string name = {},
                         std::uint8_t scaleCode = 0, std::uint8_t style = 0) {
  // pts needs at least one point, as the first becomes the start; a single point gives an element
  // without steps. The distance between neighbours, divided by the multiplier, must fit 16 bits,
  // so long segments need a code with a large multiplier.
  WElement e;
  e.pen = pen, e.style = style, e.scaleCode = scaleCode, e.name = std::move(name);
  e.x = pts[0].first, e.y = pts[0].second;
  // Steps from the position reached, so that rounding does not add up.
  const double m = stepMultiplier(scaleCode);
  std::int64_t x = e.x, y = e.y;
  // With a multiplier of 100 and x at 0, 149, 298 the first step is 1 and reaches 100; the second
  // is 198 / 100, rounded to 2, and reaches 300. Rounding each distance of 149 alone would give 1
  // and 1 and end at 200.
  for (size_t i = 1; i < pts.size(); ++i) {
    const auto dx = std::int16_t(std::lround((pts[i].first - x) / m)), dy = std::int16_t(std::lround((pts[i].second - y) / m));
    e.steps.push_back({dx, dy});
    x += std::int64_t(dx) * std::int64_t(m), y += std::int64_t(dy) * std::int64_t(m);
  }
  return e;
}

// style is an index into the styles of the map. It governs the label, and with a text-only style
// the symbol is not drawn.
struct WPoint {
  std::int32_t x = 0, y = 0;
  std::uint16_t symbol = 1;
  std::int16_t rotation = 0;
  std::uint8_t style = 0;
  std::string name;
};

// level must lie in 0 to 12, because buildMap() turns it into a bit of a 13-bit mask.
struct WLayer {
  std::uint8_t level = 0;
  std::vector<WElement> areas, lines;
  std::vector<WPoint> points;
};

struct WStyle {
  std::uint8_t flags = 0, placement = 0, extra = 0;
  std::int16_t height = -12;
  std::uint32_t colour = 0;
  std::string face = "DejaVu Sans";
};

struct WPen {
  std::uint8_t kind = 1;
  std::uint32_t colour = 0;
};

// Starts with one style and one pen, so index 0 is valid at once. Neither list may be emptied,
// since the header stores the last index, size minus one. The four limits count only with
// fixedExtent or when the map has no elements and no points.
struct WMap {
  std::string name = "Test map";
  std::uint8_t version = 10, hideLevel = 255, showLevel = 0;
  std::vector<WLayer> layers;
  std::vector<WStyle> styles{WStyle{}};
  std::vector<WPen> pens{WPen{}};
  bool fixedExtent = false;
  std::int32_t east = 0, north = 0, west = 0, south = 0;
};

// Follows the steps rather than the points given to polyline(), so the box fits the rounded shape
// a reader gets. An element without steps has a box of just its start.
inline void bbox(const WElement& e, std::int32_t& w, std::int32_t& n, std::int32_t& ee, std::int32_t& s) {
  std::int64_t x = e.x, y = e.y;
  w = ee = e.x, n = s = e.y;
  const std::int32_t m = stepMultiplier(e.scaleCode);
  for (auto [dx, dy] : e.steps) {
    x += std::int64_t(dx) * m, y += std::int64_t(dy) * m;
    w = std::min<std::int32_t>(w, std::int32_t(x)), ee = std::max<std::int32_t>(ee, std::int32_t(x));
    s = std::min<std::int32_t>(s, std::int32_t(y)), n = std::max<std::int32_t>(n, std::int32_t(y));
  }
}

inline QByteArray buildMap(const WMap& map) {
  // Pointers into map, in table order: for each layer its areas, then its lines. Areas and lines
  // share one table, so firstLine is counted from the start of that table and not from the layer's
  // own.
  std::vector<const WElement*> elements;
  std::vector<const WPoint*> points;
  struct LayerIdx {
    std::uint32_t firstArea, areas, firstLine, lines, firstPoint, pts, steps, enames, pnames;
  };
  std::vector<LayerIdx> idx;
  std::uint16_t mask = 0;
  for (const WLayer& l : map.layers) {
    LayerIdx li{};
    // Level 0 is the highest bit, 4096; level 5 gives 1 << 7 = 128 and level 12 gives 1.
    mask |= std::uint16_t(1u << (12 - l.level));
    li.firstArea = std::uint32_t(elements.size());
    for (auto& e : l.areas) elements.push_back(&e), li.steps += std::uint32_t(e.steps.size()), li.enames += std::uint32_t(e.name.size());
    li.areas = std::uint32_t(l.areas.size());
    li.firstLine = std::uint32_t(elements.size());
    for (auto& e : l.lines) elements.push_back(&e), li.steps += std::uint32_t(e.steps.size()), li.enames += std::uint32_t(e.name.size());
    li.lines = std::uint32_t(l.lines.size());
    li.firstPoint = std::uint32_t(points.size());
    for (auto& p : l.points) points.push_back(&p), li.pnames += std::uint32_t(p.name.size());
    li.pts = std::uint32_t(l.points.size());
    idx.push_back(li);
  }
  std::string elementTable, stepTable, pointTable, enames, pnames;
  std::uint32_t stepNo = 0;
  // Inverted limits, so that the first element or point replaces all four.
  std::int32_t E = INT32_MIN, N = INT32_MIN, W = INT32_MAX, S = INT32_MAX;
  for (const WElement* e : elements) {
    std::uint8_t r[kElementSize] = {};
    r[element::pen] = e->pen, r[element::style] = e->style, r[element::stepScale] = e->scaleCode;
    put16(r + element::stepCount, std::uint16_t(e->steps.size()));
    put32(r + element::firstStep, stepNo);
    // Lengths are stored XORed with a mask, so an unnamed element holds the mask itself, which
    // reads back as 0.
    put16(r + element::nameLength, e->named() ? std::uint16_t(e->name.size() ^ kElementLengthMask) : kElementLengthMask);
    // The offset counts from the start of the name block and must be taken before this name is
    // appended below.
    put32(r + element::nameOffset, std::uint32_t(enames.size()));
    put32(r + element::x, std::uint32_t(e->x));
    put32(r + element::y, std::uint32_t(e->y));
    std::int32_t w, n, ee, s;
    bbox(*e, w, n, ee, s);
    put32(r + element::west, std::uint32_t(w)), put32(r + element::north, std::uint32_t(n));
    put32(r + element::east, std::uint32_t(ee)), put32(r + element::south, std::uint32_t(s));
    E = std::max(E, ee), N = std::max(N, n), W = std::min(W, w), S = std::min(S, s);
    elementTable.append(reinterpret_cast<char*>(r), kElementSize);
    for (auto [dx, dy] : e->steps) {
      std::uint8_t st[kStepSize] = {};
      put16(st, std::uint16_t(dx)), put16(st + 2, std::uint16_t(dy));
      stepTable.append(reinterpret_cast<char*>(st), kStepSize);
      // Runs on through all elements, which makes firstStep an index into the one shared step
      // table.
      ++stepNo;
    }
    enames += maskName(e->name, kElementNameMask1, kElementNameMask2);
  }
  for (const WPoint* p : points) {
    std::uint8_t r[kPointSize] = {};
    put32(r + point::x, std::uint32_t(p->x)), put32(r + point::y, std::uint32_t(p->y));
    put16(r + point::symbol, p->symbol);
    put16(r + point::rotation, std::uint16_t(p->rotation));
    r[point::style] = p->style;
    put16(r + point::nameLength, p->name.empty() ? kPointLengthMask : std::uint16_t(p->name.size() ^ kPointLengthMask));
    put32(r + point::nameOffset, std::uint32_t(pnames.size()));
    pointTable.append(reinterpret_cast<char*>(r), kPointSize);
    pnames += maskName(p->name, kPointNameMask1, kPointNameMask2);
    E = std::max(E, p->x), N = std::max(N, p->y), W = std::min(W, p->x), S = std::min(S, p->y);
  }
  // Without this an empty map would carry the inverted starting limits.
  if (map.fixedExtent || (elements.empty() && points.empty())) E = map.east, N = map.north, W = map.west, S = map.south;

  std::string body(kSkipBlock, '\0');
  for (size_t i = 0; i < map.layers.size(); ++i) {
    std::uint8_t r[kLayerSize] = {};
    const LayerIdx& li = idx[i];
    r[layer::level] = map.layers[i].level;
    put32(r + layer::steps, li.steps), put32(r + layer::elementNameBytes, li.enames), put32(r + layer::pointNameBytes, li.pnames);
    put32(r + layer::firstArea, li.firstArea), put32(r + layer::areaCount, li.areas);
    put32(r + layer::firstLine, li.firstLine), put32(r + layer::lineCount, li.lines);
    put32(r + layer::firstPoint, li.firstPoint), put32(r + layer::pointCount, li.pts);
    body.append(reinterpret_cast<char*>(r), kLayerSize);
  }
  for (const WStyle& s : map.styles) {
    std::uint8_t r[kStyleSize] = {};
    r[style::flags] = s.flags, r[style::placement] = s.placement, r[style::extra] = s.extra;
    put16(r + style::height, std::uint16_t(s.height));
    put32(r + style::colour, s.colour);
    r[style::faceLength] = std::uint8_t(s.face.size());
    std::memcpy(r + style::face, s.face.data(), std::min<size_t>(s.face.size(), 31));
    maskFace(r + style::face, int(s.face.size()));
    body.append(reinterpret_cast<char*>(r), kStyleSize);
  }
  body.append(kSkipBlock, '\0');
  // A map of points alone gets no pen records, though the header still carries the last pen index.
  if (!elements.empty())
    for (const WPen& p : map.pens) {
      std::uint8_t r[kPenSize] = {};
      r[0] = p.kind;
      put32(r + 1, p.colour);
      body.append(reinterpret_cast<char*>(r), kPenSize);
    }
  body.append(kSkipBlock, '\0');

  std::uint8_t h[kMapHeaderSize] = {};
  put32(h + hdr::signature, std::uint32_t(kMapSignature));
  h[hdr::version] = map.version;
  std::memcpy(h + hdr::name, map.name.data(), std::min<size_t>(map.name.size(), 40));
  h[hdr::layerCount] = std::uint8_t(map.layers.size());
  put16(h + hdr::levelMask, mask);
  h[hdr::styleLast] = std::uint8_t(map.styles.size() - 1);
  h[hdr::penLast] = std::uint8_t(map.pens.size() - 1);
  // body must be complete here, as its size places everything that follows.
  const std::uint32_t elementAt = std::uint32_t(kMapHeaderSize + body.size());
  put32(h + hdr::elementOffset, elementAt);
  put32(h + hdr::elementCount, std::uint32_t(elements.size()));
  put32(h + hdr::stepCount, stepNo);
  // Steps come straight after the elements and get no offset of their own in the header.
  const std::uint32_t pointAt = elementAt + std::uint32_t(elementTable.size() + stepTable.size());
  const std::uint32_t enamesAt = pointAt + std::uint32_t(pointTable.size());
  put32(h + hdr::elementNamesOffset, enamesAt);
  put32(h + hdr::elementNamesSize, std::uint32_t(enames.size()));
  put32(h + hdr::pointOffset, pointAt);
  put32(h + hdr::pointCount, std::uint32_t(points.size()));
  put32(h + hdr::pointNamesOffset, enamesAt + std::uint32_t(enames.size()));
  put32(h + hdr::pointNamesSize, std::uint32_t(pnames.size()));
  put32(h + hdr::east, std::uint32_t(E)), put32(h + hdr::north, std::uint32_t(N));
  put32(h + hdr::west, std::uint32_t(W)), put32(h + hdr::south, std::uint32_t(S));
  h[hdr::hideLevel] = map.hideLevel;
  h[hdr::showLevel] = map.showLevel;
  QByteArray out(reinterpret_cast<char*>(h), kMapHeaderSize);
  // This order has to match the offsets computed above: elements, steps, points, element names,
  // point names.
  for (const std::string* part : {&body, &elementTable, &stepTable, &pointTable, &enames, &pnames})
    out.append(part->data(), qsizetype(part->size()));
  return out;
}

struct WCatalogEntry {
  std::string stem;
  // All 13 levels present.
  std::uint16_t levelMask = 0x1FFF;
  std::uint8_t hideLevel = 255;
  std::int32_t west = 0, south = 0, east = 0, north = 0;
};

// Entries may repeat, and the version can be set to one the library refuses. A stem is cut at 40
// bytes; a shorter one is followed by zeros.
inline QByteArray buildCatalog(const std::vector<WCatalogEntry>& entries, std::uint8_t version = 10) {
  QByteArray out(kCatalogHeaderSize, '\0');
  auto* h = reinterpret_cast<std::uint8_t*>(out.data());
  put16(h, std::uint16_t(kCatalogSignature));
  h[2] = version;
  put16(h + kCatalogCountOffset, std::uint16_t(entries.size()));
  for (const WCatalogEntry& e : entries) {
    std::uint8_t r[kCatalogEntrySize] = {};
    std::memcpy(r, e.stem.data(), std::min<size_t>(e.stem.size(), 40));
    put16(r + entry::levelMask, e.levelMask);
    r[entry::hideLevel] = e.hideLevel;
    put32(r + entry::west, std::uint32_t(e.west)), put32(r + entry::south, std::uint32_t(e.south));
    put32(r + entry::east, std::uint32_t(e.east)), put32(r + entry::north, std::uint32_t(e.north));
    out.append(reinterpret_cast<char*>(r), kCatalogEntrySize);
  }
  return out;
}

// The catalog entry of a map, from its header.
inline WCatalogEntry entryFor(const std::string& stem, const QByteArray& map) {
  // map must hold at least a whole header, as nothing here checks its length.
  const auto* h = reinterpret_cast<const std::uint8_t*>(map.constData());
  WCatalogEntry e;
  e.stem = stem;
  e.levelMask = u16(h + hdr::levelMask);
  e.hideLevel = h[hdr::hideLevel];
  e.east = i32(h + hdr::east), e.north = i32(h + hdr::north), e.west = i32(h + hdr::west), e.south = i32(h + hdr::south);
  return e;
}

// A short write counts as failure. The file is closed on return, so the library can open it right
// after.
inline bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace testmap
