#pragma once
// The messages of the file readers and writers: a failure of the platform, a save that did
// not happen, a file found damaged.

#include <QString>
#include <cstdint>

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
// the line of the fault where known (above 0) and what is wrong where the reader can tell
// ("mismatched tag"): "not read" when nothing came in since `before`, else "read only in
// part" with how much came in.
void Show_Damaged_File(const QString& path, long line, const DataCounts& before, const QString& reason = QString());
