#pragma once
// The English texts of the firmware events that second-generation units write into their
// log. Codes 1 to 255 except 88 have a text; some differ between model 2 and every other
// model; three texts start with a blank and belong to the event before them.

#include <QString>
#include <cstdint>

// Only the low 16 bits of code and model take part, as signed numbers; the empty text for
// a code without one.
QString Get_Firmware_Event_Text(std::int32_t code, std::int32_t model);
