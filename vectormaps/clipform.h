#pragma once
// The clipping tool `Clipform`: the rectangle and the subdivisions the rectangular clipping
// cuts the data into.

#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

class Clipform : public QDialog {
 public:
  explicit Clipform(QWidget* parent = nullptr);
  QLineEdit* Text1;  // west
  QLineEdit* Text2;  // south
  QLineEdit* Text3;  // east
  QLineEdit* Text4;  // north
  QLineEdit* Text5;  // horizontal subdivisions (rows)
  QLineEdit* Text6;  // vertical subdivisions (columns)
  QCheckBox* Check1;  // "Create Yellow Background Maps" (bit 1 of DialogStyle)
  QCheckBox* Check2;  // "Create Green Map Borders" (bit 2)
  QCheckBox* Check3;  // "Clip only selected data" (bit 8)
  QPushButton* Command1;  // "Clip Map"
  QPushButton* Command2;  // "Exit"

  // DialogValue2 1, the subdivisions in DialogReal and the rectangle in ClipRectangle;
  // message 46 or 45 keeps the window open.
  void Command1_Click();
  void Command2_Click();
};

// Shows the tool modally, through the dialogs in use.
void Show_Clipform();
