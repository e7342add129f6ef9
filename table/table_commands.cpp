// The table window's commands: refresh, address search, the deletes, Undo All Changes,
// the insert commands, the tracklog styles and the wheel.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/program_state.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "core/variables.h"
#include "core/main_window.h"
#include "editing/editing_window.h"
#include "editing/trackprop.h"
#include "lang/messages.h"
#include "platform/vb.h"
#include "table/columns.h"
#include "table/table_rows.h"
#include "table/table_window.h"
#include "table/validate.h"

namespace {

// Column 0 keeps the record's own number, so the commands below find the right record even when
// the rows are sorted.
std::int32_t leading(const FlexGridModel& g, std::int32_t row) { return std::int32_t(vb::Val(g.TextMatrix(row, 0))); }

}  // namespace

void TableWindow::Refresh_Table() {
  FlexGridModel& g = sheet.grid;
  if (g.Rows() <= 1) return;
  QApplication::processEvents();
  MSFlexGrid1->setFocus();
  Set_Table_Busy(false);
  // The fills replace the rows, so the position is kept here and clamped to the new size at the
  // end. It is read after the waiting events have run, as these can move it.
  const std::int32_t col = g.Col, row = g.Row;
  const bool guard = editorGuard;
  editorGuard = true;
  switch (TableView) {
    case 0: Fill_Waypoint_Rows(sheet); break;
    case 3: Fill_Track_Rows(sheet); break;
    case 4: Fill_Route_Rows(sheet); break;
    default: {
      QListWidget* list = TableView == 1 ? List1 : List2;
      // currentRow is -1 when no entry is selected; the first one is then taken.
      const int index = std::max(list->currentRow(), 0);
      const std::uint8_t view = TableView;
      TableView = 0;
      Build_Chooser_Lists();
      TableView = view;
      if (list->count() > 0) {
        {
          const QSignalBlocker block(list);
          list->setCurrentRow(std::min(index, list->count() - 1));
        }
        Chooser_Click(list);
      } else {
        Fill_Point_Rows(sheet, 0);
      }
      break;
    }
  }
  editorGuard = guard;
  Set_Table_Busy(true);
  g.SetCurrent(std::min(row, g.Rows() - 1), std::min(col, g.Cols() - 1));
  // The model does not count the header, so grid row 1 is model row 0.
  if (g.Rows() > 1 && g.Row >= 1) MSFlexGrid1->scrollTo(model->index(g.Row - 1, g.Col));
}

// No search runs in this method itself: the flag is raised and the table refilled. Insert_Rows,
// Delete_Rows and Delete_Table lower the flag before they fill the table.
void TableWindow::Address_Search() {
  if (CurrentMapProject != 0 && MapProjectCount != 0) {
    AddressSearchPending = true;
    Refresh_Table();
  } else {
    Show_Message(107, QString());
  }
}

