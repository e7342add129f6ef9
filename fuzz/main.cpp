// The fuzzer's entry. One executable holds every target; QLR_FUZZ_TARGET chooses the one a
// run feeds ("list" prints their names).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "fuzz/harness.h"

namespace {
const FuzzTarget* g_target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const QByteArray name = qgetenv("QLR_FUZZ_TARGET");
  if (name == "list") {
    for (const FuzzTarget& t : Fuzz_Targets()) std::printf("%s\n", t.name);
    std::exit(0);
  }
  g_target = Find_Fuzz_Target(QString::fromLatin1(name));
  if (!g_target) {
    std::fprintf(stderr, "QLR_FUZZ_TARGET=%s names no target (QLR_FUZZ_TARGET=list lists them)\n", name.constData());
    std::exit(2);
  }
  // QLR_FUZZ_SEEDS=<folder>: write the program's own file of this kind there as a seed.
  const QString seeds = qEnvironmentVariable("QLR_FUZZ_SEEDS");
  if (!seeds.isEmpty()) {
    const QByteArray own = g_target->seed ? g_target->seed() : QByteArray();
    QFile f(QDir(seeds).filePath(QStringLiteral("own")));
    if (!own.isEmpty() && f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      f.write(own);
      f.close();  // exit() runs no destructors
    }
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return g_target->run(data, size); }
