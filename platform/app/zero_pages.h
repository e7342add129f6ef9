#pragma once
// Whole pages of a range that holds only zeros go back to the system; they read as zeros
// again when next touched. For large arrays whose zeroed rest may stay unused for long.

#include <cstddef>

// Ranges under a MiB are left as they are (not worth the call).
void Release_Zero_Pages(void* data, std::size_t bytes);