// Deletes what the view shows: the waypoints, the points of the one shown tracklog or route, or
// the whole set of tracklogs or of routes.
void TableWindow::Delete_Table() {
  FlexGridModel& g = sheet.grid;
  if (g.Rows() <= 1) return;
  TableCellOldText.clear();
  Set_Table_Busy(false);
  const bool guard = editorGuard;
  editorGuard = true;
  AddressSearchPending = false;
  DataModified = -1;
  const std::int32_t n = g.Rows() - 1;
  auto emptied = [this, &g] {
    sheet.editorText.clear();
    TableCellOldText.clear();
    g.Col = 0;
  };
  switch (TableView) {
    case 0:
      WaypointListChanged = -1;
      Delete_Point_Range(1, std::min(n, WaypointCount), kWaypointItems);
      Fill_Waypoint_Rows(sheet);
      emptied();
      break;
    case 1:
    case 2: {
      TrackListChanged = -1;
      const std::uint8_t view = TableView;
      QListWidget* list = view == 1 ? List1 : List2;
      const int index = list->currentRow();
      // The shown points are consecutive records: 20 rows from first point 101 are 101 to 120. A
      // range that does not lie within the records deletes nothing.
      if (TableFirstPoint >= 1 && TableFirstPoint + n - 1 <= PointCount)
        Delete_Point_Range(TableFirstPoint, TableFirstPoint + n - 1, view == 1 ? kTrackPointItems : kRoutePointItems);
      // Tracklog records come before route records, so the first record's owner shows whether a
      // tracklog is left and the last one's whether a route is.
      const bool none = view == 1 ? PointCount < 1 || PointOwner[1] >= RouteOwnerBase
                                  : PointCount < 1 || PointOwner[size_t(PointCount)] < RouteOwnerBase;
      TableView = 0;
      Build_Chooser_Lists();
      TableView = view;
      if (none || list->count() == 0) {
        Fill_Point_Rows(sheet, 0);
        emptied();
      } else {
        {
          const QSignalBlocker block(list);
          list->setCurrentRow(std::clamp(index, 0, list->count() - 1));
        }
        Chooser_Click(list);
      }
      break;
    }
    case 3: {
      // Every tracklog goes, headers included; the routes move down with their records.
      TrackListChanged = -1;
      const std::int32_t tracks = Track_Point_Count();
      // With 5 tracklog points of 8 in all, records 6 to 8 move to 1 to 3. The loop must count
      // upwards: a target lies below its source, so nothing is overwritten before it is read.
      for (std::int32_t i = tracks + 1; i <= PointCount; ++i) {
        const size_t a = size_t(i), b = size_t(i - tracks);
        PointLat[b] = PointLat[a];
        PointLon[b] = PointLon[a];
        PointTime[b] = PointTime[a];
        PointAltitude[b] = PointAltitude[a];
        PointOwner[b] = PointOwner[a];
      }
      // Owners of the freed records, and of the one behind the last, are zeroed: 4 to 9 in the
      // same example. PointCount must still hold the old number here.
      for (std::int32_t i = PointCount - tracks + 1; i <= PointCount + 1 && size_t(i) < PointOwner.size(); ++i)
        PointOwner[size_t(std::max(i, 1))] = 0;
      PointCount -= tracks;
      // A single remaining point makes no route, so it goes too.
      if (PointCount < 2) PointCount = 0;
      TrackCount = 0;
      Fill_Track_Rows(sheet);
      emptied();
      List1->clear();
      break;
    }
    default:
      TrackListChanged = -1;
      // Routes lie behind the tracklogs, so cutting the count drops them; the owner just past the
      // new end is then zeroed.
      PointCount = Track_Point_Count();
      if (size_t(PointCount) + 1 < PointOwner.size()) PointOwner[size_t(PointCount) + 1] = 0;
      Fill_Route_Rows(sheet);
      emptied();
      List2->clear();
      break;
  }
  editorGuard = guard;
  Set_Table_Busy(true);
}

