#pragma once
// The program-wide values the file tests start from, whatever an earlier test left: an empty
// store, the English texts, WGS 84 in decimal degrees on no grid, no batch conversion and a
// map free to move.

#include "core/library.h"
#include "core/program_state.h"
#include "core/store_fixture.h"
#include "core/variables.h"
#include "lang/texts.h"

#include <QString>

inline void Reset_File_State(const QString& home, const QString& tempMapPath) {
  Reset_Store();
  Load_English_Texts();
  qputenv("QLR_HOME", home.toUtf8());
  TempMapPath = tempMapPath;
  CurrentDatum = 217;
  qlrlib::LoadSystemVars(0, 217);
  MaxDatumIndex = qlrlib::GetNumMaxParameters(0);
  MaxGridIndex = qlrlib::GetNumMaxParameters(2);
  CurrentEllipsoid = qlrlib::GetEllipsoidParameters(255, &SemiMajorAxis, &InverseFlattening);
  CoordinateFormat = "dd.ddddd";
  CurrentGrid = 0;
  BatchConversionMode = 0;
  BatchConversionAnswer = 0;
  MapLockParameters = 0;
}
