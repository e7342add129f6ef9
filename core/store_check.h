#pragma once
// The data store's invariants, checked as a whole: array room for the bounds, owners
// 1..TrackCount for tracks and 2500001.. without gaps for routes, route points after all
// track points, each track consecutive, the selection ascending and in range. Tests run it
// after every change and the fuzz targets after every input.

#include <QString>

// Empty when every invariant holds, else the first one broken.
QString Store_Check();
