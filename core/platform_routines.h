#pragma once
// The program's reach into the desktop: files and folders, the per-instance temporary
// folder, the trash, opening web addresses and the program's own files, fonts, waits.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <vector>

// The per-user data folder ("program folder"): $QLR_HOME, else $XDG_DATA_HOME/Quillorant;
// made when missing. No final separator.
QString Program_Folder();
// The same, ending in its separator, for a file name to follow.
QString Program_Folder_Prefix();

// True when a normal file matches the path (wildcards * and ? in the last element,
// case-sensitive; hidden files and folders are not found). errorCode is set only when the
// look-up itself fails.
bool File_Exists(const QString& path, std::int32_t& errorCode);
bool File_Exists(const QString& path);
// True only when this call created the folder; a file of that name is removed first.
bool Make_Folder(const QString& path);
// Deletes every file matching the path; true unless an error occurred.
bool Delete_File(const QString& path);
// Deletes the folder's files, then the folder; false when anything is left. Never follows
// a symbolic link: links are removed as entries, a linked folder is refused.
bool Remove_Folder(const QString& path);

// This instance's private temporary folder (mode 0700, unpredictable name, a lock file
// with our process id) under $XDG_RUNTIME_DIR, else the user's cache folder. Stale folders
// of ended instances are removed first. No final separator.
QString Create_Temp_Folder();
// The folder the temporary folders are made in ($QLR_TEMP_ROOT overrides it for tests).
QString Temp_Folder_Root();
// Removes the folders of ended instances under parent: only our own (name, owner, lock
// file with a dead process id), never through a symbolic link.
void Remove_Temp_Folders(const QString& parent);

// With RecycleBinBackup the file goes to the desktop trash, else it is deleted.
bool Delete_To_Recycle_Bin(const QString& fileName);
// Opens the desktop trash; when no program on the machine opens it, message 154 names the
// folder that holds the copies.
void Open_Recycle_Bin();
// Opens http and https addresses, and the program's own files (in the program folder or
// the temporary folder) by absolute path; anything else is refused with message 51.
bool Open_Document(const QString& target);

QString Get_Long_Path(const QString& path);
QString Get_Short_Path(const QString& path);
// At most 1000 files under root whose names end with ending (case-sensitive), stored at
// files[1..count] (element 0 stays empty); symbolic links are not followed.
std::int16_t List_Folder_Tree(const QString& ending, const QString& root, std::vector<QString>& files);

// The 22-byte placeable header for a metafile of width x height.
QByteArray Placeable_Metafile_Header(std::int32_t width, std::int32_t height);
// Writes the drawing layer's metafile as a placeable metafile of width x height at 1000
// units an inch (bounds 0, 0, width + 1, height + 1). The file is truncated first; with no
// metafile (0) nothing more is written. The caller keeps the metafile.
bool Save_Placeable_Metafile(const QString& fileName, std::int32_t metafile, std::int32_t width,
                             std::int32_t height);

// The top-left 16 x 16 pixels of bitmap, stretched to size x size at x, y, leaving the
// target unchanged where the bitmap has the transparent colour (COLORREF).
void Draw_Transparent_Bitmap(QPainter& target, const QImage& bitmap, int x, int y, int size,
                             std::int32_t transparentColour);
// The external globe viewer's window cannot be placed by another program here.
bool Position_Google_Earth_Window();

// Windows version code; this platform reports itself as of the NT family.
std::int16_t GetWindowsVersion();
extern std::int16_t WindowsVersion;
// The code of a platform/major/minor triple, as the version table gives it.
std::int16_t Windows_Version_Code(int platform, int major, int minor);

QString Get_Screen_Font(const QString& faceName);
QString Get_Printer_Font(const QString& faceName);

std::int32_t Parse_IPv4(const QString& text);
void Wait_Seconds(float seconds, bool processEvents);
