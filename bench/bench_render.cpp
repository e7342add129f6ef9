// Full redraw of a large document into a 1920 x 1080 window image, and the quick redraw
// that replays the cached metafile while the map is dragged.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <random>

#include "bench/fixture.h"
#include "core/colours.h"
#include "core/data.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/gdi/gdi.h"
#include "render/gdi_surface.h"
#include "render/redraw.h"
#include "render/render_state.h"
#include "tests/support/absent_map.h"

namespace {

// Three redraw benchmarks work on one document that is built once and kept for the whole process.
// The full redraws set the view, clear the surface and call Draw(0). The quick one does that once
// before its loop, notes the starting view in the PanStart globals and then times Draw(1) with the
// view shifted a little. The device context benchmark swaps render::MapSurface for its own surface
// and must put the old one back, because the others draw through the same pointer.
QImage* g_image = nullptr;

void Build_Document() {
  static bool built = false;
  if (built) return;
  built = true;
  // No main window around the map.
  static AbsentMap map;
  Load_English_Texts();
  DefaultFontName = QStringLiteral("DejaVu Sans");
  Reset_Data_Arrays();
  Create_Default_Styles();
  static const std::uint8_t table[13] = {6, 9, 12, 10, 2, 13, 1, 4, 14, 11, 5, 0, 15};
  for (size_t i = 0; i < 13; ++i) TrackColourTable[i] = table[i];
  ShowWaypoints = ShowTracks = ShowRoutes = ShowWaypointLabels = ShowTrackLabels = ShowScaleBar = -1;
  ShowGrid = 0;
  MapBackColor = Rgb(255, 255, 255);
  LabelFontName = DefaultFontName;
  LabelFontSize = 12;
  CoordinateFormat = QStringLiteral("dd.ddddd");
  SemiMajorAxis = 6378137;
  PrinterLineWidth = 1;
  SymbolSize = 16;
  Fill_Random_Map(100, Sized(10000, 200), Sized(10000, 200));
  g_image = new QImage(1920, 1080, QImage::Format_RGB32);
  render::Set_Window_Image(g_image);
}

void Set_View() {
  ViewLatMin = 0;
  ViewLatMax = 0.5625f;
  ViewLonMin = 0;
  ViewLonMax = 1;
}

void BM_FullRedraw(benchmark::State& state) {
  Build_Document();
  for (auto _ : state) {
    Set_View();
    render::MapSurface->clear(render::COLORREF(MapBackColor));
    Draw(0);
    render::Window_Surface()->flush();
  }
  state.counters["points"] = PointCount;
  state.counters["listed"] = VisiblePointCount;
}
// At full size the passes go on for at least two seconds, which steadies the mean; the reduced
// size only checks that the benchmark runs.
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond)->MinTime(Sized(2.0, 0.01))->UseRealTime();

void BM_QuickRedrawFromCache(benchmark::State& state) {
  Build_Document();
  Set_View();
  render::MapSurface->clear(render::COLORREF(MapBackColor));
  // This full pass has to come before the loop: Draw(1) replays what it recorded. The PanStart
  // values below must describe this same view, so they are taken before the loop moves it.
  Draw(0);
  PanStartLonMin = ViewLonMin;
  PanStartLatMax = ViewLatMax;
  PanStartLonSpan = ViewLonMax - ViewLonMin;
  PanStartLatSpan = ViewLatMax - ViewLatMin;
  int k = 0;
  for (auto _ : state) {
    // A pan by a few pixels, as while dragging.
    float d = float((++k % 20) - 10) * 0.0005f;
    // The shift d runs from -0.005 to 0.0045 degrees, at 1920 pixels a degree at most 9.6 pixels.
    // Both edges are set from d and not from their last values, so the width stays 1 and the
    // shifts do not add up.
    ViewLonMin = d;
    ViewLonMax = 1 + d;
    render::MapSurface->clear(render::COLORREF(MapBackColor));
    Draw(1);
    render::Window_Surface()->flush();
  }
}
BENCHMARK(BM_QuickRedrawFromCache)->Unit(benchmark::kMillisecond)->MinTime(Sized(2.0, 0.01))->UseRealTime();

// The same full redraw through a device context of the drawing layer.
void BM_FullRedrawThroughGdi(benchmark::State& state) {
  Build_Document();
  static QImage image(1920, 1080, QImage::Format_RGB32);
  static gdi::Handle dc = gdi::CreateImageDC(&image);
  // The surface draws through dc and dc into image, hence the order; all three are static, so a
  // repeated call of the benchmark reuses them.
  static render::GdiSurface surface(dc, 1920, 1080);
  render::Surface* kept = render::MapSurface;
  render::MapSurface = &surface;
  for (auto _ : state) {
    Set_View();
    surface.clear(render::COLORREF(MapBackColor));
    Draw(0);
    gdi::GdiFlush();
  }
  render::MapSurface = kept;
}
BENCHMARK(BM_FullRedrawThroughGdi)->Unit(benchmark::kMillisecond)->MinTime(Sized(2.0, 0.01))->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return Run_Benchmarks(argc, argv);
}
