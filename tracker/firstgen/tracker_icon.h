#pragma once
// The vehicle icon chooser: the icon a vehicle is drawn with, its event icon, and the
// input event (ignition 1, sensor 1 4, sensor 2 8) that switches to the event icon.
// In through DialogValue2 (icon), DialogValue3 (event icon) and DialogValue (event); after
// OK the same slots hold the choice, otherwise DialogValue2 holds 99999.

#include <QDialog>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

// Picks a symbol starting from current: the chosen code, or 99999 when cancelled.
using IconPicker = std::function<std::int32_t(QWidget* owner, std::int32_t current)>;
// The waypoint dialog's symbol choice.
IconPicker Waypoint_Dialog_Icon_Picker();

class tracker_icon : public QDialog {
 public:
  explicit tracker_icon(QWidget* owner, IconPicker picker = Waypoint_Dialog_Icon_Picker());

  // The Change... button of index 0 (icon) or 1 (event icon).
  void Change_Icon(int index);
  void OK();

  std::int32_t Icon[2] = {7, 89};
  std::int16_t Event = 1;

  QLabel* Image1[2] = {};           // the icon and the event icon
  QPushButton* Command1[2] = {};    // Change...: the icon, the event icon
  QRadioButton* Option1[4] = {};    // the event: 0 ignition, 2 sensor 1, 3 sensor 2; 1 is not used
  QPushButton* Command2 = nullptr;  // OK

 private:
  void showIcon(int index);
  IconPicker picker_;
};

// Opens the chooser modally over owner with the caller's values; true with the new ones
// when the user pressed OK (the values are left alone otherwise).
bool Choose_Vehicle_Icons(QWidget* owner, std::int16_t& icon, std::int16_t& eventIcon, std::int16_t& event,
                          IconPicker picker = Waypoint_Dialog_Icon_Picker());
