#pragma once
// The OziExplorer reader, the .wpt/.rte sniffer and the OziExplorer export as the
// dispatchers call them.

#include <cstdint>

bool Read_OziExplorer_File(std::int32_t& lastTrack, bool addFileName);
// .wpt and .rte files: OziExplorer, Magellan or PCX5 by their first line.
bool Sniff_WPT_RTE_File(std::int32_t& lastTrack);
bool Write_OziExplorer_Files(std::int32_t mask);
