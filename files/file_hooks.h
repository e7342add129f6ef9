#pragma once
// The native reader's own settings: how it divides its work.

#include <QString>
#include <cstdint>

struct FileHooks {
  qsizetype nativeReadBuffer = 256 << 10;  // bytes of the native reader's buffer (fits a core's cache)
  std::int32_t nativeSlicePoints = 1000000;  // track points a decode thread takes at least
  std::int32_t nativeTextSlice = 10000;      // waypoints whose texts a thread converts at least
};

FileHooks& File_Hooks();
