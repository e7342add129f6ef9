/*
 * Turns a product id, and for a few models the software version, into a model text and the six
 * protocol codes the transfers branch on. An id is looked for in a constant table and then in a
 * switch for the models kept out of it; both write the answer through one helper, so the caller's
 * set is replaced as a whole. A unit's own description can also be cut down to a bare model name.
 * Nothing here keeps state between calls.
 */
#include "receivers/garmin_products.h"

namespace {

// Rows are filled by position, with the six codes in the order of the protocol macros. Since all
// six have one type, swapping fields here without the macros would mix up the codes and still
// compile.
struct Row {
  int id;
  const char* model;
  std::int16_t link, command, waypoint, route, track, header;
};

// Rows of one protocol set share its codes.
#define SET(l, c, w, r, t, h) l, c, w, r, t, h
// Reads as link 1, command 0, waypoint 0, route 0, track 30, header 0; with the offsets of
// GarminProtocolSet that is L001, A010, D100, D200, D300 and no track header.
#define A_D100_D200 SET(1, 0, 0, 0, 30, 0)
#define A_D151_D200 SET(1, 0, 51, 0, 30, 0)
#define A_D100 SET(1, 0, 0, 1, 30, 0)
#define A_D101 SET(1, 0, 1, 1, 30, 0)
#define A_D102 SET(1, 0, 2, 1, 30, 0)
#define A_D103 SET(1, 0, 3, 1, 30, 0)
#define A_D104 SET(1, 0, 4, 1, 30, 0)
#define A_D107 SET(1, 0, 7, 1, 30, 0)
#define A_D151 SET(1, 0, 51, 1, 30, 0)
#define A_D152 SET(1, 0, 52, 1, 30, 0)
#define A_D154 SET(1, 0, 54, 1, 30, 0)
#define A_D105 SET(1, 0, 5, 2, 30, 0)
#define A_D108 SET(1, 0, 8, 10, 31, 10)
#define A_D108_H11 SET(1, 0, 8, 10, 31, 11)
#define A_D109 SET(1, 0, 9, 10, 31, 10)
#define A_D110_32 SET(1, 0, 10, 10, 32, 12)
#define A_D110_33 SET(1, 0, 10, 10, 33, 11)
#define A_D110_34 SET(1, 0, 10, 10, 34, 11)
#define B_D150 SET(2, 1, 50, 1, 0, 0)

// Searched from the top, so an id added here hides a case of the same number in the switch below.
// The macros expand where they are used, hence SET must stay defined until the table ends.
const Row kProducts[] = {
    {14, "GPS 55", A_D100_D200}, {18, "GPS 65", A_D100_D200}, {273, "GPS18USB", A_D100_D200},
    {15, "GPS 55 AVD", A_D151_D200},
    {13, "GPS 75", A_D100}, {23, "GPS 75", A_D100}, {42, "GPS 75", A_D100}, {24, "GPS 95", A_D100},
    {35, "GPS 95", A_D100}, {31, "GPS 40/45", A_D100}, {41, "GPS 38/40/45XL", A_D100}, {47, "GPS 120", A_D100},
    {55, "GPS 120 Chinese", A_D100}, {56, "GPS 38/40/45 Ch.", A_D100}, {59, "GPS II", A_D100},
    {61, "GPS 125 Sounder", A_D100}, {62, "GPS 38/40 Jap.", A_D100}, {74, "GPS 120 XL", A_D100},
    {44, "GPSMap 205", A_D101},
    {49, "GPSMap130/230", A_D102}, {76, "GPSMap130/230", A_D102}, {89, "GPSMap 180", A_D102},
    {122, "GPSMap 185 Sounder", A_D102},
    {12, "GPS 12 XL Ch", A_D103}, {73, "GPS II Plus", A_D103}, {97, "GPS II Plus", A_D103}, {75, "GPS 80", A_D103},
    {87, "GPS 12", A_D103}, {138, "GPS 12", A_D103}, {95, "GPS 126/128", A_D103}, {96, "GPS 12/12XL/48", A_D103},
    {100, "GPS 126/128Ch.", A_D103}, {105, "GPS 12XL Jap", A_D103}, {106, "GPS 12XL Ch", A_D103},
    {109, "GPS 12XL Ch", A_D103},
    {72, "GPS III", A_D104}, {119, "GPS III Plus", A_D104}, {129, "GPS 12 Map ", A_D104},
    {116, "GPS 12 CX", A_D107},
    {39, "GPS 89", A_D151},
    {22, "GPS 95 AVD", A_D152}, {45, "GPS 90", A_D152}, {50, "GPSCOM 170", A_D152}, {53, "GPSCOM 190", A_D152},
    {112, "GPS 92", A_D152},
    {48, "GPSMap 195", A_D154},
    {67, "GPS StreetPilot", A_D105}, {118, "StreetPilot ColorMap", A_D105}, {133, "StreetPilot ColorMap", A_D105},
    {132, "StreetPilot", A_D105},
    {128, "GPSMap 295", A_D108}, {130, "GPS eTrex", A_D108}, {141, "eTrex Summit", A_D108},
    {154, "eTrex Venture", A_D108}, {156, "eTrex Euro", A_D108}, {165, "eTrex Chinese", A_D108},
    {169, "eTrex Vista", A_D108}, {420, "eTrex Vista", A_D108}, {179, "eTrex Legend", A_D108},
    {411, "eTrex Legend", A_D108}, {201, "eTrex Legend T", A_D108}, {214, "eTrex Vista T", A_D108},
    {248, "Geko 201", A_D108}, {256, "Geko 301", A_D108}, {295, "eTrex", A_D108}, {314, "ForeTrex", A_D108},
    {282, "Forerunner", A_D108_H11},
    {126, "GPSMap 168", A_D109}, {136, "GPSMap 176", A_D109}, {144, "GPSMap 176C", A_D109},
    {145, "GPSMap 196", A_D109}, {151, "StreetPilot III", A_D109}, {155, "GPS V", A_D109},
    {166, "GPSMap 182C", A_D109}, {168, "NavTalk GSM", A_D109}, {170, "GPSMap 2006", A_D109},
    {173, "GPS 76", A_D109}, {177, "GPS 76", A_D109}, {444, "GPS 76", A_D109}, {194, "GPSMap 76S", A_D109},
    {197, "Rino 110", A_D109}, {209, "Rino 120", A_D109}, {241, "GPSMap 76T", A_D109}, {247, "GPS 72", A_D109},
    {252, "GPS V Taiwan", A_D109}, {264, "Rino 130", A_D109}, {291, "GPSMap76C/60C/CS", A_D109},
    {365, "GPSMap96/96C", A_D109},
    {231, "Quest", A_D110_32}, {292, "GPSMap60Cx/76Cx/CSx", A_D110_32},
    {283, "Forerunner 301", A_D110_33},
    {450, "Edge 305", A_D110_34},
    {20, "GPS 150", B_D150}, {33, "GNC 300", B_D150}, {34, "GPS 155/165", B_D150}, {52, "GNC 250", B_D150},
    {64, "GPS 150/250 XL", B_D150}, {98, "GPS 155/300XL", B_D150},
};

#undef SET

void Put(const Row& row, QString& model, GarminProtocolSet& s) {
  model = QString::fromLatin1(row.model);
  s.LinkProtocol = row.link;
  s.CommandProtocol = row.command;
  s.WaypointType = row.waypoint;
  s.RouteType = row.route;
  s.TrackType = row.track;
  s.TrackHeaderType = row.header;
}

}  // namespace

