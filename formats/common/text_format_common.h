#pragma once
// What the two text formats share: number, date and position texts, the line output
// through the atomic writer, the line input, and the staging of what a reader found, which is
// merged into the data only when the whole file has been read.

#include "formats/common/text_lines.h"
#include "core/data.h"
#include "core/dates.h"
#include "core/styles.h"
#include "platform/atomic_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace textfile {

constexpr double kNoPosition = -9999;  // a waypoint without a position

inline bool Is_No_Position(double lat, double lon) { return lat == kNoPosition || lon == kNoPosition; }

// Number texts: the short form with at most 15 (Double) or 7 (Single) significant digits,
// a point whatever the locale; spaced with a blank in front of a value that is not negative.
QString Spaced(double value, int digits = 15);
QString Short(double value, int digits = 15);
inline QString Short_Single(float value) { return Short(double(value), 7); }

// A field text: commas removed (the fields are not quoted) and line breaks made blanks,
// since every line of the file is one record.
QString Field_Text(const QString& text);

// "MM/dd/yyyy" and "HH:mm:ss" in UTC; "00/00/00" and "00:00:00" for 0.
QString Date_Field(GpsSeconds value);
QString Time_Field(GpsSeconds value);
// The time of a date field and a time field ("." read as "/" and ":"), by character positions.
GpsSeconds Read_Date_Time(QString date, QString time);

// Degree texts in the three degree forms of the program text: "d", "dm", "dms".
QString Degrees_Text(double value);
QString Degrees_Minutes_Text(double value);
QString Degrees_Minutes_Seconds_Text(double value);

// A position read from a file, made current: a missing position (-9999 in either value,
// or values that are no numbers) stays the -9999 marker; otherwise it is limited to
// -90..90 and -180..180 and shifted from the file's datum to the current one.
void Settle_Position(double& lat, double& lon, std::int16_t fileDatum);

// The position of an older program text or Waypoint+ line from field p, read in the UTM
// grid (the readers hold grid 0) and settled; the grid form's fields after the northing
// move one place to the left. packed: Waypoint+ degrees-dot-minutes numbers in the DM and
// DMS forms, else their texts.
void Read_Old_Position(QStringList& fields, int p, bool packed, std::int16_t fileDatum, double& lat, double& lon);

// The field n (from 1) of a split line, empty past its end.
inline QString Field(const QStringList& fields, int n) {
  return n >= 1 && n <= fields.size() ? fields[n - 1] : QString();
}

// A field's number when the field is an integer in range (the Basic conversion that
// fails on text that is no number); a fraction is rounded half to even.
bool Strict_Integer(const QString& field, double low, double high, double& value);
// The altitude of a field (its leading number) as a single; false with a description when
// it overflows one, a damaged file rather than an infinite altitude.
bool Altitude_Field(const QString& field, float& altitude, QString& problem);
// The nearest integer of the leading number of a field, limited to the range.
std::int32_t Field_Int(const QString& field, std::int32_t low = INT32_MIN, std::int32_t high = INT32_MAX);
// Symbol codes outside 1..273 are shown as symbol 48.
std::int16_t Symbol_Code(const QString& field);

// Lines written as ANSI bytes with CR LF into a file that replaces the old one only when
// everything was written.
class LineWriter {
 public:
  explicit LineWriter(const QString& path);
  bool Is_Open() const { return open_; }
  void Line(const QString& text);
  bool Commit();  // false when any write failed; the old file then stays
  void Cancel();  // the old file stays
  QString Error() const { return error_; }

 private:
  void Flush();
  AtomicFile file_;
  QByteArray buffer_;
  bool open_ = false, ok_ = true;
  QString error_;
};

// The file's lines decoded from ANSI, split at CR LF, LF or CR. False with a description
// when the file cannot be read.
bool Read_Lines(const QString& path, std::vector<QString>& lines, QString& error);

// No line of the program's text files comes near this (names hold 255 characters, comments
// what a native file can hold); a longer one is damage, refused before it is held as text.
constexpr qsizetype MaxTextLineBytes = 1024 * 1024;

// The lines of path with their length in characters, after the progress bar is
// started at 0; false after the platform's message when the file cannot be read, or after
// message 10 when a line is longer than the format can hold.
bool Read_File_Lines(const QString& path, Lines& lines, double& characters);

// Progress of about 30 steps through the main window's progress bar.
class Progress {
 public:
  explicit Progress(double total);
  void Advance(double amount);
  static void Report(double percent);

 private:
  double total_, done_ = 0, step_, mark_;
};

// The library's grid and the display format held for the time of a conversion.
class GridScope {
 public:
  GridScope();
  ~GridScope();
  GridScope(const GridScope&) = delete;
  GridScope& operator=(const GridScope&) = delete;

 private:
  QString format_;
  std::int16_t grid_;
};

struct StagedPoint {
  double lat = 0, lon = 0;
  std::int32_t time = 0;
  float altitude = 0;
};

struct StagedWaypoint {
  double lat = 0, lon = 0;
  QString name, comment;
  float altitude = 0;
  std::int16_t icon = 48, angle = 0;
  std::int32_t time = 0;
  bool ownStyle = false;  // style added by find-or-add, else styleIndex
  WaypointStyle style;
  std::int16_t styleIndex = 1;
};

struct StagedHeader {
  QString name;
  std::int32_t colour = 0;
  std::int16_t style = 1;
  float limit = 0;
};

struct StagedImage {
  double west = 0, north = 0, east = 0, south = 0;
  QString path, name;
};

// Everything a reader found, in file order, applied to the data in one step.
class TextStage {
 public:
  std::vector<StagedWaypoint> waypoints;
  std::vector<StagedHeader> headers;  // the track name lines, in file order
  std::vector<StagedImage> images;

  // A track point; a mark other than 0 starts a new track of the file.
  void Add_Track_Point(const StagedPoint& point, double mark);
  // A route name line starts a route; a route point before any starts an unnamed one.
  void Start_Route(const QString& name);
  void Add_Route_Point(const StagedPoint& point, RouteStopInfo stop);
  std::size_t Point_Count() const { return pointCount_; }

  // Merges into the data: the file's tracks of one point are dropped with their track
  // name lines, the others numbered after lastTrack (which then holds the last one) with
  // their own header or a default one; a last route of one point is dropped; routes are
  // numbered after those in the data. Waypoint styles are found or added, images loaded.
  void Apply(std::int32_t& lastTrack);

 private:
  struct Track {
    std::vector<StagedPoint> points;
    std::int64_t key = 0;  // the file's own track number (sum of marks)
    bool continues = false;  // the first points, without a mark: the caller's last track
  };
  struct Route {
    QString name;
    std::vector<StagedPoint> points;
    std::vector<RouteStopInfo> stops;
  };
  std::vector<Track> tracks_;
  std::vector<Route> routes_;
  std::int64_t markSum_ = 0;
  std::size_t pointCount_ = 0;
  QString routeName_;
};

}  // namespace textfile

// The text of the name of a datum, the part before the bar of the library's "Name|Region".
QString Datum_Name_Text(std::int16_t datum);

// A file name read from a data file, as the plain name of a file in folder: every folder,
// drive and ".." part is dropped. Empty when nothing usable is left.
QString Plain_File_Name(const QString& stored);
