#include "files/kept_work.h"

#include "core/platform_routines.h"
#include "platform/atomic_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <optional>

namespace {

constexpr char kHeading[] = "qlr kept work 1";

QString Notes_Folder() { return Program_Folder_Prefix() + QStringLiteral("kept"); }

// One note per file, named by the file's absolute path: a second claim of the same file
// meets the first one's note.
QString Note_Of(const QString& file) {
  const QByteArray digest = QCryptographicHash::hash(file.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
  return Notes_Folder() + QLatin1Char('/') + QString::fromLatin1(digest) + QStringLiteral(".note");
}

struct Note {
  QString copy, file, document;
};

// Names may hold any character, line ends too: they are written percent-encoded.
QByteArray Note_Text(const Note& n) {
  return QByteArray(kHeading) + "\ncopy " + n.copy.toUtf8() + "\nfile " + QUrl::toPercentEncoding(n.file) +
         "\ndocument " + QUrl::toPercentEncoding(n.document) + "\n";
}

QString Decoded(const QByteArray& text) { return QUrl::fromPercentEncoding(text); }

// The note as the claim wrote it, or nothing.
std::optional<Note> Read_Note(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = f.read(64 * 1024);
  if (!bytes.endsWith('\n')) return std::nullopt;
  const QList<QByteArray> lines = bytes.chopped(1).split('\n');
  if (lines.size() != 4 || lines[0] != kHeading || !lines[1].startsWith("copy ") || !lines[2].startsWith("file ") ||
      !lines[3].startsWith("document "))
    return std::nullopt;
  Note n{QString::fromUtf8(lines[1].mid(5)), Decoded(lines[2].mid(5)), Decoded(lines[3].mid(9))};
  // A note names the one file whose claim it is: the note's own name comes from it.
  if (n.copy.isEmpty() || !QDir::isAbsolutePath(n.file) || QDir::cleanPath(n.file) != n.file ||
      QFileInfo(Note_Of(n.file)).fileName() != QFileInfo(path).fileName())
    return std::nullopt;
  return n;
}

// "trip.qlr" -> "trip-2.qlr": the ending stays, so the file is saved in the same format.
QString Numbered(const QString& file, int n) {
  if (n == 1) return file;
  const QFileInfo fi(file);
  const QString ending = fi.suffix();
  const QString stem = ending.isEmpty() ? fi.fileName() : fi.fileName().chopped(ending.size() + 1);
  return fi.absolutePath() + QLatin1Char('/') + stem + QStringLiteral("-%1").arg(n) +
         (ending.isEmpty() ? QString() : QLatin1Char('.') + ending);
}

}  // namespace

const QString& This_Copy() {
  static const QString copy = QUuid::createUuid().toString(QUuid::WithoutBraces);
  return copy;
}

KeptWorkClaim Claim_Kept_Work_File(const QString& wanted, const QString& document, const QString& copy) {
  if (wanted.isEmpty() || !QDir().mkpath(Notes_Folder())) return {};
  const QString base = QDir::cleanPath(QFileInfo(wanted).absoluteFilePath());
  for (int n = 1; n <= 99; ++n) {
    const QString file = Numbered(base, n);
    const QString notePath = Note_Of(file);
    const Note note{copy, file, document};
    QFile f(notePath);
    // Made only when there is none: of two copies claiming at once, one gets the file.
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      const QByteArray text = Note_Text(note);
      const bool written = f.write(text) == text.size() && f.flush();
      f.close();
      if (written) return {file, true};
      QFile::remove(notePath);
      return {};
    }
    if (!QFileInfo::exists(notePath)) return {};  // the folder takes no note
    const std::optional<Note> held = Read_Note(notePath);
    if (held && held->copy == copy) {
      // Kept here before in this run: the newer work takes its place, under its document.
      Write_File_Atomically(notePath, Note_Text(note), nullptr, OldFile::Drop);
      return {file, false};
    }
    // Another copy's work, or a note nobody can read: that file is left alone.
  }
  return {};
}

QString Unclaimed_File(const QString& wanted, const QString& copy) {
  if (wanted.isEmpty()) return wanted;
  const QString base = QDir::cleanPath(QFileInfo(wanted).absoluteFilePath());
  for (int n = 1; n <= 99; ++n) {
    const QString file = Numbered(base, n);
    const QString notePath = Note_Of(file);
    if (!QFileInfo::exists(notePath)) return file;
    const std::optional<Note> held = Read_Note(notePath);
    if (held && held->copy == copy) return file;
  }
  return Numbered(base, 100);
}

void Release_Kept_Work_Claim(const KeptWorkClaim& claim) {
  if (claim.fresh && !claim.file.isEmpty()) QFile::remove(Note_Of(claim.file));
}

std::vector<KeptWork> Kept_Work_To_Offer() {
  QDir folder(Notes_Folder());
  std::vector<std::pair<QFileInfo, Note>> found;
  for (const QFileInfo& fi : folder.entryInfoList({QStringLiteral("*.note")}, QDir::Files | QDir::Hidden)) {
    const std::optional<Note> note = Read_Note(fi.absoluteFilePath());
    if (!note || !QFileInfo(note->file).isFile()) {
      QFile::remove(fi.absoluteFilePath());
      continue;
    }
    if (note->copy != This_Copy()) found.emplace_back(fi, *note);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first.lastModified() < b.first.lastModified(); });
  std::vector<KeptWork> work;
  for (const auto& [fi, note] : found) work.push_back({note.file, note.document, fi.absoluteFilePath()});
  return work;
}

void Forget_Kept_Work(const KeptWork& work) { QFile::remove(work.note); }

void Forget_This_Copys_Kept_Work() {
  QDir folder(Notes_Folder());
  for (const QFileInfo& fi : folder.entryInfoList({QStringLiteral("*.note")}, QDir::Files | QDir::Hidden)) {
    const std::optional<Note> note = Read_Note(fi.absoluteFilePath());
    if (note && note->copy == This_Copy()) QFile::remove(fi.absoluteFilePath());
  }
}
