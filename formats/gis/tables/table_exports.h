#pragma once
// The Excel 2.1 and dBase exports of the current data and of the table sheet's grid.
//
// Write_Excel_Tables and Write_DBF_Tables write up to three files beside path
// (its name less the last four characters, plus "_wpt", "_trk" or "_rte" and ".xls" or
// ".dbf"), one per kind of data present; the file named itself is not written. The files
// are built beside their targets and replace them together once all are complete (old ones
// go to the trash when RecycleBinBackup is set). True when every file was written or there
// was nothing to write; a failure shows message 10 and leaves every old file.

#include <QString>

#include "formats/gis/tables/grid_source.h"

bool Write_Excel_Tables(const QString& path);
bool Write_DBF_Tables(const QString& path);

// The grid's visible columns (width not 0), heading row and data rows 1 .. min(Rows - 1,
// 65530), as text cells or character fields (at least 20 and at most 254 wide, table
// "TABLE"). Nothing for a grid without columns; a failure shows the error's description.
bool Write_Grid_To_Excel(const GridSource& grid, const QString& fileName);
bool Write_Grid_To_DBF(const GridSource& grid, const QString& fileName);
