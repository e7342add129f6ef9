// The table window's ways out: the grid to a worksheet or dBase file, to the printer as
// padded text columns, and the selected rows onto the map.

#include <QAction>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QListWidget>
#include <QTableView>
#include <algorithm>

#include "core/data.h"
#include "core/file_filters.h"
#include "core/platform_routines.h"
#include "core/program_state.h"
#include "core/trackops.h"
#include "core/variables.h"
#include "editing/selection_commands.h"
#include "formats/gis/tables/table_exports.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/printer/printer.h"
#include "platform/printer/printer_setup.h"
#include "platform/vb.h"
#include "table/table_window.h"

namespace {

// An index outside UIText gives an empty string, so a text missing from the loaded language leaves
// a blank label instead of reading past the table.
QString txt(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

// Read-only view of the grid for the file writers. It holds a reference, so the grid must outlive
// it, as sheet.grid does in Export_Table.
class SheetGrid : public GridSource {
 public:
  explicit SheetGrid(const FlexGridModel& g) : g_(g) {}
  std::int32_t Cols() const override { return g_.Cols(); }
  std::int32_t Rows() const override { return g_.Rows(); }
  std::int32_t ColWidth(std::int32_t col) const override { return g_.ColWidth(col); }
  QString TextMatrix(std::int32_t row, std::int32_t col) const override { return g_.TextMatrix(row, col); }

 private:
  const FlexGridModel& g_;
};

// The selection lists count from 1: the count is raised before the store, so slot 0 stays unused.
// With an empty list and a count of 0, the count becomes 1, the list grows to 32 slots and the
// value lands in slot 1.
void append(std::vector<std::int32_t>& list, std::int32_t& count, std::int32_t value) {
  ++count;
  if (size_t(count) >= list.size()) list.resize(size_t(count) + 31);
  list[size_t(count)] = value;
}

}  // namespace

void TableWindow::Export_Table() {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::Save;
  request.title = txt(1353);
  request.filter = Get_File_Filter(14);
  request.filterIndex = 1;
  request.overwritePrompt = true;
  request.fileName = txt(1354) + QStringLiteral("1");
  request.folder = OpenFolder;
  const FileDialogResult chosen = Current_Dialogs().File_Dialog(request);
  if (!chosen.accepted || chosen.files.isEmpty() || chosen.files.first().isEmpty()) return;
  const QString path = chosen.files.first();
  Set_Table_Pointer(false);
  // Upper case makes the test blind to case: "trip.xls" and "trip.XLS" both give XLS.
  const QString ending = path.right(3).toUpper();
  const SheetGrid grid(sheet.grid);
  // Only the name's ending picks the writer; any other name writes nothing.
  if (ending == QLatin1String("XLS")) Write_Grid_To_Excel(grid, path);
  else if (ending == QLatin1String("DBF")) Write_Grid_To_DBF(grid, path);
  Set_Table_Pointer(true);
}

void TableWindow::Print_Table_Command() {
  printer::PrinterObject& p = printer::Printer();
  // Read before Config_Impressora runs, so that the value put back after the job is the one from
  // before the setup.
  const int orientation = p.Orientation();
  if (!Config_Impressora()) return;
  bool ok = Print_Table();
  // Taken before EndDoc so that the message of a failed row is kept; a failure of EndDoc itself
  // then replaces it.
  QString why = p.LastError();
  // The lines printed so far are sent even after a failure.
  if (!p.EndDoc()) {
    ok = false;
    why = p.LastError();
  }
  p.SetOrientation(orientation);
  if (!ok && !why.isEmpty()) Msg_Box(why, MsgStyle::OkOnly, QString());
}

// Works in two passes, first measuring the columns and then printing the padded rows. A grid
// without columns counts as success, since there is nothing to print.
bool TableWindow::Print_Table() {
  const FlexGridModel& g = sheet.grid;
  if (g.Cols() <= 0) return true;
  std::vector<qsizetype> width(size_t(g.Cols()), 0);
  for (std::int32_t c = 0; c < g.Cols(); ++c) {
    if (g.ColWidth(c) == 0) continue;
    // The widths are measured on trimmed text, header row included, exactly as the rows are
    // printed below. The padding there can therefore not come out negative.
    for (std::int32_t r = 0; r < g.Rows(); ++r) width[size_t(c)] = std::max(width[size_t(c)], g.TextMatrix(r, c).trimmed().size());
  }
  printer::PrinterObject& p = printer::Printer();
  p.CurrentX = p.CurrentY = 0;
  // The columns line up by spaces only in a font of one width.
  QString face = Get_Printer_Font(QStringLiteral("Courier New"));
  if (!QFontInfo(QFont(face)).fixedPitch()) face = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  p.SetFont(face, p.FontSize());
  if (!p.Print(QString())) return false;
  for (std::int32_t r = 0; r < g.Rows(); ++r) {
    QString line;
    for (std::int32_t c = 0; c < g.Cols(); ++c) {
      if (g.ColWidth(c) == 0) continue;
      const QString s = g.TextMatrix(r, c).trimmed();
      // In a column 5 wide, "ab" is followed by 3 spaces.
      line += s + QString(width[size_t(c)] - s.size(), QLatin1Char(' '));
      if (c != g.Cols() - 1) line += QLatin1Char('\t');
    }
    if (!p.Print(line)) return false;
  }
  p.NewTextPage();
  return true;
}

void TableWindow::Show_Rows_On_Map() {
  FlexGridModel& g = sheet.grid;
  if (g.Rows() <= 1) return;
  // -9999 is the coordinate Add_Table_Items gives to new rows. One such position in the document
  // is enough to stop the command, even outside the selection.
  bool blank = false;
  for (std::int32_t i = 1; i <= WaypointCount && !blank; ++i)
    blank = WaypointLat[size_t(i)] == -9999 || WaypointLon[size_t(i)] == -9999;
  for (std::int32_t i = 1; i <= PointCount && !blank; ++i)
    blank = PointLat[size_t(i)] == -9999 || PointLon[size_t(i)] == -9999;
  if (blank) {
    // Whatever the answer, nothing is shown on the map this time; answer 6 just removes the blank
    // positions first.
    if (Show_Message(135, QString()) == 6) {
      Remove_Invalid_Points();
      AddressSearchPending = false;
      Refresh_Table();
    }
    return;
  }
  std::int32_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
  Get_Selection_Range(c0, r0, c1, r1);
  SelectedWaypointCount = SelectedPointCount = 0;
  std::vector<std::int32_t> lone;
  bool extend = false;
  auto owner = [](std::int32_t i) { return i >= 0 && size_t(i) < PointOwner.size() ? PointOwner[size_t(i)] : 0; };
  const std::int32_t tracks = Track_Point_Count();
  for (std::int32_t r = std::max(r0, 1); r <= r1; ++r) {
    const std::int32_t n = std::int32_t(vb::Val(g.TextMatrix(r, 0)));
    switch (TableView) {
      case 0:
        if (n >= 1 && n <= WaypointCount) append(SelectedWaypoints, SelectedWaypointCount, n);
        break;
      case 1:
      case 2: {
        // Row n stands for the point after it, the end of its segment. For a tracklog at points 10
        // to 14, row 1 gives 11; row 5 gives 15, which has another owner, so it falls back to 14.
        // PointCount + 1 is let through for this reason.
        std::int32_t p = TableFirstPoint + n;
        if (p < 1 || p > PointCount + 1) break;
        if (owner(p) != owner(p - 1)) --p;
        if (p >= 1 && p <= PointCount) append(SelectedPoints, SelectedPointCount, p);
        break;
      }
      default: {
        const std::int32_t wanted = TableView == 3 ? n : RouteOwnerBase + n;
        // Route points lie behind the track points, so the search for a route starts after the
        // last of them.
        std::int32_t f = TableView == 3 ? 1 : tracks + 1;
        while (f <= PointCount && owner(f) != wanted) ++f;
        if (f > PointCount || n < 1) break;
        // A tracklog of one point is that point, not the next tracklog's.
        if (owner(f + 1) != wanted) {
          lone.push_back(f);
        } else {
          // The second point is named here too, as the end of the first segment;
          // Extend_Selection_To_Tracks takes it from there.
          append(SelectedPoints, SelectedPointCount, f + 1);
          extend = true;
        }
        break;
      }
    }
  }
  if (extend) Extend_Selection_To_Tracks(false);
  if (!lone.empty()) {
    // The single points join after the extension, so that it does not work on them. They land at
    // the end of the list, hence the sort, which covers slots 1 to the count and leaves out slot 0
    // and the spare ones.
    for (std::int32_t f : lone) append(SelectedPoints, SelectedPointCount, f);
    std::sort(SelectedPoints.begin() + 1, SelectedPoints.begin() + SelectedPointCount + 1);
  }
  Mostra_Marcados();
  if (isMaximized()) showNormal();
  move(x(), 0);
  // The selection serves Mostra_Marcados alone and is dropped once the map has been told.
  SelectedWaypointCount = SelectedPointCount = 0;
}
