#pragma once
// The Varnode text map import and export: the staged map merged in the current datum with
// the areas in front of the lines; the export's checks (tracks of more than 256 points,
// the map background) with their messages.

#include <QString>
#include <cstdint>

// Reads path; with AddTags the type codes and zoom levels stay as name tags.
bool Read_Varnode_File(const QString& path, std::int32_t& TrackNumber, bool AddTags);
bool Write_Varnode_File(const QString& path);
