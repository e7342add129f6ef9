/*
 * Turns the program's global waypoint, point, track and route arrays into the headers and rows of
 * the table's grid, and builds the two chooser lists. A fill calls Build_Headers, which leaves one
 * blank row, then passes its rows to a FillFrame, whose finish turns drawing on again. The cells
 * of a row are matched to View_Columns by position alone, so a change to one needs the same change
 * in the other. Tracks and routes share the point arrays: PointOwner tells them apart, with route
 * owners above RouteOwnerBase and route points after the track points.
 */
#include "table/columns.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <QTimeZone>

#include "core/coordinates.h"
#include "core/data.h"
#include "core/geodesic.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/topo.h"
#include "platform/vb.h"
#include "core/library.h"
#include "lang/texts.h"
#include "platform/ansi.h"
#include "core/variables.h"

// Selects the columns and the mask: 0 waypoints, 1 points of a track, 2 points of a route, 3
// tracks, anything higher routes. It must be set before a fill is called.
std::uint8_t TableView = 0;
std::int32_t TableFirstPoint = 0;
// Index of the last track point, set by the point fill. Subtracting it from a point's index gives
// the record in RouteStops: with 120 track points, point 121 is stop 1.
std::int32_t TableTrackPointCount = 0;
QString TableCellOldText;
std::int32_t TableEditCol = 0, TableEditRow = 0;
bool TrackListStale = false, RouteListStale = false;
// A request for one address search. The waypoint and point fills use it and clear it on every way
// out, so the next fill does not search again.
bool AddressSearchPending = false;

void Reset_Table_State() {
  TableView = 0;
  TableFirstPoint = TableTrackPointCount = 0;
  TableCellOldText.clear();
  TableEditCol = TableEditRow = 0;
  TrackListStale = RouteListStale = AddressSearchPending = false;
}

