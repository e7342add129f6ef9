// Vector-map drawing: pens and symbols, the projection of elements onto the device,
// areas, lines, symbols and labels, and the drawn-element list.

#include "geodesy/internal.h"
#include "geodesy/qlrmain.h"
#include "geodesy/vectormap/engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vmap {

using namespace mapformat;
using gdi::Handle;
using gdi::POINT;

// ---------------------------------------------------------------- pens and symbols

namespace {

// An element spanning more than 30 pixels, measured in doubles: the bounds of a damaged
// file may lie far apart.
template <class E, class C>
bool isLarge(const E& el, const C& c) {
  return (double(el.east) - double(el.west)) * c.xScale > 30 || (double(el.north) - double(el.south)) * c.yScale > 30;
}

// The grey switch is read when a pen is created, not when it is used, so a change of mode shows
// only after makePenObjects has run again; DrawMetaRegions does that when its mode code changes.
std::uint32_t penColour(const Engine&, std::uint32_t c) {
  return qlrgeo::g_sys.grey ? greyColour(c) : c;
}

// Zeroing the handle makes a second call harmless and lets the "create if missing" pens in
// makePenObjects be built again.
void deleteIfSet(Handle& h) {
  if (h) gdi::DeleteObject(h);
  h = 0;
}

// Builds a 16-level grey copy of each colour icon. The old copy goes first, so a slot whose colour
// icon is missing or rejected ends at 0, and drawMapIcons then draws no bitmap for it.
void makeGreyIcons(Engine& e) {
  for (int i = 1; i <= kSymbolCount; ++i) {
    deleteIfSet(e.greyIcons[i]);
    gdi::BITMAP bm;
    if (!e.colourIcons[i] || !gdi::GetObject(e.colourIcons[i], bm)) continue;
    // The pixel buffers below hold 16 x 16 = 256 entries of one byte, and the palette lookup needs
    // indexed pixels, hence this filter.
    if (bm.bmWidth != 16 || bm.bmHeight != 16 || bm.bmPlanes != 1 || (bm.bmBitsPixel != 4 && bm.bmBitsPixel != 8))
      continue;
    gdi::COLORREF table[256];
    const int n = gdi::GetDIBColorTable(e.colourIcons[i], 0, 256, table);
    std::uint8_t px[256];
    if (n <= 0 || gdi::GetDIBits(e.colourIcons[i], px, 256) != 256) continue;
    std::uint8_t grey[256];
    for (int k = 0; k < 256; ++k) {
      // A pixel index past the colours actually read counts as black rather than reading unset
      // table entries.
      const gdi::COLORREF c = px[k] < n ? table[px[k]] : 0;
      // The weights add up to 1 and 0.0625 divides by 16, giving a level from 0 to 15. White:
      // 255.5 / 16 = 15.97, cut to 15; a mid grey of 128 gives 8.
      grey[k] = std::uint8_t(
          int((0.3 * gdi::GetRValue(c) + 0.59 * gdi::GetGValue(c) + 0.11 * gdi::GetBValue(c) + 0.5) * 0.0625));
    }
    gdi::COLORREF palette[16];
    // Level 15 becomes 16 * 15 + 15 = 255, so white stays pure white. drawMapIcons relies on that,
    // as it treats exactly this colour as transparent.
    for (int k = 0; k < 16; ++k) palette[k] = gdi::RGB(16 * k + 15, 16 * k + 15, 16 * k + 15);
    e.greyIcons[i] = gdi::CreateDIBSection(16, 16, 4, palette, 16, grey);
  }
}

}  // namespace

// Replaces the pen and brush of one slot according to the pen's kind and the current line width,
// preview and grey settings. Kinds 1 to 9 are line styles and get a pen alone; 128 to 143 are area
// styles and get a pen and a brush. For other kinds both handles stay 0, and a line with such a
// pen is not stroked.
void makePenObjects(Engine& e, int i) {
  const Pen& p = e.pens[size_t(i)];
  const int w = std::max(1, int(qlrgeo::g_sys.lineWidth));
  const bool preview = qlrgeo::g_sys.preview != 0;
  const gdi::COLORREF c = penColour(e, p.colour);
  const gdi::COLORREF white = gdi::RGB(255, 255, 255);
  deleteIfSet(e.penObj[i]);
  deleteIfSet(e.brushObj[i]);
  // The overlay pens serve several slots: the first slot that needs one creates it and later ones
  // reuse it. They keep their width until deleteMetaPens clears them.
  auto shared = [](Handle& h, int style, int width, gdi::COLORREF colour) {
    if (!h) h = gdi::CreatePen(style, width, colour);
  };
  const int k = p.kind;
  switch (k) {
    case 1:
    case 6: e.penObj[i] = gdi::CreatePen(gdi::PS_SOLID, w, c); break;
    case 2: e.penObj[i] = gdi::CreatePen(gdi::PS_SOLID, preview ? 1 : 2 * w, c); break;
    // A cased line: DrawMetaRegions strokes the white centre over this wide pen. With w = 1 the
    // coloured pen is 3 wide and the white one 1 wide, leaving a coloured edge on both sides.
    case 3:
      e.penObj[i] = gdi::CreatePen(gdi::PS_SOLID, preview ? 2 : 3 * w, c);
      shared(e.whiteCentrePen, gdi::PS_SOLID, w, white);
      break;
    case 4:
      e.penObj[i] = gdi::CreatePen(gdi::PS_SOLID, preview ? 1 : 2 * w, c);
      shared(e.whitePen, gdi::PS_SOLID, w, white);
      shared(e.dashPen, gdi::PS_DASH, 1, 0);
      break;
    case 5:
      e.penObj[i] = gdi::CreatePen(gdi::PS_SOLID, preview ? 2 : 5 * w, c);
      shared(e.whitePen, gdi::PS_SOLID, w, white);
      shared(e.dashDotPen, gdi::PS_DASHDOT, w, 0);
      break;
    case 7: e.penObj[i] = gdi::CreatePen(gdi::PS_DASH, w, c); break;
    case 8: e.penObj[i] = gdi::CreatePen(gdi::PS_DOT, w, c); break;
    case 9: e.penObj[i] = gdi::CreatePen(gdi::PS_DASHDOT, w, c); break;
    // Area kinds: the pen draws the outline and the brush fills.
    default:
      if (k == 128 || k == 130) {
        e.penObj[i] = gdi::CreatePen(gdi::PS_SOLID, 1, c);
        e.brushObj[i] = gdi::CreateSolidBrush(c);
      } else if (k == 129 || k == 131) {
        e.penObj[i] = gdi::CreatePen(gdi::PS_SOLID, 1, 0);
        e.brushObj[i] = gdi::CreateSolidBrush(c);
      } else if (k >= 132 && k <= 143) {
        const bool even = k % 2 == 0;
        e.penObj[i] = gdi::CreatePen(gdi::PS_SOLID, 1, even ? white : c);
        e.brushObj[i] = gdi::CreateHatchBrush((k - (even ? 132 : 133)) / 2, c);
      }
      break;
  }
}

