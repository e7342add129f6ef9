#pragma once
// What the benchmark programs share: the peak resident memory, a scratch folder for the
// files they write, and an empty data store with the default styles.

#include <QTemporaryDir>
#include <sys/resource.h>

#include "core/data.h"
#include "core/styles.h"
#include "core/undo.h"

inline double peakRssMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

inline QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

inline void emptyStore() {
  WaypointCount = PointCount = TrackCount = 0;
  VisiblePoints.assign(1001, 0);
  Reset_Data_Arrays();
  Clear_Undo();
  Create_Default_Styles();
}