namespace {

constexpr std::int32_t kNoMark = FlexGridModel::NoColour;
constexpr std::int32_t kMaxRows = 30000;

// An index outside UIText gives an empty text, so a missing entry leaves a blank header and is not
// read past the end.
QString txt(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }
bool grid() { return CoordinateFormat == QLatin1String("UTM"); }
// The unit is known only by its displayed text, so AltitudeUnitName has to match text 60 exactly;
// otherwise altitudes are converted to feet.
bool metres() { return AltitudeUnitName == txt(60); }

QString axis(bool north) {
  if (!grid()) return txt(north ? 26 : 27);
  if (CurrentGrid == 3) return north ? QStringLiteral("X") : QStringLiteral("Y");
  return txt(north ? 33 : 32);
}

// The grid format takes three columns and the others two, so every column after the position moves
// by one. The order differs too: east comes before north in the grid format, latitude before
// longitude otherwise. positionCells follows the same rule.
void position(std::vector<TableColumn>& c) {
  if (grid()) {
    c.push_back({txt(49), 500, kNoMark});
    c.push_back({axis(false), 1800, kNoMark});
    c.push_back({axis(true), 1800, kNoMark});
  } else {
    c.push_back({txt(26), 1800, kNoMark});
    c.push_back({txt(27), 1800, kNoMark});
  }
}

void address(std::vector<TableColumn>& c) {
  c.push_back({txt(1315), 1800, kYellowMark});
  c.push_back({txt(1330), 900, kYellowMark});
  c.push_back({txt(1348), 900, kYellowMark});
}

// The position cells of a row in the current format, unrounded decimal degrees.
void positionCells(QStringList& row, double lat, double lon) {
  QString mode = QStringLiteral("2"), zone, lonText, latText;
  Format_Coordinates(lon, lat, mode, zone, lonText, latText);
  if (grid()) row << zone << lonText << latText;
  else row << latText << lonText;
}

// A value of -9999 in either coordinate marks an entry without a position. Its row then shows only
// its number.
bool hasPosition(double lat, double lon) { return lat != -9999 && lon != -9999; }

// The index is signed and 64 bits wide so that a negative difference of two indexes is caught
// here, before the cast to size_t would make it huge.
template <class V, class T = typename V::value_type>
T at(const V& v, std::int64_t i, T fallback = T()) {
  return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : fallback;
}

// LengthUnitFactor is the number of metres in one unit: with 1000, a distance of 1500 shows as
// 1.50. A factor of 0 counts as 1 to avoid the division by zero.
QString addressDistance(std::int32_t metresAway) {
  return vb::Format(double(metresAway) / double(LengthUnitFactor != 0 ? LengthUnitFactor : 1), QStringLiteral("0.00")) +
         LengthUnitName;
}

// Cells up to column `col` so the address cells land in their own columns.
void padTo(QStringList& row, std::int32_t col) {
  while (row.size() < col) row << QString();
}

// k is the number of the result within the last search, not an index into the point arrays.
// Without a result the row stays short; with one it is padded first, because cells before the
// address may have been left out.
void appendAddress(AddressLookup& addresses, QStringList& row, std::int32_t k, std::int32_t col) {
  NearestElement e;
  if (!addresses.Get(k, e)) return;
  padTo(row, col);
  row << e.text << e.map << addressDistance(e.distance);
}

// Carries one fill from its first row to its last. The blank row left by Build_Headers is removed
// only after the first real row has been added, so the grid keeps at least one row below the
// header at all times.
struct FillFrame {
  TableSheet& sheet;
  bool first = true;
  void add(const QStringList& row) {
    sheet.grid.AddRow(row);
    if (first) {
      sheet.grid.RemoveItem(1);
      first = false;
    }
  }
  // Lets the window show progress at each number divisible by 500. The point fill passes the point
  // index, not the row: a track that starts at point 1400 is first repainted at point 1500, after
  // 100 rows.
  void tick(std::int32_t n) {
    if (n % 500 != 0) return;
    sheet.grid.SetRedraw(true);
    if (sheet.repaint) sheet.repaint();
    sheet.grid.SetRedraw(false);
  }
  // Colours belong to single cells, so this can run only when all rows exist. Row 0 is the header
  // and keeps its colour.
  void marks() {
    const std::vector<TableColumn> cols = View_Columns(TableView);
    for (std::int32_t c = 0; c < std::int32_t(cols.size()); ++c) {
      if (cols[size_t(c)].mark == kNoMark) continue;
      for (std::int32_t r = 1; r < sheet.grid.Rows(); ++r) sheet.grid.SetCellBackColor(r, c, cols[size_t(c)].mark);
    }
  }
  // Ends every fill, also one without rows, since Build_Headers has switched drawing off. If first
  // is still true nothing was added: the blank row stays, the toolbar is disabled and the cursor
  // goes to column 0. The cursor is set before the editor text is read from the grid.
  void finish(std::int32_t col) {
    FlexGridModel& g = sheet.grid;
    if (first) {
      sheet.toolbarEnabled = false;
      col = 0;
    } else {
      sheet.toolbarEnabled = true;
      marks();
    }
    g.SetCurrent(1, col);
    g.SetRedraw(true);
    sheet.editorText = g.Text();
  }
};

// Format_Coordinates also feeds the main window's read-out; a fill must not.
using QuietReadout = QuietCoordinateReadout;

// Walks back from the end over the route points, which works because they all lie behind the track
// points. Owners 1, 1, 2, 2500001 give 3; without track points the result is 0.
std::int32_t lastTrackPoint() {
  std::int32_t n = std::min<std::int64_t>(PointCount, std::int64_t(PointOwner.size()) - 1);
  while (n > 0 && PointOwner[size_t(n)] > RouteOwnerBase) --n;
  return n;
}

// Owner 0 differs from the owner of any real point, so a run of equal owners ends at this slot. A
// slot outside the array is ignored.
void endMark(std::int64_t slot) {
  if (slot >= 0 && size_t(slot) < PointOwner.size()) PointOwner[size_t(slot)] = 0;
}

// Highest point index the loops may use. The arrays count from 1, so one is taken off for the last
// index and one more so that p + 1 can still be read: arrays of 10 entries allow points up to 8.
// Empty arrays give a negative limit, which the callers must test.
std::int32_t pointLimit() {
  return std::int32_t(std::min<std::int64_t>(
      PointCount, std::min({std::int64_t(PointOwner.size()), std::int64_t(PointLat.size()), std::int64_t(PointLon.size()),
                            std::int64_t(PointAltitude.size()), std::int64_t(PointTime.size())}) - 2));
}

double segment(std::int32_t a, std::int32_t b) {
  double d = 0;
  Point_Distance(PointLon[size_t(a)], PointLat[size_t(a)], PointLon[size_t(b)], PointLat[size_t(b)], d);
  return Slope_Length(d, PointAltitude[size_t(a)], PointAltitude[size_t(b)]);
}

QString lengthText(double metresLength) {
  return vb::Format(metresLength / double(LengthUnitFactor != 0 ? LengthUnitFactor : 1), QStringLiteral("0.000"));
}

// Going through seven digits removes the noise of widening a float: 0.1f would otherwise become
// 0.10000000149 as a double.
QString plainNumber(float value) {
  // A single: seven significant digits at most.
  return vb::CStr(QString::number(double(value), 'g', 7).toDouble());
}

// A record outside RouteStops gives a default stop, so callers need no range check of their own.
RouteStopInfo stop(std::int64_t record) { return at(RouteStops, record, RouteStopInfo{}); }

}  // namespace

