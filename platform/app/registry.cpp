#include "platform/app/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <map>
#include <memory>

namespace {

int g_batchDepth = 0;

struct OpenFile {
  std::unique_ptr<QSettings> settings;
  bool dirty = false;
};

std::map<QString, OpenFile>& openFiles() {
  static std::map<QString, OpenFile> files;
  return files;
}

OpenFile& openFile(const QString& application) {
  const QString path = registry::settingsFile(application);
  auto& files = openFiles();
  auto it = files.find(path);
  if (it != files.end()) return it->second;
  OpenFile f;
  f.settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
  if (f.settings->status() == QSettings::FormatError) {
    // The next write rewrites the file without the lines that could not be read; keep
    // the damaged original beside it so nothing the user typed is lost.
    const QString copy = path + ".damaged";
    QFile::remove(copy);
    QFile::copy(path, copy);
  }
  return files.emplace(path, std::move(f)).first->second;
}

// The spelling in the file of a name matched without regard to case, or the name itself.
QString matchName(const QStringList& present, const QString& name) {
  if (present.contains(name)) return name;
  for (const QString& p : present)
    if (p.compare(name, Qt::CaseInsensitive) == 0) return p;
  return name;
}

bool hasName(const QStringList& present, const QString& name) {
  for (const QString& p : present)
    if (p.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString groupOf(QSettings& s, const QString& section) {
  return matchName(s.childGroups(), section);
}

QString textOf(const QVariant& v) {
  // An unquoted value with commas, typed by hand, reads as a list.
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
  return v.toString();
}

bool flush(OpenFile& f) {
  f.settings->sync();
  f.dirty = false;
  if (f.settings->status() != QSettings::AccessError) return true;
  qWarning("The settings could not be written to %s", qPrintable(f.settings->fileName()));
  return false;
}

bool commit(OpenFile& f) {
  f.dirty = true;
  if (g_batchDepth > 0) return true;
  return flush(f);
}

bool validName(const QString& name) {
  // Slashes and backslashes would make nested groups in the file.
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

}  // namespace

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& fallback) {
  if (!validName(section) || !validName(key)) return fallback;
  QSettings& s = *openFile(application).settings;
  const QStringList groups = s.childGroups();
  if (!hasName(groups, section)) return fallback;
  s.beginGroup(matchName(groups, section));
  const QStringList keys = s.childKeys();
  QString result = fallback;
  if (hasName(keys, key)) result = textOf(s.value(matchName(keys, key)));
  s.endGroup();
  return result;
}

bool SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value) {
  if (!validName(section) || !validName(key)) return false;
  OpenFile& f = openFile(application);
  QSettings& s = *f.settings;
  s.beginGroup(groupOf(s, section));
  s.setValue(matchName(s.childKeys(), key), value);
  s.endGroup();
  return commit(f);
}

bool DeleteSetting(const QString& application, const QString& section, const QString& key) {
  if (!validName(section)) return false;
  OpenFile& f = openFile(application);
  QSettings& s = *f.settings;
  const QStringList groups = s.childGroups();
  if (!hasName(groups, section)) return false;
  const QString group = matchName(groups, section);
  if (key.isEmpty()) {
    s.remove(group);
  } else {
    if (!validName(key)) return false;
    s.beginGroup(group);
    const QStringList keys = s.childKeys();
    const bool present = hasName(keys, key);
    if (present) s.remove(matchName(keys, key));
    s.endGroup();
    if (!present) return false;
  }
  return commit(f);
}

QList<QPair<QString, QString>> GetAllSettings(const QString& application, const QString& section) {
  QList<QPair<QString, QString>> all;
  if (!validName(section)) return all;
  QSettings& s = *openFile(application).settings;
  const QStringList groups = s.childGroups();
  if (!hasName(groups, section)) return all;
  s.beginGroup(matchName(groups, section));
  for (const QString& k : s.childKeys()) all.append({k, textOf(s.value(k))});
  s.endGroup();
  return all;
}

namespace registry {

QString configFolder(const QString& application) {
  const QString over = qEnvironmentVariable("QLR_CONFIG_DIR");
  if (!over.isEmpty()) return QDir::cleanPath(over);
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QLatin1Char('/') + application);
}

QString settingsFile(const QString& application) {
  return configFolder(application) + QStringLiteral("/settings.ini");
}

Batch::Batch() { ++g_batchDepth; }

Batch::~Batch() {
  if (--g_batchDepth > 0) return;
  for (auto& [path, f] : openFiles())
    if (f.dirty) flush(f);
}

void closeAll() {
  for (auto& [path, f] : openFiles())
    if (f.dirty) flush(f);
  openFiles().clear();
}

}  // namespace registry