void TableWindow::Delete_Rows() {
  FlexGridModel& g = sheet.grid;
  if (g.Rows() <= 1) return;
  std::int32_t first = std::min(g.Row, g.RowSel), last = std::max(g.Row, g.RowSel);
  first = std::max(first, 1);
  std::int32_t n = last - first + 1;
  if (n < 1) return;
  // Entry 0 is a filler, so the numbers start at index 1 and the counts passed on leave it out.
  // They are read now because the rows are refilled later.
  std::vector<std::int32_t> L(1, 0);
  for (std::int32_t r = first; r <= last; ++r) L.push_back(leading(g, r));
  Set_Sort_Marker(false);
  AddressSearchPending = false;
  const bool guard = editorGuard;
  editorGuard = true;
  // Returns after this point go through done(), which puts back the guard and the busy state.
  auto done = [this, guard] {
    editorGuard = guard;
    Set_Table_Busy(true);
  };
  auto selectRow = [&g](std::int32_t r) {
    r = std::clamp(r, 1, g.Rows() - 1);
    g.Select(r, 1, r, g.Cols() - 1);
  };
  const std::uint8_t view = TableView;
  if (view == 0) {
    if (WaypointCount <= 0) return done();
    WaypointListChanged = -1;
    Set_Table_Busy(false);
    std::vector<std::int32_t> list(1, 0);
    for (size_t k = 1; k < L.size(); ++k)
      if (L[k] >= 1 && L[k] <= WaypointCount) list.push_back(L[k]);
    // Sorting brings equal numbers together for unique, so a record is listed once; the filler is
    // left out of both steps.
    std::sort(list.begin() + 1, list.end());
    list.erase(std::unique(list.begin() + 1, list.end()), list.end());
    Delete_Selected_Points(list, std::int32_t(list.size()) - 1, kWaypointItems);
    DataModified = -1;
    Fill_Waypoint_Rows(sheet);
    if (WaypointCount > 0) {
      // Selects the row above the deleted ones: rows 5 to 7 leave row 4, and a delete from row 1
      // leaves row 1.
      selectRow(std::max(first, 2) - 1);
      MSFlexGrid1->scrollTo(model->index(g.Row - 1, 1));
    } else {
      sheet.editorText.clear();
      TableCellOldText.clear();
      g.Col = 0;
    }
    return done();
  }
  if (view == 1 || view == 2) {
    const std::int32_t tracks = Track_Point_Count();
    if (view == 1 ? tracks <= 0 : PointCount <= tracks) return done();
    Set_Table_Busy(false);
    TrackListChanged = -1;
    const std::int32_t rows = g.Rows();
    // Numbers within the shown tracklog or route become record indexes: 3 with first point 101 is
    // 103.
    for (size_t k = 1; k < L.size(); ++k) L[k] += TableFirstPoint - 1;
    // A point may not stay alone: the remaining row's own number names it, sorted or not.
    if (rows == n + 2) {
      // With 6 grid rows and 4 selected, one point would remain: row 1 if the selection starts at
      // 2, otherwise row 5. It is added to the list.
      const std::int32_t remaining = first == 2 ? 1 : rows - 1;
      L.push_back(leading(g, remaining) + TableFirstPoint - 1);
      if (first == 2) first = 1;
      // Counting it in makes whole true below, so the chooser is rebuilt.
      ++n;
    }
    // Only points of the shown tracklog or route.
    const std::int32_t owner = TableFirstPoint >= 1 && TableFirstPoint <= PointCount ? PointOwner[size_t(TableFirstPoint)] : -1;
    std::vector<std::int32_t> list(1, 0);
    for (size_t k = 1; k < L.size(); ++k)
      if (L[k] >= 1 && L[k] <= PointCount && PointOwner[size_t(L[k])] == owner) list.push_back(L[k]);
    std::sort(list.begin() + 1, list.end());
    list.erase(std::unique(list.begin() + 1, list.end()), list.end());
    const std::int32_t removed = std::int32_t(list.size()) - 1;
    const std::int32_t largest = removed > 0 ? list.back() : 0;
    QListWidget* chooser = view == 1 ? List1 : List2;
    const int index = chooser->currentRow();
    const bool whole = rows == n + 1;
    Delete_Selected_Points(list, removed, view == 1 ? kTrackPointItems : kRoutePointItems);
    DataModified = -1;
    const std::int32_t left = Track_Point_Count();
    if (view == 1 ? left <= 0 : PointCount <= left) {
      Fill_Point_Rows(sheet, 0);
      sheet.editorText.clear();
      TableCellOldText.clear();
      g.Col = 0;
      TableView = 0;
      Build_Chooser_Lists();
      TableView = view;
      return done();
    }
    // If the record at TableFirstPoint now has another owner or lies past the end, the shown
    // tracklog or route is gone and the chooser is rebuilt; otherwise shifting its entries is
    // enough.
    if (whole || PointCount < 1 || TableFirstPoint > PointCount || PointOwner[size_t(TableFirstPoint)] != owner) {
      TableView = 0;
      Build_Chooser_Lists();
      TableView = view;
    } else {
      Shift_Chooser_Points(largest, -removed);
      Fill_Point_Rows(sheet, TableFirstPoint);
    }
    if (chooser->count() > 0) {
      {
        const QSignalBlocker block(chooser);
        // The old index now names the entry that followed a deleted one; after deleting the last
        // entry the clamp picks the new last.
        chooser->setCurrentRow(std::clamp(index, 0, chooser->count() - 1));
      }
      Chooser_Click(chooser);
    }
    selectRow(std::max(first, 1));
    return done();
  }
  // Whole tracklogs or routes, named by column 0.
  const std::int32_t tracks = Track_Point_Count();
  if (view == 3 ? tracks <= 0 : PointCount <= tracks) return done();
  Set_Table_Busy(false);
  TrackListChanged = -1;
  Remove_Whole_Tracks(std::vector<std::int32_t>(L.begin() + 1, L.end()), view == 4);
  TableView = 0;
  Build_Chooser_Lists();
  TableView = view;
  if (view == 3) Fill_Track_Rows(sheet);
  else Fill_Route_Rows(sheet);
  const std::int32_t left = Track_Point_Count();
  if (view == 3 ? left > 0 : PointCount > left) {
    selectRow(std::max(first, 1));
  } else {
    sheet.editorText.clear();
    TableCellOldText.clear();
    g.Col = 0;
  }
  done();
}

