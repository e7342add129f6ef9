#pragma once
// The program's own text file (".txt", version 212): one comma-separated line per
// waypoint, track point, track header, route point and (on request) map image, after a
// header naming the datum and the user grid.

#include <QString>
#include <cstdint>

constexpr std::int32_t TextFileVersion = 212;

// Writes all current data to CurrentFileName, replacing it only when everything was
// written; lowers TrackCount past the last track with points. With SaveImagesInText the
// images' working copies are copied beside the file. False, with the description in
// error, when anything failed.
bool Write_Text_File(QString* error = nullptr);

// Reads CurrentFileName and merges it into the data: the file's tracks are numbered after
// lastTrack, which then holds the last one read. A refused or damaged file gets its
// message and changes nothing; false then.
bool Read_Versioned_Text_File(std::int32_t& lastTrack);

// The text of the name of a datum, the part before the bar of the library's "Name|Region".
QString Datum_Name_Text(std::int16_t datum);

// A file name read from a data file, as the plain name of a file in folder: every folder,
// drive and ".." part is dropped. Empty when nothing usable is left.
QString Plain_File_Name(const QString& stored);
