#pragma once
// The printer set-up every print command asks for: the user picks the printer, paper,
// orientation and quality; the choices then hold on the program's printer.

#include <QPrinter>
#include <cstdint>

// True (-1) when the user confirmed and the choices are in force on the current printer;
// false (0) when the user cancelled.
std::int16_t Config_Impressora();
// Copies one choice of the dialog's device onto the current printer (0 copies,
// 1 orientation, 2 colour mode, 3 duplex, 4 paper bin, 5 paper size, 6 print quality);
// a choice the printer refuses is skipped.
void Config_Impressora_1(const QPrinter& dialog, int step);
