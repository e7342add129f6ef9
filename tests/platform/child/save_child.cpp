// A small program that replaces files through the atomic writer, for tests that stop it
// (SIGKILL) at each step of a save, and that finishes the saves it finds stopped:
//   qlr_save_child single|set TRASH BYTES TARGET [TARGET...]
// writes BYTES new bytes (the letter QLR_SAVE_FILL names, else 'n', repeated) to each
// target, with the trash on when TRASH is 1; "set" writes the targets as one set, noted in
// the folder QLR_SET_RECORDS names, if any. Exit status 0 when every file was replaced.
//   qlr_save_child open PATH      finishes what stopped saves left beside PATH, as an open does
//   qlr_save_child start          finishes the saves noted in QLR_SET_RECORDS, as a start does
// print each set left as it is ("left REASON DETAIL") and exit 0, or 3 when something was
// left for later. Run by root with QLR_CHILD_AS_NOBODY set, it runs as the user nobody.

#include "platform/atomic_file.h"
#include "platform/trash.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

class PrintedNotice final : public InterruptedSaveNotice {
 public:
  void Set_Left_As_It_Is(const SetLeftAsItIs& set) override {
    const char* reason = set.reason == SetLeftBecause::NotItsOwn      ? "not-its-own"
                         : set.reason == SetLeftBecause::ChangedSince ? "changed-since"
                                                                      : "not-writable";
    std::printf("left %s %s\n", reason, set.detail.toLocal8Bit().constData());
    std::fflush(stdout);
  }
};

class SilentBackupNotice final : public BackupNotice {
 public:
  void Backup_Not_Kept(const QString&, const QString&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (::geteuid() == 0 && qEnvironmentVariableIsSet("QLR_CHILD_AS_NOBODY")) {
    const passwd* nobody = getpwnam("nobody");
    if (!nobody || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) return 97;
  }
  PrintedNotice notice;
  SilentBackupNotice backups;
  Install_Interrupted_Save_Notice(&notice);
  Install_Backup_Notice(&backups);
  SetSaveRecords = qEnvironmentVariable("QLR_SET_RECORDS");
  const QByteArray mode(argv[1]);
  if (mode == "open" && argc == 3) return Complete_Interrupted_Saves(QString::fromLocal8Bit(argv[2])) ? 0 : 3;
  if (mode == "start") {
    Complete_Recorded_Saves();
    return 0;
  }
  if (argc < 5) return 2;
  const bool set = mode == "set";
  RecycleBinBackup = QByteArray(argv[2]) == "1" ? -1 : 0;
  const QByteArray fill = qgetenv("QLR_SAVE_FILL");
  const QByteArray bytes(std::atoi(argv[3]), fill.isEmpty() ? 'n' : fill[0]);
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
