/*
 * Exports waypoints, lines or filled areas as a shapefile with its index and attribute table, and
 * imports such files. Writing first gathers one row per record, because the headers need the
 * totals, then streams the shapes and index, fills the table in the same row order and finally
 * commits the set. Reading checks the header, asks the user how to import, counts the shapes to
 * grow the arrays once, stores them in the file's own coordinates and converts the new range at
 * the end. Both work directly on the program's global arrays, which count from 1, and hold guards
 * for the global grid setting.
 */
#include "formats/gis/shapefile/shp_file.h"

#include "core/coordinates.h"
#include "core/data.h"
#include "core/dates.h"
#include "core/extents.h"
#include "core/library.h"
#include "core/platform_routines.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "platform/vb.h"
#include "core/long_operation.h"
#include "formats/common/file_messages.h"
#include "formats/gis/gis_common.h"
#include "formats/gis/gis_import.h"
#include "formats/gis/shapefile/shp_format.h"
#include "formats/gis/xbase/bullet.h"
#include "formats/importfile.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/atomic_file.h"
#include "core/variables.h"
#include "settings/coordinate_fields.h"
#include "platform/app/events.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QTimeZone>
#include <cmath>
#include <memory>

namespace {

constexpr double kFoot = 0.3048;
// The widest text column given to the table, whatever the length of the longest name.
constexpr int kMaxWidth = 254;

QString columnName(int n) { return size_t(n) < ColumnNames.size() ? ColumnNames[size_t(n)] : QString(); }
// Rounds to three decimals, a half going to the even neighbour: 1.0625 becomes 1.062.
double round3(double v) { return vb::RoundEven(v * 1000) / 1000; }

// Puts CoordinateFormat back, as the grid is.
class FormatRestore {
 public:
  // The format is taken at construction, so the guard must be declared before anything changes
  // CoordinateFormat.
  FormatRestore() : format_(CoordinateFormat) {}
  ~FormatRestore() { CoordinateFormat = format_; }

 private:
  QString format_;
};

// The companion of a main file: the same folder and name with the extension replaced.
QString companion(const QString& main, const char* extension) {
  const QFileInfo info(main);
  // Without an extension there is nothing to replace. The writer takes the empty result as a
  // refusal. Only the last extension is exchanged: roads.v2.shp gives roads.v2.shx.
  if (info.suffix().isEmpty()) return QString();
  return info.dir().filePath(info.completeBaseName() + u'.' + QLatin1String(extension));
}

}  // namespace

ExportRequest Shapefile_Export_Request() {
  double east = 0, west = 0, north = 0, south = 0;
  Get_Data_Extents(east, west, north, south);
  ExportRequest request;
  request.kind = ExportKind::Shapefile;
  // The extents come as east, west, north, south but are passed on as south, north, west, east.
  // The call also fills the request's grid mask, from which the window builds its list.
  request.offer = gis::Grid_Offer(south, north, west, east, request.gridMask);
  request.datum = CurrentDatum;
  return request;
}

