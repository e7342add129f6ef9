// Vector-map state: registration of catalogs and single maps, and the regions that the
// drawing loads and unloads piece by piece.

#include "geodesy/internal.h"
#include "geodesy/qlrmain.h"
#include "geodesy/vectormap/engine.h"
#include "geodesy/vectormap/map_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vmap {

using namespace mapformat;

namespace {
// Lets endEngineAtUnload tell whether an engine exists without calling engine(), which would make
// one.
Engine* g_made = nullptr;
}  // namespace

Engine& engine() {
  static Engine* e = g_made = new Engine;  // lives as long as the library
  return *e;
}

namespace {
// When the library is unloaded no search may still run in its code, and the engine goes
// with it: its pointer goes with the library's data, so each load would leak one.
__attribute__((destructor)) void endEngineAtUnload() {
  if (!g_made) return;
  // The worker must be joined before the engine that holds its thread object is deleted.
  stopSearch(*g_made);
  delete g_made;
  g_made = nullptr;
}
}  // namespace

// Waits until the worker has ended. The drawing flag is 1 during the join and then gets its
// earlier value back. Without a joinable worker this does nothing, so it can be called ahead of
// any change to the tables.
void stopSearch(Engine& e) {
  if (e.worker.joinable()) {
    const std::uint8_t was = e.drawing.exchange(1);
    e.worker.join();
    e.drawing.store(was);
  }
}

// Accepts 1 to 39 characters without separators, colon or "..", so that mapPath's folder + stem +
// ".map" names a file directly in that folder.
bool safeStem(std::string_view stem) {
  if (stem.empty() || stem.size() > 39) return false;
  if (stem.find_first_of("/\\:") != std::string_view::npos) return false;
  return stem.find("..") == std::string_view::npos;
}

// The map index counts from 0 but folder numbers count from 1, so folder 0 means none. An entry
// that fails a check gives an empty path, which loadMapToRegion reports as code 1.
std::string mapPath(const Engine& e, int map) {
  if (map < 0 || map >= int(e.catalog.size())) return {};
  const CatalogEntry& c = e.catalog[size_t(map)];
  if (!safeStem(c.stem) || c.folder < 1 || c.folder > e.folders.size()) return {};
  return e.folders[c.folder - 1] + c.stem + ".map";
}

// Lengths are stored XORed with a mask: under a mask of 0x00FF, length 5 is stored as 0x00FA. A
// stored value equal to the mask would decode to 0 and is reported as -1, meaning no name.
int nameLength(std::uint16_t stored, std::uint16_t mask) {
  if (stored == mask) return -1;
  return int(std::uint16_t(stored ^ mask));
}

std::string elementName(const Engine& e, const Element& el) {
  int n = nameLength(el.nameLength, kElementLengthMask);
  if (n <= 0) return {};
  // The length is capped before the range test, so the test covers just the bytes that are read.
  // Names stay masked in the pool and are unmasked on each request.
  n = std::min(n, kMaxNameLength);
  if (el.nameOffset < 0 || size_t(el.nameOffset) + size_t(n) > e.elementNames.size()) return {};
  return unmaskName(e.elementNames.data() + el.nameOffset, size_t(n), kElementNameMask1, kElementNameMask2);
}

std::string pointName(const Engine& e, const PointElement& p) {
  int n = nameLength(p.nameLength, kPointLengthMask);
  if (n <= 0) return {};
  n = std::min(n, kMaxNameLength);
  if (p.nameOffset < 0 || size_t(p.nameOffset) + size_t(n) > e.pointNames.size()) return {};
  return unmaskName(e.pointNames.data() + p.nameOffset, size_t(n), kPointNameMask1, kPointNameMask2);
}

std::uint32_t greyColour(std::uint32_t c) {
  const int r = int(c & 255), g = int((c >> 8) & 255), b = int((c >> 16) & 255);
  int v = int(0.59 * g + 0.3 * r + 0.11 * b + 0.5);
  // Lightens by a third of the way to white: black becomes 85 in each channel, while white stays
  // 255.
  v += (255 - v) / 3;
  return std::uint32_t(v) | (std::uint32_t(v) << 8) | (std::uint32_t(v) << 16);
}

