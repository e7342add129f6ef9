/*
 * Decodes receiver lines into the live fix, accuracy, altitude and satellite tables.
 * Parse_NMEA_Sentence takes the pending serial reply and hands it to Parse_NMEA_Line, which splits
 * it at the commas and branches on the five-letter type. Satellite data is gathered in
 * SatelliteScratch and copied to SatelliteTable when a group is complete. PGRME and PGRMZ, once in
 * effect, take over accuracy and altitude from the general sentences.
 */
#include "navigation/nmea_parser.h"

#include <QDate>
#include <cmath>
#include <vector>

#include "core/dates.h"
#include "core/live_state.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "navigation/navigation_link.h"
#include "platform/vb.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"

namespace {

// Fields count from 1 and field 1 is the sentence type. A number past the end gives an empty
// field, so short lines need no separate check.
QByteArray Field(const std::vector<QByteArray>& f, int i) {
  return i >= 1 && static_cast<size_t>(i) <= f.size() ? f[static_cast<size_t>(i) - 1] : QByteArray();
}

// Degrees.minutes as the sentences carry them (field value / 100), sign first.
double Unpack_Degrees(double value) {
  // A field of 4807.038 arrives as 48.07038: 48 degrees and 7.038 minutes, giving 48.1173.
  // Truncation keeps degrees and minutes on the same side of zero, so negative values work alike.
  // If the minutes reach 60 the value is returned unconverted.
  const double d = std::trunc(value);
  const double m = (value - d) * 100.0;
  if (std::fabs(m) < 60.0 && std::fabs(d) <= 360.0) return d + m / 60.0;
  return value;
}

double Coordinate(const QByteArray& field, const QByteArray& hemisphere, char negative) {
  double v = Nmea_Number(field) / 100.0;
  if (hemisphere.size() == 1 && hemisphere[0] == negative) v = -v;
  return Unpack_Degrees(v);
}

// hh, mm, ss of a time field padded on the right with "0" to six characters; false when
// the first six characters are not digits.
bool Time_Of_Day(QByteArray field, int& h, int& m, int& s) {
  while (field.size() < 6) field.append('0');
  for (int i = 0; i < 6; ++i)
    if (field[i] < '0' || field[i] > '9') return false;
  h = (field[0] - '0') * 10 + (field[1] - '0');
  m = (field[2] - '0') * 10 + (field[3] - '0');
  s = (field[4] - '0') * 10 + (field[5] - '0');
  return true;
}

// GGA and GLL carry no date: the time of day is taken on today's UTC date.
std::int32_t Time_On_Today(const QByteArray& field) {
  int h = 0, m = 0, s = 0;
  if (!Time_Of_Day(field, h, m, s)) return 0;
  const QDate today = Navigation_Clock().Utc_Now().date();
  const GpsSeconds t = Calendar_To_Seconds(today.year(), today.month(), today.day(), h, m, s);
  return t == 0 ? 0 : t - UtcOffsetMinutes * 60;
}

// Gives 0 when the time or date is unreadable. Two-digit years count from 2000, so "230394" is 23
// March 2094.
std::int32_t Time_With_Date(const QByteArray& timeField, const QByteArray& date) {
  int h = 0, m = 0, s = 0;
  if (!Time_Of_Day(timeField, h, m, s) || date.size() < 6) return 0;
  for (int i = 0; i < 6; ++i)
    if (date[i] < '0' || date[i] > '9') return 0;
  const int day = date.mid(0, 2).toInt(), month = date.mid(2, 2).toInt();
  const int year = 2000 + date.right(2).toInt();
  const GpsSeconds t = Calendar_To_Seconds(year, month, day, h, m, s);
  return t == 0 ? 0 : t - UtcOffsetMinutes * 60;
}

void Take_Position(double lat, double lon, std::int32_t time) {
  LiveFixLat = lat;
  LiveFixLon = lon;
  LiveFixTime = time;
  NmeaPositionSeen = true;
}

int Round_Int(double v) {
  const double r = vb::RoundEven(v);
  return r > 1e6 ? 1000000 : r < -1e6 ? -1000000 : int(r);
}

}  // namespace

