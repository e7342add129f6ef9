#include "platform/app/registry.h"

#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <map>
#include <memory>

namespace {

int g_batchDepth = 0;
QString g_lastFailure;  // why the settings file could not be written last, if it could not

// Section name -> key -> text; the empty section holds keys written outside any section
// (the file's [General]). QSettings reads the file; the text is written by this layer,
// through the atomic writer, because QSettings reports success after a short write.
using Keys = QMap<QString, QString>;

struct OpenFile {
  QString path;
  QMap<QString, Keys> sections;
  bool dirty = false;
};

QString textOf(const QVariant& v) {
  // An unquoted value with commas, typed by hand, reads as a list.
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
  return v.toString();
}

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
  f.path = path;
  QSettings s(path, QSettings::IniFormat);
  if (s.status() == QSettings::FormatError) {
    // The next write rewrites the file without the lines that could not be read; keep
    // the damaged original beside it so nothing the user typed is lost.
    QFile in(path);
    if (in.open(QIODevice::ReadOnly)) Write_File_Atomically(path + ".damaged", in.readAll(), nullptr, OldFile::Drop);
  }
  for (const QString& k : s.allKeys()) {
    const qsizetype slash = k.indexOf(QLatin1Char('/'));
    const QString section = slash < 0 ? QString() : k.left(slash);
    f.sections[section][slash < 0 ? k : k.mid(slash + 1)] = textOf(s.value(k));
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

// The names of the sections that hold keys, as the file lists them.
QStringList sectionNames(const OpenFile& f) {
  QStringList names;
  for (auto it = f.sections.begin(); it != f.sections.end(); ++it)
    if (!it.key().isEmpty() && !it.value().isEmpty()) names << it.key();
  return names;
}

// Names and texts escaped as QSettings writes them, so that it reads them back unchanged.
QByteArray escapedName(const QString& name) {
  QByteArray out;
  for (QChar qc : name) {
    const char16_t c = qc.unicode();
    if (c == u'/') out += '\\';
    else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
             c == u'-' || c == u'.')
      out += char(c);
    else if (c <= 0xFF) out += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
    else out += "%U" + QByteArray::number(c, 16).toUpper().rightJustified(4, '0');
  }
  return out;
}

bool isHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

QByteArray escapedText(const QString& value) {
  QString text = value;
  if (text.contains(QChar::Null)) text = QStringLiteral("@String(") + text + QLatin1Char(')');
  else if (text.startsWith(QLatin1Char('@'))) text.prepend(QLatin1Char('@'));
  QByteArray out;
  QString plain;  // characters written as they are, in UTF-8 (surrogate pairs kept together)
  auto escape = [&](const QByteArray& e) {
    out += plain.toUtf8();
    plain.clear();
    out += e;
  };
  bool quotes = false, hexNext = false;
  for (QChar qc : text) {
    const char16_t c = qc.unicode();
    if (c == u';' || c == u',' || c == u'=') quotes = true;
    // A hexadecimal digit right after a \x escape would be read as part of it.
    if (hexNext && isHexDigit(c)) {
      escape("\\x" + QByteArray::number(c, 16));
      continue;
    }
    hexNext = false;
    switch (c) {
      case u'\0': escape("\\0"); hexNext = true; break;
      case u'\a': escape("\\a"); break;
      case u'\b': escape("\\b"); break;
      case u'\f': escape("\\f"); break;
      case u'\n': escape("\\n"); break;
      case u'\r': escape("\\r"); break;
      case u'\t': escape("\\t"); break;
      case u'\v': escape("\\v"); break;
      case u'"': escape("\\\""); break;
      case u'\\': escape("\\\\"); break;
      default:
        if (c <= 0x1F) {
          escape("\\x" + QByteArray::number(c, 16));
          hexNext = true;
        } else {
          plain += qc;
        }
    }
  }
  out += plain.toUtf8();
  if (quotes || out.startsWith(' ') || out.endsWith(' ')) out = '"' + out + '"';
  return out;
}

QByteArray iniText(const OpenFile& f) {
  QByteArray out;
  bool first = true;
  for (auto it = f.sections.begin(); it != f.sections.end(); ++it) {
    if (it.value().isEmpty()) continue;
    QByteArray header = it.key().isEmpty() ? QByteArray("General") : escapedName(it.key());
    if (!it.key().isEmpty() && header.compare("general", Qt::CaseInsensitive) == 0) header.prepend('%');
    if (!first) out += '\n';
    first = false;
    out += '[' + header + "]\n";
    for (auto k = it.value().begin(); k != it.value().end(); ++k)
      out += escapedName(k.key()) + '=' + escapedText(k.value()) + '\n';
  }
  return out;
}

bool flush(OpenFile& f) {
  QDir().mkpath(QFileInfo(f.path).absolutePath());
  QString why;
  const bool ok = Write_File_Atomically(f.path, iniText(f), &why, OldFile::Drop);
  f.dirty = !ok;
  if (!ok) {
    g_lastFailure = why;
    qWarning("The settings could not be written: %s", qPrintable(why));
  }
  return ok;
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
  const OpenFile& f = openFile(application);
  const QStringList groups = sectionNames(f);
  if (!hasName(groups, section)) return fallback;
  const Keys keys = f.sections.value(matchName(groups, section));
  const QStringList names = keys.keys();
  if (!hasName(names, key)) return fallback;
  return keys.value(matchName(names, key));
}

bool SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value) {
  if (!validName(section) || !validName(key)) return false;
  OpenFile& f = openFile(application);
  Keys& keys = f.sections[matchName(sectionNames(f), section)];
  keys[matchName(keys.keys(), key)] = value;
  return commit(f);
}

bool DeleteSetting(const QString& application, const QString& section, const QString& key) {
  if (!validName(section)) return false;
  OpenFile& f = openFile(application);
  const QStringList groups = sectionNames(f);
  if (!hasName(groups, section)) return false;
  const QString group = matchName(groups, section);
  if (key.isEmpty()) {
    f.sections.remove(group);
  } else {
    if (!validName(key)) return false;
    Keys& keys = f.sections[group];
    const QStringList names = keys.keys();
    if (!hasName(names, key)) return false;
    keys.remove(matchName(names, key));
  }
  return commit(f);
}

QList<QPair<QString, QString>> GetAllSettings(const QString& application, const QString& section) {
  QList<QPair<QString, QString>> all;
  if (!validName(section)) return all;
  const OpenFile& f = openFile(application);
  const QStringList groups = sectionNames(f);
  if (!hasName(groups, section)) return all;
  const Keys keys = f.sections.value(matchName(groups, section));
  for (auto it = keys.begin(); it != keys.end(); ++it) all.append({it.key(), it.value()});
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

QString lastWriteFailure() { return g_lastFailure; }

void clearWriteFailure() { g_lastFailure.clear(); }

void closeAll() {
  for (auto& [path, f] : openFiles())
    if (f.dirty) flush(f);
  openFiles().clear();
}

}  // namespace registry
