#pragma once
// What tells one state of an open file from another: the file it is (device, inode), its
// size and its modification time to the nanosecond.

#include <cstdint>

struct File_Identity {
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = -1, modifiedSeconds = 0, modifiedNanoseconds = 0;
  bool operator==(const File_Identity&) const = default;
};

// False when the descriptor cannot be asked.
bool Identity_Of_Open_File(int descriptor, File_Identity& identity);
// The same for the file a path names, links followed; false when there is none.
bool Identity_Of_File(const char* path, File_Identity& identity);
