/*
 * Turns the byte records inside tracker frames into positions, times and live readings. A record
 * is wrapped in a Reader, and each decoder proves the length with has before it reads a field.
 * Decode_Tracker_Record handles the fixed part, while Decode_Report_Status_Bytes and
 * Decode_GSM_Network_Info put the tail into a TrackerReadings. In the tails the dilution and the
 * satellite pairs must be read before fixStatusText, which judges the fix from both.
 * Apply_Report_Status_Bits acts on the status word and also changes program-wide track state.
 */
#include "tracker/protocol/records.h"

#include <limits>

#include "core/plane.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "core/windows.h"
#include "navigation/navigation_link.h"
#include "platform/ansi.h"
#include "tracker/protocol/status.h"

namespace {

// Little-endian fields of a record, read only where the record holds them.
class Reader {
 public:
  // Keeps only a view, so the bytes behind it must outlive the Reader.
  explicit Reader(QByteArrayView data) : d_(data) {}
  qsizetype size() const { return d_.size(); }
  // The read methods below do not test the length against the record themselves; a caller must
  // have had a true answer here for the same offset and width.
  bool has(qsizetype offset, qsizetype width) const { return offset >= 0 && offset + width <= d_.size(); }
  std::uint8_t u8(qsizetype o) const { return std::uint8_t(d_[o]); }
  // The two bytes are joined unsigned and only then taken as signed: 9C FF becomes 0xFF9C, which
  // is -100.
  std::int16_t i16(qsizetype o) const { return std::int16_t(std::uint16_t(u8(o) | (u8(o + 1) << 8))); }
  std::uint16_t u16(qsizetype o) const { return std::uint16_t(u8(o) | (u8(o + 1) << 8)); }
  // Each byte is widened to unsigned 32 bits before its shift, so that a top byte of 128 or more
  // is not shifted into the sign of an int.
  std::int32_t i32(qsizetype o) const {
    return std::int32_t(std::uint32_t(u8(o)) | (std::uint32_t(u8(o + 1)) << 8) | (std::uint32_t(u8(o + 2)) << 16) |
                        (std::uint32_t(u8(o + 3)) << 24));
  }
  QByteArrayView bytes(qsizetype o, qsizetype n) const { return d_.sliced(o, n); }

