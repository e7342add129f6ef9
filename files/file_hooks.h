#pragma once
// What the file readers and writers call in the main window, which joins later; an empty
// hook does nothing.

#include <QString>
#include <cstdint>
#include <functional>

struct FileHooks {
  std::function<void(double percent)> progress;  // the main window's progress bar
  std::function<void()> gridDisplayChanged;      // grid buttons and read-outs after a file's grid
  // Tests only: runs between the native reader's check pass and its decode pass.
  std::function<void()> betweenNativeReadPasses;
  qsizetype nativeReadBuffer = 256 << 10;  // bytes of the native reader's buffer (fits a core's cache)
  std::int32_t nativeSlicePoints = 1000000;  // track points a decode thread takes at least
};

FileHooks& File_Hooks();

// A failure of the platform (disk, permissions) in a message box with its description.
void Show_File_Error(const QString& description);

// A save that did not happen: says in the current language that the file was not written
// (or, readOnly, that it is read-only) and that the old file is kept, then the description.
void Show_Save_Error(const QString& description, bool readOnly = false);

// What the data arrays hold, to tell afterwards how much a reader brought in.
struct DataCounts {
  std::int32_t points = 0, waypoints = 0;
  static DataCounts Now();
};

// A file found damaged while reading, in the numbered message of the user's language, with
// the line of the fault where known (above 0): "not read" when nothing came in since
// `before`, else "read only in part" with how much came in.
void Show_Damaged_File(const QString& path, long line, const DataCounts& before);
