/*
 * Sets the globals for the overlay, puts a recording surface in render::MapSurface and turns the
 * recorded operations into plain structs that tests can compare. SetUp makes no surface, so View
 * or Grid_View has to run before anything is drawn or read back. ViewRotated must be set before
 * that call, because the scale is worked out from it there. Each call starts a new recording.
 */
#pragma once
// The grid overlay drawn over a recording surface for a view, with the real geodesy
// library; what was drawn read back as lines and labels in pixels and in degrees.

#include <QApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "core/colours.h"
#include "core/library.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "render/grid.h"
#include "render/render_state.h"
#include "render/surface.h"
#include "support/absent_map.h"
#include "support/absent_window.h"

// The arguments are static because QApplication refers to them for its whole life.
inline void Ensure_Grid_App() {
  static int argc = 1;
  static char name[] = "test_gridoverlay";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

struct DrawnLine {
  int x1, y1, x2, y2;
  render::COLORREF colour;
  int style, width;
};
// The position is the first point recorded for the text, in pixels. fontHeight is 0 if the
// operation has no font.
struct DrawnText {
  QString text;
  int x, y;
  render::COLORREF colour;
  int fontHeight;
};

// The same colour that SetUp gives GridColor, so asking for kBlue finds what was drawn in the
// grid's colour.
constexpr render::COLORREF kBlue = render::RGBc(0, 0, 255);
constexpr render::COLORREF kRed = render::RGBc(255, 0, 0);

// The map of the grid tests: a surface is the window's as told (or, untold, when it is the
// window surface), under the bars given.
struct GridMap : AbsentMap {
  std::optional<bool> windowSurface = true;
  render::GridWindowBars bars;
  // MapSurface is read at the call, so a surface installed later by View counts as well. With
  // false the null result makes that same surface pass for something other than the window, as the
  // printer tests need.
  render::Surface* View_Surface() override {
    return windowSurface ? (*windowSurface ? render::MapSurface : nullptr) : AbsentMap::View_Surface();
  }
  render::GridWindowBars Bars_Over_Map() override { return bars; }
};

class GridTest : public testing::Test {
 protected:
  std::unique_ptr<render::RecordingSurface> rec;
  AbsentWindow window;
  std::optional<GridMap> map;
  // The size last given to View, which Visible, Lon and Lat rely on.
  int W = 1000, H = 800;

  void SetUp() override {
    Ensure_Grid_App();
    static bool texts = false;
    if (!texts) { Load_English_Texts(); texts = true; }
    // Set before Use_Datum, the first call into the library here. The last argument replaces a
    // value already in the environment.
    setenv("QLR_LIBRARY_DIR", QLR_BIN_DIR, 1);
    Use_Datum(217);
    Use_Grid(0);
    CoordinateFormat = QStringLiteral("UTM");
    GridColor = Rgb(0, 0, 255);
    GridFontName = QStringLiteral("DejaVu Sans");
    GridFontSize = 8;
    PrinterLineWidth = 1;
    Toolbar4Align = 3;
    ViewRotated = 0;
    GridMode = 0;
    UserGridOrigin = 0;
    UserGridOriginY = 0;
    PreviewDrawing = 0;
    PreviewPixelRatio = 0.2666667f;
    map.reset();
    map.emplace();
  }
  // These settings are global and outlive the fixture, so a turned view or another grid would
  // otherwise reach the next test.
  void TearDown() override {
    if (render::MapSurface == rec.get()) render::MapSurface = nullptr;
    ViewRotated = 0;
    GridMode = 0;
    Use_Datum(217);
    Use_Grid(0);
  }

  static void Use_Datum(int datum) { qlrlib::LoadSystemVars(0, datum); }
  // Keeps the program's grid number and the library's in step.
  static void Use_Grid(int grid) {
    CurrentGrid = std::int16_t(grid);
    qlrlib::LoadSystemVars(10, grid);
  }

  // A geographic view on a w x h recording surface, north-up or turned.
  void View(double south, double west, double north, double east, int w = 1000, int h = 800) {
    W = w;
    H = h;
    ViewLatMin = float(south); ViewLatMax = float(north); ViewLonMin = float(west); ViewLonMax = float(east);
    rec = std::make_unique<render::RecordingSurface>(w, h);
    // Taken from the float globals and not from the arguments, so that Px and Py agree with the
    // view the drawing code sees: 45.2 is stored as about 45.2000008.
    double l = ViewLonMin, t = ViewLatMax, r = ViewLonMax, b = ViewLatMin;
    // Swapping both pairs is a half turn. For 7.0 to 7.3 the left edge becomes 7.3 and the width
    // -0.3, so east lies on the left and south at the top.
    if (ViewRotated) { std::swap(l, r); std::swap(t, b); }
    rec->scale = render::UserScale{l, t, r - l, b - t};
    render::MapSurface = rec.get();
  }
  // The same view in grid metres of the south-west corner's zone.
  void Grid_View(double south, double west, double north, double east, int w = 1000, int h = 800) {
    View(south, west, north, east, w, h);
    GridMode = -1;
    // The conversion works in place: latitude and longitude go in, northing and easting come out.
    // The second call gets the zone buffer as the first left it, which keeps both corners in one
    // zone.
    double n1 = south, e1 = west, n2 = north, e2 = east;
    QByteArray z(4, ' ');
    qlrlib::ConvGeoRect(&n1, &e1, z.data());
    qlrlib::ConvGeoRect(&n2, &e2, z.data());
    double l = e1, t = n2, r = e2, b = n1;
    if (ViewRotated) { std::swap(l, r); std::swap(t, b); }
    // Replaces the scale in degrees that View has set, so Px, Py, Lon and Lat now work in metres.
    // The ViewLat and ViewLon globals stay in degrees.
    rec->scale = render::UserScale{l, t, r - l, b - t};
  }

  std::vector<DrawnLine> Lines(render::COLORREF colour) const {
    std::vector<DrawnLine> out;
    for (const auto& op : rec->ops)
      if (op.kind == render::RecordedOp::Line && op.pen.colour == colour) {
        // A line's two ends lie next to each other in the points shared by all operations,
        // starting at op.first.
        const auto& a = rec->points[op.first];
        const auto& b = rec->points[op.first + 1];
        out.push_back({a.x, a.y, b.x, b.y, op.pen.colour, op.pen.style, op.pen.width});
      }
    return out;
  }
  std::vector<DrawnText> Texts(render::COLORREF colour) const {
    std::vector<DrawnText> out;
    for (const auto& op : rec->ops)
      if (op.kind == render::RecordedOp::Text && op.textColour == colour) {
        const auto& a = rec->points[op.first];
        out.push_back({op.text, a.x, a.y, op.textColour, op.font >= 0 ? rec->fonts[op.font].height : 0});
      }
    return out;
  }
  // Keeps the drawing order and any repeats, so tests can check which labels come first.
  QStringList Labels(render::COLORREF colour) const {
    QStringList out;
    for (const auto& t : Texts(colour)) out << t.text;
    return out;
  }
  // Lines with some part inside the surface.
  std::vector<DrawnLine> Visible(const std::vector<DrawnLine>& lines) const {
    // Compares the extent of each line with the surface, where W and H are already outside: a
    // vertical line at x = 1000 on a width of 1000 is dropped. Lines of no length are dropped too.
    std::vector<DrawnLine> out;
    for (const auto& l : lines)
      if (std::max(l.x1, l.x2) >= 0 && std::min(l.x1, l.x2) < W && std::max(l.y1, l.y2) >= 0 &&
          std::min(l.y1, l.y2) < H && !(l.x1 == l.x2 && l.y1 == l.y2))
        out.push_back(l);
    return out;
  }
  // Pixel of a longitude or latitude in the geographic view.
  int Px(double lon) const { return int(std::lround(rec->toPixelX(lon))); }
  int Py(double lat) const { return int(std::lround(rec->toPixelY(lat))); }
  // Goes from pixel to longitude without rounding. It holds for a turned view because the width is
  // then negative: for 7.0 to 7.3 on 1000 pixels, 500 gives 7.3 - 0.15 = 7.15.
  double Lon(double px) const { return rec->scale.left + px * rec->scale.width / W; }
  double Lat(double py) const { return rec->scale.top + py * rec->scale.height / H; }
};