// Pythagoras over distance and height difference, both in metres: 30 along the ground from
// altitude 100 to 140 gives 50. The sign of the climb does not matter.
double Slope_Length(double distance, float altitudeA, float altitudeB) {
  const double dz = std::fabs(double(altitudeB) - double(altitudeA));
  return dz > 0 ? std::sqrt(distance * distance + dz * dz) : distance;
}

QString Length_Header() { return txt(282) + QStringLiteral("(") + LengthUnitName + QStringLiteral(")"); }

// Altitudes are stored in metres. Any other unit is shown in feet, so 304.8 becomes 1000.000.
QString Table_Altitude_Text(float value) {
  return vb::Format(metres() ? double(value) : double(value) / 0.3048, QStringLiteral("0.000"));
}

// A time of 0 means that none was recorded. UtcOffsetMinutes is subtracted, so -120 shows a time
// two hours later than UTC. The result is then formatted as UTC, which keeps the computer's own
// time zone from shifting it again.
QString Table_Date_Text(GpsSeconds seconds) {
  if (seconds == 0) return QStringLiteral("00/00/00 00:00:00");
  const QDateTime t =
      QDateTime::fromSecsSinceEpoch(GpsEpochUnix + qint64(seconds) - qint64(UtcOffsetMinutes) * 60, QTimeZone::utc());
  return QLocale().toString(t, QStringLiteral("dd/MMM/yyyy hh:mm:ss"));
}

// Negative spans count as 0. Days are put in front only from 86400 seconds on: 93784 gives "01
// 02:03:04", and 7384 gives "02:03:04".
QString Total_Time_Text(std::int64_t t) {
  if (t < 0) t = 0;
  const std::int64_t rest = t % 86400;
  const QString clock = QStringLiteral("%1:%2:%3")
                            .arg(rest / 3600, 2, 10, QLatin1Char('0'))
                            .arg(rest / 60 % 60, 2, 10, QLatin1Char('0'))
                            .arg(rest % 60, 2, 10, QLatin1Char('0'));
  if (t < 86400) return clock;
  // Whole days as a number: a day of a month would start again after 29 days.
  return QStringLiteral("%1  ").arg(t / 86400, 2, 10, QLatin1Char('0')) + clock;
}

// Borrows the coordinate formatter for an angle by passing the azimuth as a longitude.
// CoordinateFormat is global, so it is replaced for this one call and has to be put back before
// anything else reads it, such as grid(), which decides the position cells of the next row.
QString Bearing_Text(double azimuth) {
  QuietReadout quiet;
  const QString saved = CoordinateFormat;
  CoordinateFormat = BearingFormat == 1   ? QStringLiteral("dd mm'")
                     : BearingFormat == 2 ? QStringLiteral("dd mm'ss''")
                                          : QStringLiteral("dd.ddddd");
  QString mode = QStringLiteral("2"), zone, lonText, latText;
  Format_Coordinates(azimuth, 0, mode, zone, lonText, latText);
  CoordinateFormat = saved;
  return lonText;
}

