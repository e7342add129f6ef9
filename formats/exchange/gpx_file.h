#pragma once
// The GPX files of the program: the writer and the reader that the dispatchers and the
// mass-storage transfer call, on the path given.

#include <QString>
#include <cstdint>

// The data kinds the calls take, as a mask.
inline constexpr std::uint8_t kGpxWaypoints = 1, kGpxTracks = 2, kGpxRoutes = 4;
inline constexpr std::uint8_t kGpxAllKinds = kGpxWaypoints | kGpxTracks | kGpxRoutes;

// Writes the chosen kinds (only the selection when selectedOnly). False with the description in *error when the file could not be
// written; the old file then stays.
bool Write_GPX_File(const QString& path, std::uint8_t mask, bool selectedOnly, QString* error = nullptr);

// Reads the chosen kinds into the data: the kinds met, 0 when none or after a failure,
// whose description is shown (what was read before it stays). *ok tells the two apart.
// The caller holds no route points; new tracks are numbered after TrackCount.
std::uint8_t Read_GPX_File(const QString& path, std::uint8_t mask, bool* ok = nullptr);
