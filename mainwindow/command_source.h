#pragma once
// Where a command was chosen, as the main window's commandChosen signal hands it on.

#include <cstdint>

// A menu entry (by its shortcut key or in a pop-up menu too) or a button of one of the four
// toolbars.
enum class CommandSource : std::uint8_t { Menu = 0, Toolbar1 = 1, Toolbar2 = 2, Toolbar3 = 3, Toolbar4 = 4 };
