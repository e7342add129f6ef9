#pragma once
// The native reader's own settings: how it divides its work, and a pause between its two
// passes that tests use to change the file under it.

#include <QString>
#include <cstdint>
#include <functional>

struct FileHooks {
  // Tests only: runs between the native reader's check pass and its decode pass.
  std::function<void()> betweenNativeReadPasses;
  qsizetype nativeReadBuffer = 256 << 10;  // bytes of the native reader's buffer (fits a core's cache)
  std::int32_t nativeSlicePoints = 1000000;  // track points a decode thread takes at least
};

FileHooks& File_Hooks();
