#pragma once
// The native data file's tests: the file state over a folder of the test's own, no main
// window, recorded boxes, and the parts their documents share.

#include "file_state.h"

#include "files/native_file.h"
#include "platform/app/dialogs.h"
#include "support/absent_window.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class NativeTest : public testing::Test {
 protected:
  AbsentWindow window_;  // no main window: the readers' progress goes nowhere
  void SetUp() override { Reset_File_State(dir.path(), dir.filePath("tmp_map")); }
  void TearDown() override { qunsetenv("QLR_HOME"); }
  QTemporaryDir dir;
  ScriptedDialogs dialogs;
  ScopedDialogs scoped{dialogs};
};

// Two tracks, the first styled and named, the second's name padded; a route of two stops with
// a long name, a display and a comment with a comma; one image sheet (its working copy is the
// caller's).
inline void Add_Tracks_Route_And_Sheet() {
  Add_Track(3, -20);
  Add_Track(2, -21);
  TrackStyle[1] = 18;
  TrackColour[1] = 255;
  TrackDisplayLimit[1] = 2.5f;
  TrackName[1] = "Morning walk";
  TrackName[2] = " padded ";
  Add_Route(2, "To camp");
  RouteStops[1].Name = "Fourteen chars";
  RouteStops[2].Display = 300;
  RouteStops[2].Comment = "end, of route";
  ImageCount = 1;
  ImageFileName[1] = QString("Sheet 1") + QChar(0) + "sheet1.png";
  ImageWest[1] = -46.7f;
  ImageNorth[1] = -23.4f;
  ImageWidth[1] = 0.2f;
  ImageHeight[1] = 0.2f;
}

// Header values other than the defaults: fonts, the vector map, the background, UTM and the
// true grid.
inline void Set_Own_Header_Look() {
  GridFontName = "DejaVu Sans";
  LabelFontName = "DejaVu Serif";
  VectorMapName = "Blue River";
  MapBackColor = 0x123456;
  CoordinateFormat = "UTM";
  TrueGridOption = -1;
}