// Goes through all 256 slots rather than the current number of pens, so slots left from a longer
// pen table are freed too. GDI objects should not be selected in a device context when deleted;
// DrawMetaRegions therefore puts the former pen and brush back before it returns.
void deleteMetaPens(Engine& e, bool alsoIcons) {
  for (int i = 0; i < 256; ++i) {
    deleteIfSet(e.penObj[i]);
    deleteIfSet(e.brushObj[i]);
  }
  deleteIfSet(e.whiteCentrePen);
  deleteIfSet(e.whitePen);
  deleteIfSet(e.dashPen);
  deleteIfSet(e.dashDotPen);
  if (alsoIcons)
    for (int i = 1; i <= kSymbolCount; ++i) deleteIfSet(e.greyIcons[i]);
}

int zoomCode(float s) {
  // Compared as the caller's 32-bit value, so that 0.05 and 5000 hit their bounds exactly.
  static const struct {
    float above;
    int code;
  } table[] = {{5000, 0}, {2000, 1}, {1000, 2}, {500, 3},   {250, 4},    {100, 5},    {70, 6},
               {30, 7},   {10, 8},   {2, 9},    {0.5f, 10}, {0.3f, 11}, {0.05f, 12}};
  // The first match wins, so the table has to stay in descending order. The comparison is strict:
  // 80 gives 6, 5000 gives 1 and not 0, and 0.05 falls through to 13.
  for (const auto& t : table)
    if (s > t.above) return t.code;
  return 13;
}

// Direction of a segment in tenths of a degree. Device y grows downwards, hence the minus sign
// before the arctangent: from (0, 0) to (10, -10), up and to the right, gives 450. Equal x values
// are handled first because the slope would divide by zero.
int segmentAngle(int x1, int y1, int x2, int y2) {
  if (x1 == x2) return y1 < y2 ? 900 : -900;
  const double a = -std::atan(double(y2 - y1) / double(x2 - x1)) * qlrgeo::kRadToDeg * 10.0;
  int r = a < 0 ? int(std::floor(a)) : int(std::floor(a + 0.5));
  // The arctangent cannot tell a segment from its reverse, so one running left is turned by half a
  // circle and brought back into -1800 to 1799. From (10, -10) to (0, 0) the slope gives 450 and
  // the result is -1350.
  if (x2 < x1) {
    r -= 1800;
    if (r < -1800) r += 3600;
  }
  return r;
}

// ---------------------------------------------------------------- drawing context

struct DrawContext {
  // dc takes the whole drawing. rec is an optional second context, 0 when absent, that receives
  // area polygons and a small ellipse for each icon drawn, but no lines or labels.
  Handle dc = 0, rec = 0;
  bool grid = false, rotated = false, preview = false, printing = false, grey = false, enlarged = false;
  int lineWidth = 1, levelIndex = 0, tick = 1;
  double factor = 1.0;
  // Device units per MapUnit, and for the g pair device units per unit of the grid that
  // ConvGeoRect delivers.
  double xScale = 0, yScale = 0, gxScale = 0, gyScale = 0;
  double viewE = 0, viewN = 0, viewW = 0, viewS = 0;  // degrees, current datum
  double west0 = 0, south0 = 0, east0 = 0, north0 = 0;  // view in MapUnit, WGS 84
  double gridWest = 0, gridNorth = 0, gridEast = 0, gridSouth = 0;
  std::int32_t rW = 0, rS = 0, rE = 0, rN = 0;  // drawing rectangle, MapUnit WGS 84
  double devW = 0, devH = 0;                    // view size in device units
  double labelCell = 12;

  // Device position of a map point, before truncation.
  void toDevice(double x, double y, double& dx, double& dy) const {
    // Without a grid the mapping is linear. Normally x counts from the west edge and y from the
    // north edge, as device y grows downwards; the rotated view counts from east and south
    // instead, which is a half turn. With west0 = 1000 and xScale = 0.5, x = 1200 lands at 100.
    if (!grid) {
      if (!rotated) {
        dx = (x - west0) * xScale;
        dy = (north0 - y) * yScale;
      } else {
        dx = (east0 - x) * xScale;
        dy = (y - south0) * yScale;
      }
      return;
    }
    // Back into degrees of the current datum by the view's own corners, then the grid.
    double lat = viewN - (north0 - y) / kUnitsPerDegree;
    // The offset from the WGS 84 corner is added to the same corner in the current datum, so the
    // datum shift found at the corner is applied to the whole view instead of being computed for
    // each point.
    double lon = viewW + (x - west0) / kUnitsPerDegree;
    ConvGeoRect(&lat, &lon, nullptr);
    if (!rotated) {
      dx = (lon - gridWest) * gxScale;
      dy = (gridNorth - lat) * gyScale;
    } else {
      dx = (gridEast - lon) * gxScale;
      dy = (lat - gridSouth) * gyScale;
    }
  }
};

namespace {

constexpr int kMaxPoints = 4000;

// Device values from far-away or unprojectable points stay finite and in range.
inline int clampInt(double v) { return std::isnan(v) ? 0 : int(std::clamp(v, -1.0e9, 1.0e9)); }
// DrawnElement stores 16-bit coordinates, and converting a double outside that range is undefined
// in C++; 40000 becomes 32767.
inline std::int16_t clamp16(double v) { return std::isnan(v) ? 0 : std::int16_t(std::clamp(v, -32768.0, 32767.0)); }

// Turns elements into device points clipped to a window. setWindow has to run before the project
// methods, since the window members have no initial values. The buffers are reused, so pts and
// runs hold just the latest element.
struct Projector {
  Engine& e;
  const DrawContext& c;
  std::vector<POINT> pts;
  std::vector<std::vector<POINT>> runs;
  std::vector<double> fx, fy;
  // Clip window in MapUnit and in device units.
  std::int32_t cW, cS, cE, cN;
  double dL, dT, dR, dB;

  Projector(Engine& en, const DrawContext& ctx) : e(en), c(ctx) {}

