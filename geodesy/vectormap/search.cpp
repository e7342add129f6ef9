// Searches over the maps: names in the map files, the nearest named element of a list of
// positions, and the element under a position among what the last drawing drew (on a
// worker thread).

#include "geodesy/internal.h"
#include "geodesy/qlrmain.h"
#include "geodesy/vectormap/engine.h"
#include "geodesy/vectormap/map_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vmap {
using namespace mapformat;

namespace {

// One map file's tables as the searches read them, each checked against the file.
struct MapTables {
  // Raw header bytes, decoded on use with i32 and u32 at the hdr offsets.
  std::uint8_t h[kMapHeaderSize];
  std::vector<std::uint8_t> elements, points, steps, elementNames, pointNames;
  // Taken unsigned from the header, so a negative stored count turns into a huge one that the size
  // check in readTable turns down.
  std::uint32_t elementCount = 0, pointCount = 0, stepCount = 0;
};

// A false result makes both file searches pass over the map and go on with the next one.
bool readHeader(MapFile& f, MapTables& t) {
  if (!f.read(0, kMapHeaderSize, t.h)) return false;
  if (i32(t.h + hdr::signature) != kMapSignature || t.h[hdr::version] != kMapVersion || t.h[hdr::layerCount] == 0)
    return false;
  t.elementCount = u32(t.h + hdr::elementCount);
  t.pointCount = u32(t.h + hdr::pointCount);
  t.stepCount = u32(t.h + hdr::stepCount);
  return true;
}

// An empty table succeeds whatever its offset. The range is checked before the resize, so a
// damaged count cannot ask for memory beyond the file's own size.
bool readTable(MapFile& f, std::uint64_t offset, std::uint64_t bytes, std::vector<std::uint8_t>& out) {
  if (bytes == 0) {
    out.clear();
    return true;
  }
  // The first test keeps the subtraction from wrapping below zero, and subtracting instead of
  // adding keeps offset + bytes from overflowing.
  if (offset > f.size() || bytes > f.size() - offset) return false;
  out.resize(size_t(bytes));
  return f.read(offset, bytes, out.data());
}

std::string stemOf(const Engine& e, int map) { return e.catalog[size_t(map)].stem; }

// A name from a pool: empty when absent, false when it does not fit in the pool.
bool nameAt(const std::vector<std::uint8_t>& pool, std::uint16_t stored, std::uint16_t lengthMask, std::int32_t offset,
            std::uint8_t m1, std::uint8_t m2, std::string& out, bool& named) {
  out.clear();
  const int n = nameLength(stored, lengthMask);
  // named and the return value answer different questions: named true with a false return means
  // that the record claims a name which cannot be read, and FindMapString reports that as
  // corruption.
  named = n >= 0;
  if (n < 0) return true;
  // The sum is made in 64 bits, so a large offset cannot wrap round and appear to lie in the pool.
  if (n >= 255 || offset < 0 || std::uint64_t(offset) + std::uint64_t(n) > pool.size()) return false;
  out = unmaskName(pool.data() + offset, size_t(n), m1, m2);
  return true;
}

// Falls back to 6378137 m when the ellipsoid index is out of range or its axis is not positive, so
// callers can divide by a value derived from it.
double semiMajorAxis() {
  const int i = qlrgeo::g_sys.ellipsoid;
  const double a = i >= 0 && i < qlrgeo::kEllipsoidCount ? qlrgeo::g_ellipsoids[i].a : 0.0;
  return a > 0 ? a : 6378137.0;
}

}  // namespace

// Great-circle distance in metres on the sphere of the current ellipsoid's semi-major axis.
double mapDistanceMetres(double lon1, double lat1, double lon2, double lat2) {
  const double dl = std::abs(lon2 - lon1);
  // Differences that no pair of valid positions reaches get fixed lengths, about a full and a half
  // circumference. Longitude differences from 180 to 360 need no special case, since the cosine is
  // periodic.
  if (dl > 360) return 40075000;
  if (std::abs(lat2 - lat1) >= 180) return 20037500;
  const double p1 = lat1 * qlrgeo::kDegToRad, p2 = lat2 * qlrgeo::kDegToRad, l = dl * qlrgeo::kDegToRad;
  double c = std::cos(l) * std::cos(p1) * std::cos(p2) + std::sin(p1) * std::sin(p2);
  // Near 1 the cosine loses its precision, so very short distances become 0. The threshold is an
  // angle of about 4.5e-7 radians, or roughly 2.9 m on the ground.
  if (std::abs(c - 1) < 1e-13) return 0;
  // Rounding can carry c slightly past 1 or -1, where acos would give NaN.
  c = std::clamp(c, -1.0, 1.0);
  return semiMajorAxis() * std::acos(c);
}

}  // namespace vmap

