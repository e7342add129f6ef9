// The transverse Mercator grids: zone rules, constants and zone texts, and the user grid.

#include <cmath>
#include <cstdio>

#include "geodesy/grid_internal.h"
#include "geodesy/qlrmain.h"

namespace qlrgeo {

// Slots by use: 0 central meridian, 2 false easting, 3 false northing, 4 scale. Slot 1 is the
// latitude that GetOriginY computes and stores.
double g_userGrid[5] = {0, 0, 0, 0, 0};

namespace {

// Forward of a grid with one meridian: northing + fn, easting = fe - offset.
void simpleForward(double& first, double& second, ZoneText& zone, double lon0, double k0,
                   double fe, double fn, std::string_view text) {
  // Separate locals keep latitude and longitude in first and second if the projection fails.
  double n, w;
  if (!project(first, second, lon0, k0, n, w)) return zone.refuse();
  first = n + fn;
  second = fe - w;
  zone.set(text);
}

// Takes easting and northing but returns longitude first, then latitude, the reverse of the order
// simpleForward takes. With fe 500000, an easting of 400000 becomes an offset of 100000 to the
// west.
void simpleInverse(double& first, double& second, ZoneText& zone, double lon0, double k0,
                   double fe, double fn) {
  double lon, lat;
  if (!unproject(fe - first, second - fn, lon0, k0, lon, lat)) return zone.refuse();
  first = lon;
  second = lat;
}

char utmBandLetter(int index) {
  if (index <= 6) return char('C' + index - 1);
  if (index <= 11) return char('J' + index - 7);
  if (index <= 20) return char('P' + index - 12);
  return 'X';
}

// Zone number as three digits and the hemisphere.
void setZoneHemisphere(ZoneText& zone, int number, double lat) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d%c", number, lat >= 0 ? 'N' : 'S');
  zone.set(buf);
}

// RTM and LTM inverse: zone number before the last character, hemisphere last.
bool readZoneHemisphere(const ZoneText& zone, int maxZone, int& number, bool& south) {
  const std::string_view z = zone.view();
  // Must come before the size() - 1 below, which would wrap on an empty text. "012S" gives zone
  // 12, south; a last character other than S means north.
  if (z.empty()) return false;
  const long long d = leadingInteger(z.substr(0, z.size() - 1));
  if (d < 1 || d > maxZone) return false;
  number = int(d);
  south = z.back() == 'S';
  return true;
}

}  // namespace

void utmForward(double& first, double& second, ZoneText& zone) {
  const double lat = first, lon = second;
  if (!within(lat, -80, 84) || !within(lon, -180, 180)) return zone.refuse();
  int zoneNo, band;
  double lon0;
  // Here the zones are wider and the even ones drop out: latitude 75, longitude 10 falls in zone
  // 33 with meridian 15, not in zone 32. utmInverse must undo the same exceptions.
  if (lat >= 72 && lon >= 0 && lon < 42) {
    band = 21;
    if (lon < 9) zoneNo = 31, lon0 = 3;
    else if (lon < 21) zoneNo = 33, lon0 = 15;
    else if (lon < 33) zoneNo = 35, lon0 = 27;
    else zoneNo = 37, lon0 = 39;
  } else if (lat > 56 && lat <= 64 && lon >= 0 && lon < 12) {
    band = 18;
    if (lon < 3) zoneNo = 31, lon0 = 3;
    else zoneNo = 32, lon0 = 9;
  } else {
    // From 6 degrees east zones are counted back from 180, so longitude 180 gives 60 and not 61.
    // An edge there falls to the zone west of it (6 gives 31), while below 6 it falls to the zone
    // east of it (-174 gives 2).
    zoneNo = lon >= 6 ? 60 - int(std::floor((180 - lon) / 6)) : 1 + int(std::floor((lon + 180) / 6));
    lon0 = 6.0 * zoneNo - 183;
    // The edges mirror each other too: latitude 8 gives 20 - 9 = 11, band N, and latitude -8 gives
    // 1 + 9 = 10, band M.
    band = lat >= 8 ? 20 - int(std::trunc((80 - lat) / 8)) : 1 + int(std::trunc((lat + 80) / 8));
  }
  double n, w;
  if (!project(lat, lon, lon0, 0.9996, n, w)) return zone.refuse();
  // Formatted by hand: this is the hot path of every grid display.
  const char letter = utmBandLetter(band);
  if (zoneNo < 10) {
    // Padded with a space so that the text has three characters, as with two-digit zones.
    const char text[3] = {char('0' + zoneNo), letter, ' '};
    zone.set(std::string_view(text, 3));
  } else {
    const char text[3] = {char('0' + zoneNo / 10), char('0' + zoneNo % 10), letter};
    zone.set(std::string_view(text, 3));
  }
  first = lat < 0 ? n + 10000000 : n;
  second = 500000 - w;
}