  // The window is the view plus a margin of its own size divided by the argument on each side. A
  // view 1000 wide with divX = 4 gains 250 left and right; with 1 the window is three times the
  // view.
  void setWindow(double divX, double divY) {
    const double w = double(c.rE) - c.rW, h = double(c.rN) - c.rS;
    auto clampU = [](double v) { return std::int32_t(std::clamp(v, -2147483647.0, 2147483647.0)); };
    cW = clampU(c.rW - w / divX), cE = clampU(c.rE + w / divX);
    cS = clampU(c.rS - h / divY), cN = clampU(c.rN + h / divY);
    // All four corners are projected and their bounding box taken, because a grid can tilt the
    // rectangle and a rotated view swaps its sides.
    double x[4], y[4];
    c.toDevice(cW, cS, x[0], y[0]);
    c.toDevice(cE, cN, x[1], y[1]);
    c.toDevice(cW, cN, x[2], y[2]);
    c.toDevice(cE, cS, x[3], y[3]);
    dL = *std::min_element(x, x + 4), dR = *std::max_element(x, x + 4);
    dT = *std::min_element(y, y + 4), dB = *std::max_element(y, y + 4);
  }
  // A cheap test on the stored bounds; touching edges count as meeting.
  bool boxMeets(const Element& el) const { return el.east >= cW && el.north >= cS && el.west <= cE && el.south <= cN; }
  bool boxInside(const Element& el) const { return el.west >= cW && el.east <= cE && el.south >= cS && el.north <= cN; }

  // Vertices in device units; false when the element runs past the point limit.
  bool vertices(const Element& el, int limit) {
    // Steps are offsets from the previous vertex, scaled by the element's multiplier and summed in
    // doubles, so long sums do not overflow. The start point comes on top: vertexCount steps give
    // vertexCount + 1 points.
    fx.clear();
    fy.clear();
    const std::int32_t m = stepMultiplier(el.stepScale);
    double x = el.x, y = el.y, dx, dy;
    c.toDevice(x, y, dx, dy);
    fx.push_back(dx), fy.push_back(dy);
    const size_t first = size_t(el.firstStep);
    for (size_t i = 0; i < el.vertexCount; ++i) {
      // The points gathered so far stay in fx and fy, which the callers use for elements lying
      // wholly inside the window.
      if (fx.size() >= size_t(limit)) return false;
      const Step& s = e.steps[first + i];
      x += double(s.dx) * m;
      y += double(s.dy) * m;
      c.toDevice(x, y, dx, dy);
      fx.push_back(dx), fy.push_back(dy);
    }
    return true;
  }

  // Position bits: 1 left, 2 right, 4 above, 8 below, 0 inside or on the border. Two ends that
  // share a bit lie beyond the same edge, so nothing between them can be visible.
  int code(double x, double y) const {
    return (x < dL ? 1 : 0) | (x > dR ? 2 : 0) | (y < dT ? 4 : 0) | (y > dB ? 8 : 0);
  }
  // Cohen-Sutherland clipping: moves an outside end to the window edge until both ends are inside
  // or both lie beyond one edge. The ends are changed in place. The loop limit stops a point that
  // rounding keeps just outside.
  bool clipSegment(double& x0, double& y0, double& x1, double& y1) const {
    int c0 = code(x0, y0), c1 = code(x1, y1);
    for (int guard = 0; guard < 8; ++guard) {
      if (!(c0 | c1)) return true;
      if (c0 & c1) return false;
      const int out = c0 ? c0 : c1;
      double x = 0, y = 0;
      if (out & 8) x = x0 + (x1 - x0) * (dB - y0) / (y1 - y0), y = dB;
      else if (out & 4) x = x0 + (x1 - x0) * (dT - y0) / (y1 - y0), y = dT;
      else if (out & 2) y = y0 + (y1 - y0) * (dR - x0) / (x1 - x0), x = dR;
      else y = y0 + (y1 - y0) * (dL - x0) / (x1 - x0), x = dL;
      // Equal non-zero codes were rejected above, so this comparison tells reliably which end was
      // moved.
      if (out == c0) x0 = x, y0 = y, c0 = code(x0, y0);
      else x1 = x, y1 = y, c1 = code(x1, y1);
    }
    return false;
  }

  // Consecutive points that fall on the same device position are merged. A tiny element may shrink
  // to a single point, which the drawing loops skip by their size test.
  static void pushPoint(std::vector<POINT>& v, double x, double y) {
    const POINT p{clampInt(x), clampInt(y)};
    if (v.empty() || v.back().x != p.x || v.back().y != p.y) v.push_back(p);
  }

  // One or more polylines of a line, clipped to the window.
  void projectLine(const Element& el) {
    // Three outcomes: a line inside the window is taken unclipped and cut off after kMaxPoints
    // points; one that crosses the border is clipped segment by segment; one that crosses it with
    // more than kMaxPoints vertices yields no runs.
    runs.clear();
    if (!boxMeets(el)) return;
    if (boxInside(el)) {
      vertices(el, kMaxPoints + 1);
      std::vector<POINT> run;
      for (size_t i = 0; i < fx.size() && run.size() < size_t(kMaxPoints); ++i) pushPoint(run, fx[i], fy[i]);
      runs.push_back(std::move(run));
      return;
    }
    if (!vertices(el, kMaxPoints)) return;
    std::vector<POINT> run;
    for (size_t i = 1; i < fx.size(); ++i) {
      double x0 = fx[i - 1], y0 = fy[i - 1], x1 = fx[i], y1 = fy[i];
      if (!clipSegment(x0, y0, x1, y1)) continue;
      const POINT s{clampInt(x0), clampInt(y0)};
      // A segment starting inside continues from the last point anyway. Only one that starts
      // outside and enters at another position opens a new polyline; joining them would draw a
      // false line across the window.
      if (!run.empty() && (run.back().x != s.x || run.back().y != s.y) && code(fx[i - 1], fy[i - 1])) {
        runs.push_back(std::move(run));  // left the window and came back: a new polyline
        // A moved-from vector has unspecified contents, so it is emptied before reuse.
        run.clear();
      }
      pushPoint(run, x0, y0);
      pushPoint(run, x1, y1);
    }
    if (!run.empty()) runs.push_back(std::move(run));
  }

