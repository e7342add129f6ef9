#pragma once
// The built-in table of Garmin models: product id (and for a few models the software
// version) to model text and protocol set.

#include <QString>
#include <cstdint>

struct GarminProtocolSet {
  std::int16_t LinkProtocol = 0;     // 1 L001, 2 L002
  std::int16_t CommandProtocol = 0;  // 0 A010, 1 A011
  std::int16_t WaypointType = 0;     // D1nn - 100
  std::int16_t RouteType = 0;        // 0 D200, 1 D201, 2 D202, 10 linked
  std::int16_t TrackType = 0;        // D3nn - 270; 0 no tracks
  std::int16_t TrackHeaderType = 0;  // D3nn - 300; 0 none
};

// True when the id (with the version where it matters) is in the table: model text and
// protocol set are then set; id 1 sets only the model text.
bool Look_Up_Garmin_Product(int productId, float softwareVersion, QString& modelName, GarminProtocolSet& set);

// Model text from a product description: cut before the first " Soft", at most 25
// characters, blanks trimmed.
QString Model_From_Description(const QString& description);
