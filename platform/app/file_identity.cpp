/*
 * Fills a File_Identity from what the system reports for a descriptor or a path. Both ways share
 * one conversion, so their results can be compared with each other.
 */
#include "platform/app/file_identity.h"

#include <sys/stat.h>

namespace {

File_Identity Identity_Of(const struct stat& st) {
  File_Identity identity;
  identity.device = std::uint64_t(st.st_dev);
  identity.inode = std::uint64_t(st.st_ino);
  identity.size = std::int64_t(st.st_size);
  identity.modifiedSeconds = std::int64_t(st.st_mtim.tv_sec);
  identity.modifiedNanoseconds = std::int64_t(st.st_mtim.tv_nsec);
  return identity;
}

}  // namespace

bool Identity_Of_Open_File(int descriptor, File_Identity& identity) {
  struct stat st {};
  // On failure identity is left as the caller set it.
  if (descriptor < 0 || ::fstat(descriptor, &st) != 0) return false;
  identity = Identity_Of(st);
  return true;
}

bool Identity_Of_File(const char* path, File_Identity& identity) {
  struct stat st {};
  if (::stat(path, &st) != 0) return false;
  identity = Identity_Of(st);
  return true;
}