void utmInverse(double& first, double& second, ZoneText& zone) {
  char kept[4];
  int count = 0;
  for (char c : zone.view()) {
    // Drops the padding space, so "5N " is read as "5N". The last character kept is the band and
    // those before it are the zone.
    if (c < '0' || c > 'Z') continue;
    if (count == 3) return zone.refuse();
    kept[count++] = c;
  }
  if (count < 1) return zone.refuse();
  const char band = kept[count - 1];
  const long long zoneNo = leadingInteger(std::string_view(kept, count - 1));
  if (zoneNo >= 61 || band < 'C' || band > 'X' || band == 'I' || band == 'O') return zone.refuse();
  if (band == 'X' && (zoneNo == 32 || zoneNo == 34 || zoneNo == 36)) return zone.refuse();
  double lon0 = 6.0 * double(zoneNo) - 183;
  bool south = false;
  if (band == 'X' && zoneNo == 31) lon0 = 3;
  else if (band == 'X' && zoneNo == 33) lon0 = 15;
  else if (band == 'X' && zoneNo == 35) lon0 = 27;
  else if (band == 'X' && zoneNo == 37) lon0 = 39;
  else if (band == 'V' && zoneNo == 31) lon0 = 3;
  else if (band == 'V' && zoneNo == 32) lon0 = 9;
  else south = band < 'N';
  // A southern point is mirrored to the north and its latitude negated at the end: 9000000 is
  // solved as 1000000. This works because the series is symmetric about the equator.
  const double northing = south ? 10000000 - second : second;
  double lon, lat;
  if (!unproject(500000 - first, northing, lon0, 0.9996, lon, lat)) return zone.refuse();
  first = lon;
  second = south ? -lat : lat;
}

void userForward(double& first, double& second, ZoneText& zone) {
  const double lat = first, lon = second;
  // The distance test is negated so that a NaN meridian is refused as well.
  if (!within(lat, -80, 84) || !within(lon, -200, 200) || !(std::fabs(lon - g_userGrid[0]) <= 18))
    return zone.refuse();
  simpleForward(first, second, zone, g_userGrid[0], g_userGrid[4], g_userGrid[2], g_userGrid[3], "USER");
}

void userInverse(double& first, double& second, ZoneText& zone) {
  simpleInverse(first, second, zone, g_userGrid[0], g_userGrid[4], g_userGrid[2], g_userGrid[3]);
}

void swedishForward(double& first, double& second, ZoneText& zone) {
  if (!within(first, 54, 72) || !within(second, 3, 28)) return zone.refuse();
  simpleForward(first, second, zone, 15.80828333, 1, 1500000, 0, "SWD");
}

// There is one meridian, so the zone text is not read.
void swedishInverse(double& first, double& second, ZoneText& zone) {
  simpleInverse(first, second, zone, 15.80828333, 1, 1500000, 0);
}

void germanForward(double& first, double& second, ZoneText& zone) {
  const double lon = second;
  if (!within(first, 41, 61) || !(lon >= -1.5 && lon < 16.5)) return zone.refuse();
  // Zones are 3 degrees wide and centred on 3z: longitude 10 gives zone 3, meridian 9. A shared
  // edge goes east, so 4.5 is zone 2.
  const int z = lon < 1.5 ? 0 : lon < 4.5 ? 1 : lon < 7.5 ? 2 : lon < 10.5 ? 3 : lon < 13.5 ? 4 : 5;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", z);
  simpleForward(first, second, zone, 3.0 * z, 1, 500000, 0, buf);
}

void germanInverse(double& first, double& second, ZoneText& zone) {
  const double x = leadingNumber(zone.view());
  if (!(x >= 0 && x <= 5)) return zone.refuse();
  simpleInverse(first, second, zone, 3 * x, 1, 500000, 0);
}

void finnishForward(double& first, double& second, ZoneText& zone) {
  if (!within(first, 58, 72) || !within(second, 19.5, 34.5)) return zone.refuse();
  simpleForward(first, second, zone, 27, 1, 3500000, 0, "KKJ");
}

void finnishInverse(double& first, double& second, ZoneText& zone) {
  simpleInverse(first, second, zone, 27, 1, 3500000, 0);
}

void taiwanForward(double& first, double& second, ZoneText& zone) {
  if (!within(first, 14, 34) || !within(second, 111, 131)) return zone.refuse();
  simpleForward(first, second, zone, 121, 0.9999, 250000, 0, "T67");
}

void taiwanInverse(double& first, double& second, ZoneText& zone) {
  simpleInverse(first, second, zone, 121, 0.9999, 250000, 0);
}

