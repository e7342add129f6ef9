#pragma once
// The GPX files of the program: the writer and the reader that the dispatchers and the
// mass-storage transfer call, on the path given.

#include "formats/exchange/gpx_format.h"

#include <QString>
#include <cstdint>

// Writes the chosen kinds (a mask of gpx::Kind; only the selection when selectedOnly).
// False with the description in *error when the file could not be written; the old file
// then stays.
bool Write_GPX_File(const QString& path, std::uint8_t mask, bool selectedOnly, QString* error = nullptr);

// Reads the chosen kinds into the data: the kinds met, 0 when none or after a failure,
// whose description is shown (what was read before it stays). *ok tells the two apart.
// The caller holds no route points; new tracks are numbered after TrackCount.
std::uint8_t Read_GPX_File(const QString& path, std::uint8_t mask, bool* ok = nullptr);
