// The table exports: a dBase table of 1,000,000 track points, beside GDAL's ogr2ogr writing
// the same rows from a CSV in the same run, and a worksheet of 65,000 waypoints. Run by
// hand: build with -DQLR_BENCH=ON, then bin/bench_tables.

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/variables.h"
#include "formats/gis/tables/table_exports.h"
#include "formats/gis/xbase/bullet.h"
#include "lang/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/fixture.h"

namespace {

// Fills the store with generated tracks or waypoints and times the exporters that write them to
// the scratch folder. The benchmarks depend on their order: the ogr2ogr one takes its rows from
// the table the track export leaves behind, which tableAsCsv turns into a CSV. The waypoint export
// refills the store and needs neither of them. The language, datum and unit globals are set in
// main before the first benchmark runs.
const std::int32_t kPoints = Sized(1'000'000, 20'000), kTracks = 10, kWaypoints = Sized(65'000, 1'000);

void buildTracks() {
  emptyStore();
  Grow_Data_Arrays_To(0, kPoints);
  PointCount = kPoints;
  for (std::int32_t t = 1; t <= kTracks; ++t) {
    std::int32_t pos = 0;
    Add_Track_Header(pos);
    TrackName[size_t(t)] = QString("Track %1").arg(t);
  }
  for (std::int32_t i = 1; i <= kPoints; ++i) {
    PointLat[size_t(i)] = -23 + i * 1e-6;
    PointLon[size_t(i)] = -46 + i * 1e-6;
    PointTime[size_t(i)] = 600000000 + i;
    PointAltitude[size_t(i)] = float(i % 1000);
    // At 100,000 points a track, point 100,000 still belongs to track 1 and point 100,001 to track
    // 2.
    PointOwner[size_t(i)] = 1 + (i - 1) / (kPoints / kTracks);
  }
  // The slot after the last point belongs to no track, so a walk that compares neighbouring owners
  // sees the last track end.
  PointOwner[size_t(kPoints) + 1] = 0;
}

void buildWaypoints() {
  emptyStore();
  Grow_Data_Arrays_To(kWaypoints, 0);
  // The 65,000 rows stay below the 65,536 that a sheet of the .xls format can hold, with room for
  // a heading.
  WaypointCount = kWaypoints;
  for (std::int32_t i = 1; i <= kWaypoints; ++i) {
    WaypointLat[size_t(i)] = -23 + i * 1e-5;
    WaypointLon[size_t(i)] = -46 + i * 1e-5;
    WaypointName[size_t(i)] = QString("WPT%1").arg(i);
    WaypointComment[size_t(i)] = "comment";
    WaypointTime[size_t(i)] = 600000000 + i;
    WaypointIcon[size_t(i)] = 18;
    WaypointStyleIndex[size_t(i)] = 1;
  }
}

// A missing file gives 0, so a failed export shows up as a zero byte rate.
qint64 fileSize(const QString& path) { return QFile(path).size(); }

// The rows of our table as a CSV, for ogr2ogr to write the same table.
QString tableAsCsv(const QString& table) {
  const QString csv = folder().filePath("rows.csv");
  BulletEngine engine;
  const auto t = engine.OpenDatabase(table, "rows", TableReadMode);
  QFile out(csv);
  // An empty name tells the caller that there are no rows; when the table does not open, no CSV is
  // created either.
  if (!t || !out.open(QIODevice::WriteOnly)) return QString();
  QStringList names;
  for (int k = 1; k <= t->FieldCount(); ++k) names << t->FieldInformation(k, 1).toString();
  out.write(names.join(',').toUtf8() + "\n");
  for (t->MoveFirst(); !t->AtEOF(); t->MoveNext()) {
    QStringList values;
    // Trimming drops the padding of the fixed-width dBase fields, and the quotes keep a value with
    // a comma in one column.
    for (int k = 1; k <= t->FieldCount(); ++k) values << '"' + t->FieldValue(k).trimmed() + '"';
    out.write(values.join(',').toUtf8() + "\n");
  }
  // The file is flushed and closed as out goes out of scope, so the CSV is complete before ogr2ogr
  // reads it.
  return csv;
}

void BM_DbaseExportTrackPoints(benchmark::State& state) {
  buildTracks();
  for (auto _ : state) benchmark::DoNotOptimize(Write_DBF_Tables(folder().filePath("trip.dbf")));
  // The export adds a suffix to the name it is given: trip.dbf leads to trip_trk.dbf for the
  // tracks.
  const QString table = folder().filePath("trip_trk.dbf");
  state.SetBytesProcessed(state.iterations() * fileSize(table));
  state.SetItemsProcessed(state.iterations() * (kPoints + kTracks));
}

void BM_Ogr2ogrSameRows(benchmark::State& state) {
  const QString csv = tableAsCsv(folder().filePath("trip_trk.dbf"));
  // Running this benchmark alone through a filter ends here, since the track export has not
  // written its table.
  if (csv.isEmpty()) {
    state.SkipWithError("the exported table is missing");
    return;
  }
  const QString out = folder().filePath("ogr/out.dbf");
  QDir().mkpath(folder().filePath("ogr"));
  for (auto _ : state) {
    state.PauseTiming();
    // ogr2ogr runs without an overwrite option, so the file of the last pass has to go first,
    // outside the measured time.
    QFile::remove(out);
    state.ResumeTiming();
    if (!Run_Peer(state, "ogr2ogr", {"-f", "ESRI Shapefile", out, csv}).ok) break;
  }
  state.SetBytesProcessed(state.iterations() * fileSize(out));
  // The same count as in the track export, 1,000,010 at full size, which keeps the two item rates
  // comparable.
  state.SetItemsProcessed(state.iterations() * (kPoints + kTracks));
}

void BM_ExcelExportWaypoints(benchmark::State& state) {
  buildWaypoints();
  for (auto _ : state) benchmark::DoNotOptimize(Write_Excel_Tables(folder().filePath("many.xls")));
  state.SetBytesProcessed(state.iterations() * fileSize(folder().filePath("many_wpt.xls")));
  state.SetItemsProcessed(state.iterations() * kWaypoints);
}

BENCHMARK(BM_DbaseExportTrackPoints)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Ogr2ogrSameRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ExcelExportWaypoints)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Load_English_Texts();
  TempMapPath = folder().filePath("tmp_map");
  CurrentDatum = 217;
  // Takes the same number as CurrentDatum above; change the two together.
  qlrlib::LoadSystemVars(0, 217);
  MaxDatumIndex = qlrlib::GetNumMaxParameters(0);
  MaxGridIndex = qlrlib::GetNumMaxParameters(2);
  CoordinateFormat = "dd.ddddd";
  AltitudeUnitName = "m";
  LengthUnitName = "km";
  LengthUnitFactor = 1000;
  RecycleBinBackup = 0;
  return Run_Benchmarks(argc, argv);
}
