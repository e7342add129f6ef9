#pragma once
// Whole pages of a range that holds only zeros go back to the system; they read as zeros
// again when next touched. For large arrays whose zeroed rest may stay unused for long.

#include <cstddef>

// Ranges under a MiB are left as they are (not worth the call).
void Release_Zero_Pages(void* data, std::size_t bytes);

// Sets a range to zeros: from a MiB on, its whole pages are given back (they come back as
// zeros, and cost nothing until touched) and only its ends are written.
void Zero_Range(void* data, std::size_t bytes);

// A range of many megabytes about to be filled: the system may back it with large pages, so
// that filling it takes a small part of the page faults. Smaller ranges are left alone.
void Advise_Large_Pages(void* data, std::size_t bytes);
