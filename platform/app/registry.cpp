#include "platform/app/registry.h"

#include "platform/app/file_identity.h"
#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

#include <map>
#include <memory>
#include <vector>

namespace {

int g_batchDepth = 0;
QString g_lastFailure;  // why the settings file could not be written last, if it could not

// Section name -> key -> text; the empty section holds keys written outside any section
// (the file's [General]). QSettings reads the file; the text is written by this layer,
// through the atomic writer, because QSettings reports success after a short write.
using Keys = QMap<QString, QString>;
using Sections = QMap<QString, Keys>;

// The file as it is now (another program that writes the file, by rename or in place,
// changes it); a default identity when there is no file.
File_Identity identityOf(const QString& path) {
  File_Identity identity;
  Identity_Of_File(QFile::encodeName(path).constData(), identity);
  return identity;
}

// One write of this program's that the file has not received yet: a key set, or a key or a
// whole section removed (an empty key).
struct Change {
  QString section, key, value;
  bool remove = false;
};

// A settings file as this program sees it: the file as last read, with the program's own
// changes on top. The program writes only what it changed: at each write the file is read
// again and the changes are put into what it holds then, so every key and section that
// another program (or the user, by hand) put there meanwhile stays.
struct OpenFile {
  QString path;
  Sections sections;
  File_Identity readFrom;  // the file the sections were read from
  bool read = false;
  bool unreadable = false;      // there, but not readable: never written over
  std::vector<Change> changes;  // not yet in the file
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

// The file's sections and the identity of the very bytes they come from. *unreadable is set
// for a file that is there but could not be read.
Sections readSections(const QString& path, File_Identity& identity, bool* unreadable) {
  identity = {};
  *unreadable = false;
  Sections sections;
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) {
    *unreadable = in.exists();
    return sections;
  }
  Identity_Of_Open_File(in.handle(), identity);
  const QByteArray bytes = in.readAll();
  in.close();
  // QSettings keeps a file it read by name and takes it again while its size and time to the
  // millisecond stay; a private copy of these bytes is read instead, so a file replaced
  // within the same millisecond is never taken for the one before.
  QTemporaryFile copy;
  if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) return sections;
  QSettings s(copy.fileName(), QSettings::IniFormat);
  if (s.status() == QSettings::FormatError) {
    // The next write rewrites the file without the lines that could not be read; keep
    // the damaged original beside it so nothing the user typed is lost.
    Write_File_Atomically(path + ".damaged", bytes, nullptr, OldFile::Drop);
  }
  for (const QString& k : s.allKeys()) {
    const qsizetype slash = k.indexOf(QLatin1Char('/'));
    const QString section = slash < 0 ? QString() : k.left(slash);
    sections[section][slash < 0 ? k : k.mid(slash + 1)] = textOf(s.value(k));
  }
  return sections;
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
QStringList sectionNames(const Sections& sections) {
  QStringList names;
  for (auto it = sections.begin(); it != sections.end(); ++it)
    if (!it.key().isEmpty() && !it.value().isEmpty()) names << it.key();
  return names;
}

// Puts one change into the sections, names matched as the file spells them.
void apply(Sections& sections, const Change& c) {
  const QStringList groups = sectionNames(sections);
  if (!c.remove) {
    Keys& keys = sections[matchName(groups, c.section)];
    keys[matchName(keys.keys(), c.key)] = c.value;
    return;
  }
  if (!hasName(groups, c.section)) return;
  const QString group = matchName(groups, c.section);
  if (c.key.isEmpty()) {
    sections.remove(group);
    return;
  }
  Keys& keys = sections[group];
  keys.remove(matchName(keys.keys(), c.key));
}

// The file as it is now, with the changes not yet written on top.
void refresh(OpenFile& f) {
  if (f.read && identityOf(f.path) == f.readFrom) return;
  f.sections = readSections(f.path, f.readFrom, &f.unreadable);
  f.read = true;
  for (const Change& c : f.changes) apply(f.sections, c);
}

OpenFile& openFile(const QString& application) {
  const QString path = registry::settingsFile(application);
  auto& files = openFiles();
  auto it = files.find(path);
  if (it == files.end()) {
    OpenFile f;
    f.path = path;
    it = files.emplace(path, std::move(f)).first;
  }
  refresh(it->second);
  return it->second;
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

QByteArray iniText(const Sections& sections) {
  QByteArray out;
  bool first = true;
  for (auto it = sections.begin(); it != sections.end(); ++it) {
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
  if (f.changes.empty()) return true;
  QDir().mkpath(QFileInfo(f.path).absolutePath());
  // Two running copies write one after the other, each into what the other wrote. Should
  // the lock not come (a folder without room for it), the write goes ahead all the same.
  QLockFile lock(f.path + QStringLiteral(".lock"));
  lock.setStaleLockTime(0);
  lock.tryLock(10000);
  // What the file holds at this moment; read again should another program change it
  // before the write begins.
  QByteArray text;
  for (int attempt = 0; attempt < 5; ++attempt) {
    f.read = false;
    refresh(f);
    text = iniText(f.sections);
    if (identityOf(f.path) == f.readFrom) break;
  }
  QString why;
  // Written over, a file that could not be read would lose every key it holds.
  const bool ok = !f.unreadable && Write_File_Atomically(f.path, text, &why, OldFile::Drop);
  if (f.unreadable) why = QStringLiteral("%1 could not be read").arg(f.path);
  if (!ok) {
    g_lastFailure = why;
    qWarning("The settings could not be written: %s", qPrintable(why));
    return false;
  }
  f.changes.clear();
  f.read = false;  // what is in the file now is read at the next look
  return true;
}

bool commit(OpenFile& f, Change change) {
  apply(f.sections, change);
  f.changes.push_back(std::move(change));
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
  const QStringList groups = sectionNames(f.sections);
  if (!hasName(groups, section)) return fallback;
  const Keys keys = f.sections.value(matchName(groups, section));
  const QStringList names = keys.keys();
  if (!hasName(names, key)) return fallback;
  return keys.value(matchName(names, key));
}

bool SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value) {
  if (!validName(section) || !validName(key)) return false;
  return commit(openFile(application), Change{section, key, value, false});
}

bool DeleteSetting(const QString& application, const QString& section, const QString& key) {
  if (!validName(section) || (!key.isEmpty() && !validName(key))) return false;
  OpenFile& f = openFile(application);
  const QStringList groups = sectionNames(f.sections);
  if (!hasName(groups, section)) return false;
  if (!key.isEmpty() && !hasName(f.sections.value(matchName(groups, section)).keys(), key)) return false;
  return commit(f, Change{section, key, QString(), true});
}

QList<QPair<QString, QString>> GetAllSettings(const QString& application, const QString& section) {
  QList<QPair<QString, QString>> all;
  if (!validName(section)) return all;
  const OpenFile& f = openFile(application);
  const QStringList groups = sectionNames(f.sections);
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
    flush(f);
}

QString lastWriteFailure() { return g_lastFailure; }

void clearWriteFailure() { g_lastFailure.clear(); }

void closeAll() {
  for (auto& [path, f] : openFiles())
    flush(f);
  openFiles().clear();
}

}  // namespace registry
