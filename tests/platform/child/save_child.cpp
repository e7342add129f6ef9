// A small program that replaces files through the atomic writer, for tests that stop it
// (SIGKILL) at each step of a save: qlr_save_child single|set TRASH BYTES TARGET [TARGET...]
// writes BYTES new bytes ('n' repeated) to each target, with the trash on when TRASH is 1;
// "set" writes the targets as one set, noted in the folder QLR_SET_RECORDS names, if any.
// Exit status 0 when every file was replaced.

#include "platform/atomic_file.h"
#include "platform/trash.h"

#include <QByteArray>
#include <QtGlobal>
#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  const bool set = QByteArray(argv[1]) == "set";
  RecycleBinBackup = QByteArray(argv[2]) == "1" ? -1 : 0;
  SetSaveRecords = qEnvironmentVariable("QLR_SET_RECORDS");
  const QByteArray bytes(std::atoi(argv[3]), 'n');
  QString error;
  if (set) {
    AtomicFileSet files;
    for (int i = 4; i < argc; ++i)
      if (!Write_File_Atomically(QString::fromLocal8Bit(argv[i]), bytes, &error)) break;
    if (!files.Commit(&error)) {
      std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
      return 1;
    }
    return 0;
  }
  for (int i = 4; i < argc; ++i)
    if (!Write_File_Atomically(QString::fromLocal8Bit(argv[i]), bytes, &error)) {
      std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
      return 1;
    }
  return 0;
}
