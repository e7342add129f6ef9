#pragma once
// The chooser of the printed data lists: which waypoints (none, all or a range of indices)
// and which tracklogs and routes (none, all or one). It answers through DialogValue and
// DialogValue2 (first and last waypoint, 0 for none) and the two DialogReal slots (first and
// last track or route point, 0 in the first for none).

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class printdata : public QDialog {
 public:
  explicit printdata(QWidget* owner);

  // Renumbers the point owners (tracklogs from 1, routes from 2500001) and fills Combo1.
  void Preenche_Combo();
  void Read_Waypoint_Range();
  void Enable_Waypoint_Choice(bool enabled);
  void Enable_Track_Choice(bool enabled);

  void Option2_Click(int index);
  void Option1_Click(int index);
  void Combo1_Click();
  void command3_Click();  // OK
  void Command2_Click();  // Cancel
  void Command1_Click();  // Printer...

  QGroupBox* Frame1;           // the waypoints
  QGroupBox* Frame2;           // the tracklogs and routes
  QRadioButton* Option2[3];    // waypoints: none, all, a range
  QRadioButton* Option1[3];    // tracklogs and routes: none, all, one
  QLineEdit *Text1, *Text2;    // the range's first and last waypoint
  QLabel* Label1;              // between the two
  QComboBox* Combo1;           // the one tracklog or route
  QPushButton *command3, *Command2, *Command1;  // OK, Cancel, Printer...

 protected:
  void reject() override { Command2_Click(); }

 private:
  bool loading_ = true;
};

// Shows the chooser modally over the active window, through the dialogs in use.
void Show_Printdata();
