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

  QGroupBox* Frame1;         // "Landmark of Origin" (hidden for the altitude part only)
  QGroupBox* Frame2;         // the altitudes
  QLabel* Label1;            // "Zone"
  QLabel* Label2;            // the latitude's (northing's) caption
  QLabel* Label3;            // the longitude's (easting's) caption
  QLabel* Label4;            // "Average Altitude"
  QLabel* Label5;            // the altitude unit
  QLineEdit* Text1;          // the origin's latitude (northing)
  QLineEdit* Text2;          // the origin's longitude (easting)
  QLineEdit* Text3;          // the average altitude
  QLineEdit* Text4;          // the origin's zone
  QCheckBox* Check1;         // the waypoint chooser lists comments instead of names
  QComboBox* Combo1;         // the waypoint taken as the origin
  QRadioButton* Option1[2];  // the trackpoints' own altitudes, or one average altitude
  QPushButton* command1;     // OK
  QPushButton* Command2;     // Cancel

 protected:
  void reject() override { Command2_Click(); }

 private:
  void parseOrigin(bool latitude, bool longitude);
  bool feet_ = false;
};

void Show_Topographic_Dialog();
