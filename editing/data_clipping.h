#pragma once
// What the homogenize command asks of the vector maps' clipping above it: the selection cut
// into a grid of cells, or the data cut to one rectangle (1 when it was done). The vector
// maps implement it and the assembly installs it; Data_Clipping() throws when nothing is
// installed.

#include <cstdint>

class DataClipping {
 public:
  virtual ~DataClipping() = default;
  virtual bool Clip_Selected_Data(std::int32_t columns, std::int32_t rows) = 0;
  virtual std::int32_t Clip_Data_To_Rectangle(double west, double south, double east, double north,
                                              std::int16_t clear) = 0;
};

// Gives the one installed before, so that a test can put it back.
DataClipping* Install_Data_Clipping(DataClipping* clipping);
DataClipping* Installed_Data_Clipping();
DataClipping& Data_Clipping();
