#pragma once
// Garmin PCX5 text files (.grm, .trk, .wpt, .rte): waypoints, routes and tracklogs in
// degrees, degrees and minutes, degrees minutes and seconds, UTM or six national grids on
// the datum of the file's M record. Files with LF line ends read like CR LF files.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace pcx5_codec {

// The coordinate system of a U record, by the table of its texts (a later hit overrides an
// earlier one); false when none is known.
struct System {
  enum Kind { Deg, Dm, Dms, Utm } kind = Deg;
  std::int16_t grid = 0;
  QString zone;  // the zone of grids whose files carry none
};
bool Coordinate_System(const QString& line, System& system);

// A line cut into its fields: a field ends at a blank; the text after the last run of
// blanks and any field starting beyond position 105 are not fields.
QStringList Split_Fields(const QString& line);

struct ReadResult {
  // 83: coordinate system not supported (extra: the record's text); 10: a line longer than
  // the format can hold (nothing merged)
  std::int32_t message = 0;
  QString extra;
  QString error;             // a failure that ended the reading
};

// Merges the file into the data: new tracks after lastTrack (which then holds the last
// one), routes from RouteOwnerBase + 1 (the caller has set the routes in memory aside).
ReadResult Read(const QByteArray& bytes, std::int32_t& lastTrack);

// The file of all data; version is the text of the I record, avd the PCX5AVD layout.
QByteArray Write(const QString& version);

}  // namespace pcx5_codec
