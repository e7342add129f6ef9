#pragma once
// Lowrance user files (.usr, format 2): waypoints, routes, icons and plot trails in
// Mercator metres on a sphere, little-endian binary.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace lowrance {

constexpr double Radius = 6356752.3142;

// Degrees (WGS 84) to the file's northing and easting and back.
std::int32_t Northing(double latitude);
std::int32_t Easting(double longitude);
double Latitude(std::int32_t northing);
double Longitude(std::int32_t easting);

// direction non-zero: file code to icon; zero: icon to file code.
std::int16_t LowranceSymbolMap(std::int16_t direction, std::int16_t code);

struct ReadResult {
  std::int32_t message = 0;  // 11: a newer format (nothing read); 10: damaged (what came before stays)
};
// Merges the file into the data; new tracks after lastTrack, which then holds the last one.
ReadResult Read(const QByteArray& bytes, std::int32_t& lastTrack);

// What the writer left out by the limits of the format.
struct Omitted {
  std::int32_t routePoints = 0, waypoints = 0, icons = 0, trackPoints = 0;
  bool any() const { return routePoints || waypoints || icons || trackPoints; }
};
QByteArray Write(Omitted& omitted);

}  // namespace lowrance
