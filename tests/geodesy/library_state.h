#pragma once
// Saves and restores the library's process-wide state around each test, so that tests
// run in any order and in one process.

#include "geodesy/datum_table.h"
#include "geodesy/internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

class LibraryStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sys_ = qlrgeo::g_sys;
    std::copy(std::begin(qlrgeo::g_datums), std::end(qlrgeo::g_datums), datums_);
    std::copy(std::begin(qlrgeo::g_ellipsoids), std::end(qlrgeo::g_ellipsoids), ellipsoids_);
  }
  void TearDown() override {
    qlrgeo::g_sys = sys_;
    std::copy(std::begin(datums_), std::end(datums_), qlrgeo::g_datums);
    std::copy(std::begin(ellipsoids_), std::end(ellipsoids_), qlrgeo::g_ellipsoids);
  }

 private:
  qlrgeo::SystemVariables sys_;
  qlrgeo::DatumRecord datums_[qlrgeo::kDatumCount];
  qlrgeo::Ellipsoid ellipsoids_[qlrgeo::kEllipsoidCount];
};
