#pragma once
// DXF files of the current data: the writer behind Save as DXF and the reader behind Open.

#include "formats/export_options.h"

#include <QString>
#include <cstdint>

// What the DXF export asks: the coordinate systems that hold the data and their height.
ExportRequest Dxf_Export_Request();
// Writes path with the options; false when it failed (the failure is shown).
bool Write_DXF_File(const QString& path, const ExportOptions& options);
// Merges the drawing of path into the data after the data import window; new
// tracks take lastTrack + 1 onwards. False when nothing was imported.
bool Read_DXF_File(const QString& path, std::int32_t& lastTrack);

// For the measurements: the reader with the ellipsoid switched around every point.
void Set_DXF_Per_Point_Ellipsoid(bool on);
