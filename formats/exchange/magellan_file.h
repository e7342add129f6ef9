#pragma once
// The Magellan reader and writer as the dispatchers call them.

#include <QString>
#include <cstdint>

// Reads path; false after its message when it could not be read.
bool Read_Magellan_File(const QString& path, std::int32_t& lastTrack, bool routeNameLayout);
// Writes the files the mask asks for, named after path.
bool Write_Magellan_File(const QString& path, std::int32_t mask);
