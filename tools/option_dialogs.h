#pragma once
// The option dialogs of the repeated-waypoint tool, the repeated-tracklog selection and the
// tracklog union. The first two hand their choice back through the dialog slots
// (DialogValue2 -9999 or 0 when cancelled), the union one through its two settings.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The shared distance list: "Exactly" (0), then metres, or yards with imperial units.
QStringList Option_Distances();
QString Option_Default_Distance();  // "30" yd or "20" m
// "< m >", or without blanks "<m>".
QString Option_Unit_Label(bool spaced);
// The first four characters read as a number, made positive; no number reads 0.
double Option_Distance(const QString& text);
// The same in whole metres (halves to even, yards converted and rounded again).
std::int32_t Option_Distance_Metres(const QString& text);

class RepeatedWaypointOptions {
 public:
  static constexpr int kActions[6] = {2, 4, 8, 16, 32, 64};
  void Load();
  void Choose_Action(int index);
  std::int32_t Flags() const { return flags_; }
  // OK: the slots get the action's value and the ticked text bits (1, 128, 256).
  void OK(const QString& distanceText, bool sixLetters, const QString& initials, bool lower, bool upper, bool accents);
  void Cancel();

 private:
  std::int32_t flags_ = 0;
};

class RepeatedTrackOptions {
 public:
  void Load();
  void Choose_Mode(int mode) { mode_ = mode; }  // 1 whole tracklogs, 2 segments
  int Mode() const { return mode_; }
  void OK(const QString& distanceText);
  void Cancel();

 private:
  int mode_ = 0;
};

struct TrackUnionOptions {
  static QString Shown_Distance();            // the stored distance, or "Exactly" for 0
  static std::array<bool, 3> Shown_Flags();   // same name, style, colour
  static void OK(const QString& distanceText, bool name, bool style, bool colour);
};

class Repetidos : public QDialog {
  Q_OBJECT
 public:
  explicit Repetidos(QWidget* parent = nullptr);
  void Choose_Action(int index);
  void Press_OK();
  void Press_Cancel();

  RepeatedWaypointOptions model;
  QGroupBox* Frame1 = nullptr;              // "Selection or Modification of Waypoints"
  std::array<QRadioButton*, 6> Option1{};  // the action, as kActions: none, select or modify by name, ...
  QComboBox* Combo1 = nullptr;              // the distance for the close waypoints
  QLabel* Label1 = nullptr;                 // the distance's unit
  std::array<QRadioButton*, 2> Option2{};  // names of 6 or 10 letters
  QLineEdit* Text1 = nullptr;               // the initials of the indexed names
  std::array<QCheckBox*, 3> Check2{};      // the texts to lower case, to upper case, without accents
  QPushButton* Command1 = nullptr;          // OK
  QPushButton* Command2 = nullptr;          // Cancel
};

class Repetidas : public QDialog {
  Q_OBJECT
 public:
  explicit Repetidas(QWidget* parent = nullptr);
  void Press_OK();
  void Press_Cancel();

  RepeatedTrackOptions model;
  std::array<QRadioButton*, 2> Option1{};  // whole tracklogs (fast) or segments (slow)
  QComboBox* Combo1 = nullptr;              // the distance
  QLabel* Label1 = nullptr;                 // the distance's unit
  QPushButton* Command1 = nullptr;          // OK
  QPushButton* Command2 = nullptr;          // Cancel
};

class TrackUnion : public QDialog {
  Q_OBJECT
 public:
  explicit TrackUnion(QWidget* parent = nullptr);
  void Press_OK();

  QGroupBox* Frame1 = nullptr;          // "Distance of Union"
  QLabel* Label2 = nullptr;             // its caption
  QComboBox* Combo1 = nullptr;          // the distance between the ends
  QLabel* Label1 = nullptr;             // the distance's unit
  QGroupBox* Frame2 = nullptr;          // "Unite Tracklogs..."
  std::array<QCheckBox*, 3> Check1{};  // with the same name, style, colour
  QPushButton* Command1 = nullptr;      // OK
  QPushButton* Command2 = nullptr;      // Cancel
};

void Show_Repeated_Waypoint_Options(QWidget* owner);
void Show_Repeated_Track_Options(QWidget* owner);
void Show_Track_Union_Options(QWidget* owner);
