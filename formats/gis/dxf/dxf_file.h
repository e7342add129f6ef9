#pragma once
// DXF files of the current data: the writer behind Save as DXF and the reader behind Open.

#include "formats/export_options.h"

#include <cstdint>

// What the DXF export asks: the coordinate systems that hold the data and their height.
ExportRequest Dxf_Export_Request();
// Writes CurrentFileName with the options; false when it failed (the failure is shown).
bool Write_DXF_File(const ExportOptions& options);
// Merges the drawing of CurrentFileName into the data after the data import window; new
// tracks take lastTrack + 1 onwards. False when nothing was imported.
bool Read_DXF_File(std::int32_t& lastTrack, bool newDocument);

// For the measurements: the reader with the ellipsoid switched around every point.
void Set_DXF_Per_Point_Ellipsoid(bool on);
