/*
 * Brings the program's global state to a known start and then opens the main window. Start_Program
 * works down one fixed order: view and batch flags, interrupted saves, empty data arrays,
 * language, settings, window. Stored_Language_Choice supplies the language byte for it from the
 * stored settings.
 */
#include "settings/startup.h"

#include "core/data.h"
#include "core/dates.h"
#include "core/library.h"
#include "core/platform_routines.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/variables.h"
#include "core/main_window.h"
#include "platform/atomic_file.h"
#include "lang/texts.h"
#include "platform/app/registry.h"
#include "platform/vb.h"
#include "settings/store.h"

#include <QLocale>
#include <cmath>

std::uint8_t Stored_Language_Choice() {
  const double v = vb::Val(GetSetting(QStringLiteral("Quillorant"), QStringLiteral("Startup"),
                                      QStringLiteral("Current_Language"), QStringLiteral("0")));
  std::int32_t n = 0;
  // CLng makes the number whole and fails on one too large for 32 bits, so 300 and 1e12 both give
  // 0.
  if (!vb::CLng(v, n) || n < 0 || n > 255) return 0;
  return std::uint8_t(n);
}

void Start_Program() {
  WindowsVersion = GetWindowsVersion();
  ViewRotated = 0;
  qlrlib::LoadSystemVars(3, 0);  // north up
  SymbolSize = 16;
  BatchConversionMode = 0;
  BatchConversionAnswer = 0;
  Probe_Date_Order(QLocale::system(), DayBeforeMonth, YearFirst);
  // Sets of files whose save a stop cut between its renames are completed before anything
  // reads them.
  SetSaveRecords = Program_Folder() + QStringLiteral("/saving");
  Complete_Recorded_Saves();

  TempMapPath.clear();
  WaypointCount = PointCount = TrackCount = 0;
  SelectedWaypointCount = SelectedPointCount = VisibleWaypointCount = VisiblePointCount = 0;
  VectorMapName.clear();
  ImageModifyMode = 0;
  ImageCount = CurrentImage = 0;
  ImageFileName.assign(11, QString());
  Reset_Image_Arrays(10);
  VisiblePoints.assign(1001, 0);
  Reset_Data_Arrays();
  CatalogCount = 0;
  Reset_Catalog_Arrays();
  Clear_Undo();

  // The language comes before Load_Settings because default unit names there are taken from the
  // loaded text table.
  CurrentLanguage = Stored_Language_Choice();
  Load_Language();
  Load_Settings();
  if (WaypointStyleCount == 0) Create_Default_Styles();
  Main_Window().Open();
}
