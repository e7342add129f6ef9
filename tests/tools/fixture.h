#pragma once
// Data and settings at known values for the tool windows, in an offscreen application.

#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>
#include <vector>

#include "support/absent_map_tools.h"
#include "support/absent_map.h"
#include "support/absent_window.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class ToolsTest : public ::testing::Test {
 protected:
  // No main window around the map.
  AbsentMap map_;
  void SetUp() override;

 public:
  // A tracklog (header made) or a route at the (lat, lon) positions; route points go last.
  void Add_Track(const std::vector<std::pair<double, double>>& positions);
  void Add_Route(const std::vector<std::pair<double, double>>& positions);
  void Add_Waypoint(double lat, double lon, const QString& name = QString());
  // Selects every point of the points' owner from the given point on.
  void Select_Points(const std::vector<int>& points);

  // The tool windows open without a main window.
  AbsentWindow window;
  AbsentMapTools mapTools;
};
