/*
 * Builds the data table window and keeps three things in step: the grid model in the sheet, the Qt
 * view that shows it, and the editor box in the toolbar. Changes in the model reach the view
 * through callbacks set in the constructor, and the user's moves in the view come back through the
 * selection signals; syncing_ stops the two from answering each other. View_Switch and the chooser
 * lists decide which filler rebuilds the rows. An edit is written to the grid while it is typed
 * and validated when the editor is accepted or left, with editorGuard raised while the program
 * itself changes the box. The enabled state of the toolbar doubles as the permission to edit.
 */
#include "table/table_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/program_state.h"
#include "core/trackops.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/app/plain_text.h"
#include "platform/app/resource_picture.h"
#include "platform/vb.h"
#include "table/columns.h"
#include "table/validate.h"

namespace {

QString txt(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }
// Stored sizes are in twips, 15 to a pixel: 6870 gives 458.
int px(double twips) { return int(std::lround(twips / 15.0)); }
// What a column box needs beside its mark and its text: the panel's and the frame's margins.
constexpr int kBoxRoom = 18;
// The guarded pointer turns null by itself when the window is destroyed, so Open_Table_Window then
// returns null.
QPointer<TableWindow>& current() {
  static QPointer<TableWindow> w;
  return w;
}

// COLORREF is blue-green-red from the high byte down.
QColor colour(std::int32_t ref) { return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF); }

// The stored size of a sheet the user never sized.
const std::int32_t kDefaultWidth = 9400, kDefaultHeight = 5100;

// Choices offered in the distance box, which is editable and takes other values too.
const int kDistances[] = {10, 30, 50, 70, 100, 200, 300, 500, 1000, 2000, 3000, 4000, 5000, 8000};

}  // namespace

TableWindow* Open_Table_Window() { return current().data(); }

FlexGridAdapter::FlexGridAdapter(FlexGridModel& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

// Row 0 of the grid holds the headers and is not a model row, so model row r is grid row r + 1. A
// valid parent has no children, since the table is flat.
int FlexGridAdapter::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.Rows() - 1; }
int FlexGridAdapter::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.Cols(); }

QVariant FlexGridAdapter::data(const QModelIndex& index, int role) const {
  const int r = index.row() + 1, c = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return grid_.TextMatrix(r, c);
    case Qt::ToolTipRole:
      return Plain_Tool_Tip(grid_.TextMatrix(r, c));
    case Qt::BackgroundRole: {
      // Column 0 holds the row numbers and is painted like a button, whatever colour the grid has
      // for it.
      if (c == 0) return QApplication::palette().button();
      const std::int32_t back = grid_.CellBackColor(r, c);
      // An invalid value lets the view use its own background.
      return back == FlexGridModel::NoColour ? QVariant() : QVariant(colour(back));
    }
    case Qt::TextAlignmentRole:
      return c == 0 ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant FlexGridAdapter::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) return grid_.TextMatrix(0, section);
  if (role == Qt::TextAlignmentRole)
    return grid_.ColAlignment(section) == FlexGridModel::Align::Centre ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