using namespace vmap;
using namespace mapformat;

// ---------------------------------------------------------------- text search

QLRMAIN_API int32_t FindMapString(const char* text, int16_t maxResults, int16_t flags) {
  Engine& e = engine();
  const std::string t = text ? std::string(text) : std::string();
  // An empty text returns before textResults is touched, so the results of an earlier search stay
  // readable.
  if (t.empty()) return 0;
  // The limit is never below 10: a maxResults of 3 still allows 10 results.
  const int limit = std::max<int>(maxResults, 10);
  const bool exact = flags & 64, whole = flags & 32;
  // Both case forms are prepared once, so matching needs no conversion per character. Only the
  // letters a to z are folded; other bytes must match exactly.
  std::string upper = t, lower = t;
  for (char& ch : upper)
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 32);
  for (char& ch : lower)
    if (ch >= 'A' && ch <= 'Z') ch = char(ch + 32);
  // Looks for the text at every start position in the name. With whole set the sizes are equal,
  // which leaves position 0 as the only candidate.
  auto matches = [&](const std::string& name) {
    if (whole && name.size() != t.size()) return false;
    if (name.size() < t.size()) return false;
    for (size_t at = 0; at + t.size() <= name.size(); ++at) {
      size_t k = 0;
      for (; k < t.size(); ++k) {
        const char ch = name[at + k];
        if (exact ? ch != t[k] : (ch != upper[k] && ch != lower[k])) break;
      }
      if (k == t.size()) return true;
    }
    return false;
  };
  // Entry 0 is a blank placeholder, so results are numbered from 1 and the result count is size()
  // - 1.
  e.textResults.assign(1, SearchResult{});
  // Returns true once the limit is reached. The callers then return limit itself, which equals the
  // number of stored results at that moment.
  auto add = [&](std::uint8_t kind, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::string name,
                 int map) {
    e.textResults.push_back(SearchResult{kind, a, b, c, d, std::move(name), stemOf(e, map)});
    return int(e.textResults.size()) - 1 >= limit;
  };
  // Maps with loaded levels come first and the rest follow, each group in catalog order, so that
  // the limited result list is filled from the loaded maps before any other.
  std::vector<int> order;
  for (int pass = 0; pass < 2; ++pass)
    for (size_t m = 0; m < e.catalog.size(); ++m)
      if ((e.catalog[m].loadedMask != 0) == (pass == 0)) order.push_back(int(m));
  for (int m : order) {
    MapFile f;
    MapTables tb;
    const std::string path = mapPath(e, m);
    if (path.empty() || !f.open(path) || !readHeader(f, tb)) continue;
    // All four tables must be readable even when flags asks for one kind only; otherwise the whole
    // map is passed over without a result.
    if (!readTable(f, u32(tb.h + hdr::elementOffset), std::uint64_t(kElementSize) * tb.elementCount, tb.elements) ||
        !readTable(f, u32(tb.h + hdr::pointOffset), std::uint64_t(kPointSize) * tb.pointCount, tb.points) ||
        !readTable(f, u32(tb.h + hdr::elementNamesOffset), u32(tb.h + hdr::elementNamesSize), tb.elementNames) ||
        !readTable(f, u32(tb.h + hdr::pointNamesOffset), u32(tb.h + hdr::pointNamesSize), tb.pointNames))
      continue;
    std::string name;
    bool named;
    bool corrupted = false;
    // Bit 2 searches elements and bit 1 searches points. Elements go first, so they take up the
    // limit before the points of the same map.
    if (flags & 2)
      for (std::uint32_t i = 0; i < tb.elementCount && !corrupted; ++i) {
        const std::uint8_t* p = tb.elements.data() + size_t(i) * kElementSize;
        const bool ok = nameAt(tb.elementNames, u16(p + element::nameLength), kElementLengthMask,
                               i32(p + element::nameOffset), kElementNameMask1, kElementNameMask2, name, named);
        if (!named) continue;
        const std::int32_t E = i32(p + element::east), N = i32(p + element::north), W = i32(p + element::west),
                           S = i32(p + element::south);
        // An unreadable name is itself stored as a result with the element's box, and it counts
        // towards the limit. The rest of this map, points included, is then left out.
        if (!ok) {
          if (add(2, E, N, W, S, "*** File Corrupted ***", m)) return limit;
          corrupted = true;
        } else if (matches(name) && add(2, E, N, W, S, name, m)) {
          return limit;
        }
      }
    if (corrupted) continue;
    if (flags & 1)
      for (std::uint32_t i = 0; i < tb.pointCount; ++i) {
        const std::uint8_t* p = tb.points.data() + size_t(i) * kPointSize;
        const bool ok = nameAt(tb.pointNames, u16(p + point::nameLength), kPointLengthMask, i32(p + point::nameOffset),
                               kPointNameMask1, kPointNameMask2, name, named);
        if (!named) continue;
        const std::int32_t x = i32(p + point::x), y = i32(p + point::y);
        if (!ok) {
          // A point has no extent, so its position fills both corners of the box.
          if (add(1, x, y, x, y, "*** File Corrupted ***", m)) return limit;
          break;
        }
        if (matches(name) && add(1, x, y, x, y, name, m)) return limit;
      }
  }
  return int32_t(e.textResults.size() - 1);
}

