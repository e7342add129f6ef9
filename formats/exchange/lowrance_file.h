#pragma once
// The Lowrance reader and writer as the dispatchers call them.

#include <QString>
#include <cstdint>

bool Read_Lowrance_File(const QString& path, std::int32_t& lastTrack);
// Writes path; what the format's limits left out is reported.
bool Write_Lowrance_File(const QString& path);
