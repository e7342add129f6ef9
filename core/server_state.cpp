#include "core/server_state.h"

std::int16_t ServerRedrawTicks = 0;
