// The live side: committing 100 live points into large data (with and without routes after
// the tracks), one navigation tick without a redraw, the NMEA parser over many lines, and an
// NMEA file read into a track beside gpsbabel reading it into its own.
// Run by hand: build with -DQLR_BENCH=ON, then bin/bench_navigation.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>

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

#include "bench/fixture.h"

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
BENCHMARK(BM_Commit100)
    ->Args({Sized(1000000, 10000), 0})
    ->Args({Sized(1000000, 10000), Sized(100000, 1000)})
    ->Args({Sized(5000000, 50000), 0})
    ->Args({Sized(5000000, 50000), Sized(100000, 1000)})
    ->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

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
BENCHMARK(BM_TickWithoutRedraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
BENCHMARK(BM_ParseNmea)->UseRealTime();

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

// The points of the NMEA file: about 2,000,000 sentences at full size.
const int kNmeaPoints = Sized(666667, 5000);

// Sentences written by gpsbabel from a track whose points carry a 3D fix (without it
// gpsbabel writes void sentences), made once in the scratch folder.
QString BigNmea(benchmark::State& state) {
  const QString nmea = folder().filePath(QStringLiteral("big.nmea"));
  if (QFile::exists(nmea)) return nmea;
  const QString gpx = folder().filePath(QStringLiteral("big.gpx"));
  QFile f(gpx);
  if (!f.open(QIODevice::WriteOnly)) {
    state.SkipWithError("cannot write the GPX file");
    return {};
  }
  f.write("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"bench\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n");
  // gpsbabel writes an RMC, a GGA and a GSA per point.
  for (int i = 0; i < kNmeaPoints; ++i) {
    const int s = i % 86400;
    f.write(QStringLiteral("<trkpt lat=\"%1\" lon=\"%2\"><ele>%3</ele><time>2024-03-%4T%5:%6:%7Z</time><fix>3d</fix><sat>8</sat><hdop>0.9</hdop></trkpt>\n")
                .arg(-23.5 + i * 1e-6, 0, 'f', 7).arg(-46.6 + i * 1e-6, 0, 'f', 7).arg(700 + i % 50)
                .arg(10 + i / 86400, 2, 10, QLatin1Char('0')).arg(s / 3600, 2, 10, QLatin1Char('0'))
                .arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0')).toLatin1());
  }
  f.write("</trkseg></trk></gpx>\n");
  f.close();
  if (!Run_Peer(state, QStringLiteral("gpsbabel"), {QStringLiteral("-t"), QStringLiteral("-i"), QStringLiteral("gpx"), QStringLiteral("-f"), gpx,
                                                    QStringLiteral("-o"), QStringLiteral("nmea"), QStringLiteral("-F"), nmea}).ok)
    return {};
  QFile::remove(gpx);
  return nmea;
}

// Both sides read the same file and keep the same track. Ours reads it from the disk, frames
// (checksums) and parses every line and keeps each second's fix as a point of one track (the
// GGA and the RMC of a second make one point); gpsbabel reads it into its track and writes
// nothing (-t -i nmea -f X). The counter "ratio" is gpsbabel's time over ours.
void BM_NmeaFileIntoTrackAgainstGpsbabel(benchmark::State& state) {
  const QString path = BigNmea(state);
  if (path.isEmpty()) return;
  FilePort port;
  Set_Main_Serial(&port);
  SerialReceiveMode = ReceiveMode::NmeaParsed;
  LiveSource = 2;
  double ours = 0, theirs = 0;
  std::int64_t lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    SerialRxBuffer.clear();
    Main_Link().SerialReplyReady = false;
    Main_Link().SerialFrameDone = false;
    state.ResumeTiming();
    QElapsedTimer t;
    t.start();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      state.SkipWithError("cannot read the NMEA file");
      break;
    }
    port.bytes = f.readAll();
    port.at = 0;
    std::int32_t track = 0;
    Add_Track_Header(track);
    std::int32_t second = -1;
    while (port.at < port.bytes.size()) {
      Assemble_NMEA_Sentence(Main_Link());
      if (!Main_Link().SerialReplyReady) continue;
      Parse_NMEA_Sentence();
      if (LiveFixNew) {
        if (LiveFixTime % 86400 != second) {
          second = LiveFixTime % 86400;
          PointCount += 1;
          Grow_Data_Arrays();
        }
        const size_t k = size_t(PointCount);
        PointLat[k] = LiveFixLat;
        PointLon[k] = LiveFixLon;
        PointTime[k] = LiveFixTime;
        PointAltitude[k] = LiveAltitude;
        PointOwner[k] = track;
      }
      LiveFixNew = 0;
    }
    PointOwner[size_t(PointCount) + 1] = 0;
    ours = double(t.nsecsElapsed()) / 1e6;
    lines = port.bytes.count('\n');
    state.PauseTiming();
    const Peer_Run babel = Run_Peer(state, QStringLiteral("gpsbabel"),
                                    {QStringLiteral("-t"), QStringLiteral("-i"), QStringLiteral("nmea"), QStringLiteral("-f"), path});
    state.ResumeTiming();
    if (!babel.ok) break;
    theirs = babel.ms;
  }
  Set_Main_Serial(nullptr);
  LiveSource = 0;
  if (!state.error_occurred() && PointCount != kNmeaPoints) state.SkipWithError("not every fix became a track point");
  state.SetItemsProcessed(lines * std::int64_t(state.iterations()));
  state.counters["lines"] = double(lines);
  state.counters["points"] = double(PointCount);
  state.counters["ours_ms"] = ours;
  state.counters["gpsbabel_ms"] = theirs;
  state.counters["ratio"] = ours > 0 ? theirs / ours : 0;
}
BENCHMARK(BM_NmeaFileIntoTrackAgainstGpsbabel)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return Run_Benchmarks(argc, argv); }
