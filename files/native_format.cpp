#include "files/native_format.h"

#include "formats/common/binary_io.h"
#include "files/stream_reader.h"
#include "platform/ansi.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr double kLegacyUnitsPerDegree = 11930464.7111111;  // 2^32 / 360

// Smallest size of each record, to refuse counts that the file cannot hold before
// anything is sized from them.
constexpr qsizetype kImageMin = 34, kWaypointMin = 43, kStyleMin = 30, kTrackPointSize = NativeTrackPointSize,
                    kTrackHeaderMin = 14, kRoutePointMin = 46, kLongNameMin = 13, kSkippedMin = 7;
constexpr qsizetype kLegacyImageMin = 22, kLegacyWaypointSize = 61, kLegacyTrackPointSize = 13,
                    kLegacyTrackHeaderMin = 7, kLegacyRoutePointSize = 80;

struct Damaged {};

// Our writer never writes an infinite or NaN number. Where nothing repairs one (the datum
// block, an image's extent, a count), it is damage.
template <class T>
T finite(T v) {
  if (!std::isfinite(v)) throw Damaged{};
  return v;
}

// Where an out-of-range value reads as `fix`, so does one that is not a finite number.
float repaired(float v, float fix, std::int64_t& count) {
  if (std::isfinite(v)) return v;
  ++count;
  return fix;
}

constexpr double kNoPosition = -9999;  // a waypoint without a position

// A track or route point, repaired, joins the document's list; one dropped leaves its owner
// increment to the next one kept, so a track or route it started still starts (false).
template <class Point>
bool keepPoint(std::vector<Point>& points, Point& p, std::int32_t& carry, std::int64_t& repairs) {
  // Kept within reach of any sum of the one-byte increments.
  const std::int32_t increment = std::int32_t(std::min<std::int64_t>(std::int64_t(carry) + p.increment, 1 << 24));
  if (!Repair_Native_Point(p.lat, p.lon, p.altitude, repairs)) {
    carry = increment;
    return false;
  }
  p.increment = increment;
  carry = 0;
  points.push_back(std::move(p));
  return true;
}

template <class In>
void needRecords(const In& in, double count, qsizetype minSize) {
  if (!(count >= 0) || count * double(minSize) > double(in.remaining())) throw Damaged{};
}

template <class In>
std::size_t countOf(const In& in, double count, qsizetype minSize) {
  needRecords(in, count, minSize);
  return std::size_t(count);
}

// n bytes of the input into `to` through the readers' fixed-size fields (a whole word at a
// time), so that no array is made for them.
template <class In>
void copyBytes(In& in, char* to, qsizetype n) {
  for (; n >= 4; n -= 4, to += 4) {
    const std::int32_t v = in.i32();
    std::memcpy(to, &v, 4);
  }
  if (n >= 2) {
    const std::int16_t v = in.i16();
    std::memcpy(to, &v, 2);
    to += 2;
    n -= 2;
  }
  if (n > 0) *to = char(in.u8());
}

// A text of n bytes as a view into the document's blocks.
template <class In>
QByteArray blockText(In& in, NativeTextBlocks& blocks, qsizetype n) {
  in.need(n);
  return blocks.place(n, [&](char* to) { copyBytes(in, to, n); });
}

template <class In>
void readHeader(In& in, NativeHeader& h) {
  h.version = in.i16();
  h.signature = in.text(10);
  h.wideMapLines = in.u8();
  in.skip(1);
  h.gridFontSize = in.u8();
  h.zoomToShow = in.u8();
  h.zoomToHide = in.u8();
  h.darkBackground = in.u8();
  h.legacyDatum = in.u8();
  h.gridColor = in.i32();
  h.mapBackColor = in.i32();
  h.styleCount = in.i32();
  in.skip(4);
  h.waypointCount = in.i32();
  h.trackPointCount = in.i32();
  h.routePointCount = in.i32();
  h.east = in.f32();
  h.west = in.f32();
  h.north = in.f32();
  h.south = in.f32();
  h.imageCount = in.i32();
  h.trackCount = in.i32();
  h.longNameCount = in.f32();
  h.skippedBlockCount = in.f32();
  h.gridCoordinates = in.boolean();
  h.trueGrid = in.boolean();
  h.labelColor = in.i32();
  in.skip(8);
  h.imagesPresent = in.boolean();
  h.labelFontSize = in.i16();
  h.gridFont = in.string();
  h.labelFont = in.string();
  h.mapName = in.string();
  in.string();
}

