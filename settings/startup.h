#pragma once
// The program's start: start state of the program-wide variables, the empty data store at
// its start sizes, the locale's date order, the language, the settings, then the main
// window (through core/main_window.h). Runs once, before any window exists.

#include <cstdint>

void Start_Program();

// The stored "Current_Language" as the byte it is kept in; out of 0..255 is 0 (automatic).
std::uint8_t Stored_Language_Choice();
