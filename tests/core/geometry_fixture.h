/*
 * Keeps the program's globals and the library's system variables in step: the helpers write a
 * datum to variable 0 and a grid to variable 10 along with the matching globals, and a derived
 * fixture must run the base SetUp before its own changes.
 */
#pragma once
// A WGS 84 geographic display over the real libqlrmain.so, put back after each test.

#include "core/library.h"
#include "core/variables.h"

#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>

class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QLR_LIBRARY_DIR", QLR_BIN_DIR, 1);
    format_ = CoordinateFormat;
    grid_ = CurrentGrid;
    a_ = SemiMajorAxis;
    invF_ = InverseFlattening;
    useDatum(217, 6378137.0, 298.257223563);
    useGrid(0);
    CoordinateFormat = QStringLiteral("dd.ddddd");
  }
  void TearDown() override {
    CoordinateFormat = format_;
    CurrentGrid = grid_;
    SemiMajorAxis = a_;
    InverseFlattening = invF_;
    // The library's values were never saved, so they return to datum 217 and grid 0, not to grid_.
    qlrlib::LoadSystemVars(0, 217);
    qlrlib::LoadSystemVars(10, 0);
  }
  static void useDatum(int datum, double a, double inverseFlattening) {
    qlrlib::LoadSystemVars(0, datum);
    SemiMajorAxis = a;
    InverseFlattening = inverseFlattening;
  }
  static void useGrid(int grid) {
    CurrentGrid = std::int16_t(grid);
    qlrlib::LoadSystemVars(10, grid);
  }

 private:
  QString format_;
  std::int16_t grid_ = 0;
  double a_ = 0, invF_ = 0;
};