// The search is stopped first because it must not run while tables are emptied. A partial reset
// clears only the drawn counters and keeps maps and regions. The full one also empties e.pens, so
// callers run deleteMetaPens beforehand, while the pen entries still exist.
void resetBuffers(Engine& e, bool full) {
  stopSearch(e);
  e.drawnCount = 0;
  e.drawnLines = 0;
  if (!full) return;
  e.catalog.clear();
  e.folders.clear();
  e.regions.clear();
  e.elements.clear();
  e.points.clear();
  e.steps.clear();
  e.elementNames.clear();
  e.pointNames.clear();
  e.styles.clear();
  e.greyColours.clear();
  e.pens.clear();
  e.textResults.clear();
  e.nearestResults.clear();
  e.busy.store(0);
  e.found.store(0);
  e.tablesMade = true;
}

// ---------------------------------------------------------------- regions

namespace {

// Boxes that merely touch count as meeting.
bool meets(std::int32_t e1, std::int32_t n1, std::int32_t w1, std::int32_t s1, std::int32_t e2, std::int32_t n2,
           std::int32_t w2, std::int32_t s2) {
  return e1 >= w2 && n1 >= s2 && w1 <= e2 && s1 <= n2;
}

// Reads field by field at fixed byte offsets, so the file layout does not depend on the struct's
// padding. Pen, style, firstStep and nameOffset still refer to the file's own tables until
// loadMapToRegion rebases them.
Element parseElement(const std::uint8_t* p) {
  Element el;
  el.pen = p[element::pen];
  el.style = p[element::style];
  el.stepScale = p[element::stepScale];
  el.vertexCount = u16(p + element::stepCount);
  el.firstStep = i32(p + element::firstStep);
  el.nameLength = u16(p + element::nameLength);
  el.nameOffset = i32(p + element::nameOffset);
  el.x = i32(p + element::x);
  el.y = i32(p + element::y);
  el.west = i32(p + element::west);
  el.north = i32(p + element::north);
  el.east = i32(p + element::east);
  el.south = i32(p + element::south);
  return el;
}

PointElement parsePoint(const std::uint8_t* p) {
  PointElement pt;
  pt.x = i32(p + point::x);
  pt.y = i32(p + point::y);
  pt.symbol = u16(p + point::symbol);
  pt.rotation = i16(p + point::rotation);
  pt.style = p[point::style];
  pt.nameLength = u16(p + point::nameLength);
  pt.nameOffset = i32(p + point::nameOffset);
  return pt;
}

Style parseStyle(const std::uint8_t* p) {
  Style s;
  s.flags = p[style::flags];
  s.placement = p[style::placement];
  s.height = i16(p + style::height);
  s.colour = u32(p + style::colour) & 0xFFFFFF;
  s.faceLength = p[style::faceLength];
  s.extra = p[style::extra];
  // The face name is copied still masked; mergeStyles unmasks it when the style enters the shared
  // table.
  std::memcpy(s.face, p + style::face, 32);
  return s;
}

// Merges file records into the global table; false when more than 256 would be held.
bool mergeStyles(Engine& e, std::vector<Style>& fileStyles, std::vector<int>& map) {
  // On success map[i] is the shared index of the file's style i. Since each new style is added
  // before the next is looked up, duplicates within one file merge too.
  map.assign(fileStyles.size(), 0);
  for (size_t i = 0; i < fileStyles.size(); ++i) {
    const Style& s = fileStyles[i];
    int found = -1;
    for (size_t j = 0; j < e.styles.size() && found < 0; ++j) {
      const Style& g = e.styles[j];
      if (g.flags == s.flags && g.placement == s.placement && g.height == s.height && g.colour == s.colour &&
          g.faceLength == s.faceLength && g.extra == s.extra)
        found = int(j);
    }
    if (found < 0) {
      // Elements and points hold their style in one byte, so indices must stay within 0 to 255.
      if (e.styles.size() >= 256) return false;
      Style n = s;
      unmaskFace(n.face, n.faceLength);
      n.face[31] = 0;
      if (n.faceLength < 31) std::memset(n.face + n.faceLength, 0, size_t(32 - n.faceLength));
      e.styles.push_back(n);
      // Kept in step with e.styles: the same index gives a style and its grey.
      e.greyColours.push_back(greyColour(n.colour));
      found = int(e.styles.size() - 1);
    }
    map[i] = found;
  }
  return true;
}

bool mergePens(Engine& e, const std::vector<Pen>& filePens, std::vector<int>& map) {
  map.assign(filePens.size(), 0);
  for (size_t i = 0; i < filePens.size(); ++i) {
    int found = -1;
    for (size_t j = 0; j < e.pens.size() && found < 0; ++j)
      if (e.pens[j].kind == filePens[i].kind && e.pens[j].colour == filePens[i].colour) found = int(j);
    if (found < 0) {
      if (e.pens.size() >= 256) return false;
      e.pens.push_back(filePens[i]);
      found = int(e.pens.size() - 1);
      // Comes after the push, because it addresses the pen by its index in e.pens.
      makePenObjects(e, found);
    }
    map[i] = found;
  }
  return true;
}

// One run of consecutive records of a single kind and level. first and count refer to the file's
// point table for kind 2 and to its element table otherwise.
struct Block {
  int kind;  // 0 areas, 1 lines, 2 points
  int level;
  std::uint32_t first, count;
};

}  // namespace