 private:
  QByteArrayView d_;
};

// Latitude comes first in a record, longitude four bytes later, but Clamp_Coordinates takes
// longitude first. A raw value of 270,000,000 is 45 degrees.
void coordinates(const Reader& r, qsizetype at, double& latitude, double& longitude) {
  double lat = r.i32(at) * kTrackerDegreesPerUnit;
  double lon = r.i32(at + 4) * kTrackerDegreesPerUnit;
  Clamp_Coordinates(lon, lat);
  latitude = lat;
  longitude = lon;
}

std::int16_t flag(bool on) { return on ? -1 : 0; }

// Satellite pairs from offset at: all of them, or at most limit pairs with a number 1..32.
// Gives the offset after the last pair read and the count of used satellites with signal.
qsizetype satellitePairs(const Reader& r, qsizetype at, int limit, TrackerReadings& live, int& usedWithSignal) {
  // The table is emptied first, so a satellite missing from this report does not keep its slot
  // from the last one.
  live.SatelliteTable.fill(SatelliteSlot{});
  usedWithSignal = 0;
  int valid = 0;
  // A negative limit reads to the end of the data. A single byte left over at the end is no pair
  // and is not consumed.
  while (r.has(at, 2) && (limit < 0 || valid < limit)) {
    const std::uint8_t n = r.u8(at), s = r.u8(at + 1);
    at += 2;
    // The number becomes the table index, so it must be in range before use. A pair dropped here
    // has been stepped over but does not count towards the limit.
    if (n < 1 || n > 32) continue;
    ++valid;
    SatelliteSlot& slot = live.SatelliteTable[n];
    // Signals from 128 up mark a satellite that is not used, with the strength stored negated: 216
    // gives strength 40.
    if (s >= 128) {
      slot.signal = std::uint8_t(256 - s);
      slot.used = 0;
    } else if (s == 0) {
      // A used satellite without signal is stored with strength 1, yet it is left out of
      // usedWithSignal.
      slot.signal = 1;
      slot.used = 1;
    } else {
      slot.signal = s;
      slot.used = 1;
      ++usedWithSignal;
    }
  }
  return at;
}

// Call it after the dilution has been stored: a dilution of 0 decides the text whatever the
// satellite count, and only otherwise does the limit of four satellites matter.
void fixStatusText(TrackerReadings& live, int usedWithSignal) {
  if (live.LiveAccuracy == 0) live.LiveFixStatusText = Tracker_UIText(719);
  else live.LiveFixStatusText = Tracker_UIText(usedWithSignal < 4 ? 312 : 313);
}

// Level and dilution are tested one by one, so a report that ends between them still updates the
// level; a missing byte leaves the old value. The dilution comes in tenths: 15 is 1.5.
void gsmLevelAndDilution(const Reader& r, qsizetype k, TrackerReadings& live) {
  if (r.has(k, 1)) live.GsmSignalLevel = r.u8(k);
  if (r.has(k + 1, 1)) live.LiveAccuracy = float(r.u8(k + 1) / 10.0);
}

struct Band {
  const char* generation;
  const char* band;
};

// The band texts end in a space because the caller appends the roaming word directly.
Band networkBand(int code) {
  switch (code) {
    case 1: return {"2G", "850MHz "};
    case 2: return {"2G", "900MHz "};
    case 4: return {"2G", "1800MHz "};
    case 8: return {"2G", "1900MHz "};
    case 10: return {"3G", "2100MHz "};
    case 12: return {"3G", "1900MHz "};
    case 14: return {"3G", "850MHz "};
    case 18: return {"3G", "800MHz "};
    case 20: return {"3G", "900MHz "};
    case 30: return {"3G", "800MHz "};
    default: break;
  }
  // A code not listed still gets its generation by range: 5 gives 2G and 11 gives 3G, both without
  // a band; above 30 both texts are empty.
  if (code <= 9) return {"2G", ""};
  if (code <= 30) return {"3G", ""};
  return {"", ""};
}

// A hex field of the given width in two's complement of that width; reading stops at the
// first character that is not a hex digit.
std::int64_t hexField(const QString& text, qsizetype from, int width, bool signedField) {
  std::uint64_t v = 0;
  for (qsizetype i = from; i < from + width && i < text.size(); ++i) {
    const char16_t ch = text[i].unicode();
    const int digit = ch >= u'0' && ch <= u'9'   ? ch - u'0'
                      : ch >= u'a' && ch <= u'f' ? ch - u'a' + 10
                      : ch >= u'A' && ch <= u'F' ? ch - u'A' + 10
                                                 : -1;
    if (digit < 0) break;
    v = v * 16 + std::uint64_t(digit);
  }
  const int bits = width * 4;
  // The sign is judged by the full width of the field: FF9C in four digits is 65436, not below
  // 32768, so 65536 is taken off and -100 remains. FF alone in such a field stays 255.
  if (signedField && v >= (std::uint64_t(1) << (bits - 1))) return std::int64_t(v) - (std::int64_t(1) << bits);
  return std::int64_t(v);
}

}  // namespace

// The limit is found by subtraction because adding first could overflow. The largest value
// accepted is 1705634047.
std::int32_t Tracker_Time_To_Gps(std::int32_t value) {
  // Beyond the last second GpsSeconds can hold (in 2058) is no time either.
  if (value < 0 || value > std::numeric_limits<std::int32_t>::max() - kTrackerTimeOffset) return 0;
  return value + kTrackerTimeOffset;
}

