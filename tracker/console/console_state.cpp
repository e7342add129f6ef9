#include "tracker/console/console_state.h"

std::uint8_t ConsoleLinkKind = 0;
std::int16_t ConsoleOpen = 0;