void TableWindow::Cut_Rows() {
  FlexGridModel& g = sheet.grid;
  if (g.Rows() <= 1) return;
  if (TableView >= 3 && Show_Message(86, QString()) != 6) return;
  TableCellOldText.clear();
  Set_Table_Busy(false);
  const std::int32_t first = std::min(g.Row, g.RowSel), last = std::max(g.Row, g.RowSel);
  // The selection is widened to full rows, column 0 included, because Copy_Cells reads it.
  // Delete_Rows then takes its rows from the same fields, so the copy must come first.
  g.Row = first;
  g.Col = 0;
  g.RowSel = last;
  g.ColSel = g.Cols() - 1;
  Copy_Cells();
  Delete_Rows();
}

void TableWindow::Delete_Cells() {
  FlexGridModel& g = sheet.grid;
  if (g.Rows() <= 1) return;
  Set_Table_Busy(false);
  const bool guard = editorGuard;
  editorGuard = true;
  std::int32_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
  Get_Selection_Range(c0, r0, c1, r1);
  r0 = std::max(r0, 1);
  // With redraw off the cell writes just mark a change, and SetRedraw(true) reports them together.
  g.SetRedraw(false);
  for (std::int32_t c = c0; c <= c1; ++c)
    for (std::int32_t r = r0; r <= r1 && r < g.Rows(); ++r) {
      g.Row = g.RowSel = r;
      g.Col = g.ColSel = c;
      TableCellOldText = g.Text();
      g.SetText(QString());
      Validate_Cell(sheet);
    }
  g.Row = g.RowSel = std::min(r0, g.Rows() - 1);
  g.Col = g.ColSel = c0;
  g.SetRedraw(true);
  if (g.Rows() > 1) MSFlexGrid1->scrollTo(model->index(g.Row - 1, g.Col));
  sheet.editorText = g.Text();
  TableCellOldText.clear();
  editorGuard = guard;
  Set_Table_Busy(true);
  syncCurrent();
}

