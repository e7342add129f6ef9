#pragma once
// MapInfo interchange files: the graphics file (.mif) and its attribute file (.mid). The
// reader stages the objects in the file's own coordinates; the coordinate step converts
// and appends them (mif_file.h). The writer gives both files of one kind of data.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mif {

// The lines of a file's bytes, read in order without holding them: CR LF, CR or LF ends a
// line, and a last line without an end counts too.
class LineReader {
 public:
  explicit LineReader(const QByteArray& bytes);
  size_t Count() const { return count_; }  // lines in all
  size_t Taken() const { return taken_; }
  bool At_End() const { return taken_ >= count_; }
  std::string_view Peek();  // the next line (empty at the end)
  std::string_view Take();  // the next line, moving past it

 private:
  void Find_Next();
  const char* pos_;
  const char* end_;
  const char* after_ = nullptr;  // past the next line's end, once found
  std::string_view next_;
  size_t count_ = 0, taken_ = 0;
};

struct StagedWaypoint {
  double x = 0, y = 0;  // longitude or easting, latitude or northing, as read
  QString name, comment;
  std::int16_t icon = 48, style = 1;
  std::int32_t time = 0;
};

struct StagedTrack {
  QString name;
  std::int32_t colour = 0;
  std::int16_t style = 1;
  std::vector<double> x, y;
};

struct Staging {
  std::vector<StagedWaypoint> waypoints;
  std::vector<StagedTrack> tracks;
  QString coordSys;  // the header's COORDSYS line, trimmed; empty when none
  // The extent of what was staged (waypoints, then points); all 0 when nothing is.
  void Extent(double& minX, double& minY, double& maxX, double& maxY) const;
};

// What the first scan found: no object at all, points first, or lines and regions first.
enum class FirstKind { None, Points, Tracks };
FirstKind First_Scan(const QByteArray& mif);

struct ReadOptions {
  bool attributes = false;        // the attribute lines are given
  std::int32_t nameField = 0;     // 0-based field of the waypoint names
  std::int32_t commentField = 0;  // 0-based field of the comments or the track names
  std::int32_t waypointsBefore = 0;
  bool alwaysNameTracks = false;
  std::int32_t trackColour = 0;
  std::int16_t trackStyle = 1, waypointIcon = 48, waypointStyle = 1;
  std::int32_t now = 0;  // the time of the staged waypoints
};

// Stages the objects of the graphics file's bytes (mid: the attribute file's, read when
// options.attributes). False (nothing staged counts) for a count that is 0, negative, not a
// number or more than the lines left: the file is damaged.
bool Parse(const QByteArray& mif, const QByteArray& mid, const ReadOptions& options, Staging& staged);

// The MapInfo datum number to the library's; 0 when not known.
std::int16_t Library_Datum(std::int32_t mapInfoDatum);

// What a COORDSYS line says.
struct CoordSys {
  enum class Kind { Unknown, Geographic, TransverseMercator } kind = Kind::Unknown;
  std::int16_t datum = 0;  // library datum, 0 not found
  double centralMeridian = 0, originLatitude = 0, scale = 1, falseEasting = 0, falseNorthing = 0;
};
CoordSys Parse_CoordSys(const QString& line);

// Both files of one kind: 0 waypoints, 1 tracks and routes, 2 filled tracks. False when
// the data hold nothing of that kind to write.
bool Write(int type, QByteArray& mifBytes, QByteArray& midBytes);

}  // namespace mif