// A miss returns false with model and s untouched. Id 1 returns true but leaves s as the caller
// had it, so the caller must not take true to mean that the codes are set.
bool Look_Up_Garmin_Product(int productId, float v, QString& model, GarminProtocolSet& s) {
  if (productId == 1) {
    model = QStringLiteral("New Garmin USB GPS");
    return true;
  }
  for (const Row& row : kProducts)
    if (row.id == productId) {
      Put(row, model, s);
      return true;
    }
  // Models whose waypoint type changed with the firmware; compared in single precision.
  switch (productId) {
    // The bound itself belongs to the newer firmware: 3.99 gives type 1 and 4.00 gives 2. Both
    // sides are float, so version 3.01 of id 77 equals 3.01f and gets type 3; against a double the
    // rounded value could fall on the other side.
    case 29: Put({29, "GPSMap 205/220", 1, 0, std::int16_t(v < 4.00f ? 1 : 2), 1, 30, 0}, model, s); return true;
    case 36: Put({36, "GPS 95 AVD/XL", 1, 0, 52, 1, 30, 0}, model, s); return true;
    case 71: Put({71, "GPS III Pilot", 1, 0, std::int16_t(v < 2.10f ? 54 : 55), 1, 30, 0}, model, s); return true;
    case 77: Put({77, "GPS 12/12XL", 1, 0, std::int16_t(v < 3.01f ? 0 : 3), 1, 30, 0}, model, s); return true;
    case 111: Put({111, "GPS eMap", 1, 0, std::int16_t(v < 2.70f ? 8 : 9), 10, 31, 10}, model, s); return true;
    default: return false;
  }
}

QString Model_From_Description(const QString& description) {
  QString text = description;
  // "eTrex Software Version 3.70" has the mark at 5 and leaves "eTrex"; without the mark the text
  // stays whole.
  const qsizetype cut = text.indexOf(QStringLiteral(" Soft"));
  if (cut >= 0) text.truncate(cut);
  // Product data end with zero bytes; they are no part of the name.
  const qsizetype zero = text.indexOf(QChar(0));
  if (zero >= 0) text.truncate(zero);
  // The 25 characters are taken before trimming, so leading blanks use up part of them.
  return text.left(25).trimmed();
}
