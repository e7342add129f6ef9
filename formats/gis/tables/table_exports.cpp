/*
 * Exports the loaded waypoints, tracks and routes, or the cells of a grid, as Excel sheets or
 * dBase tables. For the loaded data a DataExport job walks the global arrays, lays out the columns
 * and fills a Row per item; a Sink stores those rows in its own format. For each table the job
 * calls Begin, then Item for row after row, then End, and the same Sink serves the next table.
 * Files are put in place only after the last table has succeeded. The two grid exports use neither
 * job nor Sink and write straight from the grid.
 */
#include "formats/gis/tables/table_exports.h"

#include "core/coordinates.h"
#include "core/data.h"
#include "core/dates.h"
#include "core/file_filters.h"
#include "core/platform_routines.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/variables.h"
#include "core/long_operation.h"
#include "formats/common/file_messages.h"
#include "formats/gis/worksheet/excel_file.h"
#include "formats/gis/xbase/bullet.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/atomic_file.h"
#include "platform/vb.h"
#include "settings/coordinate_fields.h"

#include <QFileInfo>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSheetRowCap = 65530;  // data rows of a grid export; waypoint rows of a sheet
constexpr int kMaxCharacterWidth = 254;

QString uiText(int n) { return size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }
QString columnName(int n) { return size_t(n) < ColumnNames.size() ? ColumnNames[size_t(n)] : QString(); }

// Leaves the coordinate read-out of the main window alone while thousands of positions are
// formatted for a file.
using QuietReadout = QuietCoordinateReadout;

// The worksheet uses the name alone; type, width and decimals matter only when a dBase table is
// created.
struct Column {
  QString name;
  char type = 'C';
  int width = 0;
  int decimals = 0;
};

// An Empty cell is skipped by both sinks, so a value that could not be worked out leaves a gap
// rather than a zero.
struct Cell {
  enum Kind { Empty, Number, Text } kind = Empty;
  double number = 0;
  QString text;
};

struct Row {
  std::vector<Cell> cells;
  void reset(size_t n) {
    cells.assign(n, Cell{});
  }
  // Columns count from 1; col must lie within the size given to reset, since the index is not
  // checked.
  void number(size_t col, double v) { cells[col - 1] = Cell{Cell::Number, v, {}}; }
  void text(size_t col, const QString& t) { cells[col - 1] = Cell{Cell::Text, 0, t}; }
};

enum class Table { Waypoints, Tracks, Routes };

// Where the rows of a table go: a worksheet or a dBase table.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual bool Begin(Table table, const QString& path, const QString& alias, const std::vector<Column>& columns) = 0;
  // One item with the name row that goes before it, if any; false when the table is full.
  virtual bool Item(const Row* nameRow, const Row& row) = 0;
  // Has to be called even after Item has returned false, as that only means that no more rows fit.
  virtual bool End() = 0;
  QString error;  // why writing a table failed, when the system said
};

class ExcelSink final : public Sink {
 public:
  bool Begin(Table table, const QString& path, const QString&, const std::vector<Column>& columns) override {
    table_ = table;
    // Row 1 takes the headings; Item moves on before it writes, so the first item lands in row 2.
    row_ = 1;
    file_ = std::make_unique<ExcelFile>();
    if (file_->CreateFile(path) != 0) return false;
    file_->SetDefaultValues();
    for (size_t c = 0; c < columns.size(); ++c)
      file_->WriteValue(excel::TextValue, excel::Font0, excel::AlignLeft, 0, 1, std::int32_t(c + 1), columns[c].name);
    return true;
  }
  bool Item(const Row* nameRow, const Row& row) override {
    ++row_;
    // Waypoints may fill rows 2 to 65531, which is 65530 items. Tracks and routes stop earlier:
    // the last row accepted here is 65529, so a name row there still leaves 65530 for the item
    // itself.
    if (table_ == Table::Waypoints ? row_ > kSheetRowCap + 1 : row_ >= kSheetRowCap) return false;
    if (nameRow) {
      write(*nameRow, excel::Font0);
      ++row_;
    }
    write(row, excel::Font1);
    return true;
  }
  bool End() override {
    file_->setProtectSpreadsheet(false);
    const bool ok = file_->CloseFile() == 0;
    if (!ok) error = file_->LastError;
    file_.reset();
    return ok;
  }