NativeParse checkHeader(const NativeHeader& h) {
  if (h.signature != "Quillorant") return NativeParse::BadSignature;
  if (h.version > NativeFileVersion) return NativeParse::NewerVersion;
  return NativeParse::Ok;
}

template <class In>
WaypointStyleRecord readStyle(In& in, std::int64_t& repairs) {
  WaypointStyleRecord s;
  s.FontHeight = in.i32();
  s.FaceName = ansi::toUnicode(in.string());
  s.DisplayMode = in.u8();
  s.TextColour = in.i32();
  s.FontWeight = in.i32();
  s.DisplayLimit = repaired(in.f32(), 0, repairs);  // a size outside 0..5000 reads 0
  s.BoxFlags = in.u8();
  s.BoxOpaque = in.i16();
  s.BoxColour = in.i32();
  s.Italic = in.u8();
  s.Underline = in.u8();
  s.StrikeOut = in.u8();
  s.BoxShape = in.u8();
  return s;
}

template <class In>
void readBody211(In& in, NativeDocument& d, bool deferTrackPoints) {
  const NativeHeader& h = d.header;
  d.datum.grid = in.i16();
  d.datum.gridOrigin = finite(in.f64());
  d.datum.gridFalseEasting = finite(in.f64());
  d.datum.gridScale = finite(in.f64());
  d.datum.gridFalseNorthing = finite(in.f64());
  d.datum.datum = in.i16();
  d.datum.semiMajorAxis = finite(in.f64());
  d.datum.inverseFlattening = finite(in.f64());
  d.datum.dx = in.i16();
  d.datum.dy = in.i16();
  d.datum.dz = in.i16();

  d.images.resize(countOf(in, h.imageCount, kImageMin));
  for (NativeImage& im : d.images) {
    im.extra = in.string();
    im.name = in.string();
    im.west = finite(in.f32());
    im.north = finite(in.f32());
    im.width = finite(in.f32());
    im.height = finite(in.f32());
    im.byteCount = in.i32();
    if (im.byteCount < 0) throw Damaged{};
    in.skip(10);
  }
  if (h.waypointCount > 0) {
    d.waypoints.resize(countOf(in, h.waypointCount, kWaypointMin));
    if (deferTrackPoints) d.texts = std::make_shared<NativeTextBlocks>();
    for (NativeWaypoint& w : d.waypoints) {
      w.lat = in.f64();
      w.lon = in.f64();
      if (!Native_Position_Finite(w.lat, w.lon, d.repairedValues)) w.lat = w.lon = kNoPosition;
      if (d.texts) {
        w.name = blockText(in, *d.texts, 10);
        w.comment = blockText(in, *d.texts, std::uint16_t(in.i16()));
      } else {
        w.name = in.text(10);
        w.comment = in.string();
      }
      w.symbol = in.i16();
      w.styleShort = in.u8();
      w.time = in.i32();
      w.angle = in.i16();
      w.altitude = repaired(in.f32(), 0, d.repairedValues);
      w.styleLong = in.i16();
    }
    d.styles.reserve(countOf(in, h.styleCount, kStyleMin));
    for (std::int32_t i = 0; i < h.styleCount; ++i) d.styles.push_back(readStyle(in, d.repairedValues));
  }
  if (h.trackPointCount > 0) {
    const std::size_t n = countOf(in, h.trackPointCount, kTrackPointSize);
    if (deferTrackPoints) {
      // Records of one size: the room for all of them is the whole check they need.
      d.trackPointOffset = in.pos();
      d.deferredTrackPoints = std::int32_t(n);
      const qsizetype block = qsizetype(n) * kTrackPointSize;
      in.need(block);
      if constexpr (requires { in.skipChecksummed(1); }) {
        qint64 at = 0;
        for (const NativeByteRange& r : Native_Track_Samples(block)) {
          in.skip(qsizetype(r.begin - at));
          d.trackPointCrc = in.skipChecksummed(qsizetype(r.end - r.begin), d.trackPointCrc);
          at = r.end;
        }
        in.skip(block - qsizetype(at));
      } else {
        in.skip(block);
      }
    } else {
      d.trackPoints.reserve(n);
      std::int32_t carry = 0;
      for (std::size_t i = 0; i < n; ++i) {
        NativeTrackPoint p;
        p.lat = in.f64();
        p.lon = in.f64();
        p.time = in.i32();
        p.increment = in.u8();
        p.altitude = in.f32();
        keepPoint(d.trackPoints, p, carry, d.repairedValues);
      }
    }
    d.trackHeaders.resize(countOf(in, h.trackCount, kTrackHeaderMin));
    for (NativeTrackHeader& t : d.trackHeaders) {
      t.name = in.string();
      t.style = in.u8();
      t.colour = in.i32();
      t.limit = repaired(in.f32(), 0, d.repairedValues);  // a limit outside 0..5000 reads 0
      in.skip(3);
    }
  }
  // The position of each route point of the file among those kept (0: dropped), for the
  // long names, which count them in file order; empty when none was dropped.
  std::vector<std::int32_t> routeKeptAt;
  if (h.routePointCount > 0) {
    const std::size_t n = countOf(in, h.routePointCount, kRoutePointMin);
    d.routePoints.reserve(n);
    std::int32_t carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
      NativeRoutePoint r;
      r.lat = in.f64();
      r.lon = in.f64();
      r.name = in.text(10);
      r.comment = in.string();
      r.routeName = in.string();
      r.symbol = in.i16();
      r.display = in.u8();
      r.increment = in.u8();
      r.time = in.i32();
      in.skip(2);
      r.altitude = in.f32();
      in.skip(2);
      if (keepPoint(d.routePoints, r, carry, d.repairedValues)) {
        if (!routeKeptAt.empty()) routeKeptAt.push_back(std::int32_t(d.routePoints.size()));
        continue;
      }
      if (routeKeptAt.empty())  // the points before it kept their positions
        for (std::size_t k = 0; k <= i; ++k) routeKeptAt.push_back(std::int32_t(k));
      routeKeptAt.push_back(0);
    }
  }
  const double longNames = std::nearbyint(finite(h.longNameCount));
  if (longNames > 0) {
    d.longNames.resize(countOf(in, longNames, kLongNameMin));
    for (NativeLongName& l : d.longNames) {
      l.kind = in.i16();
      l.name = in.string();
      l.index = in.i32();
      in.skip(5);
      if (l.kind != 0 && !routeKeptAt.empty() && l.index >= 1 && std::size_t(l.index) < routeKeptAt.size())
        l.index = routeKeptAt[std::size_t(l.index)];
    }
  }
  const double skipped = std::nearbyint(finite(h.skippedBlockCount));
  if (skipped > 0) {
    std::vector<std::int32_t> sizes(countOf(in, skipped, kSkippedMin));
    for (std::int32_t& n : sizes) {
      in.string();
      in.u8();
      n = in.i32();
    }
    for (std::int32_t n : sizes) in.skip(n);
  }
  if (h.imagesPresent)
    for (NativeImage& im : d.images) im.bytes = in.bytes(im.byteCount);
}

