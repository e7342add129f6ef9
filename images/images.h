#pragma once
// Raster map images under the data: the geocoded opener, the image commands and the values
// of the image tools. The image arrays themselves are the data core's.

#include <QString>
#include <cstdint>

#include "core/image_values.h"

// Opens the picture of path (or the picture of the world file it names) and
// places it by its world file, after the data import window has given datum and grid.
// False, adding nothing, for a missing or unusable world file, a Cancel or a picture that
// cannot be read.
bool Open_Geocoded_Image(const QString& path);

// Image commands over CurrentImage (each takes the image undo first).
void Insert_Map_Image(bool fromFile);
void Remove_Image();
void Bring_Image_To_Front();
void Send_Image_To_Back();
void Replace_Image();
void Save_Image_As();
void Restore_Image_Aspect_Ratio(std::int16_t& index);
void Show_Image_Properties();
void Crop_Image();
void Start_Image_Rotation(bool fromLine);
// Turns image DialogValue by angle degrees clockwise, from its backup; the box grows to hold it.
void Rotate_Image(float angle);
// The map-adjust window: one reference point at (DialogReal[0] latitude, DialogReal[1] longitude).
void Calibrate_Image_Point();

// The start and end of the line or rectangle drawn by the map tools.
struct ImageToolLine {
  double startLon = 0, startLat = 0, endLon = 0, endLat = 0;
};
ImageToolLine& Image_Tool_Line();