 private:
  void write(const Row& row, std::int32_t font) {
    for (size_t c = 0; c < row.cells.size(); ++c) {
      const Cell& cell = row.cells[c];
      if (cell.kind == Cell::Number)
        file_->WriteValue(excel::NumberValue, font, excel::AlignLeft, 0, row_, std::int32_t(c + 1), cell.number);
      else if (cell.kind == Cell::Text)
        file_->WriteValue(excel::TextValue, font, excel::AlignLeft, 0, row_, std::int32_t(c + 1), cell.text);
    }
  }
  Table table_ = Table::Waypoints;
  std::int32_t row_ = 1;
  std::unique_ptr<ExcelFile> file_;
};

class DbaseSink final : public Sink {
 public:
  bool Begin(Table, const QString& path, const QString& alias, const std::vector<Column>& columns) override {
    alias_ = alias;
    // The table is made in two steps: the fields are declared on a new database and turned into a
    // file by CreateTable, then the file is opened again under its alias for appending.
    const std::shared_ptr<BulletDatabase> created = engine_.CreateDatabase(path);
    if (!created) return false;
    for (const Column& c : columns) created->AddField(c.name, c.type, c.width, c.decimals);
    if (created->CreateTable() != 0) return false;
    table_ = engine_.OpenDatabase(path, alias, TableWriteMode);
    return table_ != nullptr;
  }
  bool Item(const Row* nameRow, const Row& row) override {
    if (nameRow) append(*nameRow);
    append(row);
    return true;
  }
  bool End() override {
    // Drops this sink's own hold on the table before the engine closes it by alias, and leaves
    // table_ empty for the next Begin.
    table_.reset();
    if (engine_.CloseDatabase(alias_) == 0) return true;
    error = engine_.LastError;
    return false;
  }

 private:
  void append(const Row& row) {
    table_->AppendStart();
    for (size_t c = 0; c < row.cells.size(); ++c) {
      const Cell& cell = row.cells[c];
      if (cell.kind == Cell::Number) table_->AssignField(int(c + 1), cell.number);
      else if (cell.kind == Cell::Text) table_->AssignField(int(c + 1), cell.text);
    }
    table_->Append();
  }
  BulletEngine engine_;
  std::shared_ptr<BulletDatabase> table_;
  QString alias_;
};

// One export of the current data: the split of the points, the file names, the values and
// the progress shared by the worksheets and the tables.
class DataExport {
 public:
  DataExport(const QString& path, Sink& sink, bool dbase, const QString& extension)
      : sink_(sink), dbase_(dbase), extension_(extension) {
    QString folder;
    const QString name = Split_Path(path, folder, true);
    base_ = folder + name;
    routePoints_ = 0;
    // Route points sit at the end of the point arrays, so they are counted backwards until a point
    // of another owner turns up. With 120 points of which the last 20 belong to routes, tracks
    // take points 1 to 100 and routes 101 to 120.
    for (std::int32_t i = PointCount; i >= 1 && Is_Route_Owner(PointOwner[size_t(i)]); --i) ++routePoints_;
    trackPoints_ = PointCount - routePoints_;
    // Dividing metres by 0.3048 turns them into feet, so 100 becomes about 328.08. The divisor is
    // 1 when the chosen unit has the name in text 60.
    altitudeDivisor_ = AltitudeUnitName == uiText(60) ? 1.0f : 0.3048f;
    grid_ = CoordinateFormat == QLatin1String("UTM");
    total_ = std::int64_t(WaypointCount) + PointCount;
    step_ = vb::CLngClamped(double(total_) / 30.0);
  }

  bool Run() {
    const QuietReadout quiet;
    if (WaypointCount > 0 && !waypoints()) return false;
    if (trackPoints_ > 0 && !points(Table::Tracks, 1, trackPoints_)) return false;
    if (routePoints_ > 0 && !points(Table::Routes, trackPoints_ + 1, PointCount)) return false;
    return true;
  }

