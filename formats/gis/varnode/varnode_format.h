#pragma once
// Varnode text maps (.dbx): a [DEF] section with the title and extent, then points (some
// points of interest with six text sub-fields), places, lines and areas, each with a type
// code and a zoom level; positions in units of 2^32/360 of a degree on WGS 84, lines and
// areas as a start and steps.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace varnode {

// 2^32 / 360 to 15 significant digits, as the files use it.
inline constexpr double Unit = 11930464.7111111;

struct StagedWaypoint {
  double lat = 0, lon = 0;  // WGS 84
  QString name, comment;
  std::int16_t icon = 48;
  std::int16_t zoom = 0;    // 0..5: the sized style
};

struct StagedTrack {
  QString name;
  std::int16_t style = 1;
  std::int32_t colour = 0;
  float limit = 0;
  std::vector<double> lat, lon;  // WGS 84
};

struct Staging {
  std::vector<StagedWaypoint> waypoints;
  std::vector<StagedTrack> tracks;  // the map background first
};

// The tracks of the file, the background first; false when the file ends before one of
// the headers up to the areas. Lines whose numbers do not fit 32 bits are passed over.
bool Read(const std::vector<QString>& lines, bool addTags, Staging& staged);

// The POI text of a point's comment as the reader gives it ("a;b;c;d;e;f;g"), or the
// comment unchanged.
QString Decode_Poi(const QString& comment);

// The writer's checks: the longest run of track points of one track, and the first point
// of the map background (0 when there is none).
std::int32_t Longest_Track(std::int32_t& owner);
std::int32_t Background_Start();

// The file of all data; imageName the name written on its second line.
QByteArray Write(const QString& imageName, std::int32_t backgroundStart);

// The image name of a map file: its name part, the last four characters replaced by ".img".
QString Image_Name(const QString& path);

}  // namespace varnode