double legacyDegrees(std::int32_t v) { return double(v) / kLegacyUnitsPerDegree; }

template <class In>
void readLegacyImages(In& in, NativeDocument& d, std::int32_t count) {
  d.images.resize(countOf(in, count, kLegacyImageMin));
  for (NativeImage& im : d.images) {
    im.name = in.string();
    im.west = finite(in.f32());
    im.north = finite(in.f32());
    im.width = finite(in.f32());
    im.height = finite(in.f32());
    im.byteCount = in.i32();
    if (im.byteCount < 0) throw Damaged{};
  }
}

template <class In>
void readBodyLegacy(In& in, NativeDocument& d) {
  const NativeHeader& h = d.header;
  const std::int16_t v = h.version;
  if (v == 210) readLegacyImages(in, d, h.imageCount);
  if (h.waypointCount > 0) {
    d.waypoints.resize(countOf(in, h.waypointCount, kLegacyWaypointSize));
    for (NativeWaypoint& w : d.waypoints) {
      w.lat = legacyDegrees(in.i32());
      w.lon = legacyDegrees(in.i32());
      w.name = in.text(7);
      w.comment = in.text(40);
      w.time = in.i32();
      w.symbol = in.i16();
    }
  }
  if (h.trackPointCount > 0) {
    d.trackPoints.resize(countOf(in, h.trackPointCount, kLegacyTrackPointSize));
    for (NativeTrackPoint& p : d.trackPoints) {
      p.lat = legacyDegrees(in.i32());
      p.lon = legacyDegrees(in.i32());
      p.time = in.i32();
      p.increment = in.u8();
    }
    if (v == 210) {
      d.trackHeaders.resize(countOf(in, h.trackCount, kLegacyTrackHeaderMin));
      for (NativeTrackHeader& t : d.trackHeaders) {
        t.name = in.string();
        t.style = in.u8();
        t.colour = in.i32();
      }
    }
  }
  if (h.routePointCount > 0) {
    d.routePoints.resize(countOf(in, h.routePointCount, kLegacyRoutePointSize));
    for (NativeRoutePoint& r : d.routePoints) {
      r.lat = legacyDegrees(in.i32());
      r.lon = legacyDegrees(in.i32());
      r.name = in.text(67);
      r.legacyCode = in.i32();
      r.increment = in.u8();
    }
  }
  if (!h.imagesPresent || v < 108) return;
  if (v <= 204) {
    NativeImage im;
    im.byteCount = h.imageCount;
    if (im.byteCount < 0) throw Damaged{};
    // Offsets 47..59 (read as east, west, north, south) hold west, north, width, height here.
    im.west = finite(h.east);
    im.north = finite(h.west);
    im.width = finite(h.north);
    im.height = finite(h.south);
    im.bytes = in.bytes(im.byteCount);
    d.images.push_back(std::move(im));
    return;
  }
  if (v <= 209) readLegacyImages(in, d, h.imageCount);
  for (NativeImage& im : d.images) im.bytes = in.bytes(im.byteCount);
}

}  // namespace