 private:
  // Counts one item of the whole export and reports when the count meets the next mark. With 300
  // items the reports come at 10, 20, 30 and so on. Below 30 items total_ / 30 is 0, so the mark
  // stays behind the count and at most one report is made.
  void tick() {
    ++k_;
    if (k_ == step_ && total_ > 0) {
      Long_Operation().Progress(double(k_) / double(total_) * 100.0);
      step_ = k_ + total_ / 30;
    }
  }

  // A time of 0 means none and gets a fixed placeholder. Otherwise seconds since the GPS epoch are
  // moved to the Unix epoch and shifted by the offset: a UtcOffsetMinutes of 120 makes the text
  // two hours earlier. The shifted value is labelled UTC so that Qt does not apply the machine's
  // own time zone on top.
  QString dateText(GpsSeconds t) const {
    if (t == 0) return QStringLiteral("00/00/00 00:00:00");
    const QDateTime wall =
        QDateTime::fromSecsSinceEpoch(GpsEpochUnix + std::int64_t(t) - std::int64_t(UtcOffsetMinutes) * 60, QTimeZone::utc());
    return General_Date_Text(wall);
  }

  double altitude(float metres) const { return double(metres / altitudeDivisor_); }

  void coordinates(double lon, double lat, QString& zone, QString& first, QString& second) const {
    QString mode = QStringLiteral("2");
    zone.clear();
    // first: latitude or northing, second: longitude or easting.
    Format_Coordinates(lon, lat, mode, zone, second, first);
  }

  QString azimuthHeading() const {
    if (dbase_) return uiText(120) + (grid_ ? QStringLiteral("G") : QStringLiteral("N"));
    return uiText(grid_ ? 747 : 730);
  }

  // Width for a text column: none when no item has any text, otherwise the longest length found,
  // up to cap. With none 10 and cap 254, lengths of 0, 4 and 300 give 10, 4 and 254.
  static int longest(int found, int none, int cap) { return found == 0 ? none : std::min(found, cap); }

  // Widths have to be known before Begin, because a dBase field is fixed when the table is
  // created, so the waypoints are passed over once to measure and once to write.
  bool waypoints() {
    int nameWidth = 0, commentWidth = 0;
    for (std::int32_t i = 1; i <= WaypointCount; ++i) {
      nameWidth = std::max<int>(nameWidth, int(WaypointName[size_t(i)].size()));
      commentWidth = std::max<int>(commentWidth, int(WaypointComment[size_t(i)].size()));
    }
    std::vector<Column> cols = {{columnName(1), 'N', 10, 0},
                                {columnName(2), 'C', longest(nameWidth, 10, kMaxCharacterWidth), 0}};
    // Grid coordinates need a zone column and put easting before northing; otherwise latitude
    // comes before longitude. The filling loop below follows the same two orders.
    if (grid_) {
      cols.push_back({columnName(8), 'C', 5, 0});
      cols.push_back({Get_Axis_Caption(false), 'C', 30, 0});
      cols.push_back({Get_Axis_Caption(true), 'C', 30, 0});
    } else {
      cols.push_back({Get_Axis_Caption(true), 'C', 30, 0});
      cols.push_back({Get_Axis_Caption(false), 'C', 30, 0});
    }
    cols.push_back({columnName(5), 'N', 20, 2});
    cols.push_back({columnName(6), 'C', 25, 0});
    cols.push_back({columnName(3), 'C', longest(commentWidth, 20, kMaxCharacterWidth), 0});
    cols.push_back({columnName(4), 'N', 10, 0});
    cols.push_back({columnName(11), 'N', 5, 0});
    cols.push_back({columnName(7), 'N', 20, 2});
    if (!sink_.Begin(Table::Waypoints, base_ + QStringLiteral("_wpt") + extension_, QStringLiteral("WPTS"), cols))
      return false;

    Row row;
    QString zone, first, second;
    for (std::int32_t i = 1; i <= WaypointCount; ++i) {
      const size_t w = size_t(i);
      row.reset(cols.size());
      // c walks the columns in the order they were pushed above; a column added there needs its
      // cell at the same place here.
      size_t c = 1;
      row.number(c++, i);
      row.text(c++, WaypointName[w].trimmed());
      coordinates(WaypointLon[w], WaypointLat[w], zone, first, second);
      if (grid_) {
        row.text(c++, zone);
        row.text(c++, second);
        row.text(c++, first);
      } else {
        row.text(c++, first);
        row.text(c++, second);
      }
      row.number(c++, altitude(WaypointAltitude[w]));
      row.text(c++, dateText(WaypointTime[w]));
      row.text(c++, WaypointComment[w].trimmed());
      row.number(c++, WaypointIcon[w]);
      const std::int16_t style = WaypointStyleIndex[w];
      // A style index outside the table counts as display mode 0. The dBase table stores the mode
      // as it is, the worksheet one higher, so mode 0 appears there as 1.
      const int kind = style >= 1 && size_t(style) < WaypointStyles.size() ? WaypointStyles[size_t(style)].DisplayMode : 0;
      row.number(c++, dbase_ ? kind : kind + 1);
      row.number(c++, WaypointTextAngle[w] / 10.0);
      const bool more = sink_.Item(nullptr, row);
      tick();
      // A full sheet ends the loop but is no failure; End still closes the file with the rows it
      // has.
      if (!more) break;
    }
    return sink_.End();
  }

