#pragma once
// What the file readers and writers call in the main window, which joins later; an empty
// hook does nothing.

#include <QString>
#include <cstdint>
#include <functional>

struct FileHooks {
  std::function<void()> gridDisplayChanged;      // grid buttons and read-outs after a file's grid
  // Tests only: runs between the native reader's check pass and its decode pass.
  std::function<void()> betweenNativeReadPasses;
  qsizetype nativeReadBuffer = 256 << 10;  // bytes of the native reader's buffer (fits a core's cache)
  std::int32_t nativeSlicePoints = 1000000;  // track points a decode thread takes at least
};

FileHooks& File_Hooks();