// The meaning of a to e depends on the id. Each case checks its size before the first write, which
// is what keeps the outputs unchanged on a refusal.
bool Decode_Tracker_Record(std::uint8_t id, QByteArrayView data, double& latitude, double& longitude,
                           std::int32_t& a, float& b, std::int16_t& c, std::int16_t& d, std::int32_t& e) {
  const Reader r(data);
  switch (id) {
    case 19:
    case 20:
    case 41:
    case 90:
      if (!r.has(0, kPositionReportSize)) return false;
      coordinates(r, 4, latitude, longitude);
      e = r.i32(0);
      a = Tracker_Time_To_Gps(r.i32(12));
      b = r.i16(16);
      c = r.i16(18);
      // The status word lies just past the fixed 20 bytes, so it needs its own length test; a
      // report without it gives 0.
      d = id != 20 && r.has(20, 2) ? r.i16(20) : 0;
      return true;
    case 50: {
      if (!r.has(0, kPoiRecordSize)) return false;
      coordinates(r, 0, latitude, longitude);
      const std::int16_t symbol = r.i16(8);
      a = symbol < 0 || symbol > 273 ? 216 : symbol;
      c = r.i16(10);
      d = r.i16(12);
      e = r.u16(14);
      return true;
    }
    case 51:
      if (!r.has(0, kLogRecordSize)) return false;
      coordinates(r, 0, latitude, longitude);
      a = Tracker_Time_To_Gps(r.i32(8));
      b = r.i16(12);
      // The event byte is passed on whole, bit 6 included: 0x45 gives c = 69 and d = -1.
      c = r.u8(14);
      d = flag(r.u8(14) & 0x40);
      e = r.u8(15);
      return true;
    case 99:
      if (!r.has(0, kLongLogRecordSize)) return false;
      coordinates(r, 0, latitude, longitude);
      a = Tracker_Time_To_Gps(r.i32(8));
      // The event value is four bytes wide here, which moves the altitude to offset 16, unlike
      // record 51.
      e = r.i32(12);
      b = r.i16(16);
      c = r.u8(21);
      d = flag(r.u8(21) & 0x40);
      return true;
    default: return false;
  }
}

void Decode_Hex_Report(const QString& text, double& latitude, double& longitude, std::int32_t& time,
                       float& altitude, float& speed) {
  latitude = double(hexField(text, 0, 8, true)) * kTrackerDegreesPerUnit;
  longitude = double(hexField(text, 8, 8, true)) * kTrackerDegreesPerUnit;
  altitude = float(hexField(text, 16, 4, true));
  // Read as signed so that FFFFFFFF becomes -1, which Tracker_Time_To_Gps turns into 0, no time.
  time = Tracker_Time_To_Gps(std::int32_t(hexField(text, 20, 8, true)));
  speed = float(hexField(text, 28, 2, false));
}

bool Decode_Report_Status_Bytes(std::uint8_t id, QByteArrayView data, TrackerReadings& live) {
  if (id != 20 && id != 41) return false;
  const Reader r(data);
  if (!r.has(0, kPositionReportSize)) return false;
  // Where the GSM level stands: at 20 for id 20, but at 22 for id 41, whose status word comes
  // first. The dilution follows it, then pairs up to the end of the data.
  qsizetype k = 20;
  if (id == 41) {
    k = 22;
    // This tail has bits for two sensors only and no voltages, so the others are zeroed rather
    // than left from an earlier report.
    for (int i = 3; i <= 8; ++i) live.SensorFlags[size_t(i)] = 0;
    live.AdcVolts[1] = live.AdcVolts[2] = 0;
    if (r.has(20, 1)) {
      const std::uint8_t io = r.u8(20);
      live.InputFlags[1] = flag(io & 1);
      live.InputFlags[2] = flag(io & 2);
      live.SensorFlags[1] = flag(io & 4);
      live.SensorFlags[2] = flag(io & 8);
      // Bits 4 to 7 are relays 1 to 4: an io of 0x21 means input 1 and relay 2 are on.
      for (int i = 0; i < 4; ++i) live.RelayFlags[size_t(i + 1)] = flag(io & (16 << i));
    }
  }
  gsmLevelAndDilution(r, k, live);
  int used = 0;
  satellitePairs(r, k + 2, -1, live, used);
  fixStatusText(live, used);
  return true;
}

