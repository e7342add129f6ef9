// A 100-megapixel TIFF under the data: opening it and the first full redraw, then the quick
// redraw of a drag frame over it together with a vector map project. Run by hand.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/undo.h"
#include "core/variables.h"
#include "formats/common/background_image.h"
#include "lang/texts.h"
#include "render/redraw.h"
#include "render/render_state.h"
#include "tests/support/absent_map.h"
#include "vectormaps/export.h"
#include "vectormaps/projects.h"

#include "bench/run.h"

namespace {

QTemporaryDir* g_dir = nullptr;
QImage* g_window = nullptr;

void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  static int argc = 1;
  static char name[] = "bench_images";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  Load_English_Texts();
  // Removed at exit, with the pictures made in it.
  static QTemporaryDir dir;
  g_dir = &dir;
  TempFolder = g_dir->path() + "/";
  TempMapPath = g_dir->filePath("tmp_map");
  Reset_Image_Arrays(10);
  const int side = Sized(10000, 500);
  QImage big(side, side, QImage::Format_RGB32);
  for (int y = 0; y < big.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(big.scanLine(y));
    for (int x = 0; x < big.width(); ++x) line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
  }
  QImageWriter w(g_dir->filePath("big.tif"), "tiff");
  w.write(big);
  // A vector project of one map: a grid of lines over the picture.
  WaypointCount = PointCount = TrackCount = 0;
  Reset_Data_Arrays();
  for (int i = 0; i <= 100; ++i) {
    std::int32_t t = 0;
    Add_Track_Header(t);
    TrackStyle[size_t(t)] = 1;
    for (int k = 0; k <= 100; ++k) {
      PointCount += 1;
      Grow_Data_Arrays();
      PointLat[size_t(PointCount)] = i / 100.0, PointLon[size_t(PointCount)] = k / 100.0;
      PointOwner[size_t(PointCount)] = t;
    }
  }
  Export_Vector_Map(g_dir->filePath("grid.map"));
  WaypointCount = PointCount = TrackCount = 0;
  Open_Vector_Map_File(g_dir->filePath("grid.map"));
  // No main window: the vector maps drawn into the redraw.
  static MapWithVectorMaps map;
  g_window = new QImage(1920, 1080, QImage::Format_RGB32);
  render::Set_Window_Image(g_window);
  render::MapSurface = render::Window_Surface();
  ShowWaypoints = ShowTracks = ShowRoutes = ShowGrid = 0;
  ShowScaleBar = 0;
}

void BM_OpenAndFirstDraw(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    ImageCount = 1;
    Grow_Image_Arrays();
    Add_Background_Image(0, 1, 1, 0, g_dir->filePath("big.tif"), QString(), true);
    ShowMapImages = -1;
    ViewLonMin = 0, ViewLonMax = 1, ViewLatMin = 0, ViewLatMax = 1;
    Draw(0);
    render::Window_Surface()->flush();
  }
}
BENCHMARK(BM_OpenAndFirstDraw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DragFrame(benchmark::State& state) {
  Prepare();
  ViewLonMin = 0, ViewLonMax = 1, ViewLatMin = 0, ViewLatMax = 1;
  Draw(0);
  PanStartLonMin = ViewLonMin, PanStartLatMax = ViewLatMax;
  PanStartLonSpan = ViewLonMax - ViewLonMin, PanStartLatSpan = ViewLatMax - ViewLatMin;
  float shift = 0;
  for (auto _ : state) {
    shift = shift > 0.1f ? 0 : shift + 0.001f;
    ViewLonMin = shift, ViewLonMax = 1 + shift;
    Draw(1);
    render::Window_Surface()->flush();
  }
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return Run_Benchmarks(argc, argv); }