std::vector<NativeByteRange> Native_Track_Samples(qint64 blockBytes) {
  constexpr qint64 kStripe = 1 << 20, kSample = 4 << 10;
  std::vector<NativeByteRange> ranges;
  if (blockBytes <= 0) return ranges;
  for (qint64 s = 0; s < blockBytes; s += kStripe) ranges.push_back({s, std::min(s + kSample, blockBytes)});
  const NativeByteRange tail{std::max<qint64>(0, blockBytes - kSample), blockBytes};
  while (!ranges.empty() && ranges.back().begin >= tail.begin) ranges.pop_back();
  if (!ranges.empty() && ranges.back().end >= tail.begin) ranges.back().end = tail.end;
  else ranges.push_back(tail);
  return ranges;
}

NativeParse Parse_Native_Header(const QByteArray& bytes, NativeHeader& header) {
  binio::Reader in(bytes);
  try {
    readHeader(in, header);
  } catch (const binio::Truncated&) {
    // A file too short for a header cannot carry the signature either.
    return bytes.size() >= 12 && bytes.mid(2, 10) == "Quillorant" ? NativeParse::Damaged
                                                                  : NativeParse::BadSignature;
  }
  return checkHeader(header);
}

namespace {

template <class In>
NativeParse parseWith(In& in, NativeDocument& doc, bool deferTrackPoints) {
  try {
    readHeader(in, doc.header);
    if (const NativeParse c = checkHeader(doc.header); c != NativeParse::Ok) return c;
    if (doc.header.version == NativeFileVersion) readBody211(in, doc, deferTrackPoints);
    else readBodyLegacy(in, doc);
  } catch (const binio::Truncated&) {
    if (checkHeader(doc.header) == NativeParse::BadSignature) return NativeParse::BadSignature;
    return NativeParse::Damaged;
  } catch (const Damaged&) {
    return NativeParse::Damaged;
  }
  return NativeParse::Ok;
}

}  // namespace

NativeParse Parse_Native_File(const QByteArray& bytes, NativeDocument& doc, bool deferTrackPoints) {
  doc = NativeDocument{};
  binio::Reader in(bytes);
  return parseWith(in, doc, deferTrackPoints);
}

