#pragma once
// The program's own text file (".txt", version 212): one comma-separated line per
// waypoint, track point, track header, route point and (on request) map image, after a
// header naming the datum and the user grid.

#include <QString>
#include <cstdint>

constexpr std::int32_t TextFileVersion = 212;

// Writes all current data to path, replacing it only when everything was
// written; lowers TrackCount past the last track with points. With SaveImagesInText the
// images' working copies are copied beside the file. False, with the description in
// error, when anything failed.
bool Write_Text_File(const QString& path, QString* error = nullptr);

// Reads path and merges it into the data: the file's tracks are numbered after
// lastTrack, which then holds the last one read. A refused or damaged file gets its
// message and changes nothing; false then.
bool Read_Versioned_Text_File(const QString& path, std::int32_t& lastTrack);
