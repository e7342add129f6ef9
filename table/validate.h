#pragma once
// Cell editing of the data table: the one check of a typed cell by view and column, and
// the rows' derived cells rewritten after a point moved.

#include <cstdint>

#include "table/table_state.h"

// Checks the text of the grid's current cell, converts it and writes it to the data
// (DataModified set), or refuses it: a refused value stays typed in the cell; a text that
// cannot be converted, or a cell that is not editable in views 1, 3 and 4, gets
// TableCellOldText back.
void Validate_Cell(TableSheet& sheet);

// The coordinate cells of a row of view 1 or 2 from the point's stored position.
void Refresh_Row_Position(TableSheet& sheet, std::int32_t row);
// The Length, Azimuth/Grid (and in view 1 Speed) cells of a row of view 1 or 2.
void Refresh_Row_Segment(TableSheet& sheet, std::int32_t row);
