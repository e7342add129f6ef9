#pragma once
// The one way the program replaces a file: the bytes go to a file beside the target, which
// is renamed over it only when every byte was written, flushed, synced and no error was
// seen. On any failure the old file stays byte for byte and the caller gets a reason to
// show. A file the user may not write is refused; a replaced file keeps its permissions and
// a new one gets 0666 less the umask. A save onto a symbolic link writes the file at the end
// of the link (beside it) and leaves the link as it is. With RecycleBinBackup on, the old
// file's bytes are put into the desktop trash just before the rename (platform/trash.h),
// so the old file is in its place until the new one takes it.

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QFile;
class QIODevice;

// What becomes of the bytes a write replaces: the user's documents and exports keep them in
// the trash when RecycleBinBackup asks for it; the program's own files (settings, lists,
// working copies, logs) simply drop them.
enum class OldFile { ToTrashWhenAsked, Drop };

// True when path names no file yet, or a regular file the user may write. False with a
// reason in *error for a read-only file, a folder or a file in a folder the user may not
// write in.
bool File_May_Be_Replaced(const QString& path, QString* error = nullptr);

// The file a save onto path writes: path itself (absolute), or, for a symbolic link, the
// end of its chain of links.
QString Saved_File_Path(const QString& path);

// Writes `bytes` as the whole new content of `path`. False with *error set on failure.
bool Write_File_Atomically(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                           OldFile old = OldFile::ToTrashWhenAsked);

// Streaming form for writers that produce their output piece by piece: `produce` writes to
// the device and returns false to abandon the save (cancel, or its own error, which it may
// put in *error). Nothing replaces the target unless produce returned true and the device
// reported no error up to the rename.
bool Write_File_Atomically(const QString& path, const std::function<bool(QIODevice& out, QString* error)>& produce,
                           QString* error = nullptr, OldFile old = OldFile::ToTrashWhenAsked);

class AtomicFileSet;

// The same for writers that write line by line from several places: Open, write to
// Device() (seeking back to patch a head is fine), then Commit. Destroyed without a
// successful Commit, it leaves the old file. Opened while an AtomicFileSet is current,
// Commit only completes the file beside its target; the set puts it in place.
class AtomicFile {
 public:
  explicit AtomicFile(const QString& path, OldFile old = OldFile::ToTrashWhenAsked);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool Open(QString* error = nullptr);
  QIODevice& Device();
  // False, with the old file kept, after any failed write. beforeReplace runs once every
  // byte is known to be written, just before the rename; the old file is still in place.
  bool Commit(QString* error = nullptr, const std::function<void()>& beforeReplace = {});
  void Cancel();
  bool Is_Open() const;

 private:
  friend class AtomicFileSet;
  bool finish(QString* error);
  void leaveSet();

  QString path_, target_, beside_;
  std::unique_ptr<QFile> file_;
  int lock_ = -1;  // holds the file beside locked until it is in place or gone
  OldFile old_;
  bool existed_ = false;
  unsigned mode_ = 0;
  AtomicFileSet* set_ = nullptr;
  bool orphaned_ = false;  // its set ended before the file was complete
};

// Files that belong together (a shapefile's .shp, .shx and .dbf; a .mif and its .mid; the
// files of one export): while a set lives it is current on its thread, every AtomicFile
// opened then is written completely beside its target, and Commit puts them all in place
// only when every one is complete. A failure before or during the renames leaves the whole
// old set as it was; a set destroyed without Commit removes what was written beside. The
// files of a set are in one folder (links may lead there), and two sets are put in place
// in one folder one after the other, so that two saves of a set at once never mix.
class AtomicFileSet {
 public:
  AtomicFileSet();
  ~AtomicFileSet();
  AtomicFileSet(const AtomicFileSet&) = delete;
  AtomicFileSet& operator=(const AtomicFileSet&) = delete;

  // False, with the reason, when a file of the set failed or could not be put in place.
  bool Commit(QString* error = nullptr);
  // Makes the set fail: a writer of the set met an error of its own.
  void Fail(const QString& why);

 private:
  friend class AtomicFile;
  struct Member {
    QString beside, target;
    bool trash = false;
    int lock = -1;
  };
  void discard();
  void release();
  void dropRepeated();

  std::vector<Member> members_;
  std::vector<AtomicFile*> writing_;  // opened in the set and not yet complete
  AtomicFileSet* outer_;
  QString failure_;
  bool failed_ = false, done_ = false;
};

// A save of a set stopped between its renames (the program killed, the machine down) is
// completed from the journal it left beside its files, or undone when it had begun to put
// the old files back; what saves that were stopped left beside path goes. Every save runs it
// on its target, and the open of a file on the file; files of a save still running are left
// alone. A journal acts only on the files of its own set, named plainly beside it, and only
// while each is exactly as the save left it; any other is left as it is and told to the
// installed InterruptedSaveNotice. False when something was left that a later run may still
// finish (the folder could not be written, another save was putting files in place there).
bool Complete_Interrupted_Saves(const QString& path);

// The program's own folder where each save of a set notes its files while it puts them in
// place; empty, no note is made. Complete_Recorded_Saves, at the start, completes the saves
// of sets noted there that were stopped; a note stays until its sets are finished.
extern QString SetSaveRecords;
void Complete_Recorded_Saves();

// Why a set that a stop left between its renames was left as it is.
enum class SetLeftBecause {
  NotItsOwn,     // its journal names files other than its own set's beside it, or is not of this version
  ChangedSince,  // a file of the set was changed, replaced or deleted after the save stopped
  NotWritable,   // the folder or a file could not be changed; tried again at the next open or start
};
struct SetLeftAsItIs {
  QString folder;
  QStringList files;     // the set's files, or the journal that was left alone
  QStringList newFiles;  // where the set's new files are kept, hidden beside the others
  SetLeftBecause reason;
  QString detail;        // the file found changed, or the system's reason
};
// Told of each such set, from any thread, so that the user learns which files are not whole.
// The program installs one; Interrupted_Save_Notice throws when none is installed.
class InterruptedSaveNotice {
 public:
  virtual ~InterruptedSaveNotice() = default;
  virtual void Set_Left_As_It_Is(const SetLeftAsItIs& set) = 0;
};
// Gives the one installed before.
InterruptedSaveNotice* Install_Interrupted_Save_Notice(InterruptedSaveNotice* notice);
InterruptedSaveNotice& Interrupted_Save_Notice();

// Puts a file written completely at `complete` (beside the target, on the same file system)
// in the place of `target`, which must be replaceable; the new file takes the old one's
// permissions. `beforeReplace` runs just before the rename, with the old file in place. On
// failure `complete` is removed and the target, if still there, is untouched.
bool Move_File_Into_Place(const QString& complete, const QString& target, const std::function<void()>& beforeReplace,
                          QString* error = nullptr);