bool Decode_GSM_Network_Info(QByteArrayView data, TrackerReadings& live) {
  const Reader r(data);
  if (!r.has(0, kPositionReportSize)) return false;
  if (r.has(20, 1)) {
    const std::uint8_t io = r.u8(20);
    live.InputFlags[1] = flag(io & 1);
    live.InputFlags[2] = flag(io & 2);
    for (int i = 0; i < 4; ++i) live.RelayFlags[size_t(i + 1)] = flag(io & (16 << i));
  }
  // Message 90 has a whole byte for its eight sensors, so bits 2 and 3 of byte 20 are not read
  // here as they are for message 41.
  if (r.has(21, 1))
    for (int i = 0; i < 8; ++i) live.SensorFlags[size_t(i + 1)] = flag(r.u8(21) & (1 << i));
  gsmLevelAndDilution(r, 22, live);
  if (r.has(24, 2)) live.AdcVolts[1] = float(r.i16(24) / 100.0);
  if (r.has(26, 2)) live.AdcVolts[2] = float(r.i16(26) / 100.0);
  // Byte 28 is the length of an extension that starts at 29. Only the 12-byte form is decoded; one
  // of another length is stepped over.
  const int extension = r.has(28, 1) ? r.u8(28) : 0;
  const bool extended = extension == 12;
  QString generation;
  if (extended) {
    for (int axis = 0; axis < 3; ++axis)
      if (r.has(29 + 2 * axis, 2)) live.AccelerometerAxes[size_t(axis + 1)] = float(r.i16(29 + 2 * axis) / 100.0);
    if (r.has(35, 2)) live.EngineRpm = r.i16(35);
    if (r.has(37, 2)) live.BackupBatteryVolts = float(r.i16(37) / 100.0);
    if (r.has(39, 2)) {
      const Band band = networkBand(r.u8(40));
      generation = QString::fromLatin1(band.generation);
      live.GsmBandText = QString::fromLatin1(band.band) + (r.u8(39) == 5 ? QStringLiteral("Roaming") : QStringLiteral("Home"));
    }
  } else {
    // Without the known extension these readings are cleared, so that old values are not taken for
    // current ones.
    live.AccelerometerAxes[1] = live.AccelerometerAxes[2] = live.AccelerometerAxes[3] = 0;
    live.EngineRpm = 0;
    live.BackupBatteryVolts = 0;
    live.GsmBandText.clear();
  }
  // The satellite count follows the extension: at 29 with none, at 41 after the 12-byte form.
  const qsizetype countAt = 29 + extension;
  int used = 0;
  qsizetype after = countAt + 1;
  // The offset returned is where the operator name begins, so the pairs must be walked before the
  // name can be found.
  if (r.has(countAt, 1)) after = satellitePairs(r, countAt + 1, r.u8(countAt), live, used);
  else live.SatelliteTable.fill(SatelliteSlot{});
  fixStatusText(live, used);
  live.GsmOperatorText.clear();
  if (extended && r.has(after, 1)) {
    const qsizetype length = r.u8(after);
    // The stated length is cut to the bytes present, since bytes must not be asked for more than
    // the record holds.
    const qsizetype available = std::min<qsizetype>(length, r.size() - after - 1);
    live.GsmOperatorText = ansi::toUnicode(r.bytes(after + 1, available).toByteArray()) + u' ' + generation;
  }
  return true;
}

void Apply_Report_Status_Bits(std::int16_t status, TrackerReadings& live) {
  if (status & 1) live.ConsoleLampBits |= 2;
  else live.ConsoleLampBits &= std::uint8_t(~2);
  // Bits 8 and 9 together say that bit 3 counts: 0x308 switches on, 0x300 switches off, and 0x108
  // leaves the track register as it is.
  if ((status & 0x300) != 0x300) return;
  if (status & 8) {
    NavTrackMode = 1;
    TrackListChanged = -1;
    DataModified = -1;
  } else {
    // Must come before NavTrackMode is reset, because the profile is cleared only on the change
    // from on to off.
    if (NavTrackMode == 1 && ProfileWindowOpen) Navigation_Profile().Clear();
    NavTrackMode = 0;
  }
}
