#pragma once
// The PCX5 reader and writer as the dispatchers call them.

#include <QString>
#include <cstdint>

// Reads path; false after its message when the file could not be read whole.
bool Read_PCX5_File(const QString& path, std::int32_t& lastTrack);
// Shows the options window, then writes every waypoint, track and route to path.
bool Write_PCX5_File(const QString& path);
