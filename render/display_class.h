#pragma once
// The display classes of elements: the thirteen bands of scale figures from "Permanent" down
// to "Street" below which an element is no longer drawn.

#include <QString>
#include <cstdint>

class QComboBox;

// 0 fills the combo, 1 shows the class of a scale figure, 2 sets the figure from the combo's
// choice, 3 returns the class name of a figure.
QString Select_Display_Class(uint8_t operation, float& scaleFigure, QComboBox* combo);