void TableWindow::Undo_All_Changes() {
  if (UndoTrackKind == 0 && UndoWaypointKind == 0) return;
  if (Show_Message(21, QString()) != 6) return;
  Set_Table_Pointer(false);
  TableCellOldText.clear();
  Undo_Last_Edit();
  if (PointCount > 0) {
    Save_Track_Undo(4, 1, PointCount);
    if (WaypointCount > 0) UndoState = 4;
  }
  if (WaypointCount > 0) Save_Waypoint_Undo(3, 1, WaypointCount);
  DataModified = -1;
  WaypointListChanged = TrackListChanged = -1;
  const std::uint8_t view = TableView;
  const std::int32_t tracks = Track_Point_Count();
  TableView = 0;
  Build_Chooser_Lists();
  // The old view is kept if it still has something to show. Otherwise waypoints, tracklogs and
  // routes are tried in that order, and an empty waypoint table is the last resort.
  if (WaypointCount > 0 && view == 0) {
    // View_Switch has its own numbering (view 4 is reached with 5), and TableView is set to a view
    // other than the wanted one before the call.
    TableView = 2;
    View_Switch(0);
  } else if ((view == 1 && tracks > 0) || (view == 2 && PointCount > tracks)) {
    TableView = view;
    Build_Chooser_Lists();
  } else if (view == 3 && tracks > 0) {
    TableView = 0;
    Check1[4]->setChecked(false);
    View_Switch(3);
  } else if (view == 4 && PointCount > tracks) {
    TableView = 0;
    Check1[6]->setChecked(false);
    View_Switch(5);
  } else if (WaypointCount > 0) {
    TableView = 2;
    View_Switch(0);
  } else if (List1->count() > 0) {
    TableView = 0;
    View_Switch(1);
  } else if (List2->count() > 0) {
    TableView = 0;
    View_Switch(6);
  } else {
    TableView = 2;
    View_Switch(0);
  }
  Set_Table_Pointer(true);
}

void TableWindow::Insert_One_Row() {
  if (sheet.grid.Rows() < 32601) Insert_Rows(1, false, true);
}

void TableWindow::Insert_Multiple_Rows() {
  // Tracklogs, routes and route points are limited to 100 at a time, waypoints and tracklog points
  // to 20000.
  const std::int32_t most = TableView >= 2 ? 100 : 20000;
  const std::int32_t count = Show_Message(16, QString());
  if (count == 0) return;
  if (count < 1 || count > most) {
    Show_Message(19, most == 100 ? QStringLiteral("1-100") : QStringLiteral("1-20000"));
    return;
  }
  if (std::int64_t(sheet.grid.Rows()) + count <= kTableRowCap) Insert_Rows(count, false, true);
}

void TableWindow::Insert_Waypoint_Table() {
  std::int32_t count = Show_Message(16, QString());
  if (count == 0) return;
  if (count < 1 || count > 20000) {
    Show_Message(19, QStringLiteral("1-20000"));
    return;
  }
  // The number is cut to the room left: with 50 places free, 80 becomes 50, and with none free the
  // method ends.
  if (count + WaypointCount >= kTableRowCap) count = kTableRowCap - WaypointCount;
  if (count <= 0) return;
  if (TableView != 0) {
    TableView = 2;
    View_Switch(0);
  }
  Insert_Rows(count, true, true);
  // Equal counts mean the table was empty before, so the first new row becomes current.
  if (WaypointCount == count) sheet.grid.SetCurrent(1, 1);
  if (sheet.grid.Rows() > 1) MSFlexGrid1->scrollTo(model->index(sheet.grid.Row - 1, sheet.grid.Col));
}

void TableWindow::Insert_Track_Table() {
  std::int32_t count = Show_Message(16, QString());
  if (count == 0) return;
  if (count < 1 || count > 20000) {
    Show_Message(19, QStringLiteral("1-20000"));
    return;
  }
  if (count + TrackCount >= kTableRowCap) count = kTableRowCap - TrackCount;
  if (count <= 0) return;
  TableView = 1;
  Insert_Rows(count, true, false);
  View_Switch(4);
  // The appended tracklog has the highest number, which is TrackCount.
  Select_Chooser_Owner(TrackCount);
  sheet.grid.SetCurrent(1, 1);
  if (sheet.grid.Rows() > 1) MSFlexGrid1->scrollTo(model->index(0, 1));
}

void TableWindow::Insert_Route_Table() {
  std::int32_t count = Show_Message(16, QString());
  if (count == 0) return;
  if (count < 1 || count > 100) {
    Show_Message(19, QStringLiteral("1-100"));
    return;
  }
  if (count + List2->count() >= kTableRowCap) count = kTableRowCap - List2->count();
  if (count <= 0) return;
  TableView = 2;
  Insert_Rows(count, true, false);
  View_Switch(6);
  // Routes are appended at the end of the records, so the last record's owner is the new route.
  Select_Chooser_Owner(PointCount > 0 ? PointOwner[size_t(PointCount)] : 0);
  sheet.grid.SetCurrent(1, 1);
  if (sheet.grid.Rows() > 1) MSFlexGrid1->scrollTo(model->index(0, 1));
}