// The order matters: the editor boxes must exist before buildToolbar places them, connectCommands
// looks up what the two builders registered, and the grid's callbacks must be set before
// Build_Headers fills the first row.
TableWindow::TableWindow(QWidget* owner) : QDialog(owner, Qt::Window) {
  setObjectName(QStringLiteral("planilha"));
  current() = this;
  Reset_Table_State();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  menuBar = new QMenuBar(this);
  outer->setMenuBar(menuBar);
  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setIconSize(QSize(16, 16));
  outer->addWidget(Toolbar1);
  auto* body = new QHBoxLayout;
  outer->addLayout(body, 1);

  Picture1 = new QWidget(this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setAutoFillBackground(true);
  Picture1->setFixedWidth(210);
  auto* left = new QVBoxLayout(Picture1);
  for (int i = 0; i < 7; ++i) {
    Check1[i] = new QCheckBox(Picture1);
    Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
    // clicked, unlike toggled, is not sent by setChecked, so View_Switch can set the boxes without
    // calling itself.
    connect(Check1[i], &QCheckBox::clicked, this, [this, i] { View_Switch(i); });
  }
  // The boxes as a small tree: the groups with their general and detailed views indented.
  for (int i : {0, 1, 3, 4, 2, 5, 6}) {
    auto* line = new QHBoxLayout;
    // Boxes 3 to 6 are the sub-views; 3 and 4 stand under box 1, 5 and 6 under box 2.
    line->setContentsMargins(i >= 3 ? 18 : 0, 0, 0, 0);
    line->addWidget(Check1[i]);
    left->addLayout(line);
  }
  Frame1 = new QGroupBox(Picture1);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  auto* boxes = new QGridLayout(Frame1);
  boxes->setSpacing(0);
  boxes->setContentsMargins(2, 2, 2, 2);
  for (int i = 0; i < 14; ++i) {
    Check2[i] = new QCheckBox(Frame1);
    Check2[i]->setObjectName(QStringLiteral("Check2_%1").arg(i));
    // Two columns of labelled boxes, read down the first column and then the second.
    boxes->addWidget(Check2[i], i % 7, i / 7);
    connect(Check2[i], &QCheckBox::clicked, this, [this, i] { Column_Box_Click(i); });
  }
  left->addWidget(Frame1);
  List1 = new QListWidget(Picture1);
  List1->setObjectName(QStringLiteral("List1"));
  List2 = new QListWidget(Picture1);
  List2->setObjectName(QStringLiteral("List2"));
  for (QListWidget* l : {List1, List2}) {
    l->setStyleSheet(QStringLiteral("QListWidget { background: #FFFFC0; }"));
    left->addWidget(l, 1);
    l->hide();
    connect(l, &QListWidget::itemClicked, this, [this, l] { Chooser_Click(l); });
  }
  left->addStretch(0);
  body->addWidget(Picture1);

  model = new FlexGridAdapter(sheet.grid, this);
  MSFlexGrid1 = new QTableView(this);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->setModel(model);
  MSFlexGrid1->verticalHeader()->hide();
  MSFlexGrid1->verticalHeader()->setDefaultSectionSize(18);
  // The view never opens an editor of its own; typing goes through eventFilter to the editor box.
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  MSFlexGrid1->setWordWrap(false);
  MSFlexGrid1->installEventFilter(this);
  // The right button: the cell under the mouse becomes current unless it lies in the
  // selection, then the Edit menu.
  MSFlexGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(MSFlexGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const QModelIndex i = MSFlexGrid1->indexAt(at);
    std::int32_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    Get_Selection_Range(c0, r0, c1, r1);
    if (i.isValid()) {
      const std::int32_t r = i.row() + 1, c = i.column();
      if (r < r0 || r > r1 || c < c0 || c > c1) sheet.grid.SetCurrent(r, c);
    }
    // A scroll area reports the position in viewport coordinates, so the viewport does the
    // mapping, not the grid.
    mnuedit->popup(MSFlexGrid1->viewport()->mapToGlobal(at));
  });
  body->addWidget(MSFlexGrid1, 1);

  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->installEventFilter(this);
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(true);
  buildToolbar();
  buildMenus();
  connectCommands();

  // The grid tells the view what changed.
  sheet.grid.onReset = [this] {
    // The reset clears the view's selection, so the current cell is put back last, after the
    // widths.
    model->Reset();
    applyWidths();
    syncCurrent();
  };
  sheet.grid.onCell = [this](std::int32_t r, std::int32_t c) {
    // Row 0 has no model index; the view learns of a changed header by its own signal.
    if (r == 0) {
      emit model->headerDataChanged(Qt::Horizontal, c, c);
      return;
    }
    const QModelIndex i = model->index(r - 1, c);
    emit model->dataChanged(i, i);
  };
  // A current cell moved by the program is entered as one the user moved to.
  sheet.grid.onCurrent = [this] {
    syncCurrent();
    Grid_EnterCell();
  };
  sheet.grid.onWidth = [this](std::int32_t c) {
    const std::int32_t w = sheet.grid.ColWidth(c);
    // Width 0 is the grid's sign for a hidden column.
    MSFlexGrid1->setColumnHidden(c, w == 0);
    // The designed width is the least: a column widens to show its header and its cells whole.
    // (The view's measure of its cells is public only as the item view's.)
    const QAbstractItemView* view = MSFlexGrid1;
    if (w > 0)
      MSFlexGrid1->setColumnWidth(c, std::max({px(w), view->sizeHintForColumn(c),
                                               MSFlexGrid1->horizontalHeader()->sectionSizeHint(c)}));
  };
  sheet.arrangeColumnBoxes = [this](std::int32_t last) { Arrange_Column_Boxes(last); };
  sheet.repaint = [this] { MSFlexGrid1->viewport()->repaint(); };

  // The grid's current cell is the anchor of its selection; the view's current index follows
  // the mouse while a block is dragged, and that only moves the other corner.
  connect(MSFlexGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex&) {
            // A change made by syncCurrent comes from the grid and must not be written back to it.
            if (syncing_ || !now.isValid()) return;
            FlexGridModel& g = sheet.grid;
            const QRect block = selectionBlock();
            const std::int32_t r = now.row() + 1, c = now.column();
            // Tells a drag from a plain move: the new cell is one corner of the block and the
            // grid's current cell the opposite one. With rows 2 to 6 selected and the mouse in row
            // 6, the anchor must be 2 + 6 - 6 = 2. Then just the moving corner is stored and the
            // editor keeps its cell.
            if (block.width() * block.height() > 1 && (r == block.top() || r == block.bottom()) &&
                (c == block.left() || c == block.right()) && g.Row == block.top() + block.bottom() - r &&
                g.Col == block.left() + block.right() - c) {
              g.RowSel = r;
              g.ColSel = c;
              return;
            }
            // Any other move sets a new anchor, with the selection shrunk to that cell.
            g.Row = g.RowSel = r;
            g.Col = g.ColSel = c;
            Grid_EnterCell();
          });
  connect(MSFlexGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (syncing_) return;
    const QRect block = selectionBlock();
    // A cleared selection leaves the grid's current cell as it was.
    if (block.isEmpty()) return;
    FlexGridModel& g = sheet.grid;
    if (block.width() * block.height() == 1) {
      g.RowSel = block.top();
      g.ColSel = block.left();
      // The cell has been entered already, mostly by the handler above; entering it again would
      // replace the old text kept for comparison.
      if (g.Row == block.top() && g.Col == block.left()) return;
      g.Row = block.top();
      g.Col = block.left();
      Grid_EnterCell();
      return;
    }
    // The free corner is the one across from the anchor. For rows 2 to 6 with the anchor in row 2
    // it is row 6; with the anchor in row 6 it is row 2.
    g.RowSel = g.Row == block.top() ? block.bottom() : block.top();
    g.ColSel = g.Col == block.left() ? block.right() : block.left();
  });
  connect(Text1, &QLineEdit::textChanged, this, [this] { Editor_Change(); });
  connect(Combo1, &QComboBox::currentTextChanged, this, [this](const QString& t) { addressDistanceChanged(t); });

  // Load.
  setWindowTitle(txt(765));
  Frame1->setTitle(txt(1350));
  Combo1->setToolTip(txt(1316));
  const int boxTexts[] = {11, 4, 8, 433, 1036, 433, 1036};
  for (int i = 0; i < 7; ++i) Check1[i]->setText(txt(boxTexts[i]));
  // The column boxes stand two abreast: the panel takes the width of the longest header of
  // any view, so that none is cut (up to a bound, past which a header is shortened).
  {
    const QFontMetrics metrics = Check2[0]->fontMetrics();
    int widest = 0;
    // Measured over the five views at once, so the panel keeps its width when the view changes.
    for (std::uint8_t v = 0; v <= 4; ++v)
      for (const TableColumn& c : View_Columns(v)) widest = std::max(widest, metrics.horizontalAdvance(c.header));
    const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth) + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    // With 20 pixels for the mark and 100 for the widest header, the panel gets 2 * (20 + 100 +
    // 18) = 276 pixels.
    Picture1->setFixedWidth(std::clamp(2 * (box + widest + kBoxRoom), 210, 420));
  }
  const QString unit = ImperialUnits ? txt(63) : txt(60);
  {
    // Without the blocker the first item added would become the current text, and
    // addressDistanceChanged would overwrite the stored distance with it.
    const QSignalBlocker block(Combo1);
    for (int d : kDistances) Combo1->addItem(QString::number(d) + unit);
    // A stored distance outside 1 to 1000000 is replaced by 100 before it is shown.
    if (TableAddressDistance < 1 || TableAddressDistance > 1000000) TableAddressDistance = 100;
    Combo1->setEditText(QString::number(TableAddressDistance) + unit);
  }
  // Opening changes nothing: only an edit marks the document modified.
  SelectedWaypointCount = SelectedPointCount = 0;
  setMinimumSize(px(6870), px(5760));
  if (TableMaximized) {
    setWindowState(windowState() | Qt::WindowMaximized);
  } else if (TableWidth == kDefaultWidth && TableHeight == kDefaultHeight) {
    // Never sized by the user: most of the screen, so that a dozen columns and rows show.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Four fifths of the width and three quarters of the height: on a free area of 1920 by 1080
    // this gives 1536 by 810, and never less than the minimum size.
    resize(std::max(room.width() * 4 / 5, px(6870)), std::max(room.height() * 3 / 4, px(5760)));
    move(room.x() + (room.width() - width()) / 2, room.y() + (room.height() - height()) / 2);
  } else {
    resize(std::max(px(TableWidth), px(6870)), std::max(px(TableHeight), px(5760)));
  }
  // resizeEvent records nothing until this is set, so it comes after the stored size has been
  // used.
  sizeSaving = true;
  Build_Headers(sheet);
}

