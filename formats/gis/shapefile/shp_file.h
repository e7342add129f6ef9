#pragma once
// Shapefiles of the current data: the writer behind Save as shapefile and the reader
// behind Open.

#include <cstdint>

// Writes the ".shp", ".shx" and ".dbf" of CurrentFileName after the export options
// window. False when cancelled, when there is nothing of the chosen kind, or on failure
// (message 10 for a name without an extension, the reason of a failed write).
bool Write_Shapefile();
// Merges the shapes of CurrentFileName, named from its ".dbf", after the data import
// window; new tracks take lastTrack + 1 onwards.
bool Read_Shapefile(std::int32_t& lastTrack, bool newDocument);