// Valid indexes run from 1 to the count FindMapString returned. Outside them the result is 0 and
// no output is written; otherwise it is 1 for a point or 2 for an element, with a to d holding
// east, north, west and south.
QLRMAIN_API int32_t GetMetaDataFound(int16_t index, char* name, char* map, int32_t* a, int32_t* b, int32_t* c,
                                     int32_t* d) {
  Engine& e = engine();
  if (index < 1 || index >= int(e.textResults.size())) return 0;
  const SearchResult& r = e.textResults[size_t(index)];
  qlrgeo::writeTextBuffer(name, r.name);
  qlrgeo::writeTextBuffer(map, r.map);
  if (a) *a = r.a;
  if (b) *b = r.b;
  if (c) *c = r.c;
  if (d) *d = r.d;
  return r.kind;
}

// ---------------------------------------------------------------- nearest element

namespace {

void widenBox(double distance, double& w, double& s, double& e, double& n) {
  // Each side moves out by the distance; a box under 10 m across (a straight east-west or
  // north-south line) moves out by the distance in degrees, so that it is found from the side.
  const double lat = std::abs(n) > std::abs(s) ? n : s;
  // Metres along one degree of a great circle, used where a side is too short to be scaled in
  // proportion.
  const double metresPerDegree = semiMajorAxis() * qlrgeo::kDegToRad;
  const double width = mapDistanceMetres(w, lat, e, lat);
  if (width >= 10) {
    // Scales the half width about the middle. With a width of 1000 m and a distance of 100 m the
    // factor is (200 + 1000) / 1000 = 1.2, which moves each side out by 100 m. Dividing by a tiny
    // width would be unstable, hence the other branch.
    const double mid = (w + e) / 2, half = (e - w) / 2 * (2 * distance + width) / width;
    w = mid - half, e = mid + half;
  } else {
    // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees the same
    // distance takes twice as many degrees. The floor prevents a division by zero at the poles.
    const double c = std::max(std::cos(lat * qlrgeo::kDegToRad), 1e-6);
    w -= distance / (metresPerDegree * c), e += distance / (metresPerDegree * c);
  }
  // w has already moved here, but both ends lie on the same meridian, so the height is not
  // affected.
  const double height = mapDistanceMetres(w, s, w, n);
  if (height >= 10) {
    const double mid = (s + n) / 2, half = (n - s) / 2 * (2 * distance + height) / height;
    s = mid - half, n = mid + half;
  } else {
    s -= distance / metresPerDegree, n += distance / metresPerDegree;
  }
}

// The nearest point of a segment within best metres; false when none is.
bool nearestOnSegment(double& best, double sx, double sy, double ex, double ey, double px, double py, double& fx,
                      double& fy) {
  // The geometry below works in map units, while best and every comparison are in metres.
  auto metres = [](double x1, double y1, double x2, double y2) {
    return mapDistanceMetres(x1 / kUnitsPerDegree, y1 / kUnitsPerDegree, x2 / kUnitsPerDegree, y2 / kUnitsPerDegree);
  };
  double footX, footY;
  // Upright and level segments are handled apart because the slope formula would divide by zero
  // for the first and needs no slope for the second.
  if (sx == ex) {
    footX = sx, footY = py;
  } else if (sy == ey) {
    footX = px, footY = sy;
  } else {
    const double m = (ey - sy) / (ex - sx);
    // Foot of the perpendicular on the line through both ends. For a segment from (0,0) to (4,4)
    // and the point (4,0), m is 1, footX is 4 / 2 = 2 and footY is 2.
    footX = (m * m * sx + m * (py - sy) + px) / (m * m + 1);
    footY = sy + m * (footX - sx);
  }
  // The foot is already on the line, so lying within the box of the two ends means lying between
  // them.
  const bool between = footX >= std::min(sx, ex) && footX <= std::max(sx, ex) && footY >= std::min(sy, ey) &&
                       footY <= std::max(sy, ey);
  if (between) {
    const double d = metres(footX, footY, px, py);
    if (d <= best) {
      best = d, fx = footX, fy = footY;
      return true;
    }
  }
  double d = metres(sx, sy, px, py);
  if (d <= best) {
    best = d, fx = sx, fy = sy;
    return true;
  }
  d = metres(ex, ey, px, py);
  if (d <= best) {
    best = d, fx = ex, fy = ey;
    return true;
  }
  return false;
}

}  // namespace

