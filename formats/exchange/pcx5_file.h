#pragma once
// The PCX5 reader and writer as the dispatchers call them.

#include <cstdint>

// Reads CurrentFileName; false after its message when the file could not be read whole.
bool Read_PCX5_File(std::int32_t& lastTrack);
// Shows the options window, then writes every waypoint, track and route to CurrentFileName.
bool Write_PCX5_File();
