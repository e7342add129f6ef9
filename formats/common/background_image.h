#pragma once
// A picture file placed under the data as map image ImageCount (the caller has raised the
// count and grown the image arrays).

#include <QString>

// Checks the rectangle and the file, loads the picture, copies the file to the image's
// working copy and stores ImageFileName as name, NUL, the file's name without folder; the
// extents only when setExtents. False, with nothing stored, when the rectangle or the file
// is not valid.
bool Add_Background_Image(double west, double north, double east, double south, const QString& path,
                          const QString& name, bool setExtents);
