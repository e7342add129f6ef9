// A 1,000,000-point map printed to a 600 dpi PDF and drawn on the preview page, beside the
// screen redraw of the same data.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <random>

#include "bench/fixture.h"
#include "core/colours.h"
#include "core/data.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/printer/printer.h"
#include "print/map_print.h"
#include "print/printpreview.h"
#include "render/redraw.h"
#include "render/render_state.h"
#include "tests/support/absent_map.h"

namespace {

// Three benchmarks share one document, which Build_Document makes on its first call, ahead of the
// timed loop. Set_View gives them the same part of the map, and each sends it to its own target:
// the window image, the printer's PDF or the preview page. The image, the scripted dialogs and the
// scratch folder are file-wide state that lives on from one benchmark to the next, and main
// deletes the folder after the last run.
QImage* g_image = nullptr;

// Messages are recorded, never shown.
ScriptedDialogs& Quiet_Dialogs() {
  static ScriptedDialogs d;
  return d;
}
QTemporaryDir* g_dir = nullptr;

void Build_Document() {
  // The library can call a benchmark function again while it settles the iteration count. Without
  // this guard each call would fill the map anew and lose the pointers to the earlier image and
  // folder.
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
  ShowWaypoints = ShowTracks = ShowRoutes = ShowWaypointLabels = ShowScaleBar = -1;
  ShowTrackLabels = ShowGrid = 0;
  MapBackColor = Rgb(255, 255, 255);
  LabelFontName = DefaultFontName;
  LabelFontSize = 12;
  CoordinateFormat = QStringLiteral("dd.ddddd");
  SemiMajorAxis = 6378137;
  PrinterLineWidth = 1;
  PrintInScale = 0;
  PrintCorrectionX = PrintCorrectionY = 50;
  SymbolSize = 16;
  Fill_Random_Map(100, Sized(10000, 200), 1000);
  g_image = new QImage(1920, 1080, QImage::Format_RGB32);
  render::Set_Window_Image(g_image);
  render::MapSurface = render::Window_Surface();
  Install_Dialogs(&Quiet_Dialogs());
  g_dir = new QTemporaryDir;
  printer::Printer().SetOutputFile(g_dir->filePath(QStringLiteral("map.pdf")));
  printer::Printer().device().setResolution(600);
  printer::Printer().SetOrientation(printer::kLandscape);
}

void Set_View() {
  ViewLatMin = 0;
  // 0.5625 is 1080 / 1920, so one degree across the 1920 pixel image and 0.5625 degrees down it
  // have the same scale on both axes.
  ViewLatMax = 0.5625f;
  ViewLonMin = 0;
  ViewLonMax = 1;
}

void BM_ScreenRedraw(benchmark::State& state) {
  Build_Document();
  for (auto _ : state) {
    Set_View();
    render::MapSurface->clear(render::COLORREF(MapBackColor));
    Draw(0);
    render::Window_Surface()->flush();
  }
  state.counters["points"] = PointCount;
}
BENCHMARK(BM_ScreenRedraw)->Unit(benchmark::kMillisecond)->MinTime(Sized(2.0, 0.01))->UseRealTime();

void BM_PrintPage600dpi(benchmark::State& state) {
  Build_Document();
  for (auto _ : state) {
    Set_View();
    if (!Imprime(0, 0)) {
      const auto& shown = Quiet_Dialogs().shown();
      // The last recorded message says why the page failed. It is copied into a string that
      // outlives the SkipWithError call, and an empty record falls back to a fixed text.
      const std::string why = shown.empty() ? std::string("the page was not printed") : shown.back().message.text.toStdString();
      state.SkipWithError(why.c_str());
      // SkipWithError does not leave the loop by itself.
      break;
    }
  }
  state.counters["pdf_bytes"] = double(QFileInfo(printer::Printer().OutputFile()).size());
}
BENCHMARK(BM_PrintPage600dpi)->Unit(benchmark::kMillisecond)->MinTime(Sized(2.0, 0.01))->UseRealTime();

void BM_PreviewRedraw(benchmark::State& state) {
  Build_Document();
  Set_View();
  // Built outside the loop, so that opening the window is not timed.
  printpreview window(nullptr);
  for (auto _ : state) window.Draw_Preview_Page();
  state.counters["page_px"] = double(window.Page().width()) * window.Page().height();
}
BENCHMARK(BM_PreviewRedraw)->Unit(benchmark::kMillisecond)->MinTime(Sized(2.0, 0.01))->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while the application object is constructed, so this has to come
  // first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int failed = Run_Benchmarks(argc, argv);
  delete g_dir;  // the printed file goes with its folder
  return failed;
}
