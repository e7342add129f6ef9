#pragma once
// The datum table: what the datum exports and the datum shift read, and what the user
// and temporary entries are loaded into.

#include <cstdint>

namespace qlrgeo {

struct DatumRecord {
  const char* name;       // Windows-1252; kWord1/kWord2 mark where the caller's words go
  std::uint8_t ellipsoid;
  float dx, dy, dz;       // metres, from this datum to WGS 84
};

inline constexpr int kDatumCount = 306;
inline constexpr int kWgs84Datum = 217;
inline constexpr int kWgs84DatumAlias = 0;
inline constexpr int kUserDatum = 304;
inline constexpr int kTemporaryDatum = 305;

inline constexpr char kWord1 = '\1';
inline constexpr char kWord2 = '\2';

// The joined name text has a work area of 200 bytes.
inline constexpr int kDatumNameRoom = 199;

extern DatumRecord g_datums[kDatumCount];

}  // namespace qlrgeo