TableWindow::~TableWindow() {
  // The grid goes before the dialog's own teardown, which still asks the view for sizes.
  hide();
  // The grid's children are destroyed after the grid itself is only a QWidget: its events
  // must not reach the filter, which asks the grid for its viewport.
  MSFlexGrid1->viewport()->removeEventFilter(this);
  MSFlexGrid1->removeEventFilter(this);
  // Losing the focus during the teardown must not start Editor_LostFocus, which would validate a
  // cell.
  Text1->removeEventFilter(this);
  // The view goes before the model it reads from.
  delete MSFlexGrid1;
  delete model;
  // These callbacks capture the window and use the view and the model just deleted, while the grid
  // itself lives on until the members are destroyed.
  sheet.grid.onReset = nullptr;
  sheet.grid.onCell = nullptr;
  sheet.grid.onCurrent = nullptr;
  sheet.grid.onWidth = nullptr;
}

void TableWindow::buildToolbar() {
  struct Tool {
    int slot;
    const char* key;
    int picture;
    int tip;
  };
  // The slot is the tool's place in the bar; a gap in the numbers is filled by the loop below. The
  // list must stay in rising order.
  const Tool list[] = {{1, "valida", 2040, 779},  {2, "apaga", 2041, 23},     {6, "recortar", 1103, 144},
                         {7, "copiar", 1104, 145},  {8, "colar", 1105, 146},     {10, "ordena", 2042, 769},
                         {11, "reverte", 2043, 770}, {12, "atualizar", 2044, 777}, {13, "trkcores", 1023, 183},
                         {17, "address", 2071, 1349}, {19, "quit", 2005, 24}};
  int slot = 1;
  for (const Tool& b : list) {
    // After slot 2 come a separator, the editor box and a separator for 3 to 5; after slot 13 a
    // separator and the distance box for 14 and 15, while 16 adds nothing.
    while (slot < b.slot) {
      if (slot == 4) Toolbar1->addWidget(Text1);
      else if (slot == 15) Toolbar1->addWidget(Combo1);
      else if (slot != 16) Toolbar1->addSeparator();
      ++slot;
    }
    const QIcon icon = Resource_Picture(b.picture);
    // A button whose picture is missing shows its tip as text, so that it is not blank.
    QAction* a = Toolbar1->addAction(icon, icon.isNull() ? txt(b.tip) : QString());
    a->setObjectName(QString::fromLatin1(b.key));
    a->setToolTip(txt(b.tip));
    buttons_.insert(QString::fromLatin1(b.key), a);
    ++slot;
  }
  Text1->setMinimumWidth(220);
  Button(QStringLiteral("ordena"))->setCheckable(true);
  connect(Button(QStringLiteral("valida")), &QAction::triggered, this, [this] { Accept_Editor(); });
  connect(Button(QStringLiteral("apaga")), &QAction::triggered, this, [this] {
    // With an empty old text the button does nothing.
    if (TableCellOldText.isEmpty()) return;
    // The change signal of the box writes the old text back into the grid. Editor_LostFocus then
    // finds the cell unchanged and ends the edit without validating.
    Text1->setText(TableCellOldText);
    MSFlexGrid1->setFocus();
    Editor_LostFocus();
  });
  connect(Button(QStringLiteral("quit")), &QAction::triggered, this, &QWidget::close);
}