// The order here is a contract: the fills append cells in it, the column masks count their bits by
// it, and the address columns are found by fixed numbers. In view 0 without the grid format the
// address starts at column 10, with it at 11. Column 0 holds the row number and has no header.
std::vector<TableColumn> View_Columns(std::uint8_t view) {
  std::vector<TableColumn> c;
  c.push_back({QString(), 500, kNoMark});
  switch (view) {
    case 0:
      c.push_back({txt(756), 2000, kNoMark});
      position(c);
      c.push_back({txt(30), 900, kNoMark});
      c.push_back({txt(600), 1800, kNoMark});
      c.push_back({txt(781), 2000, kNoMark});
      c.push_back({txt(666), 500, kNoMark});
      c.push_back({txt(782), 500, kNoMark});
      c.push_back({txt(783), 900, kNoMark});
      address(c);
      break;
    case 1:
      position(c);
      c.push_back({txt(30), 900, kNoMark});
      c.push_back({txt(600), 1800, kNoMark});
      c.push_back({Length_Header(), 900, kBlueMark});
      c.push_back({txt(747), 1800, kBlueMark});
      c.push_back({txt(36), 900, kYellowMark});
      address(c);
      break;
    case 2:
      c.push_back({txt(756), 2000, kNoMark});
      position(c);
      c.push_back({txt(30), 900, kNoMark});
      c.push_back({txt(781), 2000, kNoMark});
      c.push_back({txt(666), 500, kNoMark});
      c.push_back({txt(782), 500, kNoMark});
      c.push_back({Length_Header(), 900, kBlueMark});
      c.push_back({txt(747), 1800, kBlueMark});
      address(c);
      break;
    case 3:
      c.push_back({txt(740), 2000, kNoMark});
      c.push_back({txt(782), 500, kNoMark});
      c.push_back({txt(126), 900, kNoMark});
      c.push_back({txt(160) + QStringLiteral(" (") + (ImperialUnits ? txt(64) : txt(61)) + QStringLiteral(")"), 900, kNoMark});
      c.push_back({txt(15), 900, kYellowMark});
      c.push_back({Length_Header(), 1800, kYellowMark});
      c.push_back({txt(594), 1800, kYellowMark});
      c.push_back({txt(595), 1800, kYellowMark});
      c.push_back({txt(338), 1800, kYellowMark});
      break;
    default:
      c.push_back({txt(736), 2000, kNoMark});
      c.push_back({txt(15), 900, kYellowMark});
      c.push_back({Length_Header(), 1800, kYellowMark});
      c.push_back({txt(735), 1800, kYellowMark});
      c.push_back({txt(734), 1800, kYellowMark});
      break;
  }
  return c;
}

std::int32_t Last_Column(std::uint8_t view) { return std::int32_t(View_Columns(view).size()) - 1; }

// Leaves drawing switched off, so a caller must end with FillFrame::finish. The two rows are the
// header and the blank row that the first added row replaces.
void Build_Headers(TableSheet& sheet) {
  FlexGridModel& g = sheet.grid;
  g.SetRedraw(false);
  g.SetCols(0);
  g.SetRows(2);
  g.Clear();
  // The format string describes column 0 first, centred by "^", so the loop starts at 1 and adds
  // the other columns left-aligned with "<".
  QString format = QStringLiteral("^");
  const std::vector<TableColumn> cols = View_Columns(TableView);
  for (size_t c = 1; c < cols.size(); ++c) format += QStringLiteral("|<") + cols[c].header;
  g.SetFormatString(format);
  g.SetCurrent(1, 0);
  Set_Column_Widths(sheet, 0);
}

// n counts from 1, so 3 resets only column 2. The mask must come after the widths, or a hidden
// column would show again with its default width.
void Set_Column_Widths(TableSheet& sheet, std::int32_t n) {
  const std::vector<TableColumn> cols = View_Columns(TableView);
  for (std::int32_t c = 0; c < std::int32_t(cols.size()); ++c)
    if (n == 0 || c == n - 1) sheet.grid.SetColWidth(c, cols[size_t(c)].width);
  const std::int32_t last = std::int32_t(cols.size()) - 1;
  Apply_Column_Mask(sheet, last);
  if (sheet.arrangeColumnBoxes) sheet.arrangeColumnBoxes(last);
}

