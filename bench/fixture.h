#pragma once
// What the benchmark programs on the data share: the peak resident memory, a scratch folder
// for the files they write, an empty data store with the default styles, and a random map.

#include <QDir>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>
#include <random>
#include <sched.h>
#include <sys/resource.h>

#include "core/data.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "formats/exchange/gpx_file.h"

#include "bench/run.h"

// The cores both sides of a whole-process comparison are pinned to (taskset -c): the first
// four this process may use, as a list.
inline QString Peer_Cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  QStringList cores;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    for (int cpu = 0; cpu < CPU_SETSIZE && cores.size() < 4; ++cpu)
      if (CPU_ISSET(cpu, &set)) cores << QString::number(cpu);
  return cores.join(QLatin1Char(','));
}

inline double peakRssMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

inline QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

// The environment of one launch of bin/qlr: its own settings and data folders in the scratch
// folder, and the "drawn" and "painted" lines on its standard output.
inline QProcessEnvironment Program_Environment(int run) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString config = folder().filePath(QStringLiteral("config%1").arg(run)),
                home = folder().filePath(QStringLiteral("home%1").arg(run));
  QDir().mkpath(config);
  QDir().mkpath(home);
  env.insert(QStringLiteral("QLR_CONFIG_DIR"), config);
  env.insert(QStringLiteral("QLR_HOME"), home);
  env.insert(QStringLiteral("QLR_PRINT_WHEN_DRAWN"), QStringLiteral("1"));
  return env;
}

inline void emptyStore() {
  WaypointCount = PointCount = TrackCount = 0;
  VisiblePoints.assign(1001, 0);
  Reset_Data_Arrays();
  Clear_Undo();
  Create_Default_Styles();
}

// `points` track points on a straight line in `tracks` equal tracks, altitudes 0.5..999.5,
// and with `timed` one second apart; the same every run.
inline void Fill_Line_Tracks(std::int32_t points, std::int32_t tracks, bool timed) {
  emptyStore();
  PointCount = points;
  PointGrowBound = points - 1;
  Grow_Data_Arrays();
  for (std::int32_t t = 1; t <= tracks; ++t) {
    std::int32_t pos = 0;
    Add_Track_Header(pos);
  }
  for (std::int32_t i = 1; i <= points; ++i) {
    PointLat[size_t(i)] = -23 + i * 1e-7;
    PointLon[size_t(i)] = -46 + i * 1.3e-7;
    PointAltitude[size_t(i)] = float(i % 1000) + 0.5f;
    if (timed) PointTime[size_t(i)] = 500000000 + i;
    PointOwner[size_t(i)] = 1 + (i - 1) / (points / tracks);
  }
  PointOwner[size_t(points) + 1] = 0;
}

// Fill_Line_Tracks (timed) written as the GPX file big.gpx in the scratch folder, as the
// start-up and window benchmarks open it: its path, or nothing when it cannot be written.
inline QString Write_Line_Tracks_GPX(std::int32_t points, std::int32_t tracks) {
  const QString file = folder().filePath("big.gpx");
  Fill_Line_Tracks(points, tracks, true);
  return Write_GPX_File(file, gpx::AllKinds, false) ? file : QString();
}

// `tracks` random walks of `perTrack` points in styles 1..9 and `waypoints` scattered
// waypoints, all inside the unit view (0..1 east, 0..0.5625 north); the same every run.
inline void Fill_Random_Map(int tracks, int perTrack, int waypoints) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> step(-0.0006, 0.0006), where(0.05, 0.95);
  PointCount = tracks * perTrack;
  PointGrowBound = PointCount - 1;
  Grow_Data_Arrays();
  std::int32_t i = 0;
  for (int t = 1; t <= tracks; ++t) {
    std::int32_t pos = 0;
    Add_Track_Header(pos);
    TrackStyle[size_t(t)] = std::int16_t(1 + t % 9);
    TrackName[size_t(t)] = QStringLiteral("Track %1").arg(t);
    double lat = 0.1 + 0.36 * where(rng), lon = where(rng);
    for (int k = 0; k < perTrack; ++k) {
      ++i;
      lat = std::clamp(lat + step(rng), 0.0, 0.5625);
      lon = std::clamp(lon + step(rng), 0.0, 1.0);
      PointLat[size_t(i)] = lat;
      PointLon[size_t(i)] = lon;
      PointOwner[size_t(i)] = t;
    }
  }
  PointOwner[size_t(PointCount) + 1] = 0;
  WaypointCount = waypoints;
  WaypointGrowBound = WaypointCount - 1;
  Grow_Data_Arrays();
  for (int w = 1; w <= WaypointCount; ++w) {
    WaypointLat[size_t(w)] = 0.5625 * where(rng);
    WaypointLon[size_t(w)] = where(rng);
    WaypointName[size_t(w)] = QStringLiteral("W%1").arg(w);
    WaypointIcon[size_t(w)] = std::int16_t(1 + w % 273);
    WaypointStyleIndex[size_t(w)] = 1;
  }
}

// Fill_Random_Map's walks without waypoints, written as the GPX file walks.gpx in the scratch
// folder: tracks that wander over the whole view, as logs of a region do, so that a redraw
// draws them and does not thin them away. Its path, or nothing when it cannot be written.
inline QString Write_Random_Tracks_GPX(std::int32_t points, std::int32_t tracks) {
  const QString file = folder().filePath("walks.gpx");
  emptyStore();
  Fill_Random_Map(tracks, points / tracks, 0);
  return Write_GPX_File(file, gpx::AllKinds, false) ? file : QString();
}