void TableWindow::buildMenus() {
  // Each entry is registered under its name. Action() finds it by that string, so a renamed entry
  // must be renamed in connectCommands and in the other lookups too.
  auto add = [this](QMenu* m, const char* name, int text, const char* suffix, const QKeySequence& key) {
    QAction* a = m->addAction(txt(text) + QString::fromLatin1(suffix));
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) a->setShortcut(key);
    actions_.insert(QString::fromLatin1(name), a);
    return a;
  };
  QMenu* data = menuBar->addMenu(txt(766));
  data->setObjectName(QStringLiteral("mnudata"));
  add(data, "mnusort", 769, "", QKeySequence(Qt::CTRL | Qt::Key_S))->setCheckable(true);
  add(data, "mnuinvert", 770, "", QKeySequence(Qt::CTRL | Qt::Key_I));
  add(data, "mnu_refresh", 777, "", QKeySequence(Qt::Key_F5));
  add(data, "mnu_address", 1349, "", QKeySequence(Qt::Key_F6));
  add(data, "mnu_exporttable", 1353, "...", {});
  add(data, "mnu_print_table", 778, "", QKeySequence(Qt::CTRL | Qt::Key_P));
  mnuedit = menuBar->addMenu(txt(141));
  mnuedit->setObjectName(QStringLiteral("mnuedit"));
  add(mnuedit, "mnu_multiplerows", 773, "...", QKeySequence(Qt::CTRL | Qt::Key_Insert));
  add(mnuedit, "mnu_insertrow", 772, "", QKeySequence(Qt::SHIFT | Qt::Key_Insert));
  add(mnuedit, "mnu_deleterow", 771, "", QKeySequence(Qt::SHIFT | Qt::Key_Delete));
  add(mnuedit, "mnu_deletecell", 806, "", {});
  add(mnuedit, "mnu_selectall", 148, "", QKeySequence(Qt::CTRL | Qt::Key_A));
  QMenu* insert = mnuedit->addMenu(txt(775));
  insert->setObjectName(QStringLiteral("mnu_inserttable"));
  add(insert, "mnu_waypoints", 11, "...", {});
  add(insert, "mnu_inserttracks", 4, "...", {});
  add(insert, "mnu_insertroutes", 8, "...", {});
  add(mnuedit, "mnu_deletetable", 774, "", {});
  add(mnuedit, "mnu_cutrows", 768, "", QKeySequence(Qt::CTRL | Qt::Key_W));
  add(mnuedit, "mnu_cut", 144, "", QKeySequence(Qt::CTRL | Qt::Key_X));
  add(mnuedit, "mnucopy", 145, "", QKeySequence(Qt::CTRL | Qt::Key_C));
  add(mnuedit, "mnupaste", 146, "", QKeySequence(Qt::CTRL | Qt::Key_V));
  add(mnuedit, "mnu_showcols", 1352, "", {});
  add(mnuedit, "mnu_hidecols", 1351, "", QKeySequence(Qt::CTRL | Qt::Key_H));
  add(mnuedit, "mnu_ShowOnMap", 1357, "", QKeySequence(Qt::Key_F4));
  add(mnuedit, "mnu_undo", 776, "", QKeySequence(Qt::CTRL | Qt::Key_Z));
  QMenu* view = menuBar->addMenu(txt(151));
  view->setObjectName(QStringLiteral("mnu_view"));
  add(view, "mnuv_wpts", 11, "", {});
  QMenu* trks = view->addMenu(txt(4));
  trks->setObjectName(QStringLiteral("mnuv_trks"));
  add(trks, "mnut_general", 433, "", {});
  add(trks, "mnut_detailed", 1036, "", {});
  QMenu* rtes = view->addMenu(txt(8));
  rtes->setObjectName(QStringLiteral("mnuv_rtes"));
  add(rtes, "mnur_general", 433, "", {});
  add(rtes, "mnur_detailed", 1036, "", {});
  QMenu* window = menuBar->addMenu(txt(767));
  window->setObjectName(QStringLiteral("mnu_window"));
  add(window, "mnu_close", 616, "", QKeySequence(Qt::CTRL | Qt::Key_Q));

  // The number passed is that of the matching check box in the panel, not a TableView value.
  connect(Action(QStringLiteral("mnuv_wpts")), &QAction::triggered, this, [this] { View_Switch(0); });
  connect(Action(QStringLiteral("mnut_general")), &QAction::triggered, this, [this] { View_Switch(3); });
  connect(Action(QStringLiteral("mnut_detailed")), &QAction::triggered, this, [this] { View_Switch(4); });
  connect(Action(QStringLiteral("mnur_general")), &QAction::triggered, this, [this] { View_Switch(5); });
  connect(Action(QStringLiteral("mnur_detailed")), &QAction::triggered, this, [this] { View_Switch(6); });
  connect(Action(QStringLiteral("mnu_showcols")), &QAction::triggered, this, [this] { Show_Hidden_Columns(); });
  connect(Action(QStringLiteral("mnu_hidecols")), &QAction::triggered, this, [this] { Hide_Selected_Columns(); });
  connect(Action(QStringLiteral("mnu_close")), &QAction::triggered, this, &QWidget::close);
}

void TableWindow::connectCommands() {
  // A name that finds no action is passed over.
  auto on = [this](QAction* a, void (TableWindow::*routine)()) {
    if (a) connect(a, &QAction::triggered, this, [this, routine] { (this->*routine)(); });
  };
  // Ties a menu entry and its toolbar button to one routine; a null key means that there is no
  // button.
  auto both = [this, &on](const char* menu, const char* key, void (TableWindow::*routine)()) {
    on(Action(QString::fromLatin1(menu)), routine);
    if (key) on(Button(QString::fromLatin1(key)), routine);
  };
  // Qt runs slots in the order they were connected. This must stay before the marker connection
  // below, which shows the state Toggle_Sort has left.
  both("mnusort", "ordena", &TableWindow::Toggle_Sort);
  both("mnuinvert", "reverte", &TableWindow::Invert_Sequence);
  both("mnu_refresh", "atualizar", &TableWindow::Refresh_Command);
  both("mnu_address", "address", &TableWindow::Address_Search);
  both("mnu_cut", "recortar", &TableWindow::Cut_Cells);
  both("mnucopy", "copiar", &TableWindow::Copy_Cells);
  both("mnupaste", "colar", &TableWindow::Paste_Cells);
  on(Button(QStringLiteral("trkcores")), &TableWindow::Edit_Track_Styles);
  both("mnu_multiplerows", nullptr, &TableWindow::Insert_Multiple_Rows);
  both("mnu_insertrow", nullptr, &TableWindow::Insert_One_Row);
  both("mnu_deleterow", nullptr, &TableWindow::Delete_Rows);
  both("mnu_deletecell", nullptr, &TableWindow::Delete_Cells);
  both("mnu_selectall", nullptr, &TableWindow::Select_All_Cells);
  both("mnu_waypoints", nullptr, &TableWindow::Insert_Waypoint_Table);
  both("mnu_inserttracks", nullptr, &TableWindow::Insert_Track_Table);
  both("mnu_insertroutes", nullptr, &TableWindow::Insert_Route_Table);
  both("mnu_deletetable", nullptr, &TableWindow::Delete_Table);
  both("mnu_cutrows", nullptr, &TableWindow::Cut_Rows);
  both("mnu_undo", nullptr, &TableWindow::Undo_All_Changes);
  both("mnu_exporttable", nullptr, &TableWindow::Export_Table);
  both("mnu_print_table", nullptr, &TableWindow::Print_Table_Command);
  both("mnu_ShowOnMap", nullptr, &TableWindow::Show_Rows_On_Map);
  // The check marks follow the sort state, not the click.
  for (QAction* a : {Action(QStringLiteral("mnusort")), Button(QStringLiteral("ordena"))})
    connect(a, &QAction::triggered, this, [this] { Set_Sort_Marker(Sort_Marker()); });
  // A double click edits the cell in the editor box; showing rows on the map (which restores a
  // maximised sheet and moves it) stays with its own command.
  connect(MSFlexGrid1, &QAbstractItemView::doubleClicked, this, [this] {
    if (!Toolbar1->isEnabled()) return;
    // Taking the focus makes eventFilter note the cell being edited.
    Text1->setFocus();
    Text1->selectAll();
  });
  // Wheel events arrive at the viewport, not at the grid widget, so it needs the filter as well.
  MSFlexGrid1->viewport()->installEventFilter(this);
  connect(MSFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    // The first data row is 1 in the grid and 0 in the view.
    if (!wheeling_) sheet.grid.TopRow = v + 1;
  });
}

