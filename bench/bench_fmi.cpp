// The fleet message store and the terminal's lists: the six stores at 1,000 rows each
// written and read back, the terminal opened over them, and 3,000 lines put into one list
// at once (sorted once) beside 3,000 lines added one by one as packets add them. Run by
// hand: build with -DQLR_BENCH=ON, then bin/bench_fmi.

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include "core/variables.h"
#include "lang/texts.h"
#include "tracker/fmi/fmi_store.h"
#include "tracker/fmi/tracker2_fmi.h"

#include "bench/run.h"

namespace {

const int kStoreRows = Sized(1000, 50), kLines = Sized(3000, 100);

// Makes the one QApplication on the first call and returns at once on later ones, so each
// benchmark can call it and run alone. argc, name and argv are static because QApplication keeps
// references to them for its whole life.
void app() {
  static int argc = 1;
  static char name[] = "bench_fmi";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
    Load_English_Texts();
  }
}

// Depends only on list and n, so runs compare. The eta form follows the list: "001" and on from
// list 4 up, a distance and time for list 3, a null string below.
std::vector<fmi::Record> rows(int list, int n) {
  std::vector<fmi::Record> out;
  for (int i = 0; i < n; ++i) {
    fmi::Record r;
    r.eta = list >= 4 ? QStringLiteral("%1").arg(i + 1, 3, 10, QChar('0')) : list == 3 ? QStringLiteral("1.25km/10:00:00") : QString();
    r.icon = 11;
    r.id = QString::number(70000 + i % 50);
    // Eight upper-case hex digits, distinct per row: i = 10 gives 2A00000A.
    r.msgid = QStringLiteral("%1").arg(0x2A000000 + i, 8, 16, QChar('0')).toUpper();
    r.bold = i % 3 == 0;
    // Row 12 adds 95028 and row 13 adds 2947, so the time falls back there. 7919 shares no factor
    // with 100000, so no offset repeats within 100,000 rows.
    r.time = 0x2A000000 + (i * 7919) % 100000;  // not in order
    r.text = QStringLiteral("Delivery %1 at dock <%2> & gate, caf\u00e9 \u0151").arg(i).arg(i % 9);
    r.latitude = QStringLiteral(" -23.5%1").arg(i);
    r.longitude = QStringLiteral(" -46.6%1").arg(i);
    out.push_back(std::move(r));
  }
  return out;
}

struct Home {
  // dir is already constructed when this body runs, as members are initialized first. The folder
  // is deleted with the Home, so it must outlive every store access in its benchmark.
  Home() { qputenv("QLR_HOME", dir.path().toUtf8()); }
  QTemporaryDir dir;
};

void BM_StoreSaveSix(benchmark::State& state) {
  app();
  Home home;
  std::vector<std::vector<fmi::Record>> lists;
  for (int l = 0; l < 6; ++l) lists.push_back(rows(l, kStoreRows));
  for (auto _ : state)
    for (int l = 0; l < 6; ++l) benchmark::DoNotOptimize(fmi::Write_File(l, lists[size_t(l)]));
}
// Wall-clock time also counts waiting on the disk, which CPU time would miss.
BENCHMARK(BM_StoreSaveSix)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreLoadSix(benchmark::State& state) {
  app();
  Home home;
  for (int l = 0; l < 6; ++l) fmi::Write_File(l, rows(l, kStoreRows));
  for (auto _ : state)
    for (int l = 0; l < 6; ++l) benchmark::DoNotOptimize(fmi::Read_FMI_File(l));
}
BENCHMARK(BM_StoreLoadSix)->Unit(benchmark::kMillisecond)->UseRealTime();

// The terminal's own load (six stores into its lists) and unload (six stores written).
void BM_TerminalOpenAndClose(benchmark::State& state) {
  app();
  Home home;
  FmiWindowWidth = 9255;
  FmiWindowHeight = 5460;
  for (int l = 0; l < 6; ++l) fmi::Write_File(l, rows(l, kStoreRows));
  for (auto _ : state) {
    auto* t = new tracker2_fmi;
    benchmark::DoNotOptimize(t->Line_Count(0));
    delete t;
  }
}
BENCHMARK(BM_TerminalOpenAndClose)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AddLinesAtOnce(benchmark::State& state) {
  app();
  Home home;
  const std::vector<fmi::Record> many = rows(0, kLines);
  for (auto _ : state) {
    state.PauseTiming();
    auto* t = new tracker2_fmi;
    state.ResumeTiming();
    t->Add_Lines(0, many);
    state.PauseTiming();
    // Emptied untimed and before the delete, since closing writes the stores and the next terminal
    // would otherwise load these lines again.
    t->ListView1[0]->clear();
    delete t;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddLinesAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AddLinesOneByOne(benchmark::State& state) {
  app();
  Home home;
  const std::vector<fmi::Record> many = rows(0, kLines);
  for (auto _ : state) {
    state.PauseTiming();
    auto* t = new tracker2_fmi;
    state.ResumeTiming();
    for (const fmi::Record& r : many)
      t->FMI_Add_Line_to_ListView(0, true, r.eta, r.icon, r.bold, r.time, r.id, r.msgid, r.text);
    state.PauseTiming();
    t->ListView1[0]->clear();
    delete t;
    state.ResumeTiming();
  }
}
// A fixed single pass, so this figure is one measurement and not a mean.
BENCHMARK(BM_AddLinesOneByOne)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return Run_Benchmarks(argc, argv); }