  // The polygon of an area, clipped to the window when it crosses it.
  void projectArea(const Element& el) {
    pts.clear();
    if (!boxMeets(el)) return;
    if (boxInside(el)) {
      vertices(el, kMaxPoints + 1);
      for (size_t i = 0; i < fx.size() && pts.size() < size_t(kMaxPoints); ++i) pushPoint(pts, fx[i], fy[i]);
      return;
    }
    if (!vertices(el, kMaxPoints - 1)) return;
    // Sutherland-Hodgman clipping: the polygon is cut by the left, right, top and bottom edge in
    // turn, each pass working on the result of the one before. An area with nothing left ends with
    // pts empty.
    std::vector<double> px = fx, py = fy, qx, qy;
    for (int edge = 0; edge < 4 && !px.empty(); ++edge) {
      qx.clear(), qy.clear();
      auto inside = [&](double x, double y) {
        return edge == 0 ? x >= dL : edge == 1 ? x <= dR : edge == 2 ? y >= dT : y <= dB;
      };
      // Called just for sides whose ends lie on different sides of the edge, so the divisor is not
      // zero.
      auto cut = [&](double x0, double y0, double x1, double y1, double& x, double& y) {
        if (edge < 2) {
          const double b = edge == 0 ? dL : dR;
          x = b, y = y0 + (y1 - y0) * (b - x0) / (x1 - x0);
        } else {
          const double b = edge == 2 ? dT : dB;
          y = b, x = x0 + (x1 - x0) * (b - y0) / (y1 - y0);
        }
      };
      for (size_t i = 0; i < px.size(); ++i) {
        const size_t j = (i + 1) % px.size();
        const bool a = inside(px[i], py[i]), b = inside(px[j], py[j]);
        double x, y;
        // The vertex goes in before the crossing that follows it, which keeps the points in order
        // around the polygon.
        if (a) qx.push_back(px[i]), qy.push_back(py[i]);
        if (a != b) {
          cut(px[i], py[i], px[j], py[j], x, y);
          qx.push_back(x), qy.push_back(y);
        }
      }
      px.swap(qx), py.swap(qy);
    }
    for (size_t i = 0; i < px.size(); ++i) pushPoint(pts, px[i], py[i]);
  }
};

// current is the caller's memory of what this context holds, so repeated pens cost no call. Keep
// one variable per context and object type. A handle of 0 is ignored and leaves the previous
// object selected.
bool selectIfNew(Handle dc, Handle obj, Handle& current) {
  if (!obj || obj == current) return false;
  gdi::SelectObject(dc, obj);
  current = obj;
  return true;
}

// The list counts from 1, so drawn[0] stays unused and the array needs kDrawnMax + 1 places.
// Entries beyond the limit are dropped silently.
void addDrawn(Engine& e, std::int32_t element, int map, double x1, double y1, double x2, double y2) {
  if (e.drawnCount >= kDrawnMax) return;
  DrawnElement& d = e.drawn[++e.drawnCount];
  d.element = element;
  d.map = std::int16_t(map);
  d.x1 = clamp16(x1), d.y1 = clamp16(y1), d.x2 = clamp16(x2), d.y2 = clamp16(y2);
}

// Label segments along a large line: a new one each time the run grows past the label's
// length, or where the line turns by more than 3 degrees... in tenths: 30.
void recordLineSegments(Engine& e, const DrawContext& c, std::int32_t index, int map, const std::vector<POINT>& p) {
  const Element& el = e.elements[size_t(index)];
  const int n = nameLength(el.nameLength, kElementLengthMask);
  if (n <= 0 || p.size() < 2) return;
  std::int32_t h = 0;
  std::memcpy(&h, e.labelFont, 4);
  // Estimated label width: half the font height plus one per character. A height of -16, factor 1
  // and 10 characters give (8 + 1) * 10 = 90, so a segment has to be longer than 99 to be
  // recorded.
  const double N = std::floor(((std::abs(h) / 2) * c.factor + 1) * std::min(n, kMaxNameLength) + 0.5);
  const double minLen = std::floor(1.1 * N);
  size_t start = 0;
  bool haveDir = false;
  int prevDir = 0;
  for (size_t i = 1; i < p.size(); ++i) {
    const double dx = double(p[i].x) - p[start].x, dy = double(p[i].y) - p[start].y;
    const int dir = segmentAngle(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y);
    // Distance is measured straight from the start of the piece, not along the line. This test
    // comes before the bend test, so a piece that is long enough is recorded even if it ends in a
    // turn; a shorter piece before a bend is discarded.
    if (std::sqrt(dx * dx + dy * dy) > minLen) {
      addDrawn(e, index, map, p[start].x, p[start].y, p[i].x, p[i].y);
      start = i;
    } else if (haveDir && std::abs(dir - prevDir) > 30) {
      start = i;
    }
    prevDir = dir;
    haveDir = true;
  }
}

// Draws short strokes across the line. Points within 5 units of the last one used are passed over,
// so that the direction of a stroke does not come from a tiny, jagged segment.
void drawTicks(const DrawContext& c, const std::vector<POINT>& p) {
  size_t i = 0;
  while (i + 1 < p.size()) {
    size_t j = i + 1;
    while (j + 1 < p.size() && std::abs(p[j].x - p[i].x) <= 5 && std::abs(p[j].y - p[i].y) <= 5) ++j;
    const double dx = double(p[j].x) - p[i].x, dy = double(p[j].y) - p[i].y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // A small loop at the end of a line can return to its starting point, and the division below
    // would then fail.
    if (d != 0) {
      // About one stroke per 10 units, spaced evenly with the last on the end point: a length of
      // 47 gives 4 strokes, 11.75 apart.
      const int n = std::max(1, int(d) / 10);
      const double ux = -dy / d * c.tick, uy = dx / d * c.tick;
      for (int m = 1; m <= n; ++m) {
        const double cx = p[i].x + dx * m / n, cy = p[i].y + dy * m / n;
        gdi::MoveToEx(c.dc, int(std::lround(cx - ux)), int(std::lround(cy - uy)), nullptr);
        gdi::LineTo(c.dc, int(std::lround(cx + ux)), int(std::lround(cy + uy)));
      }
    }
    i = j;
  }
}

// Draws the icons of the loaded regions and lists their points for drawMapLabels. It has to run
// after drawnLines is fixed, because its entries index e.points while the earlier ones index
// e.elements.
void drawMapIcons(Engine& e, const DrawContext& c) {
  const int size = int(16 * c.factor);
  const Handle mem = gdi::CreateCompatibleDC(c.dc);
  if (c.rec) {
    gdi::SelectObject(c.rec, gdi::GetStockObject(gdi::BLACK_PEN));
    gdi::SelectObject(c.rec, gdi::GetStockObject(gdi::WHITE_BRUSH));
  }
  const double divisor = std::max<std::int16_t>(1, qlrgeo::g_sys.clipDivisor);
  const double w = double(c.rE) - c.rW, h = double(c.rN) - c.rS;
  const double cW = c.rW - w / divisor, cE = c.rE + w / divisor, cS = c.rS - h / divisor, cN = c.rN + h / divisor;
  const Handle oldBitmap = gdi::GetCurrentObject(mem, gdi::OBJ_BITMAP);
  for (size_t ri = 0; ri < e.regions.size(); ++ri) {
    const Region& r = e.regions[ri];
    if (!(r.east >= cW && r.north >= cS && r.west <= cE && r.south <= cN)) continue;
    // pointEnd is an index into e.points, not a count; the region's own range limits it as well.
    const std::int32_t stop = std::min(r.pointEnd[c.levelIndex], r.firstPoint + r.pointCount);
    for (std::int32_t i = r.firstPoint; i < stop; ++i) {
      PointElement& p = e.points[size_t(i)];
      if (p.x < cW || p.x > cE || p.y < cS || p.y > cN) continue;
      double dx, dy;
      c.toDevice(p.x, p.y, dx, dy);
      const int x = clampInt(dx) - size / 2, y = clampInt(dy) - size / 2;
      // A symbol number past the tables is replaced in the point itself, so the icon arrays are
      // not read out of bounds.
      if (p.symbol > kSymbolCount) p.symbol = 48;
      // Placement 3 means a centred label in place of an icon; drawMapLabels tests the same bits.
      const bool textOnly = p.style < e.styles.size() && (e.styles[p.style].placement & 7) == 3;
      if (!textOnly && p.symbol != 102 && p.symbol >= 1 && size > 0) {
        const Handle bmp = c.grey ? e.greyIcons[p.symbol] : e.colourIcons[p.symbol];
        gdi::BITMAP bm;
        if (bmp && gdi::GetObject(bmp, bm)) {
          gdi::SelectObject(mem, bmp);
          gdi::TransparentBlt(c.dc, x, y, size, size, mem, 0, 0, bm.bmWidth, bm.bmHeight, gdi::RGB(255, 255, 255));
          // The icon is released from the memory context at once, since GDI allows a bitmap to be
          // selected into only one context at a time.
          gdi::SelectObject(mem, oldBitmap);
          if (c.rec) gdi::Ellipse(c.rec, x + 4, y + 4, x + 10, y + 10);
        }
      }
      // Points without an icon are listed too, as they may still have a label. The coordinates
      // stay 0 because the label code projects the point again.
      if (e.drawnCount < kDrawnMax) addDrawn(e, i, r.map, 0, 0, 0, 0);
    }
  }
  gdi::DeleteDC(mem);
}

}  // namespace