// Reads an optional sign, digits and a decimal part, then stops at the first other character,
// which is how a checksum glued to the last field is left out. Without any digit the result is 0.
double Nmea_Number(const QByteArray& field) {
  qsizetype i = 0;
  const qsizetype n = field.size();
  bool negative = false;
  if (i < n && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  double value = 0;
  bool any = false;
  while (i < n && field[i] >= '0' && field[i] <= '9') {
    value = value * 10 + (field[i++] - '0');
    any = true;
  }
  if (i < n && field[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < n && field[i] >= '0' && field[i] <= '9') {
      value += (field[i++] - '0') * scale;
      scale /= 10;
      any = true;
    }
  }
  if (!any) return 0;
  return negative ? -value : value;
}

void Parse_NMEA_Sentence() {
  if (!Main_Link().SerialReplyReady) return;
  // The line is copied before the flag is cleared, since clearing it marks the reply as consumed.
  const QByteArray line = SerialReply;
  Main_Link().SerialReplyReady = false;
  Parse_NMEA_Line(line);
}

void Parse_NMEA_Line(const QByteArray& line) {
  // Reset before the type is checked, so even a sentence of an unknown type counts as a sign of
  // life.
  TicksWithoutData = 0;
  const QByteArray type = line.left(5);
  static const char* const kTypes[] = {"GPGGA", "GPRMC", "GPGLL", "GPGSV", "GPGSA", "PGRME", "PGRMZ"};
  bool known = false;
  for (const char* t : kTypes) known = known || type == t;
  if (!known) return;

  const QList<QByteArray> parts = line.split(',');
  const std::vector<QByteArray> f(parts.begin(), parts.end());
  const int n = int(f.size());
  bool position = false;

  // Only an empty position field drops a line: the fix quality of GGA and the status of RMC
  // and GLL are not read, so a receiver running its own simulator (RMC void, GGA quality 8)
  // moves the position and shows its speed.
  if (type == "GPGGA") {
    if (Field(f, 3).isEmpty() || Field(f, 5).isEmpty()) return;
    Take_Position(Coordinate(Field(f, 3), Field(f, 4), 'S'), Coordinate(Field(f, 5), Field(f, 6), 'W'),
                  Time_On_Today(Field(f, 2)));
    // Field 9 is a dilution figure, used only until a PGRME line has supplied an estimated error.
    if (!PgrmeSeen) LiveAccuracy = float(Nmea_Number(Field(f, 9)));
    if (!BarometricAltitudeActive) LiveAltitude = float(Nmea_Number(Field(f, 10)));
    position = true;
  } else if (type == "GPRMC") {
    if (Field(f, 4).isEmpty() || Field(f, 6).isEmpty()) return;
    Take_Position(Coordinate(Field(f, 4), Field(f, 5), 'S'), Coordinate(Field(f, 6), Field(f, 7), 'W'),
                  Time_With_Date(Field(f, 2), Field(f, 10)));
    // Knots to metres per second: 10 knots is 18.52 km/h, or 5.14 m/s.
    LiveSpeed = float(Nmea_Number(Field(f, 8)) / 3.6 * 1.852);
    position = true;
  } else if (type == "GPGLL") {
    if (Field(f, 4).isEmpty() || Field(f, 6).isEmpty()) return;
    Take_Position(Coordinate(Field(f, 2), Field(f, 3), 'S'), Coordinate(Field(f, 4), Field(f, 5), 'W'),
                  Time_On_Today(Field(f, 6)));
    position = true;
  } else if (type == "GPGSV") {
    if (n > 5) {
      // The first line of a group clears the old signals; the last, where the line number equals
      // the line count, publishes the table.
      if (Field(f, 3) == "1")
        for (auto& s : SatelliteScratch) s.signal = 0;
      for (int i = 5; i <= n; i += 4) {
        const int prn = Round_Int(Nmea_Number(Field(f, i)));
        if (prn < 1 || prn > 32) continue;
        if (n < i + 3) break;
        const double snr = Nmea_Number(Field(f, i + 3));
        // A listed satellite without a reading is stored as 1, which keeps it distinct from 0, not
        // listed. The upper limit fits the byte.
        SatelliteScratch[size_t(prn)].signal = snr < 1 ? 1 : snr > 255 ? 255 : std::uint8_t(snr);
      }
    }
    if (Field(f, 3) == Field(f, 2)) SatelliteTable = SatelliteScratch;
  } else if (type == "GPGSA") {
    static const int kStatus[] = {311, 719, 312, 313, 314, 315};
    const double fix = Nmea_Number(Field(f, 3));
    if (fix >= 0 && fix <= 5 && fix == std::floor(fix)) LiveFixStatusText = UI_Text(kStatus[int(fix)]);
    for (auto& s : SatelliteScratch) s.used = 0;
    for (int i = 4; i < n && i < 16; ++i) {
      const int prn = Round_Int(Nmea_Number(Field(f, i)));
      if (prn >= 1 && prn <= 32) SatelliteScratch[size_t(prn)].used = 1;
    }
    if (!PgrmeSeen && n >= 18) LiveAccuracy = float(Nmea_Number(Field(f, 17)));
    // Only the used flags are copied, because a signal group may still be half received in the
    // scratch table.
    for (size_t i = 1; i <= 32; ++i) SatelliteTable[i].used = SatelliteScratch[i].used;
  } else if (type == "PGRME") {
    if (NavigationConsoleOpen && !PgrmeSeen) {
      PgrmeSeen = -1;
      Navigation_Console().Set_Accuracy_Caption(UI_Text(127));
    }
    LiveAccuracy = float(Nmea_Number(Field(f, 6)));
  } else {  // PGRMZ
    // While this is on, GGA no longer writes LiveAltitude. The PGRMZ value is in feet, hence
    // 0.3048.
    BarometricAltitudeActive = NavBarometric;
    if (BarometricAltitudeActive) {
      LiveAltitude = float(Nmea_Number(Field(f, 2)) * 0.3048);
      ConsoleLampBits |= 1;
    } else {
      ConsoleLampBits &= std::uint8_t(~1u);
    }
  }

  // A sentence without a usable time falls back to the computer's clock.
  if (LiveFixTime == 0) LiveFixTime = Nav_Local_Clock_Seconds();
  // Before the first position of the run a line without one has nothing to show.
  if (position || NmeaPositionSeen) LiveFixNew = -1;
  if (ProtocolLogOn) Write_Protocol_Log(QString());
}
