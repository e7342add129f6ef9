// The tracker server end to end on the loopback: 1,000 vehicle sessions send position
// reports that are extracted, checked, decoded, shifted to another datum and put on their
// live waypoints, with a million track points in memory. Reports a second, and the worst
// gap between two turns of the event loop. Then the two floods of strangers against the
// server window. Run by hand: build with -DQLR_BENCH=ON, then bin/bench_tracker_server.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "core/data.h"
#include "core/program_state.h"
#include "settings/keyed_list.h"
#include "core/variables.h"
#include "tracker/protocol/frame.h"
#include "tests/tracker/server/units.h"
#include "tracker/server/tracker2_gprs.h"
#include "tracker/server/tracker_server.h"

#include "bench/run.h"

namespace {

QByteArray le32(std::int32_t v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
  return b;
}

QByteArray report(std::uint32_t serial, double lat, double lon) {
  QByteArray d = le32(static_cast<std::int32_t>(serial));
  d += le32(static_cast<std::int32_t>(lat * 6000000.0));
  d += le32(static_cast<std::int32_t>(lon * 6000000.0));
  d += le32(100000) + QByteArray(8, '\0');
  return Make_Tracker_Frame(19, d);
}

// One application object for every benchmark of the program, offscreen unless told otherwise.
void application() {
  static int argc = 1;
  static char name[] = "bench_tracker_server";
  static char* argv[] = {name, nullptr};
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

void BM_ServerReportsEndToEnd(benchmark::State& state) {
  application();
  const int vehicles = static_cast<int>(state.range(0));
  QTemporaryDir dir;
  qputenv("QLR_HOME", dir.path().toUtf8());
  qputenv("QLR_SECRETS", "file");
  Reset_Data_Arrays();
  Grow_Data_Arrays_To(0, Sized(1000000, 20000));
  PointCount = Sized(1000000, 20000);
  CurrentDatum = 193;
  QByteArray section = "[QLRTRACKER]\r\n";
  for (int i = 0; i < vehicles; ++i)
    section += QByteArray::number(i + 1) + "|V|0000||7|" + QByteArray::number(1000 + i) + "\r\n";
  QDir().mkpath(dir.path());
  QFile f(Keyed_List_Path());
  f.open(QIODevice::WriteOnly);
  f.write(section);
  f.close();
  TrackerServer server{ServerHost{}};
  server.Start(QHostAddress::LocalHost, 0);
  std::vector<std::unique_ptr<QTcpSocket>> clients(vehicles);
  for (int i = 0; i < vehicles; ++i) {
    clients[i] = std::make_unique<QTcpSocket>();
    clients[i]->connectToHost(QHostAddress::LocalHost, server.Sockets().Port());
  }
  while (server.Core().Session_Count() < static_cast<std::size_t>(vehicles)) QCoreApplication::processEvents();
  for (int i = 0; i < vehicles; ++i)
    clients[i]->write(Make_Tracker_Frame(2, QByteArray("\x07\x1f", 2) + le32(1000 + i)));
  while (server.Core().Rows().size() < static_cast<std::size_t>(vehicles)) QCoreApplication::processEvents();
  std::int64_t reports = 0;
  qint64 worstGap = 0;
  for (auto _ : state) {
    const std::int64_t before = server.Core().BytesReceived;
    for (int round = 0; round < 10; ++round)
      for (int i = 0; i < vehicles; ++i) clients[i]->write(report(1000 + i, -23.5 + round * 1e-4, -46.6));
    const std::int64_t want = before + std::int64_t{10} * vehicles * 25;
    QElapsedTimer turn;
    turn.start();
    while (server.Core().BytesReceived < want) {
      QCoreApplication::processEvents();
      worstGap = std::max(worstGap, turn.nsecsElapsed() / 1000);
      turn.restart();
    }
    reports += std::int64_t{10} * vehicles;
  }
  state.counters["reports/s"] = benchmark::Counter(static_cast<double>(reports), benchmark::Counter::kIsRate);
  state.counters["worst_loop_gap_us"] = static_cast<double>(worstGap);
  for (auto& c : clients) c->abort();
}
BENCHMARK(BM_ServerReportsEndToEnd)->Arg(Sized(1000, 20))->Unit(benchmark::kMillisecond)->UseRealTime();

// The two floods of strangers against the server window (offscreen), the units in threads
// of their own: reports a second stored from the fleet, the worst answer time of a probing
// vehicle and the longest turn of the window's event loop.
void floodCounters(benchmark::State& state, std::int64_t stored, double seconds, const units::Probe& probe,
                   double turnMs) {
  state.counters["reports/s"] = seconds > 0 ? double(stored) / seconds : 0;
  state.counters["worst_probe_ms"] = probe.worstMs;
  state.counters["probe_failures"] = double(probe.failed.load());
  state.counters["worst_loop_turn_ms"] = turnMs;
}

std::unique_ptr<tracker2_gprs> floodWindow(QTemporaryDir& dir) {
  application();
  qputenv("QLR_HOME", dir.path().toUtf8());
  qputenv("QLR_CONFIG_DIR", (dir.path() + "/config").toUtf8());
  qputenv("QLR_SECRETS", "file");
  qputenv("QLR_GPRS_LOOPBACK", "1");
  GprsPort = 0;
  GprsBroadcastRate = 10;
  Reset_Data_Arrays();
  CurrentDatum = 217;
  auto w = std::make_unique<tracker2_gprs>();
  w->AskBeforeClosing = false;
  w->show();
  return w;
}

// 6,000 identifications of unknown serials (66 KB) in one write while 100 vehicles report.
void BM_IdentificationFlood(benchmark::State& state) {
  for (auto _ : state) {
    QTemporaryDir dir;
    qputenv("QLR_HOME", dir.path().toUtf8());
    QDir().mkpath(dir.path());
    units::Write_Register(1000, 100, "101|Probe|0000||7|9999\r\n");
    auto w = floodWindow(dir);
    TrackerServerCore& core = w->Server()->Core();
    const std::uint16_t port = w->Server()->Sockets().Port();
    double turn = 0;
    units::Fleet fleet(port, 1000, 100, Sized(50, 5), 100);  // 10 reports a second each, 5 s
    if (!units::Run_Events_Until([&] { return fleet.identified == 100 || fleet.failed; }, 60000, turn))
      state.SkipWithError("the fleet was not identified");
    units::Probe probe(port, 9999);
    if (!units::Run_Events_Until([&] { return probe.answered >= 3 || probe.failed; }, 10000, turn))
      state.SkipWithError("the probe was not answered");
    turn = 0;
    QElapsedTimer clock;
    clock.start();
    fleet.Go();
    units::IdentificationFlood flood(port, Sized(6000, 300));
    if (!units::Run_Events_Until([&] { return fleet.done && core.StoredReports == fleet.sent && flood.done; }, 120000, turn))
      state.SkipWithError("the fleet's reports were not all stored");
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    probe.Stop();
    floodCounters(state, core.StoredReports, seconds, probe, turn);
    state.counters["pending"] = double(core.Pending().size());
    fleet.Leave();
    fleet.Join();
  }
}
BENCHMARK(BM_IdentificationFlood)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 4,000 connections opened and closed in 30 s (half of them identify first) while 1,000
// listed vehicles report ten times a second.
void BM_ConnectionFlood(benchmark::State& state) {
  for (auto _ : state) {
    QTemporaryDir dir;
    qputenv("QLR_HOME", dir.path().toUtf8());
    QDir().mkpath(dir.path());
    // The fleet listed first, then fifty spare vehicles for the flood's identified half and the probe.
    const int vehicles = Sized(1000, 50);
    QByteArray spare;
    for (int i = 0; i < 50; ++i)
      spare += QByteArray::number(vehicles + 1 + i) + "|S|0000||7|" + QByteArray::number(5000 + i) + "\r\n";
    units::Write_Register(1000, vehicles, spare + QByteArray::number(vehicles + 51) + "|Probe|0000||7|9999\r\n");
    auto w = floodWindow(dir);
    TrackerServerCore& core = w->Server()->Core();
    const std::uint16_t port = w->Server()->Sockets().Port();
    double turn = 0;
    units::Fleet fleet(port, 1000, vehicles, Sized(300, 10), 100);  // 10 reports a second each, 30 s
    if (!units::Run_Events_Until([&] { return fleet.identified == vehicles || fleet.failed; }, 120000, turn))
      state.SkipWithError("the fleet was not identified");
    units::Probe probe(port, 9999);
    if (!units::Run_Events_Until([&] { return probe.answered >= 3 || probe.failed; }, 10000, turn))
      state.SkipWithError("the probe was not answered");
    turn = 0;
    QElapsedTimer clock;
    clock.start();
    fleet.Go();
    units::ConnectionFlood flood(port, Sized(4000, 100), 5000, 50, 7500);
    if (!units::Run_Events_Until([&] { return flood.done && fleet.done && core.StoredReports == fleet.sent; }, 180000, turn))
      state.SkipWithError("the flood did not end with every report stored");
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    probe.Stop();
    floodCounters(state, core.StoredReports, seconds, probe, turn);
    state.counters["cycles_failed"] = double(flood.failed.load());
    fleet.Leave();
    fleet.Join();
  }
}
BENCHMARK(BM_ConnectionFlood)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return Run_Benchmarks(argc, argv); }
