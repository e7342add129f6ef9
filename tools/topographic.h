#pragma once
// The topographic parameters dialog: the origin of the topographic plane (typed in the
// current coordinate format or taken from a waypoint) and the altitude to reduce to. In:
// DialogValue 0 for the full dialog, anything else for the altitude part only; DialogSingle
// the proposed average altitude in metres; DialogReal the proposed origin (lat, lon). Out:
// DialogValue 1 own altitudes, 0 the one average altitude in DialogSingle (metres), 999
// cancelled; DialogReal the origin.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TopographicDialog : public QDialog {
 public:
  explicit TopographicDialog(QWidget* owner);

  void command1_Click();  // OK
  void Command2_Click();  // Cancel

  QGroupBox* Frame1;
  QGroupBox* Frame2;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
  QLineEdit *Text1, *Text2, *Text3, *Text4;  // latitude, longitude, altitude, zone
  QCheckBox* Check1;
  QComboBox* Combo1;
  QRadioButton* Option1[2];
  QPushButton* command1;
  QPushButton* Command2;

 protected:
  void reject() override { Command2_Click(); }

 private:
  void parseOrigin(bool latitude, bool longitude);
  bool feet_ = false;
};

void Show_Topographic_Dialog();
