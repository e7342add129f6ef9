// The fuzz targets in the normal build: every saved finding replays through the target that
// found it, every kind the open dispatcher takes has a target, and every target takes the
// program's own files and a run of damaged copies of them.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "core/data.h"
#include "files/open_dispatch.h"
#include "fuzz/harness.h"

namespace {

QString dataDir(const char* sub) { return QDir(QStringLiteral(QLR_TEST_DATA_DIR)).filePath(QLatin1String(sub)); }

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void run(const FuzzTarget& t, const QByteArray& input) {
  t.run(reinterpret_cast<const std::uint8_t*>(input.constData()), std::size_t(input.size()));
}

TEST(FuzzTargets, EveryOpenKindHasATarget) {
  for (const QString& kind : Open_Kinds()) {
    bool covered = false;
    for (const FuzzTarget& t : Fuzz_Targets())
      for (const QString& k : t.kinds) covered = covered || k == kind;
    EXPECT_TRUE(covered) << "no fuzz target opens " << kind.toStdString();
  }
  // The receive paths and the other ways outside bytes come in.
  for (const char* other : {"keyed_list", "language_file", "vector_map", "serial_framing", "garmin_link",
                            "garmin_device", "tracker_frames", "tracker_records", "tracker_compact_report",
                            "web_tile", "web_address", "wmf_picture", "pcx_picture", "address_reply", "image_catalog", "fmi_packets", "fmi_store", "brunton_link", "firstgen_link",
                            "table_paste"})
    EXPECT_NE(Find_Fuzz_Target(QLatin1String(other)), nullptr) << other;
}

// Each file here once crashed, hung or broke the data store.
TEST(FuzzTargets, SavedFindingsReplay) {
  int replayed = 0;
  QDirIterator it(dataDir("fuzz"), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = QFileInfo(path).dir().dirName();
    const FuzzTarget* t = Find_Fuzz_Target(target);
    ASSERT_NE(t, nullptr) << "a saved finding under an unknown target: " << path.toStdString();
    SCOPED_TRACE(path.toStdString());
    run(*t, bytesOf(path));
    ++replayed;
  }
  RecordProperty("replayed", replayed);
}

// The seeds the fuzzers start from: handmade snippets and the program's own output, each
// taken whole and then truncated and with bytes flipped (a short deterministic run of what
// the fuzzers do at length).
TEST(FuzzTargets, SeedsAndDamagedCopies) {
  QRandomGenerator random(2026);
  for (const FuzzTarget& t : Fuzz_Targets()) {
    SCOPED_TRACE(t.name);
    std::vector<QByteArray> seeds;
    if (t.seed) {
      const QByteArray own = t.seed();
      if (!own.isEmpty()) seeds.push_back(own);
    }
    QDirIterator it(QDir(dataDir("fuzz-seeds")).filePath(QLatin1String(t.name)), QDir::Files);
    while (it.hasNext()) seeds.push_back(bytesOf(it.next()));
    for (const QByteArray& seed : seeds) {
      run(t, seed);
      for (int cut : {1, 2, 3, 5, 8, 16}) run(t, seed.left(seed.size() * cut / 17));
      for (int k = 0; k < 20 && !seed.isEmpty(); ++k) {
        QByteArray damaged = seed;
        for (int flips = 0; flips < 4; ++flips)
          damaged[qsizetype(random.bounded(quint32(damaged.size())))] = char(random.bounded(256));
        run(t, damaged);
      }
    }
    run(t, QByteArray());
  }
}

// The program's own files open through their targets, merged into the data set.
TEST(FuzzTargets, ProgramFilesOpenThroughTheirTargets) {
  for (const char* name : {"native", "compressed", "text"}) {
    const FuzzTarget* t = Find_Fuzz_Target(QLatin1String(name));
    ASSERT_TRUE(t && t->seed) << name;
    const QByteArray seed = t->seed();
    EXPECT_GT(seed.size(), 100) << name;
    run(*t, seed);
    EXPECT_EQ(WaypointCount, 4) << name;
    EXPECT_EQ(TrackCount, 2) << name;
  }
}

}  // namespace