// A set bit c keeps column c, a clear one gives it width 0. Hidden columns still exist, so column
// numbers do not change. Views above 4 share mask 4, as they share the default columns, and the
// limit of 32 keeps the shift within the mask.
void Apply_Column_Mask(TableSheet& sheet, std::int32_t last) {
  const std::uint32_t mask = std::uint32_t(TableColumnMasks[std::min<int>(TableView, 4)]);
  for (std::int32_t c = 0; c <= last && c < 32; ++c)
    if (!(mask & (1u << c))) sheet.grid.SetColWidth(c, 0);
}

void Fill_Waypoint_Rows(TableSheet& sheet, AddressLookup& addresses) {
  QuietReadout quiet;
  TableFirstPoint = 0;
  Build_Headers(sheet);
  FillFrame f{sheet};
  // The shortest array sets the limit, less one because entry 0 is not a waypoint. A count larger
  // than the loaded data therefore cannot lead past an array's end.
  const std::int32_t count = std::int32_t(std::min<std::int64_t>(
      WaypointCount, std::min({WaypointLat.size(), WaypointLon.size(), WaypointName.size(), WaypointComment.size(),
                               WaypointAltitude.size(), WaypointTime.size(), WaypointIcon.size(),
                               WaypointStyleIndex.size(), WaypointTextAngle.size()}) -
                         1));
  const bool look = AddressSearchPending && count > 0;
  if (look) addresses.Find(TableAddressDistance, 1, 1, WaypointCount);
  // The zone column of the grid format moves the address one column to the right.
  const std::int32_t addressCol = grid() ? 11 : 10;
  for (std::int32_t i = 1; i <= std::min(count, kMaxRows); ++i) {
    f.tick(i);
    const size_t k = size_t(i);
    QStringList row{QString::number(i)};
    // A waypoint without a position still gets its numbered row, so row number and waypoint index
    // stay equal.
    if (hasPosition(WaypointLat[k], WaypointLon[k])) {
      row << vb::Trim(WaypointName[k]);
      positionCells(row, WaypointLat[k], WaypointLon[k]);
      const std::int16_t s = WaypointStyleIndex[k];
      // A style number of 0 or below, or one outside the list, falls back to display mode 2.
      const std::int16_t kind = s > 0 && size_t(s) < WaypointStyles.size() ? WaypointStyles[size_t(s)].DisplayMode : 2;
      // These cells follow view 0 of View_Columns. The text angle is stored in tenths, so 450
      // shows as 45.0.
      row << Table_Altitude_Text(WaypointAltitude[k]) << Table_Date_Text(WaypointTime[k]) << WaypointComment[k]
          << QString::number(WaypointIcon[k]) << QString::number(kind)
          << vb::Format(double(WaypointTextAngle[k]) / 10, QStringLiteral("0.0"));
      if (look) appendAddress(addresses, row, i, addressCol);
    }
    f.add(row);
  }
  f.finish(0);
  AddressSearchPending = false;
}