void TableWindow::Edit_Track_Styles() {
  FlexGridModel& g = sheet.grid;
  if (g.Rows() <= 1 || TableView != 3) return;
  const std::int32_t first = std::max(std::min(g.Row, g.RowSel), 1), last = std::max(g.Row, g.RowSel);
  const std::int32_t n = last - first + 1;
  auto track = [&g](std::int32_t row) {
    const std::int32_t t = leading(g, row);
    return t >= 1 && t <= TrackCount ? t : 0;
  };
  const std::int32_t t = track(first);
  if (t == 0) return;
  DialogText = TrackName[size_t(t)];
  DialogValue2 = TrackStyle[size_t(t)];
  DialogValue = TrackColour[size_t(t)];
  DialogSingle = TrackDisplayLimit[size_t(t)];
  // The dialog starts from the first row's values. A value that differs in another row becomes
  // -9999, or an empty name, and stays so: colours 5, 5, 7 give -9999.
  for (std::int32_t r = first + 1; r <= last; ++r) {
    const std::int32_t u = track(r);
    if (u == 0) continue;
    if (TrackColour[size_t(u)] != DialogValue) DialogValue = -9999;
    if (TrackStyle[size_t(u)] != DialogValue2) DialogValue2 = -9999;
    if (TrackName[size_t(u)] != DialogText) DialogText.clear();
    if (TrackDisplayLimit[size_t(u)] != DialogSingle) DialogSingle = -9999;
  }
  // Kept to tell whether the name was changed; an unchanged or empty one is not written, so
  // differing names survive.
  const QString passed = DialogText;
  DialogValue3 = 1;
  Show_Track_Properties(Main_Window().Owner());
  if (DialogValue2 == 9999) return;
  const bool guard = editorGuard;
  editorGuard = true;
  if (n > 50) g.SetRedraw(false);
  auto write = [this, &g, first, last](std::int32_t col, const QString& text) {
    for (std::int32_t r = first; r <= last; ++r) {
      g.Row = g.RowSel = r;
      g.Col = g.ColSel = col;
      TableCellOldText = g.Text();
      g.SetText(text);
      Validate_Cell(sheet);
    }
  };
  if (DialogText != passed && !DialogText.isEmpty()) {
    QString name = DialogText;
    while (name.startsWith(QLatin1Char(' '))) name.remove(0, 1);
    write(1, name);
  }
  // -9999 still means the rows differ, and their column is left as it is.
  if (DialogValue2 != -9999) write(2, QString::number(DialogValue2));
  if (DialogValue != -9999) write(3, QString::number(DialogValue));
  // In imperial units the limit goes in divided by 1.609, kilometres to miles: 16.09 becomes 10.
  if (DialogSingle != -9999) write(4, QString::number(ImperialUnits ? DialogSingle / 1.609 : double(DialogSingle)));
  if (n > 50) g.SetRedraw(true);
  g.Row = first;
  g.RowSel = last;
  g.Col = 1;
  g.ColSel = 4;
  editorGuard = guard;
  syncCurrent();
}

void TableWindow::Wheel_Turned(bool away) {
  FlexGridModel& g = sheet.grid;
  if (g.Rows() <= 1) return;
  if (away) {
    if (g.TopRow <= 1) return;
    // Seven rows a step, but not past row 1: TopRow 5 goes to 1.
    g.TopRow -= std::min(g.TopRow - 1, 7);
  } else {
    // With 20 rows TopRow 12 moves to 19, while from 13 it stays.
    if (g.TopRow + 7 >= g.Rows()) return;
    g.TopRow += 7;
  }
  // The flag is up while setValue runs, so that what the scroll bar signals meanwhile can be told
  // from other scrolling.
  wheeling_ = true;
  MSFlexGrid1->verticalScrollBar()->setValue(g.TopRow - 1);
  wheeling_ = false;
}
