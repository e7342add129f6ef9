#pragma once
// The one entry through which every ".txt" data file is read: program text files of
// version 212 and later go to Read_Versioned_Text_File, Waypoint+ files and the older
// program text forms (no version line, or versions up to 211) are read here.

#include <QString>
#include <cstdint>

// Reads path and merges it into the data; new tracks are numbered after
// lastTrack, which then holds the last one read. A refused or damaged file gets its
// message and changes nothing; false then. A Waypoint+ file says so in the status bar.
bool Read_Text_File(const QString& path, std::int32_t& lastTrack);