// False without a message means that no kind was chosen or that nothing of that kind can be
// written. The other failures show a message first.
bool Write_Shapefile(const QString& path, const ExportOptions& options) {
  if (!options.data) return false;
  // Altitudes are divided by this factor when written: with 0.3048, a stored 304.8 goes out as
  // 1000.
  const float altitudeFactor = AltitudeUnitName == gis::Ui(60) ? 1.f : float(kFoot);
  // Both guards must stand ahead of the changes below, so that the user's grid and format return
  // on every way out.
  gis::GridRestore keepGrid;
  FormatRestore keepFormat;
  double east = 0, west = 0, north = 0, south = 0;
  Get_Data_Extents(east, west, north, south);
  const int kind = int(*options.data);
  const int coordinates = int(options.coordinates);

  std::int16_t grid = 0;
  if (coordinates == 0) CoordinateFormat = QStringLiteral("dd.ddddd");
  else CoordinateFormat = QStringLiteral("UTM");
  if (coordinates == 1) grid = options.grid;
  gis::GridRestore::Use(grid);
  // Local coordinates use the middle meridian of the data and count from the south-west corner of
  // its extent.
  const double meridian = (west + east) / 2;
  double northSW = south, secondSW = west;
  if (coordinates == 2) qlrlib::GaussKruger(&northSW, &secondSW, meridian, 1.0);
  auto convert = [&](double lat, double lon, shp::Vertex& v, QString& zone) {
    if (coordinates == 1) {
      double n = lat, e = lon;
      Convert_Geo_To_Grid(n, e, zone);
      v = {round3(e), round3(n)};
    } else if (coordinates == 2) {
      double n = lat, w = lon;
      qlrlib::GaussKruger(&n, &w, meridian, 1.0);
      // The second projected value is treated as growing westward, so subtracting it from the
      // corner's value gives an x that grows to the east.
      v = {round3(secondSW - w), round3(n - northSW)};
      zone = QStringLiteral("Local");
    } else {
      // A vertex holds x before y, so longitude comes first, and degrees are written unrounded.
      v = {lon, lat};
      zone.clear();
    }
  };

  // The records and their attribute rows; a line's or area's vertices are made again when
  // it is written, unless converting them costs more than keeping them.
  struct Row {
    std::int32_t item = 0;  // waypoint, or first point of the run
    std::int32_t end = 0;   // last point of the run
    size_t from = 0, count = 0;  // its vertices in `kept`; count 0: a null shape
    QString zone;
    shp::Vertex at;
    shp::Box box;  // of a run's vertices
  };
  std::vector<Row> rows;
  std::vector<shp::Vertex> kept, run;
  // Geographic vertices are plain copies from the arrays and cheap to make twice; only converted
  // ones are kept.
  const bool keep = coordinates != 0;
  shp::Layout layout;
  bool firstVertex = true;
  const std::int32_t trackPoints = Track_Point_Count();
  auto runName = [trackPoints](std::int32_t first) {
    const std::int32_t owner = PointOwner[size_t(first)];
    if (owner >= RouteOwnerBase) {
      // Route points follow all track points, so their place in RouteStops is the distance from
      // the track points' count: with 100 track points, point 103 looks up entry 3.
      const std::int32_t r = first - trackPoints;
      return r >= 0 && size_t(r) < RouteStops.size() ? RouteStops[size_t(r)].RouteName : QString();
    }
    return owner > 0 && owner <= TrackCount ? TrackName[size_t(owner)] : QString();
  };
  // The vertices of the points first..end as the file holds them.
  auto runVertices = [&](std::int32_t first, std::int32_t end, std::vector<shp::Vertex>& out) {
    // Both ends belong to the run, so points 3 to 5 give three vertices. resize reuses the
    // vector's memory from run to run.
    out.resize(size_t(end - first + 1));
    shp::Vertex* v = out.data();
    if (coordinates == 0) {
      for (std::int32_t k = first; k <= end; ++k) *v++ = {PointLon[size_t(k)], PointLat[size_t(k)]};
    } else {
      QString zone;
      for (std::int32_t k = first; k <= end; ++k) convert(PointLat[size_t(k)], PointLon[size_t(k)], *v++, zone);
    }
    // Closing can add a vertex, so callers must take the count from the vector and not from first
    // and end.
    if (layout.shapeType == shp::Polygon) shp::Close_Clockwise(out);
  };
  if (kind == 0) {
    rows.reserve(size_t(std::max(WaypointCount, 0)));
    for (std::int32_t i = 1; i <= WaypointCount; ++i) {
      Row& row = rows.emplace_back();
      row.item = i;
      const double lat = WaypointLat[size_t(i)], lon = WaypointLon[size_t(i)];
      // An item without a position keeps its place as a null shape.
      if (lat == -9999 || lon == -9999) continue;
      convert(lat, lon, row.at, row.zone);
      row.count = 1;
      shp::Extend_Box(layout.box, firstVertex, &row.at, 1);
    }
  } else {
    layout.shapeType = kind == 2 ? shp::Polygon : shp::PolyLine;
    // Routes count as lines whatever their style, and an owner outside the track list is treated
    // as style 1, also a line.
    auto exported = [kind](std::int32_t owner) {
      if (owner >= RouteOwnerBase) return kind == 1;
      const std::int16_t style = owner > 0 && owner <= TrackCount ? TrackStyle[size_t(owner)] : 1;
      return kind == 1 ? style < 17 : style >= 17;
    };
    // Neighbouring points with the same owner form one run. Owners 1, 1, 2, 2, 2 give the runs 1
    // to 2 and 3 to 5, and the loop then continues after the run's end.
    for (std::int32_t i = 1; i <= PointCount;) {
      const std::int32_t owner = PointOwner[size_t(i)];
      std::int32_t end = i;
      while (end + 1 <= PointCount && PointOwner[size_t(end + 1)] == owner) ++end;
      if (exported(owner)) {
        runVertices(i, end, run);
        // Two points for a line; three corners and the closing one for an area.
        if (run.size() >= (layout.shapeType == shp::Polygon ? 4u : 2u)) {
          Row& row = rows.emplace_back();
          row.item = i;
          row.end = end;
          // The start is an index, not a pointer, because kept may move its memory as it grows.
          // When nothing is kept, from is not used.
          row.from = kept.size();
          row.count = run.size();
          bool first = true;
          shp::Extend_Box(row.box, first, run.data(), run.size());
          if (keep) kept.insert(kept.end(), run.begin(), run.end());
          // Two opposite corners of the run's box extend the layer's box as far as all its
          // vertices would.
          const shp::Vertex corners[] = {{row.box.xmin, row.box.ymin}, {row.box.xmax, row.box.ymax}};
          shp::Extend_Box(layout.box, firstVertex, corners, 2);
        }
      }
      i = end + 1;
    }
  }
  if (rows.empty()) return false;
  const QString main = path;
  const QString index = companion(main, "shx"), table = companion(main, "dbf");
  if (index.isEmpty()) {
    Show_Message(10, QString());
    return false;
  }
  // The headers are written ahead of the records, so the totals must be complete before the first
  // byte goes out.
  for (const Row& row : rows) {
    if (row.count == 0) ++layout.nulls;
    layout.vertices += std::int64_t(row.count);
  }
  layout.records = std::int64_t(rows.size());
  shp::Box& box = layout.box;
  // Data that all lie on one spot would give a box without any size, so it is widened by half a
  // degree or 50 units on each side: a point at 10, 20 gets 9.5 to 10.5 and 19.5 to 20.5.
  if (box.xmin == box.xmax && box.ymin == box.ymax) {
    const double d = coordinates == 0 ? 0.5 : 50;
    box = {box.xmin - d, box.ymin - d, box.xmax + d, box.ymax + d};
  }

  // The three files are written beside their targets and replace the old ones together.
  QString error;
  AtomicFileSet set;
  bool ok = true;
  {
    // Both files go out a piece at a time, each piece a whole number of records.
    constexpr qsizetype kPiece = 1 << 18;
    AtomicFile shpOut(main), shxOut(index);
    ok = shpOut.Open(&error) && shxOut.Open(&error);
    bool written = ok;
    QByteArray body = shp::Main_Header(layout), entries = shp::Index_Header(layout);
    // Twice the piece size leaves room for the record that passes the limit, since a piece is
    // flushed only after a whole record was appended.
    body.reserve(2 * kPiece);
    entries.reserve(2 * kPiece);
    auto flush = [](QIODevice& out, QByteArray& piece) {
      const bool whole = out.write(piece) == piece.size();
      // resize(0) empties the piece but keeps its memory for the next one.
      piece.resize(0);
      return whole;
    };
    // The first record starts behind the 100-byte header, and record numbers count from 1.
    std::int64_t offset = 100;
    std::int32_t number = 0;
    for (size_t k = 0; written && k < rows.size(); ++k) {
      const Row& row = rows[k];
      // A waypoint's single vertex lies in its row. With count 0 it was never converted, and the
      // record is a null shape.
      const shp::Vertex* v = &row.at;
      if (kind != 0) {
        if (keep) {
          v = kept.data() + row.from;
        } else {
          // This must repeat exactly what the first pass did, since row.count and the header
          // totals were taken from that result.
          runVertices(row.item, row.end, run);
          v = run.data();
        }
      }
      shp::Append_Record(body, entries, offset, layout.shapeType, ++number, v, row.count, kind != 0 ? &row.box : nullptr);
      if (body.size() >= kPiece) written = flush(shpOut.Device(), body);
      if (written && entries.size() >= kPiece) written = flush(shxOut.Device(), entries);
    }
    // The last pieces are usually below the limit and would be lost without this.
    if (written) written = flush(shpOut.Device(), body) && flush(shxOut.Device(), entries);
    // A short write fails the commit, which tells its reason.
    ok = ok && shpOut.Commit(&error) && shxOut.Commit(&error);
  }
  if (ok) {
    BulletEngine engine;
    std::shared_ptr<BulletDatabase> db = engine.CreateDatabase(table);
    const QString alias = kind == 0 ? QStringLiteral("WPTS") : QStringLiteral("TRACKS");
    if (kind == 0) {
      int nameWidth = 0, commentWidth = 0;
      // Widths are measured over all waypoints, as those without a position get a table row too.
      for (std::int32_t i = 1; i <= WaypointCount; ++i) {
        nameWidth = std::max<int>(nameWidth, int(WaypointName[size_t(i)].size()));
        commentWidth = std::max<int>(commentWidth, int(WaypointComment[size_t(i)].size()));
      }
      // If all names are empty the column still gets a usable width, 10 here and 20 for the
      // comments.
      nameWidth = nameWidth == 0 ? 10 : std::min(nameWidth, kMaxWidth);
      commentWidth = commentWidth == 0 ? 20 : std::min(commentWidth, kMaxWidth);
      // AssignField below addresses columns by their position in this list, not by the number of
      // the name: columnName(9) is the eighth column and columnName(8) the ninth. Adding or moving
      // a column means renumbering the assignments. Type 78 columns receive numbers, type 67
      // columns text.
      db->AddField(columnName(1), 78, 10, 0);
      db->AddField(columnName(2), 67, nameWidth, 0);
      db->AddField(columnName(3), 67, commentWidth, 0);
      db->AddField(columnName(4), 78, 10, 0);
      db->AddField(columnName(5), 78, 20, 2);
      db->AddField(columnName(6), 67, 25, 0);
      db->AddField(columnName(7), 78, 20, 2);
      db->AddField(columnName(9), 78, 5, 0);
      db->AddField(columnName(8), 67, 5, 0);
      db->AddField(Get_Axis_Caption(true), 67, 30, 0);
      db->AddField(Get_Axis_Caption(false), 67, 30, 0);
    } else {
      int width = 10;
      for (const Row& r : rows) width = std::max<int>(width, int(runName(r.item).trimmed().size()));
      width = std::min(width, kMaxWidth);
      // These positions belong to the second branch of the assignments, which has its own
      // numbering.
      db->AddField(columnName(1), 78, 10, 0);
      db->AddField(columnName(2), 67, width, 0);
      db->AddField(columnName(10), 78, 10, 0);
      db->AddField(columnName(11), 78, 10, 0);
      db->AddField(columnName(12), 78, 20, 2);
    }
    std::shared_ptr<BulletDatabase> open;
    ok = db->CreateTable() == 0 && (open = engine.OpenDatabase(table, alias, TableWriteMode)) != nullptr;
    const double total = double(rows.size());
    // Progress is reported about thirty times: 300 rows give a step of 10. Below 30 rows the step
    // is 0, and the minimum of 1 used later reports after each row.
    const std::int64_t step = std::int64_t(total / 30);
    std::int64_t counter = 0, mark = std::int64_t(std::nearbyint(total / 30));
    // Table row k describes shape record k, a link that rests on order alone, so both loops must
    // run over rows unsorted and without skipping.
    for (size_t k = 0; ok && k < rows.size(); ++k) {
      const Row& row = rows[k];
      open->AppendStart();
      if (kind == 0) {
        const size_t i = size_t(row.item);
        const std::int16_t style = WaypointStyleIndex[i];
        // An index of 0 or beyond the style list is written as display mode 0.
        const bool validStyle = style > 0 && size_t(style) < WaypointStyles.size();
        const std::int32_t t = WaypointTime[i];
        // The stored time counts seconds from the GPS epoch in UTC. The offset is taken off by
        // hand, so 180 minutes move the time back three hours, and the UTC zone keeps the
        // computer's own zone from being applied as well. The sum is made in 64 bits because it
        // can exceed 32.
        const QDateTime wall =
            QDateTime::fromSecsSinceEpoch(GpsEpochUnix + std::int64_t(t) - std::int64_t(UtcOffsetMinutes) * 60, QTimeZone::utc());
        open->AssignField(1, double(row.item));
        open->AssignField(2, WaypointName[i].trimmed());
        open->AssignField(3, WaypointComment[i].trimmed());
        open->AssignField(4, double(WaypointIcon[i]));
        open->AssignField(5, double(WaypointAltitude[i] / altitudeFactor));
        open->AssignField(6, General_Date_Text(wall).left(25));
        // The angle is held in tenths of a degree: 450 is written as 45.
        open->AssignField(7, WaypointTextAngle[i] / 10.0);
        open->AssignField(8, double(validStyle ? WaypointStyles[size_t(style)].DisplayMode : 0));
        if (row.count > 0) {
          open->AssignField(9, row.zone);
          open->AssignField(10, vb::CStr(row.at.y, true));
          open->AssignField(11, vb::CStr(row.at.x, true));
        } else {
          // A null shape has no position, so both axis columns carry the -9999 that marks one in
          // the arrays, and the zone is left unassigned.
          open->AssignField(10, QStringLiteral("-9999"));
          open->AssignField(11, QStringLiteral("-9999"));
        }
      } else {
        const std::int32_t owner = PointOwner[size_t(row.item)];
        open->AssignField(1, double(k + 1));
        open->AssignField(2, runName(row.item).trimmed());
        // Routes have no entry in the track arrays, so their colour, style and limit columns stay
        // unassigned.
        if (owner < RouteOwnerBase) {
          open->AssignField(3, double(TrackColour[size_t(owner)]));
          open->AssignField(4, double(TrackStyle[size_t(owner)]));
          open->AssignField(5, double(TrackDisplayLimit[size_t(owner)]));
        }
      }
      // A failed append ends the loop through ok, and the files are then not committed.
      ok = open->Append() == 0;
      if (++counter >= mark) {
        Long_Operation().Progress(double(counter) * 100 / total);
        mark = counter + std::max<std::int64_t>(step, 1);
      }
    }
    // The table is closed even after a failed append. A failing close counts as a failed save and
    // supplies the reason to show.
    if (open && engine.CloseDatabase(alias) != 0) {
      ok = false;
      error = engine.LastError;
    }
  }
  // All three complete: the new ones take the old ones' names.
  if (ok) ok = set.Commit(&error);
  Long_Operation().Progress(100);
  if (!ok) Show_Save_Error(error);
  return ok;
}

