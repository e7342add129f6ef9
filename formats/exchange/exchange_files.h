#pragma once
// File input and output of the exchange readers and writers, with their messages.

#include "platform/atomic_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace exchange {

// The bytes of path; false after the platform's message.
bool Read_File(const QString& path, QByteArray& bytes);

// Writes each file whole beside its target; they replace the old files together once every
// one is complete. False after the message of the first failure, with every old file kept.
// Track names whose file name was refused are named in a notice.
template <class File>
bool Write_Files(const std::vector<File>& files, const QStringList& refusedNames);
bool Write_One_File(const QString& path, const QByteArray& bytes);
// Puts the files of a set in place; false after the message when one could not be.
bool Commit_Files(AtomicFileSet& set);
void Report_Refused_Names(const QStringList& names);

template <class File>
bool Write_Files(const std::vector<File>& files, const QStringList& refusedNames) {
  AtomicFileSet set;
  for (const File& f : files)
    if (!Write_One_File(f.path, f.bytes)) return false;
  if (!Commit_Files(set)) return false;
  Report_Refused_Names(refusedNames);
  return true;
}

}  // namespace exchange