// Lists the run of points that have the same owner as point a, which should be the first of its
// run. With one point or none in all, or with a outside the usable range, only the blank row is
// left.
void Fill_Point_Rows(TableSheet& sheet, std::int32_t a, AddressLookup& addresses) {
  QuietReadout quiet;
  TableTrackPointCount = lastTrackPoint();
  endMark(std::int64_t(PointCount) + 1);
  Build_Headers(sheet);
  FillFrame f{sheet};
  const std::int32_t limit = pointLimit();
  if (PointCount <= 1 || a <= 0 || a > limit) {
    f.finish(0);
    AddressSearchPending = false;
    return;
  }
  TableFirstPoint = a;
  const std::int32_t owner = PointOwner[size_t(a)];
  const bool look = AddressSearchPending;
  if (look) {
    // The end of the run is found first so that a single search covers all of it. Results are then
    // fetched by row number: points 121 to 150 are results 1 to 30.
    std::int32_t b = a;
    while (b < limit && PointOwner[size_t(b + 1)] == owner) ++b;
    addresses.Find(TableAddressDistance, 2, a, b);
  }
  const bool route = TableView == 2;
  const std::int32_t shift = grid() ? 1 : 0;
  for (std::int32_t p = a; p <= limit && PointOwner[size_t(p)] == owner && p - a <= kMaxRows; ++p) {
    const std::int32_t r = p - a + 1;
    if (p > a) f.tick(p);
    const size_t k = size_t(p);
    QStringList row{QString::number(r)};
    if (hasPosition(PointLat[k], PointLon[k])) {
      // Length and bearing describe the way from the previous point, so the first row has none,
      // nor does a row where either point lacks a position.
      const bool segment = r > 1 && hasPosition(PointLat[k - 1], PointLon[k - 1]);
      if (!route) {
        positionCells(row, PointLat[k], PointLon[k]);
        row << Table_Altitude_Text(PointAltitude[k]) << Table_Date_Text(PointTime[k]);
        if (segment) {
          QString bearing, speed;
          double length = 0;
          Get_Segment_Texts(p, bearing, length, speed);
          row << vb::Format(length, QStringLiteral("0.000")) << bearing << speed;
        }
        if (look) appendAddress(addresses, row, r, 8 + shift);
      } else {
        // The stop's record is the point index less the number of track points, which is why
        // TableTrackPointCount is set at the top of this fill.
        const RouteStopInfo s = stop(std::int64_t(p) - TableTrackPointCount);
        row << vb::Trim(s.Name);
        positionCells(row, PointLat[k], PointLon[k]);
        const std::int16_t kind = s.Display >= 0 && s.Display <= WaypointStyleCount && size_t(s.Display) < WaypointStyles.size()
                                      ? WaypointStyles[size_t(s.Display)].DisplayMode
                                      : std::int16_t(2);
        row << Table_Altitude_Text(PointAltitude[k]) << s.Comment << QString::number(s.Symbol == 0 ? 48 : s.Symbol)
            << QString::number(kind);
        if (segment) {
          std::uint8_t flag = 0;
          double d = 0;
          const double az = Distance_And_Azimuth(PointLon[k - 1], PointLat[k - 1], PointLon[k], PointLat[k], flag, d);
          // The distance is horizontal until Slope_Length adds the climb. The bearing runs from
          // the previous stop to this one.
          row << lengthText(Slope_Length(d, PointAltitude[k - 1], PointAltitude[k])) << Bearing_Text(az);
        }
        if (look) appendAddress(addresses, row, r, 10 + shift);
      }
    }
    f.add(row);
  }
  f.finish(0);
  AddressSearchPending = false;
}

void Fill_Track_Rows(TableSheet& sheet) {
  TableFirstPoint = 0;
  Build_Headers(sheet);
  FillFrame f{sheet};
  const std::int32_t limit = pointLimit();
  // The limit is tested first, so PointOwner[1] is read only when it exists. Tracks come first in
  // the arrays, so a route at point 1 means there are none.
  if (limit <= 0 || PointOwner[1] >= RouteOwnerBase) {
    f.finish(1);
    return;
  }
  const std::int32_t tracks = std::int32_t(std::min<std::int64_t>(
      TrackCount, std::min({TrackName.size(), TrackStyle.size(), TrackColour.size(), TrackDisplayLimit.size()}) - 1));
  // First point not yet used, carried from track to track. Track c takes the c-th run of equal
  // owners, so runs must be in track order: with owners 1, 1, 1, 2, 2, track 1 reads points 1 to 3
  // and leaves j at 4. Tracks beyond the last run show 0 points.
  std::int32_t j = 1;
  for (std::int32_t c = 1; c <= std::min(tracks, kMaxRows); ++c) {
    GpsSeconds earliest = 0, latest = 0;
    std::int32_t count = 0;
    double length = 0;
    if (j <= limit && PointOwner[size_t(j)] < RouteOwnerBase) {
      const std::int32_t owner = PointOwner[size_t(j)], start = j;
      for (std::int32_t p = start; p <= limit && PointOwner[size_t(p)] == owner; ++p) {
        // The first recorded time starts both ends of the span. Starting from 0 would keep the
        // minimum at 0, and points without a time are left out for the same reason.
        if (PointTime[size_t(p)] > 0 && earliest == 0) earliest = latest = PointTime[size_t(p)];
        ++count;
        if (p > start) length += segment(p - 1, p);
        const GpsSeconds t = PointTime[size_t(p)];
        if (t > 0) {
          earliest = std::min(earliest, t);
          latest = std::max(latest, t);
        }
        j = p + 1;
      }
    }
    // The value is converted to agree with the unit that the header of view 3 names under
    // ImperialUnits.
    const float display = ImperialUnits ? TrackDisplayLimit[size_t(c)] / 1.609f : TrackDisplayLimit[size_t(c)];
    f.add({QString::number(c), vb::Trim(TrackName[size_t(c)]), QString::number(TrackStyle[size_t(c)]),
           QString::number(TrackColour[size_t(c)]), plainNumber(display), QString::number(count), lengthText(length),
           Table_Date_Text(earliest), Table_Date_Text(latest), Total_Time_Text(std::int64_t(latest) - earliest)});
  }
  f.finish(1);
}

