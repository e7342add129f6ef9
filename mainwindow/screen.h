#pragma once
// Screen routines shared by the main window and the dialogs.

#include <QString>
#include <cstdint>

class QComboBox;
class QLabel;

// Captions of the two coordinate axes in the current format; true for a grid format.
bool Set_Coordinate_Captions(QLabel* northLabel, QLabel* eastLabel);
QString Get_Axis_Caption(bool north);

// Switches the four toolbars and the top-level menus on or off (long operations, tool windows).
void Enable_Main_Window(bool enabled);

// Moves the view: 0 west, 1 east, 2 north, 3 south by a step; 4/5 north/south by a third;
// 6..9 by the whole view. A move whose centre would leave the world is dropped.
void Pan_View(uint8_t direction, bool& redraw);

// Display classes: 0 fills the combo, 1 shows the class of a scale figure, 2 sets the figure
// from the combo's choice, 3 returns the class name of a figure.
QString Select_Display_Class(uint8_t operation, float& scaleFigure, QComboBox* combo);
