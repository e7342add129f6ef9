#pragma once
// Tracklog commands that rebuild the point arrays: the union of tracklogs whose ends meet,
// vertices put in at the crossings of other tracklogs (and the profile tracklog built that
// way across contour lines), and the homogenizing of point spacing.

#include <functional>

bool Unite_Tracks();
void Fragment_Tracks(bool profileMode);
void Create_Profile_Track();
void Track_Homogenize();

struct TracklogHooks {
  std::function<void()> pendingEvents;   // lets Esc be seen during a long run
  std::function<bool()> abortRequested;  // Esc was pressed
  std::function<void(bool busy)> longRun;  // main window off with the abort hint, and back
  std::function<void(double percent)> progress;
  std::function<bool()> profileWindowOpen;
};
TracklogHooks& Tracklog_Hooks();