void TableWindow::Refresh_Command() {
  // Cleared so that a plain refresh does not start the address search.
  AddressSearchPending = false;
  Refresh_Table();
}

void TableWindow::syncCurrent() {
  FlexGridModel& g = sheet.grid;
  // While redraw is off, as in Editor_LostFocus, the current cell is moved for a moment and the
  // view must not follow.
  if (!g.Redraw() || syncing_) return;
  syncing_ = true;
  if (g.Rows() > 1 && g.Row >= 1) {
    const QModelIndex a = model->index(g.Row - 1, g.Col), b = model->index(std::max(g.RowSel, 1) - 1, g.ColSel);
    // The current index is set without touching the selection, and the block from anchor to free
    // corner is selected in one step after it.
    MSFlexGrid1->selectionModel()->setCurrentIndex(a, QItemSelectionModel::NoUpdate);
    MSFlexGrid1->selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
  }
  syncing_ = false;
}

QRect TableWindow::selectionBlock() const {
  // Rows as the grid counts them (1 = first data row); columns as they are.
  QRect block;
  // Unites the ranges into one rectangle. Model rows 0 to 2 become rows 1 to 3, and without a
  // selection the rectangle stays empty.
  for (const QItemSelectionRange& range : MSFlexGrid1->selectionModel()->selection())
    block |= QRect(QPoint(range.left(), range.top() + 1), QPoint(range.right(), range.bottom() + 1));
  return block;
}

void TableWindow::applyWidths() {
  for (std::int32_t c = 0; c < sheet.grid.Cols(); ++c) sheet.grid.onWidth(c);
}

void TableWindow::applyToolbar() {
  // Grid_EnterCell, Grid_KeyPress and Editor_Change test this state, so a disabled bar also blocks
  // typing while rows are filled or when there are none.
  Toolbar1->setEnabled(!busy_ && sheet.toolbarEnabled && sheet.grid.Rows() > 1);
}

void TableWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window can be shown more than once; the first fill must run just once.
  if (!activated_) First_Activation();
}

void TableWindow::First_Activation() {
  if (activated_) return;
  activated_ = true;
  Set_Table_Pointer(false);
  Build_Chooser_Lists();
  if (WaypointCount > 0) {
    // View_Switch fills the rows only when the view changes, so a value other than the wanted view
    // is put in first.
    TableView = 2;
    View_Switch(0);
  } else if (PointCount > 0) {
    TableView = 0;
    // Box 1 opens the tracklogs in their general view; with routes alone, box 6 opens the route
    // points.
    if (List1->count() > 0) View_Switch(1);
    else if (List2->count() > 0) View_Switch(6);
  } else {
    sheet.toolbarEnabled = false;
    TableView = 2;
    View_Switch(0);
  }
  Set_Table_Pointer(true);
  applyToolbar();
  if (Toolbar1->isEnabled()) {
    // Keeps Editor_Change from writing this text back to the grid as if the user had typed it.
    editorGuard = true;
    Text1->setText(sheet.grid.Text());
    editorGuard = false;
    TableCellOldText = sheet.grid.Text();
  }
}