// positions holds count pairs of x and y in map units; an x of 2147483647 marks an entry to be
// left out. The result for pair k is stored at index k + 1, and the return value is the number of
// pairs that found something.
QLRMAIN_API int32_t FindNearestElement(int32_t distance, int16_t count, const int32_t* positions) {
  Engine& e = engine();
  if (count <= 0 || !positions) return 0;
  const double limit = distance;
  // Three parallel arrays with slot 0 unused. resDist keeps the unrounded distance of an element
  // hit, and resMap the catalog index that the hit came from, or -1.
  std::vector<SearchResult> res(size_t(count) + 1);
  std::vector<double> resDist(size_t(count) + 1, 0);
  std::vector<int> resMap(size_t(count) + 1, -1);
  for (size_t m = 0; m < e.catalog.size(); ++m) {
    MapFile f;
    MapTables tb;
    const std::string path = mapPath(e, int(m));
    if (path.empty() || !f.open(path) || !readHeader(f, tb)) continue;
    double W = i32(tb.h + hdr::west) / kUnitsPerDegree, S = i32(tb.h + hdr::south) / kUnitsPerDegree;
    double E = i32(tb.h + hdr::east) / kUnitsPerDegree, N = i32(tb.h + hdr::north) / kUnitsPerDegree;
    widenBox(limit, W, S, E, N);
    auto inside = [&](int k, double w, double s, double ee, double n) {
      const double x = positions[2 * k] / kUnitsPerDegree, y = positions[2 * k + 1] / kUnitsPerDegree;
      return positions[2 * k] != 2147483647 && x >= w && x <= ee && y >= s && y <= n;
    };
    bool any = false;
    // One position in the widened map box is enough to go on; with none, the tables are not read
    // at all, which spares most of the work for distant maps.
    for (int k = 0; k < count && !any; ++k) any = inside(k, W, S, E, N);
    if (!any) continue;
    // The step table has no offset of its own in use here: it follows the element table directly.
    // With elements at 151 and 100 records of 41 bytes, the steps begin at 4251.
    const std::uint64_t elementTable = u32(tb.h + hdr::elementOffset);
    if (readTable(f, elementTable, std::uint64_t(kElementSize) * tb.elementCount, tb.elements) &&
        readTable(f, elementTable + std::uint64_t(kElementSize) * tb.elementCount,
                  std::uint64_t(kStepSize) * tb.stepCount, tb.steps)) {
      for (std::uint32_t i = 0; i < tb.elementCount; ++i) {
        const std::uint8_t* p = tb.elements.data() + size_t(i) * kElementSize;
        // A stored length equal to the mask means no name, and unnamed elements do not compete.
        if (u16(p + element::nameLength) == kElementLengthMask) continue;
        const std::uint32_t first = u32(p + element::firstStep);
        const std::uint16_t n = u16(p + element::stepCount);
        // An element whose steps run past the table is left out, while the others are still
        // searched.
        if (std::uint64_t(first) + n > tb.stepCount) continue;
        double w = i32(p + element::west) / kUnitsPerDegree, s = i32(p + element::south) / kUnitsPerDegree;
        double ee = i32(p + element::east) / kUnitsPerDegree, nn = i32(p + element::north) / kUnitsPerDegree;
        widenBox(limit, w, s, ee, nn);
        // A stepScale of 2 gives 7 * 3 = 21, so a stored step of 100 moves 2100 map units; 255 is
        // a special code for 32769.
        const std::int32_t mult = stepMultiplier(p[element::stepScale]);
        for (int k = 0; k < count; ++k) {
          if (!inside(k, w, s, ee, nn)) continue;
          // best begins at the search distance and shrinks with each closer segment, so after the
          // loop fx and fy belong to the last accepted one.
          double best = limit, fx = 0, fy = 0;
          bool hit = false;
          double x = i32(p + element::x), y = i32(p + element::y);
          for (std::uint16_t j = 0; j < n; ++j) {
            const std::uint8_t* st = tb.steps.data() + size_t(first + j) * kStepSize;
            // Steps are relative to the previous vertex, so the position must be carried along
            // through all of them, including segments that miss.
            const double nx = x + double(i16(st)) * mult, ny = y + double(i16(st + 2)) * mult;
            hit |= nearestOnSegment(best, x, y, nx, ny, positions[2 * k], positions[2 * k + 1], fx, fy);
            x = nx, y = ny;
          }
          SearchResult& r = res[size_t(k) + 1];
          // The strict comparison keeps the earlier element or map when distances are equal.
          if (hit && (r.kind == 0 || best < resDist[size_t(k) + 1])) {
            // b is the record's index in this file's table; the name lookup below depends on it
            // while the tables are still in memory.
            r = SearchResult{2, std::int32_t(best), std::int32_t(i), std::int32_t(fx), std::int32_t(fy), {}, {}};
            resDist[size_t(k) + 1] = best;
            resMap[size_t(k) + 1] = int(m);
          }
        }
      }
    }
    // Read separately, so unreadable element or step tables do not stop the point search.
    if (readTable(f, u32(tb.h + hdr::pointOffset), std::uint64_t(kPointSize) * tb.pointCount, tb.points)) {
      for (std::uint32_t i = 0; i < tb.pointCount; ++i) {
        const std::uint8_t* p = tb.points.data() + size_t(i) * kPointSize;
        const std::int32_t px = i32(p + point::x), py = i32(p + point::y);
        for (int k = 0; k < count; ++k) {
          if (positions[2 * k] == 2147483647) continue;
          // Point distances are cut to whole metres before they are compared: with a limit of 100,
          // a point at 100.9 m still counts.
          const double d = std::trunc(mapDistanceMetres(px / kUnitsPerDegree, py / kUnitsPerDegree,
                                                        positions[2 * k] / kUnitsPerDegree,
                                                        positions[2 * k + 1] / kUnitsPerDegree));
          SearchResult& r = res[size_t(k) + 1];
          if (d <= limit && (r.kind == 0 || d < resDist[size_t(k) + 1])) {
            r = SearchResult{1, std::int32_t(d), std::int32_t(i), px, py, {}, {}};
            resDist[size_t(k) + 1] = d;
            resMap[size_t(k) + 1] = int(m);
          }
        }
      }
    }
    // Names of this map's results.
    bool needE = false, needP = false;
    // Names are fetched only for results that this map holds now. A later map with something
    // nearer replaces the whole entry and then fills in its own names.
    for (int k = 1; k <= count; ++k)
      if (resMap[size_t(k)] == int(m)) (res[size_t(k)].kind == 2 ? needE : needP) = true;
    if (needE) readTable(f, u32(tb.h + hdr::elementNamesOffset), u32(tb.h + hdr::elementNamesSize), tb.elementNames);
    if (needP) readTable(f, u32(tb.h + hdr::pointNamesOffset), u32(tb.h + hdr::pointNamesSize), tb.pointNames);
    for (int k = 1; k <= count; ++k) {
      if (resMap[size_t(k)] != int(m)) continue;
      SearchResult& r = res[size_t(k)];
      bool named;
      std::string name;
      if (r.kind == 2 && size_t(r.b) < tb.elementCount && tb.elements.size() >= size_t(r.b + 1) * kElementSize) {
        const std::uint8_t* p = tb.elements.data() + size_t(r.b) * kElementSize;
        nameAt(tb.elementNames, u16(p + element::nameLength), kElementLengthMask, i32(p + element::nameOffset),
               kElementNameMask1, kElementNameMask2, name, named);
      } else if (r.kind == 1 && tb.points.size() >= size_t(r.b + 1) * kPointSize) {
        const std::uint8_t* p = tb.points.data() + size_t(r.b) * kPointSize;
        nameAt(tb.pointNames, u16(p + point::nameLength), kPointLengthMask, i32(p + point::nameOffset),
               kPointNameMask1, kPointNameMask2, name, named);
      }
      r.name = name;
      r.map = stemOf(e, int(m));
    }
  }
  // Stored only after every map has been searched, replacing the previous results as a whole.
  e.nearestResults = std::move(res);
  int n = 0;
  for (size_t k = 1; k < e.nearestResults.size(); ++k) n += e.nearestResults[k].kind ? 1 : 0;
  return n;
}

