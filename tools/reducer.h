#pragma once
// The tracklog reducer: thins the tracklogs that hold a selected point by direction change
// or by distance, turns them into routes, or cuts the long ones into pieces. Every method
// has a preview that runs the same computation without touching the data.

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TrackReducer {
 public:
  enum Method { Resolution = 0, DistanceInterval = 1, CreateRoute = 2, Cut = 3 };

  // Lists the tracklogs holding a selected point (route points are passed over) by their
  // first points, in ascending track number, and empties the selection. The list size.
  std::int32_t Build_List();
  const std::vector<std::int32_t>& First_Points() const { return firstPoints_; }

  // The value list and default text of a method, and the two lines that explain it.
  static QStringList Values(int method);
  static QString Default_Value(int method);
  static QString Value_Meaning(int method);

  // Runs a method with the value typed; ok = false previews. False when the value is out of
  // range: nothing changes then, the report included. After an OK run of methods 0 to 2
  // with reselect, the source tracklogs are selected again.
  bool Run(int method, const QString& valueText, bool ok, bool reselect);

  QString Report() const { return report_; }
  std::int64_t Kept_Count() const { return kept_; }
  std::int64_t Input_Total() const { return total_; }
  std::int64_t Cut_Count() const { return cuts_; }
  // The value a run of methods 0 to 2 ended with (ten times the typed one for 0 and 1), and
  // whether a route run lowered it to a tracklog's segment count.
  double Reduction_Value() const { return value_; }
  bool Value_Lowered() const { return lowered_; }

 private:
  bool Reduce_Tracks(int method, const QString& valueText, bool ok, bool reselect);
  bool Cut_Long_Tracks(const QString& valueText, bool ok);

  std::vector<std::int32_t> firstPoints_;
  QString report_;
  std::int64_t kept_ = 0, total_ = 0, cuts_ = 0;
  double value_ = 0;
  bool lowered_ = false;
};

class Reduzir : public QDialog {
  Q_OBJECT
 public:
  explicit Reduzir(QWidget* parent = nullptr);
  void Fill_Reduction_Values();
  int Method() const;
  void Preview();  // Command3
  void Reduce();   // Command1, then the dialog closes

  TrackReducer model;
  QGroupBox* Frame1 = nullptr;              // "Choose the Method of Reduction"
  std::array<QRadioButton*, 4> Option1{};  // the method, as TrackReducer::Method
  QComboBox* Combo1 = nullptr;              // the method's value
  QLabel* Label2 = nullptr;                 // what the value means
  QCheckBox* Check1 = nullptr;              // the tracklogs selected again on exit (methods 0 to 2)
  QLabel* Label1 = nullptr;                 // the tracklogs found, then the report of a run
  QPushButton* Command3 = nullptr;          // Preview
  QPushButton* Command1 = nullptr;          // Reduce
  QPushButton* Command2 = nullptr;          // Cancel

 private:
  void Run(bool ok);
};

// Opens the reducer modally over the owner.
void Show_Reducer(QWidget* owner);