  // Writes one range of points as tracks or routes. Where the owner changes, the name goes out in
  // a row of its own, marked by position 0, and numbering starts again at 1; for tracks the new
  // owner must also be no higher than TrackCount.
  bool points(Table table, std::int32_t firstPoint, std::int32_t lastPoint) {
    const bool tracks = table == Table::Tracks;
    std::vector<Column> cols = {{columnName(1), 'N', 10, 0}};
    int nameWidth = 0, commentWidth = 0;
    if (tracks) {
      for (std::int32_t t = 1; t <= TrackCount && size_t(t) < TrackName.size(); ++t)
        nameWidth = std::max<int>(nameWidth, int(TrackName[size_t(t)].size()));
      nameWidth = nameWidth == 0 ? 20 : std::clamp(nameWidth, 10, 50);
      if (grid_) {
        // The name row puts the track name in column 2, here the zone column, hence the width
        // taken from the names.
        cols.push_back({columnName(8), 'C', nameWidth, 0});
        cols.push_back({Get_Axis_Caption(false), 'C', 30, 0});
        cols.push_back({Get_Axis_Caption(true), 'C', 30, 0});
      } else {
        // The latitude shares its field with the track names, and a full latitude text is
        // longer than a short name.
        cols.push_back({Get_Axis_Caption(true), 'C', std::max(nameWidth, 30), 0});
        cols.push_back({Get_Axis_Caption(false), 'C', 30, 0});
      }
      cols.push_back({columnName(5), 'N', 20, 2});
      cols.push_back({columnName(6), 'C', 25, 0});
      cols.push_back({LengthUnitName, 'N', 20, 9});
      cols.push_back({azimuthHeading(), 'C', 30, 0});
      cols.push_back({uiText(36), 'C', 25, 0});
    } else {
      for (std::int32_t i = firstPoint; i <= lastPoint; ++i) {
        // Stops are counted from the first route point: with 100 track points, point 103 is stop
        // 3.
        const RouteStopInfo& stop = RouteStops[size_t(i - trackPoints_)];
        nameWidth = std::max({nameWidth, int(stop.RouteName.trimmed().size()), int(stop.Name.trimmed().size())});
        commentWidth = std::max<int>(commentWidth, int(stop.Comment.trimmed().size()));
      }
      nameWidth = longest(nameWidth, 50, kMaxCharacterWidth);
      commentWidth = longest(commentWidth, 20, kMaxCharacterWidth);
      cols.push_back({columnName(2), 'C', nameWidth, 0});
      if (grid_) {
        cols.push_back({columnName(8), 'C', nameWidth, 0});
        cols.push_back({Get_Axis_Caption(false), 'C', 30, 0});
        cols.push_back({Get_Axis_Caption(true), 'C', 30, 0});
      } else {
        cols.push_back({Get_Axis_Caption(true), 'C', 30, 0});
        cols.push_back({Get_Axis_Caption(false), 'C', 30, 0});
      }
      cols.push_back({columnName(5), 'N', 20, 2});
      cols.push_back({columnName(3), 'C', commentWidth, 0});
      cols.push_back({columnName(4), 'N', 10, 2});
      cols.push_back({LengthUnitName, 'N', 20, 9});
      cols.push_back({azimuthHeading(), 'C', 30, 0});
    }
    const QString path = base_ + (tracks ? QStringLiteral("_trk") : QStringLiteral("_rte")) + extension_;
    if (!sink_.Begin(table, path, tracks ? QStringLiteral("TRACKS") : QStringLiteral("ROUTES"), cols)) return false;

    Row nameRow, row;
    QString zone, first, second, bearing, speed;
    std::int32_t position = 0;
    for (std::int32_t i = firstPoint; i <= lastPoint; ++i) {
      const size_t p = size_t(i);
      const std::int32_t owner = PointOwner[p];
      // For point 1 this reads slot 0 of PointOwner, which must differ from the first owner or the
      // first name row would be lost.
      const bool changed = owner != PointOwner[p - 1];
      const RouteStopInfo* stop = tracks ? nullptr : &RouteStops[size_t(i - trackPoints_)];
      bool named = false;
      if (changed && (!tracks || owner <= TrackCount)) {
        nameRow.reset(cols.size());
        nameRow.number(1, 0);
        if (tracks) nameRow.text(2, size_t(owner) < TrackName.size() ? TrackName[size_t(owner)] : QString());
        else nameRow.text(2, dbase_ ? stop->RouteName.left(nameWidth) : stop->RouteName);
        position = 0;
        named = true;
      }
      ++position;
      row.reset(cols.size());
      size_t c = 1;
      row.number(c++, position);
      if (!tracks) row.text(c++, dbase_ ? stop->Name.left(nameWidth).trimmed() : stop->Name);
      coordinates(PointLon[p], PointLat[p], zone, first, second);
      if (grid_) {
        row.text(c++, zone);
        row.text(c++, second);
        row.text(c++, first);
      } else {
        row.text(c++, first);
        row.text(c++, second);
      }
      row.number(c++, altitude(PointAltitude[p]));
      if (tracks) {
        row.text(c++, dateText(PointTime[p]));
      } else {
        row.text(c++, dbase_ ? stop->Comment.trimmed() : stop->Comment);
        row.number(c++, stop->Symbol);
      }
      double length = 0;
      // When this returns false, the length, bearing and speed cells stay empty. c is left at the
      // length column; a route has no speed column, and writing c + 2 there would run past the
      // row's last cell.
      if (Get_Segment_Texts(i, bearing, length, speed)) {
        row.number(c, length);
        row.text(c + 1, bearing);
        if (tracks) row.text(c + 2, speed);
      }
      const bool more = sink_.Item(named ? &nameRow : nullptr, row);
      tick();
      if (!more) break;
    }
    return sink_.End();
  }

