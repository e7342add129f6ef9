#pragma once
// The date range window: selects the track and route segments and the waypoints whose times
// lie inside, or outside, a range of local dates and times, and shows them on the map.

#include <QDialog>
#include <cstdint>

#include "core/dates.h"

class QDateEdit;
class QTimeEdit;
class QRadioButton;
class QPushButton;

// Replaces the selection: a segment (point i-1 to i of one track or route) when both its
// times are inside [start, end] (outside false) or at least one is not (outside true); a
// waypoint by its own time. A zero time is outside every range after the epoch.
void Select_By_Date(GpsSeconds start, GpsSeconds end, bool outside);

class DateFilterWindow : public QDialog {
 public:
  explicit DateFilterWindow(QWidget* owner);

  void Preset_Date_Range();
  void Command1_Click();  // Select

  QDateEdit* DTPicker1[2];     // the first and last date
  QTimeEdit* DTPicker2[2];     // the time on the first and on the last date
  QRadioButton* Option1[2];    // 0 selects the data outside the range, 1 inside it
  QPushButton* Command1;       // Select
  QPushButton* Command2;       // Exit
};

void Show_Date_Filter_Window();
