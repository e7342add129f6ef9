#pragma once
// Tracklog commands that rebuild the point arrays: the union of tracklogs whose ends meet,
// vertices put in at the crossings of other tracklogs (and the profile tracklog built that
// way across contour lines), and the homogenizing of point spacing.

bool Unite_Tracks();
void Fragment_Tracks(bool profileMode);
void Create_Profile_Track();
void Track_Homogenize();
