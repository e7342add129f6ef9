#pragma once
// The one way the program replaces a file: the bytes go to a file beside the target, which
// is renamed over it only when every byte was written, flushed and no error was seen. On any
// failure the old file stays byte for byte and the caller gets a reason to show. A file the
// user may not write is refused, and a replaced file keeps its permissions.

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;
class QSaveFile;

// True when path names no file yet, or a regular file the user may write. False with a
// reason in *error for a read-only file, a folder or a file in a folder the user may not
// write in.
bool File_May_Be_Replaced(const QString& path, QString* error = nullptr);

// Writes `bytes` as the whole new content of `path`. False with *error set on failure.
bool Write_File_Atomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Streaming form for writers that produce their output piece by piece: `produce` writes to
// the device and returns false to abandon the save (cancel, or its own error, which it may
// put in *error). Nothing replaces the target unless produce returned true and the device
// reported no error up to the rename.
bool Write_File_Atomically(const QString& path, const std::function<bool(QIODevice& out, QString* error)>& produce,
                           QString* error = nullptr);

// The same for writers that write line by line from several places: Open, write to
// Device() (seeking back to patch a head is fine), then Commit. Destroyed without a
// successful Commit, it leaves the old file.
class AtomicFile {
 public:
  explicit AtomicFile(const QString& path);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool Open(QString* error = nullptr);
  QIODevice& Device();
  // False, with the old file kept, after any failed write. beforeReplace runs once every
  // byte is known to be written, just before the rename (it may move the old file to the trash).
  bool Commit(QString* error = nullptr, const std::function<void()>& beforeReplace = {});
  void Cancel();
  bool Is_Open() const;

 private:
  QString path_;
  std::unique_ptr<QSaveFile> file_;
  QFileDevice::Permissions keep_;
  bool existed_ = false;
};

// Puts a file written completely at `complete` (beside the target, on the same file system)
// in the place of `target`, which must be replaceable; the new file takes the old one's
// permissions. `beforeReplace` runs just before the rename (it may move the old file to the
// trash). On failure `complete` is removed and the target, if still there, is untouched.
bool Move_File_Into_Place(const QString& complete, const QString& target, const std::function<void()>& beforeReplace,
                          QString* error = nullptr);
