#pragma once
// A benchmark program's stand-ins for the sync calls a save makes: while Skip_Syncs() is set
// they do nothing, so that a save can be timed without its syncs beside a peer that makes
// none. Included by one source file of a program (the calls are defined here).

#include <dlfcn.h>

inline bool& Skip_Syncs() {
  static bool skip = false;
  return skip;
}

extern "C" int fdatasync(int fd) {
  static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
  return Skip_Syncs() ? 0 : real(fd);
}
extern "C" int fsync(int fd) {
  static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  return Skip_Syncs() ? 0 : real(fd);
}
