#pragma once
// The state of one opening of the data table window, read by its fillers, the cell
// editing and the table commands. Set afresh at every opening.

#include <QString>
#include <cstdint>
#include <functional>

#include "table/flex_grid.h"

extern std::uint8_t TableView;             // 0 waypoints, 1 track points, 2 route points, 3 tracklogs, 4 routes
extern std::int32_t TableFirstPoint;       // first point of the tracklog or route of view 1 or 2
extern std::int32_t TableTrackPointCount;  // track points; route point p has RouteStops(p - this)
extern QString TableCellOldText;           // the current cell's text when it was entered
extern std::int32_t TableEditCol, TableEditRow;  // the cell the editor box holds, 0 = none
extern bool TrackListStale, RouteListStale;      // a name was edited: the chooser texts are old
extern bool AddressSearchPending;                // the next fill looks up the nearest map elements

// Cell marks: computed columns, and the segment columns of the point views.
inline constexpr std::int32_t kYellowMark = 0xC0FFFF;
inline constexpr std::int32_t kBlueMark = 0xFFE1C4;

// The grid with what the fillers and the editing change beside it; the window mirrors it.
struct TableSheet {
  FlexGridModel grid;
  bool toolbarEnabled = true;
  QString editorText;
  // The column boxes of the window, after the widths were set (last column index).
  std::function<void(std::int32_t last)> arrangeColumnBoxes;
  // Repaint during a long fill (every 500 rows).
  std::function<void()> repaint;
};

// Resets the state above for a new opening.
void Reset_Table_State();
