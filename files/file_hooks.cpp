/*
 * Holds the one shared FileHooks, built at the first call; changes stay for later callers.
 */
#include "files/file_hooks.h"

FileHooks& File_Hooks() {
  static FileHooks hooks;
  return hooks;
}