// ---------------------------------------------------------------- labels

namespace {

// Coarse map of the places already taken by text, with cells about one text height in size. A
// label is treated as a line of cells, first tested and, once drawn, marked with the same end
// points.
struct LabelGrid {
  int cols = 0, rows = 0, cell = 1;
  std::vector<std::uint8_t> cells;
  bool free(int x0, int y0, int x1, int y1, bool mark) {
    // Walk along the longer axis, one cell further at each end when testing.
    const int dx = x1 - x0, dy = y1 - y0;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // From (2, 3) to (6, 3) the test covers columns 1 to 7 and marking covers 2 to 6, which keeps
    // a gap between neighbouring labels.
    const int from = mark ? 0 : -1, to = mark ? steps : steps + 1;
    for (int s = from; s <= to; ++s) {
      int x, y;
      if (std::abs(dx) >= std::abs(dy)) {
        x = x0 + (dx >= 0 ? s : -s);
        y = steps ? int(std::floor(y0 + double(dy) * (x - x0) / (dx ? dx : 1) + 0.5)) : y0;
      } else {
        y = y0 + (dy >= 0 ? s : -s);
        x = int(std::floor(x0 + double(dx) * (y - y0) / dy + 0.5));
      }
      if (mark) {
        if (x >= 0 && y >= 0 && x < cols && y < rows) cells[size_t(y) * size_t(cols) + size_t(x)] = 1;
        continue;
      }
      // A label that would leave the grid or touch its first row or column is refused, so text is
      // not cut off at the border. Marking merely skips such cells.
      if (x <= 0 || y <= 0 || x >= cols || y >= rows) return false;
      if (cells[size_t(y) * size_t(cols) + size_t(x)]) return false;
    }
    return true;
  }
};

// The length is bounded because a name filling all 32 bytes has no terminator.
std::string fromStyleFace(const Style& s) {
  return std::string(reinterpret_cast<const char*>(s.face), strnlen(reinterpret_cast<const char*>(s.face), 32));
}

}  // namespace

