#pragma once
// Texts of this program's own that the numbered tables of the language files do not hold
// (the tracker server's list of unknown units, its questions about them), in English and
// Portuguese. Load_English_Texts and Load_Portuguese_Texts fill OwnTexts with the others;
// a language of the language file keeps the English ones.

#include <cstdint>

#include "lang/texts.h"

enum class OwnText : std::uint16_t {
  UnknownUnits = 1,        // "Unknown units"
  RegisterUnit,            // "Register..."
  DismissUnit,             // "Dismiss"
  GiveUnitToVehicle,       // %1 serial, %2 address, %3 vehicle name
  FieldRefusesSeparators,  // a name or phone with "|" or a line break
  PortMappedElsewhere,     // %1 port, %2 the other host
  ListenFailed,            // %1 port, %2 the system's reason
  Last = ListenFailed,
};

extern TextTable OwnTexts;  // 0..Last, element 0 empty

void Fill_English_Own_Texts(TextTable& texts);
void Fill_Portuguese_Own_Texts(TextTable& texts);

// The text in the current language (English when the table is not loaded).
QString Own_Text(OwnText text);
