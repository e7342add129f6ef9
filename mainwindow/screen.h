#pragma once
// Screen routines shared by the main window and the dialogs.

#include <QString>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// Opens the waypoint dialog with the caption of the task (mode 0 new, 1 change, 2 select by
// symbol, 3 edit, 4 edit route point, 5 default waypoint; any other mode keeps its caption).
void Open_Waypoint_Dialog(uint8_t mode);
// Opens the track dialog on the track or route of the point.
void Open_Track_Dialog(int32_t point);

// Captions of the two coordinate axes in the current format; true for a grid format.
bool Set_Coordinate_Captions(QLabel* northLabel, QLabel* eastLabel);
QString Get_Axis_Caption(bool north);

// The waypoint chooser of dialogs: 0 fills the combo with names (or comments, when the box
// is checked), 1 takes the chosen waypoint's position into DialogReal and the three text
// boxes, 2 writes the prompt, 3 takes the position only.
void Fill_Waypoint_Combo(uint8_t operation, QWidget* form, QComboBox* combo, QCheckBox* comments,
                         QLineEdit* zoneBox, QLineEdit* northBox, QLineEdit* eastBox);

// Switches the four toolbars and the top-level menus on or off (long operations, tool windows).
void Enable_Main_Window(bool enabled);

// Moves the view: 0 west, 1 east, 2 north, 3 south by a step; 4/5 north/south by a third;
// 6..9 by the whole view. A move whose centre would leave the world is dropped.
void Pan_View(uint8_t direction, bool& redraw);

// Display classes: 0 fills the combo, 1 shows the class of a scale figure, 2 sets the figure
// from the combo's choice, 3 returns the class name of a figure.
QString Select_Display_Class(uint8_t operation, float& scaleFigure, QComboBox* combo);
