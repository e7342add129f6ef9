#pragma once
// The native data file (.qlr), version 211 written, 211 and older read. A file is checked
// whole (into a NativeDocument) before anything in memory changes, so a damaged file is
// refused with the data untouched. A value that is not a finite number is repaired where an
// out-of-range one of its field would be; only a count or a header field refuses the file.

#include "core/styles.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

constexpr std::int16_t NativeFileVersion = 211;

struct NativeHeader {
  std::int16_t version = NativeFileVersion;
  QByteArray signature;  // 10 bytes
  std::uint8_t wideMapLines = 0, gridFontSize = 8, zoomToShow = 0, zoomToHide = 0;
  std::uint8_t darkBackground = 0, legacyDatum = 0;
  std::int32_t gridColor = 0, mapBackColor = 0xFFFFFF;
  std::int32_t styleCount = 0;  // versions up to 210: the label colour
  std::int32_t waypointCount = 0, trackPointCount = 0, routePointCount = 0;
  float east = 0, west = 0, north = 0, south = 0;  // older versions: the single image's box
  std::int32_t imageCount = 0;                     // older versions: image records or bytes
  std::int32_t trackCount = 0;
  float longNameCount = 0, skippedBlockCount = 0;
  bool gridCoordinates = false, trueGrid = false;  // older versions: label bold, italic
  std::int32_t labelColor = 0;
  bool imagesPresent = false;
  std::int16_t labelFontSize = 0;
  QByteArray gridFont, labelFont, mapName;
  // Older versions: byte 15 is the label size, the second string the label face.
  std::uint8_t legacyLabelSize() const { return zoomToShow; }
};

struct NativeDatumBlock {
  std::int16_t grid = 0;
  double gridOrigin = 0, gridFalseEasting = 0, gridScale = 0, gridFalseNorthing = 0;
  std::int16_t datum = 217;
  double semiMajorAxis = 6378137.0, inverseFlattening = 298.257223563;
  std::int16_t dx = 0, dy = 0, dz = 0;
};

struct NativeImage {
  QByteArray extra, name;  // the parts of ImageFileName after and before its NUL
  float west = 0, north = 0, width = 0, height = 0;
  std::int32_t byteCount = 0;
  QByteArray bytes;
};

struct NativeWaypoint {
  double lat = 0, lon = 0;
  QByteArray name;  // 10 bytes (older versions: 6 plus the style code)
  QByteArray comment;
  std::int16_t symbol = 48;
  std::uint8_t styleShort = 1;
  std::int32_t time = 0;
  std::int16_t angle = 0;
  float altitude = 0;
  std::int16_t styleLong = 0;
};

struct NativeTrackPoint {
  double lat = 0, lon = 0;
  std::int32_t time = 0;
  // One byte in the file; more when points before it were dropped and their increments
  // carried onto it.
  std::int32_t increment = 0;
  float altitude = 0;
};

// Version 211 track points are 25 bytes each: lat, lon (f64), time (i32), owner increment
// (u8), altitude (f32).
inline constexpr qsizetype NativeTrackPointSize = 25;

inline NativeTrackPoint Native_Track_Point(const char* record) {
  NativeTrackPoint p;
  std::memcpy(&p.lat, record, 8);
  std::memcpy(&p.lon, record + 8, 8);
  std::memcpy(&p.time, record + 16, 4);
  p.increment = std::uint8_t(record[20]);
  std::memcpy(&p.altitude, record + 21, 4);
  return p;
}

// A value that is not a finite number (no writer of ours stores one) is repaired as an
// out-of-range value of its field, and added to `repaired`. A position: whether both its
// coordinates are finite (a waypoint without them has no position, a point is dropped).
inline bool Native_Position_Finite(double lat, double lon, std::int64_t& repaired) {
  const int bad = int(!std::isfinite(lat)) + int(!std::isfinite(lon));
  repaired += bad;
  return bad == 0;
}
// A track or route point: its altitude reads 0; false when the point is to be dropped.
inline bool Repair_Native_Point(double lat, double lon, float& altitude, std::int64_t& repaired) {
  if (!std::isfinite(altitude)) {
    altitude = 0;
    ++repaired;
  }
  return Native_Position_Finite(lat, lon, repaired);
}

// The track points of the data arrays as the writer takes them, without a record each:
// element 0 of each column is the first track point.
struct NativeTrackColumns {
  const double* lat = nullptr;
  const double* lon = nullptr;
  const std::int32_t* time = nullptr;
  const float* altitude = nullptr;
  const std::uint8_t* increment = nullptr;
  std::int32_t count = 0;
};

