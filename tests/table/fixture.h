#pragma once
// Data and settings at known values for the data table, in an offscreen application.

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

#include "support/absent_map.h"
#include "support/absent_window.h"
#include "support/fake_editing_window.h"
#include "table/table_state.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

struct TestPoint {
  double lat, lon;
  float altitude = 0;
  std::int32_t time = 0;
};

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override;

 public:
  // Points appended with the owner given (tracklogs before routes, as the data keeps them);
  // a tracklog owner also gets a header named `name` in its own slot.
  void Add_Points(std::int32_t owner, const std::vector<TestPoint>& points, const QString& name = QString());
  void Add_Waypoint(double lat, double lon, const QString& name = QStringLiteral("W"));
  // The cells of a grid row, up to the last non-empty one.
  static QStringList Row_Cells(const FlexGridModel& g, std::int32_t row);
  TableSheet sheet;
  // The sheet's commands reach the editing, without a main window.
  AbsentWindow window;
  AbsentMap map;
  FakeEditingWindow editing;
};