void rtmForward(double& first, double& second, ZoneText& zone) {
  const double lat = first, lon = second;
  if (!within(lat, -45, 84) || !within(lon, -180, 180)) return zone.refuse();
  // Two-degree zones counted back from 180: longitude 9 gives 180 - 85 = 95, whose meridian is 2 *
  // 95 - 181 = 9.
  const int d = 180 - int(std::trunc((180 - lon) / 2));
  double n, w;
  if (!project(lat, lon, 2.0 * d - 181, 0.999995, n, w)) return zone.refuse();
  setZoneHemisphere(zone, d, lat);
  // Southern northings are negative until shifted. The limit of 45 degrees south keeps the result
  // positive, as that arc is about 4985 km on an Earth-sized ellipsoid.
  first = n < 0 ? n + 5000000 : n;
  second = 400000 - w;
}

void rtmInverse(double& first, double& second, ZoneText& zone) {
  int d;
  bool south;
  if (!readZoneHemisphere(zone, 180, d, south)) return zone.refuse();
  simpleInverse(first, second, zone, 2.0 * d - 181, 0.999995, 400000, south ? 5000000 : 0);
}

void ltmForward(double& first, double& second, ZoneText& zone) {
  const double lat = first, lon = second;
  if (!within(lat, -45, 84) || !within(lon, -180, 180)) return zone.refuse();
  int c = int(std::trunc(lon + 181));
  // Longitude 180 gives 361 and is pulled back into the last zone.
  if (c > 360) c = 360;
  double n, w;
  if (!project(lat, lon, c - 180.5, 0.999995, n, w)) return zone.refuse();
  setZoneHemisphere(zone, c, lat);
  first = n < 0 ? n + 5000000 : n;
  second = 200000 - w;
}

void ltmInverse(double& first, double& second, ZoneText& zone) {
  int c;
  bool south;
  if (!readZoneHemisphere(zone, 360, c, south)) return zone.refuse();
  simpleInverse(first, second, zone, c - 180 - 0.5, 0.999995, 200000, south ? 5000000 : 0);
}

void colombiaForward(double& first, double& second, ZoneText& zone) {
  const double lon = second;
  if (!within(first, -8, 18) || !within(lon, -81.5809166666667, -63.5809166666667))
    return zone.refuse();
  const char* text;
  double lon0;
  // The outermost zones borrow their inner neighbour's meridian: 001 uses that of 002, and 006
  // that of 005.
  if (lon < -78.5809166666667) text = "001", lon0 = -77.0809166666667;
  else if (lon < -75.5809166666667) text = "002", lon0 = -77.0809166666667;
  else if (lon < -72.5809166666667) text = "003", lon0 = -74.0809166666667;
  else if (lon < -69.5809166666667) text = "004", lon0 = -71.0809166666667;
  else if (lon < -66.5809166666667) text = "005", lon0 = -68.0809166666667;
  else if (lon < -63.5809166666667) text = "006", lon0 = -68.0809166666667;
  else return zone.refuse();  // the eastern edge itself belongs to no zone
  simpleForward(first, second, zone, lon0, 1, 1000000, 491447.146, text);
}

void colombiaInverse(double& first, double& second, ZoneText& zone) {
  double x = leadingNumber(zone.view());
  if (!(x >= 1 && x <= 6)) return zone.refuse();
  // Folds the outer zones onto the neighbours whose meridians they share, so that the formula
  // below holds: 2 gives 3 * 2 - 83.0809 = -77.0809.
  if (x == 1) x = 2;
  if (x == 6) x = 5;
  simpleInverse(first, second, zone, 3 * x - 83.0809166666667, 1, 1000000, 491447.146);
}

}  // namespace qlrgeo

using namespace qlrgeo;

QLRMAIN_API void LoadUserGridVars(int16_t slot, double value) {
  if (slot >= 0 && slot < 5) g_userGrid[slot] = value;
}

// Finds the latitude at easting 0, northing 0 of the user grid, so slots 0, 2, 3 and 4 must be
// loaded first. It also changes state: a scale of 0 or less becomes 1, and the result goes into
// slot 1.
QLRMAIN_API double GetOriginY() {
  if (g_userGrid[4] <= 0) g_userGrid[4] = 1;
  double first = 0, second = 0;
  ZoneText zone;
  userInverse(first, second, zone);
  // "---" is the text of a refused zone; the latitude is then 0.
  double lat = zone.view() == "---" || !std::isfinite(second) ? 0 : second;
  if (lat < -180) lat = -180;
  if (lat > 180) lat = 180;
  if (std::fabs(lat) < 1e-13) lat = 0;
  g_userGrid[1] = lat;
  return lat;
}