// index is the 1-based number of the position, not of the hit. If only the third of three
// positions found something, FindNearestElement returns 1 and that result is at index 3; indexes 1
// and 2 return kind 0.
QLRMAIN_API int32_t GetNearestElement(int16_t index, char* name, char* map, int32_t* distance, int32_t* x, int32_t* y) {
  Engine& e = engine();
  if (index < 1 || index >= int(e.nearestResults.size())) return 0;
  const SearchResult& r = e.nearestResults[size_t(index)];
  qlrgeo::writeTextBuffer(name, r.name);
  qlrgeo::writeTextBuffer(map, r.map);
  if (distance) *distance = r.a;
  if (x) *x = r.c;
  if (y) *y = r.d;
  return r.kind;
}

// ---------------------------------------------------------------- element search thread

namespace {

// Packed with the first number in the lowest byte, as in a GDI COLORREF. elementSearch reports
// these two line colours as codes 4 and 5.
constexpr std::uint32_t kContour = 144 | (112 << 8) | (64 << 16);
constexpr std::uint32_t kDepth = 0 | (248 << 8) | (255 << 16);

// The search runs in datum 217; results go back to the datum that was current when the search
// started, which the query keeps.
void toCurrentDatum(const Engine::Query& q, double& lon, double& lat) {
  if (q.datum != 217) ConvDatum(&lat, &lon, 217, std::int16_t(q.datum));
}

// Pads with spaces, cuts longer text and adds no terminator, so callers place one where they need
// it.
void setText(char* dst, size_t room, const std::string& s) {
  std::memset(dst, ' ', room);
  std::memcpy(dst, s.data(), std::min(room, s.size()));
}

// Reads only what the last drawing left; the drawing waits for this thread to end.
void elementSearch(Engine& e) {
  // A private copy, because best mode shrinks q.radius as nearer points are found.
  Engine::Query q = e.query;
  Engine::Current& r = e.current;
  std::uint8_t found = 0;
  r.kind = 0, r.lon = r.lat = r.distance = 0;
  std::memset(r.text, ' ', sizeof r.text);
  std::memset(r.map, ' ', sizeof r.map);
  r.map[39] = 0;
  // Each call overwrites the previous result. In best mode the radius has shrunk before each
  // further call, so what remains at the end is the nearest hit.
  auto take = [&](double lon, double lat, std::int16_t kind, const std::string& name, int map) {
    toCurrentDatum(q, lon, lat);
    r.lon = lon, r.lat = lat, r.kind = kind;
    setText(r.text, 256, name);
    if (name.empty()) r.text[0] = 0;
    setText(r.map, 39, e.catalog[size_t(map)].stem);
    r.map[39] = 0;
  };
  bool stopped = false;
  // The drawn list holds elements in entries 1 to drawnLines and points after them. Bit 1 of what
  // asks for points, bit 2 for elements.
  if ((q.what & 1) && e.drawnCount > e.drawnLines) {
    bool taken = false;
    for (int i = e.drawnLines + 1; i <= e.drawnCount; ++i) {
      const DrawnElement& d = e.drawn[i];
      // A drawing that begins ends the search at the next entry, and an index outside its table
      // does the same; both discard whatever was found so far.
      if (e.drawing.load(std::memory_order_acquire) || d.element < 0 || size_t(d.element) >= e.points.size() ||
          d.map < 0 || size_t(d.map) >= e.catalog.size()) {
        stopped = true;
        break;
      }
      const PointElement& p = e.points[size_t(d.element)];
      const double dy = q.lat - p.y / kUnitsPerDegree, dx = q.lon - p.x / kUnitsPerDegree;
      const double d2 = dy * dy + dx * dx;
      // The radius is compared with a squared distance in degrees, so 0.0001 reaches 0.01 degrees.
      if (d2 > q.radius) continue;
      if (q.best) q.radius = d2;
      take(p.x / kUnitsPerDegree, p.y / kUnitsPerDegree, std::int16_t(p.symbol), pointName(e, p), d.map);
      taken = true;
      if (!q.best) break;
    }
    if (!stopped && taken) found = 1;
  }
  // Elements are tried only when no point was found, so a point wins even over a nearer line.
  if (!stopped && !found && (q.what & 2)) {
    // Back from square degrees to a length in map units: 0.0001 becomes 0.01 degrees, or about
    // 29826 units.
    double radius = std::sqrt(q.radius) * kUnitsPerDegree;
    const double qx = q.lon * kUnitsPerDegree, qy = q.lat * kUnitsPerDegree;
    std::uint8_t last = 0;
    bool done = false;
    for (int i = 1; i <= e.drawnLines && !done; ++i) {
      const DrawnElement& d = e.drawn[i];
      if (e.drawing.load(std::memory_order_acquire) || d.element < 0 || size_t(d.element) >= e.elements.size() ||
          d.map < 0 || size_t(d.map) >= e.catalog.size()) {
        stopped = true;
        break;
      }
      const Element& el = e.elements[size_t(d.element)];
      if (std::uint64_t(el.firstStep) + el.vertexCount > e.steps.size() || el.pen >= e.pens.size()) {
        stopped = true;
        break;
      }
      const std::int32_t m = stepMultiplier(el.stepScale);
      double x = el.x, y = el.y;
      for (std::uint16_t j = 0; j < el.vertexCount && !done; ++j) {
        const Step& s = e.steps[size_t(el.firstStep) + j];
        const double nx = x + double(s.dx) * m, ny = y + double(s.dy) * m;
        // Distance to the segment's line and the foot point.
        double fx, fy, dist;
        if (x == nx) {
          dist = std::abs(qx - x), fx = x, fy = qy;
        } else if (y == ny) {
          dist = std::abs(qy - y), fx = qx, fy = y;
        } else {
          const double k = (ny - y) / (nx - x);
          fx = (k * k * x + k * (qy - y) + qx) / (k * k + 1);
          fy = y + k * (fx - x);
          dist = std::hypot(qx - fx, qy - fy);
        }
        if (dist < radius) {
          // Between the ends, the two distances add up to the segment's length; the factor 0.999
          // leaves room for rounding. With a length of 1000 and a foot 10 past the far end, the
          // sum is about 1020, which passes only if the radius is larger still. That second way in
          // lets short segments near the position count.
          const double along = std::hypot(fx - nx, fy - ny) * 0.999 + std::hypot(fx - x, fy - y);
          if (along < radius || along <= std::hypot(nx - x, ny - y)) {
            const Pen& pen = e.pens[el.pen];
            std::uint8_t code = 2;
            if (pen.kind >= 128) code = 3;
            else if (pen.kind == 1 || pen.kind == 2 || pen.kind == 4)
              code = pen.colour == kContour ? 4 : pen.colour == kDepth ? 5 : 2;
            if (q.best) radius = dist;
            // Reports the foot point on the line, not a vertex, and the pen's kind as the
            // element's kind.
            take(fx / kUnitsPerDegree, fy / kUnitsPerDegree, pen.kind, elementName(e, el), d.map);
            r.distance = dist;
            last = code;
            if (!q.best) done = true;
          }
        }
        x = nx, y = ny;
      }
    }
    if (!stopped) found = last;
  }
  // found is written before busy is released. A reader that sees busy at 0 with an acquire load
  // therefore also sees found and the finished contents of current.
  e.found.store(stopped ? 0 : found, std::memory_order_relaxed);
  e.busy.store(0, std::memory_order_release);
}

}  // namespace

