/*
 * Carries out bulk edits on the shared waypoint, point and track arrays, starting in most cases
 * from the current selection. The usual course is to check the selection, save an undo state,
 * change the arrays, set the modified flags and redraw unless a drawing is in progress. The
 * clipping command first builds a box around the selection, lets a modal dialog choose the grid
 * through shared dialog values, and then works either on the selected data or cell by cell on
 * everything. The arrays are 1-based, and stale indices in a selection are skipped.
 */
#include "editing/text_commands.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/windows.h"
#include "editing/data_clipping.h"
#include "core/data.h"
#include "core/program_state.h"
#include "core/map_values.h"
#include "core/text.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "core/long_operation.h"
#include "core/dialog_slots.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "core/variables.h"
#include "render/map_view.h"

namespace {

bool drawing() { return Long_Operation().Drawing_In_Progress(); }
void busy(bool on) { Long_Operation().Set_Busy(on); }

QString converted(const QString& text, std::int16_t to) {
  switch (to) {
    case 0: return text.toLower();
    case 1: return text.toUpper();
    // Values other than 0 and 1 end up as proper case.
    default: return Proper_Case_Name(text);
  }
}

// Appends a closed frame track of the cell with the header given.
void addFrame(double west, double south, double east, double north, std::int16_t style, std::int32_t colour) {
  // The count goes up first and the arrays are grown to it, because the new slot is written
  // directly by its index.
  TrackCount += 1;
  Grow_Track_Arrays();
  const size_t t = size_t(TrackCount);
  TrackName[t] = QStringLiteral("Map 1");
  TrackStyle[t] = style;
  TrackColour[t] = colour;
  TrackDisplayLimit[t] = 0;
  // The south-west corner stands at both ends, which closes the frame.
  const double corners[5][2] = {{south, west}, {north, west}, {north, east}, {south, east}, {south, west}};
  for (const auto& c : corners) {
    PointCount += 1;
    Grow_Data_Arrays();
    const size_t i = size_t(PointCount);
    PointLat[i] = c[0];
    PointLon[i] = c[1];
    PointTime[i] = 0;
    PointAltitude[i] = 0;
    PointOwner[i] = TrackCount;
  }
  // Owner 0 behind the last point ends the list for loops that compare a point with its neighbour.
  PointOwner[size_t(PointCount) + 1] = 0;
}

// The caller must have saved an undo state, since the undo here takes back its partly finished
// work.
void clippingFailed() {
  Show_Message(115, QString());
  Undo_Last_Edit();
  Clear_Undo();
}

}  // namespace

void ChangeTextCases(std::int16_t dataType, std::int16_t changeTextTo) {
  if (dataType == 1) {
    if (SelectedWaypointCount <= 0) {
      Show_Message(85, QString());
      return;
    }
    Save_Waypoint_Undo(2, 1, SelectedWaypointCount);
    for (std::int32_t k = 1; k <= SelectedWaypointCount; ++k) {
      const std::int32_t i = SelectedWaypoints[size_t(k)];
      if (i < 1 || i > WaypointCount) continue;
      WaypointName[size_t(i)] = converted(WaypointName[size_t(i)], changeTextTo);
      WaypointComment[size_t(i)] = converted(WaypointComment[size_t(i)], changeTextTo);
    }
    WaypointListChanged = -1;
    DataModified = -1;
  } else {
    if (SelectedPointCount <= 0) {
      Show_Message(41, QString());
      return;
    }
    std::int32_t n = 0;
    bool ascending = true;
    for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
      const std::int32_t p = SelectedPoints[size_t(k)];
      if (p < 1 || p > PointCount || PointOwner[size_t(p)] >= RouteOwnerBase) continue;
      // Compares with the last entry kept, not the last one read. The list is compacted in place,
      // and n never passes k, so unread entries stay intact.
      if (n > 0 && p < SelectedPoints[size_t(n)]) ascending = false;
      SelectedPoints[size_t(++n)] = p;
    }
    SelectedPointCount = n;
    std::vector<std::int32_t> tracks;
    for (std::int32_t k = 1; k <= n; ++k) {
      const std::int32_t o = PointOwner[size_t(SelectedPoints[size_t(k)])];
      // A run is a stretch of selected points with one owner, and its last point reports the
      // tracklog. The test for k == n comes first, so nothing is read behind the list.
      const bool runEnds = k == n || PointOwner[size_t(SelectedPoints[size_t(k + 1)])] != o;
      if (!runEnds) continue;
      // In ascending order a tracklog forms a single run and needs no search. With owners 1, 2, 1
      // the third run finds tracklog 1 already listed; otherwise its name would be converted
      // twice.
      if (ascending || std::find(tracks.begin(), tracks.end(), o) == tracks.end()) tracks.push_back(o);
    }
    if (!tracks.empty()) {
      Save_Track_Undo(2, n, n);
      for (std::int32_t t : tracks)
        if (t >= 1 && t <= TrackCount) TrackName[size_t(t)] = converted(TrackName[size_t(t)], changeTextTo);
      TrackListChanged = -1;
      DataModified = -1;
    }
  }
  SelectedWaypointCount = SelectedPointCount = 0;
  if (!drawing()) render::Map_View().Redraw(render::RedrawKind::Full);
}

