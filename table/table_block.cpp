// The table window's block operations: clipboard, sorting, reversing and new rows.

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <algorithm>

#include "core/data.h"
#include "core/program_state.h"
#include "core/trackops.h"
#include "core/variables.h"
#include "lang/messages.h"
#include "platform/vb.h"
#include "table/columns.h"
#include "table/table_rows.h"
#include "table/table_window.h"
#include "table/validate.h"

namespace {

std::int32_t leading(const FlexGridModel& g, std::int32_t row) { return std::int32_t(vb::Val(g.TextMatrix(row, 0))); }

}  // namespace

bool TableWindow::Sort_Marker() const { return sorted_; }

void TableWindow::Set_Sort_Marker(bool on) {
  sorted_ = on;
  Button(QStringLiteral("ordena"))->setChecked(on);
  Action(QStringLiteral("mnusort"))->setChecked(on);
}

void TableWindow::Copy_Cells() {
  const QString text = Selection_Text(sheet.grid);
  QClipboard* clip = QGuiApplication::clipboard();
  clip->clear();
  clip->setText(text);
}

void TableWindow::Cut_Cells() {
  // The copy comes first because the loop below empties the same cells; hidden columns (width 0)
  // keep their text.
  Copy_Cells();
  FlexGridModel& g = sheet.grid;
  const std::int32_t c0 = std::min(g.Col, g.ColSel), c1 = std::max(g.Col, g.ColSel);
  const std::int32_t r0 = std::min(g.Row, g.RowSel), r1 = std::max(g.Row, g.RowSel);
  for (std::int32_t r = r0; r <= r1; ++r)
    for (std::int32_t c = c0; c <= c1; ++c)
      if (g.ColWidth(c) != 0) g.SetTextMatrix(r, c, QString());
}

void TableWindow::Paste_Cells() { Paste_Text(QGuiApplication::clipboard()->text()); }

void TableWindow::Paste_Text(const QString& text) {
  FlexGridModel& g = sheet.grid;
  if (g.Rows() <= 1 || text.isEmpty()) return;
  const std::vector<QStringList> lines = Paste_Lines(text);
  std::int32_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
  Get_Selection_Range(c0, r0, c1, r1);
  const std::int32_t startRow = std::max(r0, 1), startCol = c0;
  const std::int64_t count = std::int64_t(lines.size());
  // Rows by which the paste runs past the end: with 6 grid rows, a start at row 4 and 4 lines, 4 +
  // 4 - 6 = 2 are missing.
  const std::int64_t missing = startRow + count - g.Rows();
  // A paste that would pass the insert commands' caps is refused before anything changes.
  if (missing > 0) {
    bool over = g.Rows() + missing > kTableRowCap;
    // Besides the grid's rows, the views of waypoints, tracklogs and routes must also keep their
    // record count within the cap.
    if (TableView == 0) over = over || WaypointCount + missing > kTableRowCap;
    if (TableView == 3) over = over || TrackCount + missing > kTableRowCap;
    if (TableView == 4) over = over || List2->count() + missing > kTableRowCap;
    if (over) {
      Show_Message(19, QStringLiteral("1-%1").arg(kTableRowCap));
      return;
    }
  }
  Set_Table_Busy(false);
  const bool guard = editorGuard;
  editorGuard = true;
  if (missing > 0) {
    g.SetRedraw(false);
    // Insert_Rows takes its place from the current row, so the last row is made current to extend
    // the table at its end.
    g.Row = g.RowSel = g.Rows() - 1;
    Insert_Rows(std::int32_t(missing), false, true);
    // Insert_Rows has ended with Set_Table_Busy(true), so the state is put back for the rest of
    // the paste.
    Set_Table_Busy(false);
  }
  g.SetRedraw(false);
  const std::int32_t lastGrid = g.Cols() - 1;
  const std::int32_t lastPaste = Last_Paste_Column(TableView, startCol, lastGrid, CoordinateFormat == QLatin1String("UTM"));
  std::int32_t row = startRow, reached = startCol;
  for (size_t li = 0; li < lines.size(); ++li) {
    const QStringList& fields = lines[li];
    std::int32_t col = startCol;
    // Fields fill visible columns: if column 2 is hidden, a paste from column 1 goes to 1, 3, 4
    // and so on. Fields beyond lastPaste are dropped.
    for (qsizetype k = 0; k < fields.size() && col <= lastPaste; ++k) {
      while (g.ColWidth(col) == 0 && col < lastGrid) ++col;
      if (col > lastPaste) break;
      // Validate_Cell is given just the sheet, so the cell is made current and its old text saved
      // before the new text overwrites it.
      g.Row = g.RowSel = row;
      g.Col = g.ColSel = col;
      TableCellOldText = g.Text();
      g.SetText(fields[k]);
      Validate_Cell(sheet);
      reached = std::max(reached, col);
      if (col < lastGrid && k + 1 < fields.size()) {
        ++col;
        reached = std::max(reached, std::min(col, lastPaste));
      }
    }
    if (row < g.Rows() - 1 && li + 1 < lines.size()) ++row;
    else break;
  }
  g.Row = startRow;
  g.Col = startCol;
  g.RowSel = row;
  g.ColSel = std::min(reached, lastPaste);
  g.SetRedraw(true);
  sheet.editorText = g.Text();
  TableCellOldText.clear();
  editorGuard = guard;
  Set_Table_Busy(true);
  syncCurrent();
}