NativeParse Parse_Native_Stream(QIODevice& file, qint64 size, NativeDocument& doc, qsizetype bufferBytes) {
  doc = NativeDocument{};
  try {
    binio::StreamReader in(file, size, bufferBytes);
    return parseWith(in, doc, true);
  } catch (const binio::Truncated&) {
    return NativeParse::Damaged;  // the device would not even start
  }
}

namespace {

// The two writers of the encoder: one only adds up the sizes of the fields, the other
// copies them into a buffer of that size.
class SizeCounter {
 public:
  qsizetype size = 0;
  void u8(std::uint8_t) { size += 1; }
  void i16(std::int16_t) { size += 2; }
  void i32(std::int32_t) { size += 4; }
  void f32(float) { size += 4; }
  void f64(double) { size += 8; }
  void boolean(bool) { size += 2; }
  void zeros(int n) { size += n; }
  void text(const QByteArray&, int n) { size += n; }
  void string(const QByteArray& ansi) { size += 2 + std::min<qsizetype>(ansi.size(), 32767); }
  void append(const QByteArray& b) { size += b.size(); }
  void trackPoints(const NativeTrackColumns& c) { size += qsizetype(c.count) * NativeTrackPointSize; }
};

class BufferWriter {
 public:
  explicit BufferWriter(char* at) : at_(at) {}
  void u8(std::uint8_t v) { *at_++ = char(v); }
  void i16(std::int16_t v) { raw(&v, 2); }
  void i32(std::int32_t v) { raw(&v, 4); }
  void f32(float v) { raw(&v, 4); }
  void f64(double v) { raw(&v, 8); }
  void boolean(bool v) { i16(v ? -1 : 0); }
  void zeros(int n) {
    std::memset(at_, 0, size_t(n));
    at_ += n;
  }
  // Fixed-length text: cut to n bytes, blank-padded.
  void text(const QByteArray& ansi, int n) {
    const qsizetype k = std::min<qsizetype>(ansi.size(), n);
    std::memcpy(at_, ansi.constData(), size_t(k));
    std::memset(at_ + k, ' ', size_t(n - k));
    at_ += n;
  }
  // Counted text: 16-bit byte count, then the bytes (cut to what the count can say).
  void string(const QByteArray& ansi) {
    const qsizetype k = std::min<qsizetype>(ansi.size(), 32767);
    i16(std::int16_t(k));
    raw(ansi.constData(), k);
  }
  void append(const QByteArray& b) { raw(b.constData(), b.size()); }
  void trackPoints(const NativeTrackColumns& c) {
    for (std::int32_t i = 0; i < c.count; ++i) {
      raw(c.lat + i, 8);
      raw(c.lon + i, 8);
      raw(c.time + i, 4);
      *at_++ = char(c.increment[i]);
      raw(c.altitude + i, 4);
    }
  }

 private:
  void raw(const void* p, qsizetype n) {
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(at_, p, size_t(n));
    at_ += n;
  }
  char* at_;
};

// Blocks handed to the device by a thread of their own, one at a time, while the next one is
// encoded; without a thread to be had they are written at once. A block must stay as it is
// until the next write() or finish() returns, so only the ChunkWriter's own buffers go here.
class BackgroundWrites {
 public:
  explicit BackgroundWrites(QIODevice& device) : device_(device) {
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
    }
  }
  ~BackgroundWrites() { finish(); }
  BackgroundWrites(const BackgroundWrites&) = delete;
  BackgroundWrites& operator=(const BackgroundWrites&) = delete;

  void write(const char* p, qsizetype n) {
    if (!thread_.joinable()) {
      if (ok_ && device_.write(p, n) != n) ok_ = false;
      return;
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !pending_; });
    block_ = p;
    size_ = n;
    pending_ = true;
    work_.notify_one();
  }
  // Every block written (or the first failure): whether all went to the device.
  bool finish() {
    if (thread_.joinable()) {
      {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return !pending_; });
        stop_ = true;
      }
      work_.notify_one();
      thread_.join();
    }
    return ok_;
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      work_.wait(lock, [this] { return pending_ || stop_; });
      if (!pending_) return;
      const char* p = block_;
      const qsizetype n = size_;
      const bool skip = !ok_;  // after a failure the rest is not tried
      lock.unlock();
      const bool good = skip || device_.write(p, n) == n;
      lock.lock();
      if (!good) ok_ = false;
      pending_ = false;
      done_.notify_one();
    }
  }

  QIODevice& device_;
  std::mutex mutex_;
  std::condition_variable work_, done_;
  const char* block_ = nullptr;
  qsizetype size_ = 0;
  bool pending_ = false, stop_ = false, ok_ = true;
  std::thread thread_;  // last: it starts once the rest is in place
};

