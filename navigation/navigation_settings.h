#pragma once
// The navigation settings window: the live track register, orientation, simulation speed,
// autosave, the live KML view, the vessel picture and the street look-up distance. Every
// control applies its setting at once; OK applies the register (mode and interval).

#include <QDialog>
#include <array>
#include <cstdint>

#include "core/windows.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class navigation : public QDialog {
  Q_OBJECT
 public:
  explicit navigation(QWidget* owner = nullptr);

  QCheckBox* Check1 = nullptr;  // register on
  std::array<QRadioButton*, 3> Option1{};  // resolution, time, distance
  QComboBox* Combo1 = nullptr;  // interval
  QLabel* Label1 = nullptr;     // interval unit
  QComboBox* Combo3 = nullptr;  // point limit
  std::array<QRadioButton*, 3> Option2{};  // orientation
  QCheckBox* Check3 = nullptr;  // autoload
  std::array<QRadioButton*, 3> Option3{};  // simulation speed
  QComboBox* Combo2 = nullptr;  // autosave minutes
  QPushButton* Command3 = nullptr;  // autosave file
  QLabel* Label2 = nullptr;     // the autosave file
  QCheckBox* Check2 = nullptr;  // barometric
  QCheckBox* Check4 = nullptr;  // arrange windows
  QCheckBox* Check7 = nullptr;  // arrange the live view
  QCheckBox* Check5 = nullptr;  // nautical
  QComboBox* Combo4 = nullptr;  // live KML refresh
  QLineEdit* Text1 = nullptr;   // tilt
  QLineEdit* Text2 = nullptr;   // heading
  QCheckBox* Check6 = nullptr;  // lock zoom
  QCheckBox* Check8 = nullptr;  // aeronautical
  std::array<QRadioButton*, 5> Option4{};  // vessel
  QComboBox* Combo5 = nullptr;  // address distance
  QPushButton* Command2 = nullptr;  // "Main"
  QPushButton* Command1 = nullptr;  // OK

  std::uint8_t FormMode = 0;
  std::int32_t FormInterval = 0;

  void Command1_Click();
  void Choose_Autosave_File(const QString& name);
  void Fill_Interval_Lists();

 private:
  void Check1_Click();
  void Show_Autosave_File();
  bool loading_ = true;
};

// The list of autosave minutes and the address distances as the window offers them.
QStringList Autosave_Minutes_List();

// The navigation settings, a modeless window raised when already open.
void Show_navigation(Show mode);
