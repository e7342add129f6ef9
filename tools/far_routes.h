#pragma once
// Selects the waypoints farther than a distance from every route, or those outside the
// routes' widened bounding box. The waypoint list keeps its order.

#include <QDialog>
#include <QString>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class FarFromRoutes {
 public:
  enum class Data { Ready, NoWaypoints, NoRoutes, Neither };
  // Drops the waypoint selection and tells whether there are routes and waypoints.
  static Data Load();
  // The distance in kilometres from the box text; the text is cut to three characters and
  // capped (125 mi, 200 km), the unit following ImperialUnits.
  static std::int32_t Read_Distance(QString& text);
  // Selects the far waypoints (or with boxOnly those outside the widened box) for the
  // distance text, which is written back as read. The number selected.
  static std::int32_t Select(QString& text, bool boxOnly);
};

class Macro : public QDialog {
  Q_OBJECT
 public:
  explicit Macro(QWidget* parent = nullptr);
  void Run_Select();  // Command1

  QLabel* Label1 = nullptr;        // the distance's caption, with the unit
  QComboBox* Combo1 = nullptr;     // the distance from the routes
  QCheckBox* Check1 = nullptr;     // only the waypoints outside the routes' widened box
  QLabel* Label2 = nullptr;        // the number selected, or what is missing
  QLabel* Label3 = nullptr;        // the number not selected, or what is missing
  QPushButton* Command1 = nullptr; // Select
  QPushButton* Command2 = nullptr; // Exit
};

void Show_Far_From_Routes(QWidget* owner);