// Places point labels first and then line and area labels, so points win where they compete for
// room. A label that does not fit is left out, not moved.
void drawMapLabels(Engine& e, const DrawContext& c) {
  if (e.drawnCount == 0) return;
  const Handle dc = c.dc;
  if (c.printing) gdi::SetBkMode(dc, gdi::TRANSPARENT);
  gdi::LOGFONT base;
  std::memcpy(&base, e.labelFont, sizeof base);
  // The width field of the label font carries the label colour; it is reset to 0 before a font is
  // created from the record.
  const gdi::COLORREF labelColour = gdi::COLORREF(base.lfWidth) & 0xFFFFFF;
  LabelGrid g;
  g.cell = std::abs(std::int16_t(int(base.lfHeight * c.factor)));
  if (g.cell <= 0) g.cell = 1;
  // Checked before the sizes are converted to int, where an infinite or huge value would be
  // undefined.
  if (!std::isfinite(c.devW) || !std::isfinite(c.devH) || c.devW > 1e6 || c.devH > 1e6) return;
  g.cols = int(std::floor(c.devW / g.cell + 0.5)) + 1;
  g.rows = int(std::floor(c.devH / g.cell + 0.5)) + 1;
  if (g.cols <= 0 || g.rows <= 0 || double(g.cols) * g.rows > 64e6) return;
  g.cells.assign(size_t(g.cols) * size_t(g.rows), 0);
  const int cc = g.cell;
  const Handle oldFont = gdi::GetCurrentObject(dc, gdi::OBJ_FONT);
  Handle font = 0;
  int lastStyle = -1, lastAngle = INT32_MIN;
  unsigned lastAlign = ~0u;
  // The new font is selected before the old one is deleted, so the font being deleted is no longer
  // in use by the context.
  auto useFont = [&](const gdi::LOGFONT& lf) {
    const Handle f = gdi::CreateFontIndirect(lf);
    gdi::SelectObject(dc, f);
    if (font) gdi::DeleteObject(font);
    font = f;
  };
  // Point labels, in list order.
  for (int i = e.drawnLines + 1; i <= e.drawnCount; ++i) {
    const DrawnElement& d = e.drawn[i];
    if (d.element < 0 || size_t(d.element) >= e.points.size()) continue;
    const PointElement& p = e.points[size_t(d.element)];
    const std::string name = pointName(e, p);
    if (name.empty() || p.style >= e.styles.size()) continue;
    const Style& st = e.styles[p.style];
    const bool centred = (st.placement & 7) == 3;
    // The leading blanks keep the text clear of the icon.
    const std::string text = centred ? name : "  " + name;
    const int rot = centred ? 0 : (qlrgeo::g_sys.orientation == 1 ? -p.rotation : p.rotation);
    double dx, dy;
    c.toDevice(p.x, p.y, dx, dy);
    const int x = clampInt(dx), y = clampInt(dy);
    const double a = rot / 10.0 * qlrgeo::kDegToRad;
    // Width estimate in device units: with a cell of 12 and 10 characters, 10 * (6 + 1) = 70.
    const int L = int(name.size()) * (cc / 2 + 1);
    const int x0 = x / cc, y0 = (y + 2) / cc;
    // The sine is subtracted because angles turn anticlockwise while device y grows downwards: at
    // 900 the text ends L units above its start.
    const int x1 = int((x + L * std::cos(a)) / cc), y1 = int((y + 2 - L * std::sin(a)) / cc);
    if (!g.free(x0, y0, x1, y1, false)) continue;
    // A font is created only when style or angle changes; neighbouring points often share both.
    if (p.style != lastStyle || rot != lastAngle) {
      gdi::LOGFONT lf;
      lf.lfHeight = std::int32_t(st.height * c.factor);
      lf.lfEscapement = rot;
      lf.lfWeight = (st.flags & 1) ? 700 : 400;
      lf.lfItalic = (st.flags & 2) ? 1 : 0;
      lf.lfUnderline = (st.flags & 4) ? 1 : 0;
      lf.lfStrikeOut = (st.flags & 8) ? 1 : 0;
      lf.lfCharSet = gdi::DEFAULT_CHARSET;
      const std::string face = fromStyleFace(st);
      // At most 31 bytes are copied, leaving the last place of the face name for its terminator.
      std::memcpy(lf.lfFaceName, face.data(), std::min<size_t>(face.size(), 31));
      useFont(lf);
      lastStyle = p.style;
      lastAngle = rot;
    }
    const unsigned align = centred ? (gdi::TA_BASELINE | gdi::TA_CENTER) : (gdi::TA_BASELINE | gdi::TA_LEFT);
    if (align != lastAlign) gdi::SetTextAlign(dc, align), lastAlign = align;
    gdi::SetTextColor(dc, c.grey ? e.greyColours[p.style] : st.colour);
    gdi::TextOut(dc, x, y + 2, text.data(), int(text.size()));
    g.free(x0, y0, x1, y1, true);
  }
  // Line and area labels, from the last entry to the first.
  lastAngle = INT32_MIN;
  for (int i = e.drawnLines; i >= 1; --i) {
    const DrawnElement& d = e.drawn[i];
    if (d.element < 0 || size_t(d.element) >= e.elements.size()) continue;
    const Element& el = e.elements[size_t(d.element)];
    const std::string name = elementName(e, el);
    if (name.empty()) continue;
    // From 128 upwards the entry is an area, labelled horizontally; below that it is a line,
    // labelled along its recorded segment.
    const int kind = el.pen < e.pens.size() ? e.pens[el.pen].kind : 0;
    double sx0, sx1, sy;
    int angle = 0;
    double mx, my;
    if (kind >= 128) {
      // The widest pair of edge crossings at the entry's height.
      sy = d.y1;
      double crossings[7];
      int n = 0;
      const std::int32_t m = stepMultiplier(el.stepScale);
      double px = el.x, py = el.y, ax, ay;
      c.toDevice(px, py, ax, ay);
      const double firstX = ax, firstY = ay;
      // The extra pass with k equal to vertexCount closes the outline back to its first point. The
      // search ends once the array of 7 is full.
      for (size_t k = 0; k <= el.vertexCount && n < 7; ++k) {
        double bx, by;
        if (k < el.vertexCount) {
          const Step& s = e.steps[size_t(el.firstStep) + k];
          px += double(s.dx) * m, py += double(s.dy) * m;
          c.toDevice(px, py, bx, by);
        } else {
          bx = firstX, by = firstY;
        }
        // One end is compared strictly and the other not, so a vertex lying exactly at the height
        // is not counted twice when the outline passes through it.
        if ((ay < sy && by >= sy) || (by < sy && ay >= sy)) {
          const double x = ax + (bx - ax) * (sy - ay) / (by - ay);
          // Clamped to the view, so that the spans are compared by their visible width.
          crossings[n++] = std::clamp(x, 0.0, c.devW);
        }
        ax = bx, ay = by;
      }
      if (n < 2) continue;
      // Once sorted, crossings pair up as entry and exit. With 10, 40, 60 and 200 the spans are 30
      // and 140 wide, and the label is centred at 130.
      std::sort(crossings, crossings + n);
      int best = 0;
      for (int k = 0; k + 1 < n; k += 2)
        if (crossings[k + 1] - crossings[k] >= crossings[best + 1] - crossings[best]) best = k;
      sx0 = crossings[best], sx1 = crossings[best + 1];
      mx = (sx0 + sx1) / 2, my = sy;
    } else {
      angle = segmentAngle(d.x1, d.y1, d.x2, d.y2);
      // Folded into the half circle above -900 up to 900 so that text does not stand on its head:
      // 1350 becomes -450.
      if (angle > 900) angle -= 1800;
      if (angle <= -900) angle += 1800;
      mx = (d.x1 + d.x2) / 2.0, my = (d.y1 + d.y2) / 2.0;
    }
    const double a = angle / 10.0 * qlrgeo::kDegToRad;
    const int L = int(name.size()) * (cc / 2 + 1);
    // Steps back half the text length along the slope, so that the label's middle lies on the
    // chosen point.
    const int x = int(mx) - int(L * std::cos(a)) / 2, y = int(my) + int(L * std::sin(a)) / 2;
    const int x0 = x / cc, y0 = y / cc;
    const int x1 = int((x + L * std::cos(a)) / cc), y1 = int((y - L * std::sin(a)) / cc);
    if (!g.free(x0, y0, x1, y1, false)) continue;
    if (angle != lastAngle) {
      gdi::LOGFONT lf = base;
      lf.lfHeight = std::int32_t(base.lfHeight * c.factor);
      lf.lfWidth = 0;
      lf.lfEscapement = angle;
      useFont(lf);
      lastAngle = angle;
    }
    gdi::SetTextColor(dc, c.grey && el.style < e.greyColours.size() ? e.greyColours[el.style] : labelColour);
    gdi::TextOut(dc, x, y, name.data(), int(name.size()));
    g.free(x0, y0, x1, y1, true);
  }
  if (c.printing) gdi::SetBkMode(dc, gdi::OPAQUE);
  gdi::SetTextAlign(dc, gdi::TA_LEFT | gdi::TA_TOP);
  // The former font has to be back in place before the last one created here is deleted.
  gdi::SelectObject(dc, oldFont);
  if (font) gdi::DeleteObject(font);
}

}  // namespace vmap

