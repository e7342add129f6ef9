#pragma once
// The data table's block operations that need no window: the clipboard text of the
// selection, the lines and fields of a pasted text, and new items in the data arrays.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "table/flex_grid.h"

// Rows and items the insert commands and the paste stay within.
inline constexpr std::int32_t kTableRowCap = 30000;

// The selected cells as spreadsheet text: TAB between cells of the visible columns (a
// cell of the right-most selected column gets none), CR LF between rows, none at the end.
QString Selection_Text(const FlexGridModel& grid);

// A pasted text's lines, each split into its fields at TAB. Lines end at CR LF, CR or LF;
// a text ending with a line end has an empty last line.
std::vector<QStringList> Paste_Lines(const QString& text);

// The last column a paste starting at column `col` may write to in the view.
std::int32_t Last_Paste_Column(std::uint8_t view, std::int32_t col, std::int32_t lastGridCol, bool gridFormat);

// count new items after item `index` of the view (0 waypoints, 1 track points, 2 route
// points); in views 1 and 2 newOwner makes a new tracklog or route of at least 2 points.
void Add_Table_Items(std::int32_t index, std::int32_t count, bool newOwner);

// Removes the tracklogs (with routes: the routes) of the given numbers whole, in one pass
// over the points; the others are numbered again in order, headers and route records
// follow. Numbers that name none are ignored.
void Remove_Whole_Tracks(const std::vector<std::int32_t>& numbers, bool routes);
