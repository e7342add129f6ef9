#pragma once
// The user's desktop trash as the freedesktop.org trash layout has it: the home trash
// $XDG_DATA_HOME/Trash (~/.local/share/Trash), a file under files/ and beside it under
// info/ a NAME.trashinfo with the original path and the deletion date, so that a file
// manager lists the file and can put it back.

#include <QString>
#include <cstdint>

// "Use Recycle Bin as backup area" (true when not 0): the old bytes of every file a
// writer replaces are kept in the trash first. A setting of the settings store, kept here
// because the atomic writer below everything else reads it.
extern std::int16_t RecycleBinBackup;

// The home trash folder (holding files/ and info/).
QString Home_Trash_Folder();

// Puts a copy of the file at path into the home trash (a hard link when the trash is on the
// same file system, else a copy with the file's mode) while the file itself stays where it
// is. Gives the name of the entry in the trash, or an empty text with the reason in *error;
// a failure leaves no half entry behind.
QString Keep_Copy_In_Trash(const QString& path, QString* error = nullptr);

// Removes an entry that Keep_Copy_In_Trash made (when the replace it was made for failed).
void Remove_Trash_Entry(const QString& name);

// Told after a replace went ahead without the old bytes in the trash (the trash could not be
// written), so that the user learns no backup was kept. The program installs one;
// Backup_Notice throws when none is installed. It may be told from any thread.
class BackupNotice {
 public:
  virtual ~BackupNotice() = default;
  virtual void Backup_Not_Kept(const QString& path, const QString& why) = 0;
};
// Gives the one installed before.
BackupNotice* Install_Backup_Notice(BackupNotice* notice);
BackupNotice& Backup_Notice();