// Loads the requested levels of one map, counted from 0, as a new region at the end of the tables.
// It returns 0 on success and also when there is nothing to load; otherwise 1 for a file that
// cannot be opened, 2 for a failed read or bad table, 3 for an unsupported header, 7 for a full
// table or lack of memory. It does not stop a search itself, so LoadMaptoRegion does that first.
int loadMapToRegion(Engine& e, std::uint16_t levelMask, int map) {
  auto fail = [&e](int code) {
    e.lastError = std::int16_t(code);
    return code;
  };
  if (map < 0 || map >= int(e.catalog.size())) return 0;
  const std::string path = mapPath(e, map);
  MapFile f;
  if (path.empty() || !f.open(path)) return fail(1);
  std::uint8_t h[kMapHeaderSize];
  if (!f.read(0, kMapHeaderSize, h)) return fail(2);
  if (i32(h + hdr::signature) != kMapSignature || h[hdr::version] != kMapVersion) return fail(3);
  const std::uint16_t fileLevels = u16(h + hdr::levelMask);
  const int layerCount = h[hdr::layerCount];
  if (!(fileLevels & levelMask) || layerCount == 0) return 0;
  if (layerCount > kMaxLayers) return fail(3);
  // The header holds the last index, not the count, so a byte of 255 means 256 records.
  const int styleCount = h[hdr::styleLast] + 1, penCount = h[hdr::penLast] + 1;
  // Held in 64 bits so that the products and sums below cannot wrap for any 32-bit count in the
  // header.
  const std::uint64_t elementCount = u32(h + hdr::elementCount), stepCount = u32(h + hdr::stepCount);
  const std::uint64_t pointCount = u32(h + hdr::pointCount);
  const std::uint64_t elementNameSize = u32(h + hdr::elementNamesSize), pointNameSize = u32(h + hdr::pointNamesSize);

  std::uint64_t pos = kMapHeaderSize;
  std::uint8_t skip[kSkipBlock];
  if (!f.read(pos, kSkipBlock, skip)) return 0;
  pos += kSkipBlock;
  std::vector<std::uint8_t> layers(size_t(layerCount) * kLayerSize);
  if (!f.read(pos, layers.size(), layers.data())) return fail(2);
  pos += layers.size();
  std::vector<std::uint8_t> styleBytes(size_t(styleCount) * kStyleSize);
  if (!f.read(pos, styleBytes.size(), styleBytes.data())) return fail(2);
  pos += styleBytes.size() + kSkipBlock;
  std::vector<std::uint8_t> penBytes;
  // Pens are present only in files with elements, so the read position moves past them only then.
  if (elementCount) {
    penBytes.resize(size_t(penCount) * kPenSize);
    if (!f.read(pos, penBytes.size(), penBytes.data())) return fail(2);
    pos += penBytes.size();
  }
  pos += kSkipBlock;
  // Every table must lie within the file before anything is sized from its count.
  const std::uint64_t elementTable = u32(h + hdr::elementOffset);
  // Only the element table's offset is stored; steps, points, element names and point names follow
  // it back to back, each start being the previous start plus that table's size.
  const std::uint64_t stepTable = elementTable + kElementSize * elementCount;
  const std::uint64_t pointTable = stepTable + kStepSize * stepCount;
  const std::uint64_t elementPool = pointTable + kPointSize * pointCount;
  const std::uint64_t pointPool = elementPool + elementNameSize;
  if (pointPool + pointNameSize > f.size() || elementTable < pos) return fail(2);

  std::vector<Block> blocks;
  std::uint16_t levels = 0;
  // Kind is the outer loop so that areas of all levels come first, then lines, then points. Region
  // ranges and unloadMapRegion rely on a region's areas and lines being one unbroken run in
  // e.elements.
  for (int kind = 0; kind < 3; ++kind)
    for (int i = 0; i < layerCount; ++i) {
      const std::uint8_t* l = layers.data() + size_t(i) * kLayerSize;
      const int level = l[layer::level];
      // A larger level would make the shift below negative. Level 0 is bit 12 (4096) and level 12
      // is bit 0, so coarser levels have higher bits.
      if (level > 12) return fail(2);
      if (!(levelMask & (1u << (12 - level)))) continue;
      levels |= std::uint16_t(1u << (12 - level));
      const int firstAt = kind == 0 ? layer::firstArea : kind == 1 ? layer::firstLine : layer::firstPoint;
      const int countAt = kind == 0 ? layer::areaCount : kind == 1 ? layer::lineCount : layer::pointCount;
      const std::uint32_t first = u32(l + firstAt), count = u32(l + countAt);
      const std::uint64_t limit = kind == 2 ? pointCount : elementCount;
      if (std::uint64_t(first) + count > limit) return fail(2);
      // Empty runs are left out, so els.front() and els.back() below have an element to refer to.
      if (count) blocks.push_back(Block{kind, level, first, count});
    }

  std::vector<Style> fileStyles(static_cast<size_t>(styleCount));
  for (int i = 0; i < styleCount; ++i) fileStyles[size_t(i)] = parseStyle(styleBytes.data() + size_t(i) * kStyleSize);
  std::vector<Pen> filePens(penBytes.size() / kPenSize);
  for (size_t i = 0; i < filePens.size(); ++i) {
    filePens[i].kind = penBytes[i * kPenSize];
    filePens[i].colour = u32(penBytes.data() + i * kPenSize + 1) & 0xFFFFFF;
  }

  // Read every block into new tables first: a region enters the engine whole or not at all.
  std::vector<Element> newElements;
  std::vector<PointElement> newPoints;
  std::vector<Step> newSteps;
  std::vector<std::uint8_t> newElementNames, newPointNames;
  Region r;
  r.map = std::uint16_t(map);
  r.levels = std::uint16_t(fileLevels & levelMask);
  r.east = i32(h + hdr::east), r.north = i32(h + hdr::north), r.west = i32(h + hdr::west), r.south = i32(h + hdr::south);
  // Taken before anything is added: they turn positions in the new tables into engine indices, and
  // are the sizes to return to if memory runs out.
  const std::int32_t baseElement = std::int32_t(e.elements.size()), basePoint = std::int32_t(e.points.size());
  r.firstElement = baseElement;
  r.firstPoint = basePoint;
  std::vector<std::uint8_t> buf;
  for (const Block& b : blocks) {
    if (b.kind < 2) {
      buf.resize(size_t(b.count) * kElementSize);
      if (!f.read(elementTable + std::uint64_t(kElementSize) * b.first, buf.size(), buf.data())) return fail(2);
      std::vector<Element> els(b.count);
      for (std::uint32_t i = 0; i < b.count; ++i) els[i] = parseElement(buf.data() + size_t(i) * kElementSize);
      // The block's steps and names are one span each, from its first element to its last.
      const std::int64_t stepBegin = els.front().firstStep;
      const std::int64_t stepEnd = std::int64_t(els.back().firstStep) + els.back().vertexCount;
      if (stepBegin < 0 || stepEnd < stepBegin || std::uint64_t(stepEnd) > stepCount) return fail(2);
      std::int64_t nameBegin = -1, nameEnd = -1;
      for (const Element& el : els) {
        // Only the span from the first element's steps to the last one's is read, so an element
        // reaching outside it would point at steps that were not loaded.
        if (el.firstStep < stepBegin || std::int64_t(el.firstStep) + el.vertexCount > stepEnd) return fail(2);
        // These indices are later used on penMap and styleMap, which have one entry per file
        // record.
        if (el.pen >= filePens.size() || el.style >= fileStyles.size()) return fail(2);
        const int n = nameLength(el.nameLength, kElementLengthMask);
        if (n < 0) continue;
        if (el.nameOffset < 0 || std::uint64_t(el.nameOffset) + std::uint64_t(n) > elementNameSize) return fail(2);
        // Names need not lie in element order, so the span runs from the lowest offset to the
        // highest end. Unnamed elements do not widen it.
        if (nameBegin < 0 || el.nameOffset < nameBegin) nameBegin = el.nameOffset;
        nameEnd = std::max<std::int64_t>(nameEnd, std::int64_t(el.nameOffset) + n);
      }
      // Counts what the engine holds plus what earlier blocks gathered. Both shifts must be taken
      // before this block's steps and names are appended.
      const std::size_t stepShift = e.steps.size() + newSteps.size();
      const std::size_t nameShift = e.elementNames.size() + newElementNames.size();
      const size_t nSteps = size_t(stepEnd - stepBegin);
      buf.resize(nSteps * kStepSize);
      if (nSteps && !f.read(stepTable + std::uint64_t(kStepSize) * std::uint64_t(stepBegin), buf.size(), buf.data()))
        return fail(2);
      for (size_t i = 0; i < nSteps; ++i)
        newSteps.push_back(Step{i16(buf.data() + i * kStepSize), i16(buf.data() + i * kStepSize + 2)});
      if (nameBegin >= 0) {
        buf.resize(size_t(nameEnd - nameBegin));
        if (!f.read(elementPool + std::uint64_t(nameBegin), buf.size(), buf.data())) return fail(2);
        newElementNames.insert(newElementNames.end(), buf.begin(), buf.end());
      }
      for (Element& el : els) {
        // From file position to engine position: firstStep 120 in a block starting at 100, with
        // 500 steps in the engine and 40 gathered, becomes 120 - 100 + 540 = 560.
        el.firstStep = std::int32_t(std::int64_t(el.firstStep) - stepBegin + std::int64_t(stepShift));
        // An unnamed element gets the start of the block's names, so that its offset can be
        // shifted along with the others in unloadMapRegion.
        el.nameOffset = nameLength(el.nameLength, kElementLengthMask) < 0
                            ? std::int32_t(nameShift)
                            : std::int32_t(std::int64_t(el.nameOffset) - nameBegin + std::int64_t(nameShift));
        newElements.push_back(el);
      }
      const std::int32_t end = baseElement + std::int32_t(newElements.size());
      if (b.kind == 0) {
        r.areaCount += std::int32_t(b.count);
        // One past the last area of this level, as an engine index: with 200 elements already
        // held, a first block of 30 ends at 230.
        r.areaEnd[b.level] = end;
      } else {
        r.lineCount += std::int32_t(b.count);
        r.lineEnd[b.level] = end;
      }
    } else {
      buf.resize(size_t(b.count) * kPointSize);
      if (!f.read(pointTable + std::uint64_t(kPointSize) * b.first, buf.size(), buf.data())) return fail(2);
      std::vector<PointElement> pts(b.count);
      std::int64_t nameBegin = -1, nameEnd = -1;
      for (std::uint32_t i = 0; i < b.count; ++i) {
        PointElement& p = pts[i];
        p = parsePoint(buf.data() + size_t(i) * kPointSize);
        if (p.style >= fileStyles.size()) return fail(2);
        const int n = nameLength(p.nameLength, kPointLengthMask);
        if (n < 0) continue;
        if (p.nameOffset < 0 || std::uint64_t(p.nameOffset) + std::uint64_t(n) > pointNameSize) return fail(2);
        if (nameBegin < 0 || p.nameOffset < nameBegin) nameBegin = p.nameOffset;
        nameEnd = std::max<std::int64_t>(nameEnd, std::int64_t(p.nameOffset) + n);
      }
      // Points have a name pool of their own, so their shift is counted apart from that of the
      // elements.
      const std::size_t nameShift = e.pointNames.size() + newPointNames.size();
      if (nameBegin >= 0) {
        buf.resize(size_t(nameEnd - nameBegin));
        if (!f.read(pointPool + std::uint64_t(nameBegin), buf.size(), buf.data())) return fail(2);
        newPointNames.insert(newPointNames.end(), buf.begin(), buf.end());
      }
      for (PointElement& p : pts) {
        p.nameOffset = nameLength(p.nameLength, kPointLengthMask) < 0
                           ? std::int32_t(nameShift)
                           : std::int32_t(std::int64_t(p.nameOffset) - nameBegin + std::int64_t(nameShift));
        newPoints.push_back(p);
      }
      r.pointCount += std::int32_t(b.count);
      r.pointEnd[b.level] = basePoint + std::int32_t(newPoints.size());
    }
  }
  f.close();

  std::vector<int> penMap, styleMap;
  // Merged before any element enters the engine, since this can fail. unloadMapRegion leaves pens
  // and styles in place, because other regions may share them.
  if (!newElements.empty() && !mergePens(e, filePens, penMap)) return fail(7);
  if (!mergeStyles(e, fileStyles, styleMap)) return fail(7);
  for (Element& el : newElements) {
    // Fits one byte because both shared tables stop at 256 entries.
    el.pen = std::uint8_t(penMap[el.pen]);
    el.style = std::uint8_t(styleMap[el.style]);
  }
  for (PointElement& p : newPoints) p.style = std::uint8_t(styleMap[p.style]);
  // A level without records takes over the end of the level before it and so becomes an empty
  // range: if areas of level 3 end at 230 and level 4 has none, its end is 230 too. An end of 0
  // means nothing up to that level.
  for (int lv = 1; lv <= 12; ++lv) {
    if (!r.areaEnd[lv]) r.areaEnd[lv] = r.areaEnd[lv - 1];
    if (!r.lineEnd[lv]) r.lineEnd[lv] = r.lineEnd[lv - 1];
    if (!r.pointEnd[lv]) r.pointEnd[lv] = r.pointEnd[lv - 1];
  }
  // Read before the inserts below, while the current sizes are still the places where this
  // region's data will start.
  r.firstStep = std::int32_t(e.steps.size());
  r.stepTotal = std::int32_t(newSteps.size());
  r.firstName = std::int32_t(e.elementNames.size());
  r.nameTotal = std::int32_t(newElementNames.size());
  r.firstPointName = std::int32_t(e.pointNames.size());
  r.pointNameTotal = std::int32_t(newPointNames.size());
  try {
    e.elements.insert(e.elements.end(), newElements.begin(), newElements.end());
    e.points.insert(e.points.end(), newPoints.begin(), newPoints.end());
    e.steps.insert(e.steps.end(), newSteps.begin(), newSteps.end());
    e.elementNames.insert(e.elementNames.end(), newElementNames.begin(), newElementNames.end());
    e.pointNames.insert(e.pointNames.end(), newPointNames.begin(), newPointNames.end());
    e.regions.push_back(r);
  } catch (const std::bad_alloc&) {
    e.elements.resize(size_t(baseElement));
    e.points.resize(size_t(basePoint));
    return fail(7);
  }
  return 0;
}

