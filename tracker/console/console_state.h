#pragma once
// Program-wide values of the tracker console.

#include <cstdint>

// How the console about to open reaches its unit (a TrackerLinkKind: 1 the serial cable,
// 2 a modem data call, 3 the vehicle's socket on the tracker server); its opener sets it.
extern std::uint8_t ConsoleLinkKind;
// -1 while the tracker console is open.
extern std::int16_t ConsoleOpen;