// Boxes lead to views as follows: 0 to view 0, 1 and 3 to view 3, 4 to view 1, 2 and 5 to view 4,
// 6 to view 2. The guard at the top stops a call made during a switch.
void TableWindow::View_Switch(int i) {
  if (switching) return;
  switching = true;
  editorGuard = true;
  auto set = [this](std::initializer_list<int> boxes, bool on) {
    for (int b : boxes) Check1[b]->setChecked(on);
  };
  if (i == 0) set({1, 2, 3, 4, 5, 6}, false);
  else if (i == 1 || i == 3 || i == 4) {
    set({0, 2, 5, 6}, false);
    Check1[1]->setChecked(true);
  } else {
    set({0, 1, 3, 4}, false);
    Check1[2]->setChecked(true);
  }
  List1->hide();
  List2->hide();
  // A click on a group whose detailed view is ticked stays in the detailed view.
  if (i == 1 && Check1[4]->isChecked()) i = 4;
  if (i == 2 && Check1[6]->isChecked()) i = 6;
  std::uint8_t view = 0;
  switch (i) {
    case 1: Check1[3]->setChecked(true); view = 3; break;
    case 2: Check1[5]->setChecked(true); view = 4; break;
    case 3: Check1[4]->setChecked(false); view = 3; break;
    case 4:
      Check1[3]->setChecked(false);
      view = 1;
      List1->show();
      if (TrackListStale) Refresh_Chooser_Names(1);
      break;
    case 5: Check1[6]->setChecked(false); view = 4; break;
    case 6:
      Check1[5]->setChecked(false);
      view = 2;
      List2->show();
      if (RouteListStale) Refresh_Chooser_Names(2);
      break;
    default: view = 0; break;
  }
  Button(QStringLiteral("trkcores"))->setEnabled(view == 3);
  Button(QStringLiteral("address"))->setEnabled(view <= 2);
  Combo1->setEnabled(view <= 2);
  // Clicking a ticked box unticks it, so the tick of the chosen view is set again here, even if
  // the view stays the same.
  Check1[i]->setChecked(true);
  if (view != TableView) {
    Set_Sort_Marker(false);
    Set_Table_Busy(false);
    // Kept because the new view picks up its place from the old one, both ways between a general
    // view and its detailed one.
    const std::uint8_t old = TableView;
    TableView = view;
    AddressSearchPending = false;
    auto reverse = [this](bool on) {
      Button(QStringLiteral("reverte"))->setEnabled(on);
      Action(QStringLiteral("mnuinvert"))->setEnabled(on);
    };
    switch (view) {
      case 0:
        Fill_Waypoint_Rows(sheet);
        if (WaypointCount > 0) {
          reverse(false);
          sheet.grid.SetCurrent(1, sheet.grid.Col);
        }
        break;
      case 1:
      case 2: {
        QListWidget* list = view == 1 ? List1 : List2;
        if (list->count() == 0) {
          Fill_Point_Rows(sheet, 0);
        } else {
          reverse(true);
          // Coming from the general view (3 to 1 or 4 to 2), the grid still holds the old rows, so
          // the number in its current row picks the tracklog or route to open. Coming from
          // elsewhere, the list's own current item is used.
          if (old == view + 2) {
            const std::int32_t n = std::int32_t(vb::Val(sheet.grid.TextMatrix(sheet.grid.Row, 0)));
            Select_Chooser_Owner(view == 1 ? n : RouteOwnerBase + n);
          } else {
            Chooser_Click(list);
          }
          sheet.grid.SetCurrent(1, sheet.grid.Col);
        }
        break;
      }
      default: {
        QListWidget* list = view == 3 ? List1 : List2;
        if (list->count() > 0) reverse(true);
        if (view == 3) Fill_Track_Rows(sheet);
        else Fill_Route_Rows(sheet);
        // The way back: the item last open in detail gets its row selected. If it starts at point
        // 10 and that point has owner 3, row 3 is chosen; for routes RouteOwnerBase is taken off
        // first.
        if (old == view - 2 && list->currentItem()) {
          const std::int32_t first = list->currentItem()->data(Qt::UserRole).toInt();
          std::int32_t row = first >= 1 && size_t(first) < PointOwner.size() ? PointOwner[size_t(first)] : 0;
          if (view == 4) row -= RouteOwnerBase;
          if (row >= 1 && row < sheet.grid.Rows()) {
            sheet.grid.Select(row, 1, row, sheet.grid.Cols() - 1);
            MSFlexGrid1->scrollTo(model->index(row - 1, 1));
          }
        }
        break;
      }
    }
    Set_Table_Busy(true);
  }
  switching = false;
  editorGuard = false;
}

void TableWindow::Build_Chooser_Lists() {
  std::vector<ChooserEntry> tracks, routes;
  Build_Chooser_Entries(tracks, routes);
  for (auto [list, entries] : {std::pair{List1, &tracks}, std::pair{List2, &routes}}) {
    const QSignalBlocker block(list);
    list->clear();
    for (const ChooserEntry& e : *entries) {
      auto* item = new QListWidgetItem(e.text, list);
      // Each item carries its first point, from which its owner is looked up later. The position
      // in the list is not a substitute for it.
      item->setData(Qt::UserRole, e.firstPoint);
    }
  }
  // Replaces the rows as well when a point view is open, because the item shown may be gone.
  // Selecting a row in code sends no itemClicked, hence the direct call.
  if (TableView == 1 && List1->count() > 0) {
    List1->setCurrentRow(0);
    Chooser_Click(List1);
  } else if (TableView == 2 && List2->count() > 0) {
    List2->setCurrentRow(0);
    Chooser_Click(List2);
  }
}

void TableWindow::Refresh_Chooser_Names(int kind) {
  if (kind == 1) {
    for (int k = 0; k < List1->count(); ++k) {
      QListWidgetItem* item = List1->item(k);
      const std::int32_t first = item->data(Qt::UserRole).toInt();
      const std::int32_t owner = first >= 1 && size_t(first) < PointOwner.size() ? PointOwner[size_t(first)] : 0;
      // The owner is read from the point array each time, so the text fits even after the
      // tracklogs were renumbered.
      const QString name = Track_Chooser_Text(owner, false);
      if (item->text() != name) item->setText(name);
    }
    TrackListStale = false;
    return;
  }
  // Finds the last track point, which the route records are counted from. With 7 track points, a
  // route starting at point 10 has its first record at 3.
  std::int32_t n = std::min<std::int64_t>(PointCount, std::int64_t(PointOwner.size()) - 1);
  while (n > 0 && PointOwner[size_t(n)] > RouteOwnerBase) --n;
  for (int k = 0; k < List2->count(); ++k) {
    QListWidgetItem* item = List2->item(k);
    const QString name = Route_Chooser_Text(item->data(Qt::UserRole).toInt() - n);
    // The text is set only where it differs, which spares the list needless repainting.
    if (item->text() != name) item->setText(name);
  }
  RouteListStale = false;
}

// Keeps the stored first points right after points were added or removed. With after 10 and shift
// 3, an item starting at 11 moves to 14 and one starting at 10 stays.
void TableWindow::Shift_Chooser_Points(std::int32_t after, std::int32_t shift) {
  for (QListWidget* list : {List1, List2}) {
    // Route points lie behind all track points, so a change among them cannot move a tracklog.
    if (list == List1 && TableView == 2) continue;
    for (int k = 0; k < list->count(); ++k) {
      QListWidgetItem* item = list->item(k);
      const std::int32_t first = item->data(Qt::UserRole).toInt();
      if (first > after) item->setData(Qt::UserRole, first + shift);
    }
  }
}

void TableWindow::Select_Chooser_Owner(std::int32_t owner) {
  QListWidget* list = TableView == 1 ? List1 : List2;
  // An owner found in no item falls back to the first item.
  int c = 0;
  for (int k = 0; k < list->count(); ++k) {
    const std::int32_t first = list->item(k)->data(Qt::UserRole).toInt();
    if (first >= 1 && size_t(first) < PointOwner.size() && PointOwner[size_t(first)] == owner) {
      c = k;
      break;
    }
  }
  {
    const QSignalBlocker block(list);
    list->setCurrentRow(c);
  }
  Chooser_Click(list);
}