// Returns the thread number from 0x100001 upwards when a search starts, and -1 when no thread can
// be made. A refused start returns drawnCount, which is 0 if nothing is drawn.
QLRMAIN_API int32_t StartElementSearch(double longitude, double latitude, float radius, uint8_t what, uint8_t best) {
  Engine& e = engine();
  if (e.drawnCount == 0 || e.drawnCount >= kDrawnMax || e.drawing.load() || e.busy.load()) return e.drawnCount;
  // The previous thread has cleared busy but may still be joinable, and assigning to a joinable
  // std::thread ends the program.
  if (e.worker.joinable()) e.worker.join();
  const int datum = qlrgeo::g_sys.datum;
  if (datum != 217) ConvDatum(&latitude, &longitude, std::int16_t(datum), 217);
  e.query = Engine::Query{longitude, latitude, double(radius), what, best, datum};
  // Set before the thread exists, so that GetCurrentElement cannot take the previous result for
  // the new one.
  e.busy.store(1, std::memory_order_release);
  try {
    e.worker = std::thread(elementSearch, std::ref(e));
  } catch (...) {
    // No thread will clear the flag, so it is reset here; otherwise every later search would be
    // refused.
    e.busy.store(0);
    return -1;
  }
  return 0x100000 + (++e.threadCount & 0xFFFF);
}