// Region numbers count from 1. Regions lie in the tables in the order of e.regions, so removing
// one leaves gaps that are closed by moving down the data and indices of those after it. With 30
// elements removed, a following firstElement of 30 becomes 0.
void unloadMapRegion(Engine& e, int region) {
  if (region < 1 || region > int(e.regions.size())) return;
  const Region r = e.regions[size_t(region - 1)];
  const std::int32_t nEl = r.areaCount + r.lineCount;
  e.steps.erase(e.steps.begin() + r.firstStep, e.steps.begin() + r.firstStep + r.stepTotal);
  e.elementNames.erase(e.elementNames.begin() + r.firstName, e.elementNames.begin() + r.firstName + r.nameTotal);
  e.elements.erase(e.elements.begin() + r.firstElement, e.elements.begin() + r.firstElement + nEl);
  // After the erase, what starts at this index belongs to later regions, and its step and name
  // positions must drop by what was removed.
  for (size_t i = size_t(r.firstElement); i < e.elements.size(); ++i) {
    e.elements[i].firstStep -= r.stepTotal;
    e.elements[i].nameOffset -= r.nameTotal;
  }
  e.pointNames.erase(e.pointNames.begin() + r.firstPointName,
                     e.pointNames.begin() + r.firstPointName + r.pointNameTotal);
  e.points.erase(e.points.begin() + r.firstPoint, e.points.begin() + r.firstPoint + r.pointCount);
  for (size_t i = size_t(r.firstPoint); i < e.points.size(); ++i) e.points[i].nameOffset -= r.pointNameTotal;
  // The number counted from 1 is also the zero-based index of the next region.
  for (size_t i = size_t(region); i < e.regions.size(); ++i) {
    Region& o = e.regions[i];
    o.firstElement -= nEl;
    o.firstPoint -= r.pointCount;
    o.firstStep -= r.stepTotal;
    o.firstName -= r.nameTotal;
    o.firstPointName -= r.pointNameTotal;
    for (int lv = 0; lv < 13; ++lv) {
      // An end of 0 marks a level with nothing up to it and must stay 0, not turn negative.
      if (o.areaEnd[lv]) o.areaEnd[lv] -= nEl;
      if (o.lineEnd[lv]) o.lineEnd[lv] -= nEl;
      if (o.pointEnd[lv]) o.pointEnd[lv] -= r.pointCount;
    }
  }
  e.regions.erase(e.regions.begin() + (region - 1));
}

