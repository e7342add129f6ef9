// The live side: committing 100 live points into large data (with and without routes after
// the tracks), one navigation tick without a redraw, and the NMEA parser over many lines.
// Run by hand: build with -DQLR_BENCH=ON, then bin/bench_navigation.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include "core/data.h"
#include "core/live_state.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "navigation/live_trail.h"
#include "navigation/navigation.h"
#include "navigation/nmea_parser.h"
#include "platform/serial.h"
#include "receivers/serial_link.h"

namespace {

void Fill(std::int32_t points, std::int32_t routePoints) {
  PointCount = WaypointCount = TrackCount = 0;
  Reset_Data_Arrays();
  Grow_Data_Arrays_To(0, points + routePoints);
  std::int32_t pos = 0;
  Add_Track_Header(pos);
  for (std::int32_t i = 1; i <= points + routePoints; ++i) {
    PointLat[size_t(i)] = 10 + i * 1e-6;
    PointLon[size_t(i)] = 20;
    PointOwner[size_t(i)] = i <= points ? 1 : 2500001;
  }
  PointCount = points + routePoints;
}

void BM_Commit100(benchmark::State& state) {
  Fill(std::int32_t(state.range(0)), std::int32_t(state.range(1)));
  NavTrackMode = 3;
  LiveTrackNumber = 2;
  LiveTrackPointsCommitted = 0;
  LiveShownTime = 1000;
  for (auto _ : state) {
    LiveTrailCount = 101;
    for (int j = 1; j <= 101; ++j) LiveTrailPoints[size_t(j)] = {1 + j * 1e-4, 2, 1000 + j, 0};
    LivePositionLat = LiveTrailPoints[101].lat;
    LivePositionLon = 2;
    PreviousLiveLat = LivePositionLat, PreviousLiveLon = 2;
    benchmark::DoNotOptimize(Commit_Live_Trail());
  }
}
BENCHMARK(BM_Commit100)->Args({1000000, 0})->Args({1000000, 100000})->Args({5000000, 0})->Args({5000000, 100000})
    ->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TickWithoutRedraw(benchmark::State& state) {
  Fill(1000, 0);
  if (UIText.size() < 1100) Load_English_Texts();
  CoordinateFormat = QStringLiteral("dd.ddddd");
  SemiMajorAxis = 6378137.0;
  InverseFlattening = 298.257223563;
  LiveSource = 2;
  NavTrackMode = 3;
  NavInterval = 5;
  ViewLatMin = -10, ViewLatMax = 30, ViewLonMin = 0, ViewLonMax = 40;
  Start_Navigation();
  int i = 0;
  for (auto _ : state) {
    LiveFixLat = 10 + (i % 2000) * 1e-5;
    LiveFixLon = 20;
    LiveFixTime = 1000 + i++;
    LiveFixNew = -1;
    Run_Navigation_Tick();
  }
  Stop_Navigation();
}
BENCHMARK(BM_TickWithoutRedraw)->Unit(benchmark::kMicrosecond);

void BM_ParseNmea(benchmark::State& state) {
  const QByteArray lines[] = {"GPGGA,165007.000,4143.6058,N,08338.0778,W,1,06,1.5,204.3,M,-33.7,M,,0000*67",
                              "GPRMC,165007.000,A,4143.6058,N,08338.0778,W,0.55,36.58,180710,,,A*4F",
                              "GPGSA,A,3,31,16,29,23,20,32,,,,,,,2.8,1.5,2.4*36",
                              "GPGSV,3,1,10,16,74,173,27,23,42,310,21,31,40,066,23,32,39,218,22*7F"};
  std::size_t n = 0;
  for (auto _ : state) {
    Parse_NMEA_Line(lines[n++ % 4]);
    LiveFixNew = 0;
  }
  state.SetItemsProcessed(std::int64_t(n));
}
BENCHMARK(BM_ParseNmea);

// A whole file as the bytes waiting on the port.
class FilePort : public SerialDevice {
 public:
  QByteArray bytes;
  qsizetype at = 0;
  int InBufferCount() override { return int(std::min<qsizetype>(bytes.size() - at, 1 << 30)); }
  int Read_Byte() override { return at < bytes.size() ? std::uint8_t(bytes[at++]) : -1; }
  void Output(const QByteArray&) override {}
  void Clear_Input() override { at = bytes.size(); }
  void Clear_Output() override {}
  bool Is_Open() const override { return true; }
};

// About 2,000,000 sentences written by gpsbabel from a track whose points carry a 3D fix
// (without it gpsbabel writes void sentences), made once in the temporary folder.
QString BigNmea() {
  const QString nmea = QDir::temp().filePath(QStringLiteral("qlr-bench-big.nmea"));
  if (QFile::exists(nmea)) return nmea;
  const QString gpx = QDir::temp().filePath(QStringLiteral("qlr-bench-big.gpx"));
  QFile f(gpx);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"bench\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n");
  // gpsbabel writes an RMC, a GGA and a GSA per point.
  for (int i = 0; i < 666667; ++i) {
    const int s = i % 86400;
    f.write(QStringLiteral("<trkpt lat=\"%1\" lon=\"%2\"><ele>%3</ele><time>2024-03-%4T%5:%6:%7Z</time><fix>3d</fix><sat>8</sat><hdop>0.9</hdop></trkpt>\n")
                .arg(-23.5 + i * 1e-6, 0, 'f', 7).arg(-46.6 + i * 1e-6, 0, 'f', 7).arg(700 + i % 50)
                .arg(10 + i / 86400, 2, 10, QLatin1Char('0')).arg(s / 3600, 2, 10, QLatin1Char('0'))
                .arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0')).toLatin1());
  }
  f.write("</trkseg></trk></gpx>\n");
  f.close();
  if (QProcess::execute(QStringLiteral("gpsbabel"), {QStringLiteral("-t"), QStringLiteral("-i"), QStringLiteral("gpx"), QStringLiteral("-f"), gpx,
                                                    QStringLiteral("-o"), QStringLiteral("nmea"), QStringLiteral("-F"), nmea}) != 0)
    return {};
  QFile::remove(gpx);
  return nmea;
}

// Framing (checksums) and parsing every line of the file, with gpsbabel reading the same
// file into its track in the same run and writing nothing (-t -i nmea -f X): the counter
// "ratio" is gpsbabel's time over ours.
void BM_FrameAndParseNmeaFileAgainstGpsbabel(benchmark::State& state) {
  const QString path = BigNmea();
  QFile f(path);
  if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
    state.SkipWithError("gpsbabel could not make the NMEA file");
    return;
  }
  FilePort port;
  port.bytes = f.readAll();
  const std::int64_t lines = port.bytes.count('\n');
  Set_Main_Serial(&port);
  SerialReceiveMode = 1;
  LiveSource = 2;
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    port.at = 0;
    SerialRxBuffer.clear();
    SerialReplyReady = false;
    SerialFrameDone = false;
    QElapsedTimer t;
    t.start();
    std::int64_t parsed = 0;
    while (port.at < port.bytes.size()) {
      Assemble_NMEA_Sentence();
      if (SerialReplyReady) {
        Parse_NMEA_Sentence();
        ++parsed;
      }
      LiveFixNew = 0;
    }
    ours += t.nsecsElapsed() / 1e9;
    benchmark::DoNotOptimize(parsed);
    state.PauseTiming();
    QElapsedTimer g;
    g.start();
    if (QProcess::execute(QStringLiteral("gpsbabel"), {QStringLiteral("-t"), QStringLiteral("-i"), QStringLiteral("nmea"),
                                                       QStringLiteral("-f"), path}) != 0)
      state.SkipWithError("gpsbabel failed");
    theirs += g.nsecsElapsed() / 1e9;
    state.ResumeTiming();
  }
  Set_Main_Serial(nullptr);
  LiveSource = 0;
  state.SetItemsProcessed(lines * std::int64_t(state.iterations()));
  state.counters["lines"] = double(lines);
  state.counters["gpsbabel_s"] = theirs / double(state.iterations());
  state.counters["ratio"] = ours > 0 ? theirs / ours : 0;
}
BENCHMARK(BM_FrameAndParseNmeaFileAgainstGpsbabel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