void Fill_Route_Rows(TableSheet& sheet) {
  TableFirstPoint = 0;
  Build_Headers(sheet);
  FillFrame f{sheet};
  const std::int32_t limit = pointLimit();
  // Routes lie at the end, so the last point tells whether there is one. If the arrays are too
  // short for all points plus the end mark, nothing is listed.
  if (limit <= 0 || PointCount > limit || PointOwner[size_t(limit)] <= RouteOwnerBase) {
    f.finish(1);
    return;
  }
  endMark(0);
  // The loop compares each point with the next one, so this mark is what closes the last route.
  endMark(std::int64_t(PointCount) + 1);
  const std::int32_t n = lastTrackPoint();
  std::int32_t k = 0, count = 0, first = n + 1;
  double length = 0;
  for (std::int32_t p = n + 1; p <= limit; ++p) {
    if (p > n + 1 && PointOwner[size_t(p)] == PointOwner[size_t(p - 1)]) {
      length += segment(p - 1, p);
    } else {
      count = 0;
      length = 0;
      first = p;
    }
    ++count;
    // A route is written when its last point is reached. With 4 track points, three points of
    // 2500001 and two of 2500002, rows are added at points 7 and 9. The route's name comes from
    // its last stop, and first still holds the index of its starting stop.
    if (PointOwner[size_t(p + 1)] != PointOwner[size_t(p)]) {
      ++k;
      const RouteStopInfo last = stop(std::int64_t(p) - n);
      const QString name = last.RouteName.isEmpty() ? txt(9) : last.RouteName;
      f.add({QString::number(k), vb::Trim(name), QString::number(count), lengthText(length),
             vb::Trim(stop(std::int64_t(first) - n).Name), vb::Trim(last.Name)});
      if (k > kMaxRows) break;
    }
  }
  f.finish(1);
}

// When there is no zero byte the search stops at the buffer's end, so the whole buffer is taken
// and nothing beyond it is read.
QString Address_Buffer_Text(const char* buffer, std::size_t size) {
  const std::size_t n = std::find(buffer, buffer + size, '\0') - buffer;
  return vb::Trim(ansi::toUnicode(std::string_view(buffer, n)));
}

namespace {

class LibraryAddressLookup final : public AddressLookup {
 public:
  std::int32_t Find(std::int32_t distance, std::int16_t kind, std::int32_t first, std::int32_t last) override {
    return Find_Nearest_Map_Element(distance, kind, first, last);
  }
  bool Get(std::int32_t k, NearestElement& e) override {
    // The library takes a 16-bit number, so a larger k would wrap to another result. Rows beyond
    // 32767 get no address.
    if (k < 1 || k > 32767) return false;
    // The library fills up to 256 and 40 bytes and terminates neither.
    char name[256], map[40];
    // Bytes that the library leaves untouched stay spaces, which the trimming later removes.
    std::memset(name, ' ', sizeof name);
    std::memset(map, ' ', sizeof map);
    std::int32_t distance = 0, x = 0, y = 0;
    std::int32_t found = 0;
    try {
      found = qlrlib::GetNearestElement(std::int16_t(k), name, map, &distance, &x, &y);
    } catch (const std::exception&) {
      // A failing library call counts as no result, so the fill goes on and only this row lacks
      // its address.
      return false;
    }
    // Only the low 16 bits carry the answer; higher bits are ignored, so 0x10000 means nothing was
    // found.
    if ((found & 0xFFFF) == 0) return false;
    e.text = Address_Buffer_Text(name, sizeof name);
    e.map = Address_Buffer_Text(map, sizeof map);
    e.distance = distance;
    return true;
  }
};

}  // namespace

