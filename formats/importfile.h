#pragma once
// The data import window: asks in which datum and coordinate system the numbers of a
// foreign file are. Set up and answered through the dialog slots (DialogShort the layout
// mode, DialogSingle the grid mask, DialogText the information, DialogText3 the attribute
// file, "9999" = no local grid). Answers: DialogValue2 the datum (99999 for Cancel),
// DialogShort the grid (-1 geographic, 0..14), DialogText the zone text. This build offers
// the coordinate panel alone (modes 2 and 3).

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class importfile : public QDialog {
 public:
  explicit importfile(QWidget* parent = nullptr);
  QLabel* Label12;
  QComboBox* Combo1;    // datums, item data the datum number
  QListWidget* List2;   // grids, item data the grid number
  QLineEdit* Text3;     // zone
  QPushButton* Command1;
  QPushButton* Command3;

  void Command1_Click();
  void Command3_Click();

 private:
  void gridChosen();
};

// Shows the window modally with the slots as set up; tests may put their own runner here
// (it gets the window, already loaded, and answers by its controls).
using ImportWindowRunner = std::function<void(importfile& window)>;
void Set_Import_Window_Runner(ImportWindowRunner runner);
void Show_Import_Window();
