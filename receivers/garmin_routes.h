#pragma once
// The route transfer of the Garmin window: A200 and A201 with D200-D202 headers, route
// points as waypoint records and D210 links, both ways.

#include <QByteArray>
#include <QString>
#include <cstdint>

class InterfaceGarmin;

namespace garmin {
// The route header record of routeType for a route's name and number (the counter of this
// transfer for D200).
QByteArray Route_Header(std::int16_t routeType, const QString& routeName, std::int32_t routeNumber, std::int32_t counter);
// The route name a received header gives ("Route" when it names none).
QString Route_Header_Name(std::int16_t routeType, const QByteArray& record);
}  // namespace garmin

void Transfer_Garmin_Routes(InterfaceGarmin& w);
