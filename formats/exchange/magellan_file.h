#pragma once
// The Magellan reader and writer as the dispatchers call them.

#include <cstdint>

// Reads CurrentFileName; false after its message when it could not be read.
bool Read_Magellan_File(std::int32_t& lastTrack, bool routeNameLayout);
// Writes the files the mask asks for, named after CurrentFileName.
bool Write_Magellan_File(std::int32_t mask);
