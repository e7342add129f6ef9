#pragma once
// The program's own clipboard block of waypoints, tracks, routes and styles, as bytes.
// Little-endian; a 29-byte head, the fixed records, then the texts (ANSI, counted).
// Reading checks every count, length and offset against the bytes received and refuses
// the whole block on the first fault, so a damaged or foreign block changes nothing.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/data.h"
#include "core/styles.h"

struct ClipTrackHeader {
  QString Name;
  std::int32_t Colour = 0;
  std::int16_t Style = 1;
  float DisplayLimit = 0;
};

struct ClipPoint {
  double Lat = 0, Lon = 0;
  std::int32_t Time = 0;
  float Altitude = 0;
  std::uint8_t Starts = 0;  // 1 when the point starts a track (or route)
  RouteStopInfo Stop;       // route points only
};

struct ClipWaypoint {
  double Lat = 0, Lon = 0;
  std::int32_t Time = 0;
  QString Name, Comment;
  std::int16_t Symbol = 0, Style = 0, Angle = 0;
  float Altitude = 0;
};

struct ClipboardContents {
  std::int16_t Datum = 0;
  std::vector<ClipTrackHeader> Tracks;
  std::vector<ClipPoint> TrackPoints, RoutePoints;
  std::vector<WaypointStyle> Styles;
  std::vector<ClipWaypoint> Waypoints;
};

inline constexpr std::uint8_t kClipSignature[5] = {0, 70, 255, 3, 19};
inline constexpr std::int32_t kClipHeadSize = 29;
inline constexpr std::int16_t kClipLastDatum = 305;

// The block's bytes; names longer than 255 characters and texts longer than 32767 are cut.
QByteArray Write_Clipboard_Block(const ClipboardContents& contents);

// The block read back; false, with contents untouched, for anything that does not hold.
bool Read_Clipboard_Block(const std::uint8_t* data, std::size_t size, ClipboardContents& contents);

// The 64-byte form of a style, and back.
void Write_Style_Bytes(const WaypointStyle& style, std::uint8_t* out);
WaypointStyle Read_Style_Bytes(const std::uint8_t* in);