// Brings the regions in line with a view box and a detail step f from 0 to 13. Regions that no
// longer fit go first, then each map still in view loads the levels it lacks, so memory is
// released before more is taken.
void loadCatalogRegions(Engine& e, int f, std::int32_t east, std::int32_t north, std::int32_t west,
                        std::int32_t south) {
  // g is the bit of the finest wanted level and needed holds that bit and those above it: f = 3
  // gives g = 1024 and needed = 7168, which is levels 0 to 2. f = 0 is treated like 1.
  const std::uint32_t g = f == 0 ? 4096u : (1u << (13 - f));
  const std::uint32_t needed = 8192u - g;
  // Runs backwards because an unload renumbers the regions after the one removed.
  for (int i = int(e.regions.size()); i >= 1; --i) {
    const Region& r = e.regions[size_t(i - 1)];
    CatalogEntry& c = e.catalog[r.map];
    if (!meets(r.east, r.north, r.west, r.south, east, north, west, south)) {
      // The whole mask can go, since the map's other regions have the same extent and are dropped
      // in this loop too.
      c.loadedMask = 0;
      unloadMapRegion(e, i);
    } else if (r.levels < g) {
      // This region holds only levels finer than wanted. Just its own bits are cleared, as coarser
      // levels of the same map may sit in another region.
      c.loadedMask = std::uint16_t(c.loadedMask & ~r.levels);
      unloadMapRegion(e, i);
    } else if (c.hideLevel < f) {
      c.loadedMask = 0;
      unloadMapRegion(e, i);
    }
  }
  for (size_t m = 0; m < e.catalog.size(); ++m) {
    CatalogEntry& c = e.catalog[m];
    if (c.hideLevel < f) continue;
    if (!meets(c.east, c.north, c.west, c.south, east, north, west, south)) continue;
    if (c.levelMask < g && g != 1) continue;
    // The levels that are wanted, present in the file and not yet loaded: with needed and
    // levelMask 7168 and loadedMask 4096, want is 3072.
    const std::uint16_t want = std::uint16_t(needed & (c.loadedMask ^ c.levelMask));
    if (!(needed & c.levelMask & ~c.loadedMask)) continue;
    const int code = loadMapToRegion(e, want, int(m));
    // Set even after a failure, so that the next call does not try the same file again. The error
    // then ends this pass, and later maps wait for the next call.
    c.loadedMask = std::uint16_t(c.loadedMask | want);
    if (code) return;
  }
}

}  // namespace vmap

