#include "settings/keyed_list.h"

#include "core/platform_routines.h"
#include "lang/messages.h"
#include "platform/ansi.h"
#include "platform/app/dialogs.h"
#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QString Keyed_List_Path() { return QDir(Program_Folder()).filePath("qlrpro.ini"); }

namespace {

QString headerOf(const QString& section) { return "[" + section.toUpper() + "]"; }

// A section name or entry text must not be able to start new lines or headers.
bool safeSectionName(const QString& header) {
  return !header.mid(1, header.size() - 2).contains(QRegularExpression("[\\[\\]\\r\\n]"));
}
QString oneLine(const QString& text) {
  QString t = text;
  t.replace('\r', ' ').replace('\n', ' ');
  return t;
}

bool readLines(QStringList& lines) {
  QFile f(Keyed_List_Path());
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QString text = ansi::toUnicode(f.readAll());
  lines = text.split('\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (QString& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  return true;
}

// A failed write keeps the old list whole and shows the platform's reason.
void writeLines(const QStringList& lines) {
  QDir().mkpath(QFileInfo(Keyed_List_Path()).absolutePath());
  QByteArray out;
  for (const QString& l : lines)
    if (!l.isEmpty()) out += ansi::fromUnicode(l) + "\r\n";
  QString why;
  if (!Write_File_Atomically(Keyed_List_Path(), out, &why, OldFile::Drop)) Msg_Box(why, 0, Product_Title());
}

QString entryPrefix(std::int16_t number) { return QString::number(number) + "|"; }

// Index one past the section's last line: the next line starting with "[" or the end.
qsizetype sectionEnd(const QStringList& lines, qsizetype header) {
  qsizetype i = header + 1;
  while (i < lines.size() && !lines[i].startsWith('[')) ++i;
  return i;
}

}  // namespace

void Set_List_Entry(QString& section, std::int16_t number, const QString& text) {
  section = headerOf(section);
  if (!safeSectionName(section)) return;
  QStringList lines;
  readLines(lines);
  const QString entry = entryPrefix(number) + oneLine(text);
  const qsizetype header = lines.indexOf(section);
  if (header < 0) {
    lines << section << entry;
  } else {
    const qsizetype end = sectionEnd(lines, header);
    qsizetype i = header + 1;
    for (; i < end; ++i)
      if (lines[i].startsWith(entryPrefix(number))) break;
    if (i < end) lines[i] = entry;
    else lines.insert(end, entry);
  }
  writeLines(lines);
}

void Remove_List_Entry(QString& section, std::int16_t number) {
  section = headerOf(section);
  QStringList lines;
  if (!readLines(lines) || lines.isEmpty()) return;
  const qsizetype header = lines.indexOf(section);
  if (header < 0) return;
  const qsizetype end = sectionEnd(lines, header);
  for (qsizetype i = header + 1; i < end; ++i) {
    if (lines[i].startsWith(entryPrefix(number))) {
      lines.removeAt(i);
      writeLines(lines);
      return;
    }
  }
}

std::int16_t Read_List_Section(QString& section, QStringList& entries) {
  section = headerOf(section);
  QStringList lines;
  if (!readLines(lines)) return 0;
  const qsizetype header = lines.indexOf(section);
  if (header < 0) return 0;
  // The section runs to the next header line; a "[" inside an entry (an IPv6 address,
  // a vehicle name) does not end it.
  const qsizetype end = sectionEnd(lines, header);
  QStringList found;
  for (qsizetype i = header + 1; i < end; ++i)
    if (!lines[i].isEmpty()) found << lines[i];
  if (found.isEmpty()) return 0;
  entries = found;
  return std::int16_t(qMin<qsizetype>(found.size(), 32767));
}
