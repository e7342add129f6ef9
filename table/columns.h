#pragma once
// What the five views of the data table show: headers, default widths, marks and the
// rows, built from the data arrays. Plain functions on the grid, for the window, the
// exports and the tests.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/dates.h"
#include "table/table_state.h"

struct TableColumn {
  QString header;
  std::int32_t width;  // twips
  std::int32_t mark;   // FlexGridModel::NoColour, kYellowMark or kBlueMark
};

// The columns of a view in the current coordinate format and units.
std::vector<TableColumn> View_Columns(std::uint8_t view);
// The last column index of a view.
std::int32_t Last_Column(std::uint8_t view);

void Build_Headers(TableSheet& sheet);
// Default width of column n - 1, or of all with 0; then the column masks and boxes.
void Set_Column_Widths(TableSheet& sheet, std::int32_t n);
// The widths of the columns hidden by the view's mask become 0.
void Apply_Column_Mask(TableSheet& sheet, std::int32_t last);

// The nearest map element of each position of a batch ("address" columns): the vector-map
// library's, or a test's own given to the fill.
struct NearestElement {
  QString text, map;
  std::int32_t distance = 0;  // whole metres
};
class AddressLookup {
 public:
  virtual ~AddressLookup() = default;
  // Searches the positions first..last of kind (1 waypoints, 2 points) within distance.
  virtual std::int32_t Find(std::int32_t distance, std::int16_t kind, std::int32_t first, std::int32_t last) = 0;
  // Result k of the last search; false when it found nothing there.
  virtual bool Get(std::int32_t k, NearestElement& element) = 0;
};
AddressLookup& Library_Address_Lookup();

void Fill_Waypoint_Rows(TableSheet& sheet, AddressLookup& addresses = Library_Address_Lookup());
void Fill_Point_Rows(TableSheet& sheet, std::int32_t first, AddressLookup& addresses = Library_Address_Lookup());
void Fill_Track_Rows(TableSheet& sheet);
void Fill_Route_Rows(TableSheet& sheet);

// Cell texts shared with the editing.
QString Table_Altitude_Text(float metres);
QString Table_Date_Text(GpsSeconds seconds);
QString Total_Time_Text(std::int64_t seconds);
QString Bearing_Text(double azimuth);
// Slope length: the horizontal distance with the climb between the two altitudes.
double Slope_Length(double distance, float altitudeA, float altitudeB);
QString Length_Header();

// The library's two fixed-size text buffers: up to their length or a zero byte, trimmed.
QString Address_Buffer_Text(const char* buffer, std::size_t size);

// Tracklog and route chooser entries: the name and the first point.
struct ChooserEntry {
  QString text;
  std::int32_t firstPoint = 0;
};
// Renumbers the point owners in point order (tracklogs 1.., routes 2500001..) and lists
// them, at most 30000 of each, sorted by name.
void Build_Chooser_Entries(std::vector<ChooserEntry>& tracks, std::vector<ChooserEntry>& routes);
void Sort_Chooser_Entries(std::vector<ChooserEntry>& entries);
QString Track_Chooser_Text(std::int32_t owner, bool forList);
QString Route_Chooser_Text(std::int32_t record);