  Sink& sink_;
  bool dbase_;
  QString extension_, base_;
  std::int32_t routePoints_ = 0, trackPoints_ = 0;
  float altitudeDivisor_ = 1;
  bool grid_ = false;
  std::int64_t total_ = 0, k_ = 0, step_ = 0;
};

// The files of one export replace the old ones together, once every one is complete.
bool runDataExport(const QString& path, Sink& sink, bool dbase, const QString& extension) {
  // Has to exist before the job runs, since the files written meanwhile are what Commit puts in
  // place. If Run fails, Commit is not reached and the old files stay.
  AtomicFileSet set;
  DataExport job(path, sink, dbase, extension);
  if (job.Run() && set.Commit(&sink.error)) return true;
  if (sink.error.isEmpty()) Show_Message(10, QString());
  else Show_Save_Error(sink.error);
  return false;
}

bool gridFailure(const QString& description) {
  Msg_Box(description, MsgStyle::OkOnly, Product_Title());
  return false;
}

// Position n in the result is the output column less one, its value the grid column. Widths 50, 0
// and 40 give 0 and 2, so grid column 2 becomes the second column of the file.
std::vector<std::int32_t> visibleColumns(const GridSource& grid) {
  std::vector<std::int32_t> cols;
  for (std::int32_t c = 0; c < grid.Cols(); ++c)
    if (grid.ColWidth(c) != 0) cols.push_back(c);
  return cols;
}