namespace {
// Returns 0 while a search runs, with no output written, and 1 otherwise. The other outputs are
// filled only when found is not 0, and each numeric one may be null.
int32_t currentElement(uint8_t* found, int16_t* kind, double* longitude, double* latitude, char* text, char* map) {
  Engine& e = engine();
  if (e.busy.load(std::memory_order_acquire)) return 0;
  // An empty or full drawn list invalidates a result left from an earlier drawing.
  if (e.drawnCount == 0 || e.drawnCount >= kDrawnMax) e.found.store(0);
  const std::uint8_t f = e.found.load();
  if (found) *found = f;
  if (f) {
    qlrgeo::writeTextBuffer(text, std::string_view(e.current.text, 255));
    if (longitude) *longitude = e.current.lon;
    if (latitude) *latitude = e.current.lat;
    if (kind) *kind = e.current.kind;
    if (map) {
      std::string m(e.current.map, 40);
      // Replaces the terminator with a space, so that all 40 characters are handed over as text.
      m[39] = ' ';
      qlrgeo::writeTextBuffer(map, m);
    }
  }
  return 1;
}
}  // namespace

QLRMAIN_API int32_t GetCurrentElement(uint8_t* found, int16_t* kind, double* longitude, double* latitude, char* text) {
  // The null map makes currentElement leave out the map name.
  return currentElement(found, kind, longitude, latitude, text, nullptr);
}

QLRMAIN_API int32_t GetCurrentElementEx(uint8_t* found, int16_t* kind, double* longitude, double* latitude, char* text,
                                        char* map) {
  return currentElement(found, kind, longitude, latitude, text, map);
}