// ---------------------------------------------------------------- exports

using namespace vmap;
using namespace mapformat;

namespace {

// The folder part of a path: up to and including its last separator (either kind).
size_t folderEnd(std::string_view path) {
  const size_t at = path.find_last_of("/\\");
  // 0 means no folder, and both callers then give up. "maps/a.cat" gives 5, while a path whose
  // only separator is its first character also gives 0.
  if (at == std::string_view::npos || at == 0) return 0;
  return at + 1;
}

}  // namespace

// Replaces everything loaded by the maps of a catalog file and returns their number. The old state
// is dropped before the path is looked at, so a null or empty path simply unloads all. On success
// the caller's path buffer is cut down to the folder.
QLRMAIN_API int32_t LoadBackMapCatalog(char* path) {
  Engine& e = engine();
  deleteMetaPens(e, false);
  resetBuffers(e, true);
  if (!path || !*path) return 0;
  const std::string p(path);
  MapFile f;
  if (!f.open(p)) return 0;
  std::uint8_t h[kCatalogHeaderSize];
  if (!f.read(0, kCatalogHeaderSize, h)) return 0;
  const int count = u16(h + kCatalogCountOffset);
  if (i16(h) != kCatalogSignature || h[2] > kCatalogMaxVersion || count == 0) return 0;
  // Compares the count with the real file size before memory is reserved for it.
  if (f.size() < std::uint64_t(kCatalogHeaderSize) + std::uint64_t(kCatalogEntrySize) * std::uint64_t(count)) return 0;
  const size_t cut = folderEnd(p);
  if (!cut) return 0;
  std::vector<std::uint8_t> entries(size_t(count) * kCatalogEntrySize);
  if (!f.read(kCatalogHeaderSize, entries.size(), entries.data())) return 0;
  e.folders.push_back(p.substr(0, cut));
  path[cut] = '\0';
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* x = entries.data() + size_t(i) * kCatalogEntrySize;
    CatalogEntry c;
    c.folder = 1;
    // The field may fill all 39 bytes without a terminator. mapPath checks the stem when it is
    // used.
    c.stem.assign(reinterpret_cast<const char*>(x), strnlen(reinterpret_cast<const char*>(x), 39));
    c.levelMask = u16(x + entry::levelMask);
    c.hideLevel = x[entry::hideLevel];
    c.west = i32(x + entry::west);
    c.south = i32(x + entry::south);
    c.east = i32(x + entry::east);
    c.north = i32(x + entry::north);
    e.catalog.push_back(c);
  }
  return count;
}