void TableWindow::Select_All_Cells() {
  FlexGridModel& g = sheet.grid;
  if (g.Rows() <= 1) return;
  g.Select(1, 1, g.Rows() - 1, g.Cols() - 1);
  syncCurrent();
  TableCellOldText.clear();
}

void TableWindow::Toggle_Sort() {
  FlexGridModel& g = sheet.grid;
  if (g.Rows() <= 1) {
    Set_Sort_Marker(false);
    return;
  }
  // Looks for the first place where the column 0 numbers fall: 1, 2, 5, 3 stops at row 4. If r
  // runs past the end, the rows are in record order.
  std::int32_t r = 2;
  while (r <= g.Rows() - 1 && leading(g, r) >= leading(g, r - 1)) ++r;
  // Rows out of order are put back in record order, which is how a second call undoes a sort.
  if (r <= g.Rows() - 1) {
    Set_Sort_Marker(false);
    g.Col = 0;
    g.Sort(1, g.Rows() - 1, {0});
    std::int32_t left = 1;
    while (left < g.Cols() - 1 && g.ColWidth(left) == 0) ++left;
    g.SetCurrent(std::max(g.TopRow, 1), left);
    return;
  }
  // The marker can be on with the rows in record order when the sort moved nothing; then it is
  // just cleared.
  if (Sort_Marker()) {
    Set_Sort_Marker(false);
    return;
  }
  Set_Sort_Marker(true);
  std::int32_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
  Get_Selection_Range(c0, r0, c1, r1);
  std::vector<std::int32_t> keys;
  // Runs from Col to ColSel in either direction, both included. The sort after it makes the
  // leftmost column the first key: a drag from 4 to 2 gives 2, 3, 4.
  for (std::int32_t c = g.Col; ; c += g.ColSel >= g.Col ? 1 : -1) {
    keys.push_back(c);
    if (c == g.ColSel) break;
  }
  std::sort(keys.begin(), keys.end());
  if (r0 == r1) g.Sort(1, g.Rows() - 1, keys);
  else g.Sort(r0, r1, keys);
}