// The writer of a stream: the fields of BufferWriter into one of two buffers of fixed size;
// a full buffer goes to the device in the background while the other fills.
class ChunkWriter {
 public:
  ChunkWriter(QIODevice& device, qsizetype bytes)
      : capacity_(std::max<qsizetype>(bytes, 64)),
        buffers_{std::make_unique<char[]>(size_t(capacity_)), std::make_unique<char[]>(size_t(capacity_))},
        writes_(device) {}
  bool finish() {
    flush();
    return writes_.finish();
  }
  void u8(std::uint8_t v) { room(1).u8(v); }
  void i16(std::int16_t v) { room(2).i16(v); }
  void i32(std::int32_t v) { room(4).i32(v); }
  void f32(float v) { room(4).f32(v); }
  void f64(double v) { room(8).f64(v); }
  void boolean(bool v) { room(2).boolean(v); }
  void zeros(int n) { room(n).zeros(n); }
  void text(const QByteArray& ansi, int n) { room(n).text(ansi, n); }
  void string(const QByteArray& ansi) {
    const qsizetype k = std::min<qsizetype>(ansi.size(), 32767);
    i16(std::int16_t(k));
    bytes(ansi.constData(), k);
  }
  void append(const QByteArray& b) { bytes(b.constData(), b.size()); }
  void trackPoints(const NativeTrackColumns& c) {
    const std::int32_t perChunk = std::int32_t(std::max<qsizetype>(1, capacity_ / NativeTrackPointSize));
    for (std::int32_t i = 0; i < c.count; i += perChunk) {
      const std::int32_t n = std::min(perChunk, c.count - i);
      NativeTrackColumns part{c.lat + i, c.lon + i, c.time + i, c.altitude + i, c.increment + i, n};
      room(qsizetype(n) * NativeTrackPointSize).trackPoints(part);
    }
  }

 private:
  char* buffer() { return buffers_[current_].get(); }
  // A BufferWriter at the end of what the buffer holds, with room for n more bytes.
  BufferWriter room(qsizetype n) {
    if (used_ + n > capacity_) flush();
    char* at = buffer() + used_;
    used_ += n;
    return BufferWriter(at);
  }
  // Copied into the buffers, a buffer at a time, however large: the caller's bytes may be a
  // temporary, gone once this returns while the device is still being handed them.
  void bytes(const char* p, qsizetype n) {
    while (n > 0) {
      if (used_ == capacity_) flush();
      const qsizetype k = std::min(n, capacity_ - used_);
      std::memcpy(buffer() + used_, p, size_t(k));
      used_ += k;
      p += k;
      n -= k;
    }
  }
  void flush() {
    if (used_ == 0) return;
    writes_.write(buffer(), used_);
    current_ ^= 1;
    used_ = 0;
  }
  qsizetype capacity_;
  std::unique_ptr<char[]> buffers_[2];
  int current_ = 0;
  qsizetype used_ = 0;
  BackgroundWrites writes_;
};

