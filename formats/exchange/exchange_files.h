#pragma once
// File input and output of the exchange readers and writers, with their messages.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace exchange {

// The bytes of CurrentFileName; false after the platform's message.
bool Read_Current_File(QByteArray& bytes);

// Writes each file whole (an old file of that name stays until its new one is complete);
// false after the message of the first failure. Track names whose file name was refused
// are named in a notice.
template <class File>
bool Write_Files(const std::vector<File>& files, const QStringList& refusedNames);
bool Write_One_File(const QString& path, const QByteArray& bytes);
void Report_Refused_Names(const QStringList& names);

template <class File>
bool Write_Files(const std::vector<File>& files, const QStringList& refusedNames) {
  for (const File& f : files)
    if (!Write_One_File(f.path, f.bytes)) return false;
  Report_Refused_Names(refusedNames);
  return true;
}

}  // namespace exchange
