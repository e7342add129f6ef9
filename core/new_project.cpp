/*
 * Returns the program to an empty document and empties the temporary folder. Clear_All_Data resets
 * the shared globals and tells the window through Main_Window(), which must be installed. The
 * order matters: when the library call fails, the data are already cleared, but the text styles
 * and the temporary folder stay as they were.
 */
#include "core/new_project.h"

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/recorded_drawings.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/variables.h"
#include "core/status_panels.h"
#include "core/main_window.h"
#include "lang/messages.h"

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

bool Empty_Temp_Folder() {
  if (TempFolder.isEmpty()) return true;  // never the current folder
  QDir dir(TempFolder);
  // A linked folder is refused, so nothing is deleted at the link's target. cleanPath removes a
  // trailing slash, which would make the check see the target instead of the link.
  if (!dir.exists() || QFileInfo(QDir::cleanPath(TempFolder)).isSymLink()) return false;
  bool ok = true;
  // Subfolders are not listed and therefore stay.
  const auto entries = dir.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& fi : entries) {
    if (fi.fileName() == QLatin1String("instance.lock") || fi.isHidden()) continue;
    // The call stands before "&& ok", so one failure is remembered while the remaining files are
    // still deleted.
    ok = ::unlink(QFile::encodeName(fi.absoluteFilePath()).constData()) == 0 && ok;
  }
  return ok;
}

void Clear_All_Data() {
  WaypointCount = PointCount = SelectedPointCount = SelectedWaypointCount = TrackCount = 0;
  VisibleWaypointCount = VisiblePointCount = 0;
  CurrentFileName.clear();
  Main_Window().Set_Caption(Product_Title());
  // The catalog outlives the document, so its panel goes only when the catalog is empty.
  if (CatalogCount == 0) Status_Panels().Set_Panel_Visible(3, false);
  WaypointListChanged = -1;
  TrackListChanged = -1;
  DataModified = 0;
  ImageCalibration.fill(0);
  VectorMapName.clear();
  if (!MapLockParameters) MapZoomToShow = MapZoomToHide = 0;
  Main_Window().Enable_Image_Tools(false);
  // Deleted while its handle is still known; after the zeroing nothing here could name it.
  if (CachedMetafile != 0) {
    Recorded_Drawings().Delete_Metafile(CachedMetafile);
    CachedMetafile = 0;
  }
  ImageCount = CurrentImage = CalibrationImage = 0;
  Main_Window().Show_Insert_Image_Menu();
  Reset_Image_Arrays(13);
  Reset_Data_Arrays();
  Clear_Undo();

  MapBackColor = 0xFFFFFF;
  TrackColourTable[8] = 5;
  Main_Window().Set_Back_Colour(MapBackColor);
  GridColor = 0;
  GridFontName = DefaultFontName;
  GridFontSize = 8;
  DarkBackground = 0;
  try {
    qlrlib::LoadSystemVars(7, 0);
  } catch (const qlrlib::LibraryError&) {
    return;  // an error ends the routine at its step
  }

  // Styles are numbered from 1, hence five entries for four styles. Styles above 4 are kept.
  if (WaypointStyles.size() < 5) WaypointStyles.resize(5);
  for (std::int16_t n = 1; n <= 4; ++n) Default_Text_Style(n, WaypointStyles[size_t(n)]);
  if (WaypointStyleCount < 4) WaypointStyleCount = 4;
  Empty_Temp_Folder();
}