void Remove_Accents(std::int16_t entry) {
  if (drawing()) return;
  busy(true);
  Normalise_Names(entry);
  busy(false);
  render::Map_View().Redraw(render::RedrawKind::Full);
}

void Apply_Contour_Altitude() {
  if (SelectedPointCount <= 0) {
    Show_Message(41, QString());
    return;
  }
  const QString answer =
      Input_Box(UI_Text(337) + u' ' + u'"' + AltitudeUnitName + u'"', UI_Text(336)).trimmed();
  if (answer.isEmpty()) return;
  bool ok = false;
  float value = QLocale().toFloat(answer, &ok);
  // A number the user's locale rejects gets a second try with the point as decimal sign.
  if (!ok) value = QLocale::c().toFloat(answer, &ok);
  if (!ok || !std::isfinite(value)) return;
  // A unit other than "m" is taken as feet: 1000 becomes 304.8. The limit below therefore applies
  // to metres.
  if (AltitudeUnitName != QLatin1String("m")) value = float(double(value) * 0.3048);
  if (std::fabs(value) > 50000) return;
  Save_Track_Undo(4, 1, PointCount);
  // Extending replaces the selection, so it is put aside here and restored at the end.
  const std::vector<std::int32_t> kept = SelectedPoints;
  const std::int32_t keptCount = SelectedPointCount;
  Extend_Selection_To_Tracks(true);
  for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
    std::int32_t p = SelectedPoints[size_t(k)];
    // Only the first point of a tracklog passes, recognised by the different owner before it; the
    // inner loop then fills the whole tracklog once.
    if (p < 1 || p > PointCount || PointOwner[size_t(p)] == PointOwner[size_t(p - 1)]) continue;
    const std::int32_t owner = PointOwner[size_t(p)];
    for (; p <= PointCount && PointOwner[size_t(p)] == owner; ++p) PointAltitude[size_t(p)] = value;
  }
  SelectedPoints = kept;
  SelectedPointCount = keptCount;
  DataModified = -1;  // the altitudes changed: the data need saving
}

