#pragma once
// The MapInfo interchange import and export: the attribute field choice, the datum or
// coordinate system asked of the user, the merge into the data, the export options.

#include "formats/export_options.h"
#include "formats/gis/mif/mif_format.h"

#include <QString>
#include <cstdint>

// Reads path and its ".mid" beside it; lastTrack receives the last track number.
bool Read_MIF_File(const QString& path, std::int32_t& lastTrack);
// Converts the staged objects from the system their COORDSYS line (or the user) names
// and appends them; false after a Cancel. The positions are converted in place.
bool MifCoordSys(mif::Staging& staged);
// What the MIF export asks: the kind of data only, as it writes geographic WGS 84.
ExportRequest Mif_Export_Request();
// Writes path and its ".mid" with the kind of data of the options; false when
// there is nothing of that kind, or on failure.
bool Write_MIF_File(const QString& path, const ExportOptions& options);

// The attribute file of a graphics file: its extension replaced by "mid"; empty without one.
QString Mid_Path(const QString& mifPath);
