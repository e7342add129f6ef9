#pragma once
// The .map sniff, the WinAPRS reader and writer as the dispatchers call them.

#include <cstdint>

// True when CurrentFileName starts like the program's own vector map file.
bool Is_Program_Map_File();
bool Read_WinAPRS_Map(std::int32_t lastTrack);
bool Write_WinAPRS_Map();
