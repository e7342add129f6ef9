#pragma once
// Shapefiles of the current data: the writer behind Save as shapefile and the reader
// behind Open.

#include "formats/export_options.h"

#include <QString>
#include <cstdint>

// What the shapefile export asks: the coordinate systems that hold the data.
ExportRequest Shapefile_Export_Request();
// Writes the ".shp", ".shx" and ".dbf" of path with the data kind and the
// coordinates of the options. False when there is nothing of that kind, or on failure
// (message 10 for a name without an extension, the reason of a failed write).
bool Write_Shapefile(const QString& path, const ExportOptions& options);
// Merges the shapes of path, named from its ".dbf", after the data import
// window; new tracks take lastTrack + 1 onwards.
bool Read_Shapefile(const QString& path, std::int32_t& lastTrack);
