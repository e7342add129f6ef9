#pragma once
// The C interface of libqlrmain.so: the only header the program and the library share.
//
// Conventions: 16-bit numbers are int16_t, 32-bit int32_t, 8-bit flags uint8_t; an
// argument the library writes is a pointer. A text buffer is a zero-terminated
// Windows-1252 string whose length is the room offered; the library writes at most
// that many bytes, blank-padded, and never a terminator.
//
// Each family is one X-macro list X(result, name, (parameters), (arguments)); the
// declarations below and the program's binder are both generated from the lists.

#include <cstdint>

#if defined(QLRMAIN_BUILDING)
#define QLRMAIN_API extern "C" __attribute__((visibility("default")))
#else
#define QLRMAIN_API extern "C"
#endif

// System variables.
#define QLRMAIN_SYSVAR_EXPORTS(X)                                              \
  X(int32_t, LoadSystemVars, (int16_t number, int32_t value), (number, value)) \
  X(int32_t, GetSystemVars, (int16_t number), (number))

// Datums and ellipsoids. Positions in ConvDatum are degrees, in ConvDatumLong MapUnits.
#define QLRMAIN_DATUM_EXPORTS(X)                                                          \
  X(int16_t, GetDatumName,                                                                \
    (int16_t datum, char* name, const char* word1, const char* word2, int16_t* length),   \
    (datum, name, word1, word2, length))                                                  \
  X(void, GetDatumParameters,                                                             \
    (int16_t datum, int16_t* ellipsoid, float* dx, float* dy, float* dz),                 \
    (datum, ellipsoid, dx, dy, dz))                                                       \
  X(int16_t, GetEllipsoidName, (int16_t ellipsoid, char* name), (ellipsoid, name))        \
  X(int16_t, GetEllipsoidParameters,                                                      \
    (int16_t ellipsoid, double* semiMajorAxis, double* inverseFlattening),                \
    (ellipsoid, semiMajorAxis, inverseFlattening))                                        \
  X(int16_t, GetNumMaxParameters, (int16_t kind), (kind))                                 \
  X(void, LoadUserDatumVars, (int16_t slot, double value), (slot, value))                 \
  X(int16_t, ChangeEllipsoid, (int16_t datum), (datum))                                   \
  X(void, RestoreEllipsoid, (), ())                                                       \
  X(void, ConvDatum, (double* latitude, double* longitude, int16_t from, int16_t to),     \
    (latitude, longitude, from, to))                                                      \
  X(void, ConvDatumLong, (int32_t* latitude, int32_t* longitude, int16_t from, int16_t to), \
    (latitude, longitude, from, to))

// Grids.
#define QLRMAIN_GRID_EXPORTS(X)

// Vector maps.
#define QLRMAIN_VECTORMAP_EXPORTS(X)

// Clipboard blocks.
#define QLRMAIN_CLIPBOARD_EXPORTS(X)

#define QLRMAIN_ALL_EXPORTS(X) \
  QLRMAIN_SYSVAR_EXPORTS(X)    \
  QLRMAIN_DATUM_EXPORTS(X)     \
  QLRMAIN_GRID_EXPORTS(X)      \
  QLRMAIN_VECTORMAP_EXPORTS(X) \
  QLRMAIN_CLIPBOARD_EXPORTS(X)

#define QLRMAIN_DECLARE(ret, name, params, args) QLRMAIN_API ret name params;
QLRMAIN_ALL_EXPORTS(QLRMAIN_DECLARE)
#undef QLRMAIN_DECLARE
