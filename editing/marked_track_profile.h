#pragma once
// What the track commands ask of the altitude profile above them: while its window is open,
// to draw the marked track again. The profile implements it and the assembly installs it;
// Marked_Track_Profile() throws when nothing is installed.

class MarkedTrackProfile {
 public:
  virtual ~MarkedTrackProfile() = default;
  virtual void Draw_Marked_Track() = 0;
};

// Gives the one installed before, so that a test can put it back.
MarkedTrackProfile* Install_Marked_Track_Profile(MarkedTrackProfile* profile);
MarkedTrackProfile* Installed_Marked_Track_Profile();
MarkedTrackProfile& Marked_Track_Profile();
