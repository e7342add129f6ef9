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

// Installed as a development file, so it compiles as C too.
#ifdef __cplusplus
#include <cstdint>
#define QLRMAIN_LINKAGE extern "C"
#else
#include <stdint.h>
#define QLRMAIN_LINKAGE extern
#endif

#if defined(QLRMAIN_BUILDING)
#define QLRMAIN_API QLRMAIN_LINKAGE __attribute__((visibility("default")))
#else
#define QLRMAIN_API QLRMAIN_LINKAGE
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
  X(void, RestoreEllipsoid, (void), ())                                                       \
  X(void, ConvDatum, (double* latitude, double* longitude, int16_t from, int16_t to),     \
    (latitude, longitude, from, to))                                                      \
  X(void, ConvDatumLong, (int32_t* latitude, int32_t* longitude, int16_t from, int16_t to), \
    (latitude, longitude, from, to))

// Grids.
#define QLRMAIN_GRID_EXPORTS(X)                                                              \
  X(void, ConvGeoRect, (double* first, double* second, char* zone), (first, second, zone))    \
  X(void, ConvRectGeo, (double* first, double* second, char* zone), (first, second, zone))    \
  X(int16_t, GridName, (uint8_t toNumber, char* code), (toNumber, code))                     \
  X(void, CentralPoint, (int16_t grid, double* longitude, double* latitude, char* zone),      \
    (grid, longitude, latitude, zone))                                                         \
  X(int16_t, DatumForGrid, (int16_t grid, int16_t datum), (grid, datum))                     \
  X(int32_t, DetectGrid, (double x1, double y1, double x2, double y2), (x1, y1, x2, y2))     \
  X(int16_t, ExtrapolationK, (void), ())                                                           \
  X(void, GaussKruger, (double* first, double* second, double centralMeridian, double k0),    \
    (first, second, centralMeridian, k0))                                                      \
  X(void, GaussKrugerDeg, (double* first, double* second, double centralMeridian, double k0), \
    (first, second, centralMeridian, k0))                                                      \
  X(void, LoadUserGridVars, (int16_t slot, double value), (slot, value))                     \
  X(double, GetOriginY, (void), ())                                                                \
  X(void, BngDeg, (double* first, double* second, char* reference, uint8_t numeric),          \
    (first, second, reference, numeric))                                                       \
  X(void, IrishDeg, (double* first, double* second, char* reference, uint8_t numeric),        \
    (first, second, reference, numeric))

// Vector maps.
#define QLRMAIN_VECTORMAP_EXPORTS(X)                                                                      \
  X(int32_t, LoadBackMapCatalog, (char* path), (path))                                                     \
  X(int32_t, LoadSingleMetaMap,                                                                            \
    (char* path, char* name, uint8_t* reserved, uint8_t* showLevel, uint8_t* hideLevel),                   \
    (path, name, reserved, showLevel, hideLevel))                                                          \
  X(int32_t, GetMapLimits, (int16_t map, double* east, double* north, double* west, double* south),        \
    (map, east, north, west, south))                                                                       \
  X(int32_t, GetLastMetaError, (char* buffer), (buffer))                                                   \
  X(int32_t, LoadMaptoRegion, (int16_t levelMask, int16_t map), (levelMask, map))                          \
  X(int32_t, DrawMetaRegions,                                                                              \
    (float scale, double yScale, double xScale, double gridYScale, double gridXScale, double* view),       \
    (scale, yScale, xScale, gridYScale, gridXScale, view))                                                 \
  X(void, LoadMetaIcons, (int32_t* bitmaps), (bitmaps))                                                    \
  X(void, DeleteMetaPens, (int16_t alsoIcons), (alsoIcons))                                                \
  X(int32_t, FindMapString, (const char* text, int16_t maxResults, int16_t flags), (text, maxResults, flags)) \
  X(int32_t, GetMetaDataFound,                                                                             \
    (int16_t index, char* name, char* map, int32_t* a, int32_t* b, int32_t* c, int32_t* d),                \
    (index, name, map, a, b, c, d))                                                                        \
  X(int32_t, FindNearestElement, (int32_t distance, int16_t count, const int32_t* positions),              \
    (distance, count, positions))                                                                          \
  X(int32_t, GetNearestElement,                                                                            \
    (int16_t index, char* name, char* map, int32_t* distance, int32_t* x, int32_t* y),                     \
    (index, name, map, distance, x, y))                                                                    \
  X(int32_t, StartElementSearch, (double longitude, double latitude, float radius, uint8_t what, uint8_t best), \
    (longitude, latitude, radius, what, best))                                                             \
  X(int32_t, GetCurrentElement,                                                                            \
    (uint8_t* found, int16_t* kind, double* longitude, double* latitude, char* text),                      \
    (found, kind, longitude, latitude, text))                                                              \
  X(int32_t, GetCurrentElementEx,                                                                          \
    (uint8_t* found, int16_t* kind, double* longitude, double* latitude, char* text, char* map),           \
    (found, kind, longitude, latitude, text, map))                                                         \
  X(int32_t, LoadLabelFont, (const uint8_t* font), (font))

// Clipboard blocks.
#define QLRMAIN_CLIPBOARD_EXPORTS(X)                                                      \
  X(int32_t, LoadBinaryDatatoClipBoard, (int32_t size, const uint8_t* data), (size, data)) \
  X(int32_t, GetBinaryDataFromClipBoard, (uint8_t sizeOnly, uint8_t* buffer), (sizeOnly, buffer))

#define QLRMAIN_ALL_EXPORTS(X) \
  QLRMAIN_SYSVAR_EXPORTS(X)    \
  QLRMAIN_DATUM_EXPORTS(X)     \
  QLRMAIN_GRID_EXPORTS(X)      \
  QLRMAIN_VECTORMAP_EXPORTS(X) \
  QLRMAIN_CLIPBOARD_EXPORTS(X)

#define QLRMAIN_DECLARE(ret, name, params, args) QLRMAIN_API ret name params;
QLRMAIN_ALL_EXPORTS(QLRMAIN_DECLARE)
#undef QLRMAIN_DECLARE
