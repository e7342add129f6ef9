// The selection commands over 5,000,000 points in 1,000 tracklogs: inverting the selection,
// selecting the tracklogs of a style and fitting the view to a large selection. Run by
// hand: build with -DQLR_BENCH=ON, then bin/bench_selection.

#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/undo.h"
#include "core/variables.h"
#include "editing/selection_commands.h"
#include "editing/trackprop.h"
#include "platform/app/dialogs.h"
#include "tests/support/absent_window.h"
#include "tests/support/fake_editing_window.h"

#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include "bench/run.h"

namespace {

const std::int32_t kPoints = Sized(5000000, 50000), kTracks = 1000;

void makeData() {
  static bool made = false;
  if (made) return;
  made = true;
  Reset_Data_Arrays();
  Clear_Undo();
  WaypointCount = 0;
  Grow_Data_Arrays_To(0, kPoints);
  PointCount = kPoints;
  TrackCount = 0;
  for (std::int32_t t = 1; t <= kTracks; ++t) {
    std::int32_t position = 0;
    Add_Track_Header(position);
  }
  for (std::int32_t i = 1; i <= kPoints; ++i) {
    // With 5,000 points a track, points 1 to 5,000 get owner 1 and point 5,001 gets owner 2.
    // kPoints has to be a multiple of kTracks, or the last points would get an owner above
    // kTracks.
    const std::int32_t owner = 1 + (i - 1) / (kPoints / kTracks);
    PointOwner[size_t(i)] = owner;
    PointLat[size_t(i)] = -30 + double(i) * 1e-6;
    PointLon[size_t(i)] = -50 + double(i % 1000) * 1e-4;
  }
  PointOwner[size_t(kPoints) + 1] = 0;
  for (std::int32_t t = 1; t <= kTracks; ++t) {
    // Styles go 2, 3, 1, 2 and so on, so style 2, the one the dialog answers, falls on tracks 1,
    // 4, ... 1000: 334 of them.
    TrackStyle[size_t(t)] = std::int16_t(1 + t % 3);
    TrackColour[size_t(t)] = 255;
  }
  ShowTracks = ShowRoutes = ShowWaypoints = -1;
  static AbsentWindow window;
  static FakeEditingWindow editing;
  // The real properties dialog in its choice mode, answered at once: style 2, no colour.
  static ScriptedDialogs dialogs;
  dialogs.Drive_Windows_Of<trackprop>([](trackprop& w) {
    // click() runs the button's handler at once, so the values written after it are the ones that
    // stand.
    w.Command1->click();
    DialogValue2 = 2;
    DialogValue = -9999;
  });
  // The installed pointer is used after this function returns, which is why dialogs is static.
  Install_Dialogs(&dialogs);
}

void selectEveryOther() {
  SelectedPointCount = 0;
  for (std::int32_t i = 2; i <= kPoints; i += 2) SelectedPoints[size_t(++SelectedPointCount)] = i;
}

void BM_Invert_Selection(benchmark::State& state) {
  makeData();
  selectEveryOther();
  // Each pass inverts the result of the one before, going from even positions to odd ones and
  // back. As kPoints is even, both halves are the same size.
  for (auto _ : state) Invert_Selection();
  state.counters["selected"] = SelectedPointCount;
}

void BM_Select_Tracks_By_Style(benchmark::State& state) {
  makeData();
  for (auto _ : state) {
    SelectedPointCount = 0;
    Select_Tracks_By_Style();
  }
  state.counters["selected"] = SelectedPointCount;
}

void BM_Mostra_Marcados(benchmark::State& state) {
  makeData();
  selectEveryOther();
  for (auto _ : state) Mostra_Marcados();
}

}  // namespace

// The functions never read this argument; it only puts the point count into the reported name.
BENCHMARK(BM_Invert_Selection)->Arg(kPoints)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Select_Tracks_By_Style)->Arg(kPoints)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Mostra_Marcados)->Arg(kPoints)->Unit(benchmark::kMillisecond)->UseRealTime();
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return Run_Benchmarks(argc, argv);
}