void TableWindow::Invert_Sequence() {
  if (TableView != 1 && TableView != 2) return;
  if (TableFirstPoint < 1 || TableFirstPoint > PointCount) return;
  Reverse_Track(TableFirstPoint);
  DataModified = -1;
  TableView = PointOwner[size_t(TableFirstPoint)] < RouteOwnerBase ? 1 : 2;
  AddressSearchPending = false;
  const bool guard = editorGuard;
  editorGuard = true;
  Fill_Point_Rows(sheet, TableFirstPoint);
  Text1->setText(sheet.editorText);
  editorGuard = guard;
  MSFlexGrid1->setFocus();
  Set_Sort_Marker(false);
}

void TableWindow::Insert_Rows(std::int32_t count, bool append, bool refresh) {
  FlexGridModel& g = sheet.grid;
  TableCellOldText.clear();
  Set_Sort_Marker(false);
  if (count == 0) count = 1;
  if (count < 0) return;
  // The place is the record number in column 0, not the grid row, so that it also holds in a
  // sorted table.
  std::int32_t pos = g.Rows() <= 1 ? 1 : leading(g, g.Row);
  Set_Table_Busy(false);
  const bool guard = editorGuard;
  editorGuard = true;
  AddressSearchPending = false;
  DataModified = -1;
  const std::uint8_t view = TableView;
  if (view == 0) {
    WaypointListChanged = -1;
    if (append && WaypointCount > 0) pos = WaypointCount;
    Add_Table_Items(pos, count, append);
    Fill_Waypoint_Rows(sheet);
  } else if (view >= 3) {
    TrackListChanged = -1;
    TableView = view == 3 ? 1 : 2;
    // Every new tracklog or route gets two points, as a point may not stay alone. PointCount is
    // read again on each pass, so a route goes behind the one just added.
    for (std::int32_t k = 0; k < count; ++k) Add_Table_Items(view == 3 ? 0 : PointCount, 2, true);
    TableView = 0;
    Build_Chooser_Lists();
    TableView = view;
    if (view == 3) Fill_Track_Rows(sheet);
    else Fill_Route_Rows(sheet);
    g.Select(g.Rows() - 1, 1, g.Rows() - 1, g.Cols() - 1);
  } else {
    TrackListChanged = -1;
    // Row number 3 of a tracklog that starts at point 101 is record 103.
    const std::int32_t index = pos + TableFirstPoint - 1;
    QListWidget* list = view == 1 ? List1 : List2;
    const int entry = list->currentRow();
    // With no tracklog (or route) to insert into, the insert becomes an append. Tracklogs lie
    // ahead of routes, so the first record's owner answers for tracklogs and the last one's for
    // routes.
    if (view == 1 && (PointCount < 1 || PointOwner[1] > RouteOwnerBase)) append = true;
    if (view == 2 && (PointCount < 1 || PointOwner[size_t(PointCount)] < RouteOwnerBase)) append = true;
    Add_Table_Items(index, count, append);
    if (append) {
      if (!refresh) TableView = 0;
      Build_Chooser_Lists();
      TableView = view;
    } else {
      Shift_Chooser_Points(index, count);
      if (refresh) Fill_Point_Rows(sheet, TableFirstPoint);
      if (list->count() > 0) {
        {
          // The blocker keeps the change of row from signalling, so the load is left to the
          // Chooser_Click below.
          const QSignalBlocker block(list);
          list->setCurrentRow(std::clamp(entry, 0, list->count() - 1));
        }
        Chooser_Click(list);
      }
    }
  }
  if (view <= 2) {
    if (view != 0 && pos == 0) pos = 1;
    // pos + 1 must stay on a grid row: with 10 rows, pos 9 becomes 8 and row 9 is selected.
    if (pos >= g.Rows() - 1) pos = g.Rows() - 2;
    g.Select(pos + 1, 1, pos + 1, g.Cols() - 1);
  }
  g.Select(g.Row, 1, g.RowSel, g.Cols() - 1);
  sheet.editorText = g.Text();
  editorGuard = guard;
  if (g.Rows() > 1) MSFlexGrid1->scrollTo(model->index(g.Row - 1, std::max(g.Col, 0)));
  Set_Table_Busy(true);
  syncCurrent();
}
