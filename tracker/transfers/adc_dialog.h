#pragma once
// The calibration window of one analogue input: two readings with the value to show for
// each, and a unit; stored program-side only, never sent to the unit.

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

// A number as the calibration texts hold it: "." as separator, no leading zero under 1.
QString Adc_Invariant_Number(double value);

class tracker2_adc : public QDialog {
 public:
  // Edits the input DialogValue (0 or 1).
  explicit tracker2_adc(QWidget* parent = nullptr);
  void Fill_Default_Values();
  // False, nothing stored and the window open, when a number box does not read.
  bool Register_Values();

  int input = 0;
  std::array<QLabel*, 2> Label1{}, Label2{};  // "For the value..." and "show..." of each reading
  QLabel* Label3 = nullptr;                     // "Unit"
  // The first reading and the value shown for it, the second reading and its value, the unit.
  std::array<QLineEdit*, 5> Text1{};
  QPushButton* Command1 = nullptr;  // OK: stores the calibration
  QPushButton* Command2 = nullptr;  // Default
  QPushButton* Command3 = nullptr;  // Cancel
};