// lastTrack is the owner number last given out. It is raised for each part read and handed back to
// the caller.
bool Read_Shapefile(const QString& path, std::int32_t& lastTrack) {
  gis::GridRestore keepGrid;
  Long_Operation().Progress(0);
  // The file is read twice a piece at a time, to count and then to take its shapes.
  QFile f(path);
  // A file that cannot be opened gives false without any message from here.
  if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
  const QByteArray head = f.read(100);
  shp::Header h;
  if (!shp::Read_Header(head, h) || h.fileCode != 9994) {
    Show_Damaged_File(path, 0, DataCounts::Now());
    return false;
  }
  // A file shorter than its header says was cut: the whole records before the cut come in.
  const qint64 length = f.size();
  // The header gives the length at byte 24, big-endian, in 16-bit words: 500 means 1000 bytes, so
  // a file of 900 bytes is cut. Widening before doubling avoids an overflow.
  const bool cut = qint64(qFromBigEndian<std::int32_t>(head.constData() + 24)) * 2 > length;
  // Taken before anything is added, so the report on a cut file can tell what came in.
  const DataCounts before = DataCounts::Now();
  // No question about data that cannot be read.
  if (!shp::Supported(h.shapeType)) {
    Show_Message(60, QString::number(h.shapeType));
    return false;
  }
  const int t = h.shapeType;
  const bool pointData = t == shp::Null || t == shp::Point || t == shp::MultiPoint || t == shp::PointZ;
  ImportRequest request;
  request.DialogText = gis::Ui(880) + QStringLiteral(" (") + vb::Format(h.box.xmin, QStringLiteral("0.000")) + QStringLiteral(" ; ") +
                       vb::Format(h.box.ymin, QStringLiteral("0.000")) + QStringLiteral(")\r") + gis::Ui(881) + QStringLiteral(" (") +
                       vb::Format(h.box.xmax, QStringLiteral("0.000")) + QStringLiteral(" ; ") +
                       vb::Format(h.box.ymax, QStringLiteral("0.000")) + u')';
  // In the request this member carries the grids detected from the header's box; in the answer the
  // same member is the number of a table field.
  request.DialogSingle = std::uint32_t(qlrlib::DetectGrid(h.box.xmin, h.box.ymin, h.box.xmax, h.box.ymax));
  request.DialogFileName = companion(path, "dbf");
  // Point files are proposed as waypoints, the others as tracks.
  request.DialogValue = pointData ? 0 : 1;
  request.DialogValue3 = 0;
  request.DialogText2 = QStringLiteral("1");
  const ImportResult answer = Show_Import_Window(request);
  if (answer.Cancelled()) return false;
  Paint_Pending();

  std::shared_ptr<BulletDatabase> table;
  // Stays 0 without a table, so the field lookups give empty texts and the default names apply.
  std::int32_t rowsInTable = 0;
  if (!answer.DialogFileName.isEmpty()) {
    table = TableEngine().OpenDatabase(Get_Short_Path(answer.DialogFileName), QStringLiteral("dados"), TableReadMode);
    if (table) rowsInTable = table->RecordCount();
  }
  const gis::ImportFrame frame = gis::Frame_Of(answer, h.box.xmin, h.box.ymin);
  const bool feet = answer.DialogText2 == gis::Ui(62);
  auto altitude = [feet](double z) {
    double v = double(float(z));
    if (feet) v *= kFoot;
    // Values beyond 50000 m either way are taken as no altitude and stored as 0. The test follows
    // the conversion from feet, so it applies to metres.
    return std::fabs(v) > 50000 ? 0.f : float(v);
  };
  std::int32_t waypoints = 0, points = 0;
  // A record without parts holds points that become waypoints; one with parts holds track points.
  // Counting first lets the arrays grow once, ahead of the unchecked writes in the second pass.
  shp::For_Each_Record(f, h, [&](const shp::Record_View& r) { (r.parts == 0 ? waypoints : points) += r.count; });
  const std::int32_t firstWaypoint = WaypointCount + 1, firstPoint = PointCount + 1;
  Grow_Data_Arrays_To(WaypointCount + waypoints, PointCount + points);
  const bool line = t == shp::PolyLine || t == shp::PolyLineZ || t == shp::PolyLineM;
  const bool zValues = t == shp::PolyLineZ || t == shp::PolygonZ || t == shp::PointZ;
  const qint64 progressStep = length / 30;
  qint64 position = 100, mark = progressStep;
  std::int32_t row = 0;
  std::vector<shp::Vertex> ring;
  shp::For_Each_Record(f, h, [&](const shp::Record_View& s) {
    // Counted before the shape is looked at, so a record that adds nothing still uses up its table
    // row and the later ones stay matched.
    ++row;
    const bool haveRow = table && row <= rowsInTable;
    if (haveRow) table->GotoRecord(row);
    // The answer counts fields from 0 and the table from 1. A record beyond the table's rows gets
    // an empty text.
    auto field = [&](std::int32_t number) { return haveRow ? vb::Trim(table->FieldValue(number + 1)).trimmed().left(255) : QString(); };
    if (s.count > 0 && s.parts == 0) {
      const std::int32_t before = WaypointCount;
      const QString name = field(answer.DialogValue), comment = field(answer.DialogSingle);
      for (std::int32_t i = 0; i < s.count; ++i) {
        const shp::Point3 p = s.At(i);
        const std::int32_t n = ++WaypointCount;
        const size_t k = size_t(n);
        WaypointLon[k] = p.x;
        WaypointLat[k] = p.y;
        WaypointAltitude[k] = t == shp::PointZ ? altitude(p.z) : 0.f;
        WaypointTime[k] = 0;
        WaypointTextAngle[k] = 0;
        WaypointIcon[k] = DefaultWaypointIcon;
        WaypointStyleIndex[k] = t == shp::Point ? DefaultWaypointDisplay : std::int16_t(1);
        // The points of one multipoint record share a number, while those of other records are
        // numbered by their own place.
        const std::int32_t number = t == shp::MultiPoint ? before : n;
        WaypointName[k] = name.isEmpty() ? gis::Ui(13) + QString::number(number) : name;
        WaypointComment[k] = comment;
      }
    }
    // Each part becomes a track of its own. The next part's start is this one's end and does not
    // belong to it.
    for (std::int32_t part = 0; part < s.parts; ++part) {
      const std::int32_t from = s.Part_Start(part), to = s.Part_Start(part + 1);
      ++lastTrack;
      std::int32_t at = 0;
      Add_Track_Header(at);
      // Read after Add_Track_Header, when TrackCount is the index of the new track.
      const size_t tr = size_t(TrackCount);
      std::int16_t style = DefaultTrackStyle;
      std::int32_t colour = DefaultTrackColor;
      // The default style is kept only if it suits the shape: a line cannot take a style above 9
      // and falls back to 1, and an area cannot take a line style, so a default of 3 becomes 18
      // with its own colour.
      if (line && style > 9) style = 1;
      if (!line && style < 17) {
        style = 18;
        colour = 0x9FFFFF;
      }
      TrackColour[tr] = colour;
      TrackStyle[tr] = style;
      TrackDisplayLimit[tr] = 0;
      const QString name = field(answer.DialogSingle);
      // An empty field leaves the name the new header already has.
      if (!name.isEmpty()) TrackName[tr] = name;
      // The first ring is taken as the outer one whatever its direction; only later rings are
      // tested.
      if (!line && part > 0) {
        ring.clear();
        for (std::int32_t i = from; i < to; ++i) {
          const shp::Point3 p = s.At(i);
          // Moving the ring down to the box's lower edge leaves its area unchanged but keeps the
          // products small, so large northings do not cost precision.
          ring.push_back({p.x, p.y - s.boxYmin});
        }
        // A counter-clockwise ring is a hole: it takes the map's background.
        if (shp::Ring_Area(ring) < 0) {
          TrackColour[tr] = MapBackColor;
          TrackName[tr].clear();
        }
      }
      for (std::int32_t i = from; i < to; ++i) {
        const shp::Point3 p = s.At(i);
        const size_t k = size_t(++PointCount);
        // The file's x and y are stored as they are; they become longitude and latitude only in
        // Convert_Range below.
        PointLon[k] = p.x;
        PointLat[k] = p.y;
        PointAltitude[k] = zValues ? altitude(p.z) : 0.f;
        PointTime[k] = 0;
        PointOwner[k] = lastTrack;
      }
    }
    position += 8;
    if (position >= mark && length > 0) {
      Long_Operation().Progress(double(position) * 100 / double(length));
      mark = position + progressStep;
    }
  });
  // Owner 0 behind the last point ends its run.
  PointOwner[size_t(PointCount + 1)] = 0;
  if (table) {
    TableEngine().CloseDatabase(QStringLiteral("dados"));
    Release_Table_Engine();
  }
  // Only the entries added here are converted, which is why their first indexes were noted before
  // the second pass. Converting older data would move it.
  gis::Convert_Range(frame, WaypointLon, WaypointLat, size_t(firstWaypoint), size_t(WaypointCount));
  gis::Convert_Range(frame, PointLon, PointLat, size_t(firstPoint), size_t(PointCount));
  if (cut) {
    Show_Damaged_File(path, 0, before);
    // False here does not mean that nothing was loaded: the shapes before the cut stay in the
    // arrays, already converted.
    return false;
  }
  return true;
}