void TableWindow::Chooser_Click(QListWidget* list) {
  if (list->count() == 0) return;
  if (!list->currentItem()) {
    const QSignalBlocker block(list);
    list->setCurrentRow(0);
  }
  Set_Sort_Marker(false);
  // The list decides the view, so TableView must be set before Fill_Point_Rows runs.
  TableView = list == List1 ? 1 : 2;
  // Saved and put back rather than cleared, because View_Switch calls this with the guard already
  // raised.
  const bool guard = editorGuard;
  editorGuard = true;
  Fill_Point_Rows(sheet, list->currentItem()->data(Qt::UserRole).toInt());
  Text1->setText(sheet.editorText);
  editorGuard = guard;
  applyToolbar();
  MSFlexGrid1->setFocus();
}

void TableWindow::Fill_Current_View() {
  const bool guard = editorGuard;
  editorGuard = true;
  Set_Table_Busy(false);
  switch (TableView) {
    case 0: Fill_Waypoint_Rows(sheet); break;
    case 1:
    case 2: {
      QListWidget* list = TableView == 1 ? List1 : List2;
      // Without a chosen item the filler gets 0 in place of a first point.
      Fill_Point_Rows(sheet, list->currentItem() ? list->currentItem()->data(Qt::UserRole).toInt() : 0);
      break;
    }
    case 3: Fill_Track_Rows(sheet); break;
    default: Fill_Route_Rows(sheet); break;
  }
  Set_Table_Busy(true);
  editorGuard = guard;
}

// Called with false before a fill and with true after it. A call with false must be followed by
// one with true, or the toolbar stays disabled and the wait cursor remains.
void TableWindow::Set_Table_Busy(bool ready) {
  Set_Table_Pointer(ready);
  busy_ = !ready;
  applyToolbar();
  if (!ready) return;
  // The editor box shows the current cell of the new rows.
  const bool guard = editorGuard;
  editorGuard = true;
  Text1->setText(sheet.editorText);
  editorGuard = guard;
}

void TableWindow::Set_Table_Pointer(bool ready) {
  if (ready) {
    unsetCursor();
    MSFlexGrid1->unsetCursor();
  } else {
    setCursor(Qt::WaitCursor);
    MSFlexGrid1->setCursor(Qt::WaitCursor);
  }
}

void TableWindow::Arrange_Column_Boxes(std::int32_t last) {
  arranging = true;
  // Bit i of a view's mask stands for column i: a mask ending in binary 101 shows columns 0 and 2
  // and hides column 1. The index is held to 4, the last view.
  const std::uint32_t mask = std::uint32_t(TableColumnMasks[std::min<int>(TableView, 4)]);
  for (int i = 0; i < 14; ++i) {
    // Boxes beyond the view's last column are hidden, not removed, since the 14 boxes are shared
    // by the views.
    if (i > last) {
      Check2[i]->hide();
      continue;
    }
    const bool on = mask & (1u << i);
    Check2[i]->setChecked(on);
    Check2[i]->setVisible(true);
    const QString header = sheet.grid.TextMatrix(0, i);
    Check2[i]->setToolTip(header);
    // The row-number column has no header of its own.
    const int room = Picture1->width() / 2 - kBoxRoom - style()->pixelMetric(QStyle::PM_IndicatorWidth) -
                     style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    Check2[i]->setText(header.isEmpty() ? QStringLiteral("#")
                                        : Check2[i]->fontMetrics().elidedText(header, Qt::ElideRight, std::max(room, 40)));
    // Runs after the widths were set, so the hidden columns are closed again here.
    if (!on) sheet.grid.SetColWidth(i, 0);
  }
  arranging = false;
}

void TableWindow::Column_Box_Click(int i) {
  if (arranging) return;
  std::int32_t& mask = TableColumnMasks[std::min<int>(TableView, 4)];
  if (Check2[i]->isChecked()) {
    mask = std::int32_t(std::uint32_t(mask) | (1u << i));
    // The width is computed anew because hiding the column has overwritten it with 0.
    if (sheet.grid.ColWidth(i) == 0) Set_Column_Widths(sheet, i + 1);
  } else {
    mask = std::int32_t(std::uint32_t(mask) & ~(1u << i));
    if (sheet.grid.ColWidth(i) > 0) sheet.grid.SetColWidth(i, 0);
  }
}

void TableWindow::Hide_Selected_Columns() {
  arranging = true;
  std::int32_t& mask = TableColumnMasks[std::min<int>(TableView, 4)];
  const std::int32_t a = std::min(sheet.grid.Col, sheet.grid.ColSel), b = std::max(sheet.grid.Col, sheet.grid.ColSel);
  // The mask has 32 bits, so no shift may go beyond 31; the boxes end at 13 already.
  for (std::int32_t c = a; c <= b && c < 32; ++c) {
    mask = std::int32_t(std::uint32_t(mask) & ~(1u << c));
    if (c < 14) Check2[c]->setChecked(false);
    sheet.grid.SetColWidth(c, 0);
  }
  arranging = false;
}

void TableWindow::Show_Hidden_Columns() {
  // -1 has all bits set, so each column of the view counts as shown.
  TableColumnMasks[std::min<int>(TableView, 4)] = -1;
  Set_Column_Widths(sheet, 0);
}

void TableWindow::Get_Selection_Range(std::int32_t& firstCol, std::int32_t& firstRow, std::int32_t& lastCol,
                                      std::int32_t& lastRow) const {
  const FlexGridModel& g = sheet.grid;
  firstCol = std::min(g.Col, g.ColSel);
  lastCol = std::max(g.Col, g.ColSel);
  firstRow = std::min(g.Row, g.RowSel);
  lastRow = std::max(g.Row, g.RowSel);
}

void TableWindow::Grid_EnterCell() {
  if (!Toolbar1->isEnabled()) return;
  // The text on entry is what Accept_Editor, Editor_Enter and Editor_LostFocus compare with to see
  // whether anything was changed.
  TableCellOldText = sheet.grid.Text();
  editorGuard = true;
  Text1->setText(sheet.grid.Text());
  editorGuard = false;
}