template <class W>
void encode(W& out, const NativeDocument& d, const NativeTrackColumns* columns) {
  const NativeHeader& h = d.header;
  out.i16(NativeFileVersion);
  out.text("Quillorant", 10);
  out.u8(h.wideMapLines);
  out.u8(0);
  out.u8(h.gridFontSize);
  out.u8(h.zoomToShow);
  out.u8(h.zoomToHide);
  out.u8(h.darkBackground);
  out.u8(0);
  out.i32(h.gridColor);
  out.i32(h.mapBackColor);
  out.i32(h.styleCount);
  out.i32(0);
  out.i32(std::int32_t(d.waypoints.size()));
  const std::int32_t trackPoints = columns ? columns->count : std::int32_t(d.trackPoints.size());
  out.i32(trackPoints);
  out.i32(std::int32_t(d.routePoints.size()));
  out.f32(h.east);
  out.f32(h.west);
  out.f32(h.north);
  out.f32(h.south);
  out.i32(std::int32_t(d.images.size()));
  out.i32(std::int32_t(d.trackHeaders.size()));
  out.f32(float(d.longNames.size()));
  out.f32(0);
  out.boolean(h.gridCoordinates);
  out.boolean(h.trueGrid);
  out.i32(h.labelColor);
  out.zeros(8);
  out.boolean(!d.images.empty());
  out.i16(h.labelFontSize);
  out.string(h.gridFont);
  out.string(h.labelFont);
  out.string(h.mapName);
  out.string({});

  const NativeDatumBlock& b = d.datum;
  out.i16(b.grid);
  out.f64(b.gridOrigin);
  out.f64(b.gridFalseEasting);
  out.f64(b.gridScale);
  out.f64(b.gridFalseNorthing);
  out.i16(b.datum);
  out.f64(b.semiMajorAxis);
  out.f64(b.inverseFlattening);
  out.i16(b.dx);
  out.i16(b.dy);
  out.i16(b.dz);

  for (const NativeImage& im : d.images) {
    out.string(im.extra);
    out.string(im.name);
    out.f32(im.west);
    out.f32(im.north);
    out.f32(im.width);
    out.f32(im.height);
    out.i32(std::int32_t(im.bytes.size()));
    out.zeros(9);
    out.u8(1);
  }
  if (!d.waypoints.empty()) {
    for (const NativeWaypoint& w : d.waypoints) {
      out.f64(w.lat);
      out.f64(w.lon);
      out.text(w.name, 10);
      out.string(w.comment);
      out.i16(w.symbol);
      out.u8(w.styleShort);
      out.i32(w.time);
      out.i16(w.angle);
      out.f32(w.altitude);
      out.i16(w.styleLong);
    }
    for (const WaypointStyleRecord& s : d.styles) {
      out.i32(s.FontHeight);
      out.string(ansi::fromUnicode(s.FaceName));
      out.u8(std::uint8_t(s.DisplayMode));
      out.i32(s.TextColour);
      out.i32(s.FontWeight);
      out.f32(s.DisplayLimit);
      out.u8(s.BoxFlags);
      out.i16(s.BoxOpaque);
      out.i32(s.BoxColour);
      out.u8(s.Italic);
      out.u8(s.Underline);
      out.u8(s.StrikeOut);
      out.u8(s.BoxShape);
    }
  }
  if (trackPoints > 0) {
    if (columns) {
      out.trackPoints(*columns);
    } else {
      for (const NativeTrackPoint& p : d.trackPoints) {
        out.f64(p.lat);
        out.f64(p.lon);
        out.i32(p.time);
        out.u8(std::uint8_t(p.increment));
        out.f32(p.altitude);
      }
    }
    for (const NativeTrackHeader& t : d.trackHeaders) {
      out.string(t.name);
      out.u8(t.style);
      out.i32(t.colour);
      out.f32(t.limit);
      out.u8(0);
      out.i16(0);
    }
  }
  for (const NativeRoutePoint& r : d.routePoints) {
    out.f64(r.lat);
    out.f64(r.lon);
    out.text(r.name, 10);
    out.string(r.comment);
    out.string(r.routeName);
    out.i16(r.symbol);
    out.u8(r.display);
    out.u8(std::uint8_t(r.increment));
    out.i32(r.time);
    out.i16(0);
    out.f32(r.altitude);
    out.i16(0);
  }
  for (const NativeLongName& l : d.longNames) {
    out.i16(l.kind);
    out.string(l.name);
    out.i32(l.index);
    out.zeros(5);
  }
  if (!d.images.empty())
    for (const NativeImage& im : d.images) out.append(im.bytes);
}

}  // namespace

QByteArray Encode_Native_File(const NativeDocument& d, const NativeTrackColumns* columns) {
  // One pass to size the file, one to fill a buffer of exactly that size.
  SizeCounter size;
  encode(size, d, columns);
  QByteArray bytes(size.size, Qt::Uninitialized);
  BufferWriter out(bytes.data());
  encode(out, d, columns);
  return bytes;
}

bool Encode_Native_File(QIODevice& device, const NativeDocument& d, const NativeTrackColumns* columns,
                        qsizetype bufferBytes) {
  ChunkWriter out(device, bufferBytes);
  encode(out, d, columns);
  return out.finish();
}