struct NativeTrackHeader {
  QByteArray name;
  std::uint8_t style = 1;
  std::int32_t colour = 0;
  float limit = 0;
};

struct NativeRoutePoint {
  double lat = 0, lon = 0;
  QByteArray name;  // 10 bytes as stored
  QByteArray comment, routeName;
  std::int16_t symbol = 0;
  std::uint8_t display = 0;
  std::int32_t increment = 0;  // as for a track point
  std::int32_t time = 0;
  float altitude = 0;
  std::int32_t legacyCode = 0;  // older versions: symbol and display packed in one Long
};

struct NativeLongName {
  std::int16_t kind = 0;
  QByteArray name;
  std::int32_t index = 0;
};

// Blocks that hold the texts of many records, so that each text needs no allocation of its
// own: the records' QByteArrays are views into them (see Parse_Native_File).
class NativeTextBlocks {
 public:
  // A view of n bytes copied in by `fill(char*)`, which must write all n of them.
  template <class Fill>
  QByteArray place(qsizetype n, Fill fill) {
    if (blocks_.empty() || n > capacity_ - used_) {
      capacity_ = std::max<qsizetype>(n, kBlock);
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(size_t(capacity_)));
      used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    fill(at);
    used_ += n;
    return QByteArray::fromRawData(at, n);
  }

 private:
  static constexpr qsizetype kBlock = 256 << 10;
  std::vector<std::unique_ptr<char[]>> blocks_;
  qsizetype used_ = 0, capacity_ = 0;
};

struct NativeDocument {
  NativeHeader header;
  NativeDatumBlock datum;
  std::vector<NativeImage> images;
  std::vector<NativeWaypoint> waypoints;
  std::vector<WaypointStyleRecord> styles;
  std::vector<NativeTrackPoint> trackPoints;
  // With the track points left in the bytes: where their records start, and how many.
  qsizetype trackPointOffset = 0;
  std::int32_t deferredTrackPoints = 0;
  std::uint32_t trackPointCrc = 0;  // CRC-32 of their sampled ranges, as the stream passed them
  std::vector<NativeTrackHeader> trackHeaders;
  std::vector<NativeRoutePoint> routePoints;
  std::vector<NativeLongName> longNames;
  // Where the waypoints' texts are held when they are views (shared by copies of the document).
  std::shared_ptr<NativeTextBlocks> texts;
  // Values that were not finite numbers, repaired in the document (the track points left in
  // the bytes are repaired, and counted, when they are decoded).
  std::int64_t repairedValues = 0;
};

// The ranges of the track-point block (offsets from its start) whose CRC-32 both reading
// passes compare: the first 4 KiB of every MiB and the last 4 KiB, ascending and disjoint.
// The check pass then reads a few hundred KiB of the block, not all of it.
struct NativeByteRange {
  qint64 begin = 0, end = 0;
};
std::vector<NativeByteRange> Native_Track_Samples(qint64 blockBytes);

enum class NativeParse { Ok, BadSignature, NewerVersion, Damaged };

// The header alone (signature and version checks need nothing else).
NativeParse Parse_Native_Header(const QByteArray& bytes, NativeHeader& header);
// A whole file of version 211 or older. With deferTrackPoints a version 211 file keeps its
// track points in the bytes (checked for room like every other block) for the reader to
// decode straight into the data arrays, and its waypoints' names and comments are views into
// the document's text blocks (not NUL-terminated), not an allocation each.
NativeParse Parse_Native_File(const QByteArray& bytes, NativeDocument& doc, bool deferTrackPoints = false);
// The same over an open file of the given size, passed through one buffer of bufferBytes;
// the track points of a version 211 file are always left in the file (with the CRC-32 of
// their samples), and its waypoint texts are views as above.
NativeParse Parse_Native_Stream(QIODevice& file, qint64 size, NativeDocument& doc, qsizetype bufferBytes);
// Version 211 bytes of a document, encoded into one buffer of the file's size; the track
// points come from columns when given (the document then holds none).
QByteArray Encode_Native_File(const NativeDocument& doc, const NativeTrackColumns* columns = nullptr);
// The same bytes written to a device through one buffer of bufferBytes; false when the
// device refuses a write.
bool Encode_Native_File(QIODevice& out, const NativeDocument& doc, const NativeTrackColumns* columns,
                        qsizetype bufferBytes = 256 << 10);