// Row 0 is the heading, so data rows run from 1. A grid of 70000 rows stops at 65530, and one
// without rows gives -1, so the loops over data rows do not run.
std::int32_t lastExportedRow(const GridSource& grid) { return std::min(grid.Rows() - 1, kSheetRowCap); }

}  // namespace

bool Write_Excel_Tables(const QString& path) {
  ExcelSink sink;
  return runDataExport(path, sink, false, QStringLiteral(".xls"));
}

bool Write_DBF_Tables(const QString& path) {
  DbaseSink sink;
  return runDataExport(path, sink, true, QStringLiteral(".dbf"));
}

// Cells go out as text, numbers included, with hidden columns closed up. The heading takes sheet
// row 1 and data row r goes to r + 1. If all columns are hidden, a file without cells is still
// made.
bool Write_Grid_To_Excel(const GridSource& grid, const QString& fileName) {
  if (grid.Cols() <= 0) return true;
  ExcelFile file;
  if (const std::int16_t e = file.CreateFile(fileName))
    return gridFailure(file.LastError.isEmpty() ? excel::Error_Description(e) : file.LastError);
  file.SetDefaultValues();
  const std::vector<std::int32_t> cols = visibleColumns(grid);
  for (size_t n = 0; n < cols.size(); ++n)
    file.WriteValue(excel::TextValue, excel::Font0, excel::AlignLeft, 0, 1, std::int32_t(n + 1),
                    grid.TextMatrix(0, cols[n]));
  const std::int32_t last = lastExportedRow(grid);
  for (std::int32_t r = 1; r <= last; ++r)
    for (size_t n = 0; n < cols.size(); ++n)
      file.WriteValue(excel::TextValue, excel::Font1, excel::AlignLeft, 0, r + 1, std::int32_t(n + 1),
                      grid.TextMatrix(r, cols[n]));
  file.setProtectSpreadsheet(false);
  if (const std::int16_t e = file.CloseFile())
    return gridFailure(file.LastError.isEmpty() ? excel::Error_Description(e) : file.LastError);
  return true;
}

bool Write_Grid_To_DBF(const GridSource& grid, const QString& fileName) {
  if (grid.Cols() <= 0) return true;
  const std::vector<std::int32_t> cols = visibleColumns(grid);
  // A table needs a field: a grid whose columns are all hidden has nothing to export.
  if (cols.empty()) return true;
  const std::int32_t last = lastExportedRow(grid);
  // Starting at 20 sets the least width; data rows can only raise it and headings are not
  // measured. A longest text of 12 gives 20, and one of 300 gives a field of 254 with the text cut
  // to match.
  std::vector<int> widths(cols.size(), 20);
  for (std::int32_t r = 1; r <= last; ++r)
    for (size_t n = 0; n < cols.size(); ++n)
      widths[n] = std::max<int>(widths[n], int(grid.TextMatrix(r, cols[n]).size()));

  BulletEngine engine;
  const std::shared_ptr<BulletDatabase> created = engine.CreateDatabase(fileName);
  if (!created) return gridFailure(QStringLiteral("%1: the table cannot be created").arg(fileName));
  for (size_t n = 0; n < cols.size(); ++n)
    created->AddField(grid.TextMatrix(0, cols[n]), 'C', std::min(widths[n], kMaxCharacterWidth), 0);
  if (created->CreateTable() != 0) return gridFailure(QStringLiteral("%1: the table cannot be created").arg(fileName));
  const std::shared_ptr<BulletDatabase> table = engine.OpenDatabase(fileName, QStringLiteral("TABLE"), TableWriteMode);
  if (!table) return gridFailure(QStringLiteral("%1: the table cannot be created").arg(fileName));
  for (std::int32_t r = 1; r <= last; ++r) {
    table->AppendStart();
    for (size_t n = 0; n < cols.size(); ++n)
      table->AssignField(int(n + 1), grid.TextMatrix(r, cols[n]).left(kMaxCharacterWidth));
    table->Append();
  }
  // The alias must be the one given to OpenDatabase above.
  if (engine.CloseDatabase(QStringLiteral("TABLE")) != 0) return gridFailure(engine.LastError);
  return true;
}
