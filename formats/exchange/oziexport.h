#pragma once
// The export options window: which kinds of data an OziExplorer (mode 0) or Magellan
// (mode 1) export writes. It offers only the kinds the data hold.

#include "formats/export_options.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QPushButton;

class oziexport : public QDialog {
 public:
  // The mode is DialogValue3; OK leaves the mask in DialogValue2, Cancel 0, the title-bar
  // close what the caller set.
  explicit oziexport(QWidget* owner = nullptr);
  std::array<QCheckBox*, 5> Check1{};  // the kinds, bits 1 to 16 of the mask in this order
  QPushButton* Command1;                // OK
  QPushButton* Command2;                // Cancel

 private:
  void Form_Load();
  void Check1_Click(int index);
};

// Shows the window over the main window in the mode and returns the mask (DialogValue2).
ExportChoiceMask Show_Export_Options(std::int32_t mode);
