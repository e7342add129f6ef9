#pragma once
// The Lowrance reader and writer as the dispatchers call them.

#include <cstdint>

bool Read_Lowrance_File(std::int32_t& lastTrack);
// Writes CurrentFileName; what the format's limits left out is reported.
bool Write_Lowrance_File();
