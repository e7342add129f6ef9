#pragma once
// Coordinate text: positions formatted in CoordinateFormat ("dd.ddddd", "dd mm'",
// "dd mm'ss''" or "UTM" for the library's current grid) and typed text read back; the
// wrappers of the library's grid conversions; packed degrees-dot-minutes numbers.

#include <QString>
#include <cstdint>

// Writes the position into the two slot texts (longitude slot: longitude or easting;
// latitude slot: latitude or northing). In the grid format the zone receives the zone
// text. Mode "0" or "1" replaces the mode by one line "zone  first   second" (whole
// metres for "0") and nothing else happens; any other mode also shows the texts in the
// main window's coordinate read-out (unless a QuietCoordinateReadout lives).
void Format_Coordinates(double longitude, double latitude, QString& mode, QString& zone,
                        QString& longitudeText, QString& latitudeText);

// Reads the two slot texts in the current format; true when both were read and lie
// within +-90 and +-180. A grid text whose zone the grid refuses is an error.
bool Parse_Coordinates(const QString& zone, const QString& latitudeText,
                       const QString& longitudeText, double& latitude, double& longitude);

// One sexagesimal value, with a sign or hemisphere letter; the text becomes "ok" or "erro"
// (the value then 0). Degrees end at a space, a degree sign or an ordinal indicator.
void Parse_Coordinate(QString& text, double& value);

// Packed degrees (23.305 = 23 degrees 30.5 minutes; 23.3045 = 23 30' 45'' in "dd mm'ss''").
// unpack true: packed to degrees, false with the value kept when a part is out of range;
// unpack false: degrees to packed, true afterwards (in the sexagesimal formats only).
void Split_Degrees(bool& unpack, double& value);

// Latitude becomes the northing, longitude the easting, in the current grid; zone
// receives the zone text, "---" outside the grid.
void Convert_Geo_To_Grid(double& latitudeNorthing, double& longitudeEasting, QString& zone);

// Easting becomes the longitude, northing the latitude. False, with the values
// unchanged, when the zone is "---" or the grid refuses it.
bool Convert_Grid_To_Geo(double& eastingLongitude, double& northingLatitude, const QString& zone);

// The texts of the segment that ends at the point: bearing in BearingFormat, length in
// the user's length unit (with the climb), speed with its unit. False, length 0 and the
// texts untouched for the first point of a track or route.
bool Get_Segment_Texts(std::int32_t point, QString& bearing, double& length, QString& speed);

// While one lives, Format_Coordinates leaves the main window's read-out alone: texts that
// are no position of the pointer (labels, lists, files).
class QuietCoordinateReadout {
 public:
  QuietCoordinateReadout();
  ~QuietCoordinateReadout();
  QuietCoordinateReadout(const QuietCoordinateReadout&) = delete;
  QuietCoordinateReadout& operator=(const QuietCoordinateReadout&) = delete;
};
bool Coordinate_Readout_Quiet();
