#pragma once
// The .map sniff, the WinAPRS reader and writer as the dispatchers call them.

#include <QString>
#include <cstdint>

// True when path starts like the program's own vector map file.
bool Is_Program_Map_File(const QString& path);
bool Read_WinAPRS_Map(const QString& path, std::int32_t lastTrack);
bool Write_WinAPRS_Map(const QString& path);
