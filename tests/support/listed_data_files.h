#pragma once
// The program's file formats with the native row's reader and writer listed instead of run,
// for the tests of the window and the commands that open and save the document. A read is
// listed as "open -1 <file>" (as a new document) or "open 0 <file>" (merged into the data)
// and takes each "name;lat;lon" line of the file as a waypoint; a write is listed as
// "save <file>", writes the waypoints so and works while `saves` holds. It writes in place,
// so that the name listed is the document's. Names in the test's own folder are listed as
// in "/d". Installed while it lives; what was installed before comes back after.

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "core/data.h"
#include "core/program_state.h"
#include "files/format_table.h"
#include "installed_formats.h"

class ListedDataFiles {
 public:
  explicit ListedDataFiles(QStringList& calls) : calls_(calls), table_(Program_Format_Table()) {
    for (FileFormat& f : table_.rows) {
      if (f.name != QLatin1String("native")) continue;
      f.replacedWhole = false;
      f.read = [this](const QString& path, FormatRead& read) {
        calls_ << QStringLiteral("open %1 %2").arg(read.newDocument ? -1 : 0).arg(Shown(path));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& line : file.readAll().split('\n')) {
          const QList<QByteArray> fields = line.split(';');
          if (fields.size() != 3) continue;
          WaypointCount += 1;
          Grow_Data_Arrays();
          const size_t i = size_t(WaypointCount);
          WaypointName[i] = QString::fromUtf8(fields[0]);
          WaypointLat[i] = fields[1].toDouble();
          WaypointLon[i] = fields[2].toDouble();
          WaypointStyleIndex[i] = 1;
        }
        return true;
      };
      f.write = [this](const QString& path, const ExportOptions&) {
        calls_ << QStringLiteral("save ") + Shown(path);
        if (!saves) return false;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return false;
        for (std::int32_t i = 1; i <= WaypointCount; ++i)
          file.write(WaypointName[size_t(i)].toUtf8() + ';' + QByteArray::number(WaypointLat[size_t(i)]) + ';' +
                     QByteArray::number(WaypointLon[size_t(i)]) + '\n');
        return file.flush();
      };
    }
  }

  bool saves = true;

  // The file of that name in the test's folder, made with one waypoint when missing.
  QString File(const QString& name) const {
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.exists() && file.open(QIODevice::WriteOnly)) file.write(name.toUtf8() + ";10;-45\n");
    return path;
  }
  // The full name of that file in the test's folder.
  QString Path(const QString& name) const { return dir_.filePath(name); }
  // A name as listed.
  QString Shown(QString path) const { return path.replace(dir_.path(), QStringLiteral("/d")); }

 private:
  QStringList& calls_;
  QTemporaryDir dir_;
  FormatTable table_;
  InstalledFormats installed_{table_};
};