// Created at the first call and kept until the program ends, so the fills can use it as a default
// argument.
AddressLookup& Library_Address_Lookup() {
  static LibraryAddressLookup library;
  return library;
}

// An unnamed track gets the bracketed text only for the list; other callers receive the empty
// name.
QString Track_Chooser_Text(std::int32_t owner, bool forList) {
  const QString name = vb::Trim(at(TrackName, owner, QString()));
  if (name.isEmpty() && forList) return QStringLiteral("<") + txt(629) + QStringLiteral(">");
  return name;
}

QString Route_Chooser_Text(std::int32_t record) {
  const QString name = vb::Trim(stop(record).RouteName);
  return name.isEmpty() ? txt(9) : name;
}

// Names that differ only in case count as equal, and the stable sort leaves such entries in point
// order.
void Sort_Chooser_Entries(std::vector<ChooserEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const ChooserEntry& a, const ChooserEntry& b) {
    return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
  });
}

// Numbers the runs of equal owners anew in place and notes the first point of each. Old owners 3,
// 3, 7, 7, 2500009 become 1, 1, 2, 2, 2500001, and TrackCount becomes 2. The fill of the track
// list relies on this order.
void Build_Chooser_Entries(std::vector<ChooserEntry>& tracks, std::vector<ChooserEntry>& routes) {
  tracks.clear();
  routes.clear();
  TrackListStale = RouteListStale = false;
  const std::int32_t limit = pointLimit();
  if (limit < 1) return;
  const std::int32_t tracksBefore = TrackCount;
  bool renumbered = false;
  // The old owner is kept apart because PointOwner[j] already holds its new number when point j +
  // 1 is compared; comparing old with new would find breaks where there are none.
  std::int32_t oldCur = PointOwner[1];
  std::int32_t run = oldCur >= RouteOwnerBase ? RouteOwnerBase + 1 : 1;
  if (TrackCount > 0) TrackCount = 1;
  renumbered = PointOwner[1] != run;
  PointOwner[1] = run;
  // Track points passed so far. At a route's first point, the index less this count is the record
  // of its first stop.
  std::int32_t trackPoints = run < RouteOwnerBase ? 1 : 0;
  // Needs the new owner and trackPoints to be up to date for point j. A full list takes no more
  // entries, but the renumbering still goes on.
  auto open = [&](std::int32_t j) {
    const std::int32_t owner = PointOwner[size_t(j)];
    if (owner > RouteOwnerBase) {
      if (routes.size() < size_t(kMaxRows)) routes.push_back({Route_Chooser_Text(j - trackPoints), j});
    } else if (tracks.size() < size_t(kMaxRows)) {
      tracks.push_back({Track_Chooser_Text(owner, true), j});
    }
  };
  open(1);
  for (std::int32_t j = 1; j < limit; ++j) {
    const std::int32_t oldNext = PointOwner[size_t(j + 1)];
    if (oldCur != oldNext) {
      // The first route after the tracks jumps to the route numbers. From then on each new run
      // counts up from there, whatever its old owner was.
      if (run < RouteOwnerBase && oldNext > RouteOwnerBase) run = RouteOwnerBase + 1;
      else ++run;
      if (run < RouteOwnerBase) ++TrackCount;
    }
    oldCur = oldNext;
    if (oldNext != run) renumbered = true;
    PointOwner[size_t(j + 1)] = run;
    if (run < RouteOwnerBase) ++trackPoints;
    if (PointOwner[size_t(j + 1)] != PointOwner[size_t(j)]) open(j + 1);
  }
  // Sorting comes last because the entries are collected in point order; each keeps its first
  // point, so it can still be found afterwards.
  Sort_Chooser_Entries(tracks);
  Sort_Chooser_Entries(routes);
  // Owners already numbered in order stay as they were; a renumbering is a change to save.
  if (renumbered || TrackCount != tracksBefore) DataModified = -1;
}
