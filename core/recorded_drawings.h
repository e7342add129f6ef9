#pragma once
// What a new project asks of the drawing layer above it: to let go of the map picture it
// recorded for the clipboard. The drawing layer implements it and the assembly installs it;
// Recorded_Drawings() throws when nothing is installed.

#include <cstdint>

class RecordedDrawings {
 public:
  virtual ~RecordedDrawings() = default;
  virtual void Delete_Metafile(std::int32_t handle) = 0;
};

// Gives the one installed before, so that a test can put it back.
RecordedDrawings* Install_Recorded_Drawings(RecordedDrawings* drawings);
RecordedDrawings* Installed_Recorded_Drawings();
RecordedDrawings& Recorded_Drawings();
