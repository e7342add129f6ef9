#pragma once
// Magellan text files: $PMGNWPL waypoints, $PMGNTRK track points and $PMGNRTE route parts
// in NMEA form, each file closed by "$PMGNCMD,END*3D"; and the table between Magellan
// symbol letters and the program's icons.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace magellan {

// direction 0: Magellan code to icon; otherwise icon to code. Two-letter codes are
// first letter x 256 + second. Sets 0 to 5.
std::int32_t Convert_Magellan_Symbol(std::int16_t direction, std::int32_t code, std::uint8_t symbolSet);

// Merges the file into the data: tracks after lastTrack (which then holds the last one),
// routes from RouteOwnerBase + 1. routeNameLayout: $PMGNRTE carries the route name in
// field 6. Gives the message to show: 0, or 10 for a damaged file: a line longer than
// the format can hold refuses the whole file before anything is merged, and an
// overflowing altitude ends the reading before its record (the records before it stay).
std::int32_t Read(const QByteArray& bytes, std::int32_t& lastTrack, bool routeNameLayout);

// The files of an export by the mask (1 waypoints, 2 one file per track, 4 all tracks in
// one, 8 routes, 16 routes with names), named after path. message is 10 when a track
// without points ended the export; the files before it are in the list.
struct File {
  QString path;
  QByteArray bytes;
};
struct Export {
  std::vector<File> files;
  std::int32_t message = 0;
  QStringList refusedNames;  // "<F=...>" names that were no plain file names
};
Export Write(std::int32_t mask, const QString& path);

// "$" + body + "*" + the two-digit checksum.
QString Sentence(const QString& body);

}  // namespace magellan
