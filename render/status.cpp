// Status read-outs of the map (format, datum, counts) and the View-menu layer switches.

#include "core/image_values.h"
#include "core/data.h"
#include "core/extents.h"
#include "core/gridzones.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/long_operation.h"
#include "core/status_panels.h"
#include "core/read_outs.h"
#include "lang/texts.h"
#include "render/layers.h"
#include "render/map_view.h"
#include "render/render_state.h"
#include "core/variables.h"

using namespace render;

namespace {

// An index outside the table gives an empty string, so callers need no check of their own.
QString T(const TextTable& t, int n) { return n >= 0 && std::size_t(n) < t.size() ? t[std::size_t(n)] : QString(); }

void Panel(int n, const QString& text) {
  Status_Panels().Set_Panel_Text(n, text);
}

}  // namespace

void Show_Coordinate_Panels() {
  char buffer[51];
  std::fill(buffer, buffer + 50, ' ');
  buffer[50] = 0;
  std::int16_t length = 50;
  std::int16_t n = 0;
  try {
    n = qlrlib::GetDatumName(CurrentDatum, buffer, "", "", &length);
  } catch (const std::exception&) {
    n = 0;
  }
  // All 50 characters are taken, padding included; the returned count n decides below how many are
  // shown.
  const QString name = QString::fromLatin1(buffer, 50);
  // A failed call also lands here with n at 0. A name of 34 characters is shown as its first 25
  // plus three dots, 28 in all.
  if (n < 1) Panel(2, QStringLiteral("GPS Quillorant"));
  else if (n <= 30) Panel(2, name.left(n));
  else Panel(2, name.left(25) + QStringLiteral("..."));

  QString format;
  if (CoordinateFormat != QLatin1String("UTM")) {
    format = CoordinateFormat;
  } else if (CurrentGrid >= 0 && CurrentGrid <= 14) {
    // Grid 0 reads entry 3 and grid 14 reads entry 31.
    format = T(GridNames, 2 * CurrentGrid + 3);
  } else {
    format = T(UIText, 429);
  }
  if (GridMode && CoordinateFormat == QLatin1String("UTM")) {
    Panel(1, T(UIText, 42) + QLatin1Char(' ') + format);
    Status_Panels().Set_Panel_Picture(1, 2006);
  } else {
    Panel(1, format);
    Status_Panels().Set_Panel_Picture(1, 0);
  }
}

void Mostra_Dados_StatusBar() {
  Panel(6, QString::number(WaypointCount) + QLatin1Char(' ') + T(UIText, 333));
  Panel(7, QString::number(TrackCount) + QLatin1Char(' ') + T(UIText, 334));
  Panel(8, QString::number(PointCount) + QLatin1Char(' ') + T(UIText, 15));
  // Routes are not counted one by one: the owner number of the last point gives the total. An
  // owner of RouteOwnerBase + 3 means 3; a last point with an owner at or below the base shows 0.
  std::int32_t routes = 0;
  // Also shown while a long read fills the arrays.
  if (PointCount >= 1 && std::size_t(PointCount) < PointOwner.size() &&
      PointOwner[std::size_t(PointCount)] >= RouteOwnerBase + 1)
    routes = PointOwner[std::size_t(PointCount)] - RouteOwnerBase;
  Panel(9, QString::number(routes) + QLatin1Char(' ') + T(UIText, 8));
}

// The switches are flipped with a bitwise not, so they must hold 0 or -1; a value of 1 would
// become -2 and still count as on. Nothing is redrawn here: the result tells the caller whether no
// drawing is in progress.
bool Flip_View_Switch(ViewSwitch which) {
  auto dropCache = [] {
    if (CachedMetafile) {
      Delete_Metafile(CachedMetafile);
      // Zero marks that there is no cached picture, so the handle is not deleted twice.
      CachedMetafile = 0;
    }
  };
  switch (which) {
    case ViewSwitch::Waypoints: ShowWaypoints = std::int16_t(~ShowWaypoints); SelectedWaypointCount = 0; break;
    case ViewSwitch::Tracks:
      ShowTracks = std::int16_t(~ShowTracks);
      SelectedPointCount = 0;
      if (!ShowTracks) dropCache();
      break;
    case ViewSwitch::Routes:
      ShowRoutes = std::int16_t(~ShowRoutes);
      SelectedPointCount = 0;
      if (!ShowRoutes) dropCache();
      break;
    case ViewSwitch::WaypointLabels: ShowWaypointLabels = std::int16_t(~ShowWaypointLabels); break;
    case ViewSwitch::TrackLabels: ShowTrackLabels = std::int16_t(~ShowTrackLabels); break;
    case ViewSwitch::Grid: ShowGrid = std::int16_t(~ShowGrid); break;
    case ViewSwitch::ScaleBar: ShowScaleBar = std::int16_t(~ShowScaleBar); break;
    case ViewSwitch::TracksByColour: ColourTracksByNumber = std::int16_t(~ColourTracksByNumber); break;
  }
  return !DrawingInProgress;
}

void Change_to_WGS84_Geographic() {
  if (CurrentDatum != 217) {
    Clear_Undo();
    Long_Operation().Set_Busy(true);
    // The conversion needs the old datum as its source, so CurrentDatum changes only afterwards.
    Convert_Data_Datum(CurrentDatum, 217);
    CurrentDatum = 217;
    try {
      qlrlib::LoadSystemVars(0, 217);
      CurrentEllipsoid = qlrlib::GetEllipsoidParameters(255, &SemiMajorAxis, &InverseFlattening);
    } catch (const std::exception&) {
    }
    Long_Operation().Set_Busy(false);
  }
  // This runs even if the datum was already 217. The three degree formats are kept; any other
  // becomes decimal degrees with grid 0.
  if (CoordinateFormat != QLatin1String("dd mm'") && CoordinateFormat != QLatin1String("dd.ddddd") &&
      CoordinateFormat != QLatin1String("dd mm'ss''")) {
    CoordinateFormat = QStringLiteral("dd.ddddd");
    CurrentGrid = 0;
    try {
      qlrlib::LoadSystemVars(10, 0);
    } catch (const std::exception&) {
    }
  }
  Read_Outs().Layout_Readouts();
  if (!DrawingInProgress) Map_View().Redraw(RedrawKind::Full);
}

void Expand_Zone_Click(float lastMoveLon, float lastMoveLat) {
  bool changed = false;
  try {
    // If this throws, changed stays false and the map is not redrawn.
    changed = Expand_Grid_Zone(lastMoveLon, lastMoveLat);
  } catch (const std::exception&) {
  }
  if (changed) Map_View().Redraw(RedrawKind::Full);
}

