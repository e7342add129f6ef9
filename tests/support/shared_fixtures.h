#pragma once
// Outside files (real receiver logs, other programs' files, the GPX schema) are kept beside the
// project in ../shared/fixtures/, not in it: a clone alone has none, and every test that compares
// with one finds it here and skips, naming the missing file, when it is absent.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QString>

// Full path of an outside fixture, given relative to the fixtures folder ("nmea/garmin48.log").
inline QString Shared_Fixture(const QString& relative) {
  return QStringLiteral(QLR_FIXTURES_DIR "/") + relative;
}
inline QString Shared_Fixture(const char* relative) { return Shared_Fixture(QString::fromUtf8(relative)); }

// Skips the running test when the outside file or folder is not there.
#define SKIP_WITHOUT_SHARED_FIXTURE(relative)                                                          \
  do {                                                                                                 \
    if (!QFileInfo::exists(Shared_Fixture(relative)))                                                  \
      GTEST_SKIP() << "outside fixture " << Shared_Fixture(relative).toStdString()                     \
                   << " not found (kept beside the project in ../shared/fixtures/)";                    \
  } while (0)
