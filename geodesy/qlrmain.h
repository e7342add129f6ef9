#pragma once
// The C interface of libqlrmain.so: the only header the program and the library share.
//
// Conventions: 16-bit numbers are int16_t, 32-bit int32_t, 8-bit flags uint8_t; an
// argument the library writes is a pointer. A text buffer is a zero-terminated
// Windows-1252 string whose length is the room offered; the library writes at most
// that many bytes, blank-padded, and never a terminator.

#include <cstdint>

#if defined(QLRMAIN_BUILDING)
#define QLRMAIN_API extern "C" __attribute__((visibility("default")))
#else
#define QLRMAIN_API extern "C"
#endif

// Exports are declared here by family as they are built.
