/*
 * Gives the dialog exchange slots their storage and start values; DialogText starts as the text
 * "0", the other texts empty.
 */
#include "core/dialog_slots.h"

QString DialogText = QStringLiteral("0");
QString DialogName;
QString DialogComment;
std::int32_t DialogValue = 0;
std::int32_t DialogValue2 = 0;
std::int32_t DialogIndex = 0;
std::int16_t DialogStyle = 0;
float DialogAltitude = 0;
std::uint8_t DialogMode = 0;
std::array<double, 2> DialogReal{};

std::int32_t DialogValue3 = 0;
float DialogSingle = 0;
QString DialogText2;
