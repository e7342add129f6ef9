#pragma once
// The per-user settings store: applications, sections and keys of text values, kept in
// an INI file $XDG_CONFIG_HOME/<application>/settings.ini (QLR_CONFIG_DIR, when set,
// names the folder instead). Section and key names are matched without regard to case;
// a name already in the file keeps its spelling when it is written again.

#include <QList>
#include <QPair>
#include <QString>

// The stored text of the key, or fallback when the application, section or key is
// missing. An empty stored text is a value like any other.
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& fallback = QString());

// Stores the text under the key, making the section when needed. False when the file
// could not be written.
bool SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value);

// Removes one key, or the whole section when key is empty. False when nothing was there
// to remove or the file could not be written.
bool DeleteSetting(const QString& application, const QString& section,
                   const QString& key = QString());

// Every key of the section with its text, sorted by key.
QList<QPair<QString, QString>> GetAllSettings(const QString& application, const QString& section);

namespace registry {

// The file that holds the application's settings.
QString settingsFile(const QString& application);

// The folder of the application's per-user configuration (the settings file's folder).
QString configFolder(const QString& application);

// While one of these lives, writes stay in memory; the file is written once when the
// last one ends. Without one, every write reaches the file at once.
class Batch {
 public:
  Batch();
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
};

// Why the settings file could not be written, when a write failed since the last
// clearWriteFailure (the old file then stays as it was); empty when every write reached it.
QString lastWriteFailure();
void clearWriteFailure();

// Forgets every open file, so that the next call reads the file afresh (tests change
// QLR_CONFIG_DIR between cases).
void closeAll();

}  // namespace registry
