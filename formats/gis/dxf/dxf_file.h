#pragma once
// DXF files of the current data: the writer behind Save as DXF and the reader behind Open.

#include <cstdint>

// Writes CurrentFileName after the export options window; false when cancelled or failed
// (a failure is shown).
bool Write_DXF_File();
// Merges the drawing of CurrentFileName into the data after the data import window; new
// tracks take lastTrack + 1 onwards. False when nothing was imported.
bool Read_DXF_File(std::int32_t& lastTrack, bool newDocument);

// For the measurements: the reader with the ellipsoid switched around every point.
void Set_DXF_Per_Point_Ellipsoid(bool on);