// ---------------------------------------------------------------- exports

using namespace vmap;
using namespace mapformat;

QLRMAIN_API void DeleteMetaPens(int16_t alsoIcons) { deleteMetaPens(engine(), alsoIcons != 0); }

// The array counts from 1 and needs kSymbolCount + 1 entries. It brings in colour bitmaps and is
// overwritten with the grey ones, 0 where none could be made. The engine keeps the colour handles
// and reads them on later draws, so the bitmaps have to stay alive; the grey ones it deletes
// itself.
QLRMAIN_API void LoadMetaIcons(int32_t* bitmaps) {
  Engine& e = engine();
  if (!bitmaps) return;
  for (int i = 1; i <= kSymbolCount; ++i) e.colourIcons[i] = bitmaps[i];
  makeGreyIcons(e);
  for (int i = 1; i <= kSymbolCount; ++i) bitmaps[i] = e.greyIcons[i];
}

// Draws areas, then lines, icons and labels, so that later layers cover earlier ones. view holds
// east, north, west and south in degrees, and the y scales come before the x scales. Returns 1
// when loading reports an error, otherwise 0, also when there is no catalogue or no view.
QLRMAIN_API int32_t DrawMetaRegions(float scale, double yScale, double xScale, double gridYScale, double gridXScale,
                                    double* view) {
  Engine& e = engine();
  e.lastError = 0;
  if (e.catalog.empty() || !view) return 0;
  // The search worker stops when it sees the flag; wait for it before the tables change.
  e.drawing.store(1);
  if (e.worker.joinable()) e.worker.join();
  e.drawnCount = 0;
  e.drawnLines = 0;
  using qlrgeo::g_sys;
  DrawContext c;
  c.dc = g_sys.drawDc;
  c.rec = g_sys.recordDc;
  c.grid = g_sys.gridMode != 0;
  c.rotated = g_sys.orientation != 0;
  c.preview = g_sys.preview != 0;
  c.printing = g_sys.printing != 0;
  c.grey = g_sys.grey != 0;
  c.factor = g_sys.sizeFactor;
  c.xScale = xScale, c.yScale = yScale, c.gxScale = gridXScale, c.gyScale = gridYScale;
  c.viewE = view[0], c.viewN = view[1], c.viewW = view[2], c.viewS = view[3];
  // View and load window in MapUnit.
  const double vE = std::trunc(c.viewE * kUnitsPerDegree), vN = std::trunc(c.viewN * kUnitsPerDegree);
  const double vW = std::trunc(c.viewW * kUnitsPerDegree), vS = std::trunc(c.viewS * kUnitsPerDegree);
  // The load window adds a whole view on each side: west 1000 and east 1400 give 600 to 1800.
  double lE = vE + (vE - vW), lW = vW - (vE - vW), lN = vN + (vN - vS), lS = vS - (vN - vS);
  c.enlarged = true;
  // In grid mode, or when the larger window would not fit 32 bits, the view alone is loaded.
  if (c.grid || std::max({std::abs(lE), std::abs(lW), std::abs(lN), std::abs(lS)}) > 2147483647.0) {
    lE = vE, lW = vW, lN = vN, lS = vS;
    c.enlarged = false;
  }
  if (c.grid) {
    double lat = c.viewS, lon = c.viewW;
    ConvGeoRect(&lat, &lon, nullptr);
    c.gridSouth = lat, c.gridWest = lon;
    lat = c.viewN, lon = c.viewE;
    ConvGeoRect(&lat, &lon, nullptr);
    c.gridNorth = lat, c.gridEast = lon;
  }
  // Bits 1, 2 and 4 stand for grey, preview and printing; grey printing gives 5. Pens are rebuilt
  // just when this code changes, since their colours and widths depend on it.
  const int code = ((g_sys.grey ? 1 : 0) | (g_sys.preview ? 2 : 0)) + (g_sys.printing ? 4 : 0);
  if (code != e.penSet) {
    if (!e.pens.empty()) {
      deleteMetaPens(e, false);
      for (size_t i = 0; i < e.pens.size(); ++i) makePenObjects(e, int(i));
    }
    if (e.penSet >= 0 && ((e.penSet ^ code) & 4)) makeGreyIcons(e);
    e.penSet = code;
  }
  const int zc = zoomCode(scale);
  if (g_sys.lineWidth == 0) g_sys.lineWidth = 1;
  c.lineWidth = g_sys.lineWidth;
  // Zoom codes 0 and 1 share the first level, and 13 uses index 12.
  c.levelIndex = std::max(zc, 1) - 1;
  // Brings two opposite corners from the current datum to that of the map data. Values are clamped
  // first because the conversion works on 32-bit integers.
  auto shiftWindow = [&](double& w, double& s, double& ee, double& n) {
    if (g_sys.datum == 217) return;
    std::int32_t lat = std::int32_t(std::clamp(s, -2147483647.0, 2147483647.0));
    std::int32_t lon = std::int32_t(std::clamp(w, -2147483647.0, 2147483647.0));
    ConvDatumLong(&lat, &lon, g_sys.datum, 217);
    s = lat, w = lon;
    lat = std::int32_t(std::clamp(n, -2147483647.0, 2147483647.0));
    lon = std::int32_t(std::clamp(ee, -2147483647.0, 2147483647.0));
    ConvDatumLong(&lat, &lon, g_sys.datum, 217);
    n = lat, ee = lon;
  };
  shiftWindow(lW, lS, lE, lN);
  loadCatalogRegions(e, zc, std::int32_t(lE), std::int32_t(lN), std::int32_t(lW), std::int32_t(lS));
  if (e.lastError) {
    // The flag has to be cleared on this way out too, or the search worker would still take a
    // drawing to be under way.
    e.drawing.store(0);
    return 1;
  }
  if (!e.regions.empty() && c.dc) {
    double dW = vW, dS = vS, dE = vE, dN = vN;
    shiftWindow(dW, dS, dE, dN);
    c.rW = std::int32_t(dW), c.rS = std::int32_t(dS), c.rE = std::int32_t(dE), c.rN = std::int32_t(dN);
    c.west0 = dW, c.south0 = dS, c.east0 = dE, c.north0 = dN;
    double x0, y0, x1, y1;
    // Opposite corners are projected and the difference taken as absolute, as the rotated view
    // swaps their order.
    c.toDevice(c.rW, c.rN, x0, y0);
    c.toDevice(c.rE, c.rS, x1, y1);
    c.devW = std::abs(x1 - x0), c.devH = std::abs(y1 - y0);
    c.tick = c.preview ? 1 : int(2 * c.factor + c.lineWidth);
    const Handle savedPen = gdi::GetCurrentObject(c.dc, gdi::OBJ_PEN);
    const Handle savedBrush = gdi::GetCurrentObject(c.dc, gdi::OBJ_BRUSH);
    const Handle savedRecPen = c.rec ? gdi::GetCurrentObject(c.rec, gdi::OBJ_PEN) : 0;
    const Handle savedRecBrush = c.rec ? gdi::GetCurrentObject(c.rec, gdi::OBJ_BRUSH) : 0;
    Handle curPen = 0, curBrush = 0, recPen = 0, recBrush = 0;
    const double divisor = std::max<std::int16_t>(1, g_sys.clipDivisor);
    Projector pr(e, c);
    // Areas.
    pr.setWindow(c.enlarged ? 1.0 : divisor, c.enlarged ? 1.0 : divisor);
    for (const Region& r : e.regions) {
      // A region stores its areas first and its lines after them; areaEnd and lineEnd are indices
      // into e.elements for the zoom level.
      const std::int32_t stop = std::min(r.areaEnd[c.levelIndex], r.firstElement + r.areaCount);
      for (std::int32_t i = r.firstElement; i < stop; ++i) {
        const Element& el = e.elements[size_t(i)];
        pr.projectArea(el);
        if (pr.pts.size() < 2) continue;
        selectIfNew(c.dc, e.penObj[el.pen], curPen);
        selectIfNew(c.dc, e.brushObj[el.pen], curBrush);
        gdi::Polygon(c.dc, pr.pts.data(), int(pr.pts.size()));
        if (c.rec && e.pens[el.pen].kind > 127) {
          selectIfNew(c.rec, e.penObj[el.pen], recPen);
          selectIfNew(c.rec, e.brushObj[el.pen], recBrush);
          gdi::Polygon(c.rec, pr.pts.data(), int(pr.pts.size()));
        }
        const bool large = isLarge(el, c);
        if (large && e.drawnCount < kDrawnMax) {
          // The label height is the middle of the visible part: a polygon from -200 to 400 in a
          // view 600 high is cut to 0 to 400 and gives 200. drawMapLabels looks for the widest
          // span at that height.
          double lo = pr.pts[0].y, hi = lo;
          for (const POINT& p : pr.pts) lo = std::min(lo, double(p.y)), hi = std::max(hi, double(p.y));
          lo = std::max(lo, 0.0), hi = std::min(hi, c.devH);
          if (hi >= lo) addDrawn(e, i, r.map, 0, std::floor((lo + hi) / 2), 0, 0);
        }
      }
    }
    // Lines.
    pr.setWindow(divisor, divisor);
    for (const Region& r : e.regions) {
      if (!(r.east >= c.rW && r.north >= c.rS && r.west <= c.rE && r.south <= c.rN)) continue;
      const std::int32_t from = r.firstElement + r.areaCount;
      const std::int32_t stop = std::min(r.lineEnd[c.levelIndex], from + r.lineCount);
      for (std::int32_t i = from; i < stop; ++i) {
        const Element& el = e.elements[size_t(i)];
        // Lines have to meet the view itself, although the clip window around it is wider.
        if (!(el.east >= c.rW && el.north >= c.rS && el.west <= c.rE && el.south <= c.rN)) continue;
        pr.projectLine(el);
        const int kind = e.pens[el.pen].kind;
        const bool large = isLarge(el, c);
        for (const auto& run : pr.runs) {
          if (run.size() < 2) continue;
          // Recorded before the pen is checked, so a named line whose pen draws nothing can still
          // get a label.
          if (large) recordLineSegments(e, c, i, r.map, run);
          const int n = int(run.size());
          const bool drawable = (kind >= 1 && kind <= 9);
          if (!drawable || !e.penObj[el.pen]) continue;
          selectIfNew(c.dc, e.penObj[el.pen], curPen);
          if (kind == 6) drawTicks(c, run);
          gdi::Polyline(c.dc, run.data(), n);
          auto over = [&](Handle pen) {
            if (!pen) return;
            selectIfNew(c.dc, pen, curPen);
            gdi::Polyline(c.dc, run.data(), n);
          };
          if (kind == 3) over(e.whiteCentrePen);
          // White goes first and the dashes over it, so the gaps show white between the coloured
          // edges. In preview the base pen is left alone.
          if (kind == 4 && !c.preview) over(e.whitePen), over(e.dashPen);
          if (kind == 5) over(e.whitePen), over(e.dashDotPen);
        }
      }
    }
    // Marks the border in the list between line and area entries and the points added next;
    // drawMapLabels depends on it.
    e.drawnLines = e.drawnCount;
    drawMapIcons(e, c);
    drawMapLabels(e, c);
    gdi::SelectObject(c.dc, savedPen);
    gdi::SelectObject(c.dc, savedBrush);
    if (c.rec) {
      gdi::SelectObject(c.rec, savedRecPen);
      gdi::SelectObject(c.rec, savedRecBrush);
    }
  }
  e.drawing.store(0);
  return 0;
}

// Copies 60 bytes, so the caller's record must be at least that long. Null keeps the present font
// and still returns 1.
QLRMAIN_API int32_t LoadLabelFont(const uint8_t* font) {
  if (font) std::memcpy(engine().labelFont, font, 60);
  return 1;
}
