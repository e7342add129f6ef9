#pragma once
// The OziExplorer reader, the .wpt/.rte sniffer and the OziExplorer export as the
// dispatchers call them.

#include <QString>
#include <cstdint>

bool Read_OziExplorer_File(const QString& path, std::int32_t& lastTrack, bool addFileName);
// .wpt and .rte files: OziExplorer, Magellan or PCX5 by their first line.
bool Sniff_WPT_RTE_File(const QString& path, std::int32_t& lastTrack);
bool Write_OziExplorer_Files(const QString& path, std::int32_t mask);
