#pragma once
// The data table window: the grid of one of five views (waypoints, the points of one
// tracklog or route, one row per tracklog or route), edited cell by cell through the
// editor box on the toolbar; the view boxes, column boxes and the tracklog and route
// choosers on the left.

#include <QAbstractTableModel>
#include <QDialog>
#include <QIcon>
#include <QMap>
#include <QRect>
#include <functional>

#include "table/table_state.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QTableView;
class QToolBar;

// The grid as a Qt model: grid row r is model row r - 1; the header row is the header.
class FlexGridAdapter : public QAbstractTableModel {
 public:
  explicit FlexGridAdapter(FlexGridModel& grid, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  FlexGridModel& grid_;
};

class TableWindow : public QDialog {
 public:
  explicit TableWindow(QWidget* owner);
  ~TableWindow() override;

  // Once per opening, when first shown: chooser lists and the first view.
  void First_Activation();
  void View_Switch(int box);
  void Build_Chooser_Lists();
  void Refresh_Chooser_Names(int kind);
  void Shift_Chooser_Points(std::int32_t after, std::int32_t shift);
  void Select_Chooser_Owner(std::int32_t owner);
  void Chooser_Click(QListWidget* list);
  void Set_Table_Busy(bool ready);
  void Set_Table_Pointer(bool ready);
  void Arrange_Column_Boxes(std::int32_t last);
  void Column_Box_Click(int box);
  void Hide_Selected_Columns();
  void Show_Hidden_Columns();
  void Get_Selection_Range(std::int32_t& firstCol, std::int32_t& firstRow, std::int32_t& lastCol, std::int32_t& lastRow) const;
  // The fill of the current view again (the commands' refresh).
  void Fill_Current_View();

  // Editing: the grid's cell entered, a key typed on the grid, the editor's commits.
  void Grid_EnterCell();
  void Grid_KeyPress(QChar ch);
  void Editor_Change();
  void Editor_Enter();
  void Editor_LostFocus();
  void Accept_Editor();  // the "valida" button

  // Block operations on the selection: clipboard, sorting, reversing, new rows.
  void Copy_Cells();
  void Cut_Cells();
  void Paste_Cells();
  void Paste_Text(const QString& text);
  void Select_All_Cells();
  void Toggle_Sort();
  void Invert_Sequence();
  void Insert_Rows(std::int32_t count, bool append, bool refresh);
  bool Sort_Marker() const;
  void Set_Sort_Marker(bool on);

  // The sheet's commands.
  void Refresh_Table();
  void Refresh_Command();
  void Address_Search();
  void Delete_Table();
  void Delete_Rows();
  void Cut_Rows();
  void Delete_Cells();
  void Undo_All_Changes();
  void Insert_One_Row();
  void Insert_Multiple_Rows();
  void Insert_Waypoint_Table();
  void Insert_Track_Table();
  void Insert_Route_Table();
  void Edit_Track_Styles();
  void Wheel_Turned(bool away);

  // Out of the sheet: the file export, the printout and the map.
  void Export_Table();
  void Print_Table_Command();
  bool Print_Table();
  void Show_Rows_On_Map();

  QAction* Action(const QString& name) const { return actions_.value(name); }
  QAction* Button(const QString& key) const { return buttons_.value(key); }

  TableSheet sheet;
  FlexGridAdapter* model;
  QTableView* MSFlexGrid1;  // the sheet
  QLineEdit* Text1;         // the current cell's text, edited here
  QWidget* Picture1;        // the left column: the views, the columns shown, the choosers
  // The views: 0 waypoints, 1 tracklogs, 2 routes, 3 and 4 the tracklogs' general and
  // detailed views, 5 and 6 the routes'.
  QCheckBox* Check1[7];
  QGroupBox* Frame1;        // "Show columns"
  QCheckBox* Check2[14];    // the columns of the view, shown or hidden
  QListWidget* List1;       // the tracklog whose points the detailed view shows
  QListWidget* List2;       // the route whose points the detailed view shows
  QComboBox* Combo1;        // the maximum distance of the address detection
  QToolBar* Toolbar1;
  QMenuBar* menuBar;
  QMenu* mnuedit;

  bool editorGuard = false;  // Text1.Tag: the program is changing cells or views
  bool switching = false;    // Check1(0).Tag: a view switch runs
  bool arranging = false;    // Frame1.Tag: the program sets the column boxes
  bool sizeSaving = false;   // TableSizeSaving

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenus();
  void buildToolbar();
  void connectCommands();
  void syncCurrent();
  QRect selectionBlock() const;
  void applyWidths();
  void applyToolbar();
  void addressDistanceChanged(const QString& text);
  bool activated_ = false;
  bool syncing_ = false;
  bool busy_ = false;
  bool wheeling_ = false;
  bool sorted_ = false;
  QMap<QString, QAction*> actions_;
  QMap<QString, QAction*> buttons_;
};

// The window of the current opening, while it is open.
TableWindow* Open_Table_Window();
// Shows the window modally and, when it closes, removes the positions left invalid.
void Show_Table_Window(QWidget* owner);