// Adds one map to the catalog and returns the new catalog size, which is also the map's number for
// GetMapLimits. The checks come before any change, so a rejected file leaves the engine and the
// path buffer as they were; on success the path is cut down to its folder.
QLRMAIN_API int32_t LoadSingleMetaMap(char* path, char* name, uint8_t* reserved, uint8_t* showLevel,
                                      uint8_t* hideLevel) {
  Engine& e = engine();
  if (!path) return 0;
  const std::string p(path);
  std::uint8_t h[kMapHeaderSize];
  {
    MapFile f;
    if (!f.open(p) || !f.read(0, kMapHeaderSize, h)) return 0;
  }
  if (i32(h + hdr::signature) != kMapSignature || h[hdr::version] > kMapVersion) return 0;
  const size_t cut = folderEnd(p);
  if (!cut) return 0;
  const std::string file = p.substr(cut);
  if (file.size() < 5 || file.size() > 39) return 0;
  // Drops four characters as the extension, which mapPath puts back as ".map". The minimum of 5
  // above leaves at least one character for the stem.
  const std::string stem = file.substr(0, file.size() - 4);
  if (!safeStem(stem)) return 0;
  const std::string folder = p.substr(0, cut);
  path[cut] = '\0';
  // The first map starts from empty tables; later ones join those already listed and only the
  // drawn counters are reset.
  if (e.catalog.empty()) {
    deleteMetaPens(e, false);
    resetBuffers(e, true);
  } else {
    resetBuffers(e, false);
  }
  size_t folderNo = 0;
  for (size_t i = 0; i < e.folders.size() && !folderNo; ++i)
    if (e.folders[i] == folder) folderNo = i + 1;
  if (!folderNo) {
    e.folders.push_back(folder);
    folderNo = e.folders.size();
  }
  CatalogEntry c;
  c.folder = std::uint16_t(folderNo);
  c.stem = stem;
  c.levelMask = u16(h + hdr::levelMask);
  c.hideLevel = h[hdr::hideLevel];
  c.east = i32(h + hdr::east);
  c.north = i32(h + hdr::north);
  c.west = i32(h + hdr::west);
  c.south = i32(h + hdr::south);
  e.catalog.push_back(c);
  qlrgeo::writeTextBuffer(name, std::string_view(reinterpret_cast<const char*>(h + hdr::name), 40));
  if (reserved) *reserved = 0;
  if (showLevel) *showLevel = h[hdr::showLevel];
  // 255 is reported as 0, but the catalog entry keeps 255, so loadCatalogRegions does not hide
  // such a map at any step.
  if (hideLevel) *hideLevel = h[hdr::hideLevel] == 255 ? 0 : h[hdr::hideLevel];
  return int32_t(e.catalog.size());
}

