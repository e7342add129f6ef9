#pragma once
// The hover-tip settings window: one check box per bit of HoverTipFlags. Every click
// changes the bit at once; OK only closes.

#include <QDialog>
#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;

class confdica : public QDialog {
  Q_OBJECT

 public:
  explicit confdica(QWidget* owner = nullptr);

  void Check1_Click(int index);

  // Box i is bit i of HoverTipFlags, box 0 "Show Properties" switches the others; boxes
  // 0, 1..16 and 22..28, the other slots stay null.
  std::vector<QCheckBox*> Check1;
  QGroupBox* WaypointFrame = nullptr;
  QGroupBox* TrackFrame = nullptr;
  QPushButton* Command1 = nullptr;  // OK
};

// Shows the window modally and returns when it closes.
void Show_Hover_Tip_Settings(QWidget* owner);
