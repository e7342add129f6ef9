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
#define QLRMAIN_SYSVAR_EXPORTS(X)

// Datums and ellipsoids.
#define QLRMAIN_DATUM_EXPORTS(X)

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
