#pragma once
// The exchange-format tests: the text-file fixture (store, real library, English texts,
// temporary folder, recorded boxes) and the outside programs that check our files.

#include "files/text_fixture.h"

#include "core/dates.h"
#include "support/shared_fixtures.h"

#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <vector>

// One row of a reader's table of element cases: a document's body and what reading it leaves.
struct ElementCase {
  const char* what;
  const char* body;
  std::function<void()> check;
};

class FormatTest : public TextFileTest {
 protected:
  // Each case's body read into an empty store (read says whether the whole body was read),
  // then its checks; the store holds together and nothing was shown.
  void Expect_Element_Cases(const std::vector<ElementCase>& cases, const std::function<bool(const QByteArray&)>& read) {
    for (const ElementCase& c : cases) {
      SCOPED_TRACE(c.what);
      Reset_Store();
      EXPECT_TRUE(read(QByteArray(c.body)));
      c.check();
      EXPECT_STORE_OK();
      const QStringList shown = messages();
      EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
    }
  }
  // A waypoint, a track of three points and a route of three.
  static void oneOfEach() {
    Add_Waypoint(QStringLiteral("W1"), -23.5, -46.625);
    Add_Track(3, -20);
    TrackName[1] = QStringLiteral("T");
    Add_Route(3, QStringLiteral("R"));
  }
  // Output of an outside program, with TZ=UTC; empty and a failure when it cannot run.
  static QString run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(-1)) {
      if (exitCode) *exitCode = -1;
      return QString();
    }
    p.waitForFinished(-1);
    if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  static bool have(const char* program) { return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty(); }
  // Whether the installed gpsbabel reads and writes files of `format`, as its list of formats
  // says: releases differ (gpsbabel 1.10 has no Magellan files any more).
  static bool babelHas(const char* format) {
    if (!have("gpsbabel")) return false;
    for (const QString& line : run(QStringLiteral("gpsbabel"), {QStringLiteral("-^1")}).split(u'\n')) {
      const QStringList fields = line.split(u'\t');
      if (fields.size() >= 2 && fields[0] == QLatin1String("file") && fields[1] == QLatin1String(format)) return true;
    }
    return false;
  }

  // gpsbabel's unicsv listing of one kind (-w, -t or -r) of a file, as rows of fields.
  static std::vector<QStringList> babel(const char* kind, const char* format, const QString& file) {
    const QString out = run(QStringLiteral("gpsbabel"), {QString::fromLatin1(kind), QStringLiteral("-i"), QString::fromLatin1(format),
                                                         QStringLiteral("-f"), file, QStringLiteral("-o"), QStringLiteral("unicsv,prec=9"),
                                                         QStringLiteral("-F"), QStringLiteral("-")});
    std::vector<QStringList> rows;
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    for (const QString& l : lines) {
      QStringList f = l.trimmed().split(u',');
      for (QString& x : f)
        if (x.size() >= 2 && x.startsWith(u'"') && x.endsWith(u'"')) x = x.mid(1, x.size() - 2);
      rows.push_back(f);
    }
    return rows;
  }
  // The column of a unicsv listing by its title ("Name", "Latitude", "Altitude", "Date"...), -1 when absent.
  static int column(const std::vector<QStringList>& rows, const char* title) {
    return rows.empty() ? -1 : int(rows.front().indexOf(QString::fromLatin1(title)));
  }
  // One cell of a listing; empty when the row or the column is not there.
  static QString cell(const std::vector<QStringList>& rows, size_t row, const char* title) {
    const int c = column(rows, title);
    return c >= 0 && row < rows.size() && c < rows[row].size() ? rows[row][c] : QString();
  }
  // gpsbabel writing a file of another format from one we give it.
  static bool convert(const QString& inFormat, const QString& in, const QString& outFormat, const QString& out,
                      const char* kind = "-w") {
    int code = 0;
    run(QStringLiteral("gpsbabel"), {QString::fromLatin1(kind), QStringLiteral("-i"), inFormat, QStringLiteral("-f"), in,
                                     QStringLiteral("-o"), outFormat, QStringLiteral("-F"), out},
        &code);
    return code == 0 && QFileInfo::exists(out);
  }
  static QString fixture(const char* name) { return Shared_Fixture(QStringLiteral("exchange/") + QString::fromLatin1(name)); }
#define SKIP_WITHOUT_FIXTURE(name) SKIP_WITHOUT_SHARED_FIXTURE(QStringLiteral("exchange/") + QString::fromLatin1(name))
};
