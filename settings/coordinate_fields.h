#pragma once
// The coordinate fields of dialogs, which follow the coordinate format of the settings: the
// captions of the two axes and the waypoint chooser.

#include <QString>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// Captions of the two coordinate axes in the current format; true for a grid format.
bool Set_Coordinate_Captions(QLabel* northLabel, QLabel* eastLabel);
QString Get_Axis_Caption(bool north);

// The waypoint chooser of dialogs: 0 fills the combo with names (or comments, when the box
// is checked), 1 takes the chosen waypoint's position (latitude, longitude) into position and
// the three text boxes, 2 writes the prompt, 3 takes the position only.
void Fill_Waypoint_Combo(uint8_t operation, QWidget* form, QComboBox* combo, QCheckBox* comments,
                         QLineEdit* zoneBox, QLineEdit* northBox, QLineEdit* eastBox,
                         std::array<double, 2>& position);
