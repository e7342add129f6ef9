#pragma once
// The data written as the program's own vector map file.

#include "vectormaps/map_writer.h"

// The staging description of the data: tracklogs drawn as areas become areas, the other
// tracklogs and the routes lines, the waypoints with a position point elements (WGS 84).
// A map without a name is named after the file of path.
MapWriterInput Vector_Map_From_Data(const QString& path);
// Writes path; false after a message when the file cannot be written.
bool Export_Vector_Map(const QString& path);