// Map numbers count from 1 here; a number outside the catalog, such as 0, gives the box around all
// maps. Null outputs are skipped.
QLRMAIN_API int32_t GetMapLimits(int16_t map, double* east, double* north, double* west, double* south) {
  Engine& e = engine();
  if (e.catalog.empty()) return 0;
  std::int32_t E, N, W, S;
  if (map >= 1 && map <= int(e.catalog.size())) {
    const CatalogEntry& c = e.catalog[size_t(map - 1)];
    E = c.east, N = c.north, W = c.west, S = c.south;
  } else {
    // Starts inside out, so that the first entry replaces all four limits.
    E = N = INT32_MIN, W = S = INT32_MAX;
    for (const CatalogEntry& c : e.catalog) {
      E = std::max(E, c.east), N = std::max(N, c.north), W = std::min(W, c.west), S = std::min(S, c.south);
    }
  }
  if (east) *east = E / kUnitsPerDegree;
  if (north) *north = N / kUnitsPerDegree;
  if (west) *west = W / kUnitsPerDegree;
  if (south) *south = S / kUnitsPerDegree;
  return 1;
}

// Returns the last stored code and fills the buffer with eight spaces. loadMapToRegion stores a
// code only on failure, so the value may come from an earlier call.
QLRMAIN_API int32_t GetLastMetaError(char* buffer) {
  qlrgeo::writeTextBuffer(buffer, "        ");
  return int32_t(std::uint16_t(engine().lastError));
}

// Stops the search first, because loading can move the tables in memory. The map number counts
// from 0 here, unlike in GetMapLimits.
QLRMAIN_API int32_t LoadMaptoRegion(int16_t levelMask, int16_t map) {
  Engine& e = engine();
  stopSearch(e);
  return loadMapToRegion(e, std::uint16_t(levelMask), map);
}