void TableWindow::Grid_KeyPress(QChar ch) {
  if (!Toolbar1->isEnabled()) return;
  FlexGridModel& g = sheet.grid;
  if (ch == QLatin1Char('\r')) {
    // In the last row the current cell stays where it is.
    if (g.Row < g.Rows() - 1) g.SetCurrent(g.Row + 1, g.Col);
    MSFlexGrid1->scrollTo(model->index(g.Row - 1, g.Col));
    Grid_EnterCell();
    return;
  }
  // The full stop deletes the selected cells: that command comes with the clipboard ones.
  if (ch == QLatin1Char('.')) {
    if (QAction* a = Action(QStringLiteral("mnu_deletecell"))) a->trigger();
    return;
  }
  // Must be saved before the box is changed: setText runs Editor_Change, which puts the typed
  // character into the grid at once. The character replaces the cell's text and does not add to
  // it.
  TableCellOldText = Text1->text();
  Text1->setText(QString(ch));
  Text1->setCursorPosition(1);
  Text1->setFocus();
  TableEditCol = g.Col;
  TableEditRow = g.Row;
}

void TableWindow::Editor_Change() {
  if (editorGuard || !Toolbar1->isEnabled()) return;
  // Goes into the current cell as typed; validation waits until the edit ends.
  sheet.grid.SetText(Text1->text());
}

void TableWindow::Editor_Enter() {
  if (sheet.grid.Text() != TableCellOldText) Validate_Cell(sheet);
  // The focus leaves the box on the next line, and without the guard Editor_LostFocus would
  // validate the same cell a second time.
  editorGuard = true;
  MSFlexGrid1->setFocus();
  QApplication::processEvents();
  FlexGridModel& g = sheet.grid;
  if (g.Row < g.Rows() - 1) {
    g.SetCurrent(g.Row + 1, g.Col);
    MSFlexGrid1->scrollTo(model->index(g.Row - 1, g.Col));
    // Lowered before the new cell is entered, so that later typing reaches the grid again.
    editorGuard = false;
    Grid_EnterCell();
  }
  TableEditCol = TableEditRow = 0;
  editorGuard = false;
}

void TableWindow::Editor_LostFocus() {
  FlexGridModel& g = sheet.grid;
  if (g.Rows() <= 1 || editorGuard || TableEditCol <= 0 || TableEditRow <= 0) return;
  // The focus may leave because the user clicked another cell, so the current cell can differ from
  // the edited one. Validate_Cell gets no cell and is handed the edited one as the grid's current
  // cell, after which the user's cell is put back.
  const std::int32_t col = g.Col, row = g.Row;
  // A cell left as it was is not stored again: its shown text may be rounded.
  if (g.TextMatrix(TableEditRow, TableEditCol) == TableCellOldText) {
    TableEditCol = TableEditRow = 0;
    return;
  }
  // Holds back syncCurrent, so that the view does not jump to the edited cell and back.
  g.SetRedraw(false);
  g.Row = TableEditRow;
  g.Col = TableEditCol;
  Validate_Cell(sheet);
  g.Row = row;
  g.Col = col;
  TableEditCol = TableEditRow = 0;
  g.SetRedraw(true);
}

void TableWindow::Accept_Editor() {
  if (sheet.grid.Text() != TableCellOldText) Validate_Cell(sheet);
  // Cleared before the focus moves, so that Editor_LostFocus finds no open edit and returns.
  TableEditCol = TableEditRow = 0;
  MSFlexGrid1->setFocus();
}

void TableWindow::addressDistanceChanged(const QString& text) {
  std::int32_t v = 0;
  // Val reads the leading number, so "100" followed by the unit gives 100. If the number does not
  // convert, the old distance stays.
  if (vb::CLng(vb::Val(text), v)) TableAddressDistance = v;
}

bool TableWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MSFlexGrid1->viewport() && event->type() == QEvent::Wheel) {
    const int turn = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (turn != 0) Wheel_Turned(turn > 0);
    // Swallowed even when the turn is 0, so that the view does not scroll by itself beside
    // Wheel_Turned.
    return true;
  }
  if (watched == MSFlexGrid1 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The view's own Copy takes only the current cell and its Select All takes the number
    // column too: the keys go to the window's commands instead.
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
      Action(QLatin1String(key->matches(QKeySequence::Copy) ? "mnucopy" : "mnu_selectall"))->trigger();
      return true;
    }
    // Delete takes the path of the full stop, which triggers the command that deletes the selected
    // cells.
    if (key->key() == Qt::Key_Delete) {
      Grid_KeyPress(QLatin1Char('.'));
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Grid_KeyPress(QLatin1Char('\r'));
      return true;
    }
    const QString t = key->text();
    // Ctrl and Alt combinations are left to the shortcuts; Shift is allowed, as it makes capitals.
    if (t.size() == 1 && t[0].isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      Grid_KeyPress(t[0]);
      return true;
    }
  }
  if (watched == Text1) {
    if (event->type() == QEvent::FocusIn) {
      // Grid_KeyPress may have started an edit already; an open one keeps its cell.
      if (TableEditCol <= 0) {
        TableEditCol = sheet.grid.Col;
        TableEditRow = sheet.grid.Row;
      }
    } else if (event->type() == QEvent::FocusOut) {
      Editor_LostFocus();
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (key->modifiers() & Qt::ControlModifier) {
          // A comment of several lines.
          Text1->setText(Text1->text() + QStringLiteral("\r\n"));
          Text1->end(false);
        } else {
          Editor_Enter();
        }
        // Swallowed so that Enter does not reach the dialog, where it could press a default
        // button.
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TableWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (!sizeSaving) return;
  TableMaximized = isMaximized() ? -1 : 0;
  // The size of a maximised window is not stored, so the last normal size is there for the next
  // opening. A width of 800 pixels is stored as 12000 twips.
  if (!isMaximized()) {
    TableWidth = std::int32_t(width()) * 15;
    TableHeight = std::int32_t(height()) * 15;
  }
}

void TableWindow::closeEvent(QCloseEvent* event) {
  // A pending edit goes in before the window goes.
  Editor_LostFocus();
  QDialog::closeEvent(event);
}

void Show_Table_Window(QWidget* owner) {
  {
    // The inner block destroys the window before the points are cleaned up, so no view or list
    // still refers to points that are removed.
    TableWindow w(owner);
    w.exec();
  }
  // Positions the table left empty and tracklogs of one point do not outlive it.
  if (Remove_Invalid_Points()) DataModified = -1;
  // Names may have been edited and owners renumbered: the search lists fill afresh.
  WaypointListChanged = -1;
  // Both marks are set even if nothing was edited, which costs one refill at most.
  TrackListChanged = -1;
}