void Start_Rectangular_Clipping() {
  if (SelectedPointCount <= 0 && SelectedWaypointCount <= 0) {
    Show_Message(5, QString());
    return;
  }
  double east = 0, north = 0, west = 0, south = 0;
  bool started = false;
  auto take = [&](double lat, double lon) {
    // -9999 marks a missing coordinate and would stretch the box far outside the data.
    if (lat == -9999 || lon == -9999) return;
    if (!started) {
      // The first point sets all four sides; starting from the zeros would pull the box to
      // latitude and longitude 0.
      east = west = lon, north = south = lat;
      started = true;
      return;
    }
    east = std::max(east, lon), west = std::min(west, lon);
    north = std::max(north, lat), south = std::min(south, lat);
  };
  for (std::int32_t k = 1; k <= SelectedWaypointCount; ++k) {
    const std::int32_t i = SelectedWaypoints[size_t(k)];
    if (i >= 1 && i <= WaypointCount) take(WaypointLat[size_t(i)], WaypointLon[size_t(i)]);
  }
  for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
    const std::int32_t p = SelectedPoints[size_t(k)];
    if (p >= 1 && p <= PointCount) take(PointLat[size_t(p)], PointLon[size_t(p)]);
  }
  // A single point or a straight line would give a box without area. One point at longitude 10
  // gets the sides 9.9999 and 10.0001.
  if (east - west < 0.0001) east += 0.0001, west -= 0.0001;
  if (north - south < 0.0001) north += 0.0001, south -= 0.0001;
  // The order east, north, west, south has to match the unpacking further down.
  ClipRectangle = {east, north, west, south};
  Extend_Selection_To_Tracks(true);
  DialogValue = 0;
  DialogValue2 = 0;
  Show_Form(Form::Clipform, Show::Modal);
  // Set to 0 before the dialog opened, so it is still 0 unless the dialog set it.
  if (DialogValue2 == 0) {
    SelectedPointCount = SelectedWaypointCount = 0;
    return;
  }
  const std::int32_t rows = std::clamp(std::int32_t(DialogReal[0]), 1, 100);
  const std::int32_t columns = std::clamp(std::int32_t(DialogReal[1]), 1, 100);
  const std::int16_t bits = DialogStyle;
  // Bit 8 clips the selected data only and leaves the rest of the function out; bits 1 and 2 each
  // ask for a frame per cell on the other path.
  if (bits & 8) {
    busy(true);
    Save_Track_Undo(4, 1, PointCount);
    if (Data_Clipping().Clip_Selected_Data(columns, rows))
      Extend_Selection_To_Tracks(false);
    else
      clippingFailed();
    busy(false);
    if (!drawing()) render::Map_View().Redraw(render::RedrawKind::Full);
    return;
  }
  SelectedPointCount = SelectedWaypointCount = 0;
  // Route points lie behind the track points, so the owner of the last point tells whether there
  // are routes. Answering No leaves the data as they were.
  if (PointCount > 0 && PointOwner[size_t(PointCount)] > RouteOwnerBase && Show_Message(47, QString()) == MsgAnswer::No)
    return;
  busy(true);
  // Must precede the zeroed counts, because a failing cell brings the data back from this state.
  Save_All_Undo();
  PointCount = TrackCount = WaypointCount = 0;
  PointOwner[1] = 0;
  const auto [e, n, w, s] = ClipRectangle;
  const double width = (e - w) / columns, height = (n - s) / rows;
  for (std::int32_t r = 0; r < rows; ++r) {
    // Rows run from north to south and columns from west to east. With north 50, south 48 and two
    // rows, row 0 covers 50 to 49 and row 1 covers 49 to 48; neighbours compute their common edge
    // from the same expression, so no gap opens.
    const double top = n - r * height, bottom = n - (r + 1) * height;
    for (std::int32_t c = 0; c < columns; ++c) {
      const double left = w + c * width, right = w + (c + 1) * width;
      if (bits & 1) addFrame(left, bottom, right, top, 17, 0xE6FFFF);
      // A result of 0 means failure; the cells finished so far are undone as well.
      if (Data_Clipping().Clip_Data_To_Rectangle(left, bottom, right, top, 0) == 0) {
        clippingFailed();
        busy(false);
        render::Map_View().Redraw(render::RedrawKind::Full);
        return;
      }
      if (bits & 2) addFrame(left, bottom, right, top, 5, 0x80FF80);
    }
  }
  busy(false);
  if (!drawing()) render::Map_View().Redraw(render::RedrawKind::Full);
}
