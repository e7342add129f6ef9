/*
 * Shows the fleet terminal dialog: it keeps six message lists on screen, sends what the compose
 * band holds to the ticked vehicles, and takes in the packets that navigators send back. The lists
 * are filled from the store when the window is built, and later changes mark a list dirty so that
 * a timer rewrites its file. A sent message gets a line that keeps the packet's id text, and a
 * later receipt finds that line by this text and changes its picture. Lines are kept as tree items
 * whose hidden columns hold the raw id, message id and time. The quiet_ flag must be set around
 * programmatic selection, or the selection handlers act as if the user had clicked.
 */
#include "tracker/fmi/tracker2_fmi.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include "core/coordinates.h"
#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/geodesic.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "images/webmap.h"
#include "lang/messages.h"
#include "platform/app/events.h"
#include "platform/vb.h"
#include "render/layers.h"
#include "settings/coordinate_fields.h"
#include "tracker/fmi/fmi_packets.h"
#include "tracker/protocol/link.h"
#include "tracker/protocol/messages.h"
#include "tracker/protocol/status.h"
#include "tracker/server/server_core.h"
#include "tracker/server/tracker_server.h"
#include "tracker/transfers/log_download.h"

// Follows the Basic convention for truth values: -1 while a terminal window exists, 0 after
// unload() has written the lists.
std::int16_t FmiTerminalOpen = 0;

namespace {

// The QPointer becomes null by itself when the dialog is destroyed. It lives in a function so that
// it is constructed on first use, whatever the order of static initialisation.
QPointer<tracker2_fmi>& Window() {
  static QPointer<tracker2_fmi> w;
  return w;
}

// A text that the language table leaves empty falls back to the English one, so captions are not
// blank in an incomplete translation.
QString ui(int number, const char* english) {
  const QString t = Tracker_UIText(number);
  return t.isEmpty() ? QString::fromUtf8(english) : t;
}

// Adding is refused once a list holds more than this many lines, so a list can reach 3001.
// Add_Lines computes its room from the same limit. The store is smaller: it keeps the newest
// kStoreRows.
constexpr int kMaxLines = 3000;
// Highest valid picture number; pictures are numbered from 1, and 0 stands for a line without one.
constexpr int kImages = 22;
constexpr int kIconRole = Qt::UserRole;
constexpr int kBoldRole = Qt::UserRole + 1;
// Has the same value as kIconRole without a clash: the key role is used on the folder tree and the
// vehicle list, the icon role on the message lines.
constexpr int kKeyRole = Qt::UserRole;

const char* const kFolderKeys[] = {"inbox", "outbox", "quickmsg", "stops", "driver"};
const int kFolderTexts[] = {1381, 1382, 1383, 1384, 1385};
const char* const kFolderEnglish[] = {"Inbox", "Outbox", "Quick Messages", "Stops", "Drivers"};

// Lists 4 and 5, drivers and statuses, share folder 4; the other lists have a folder of the same
// number.
int folderOf(int list) { return list >= 4 ? 4 : list; }

// The waypoint chooser fills itself when it drops down, by mouse or by keyboard.
class WaypointCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // Must be set before the chooser is opened for the list to be refreshed; without it the popup
  // opens with what it already holds.
  std::function<void()> dropDown;
  void showPopup() override {
    if (dropDown) dropDown();
    QComboBox::showPopup();
  }
};

// Lines compare their texts; the entry numbers of the driver lists compare as numbers, so
// that 1000 sorts above 999.
class FmiLine : public QTreeWidgetItem {
 public:
  // The list number is carried in the item type, so operator< can tell which rules apply without
  // asking the window. An item of list 4 has type UserType + 4.
  explicit FmiLine(int list) : QTreeWidgetItem(QTreeWidgetItem::UserType + list) {}
  bool operator<(const QTreeWidgetItem& other) const override {
    const QTreeWidget* w = treeWidget();
    const int column = w ? w->sortColumn() : 0;
    // Only the entry number column of lists 4 and 5 compares as numbers. As texts, "1000" would
    // come before "999".
    if (column == fmicol::Eta && type() - UserType >= 4)
      return vb::Val(text(column)) < vb::Val(other.text(column));
    return text(column) < other.text(column);
  }
};

// Null while the server is not running, so callers have to test the result before they use it.
TrackerServerCore* server() { return GprsServerRunning ? Running_Tracker_Server() : nullptr; }

QString vehicleNameBySerial(std::uint32_t serial) {
  TrackerServerCore* core = server();
  if (!core) return {};
  // The lookup answers with a position counted from 1, and 0 or less means not found. Position 3
  // is therefore element 2 of the vector.
  const std::int32_t i = core->Find_Vehicle_by_Serial(serial);
  return i > 0 ? core->Vehicles()[size_t(i - 1)].name : QString();
}

}  // namespace

tracker2_fmi* Fmi_Terminal() { return Window(); }

// Builds the widgets, restores the window size and loads the stored lists, in that order, because
// loading needs the list widgets. While loading_ is set, changed() and resizeEvent() do nothing,
// so filling the lists does not schedule a save of what was just read.
tracker2_fmi::tracker2_fmi(QWidget* owner) : QDialog(owner) {
  FmiTerminalOpen = -1;
  // Registered at once, so that Fmi_Terminal() and the free functions below reach this window as
  // soon as it exists.
  Window() = this;
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ui(1375, "Terminal"));
  // The clock, the random source and the vehicle lookup are function objects. Sending and
  // receiving go through them, so they can be exchanged without touching that code.
  Now = [] { return Get_Now_Seconds(); };
  Random = [] { return QRandomGenerator::global()->generateDouble(); };
  // Answers the vehicle's socket and fills in its serial. A result of 0 means that nothing can be
  // sent: the vehicle is gone, has no connection or is about to be disconnected. In the last two
  // cases the serial is still filled in.
  Find_VehicleSocket_by_Index = [](std::int16_t key, std::uint32_t& serial) -> std::int32_t {
    TrackerServerCore* core = server();
    const VehicleSlot* v = core ? core->Vehicle(key) : nullptr;
    if (!v) return 0;
    serial = v->serial;
    return v->disconnectPending ? 0 : v->socket;
  };
  buildWindow();
  // The stored size in twips, kept within the screen and above the smallest layout.
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                        : QRect(0, 0, 1024, 768);
  // Sizes are stored at 15 units to the pixel, so 12000 is 800 pixels. A value too large for the
  // screen is not clamped to the screen but replaced by the smallest layout, 9255 by 5460, which
  // is 617 by 364 pixels.
  int w = FmiWindowWidth, h = FmiWindowHeight;
  if (w > screen.width() * 15 || w < 9255) w = 9255;
  if (h > screen.height() * 15 || h < 5460) h = 5460;
  resize(w / 15, h / 15);
  FMI_Arrange_Window();
  Frame6->hide();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Number of the list and number of the store file are the same, so the loop index serves for
  // both.
  for (int list = 0; list < fmi::kStoreLists; ++list) Add_Lines(list, fmi::Read_FMI_File(list));
  for (bool& d : dirty_) d = false;
  if (Line_Count(0) > 0) {
    // Selecting the first inbox line would call itemClick through currentItemChanged. That is held
    // back here and the line is shown once, by the direct call below.
    quiet_ = true;
    ListView1[0]->setCurrentItem(Line(0, 0));
    quiet_ = false;
    FMI_Show_Selected_Line(0);
  }
  ComposeMode = 0;
  // Zone label and field are shown only when the chosen coordinate format has a grid zone.
  const bool grid = Set_Coordinate_Captions(Label4, Label5);
  Label3->setVisible(grid);
  Text4->setVisible(grid);
  Fill_Waypoint_Combo(2, this, Combo1, Check2, Text4, Text2, Text3, DialogReal);
  QApplication::restoreOverrideCursor();
  Frame6->show();
  // From here on changes are saved and resizing rearranges the window. The arrangement that
  // follows is the first one to record the window size.
  loading_ = false;
  FMI_Arrange_Window();
}

// Covers a dialog that is deleted without a close event, for example together with its owner.
// After a normal close, unload() has already run and returns at once.
tracker2_fmi::~tracker2_fmi() {
  unload();
  if (Window() == this) Window() = nullptr;
}

// Writes the lists back and marks the terminal as closed. The close event and the destructor both
// call it, and unloaded_ lets the work happen once. It reads the rows from the list widgets, so it
// must run while these still exist.
void tracker2_fmi::unload() {
  if (unloaded_) return;
  unloaded_ = true;
  // Packets that come while the window is being closed find no terminal: the server opens a new one.
  if (Window() == this) Window() = nullptr;
  if (SaveTimer) SaveTimer->stop();
  // Writes all six lists without looking at the dirty flags, so a change that was still waiting
  // for the timer is not lost.
  for (int list = 0; list < fmi::kStoreLists; ++list) Write_FMI_Files(list);
  FmiTerminalOpen = 0;
}

void tracker2_fmi::reject() {
  // Esc presses the address search while it is shown, and closes nothing.
  if (Command14 && Command14->isVisible()) Command14->click();
}

void tracker2_fmi::closeEvent(QCloseEvent* e) {
  // The lists are written here and not left to the destructor, since WA_DeleteOnClose destroys the
  // dialog later, from the event loop.
  unload();
  e->accept();
}

// Creates the widgets, captions and connections once; positions that depend on the window size are
// left to FMI_Arrange_Window(). The order matters in places: the lists must exist before
// FMI_Show_List() at the end, and handlers that use a later widget rely on not being fired before
// that widget is made.
void tracker2_fmi::buildWindow() {
  Frame6 = new QWidget(this);
  auto button = [&](QWidget* parent, int caption, const char* english, int tip = 0, const char* tipEnglish = "") {
    auto* b = new QPushButton(ui(caption, english), parent);
    if (tip) b->setToolTip(ui(tip, tipEnglish));
    return b;
  };
  Command2 = button(Frame6, 1404, "New", 1386, "New Message");
  Command5 = button(Frame6, 1404, "New", 1387, "New Stop Point");
  Command4 = button(Frame6, 1404, "New", 1388, "New Driver or Status ");
  Command12 = button(Frame6, 145, "Copy", 423, "Copy to ClipBoard");
  Command11 = button(Frame6, 143, "Delete", 1389, "Delete data on PND");
  Command10[0] = button(Frame6, 1405, "Read", 1390, "Mark messages as read");
  Command10[1] = button(Frame6, 1410, "Unread", 1411, "Mark messages as unread");
  Command9 = button(Frame6, 143, "Delete", 771, "Delete Row");
  Command1 = button(Frame6, 616, "Close", 616, "Close");
  Command2->setIcon(Fmi_Picture(11));
  Command5->setIcon(Fmi_Picture(6));
  Command4->setIcon(Fmi_Picture(7));
  Command11->setIcon(Fmi_Picture(16));
  Command9->setIcon(Fmi_Picture(22));

  TreeView1 = new QTreeWidget(this);
  TreeView1->setHeaderHidden(true);
  auto* root = new QTreeWidgetItem(TreeView1, {ui(1375, "Terminal")});
  root->setData(0, kKeyRole, QStringLiteral("Root"));
  root->setIcon(0, Fmi_Picture(2));
  // The folder pictures are the five numbers from 3 on, so "Inbox" gets 3 and "Drivers" gets 7.
  for (int f = 0; f < 5; ++f) {
    auto* node = new QTreeWidgetItem(root, {ui(kFolderTexts[f], kFolderEnglish[f])});
    node->setData(0, kKeyRole, QString::fromLatin1(kFolderKeys[f]));
    node->setIcon(0, Fmi_Picture(3 + f));
  }
  root->setExpanded(true);
  connect(TreeView1, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* i) { i->setIcon(0, Fmi_Picture(1)); });
  connect(TreeView1, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* i) { i->setIcon(0, Fmi_Picture(2)); });
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
    const QString key = node->data(0, kKeyRole).toString();
    // The root's key matches no folder, so a click on it keeps the current list and just moves the
    // focus there.
    for (int f = 0; f < 5; ++f)
      if (key == QLatin1String(kFolderKeys[f])) FMI_Show_List(f, true);
    ListView1[CurrentList]->setFocus();
  });

  for (int list = 0; list < 6; ++list) {
    auto* v = new QTreeWidget(this);
    ListView1[list] = v;
    v->setRootIsDecorated(false);
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->setUniformRowHeights(true);
    // The stop list has two more columns than the others, for latitude and longitude.
    v->setColumnCount(list == 3 ? 9 : 7);
    QStringList heads(v->columnCount());
    heads[fmicol::Text] = list == 4 ? ui(1409, "Driver") : list == 5 ? ui(1015, "Status") : ui(1407, "Text");
    heads[fmicol::Date] = ui(600, "Date");
    if (list <= 3) heads[fmicol::Vehicle] = ui(1408, "Vehicle");
    if (list == 3) {
      heads[fmicol::Latitude] = ui(26, "Latitude");
      heads[fmicol::Longitude] = ui(27, "Longitude");
    }
    v->setHeaderLabels(heads);
    // The first column holds just the picture in lists 0 to 2, the arrival text in the stop list
    // and the entry number in lists 4 and 5, hence the three widths.
    const int first = list <= 2 ? 24 : list == 3 ? 120 : 60;
    v->setColumnWidth(fmicol::Eta, first);
    // These columns are data and not display: the vehicle's serial, the id that receipts are
    // matched by, and the time in a form that sorts. Record_Of() reads them back for the store.
    for (int c : {fmicol::Id, fmicol::MsgId, fmicol::Time}) v->setColumnHidden(c, true);
    v->setColumnWidth(fmicol::Text, list >= 4 ? 150 : 200);
    v->setColumnWidth(fmicol::Date, 150);
    if (list >= 4) v->setColumnHidden(fmicol::Vehicle, true);
    else v->setColumnWidth(fmicol::Vehicle, 100);
    if (list == 3) {
      v->setColumnWidth(fmicol::Latitude, 120);
      v->setColumnWidth(fmicol::Longitude, 120);
    }
    v->header()->setSectionsClickable(true);
    connect(v->header(), &QHeaderView::sectionClicked, this, [this, list](int c) { Sort_By_Column(list, c); });
    // Message lists sort by the hidden time column because the visible date is formatted text and
    // need not sort in time order. The numbered lists start with the smallest entry on top.
    sortColumn_[list] = list >= 4 ? fmicol::Eta : fmicol::Time;
    descending_[list] = list < 4;  // the newest line on top
    // Both signals are needed. The click signal also comes for a line that is already current, and
    // the current item signal also comes when the keyboard moves the selection.
    connect(v, &QTreeWidget::itemClicked, this, [this, list] { itemClick(list); });
    connect(v, &QTreeWidget::currentItemChanged, this, [this, list] {
      if (!quiet_) itemClick(list);
    });
    v->installEventFilter(this);
    v->hide();
  }
  ListView1[0]->show();

  ListView2 = new QTreeWidget(this);
  ListView2->setRootIsDecorated(false);
  ListView2->setHeaderLabels({ui(1408, "Vehicle"), ui(1413, "Serial"), ui(1412, "PND"), ui(20, "Version"),
                              ui(1243, "Module ID"), QStringLiteral("Unicode"), ui(1414, "Protocols")});

  Text1 = new QTextEdit(this);
  QFont f = Text1->font();
  f.setBold(true);
  f.setPointSizeF(9.75);
  Text1->setFont(f);
  Text1->setAcceptRichText(false);
  Text1->setReadOnly(true);
  // Holds the text to 200 characters, also when it is pasted. The signal blocker keeps
  // setPlainText from calling this handler again, and the cursor goes to the end because replacing
  // the text resets it. Text set by the program passes through here as well.
  connect(Text1, &QTextEdit::textChanged, this, [this] {
    const QString t = Text1->toPlainText();
    if (t.size() > 200) {
      QSignalBlocker b(Text1);
      Text1->setPlainText(t.left(200));
      Text1->moveCursor(QTextCursor::End);
    }
  });

  // The compose band: one field group at a time, Send and Close on its right.
  Frame1 = new QWidget(this);
  Frame2 = new QWidget(Frame1);
  const int options1[] = {1391, 1392, 1393, 1394};
  const char* options1English[] = {"Open Text Message", "Simple OK Acknowledgement", "Yes/No Confirmation",
                                    "Quick Message"};
  for (int i = 0; i < 4; ++i) {
    Option1[i] = new QRadioButton(ui(options1[i], options1English[i]), Frame2);
    Option1[i]->setGeometry(4, 2 + 22 * i, 250, 20);
    // The option to show the message at once can be changed for the open text kind only.
    connect(Option1[i], &QRadioButton::clicked, this, [this, i] {
      Check1->setEnabled(i == 0);
      Text1->setFocus();
    });
  }
  Option1[0]->setChecked(true);
  Check1 = new QCheckBox(ui(1406, "Show Message Immediately"), Frame2);
  Check1->setGeometry(4, 92, 250, 20);

  Frame3 = new QWidget(Frame1);
  Check2 = new QCheckBox(Frame3);
  Check2->setGeometry(4, 4, 20, 22);
  Check2->setChecked(true);
  auto* chooser = new WaypointCombo(Frame3);
  Combo1 = chooser;
  Combo1->setGeometry(26, 2, 170, 24);
  Label3 = new QLabel(QStringLiteral("Zone"), Frame3);
  Label3->setGeometry(4, 32, 80, 20);
  Text4 = new QLineEdit(Frame3);
  Text4->setMaxLength(4);
  Text4->setGeometry(86, 30, 60, 22);
  Command13 = button(Frame3, 769, "Sort", 1417, "Sort nearest stops");
  Command13->setGeometry(200, 2, 60, 24);
  Label4 = new QLabel(Frame3);
  Label4->setGeometry(4, 60, 80, 20);
  Text2 = new QLineEdit(Frame3);
  Text2->setGeometry(86, 58, 170, 22);
  Label5 = new QLabel(Frame3);
  Label5->setGeometry(4, 86, 80, 20);
  Text3 = new QLineEdit(Frame3);
  Text3->setGeometry(86, 84, 170, 22);
  connect(Check2, &QCheckBox::clicked, this, [this] { Fill_Waypoint_Combo(2, this, Combo1, Check2, Text4, Text2, Text3, DialogReal); });
  // The chooser fills when it drops down: after a change of the box or of the waypoints.
  chooser->dropDown = [this] {
    // The tag is set before the filling so that the call below sees it, and the flag is cleared
    // last, when the chooser shows the current waypoints.
    if (WaypointListChanged) Combo1->setProperty("tag", QStringLiteral("255"));
    Fill_Waypoint_Combo(0, this, Combo1, Check2, Text4, Text2, Text3, DialogReal);
    Combo1->model()->sort(0);
    WaypointListChanged = 0;
  };
  connect(Combo1, &QComboBox::activated, this, [this] {
    if (Combo1->currentIndex() < 0) return;
    Fill_Waypoint_Combo(1, this, Combo1, Check2, Text4, Text2, Text3, DialogReal);
    const std::int32_t i = Combo1->currentData().toInt();
    // The item data is a waypoint number counted from 1. It is checked against both the count and
    // the size of the comment array before it is used as an index.
    if (i >= 1 && i <= WaypointCount && size_t(i) < WaypointComment.size()) Text1->setPlainText(WaypointComment[size_t(i)]);
  });
  connect(Command13, &QPushButton::clicked, this, [this] { Sort_Stops(); });

  Frame4 = new QWidget(Frame1);
  Option2[0] = new QRadioButton(ui(1395, "Register Driver"), Frame4);
  Option2[0]->setGeometry(4, 2, 256, 20);
  Option2[1] = new QRadioButton(ui(1401, "Driver and Status Information"), Frame4);
  Option2[1]->setGeometry(4, 24, 256, 20);
  Command8 = button(Frame4, 1397, "New ID");
  Command8->setGeometry(4, 50, 90, 24);
  Text5 = new QLineEdit(Frame4);
  Text5->setGeometry(100, 50, 80, 24);
  Command7 = button(Frame4, 1398, "Resquest Informations");
  Command7->setGeometry(4, 80, 256, 24);
  for (int i = 0; i < 2; ++i)
    connect(Option2[i], &QRadioButton::toggled, this, [this, i](bool on) {
      // A change of the radio pair toggles both buttons. Acting on the one switched on gives a
      // single new number.
      if (!on) return;
      // The mark is set by FMI_Show_Selected_Line() when it switches to this option itself. The
      // click on a line must then not propose a free number, re-sort the list or take the focus.
      if (i == 0 && registerMark_) {
        registerMark_ = false;
        return;
      }
      Text5->setText(FMI_Next_Free_Number(i == 0 ? 4 : 5));
      Text1->setFocus();
    });
  connect(Command8, &QPushButton::clicked, this, [this] {
    Text5->setText(FMI_Next_Free_Number(Option2[0]->isChecked() ? 4 : 5));
    Text1->clear();
    Text1->setFocus();
  });
  connect(Command7, &QPushButton::clicked, this, [this] { Request_Information(); });

  Frame5 = new QWidget(Frame1);
  const int checks[] = {1384, 1399, 1400, 1383, 1401};
  const char* checksEnglish[] = {"Stops", "Inbox and Outbox", "Active Navigation Route", "Quick Messages",
                                 "Driver and Status Information"};
  for (int i = 0; i < 5; ++i) {
    Check3[i] = new QCheckBox(ui(checks[i], checksEnglish[i]), Frame5);
    Check3[i]->setGeometry(4, 2 + 22 * i, 256, 20);
  }
  // The four field groups lie on the same rectangle, so at most one may be visible;
  // FMI_Show_Compose_Page() sees to that.
  for (QWidget* g : {Frame2, Frame3, Frame4, Frame5}) {
    g->setGeometry(0, 0, 262, 118);
    g->hide();
  }
  Command3 = button(Frame1, 1073, "Send");
  Command6 = button(Frame1, 616, "Close");
  Command14 = button(Frame1, 1164, "Search");
  Command14->setText(Command14->text() + QStringLiteral("..."));
  Command14->setToolTip(ui(1349, "Search addresses"));
  Command3->setIcon(Fmi_Picture(9));
  Command6->setIcon(Fmi_Picture(22));
  Command14->hide();
  Frame1->hide();

  connect(Command1, &QPushButton::clicked, this, &QWidget::close);
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
  connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
  connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
  connect(Command14, &QPushButton::clicked, this, [this] { Command14_Click(); });
  connect(Command9, &QPushButton::clicked, this, [this] { FMI_Delete_Selected_Lines(CurrentList); });
  connect(Command12, &QPushButton::clicked, this, [this] { FMI_Copy_Selected_Lines(CurrentList); });
  connect(Command10[0], &QPushButton::clicked, this, [this] { Mark_Selected_Lines(CurrentList, false); });
  connect(Command10[1], &QPushButton::clicked, this, [this] { Mark_Selected_Lines(CurrentList, true); });

  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  // A bold line counts as read after it has been shown for this one second; see
  // FMI_Show_Selected_Line() and Timer1_Timer().
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  SaveTimer = new QTimer(this);
  SaveTimer->setSingleShot(true);
  // Collects changes for a second before the files are rewritten, so a burst of packets costs one
  // write per list.
  SaveTimer->setInterval(1000);
  connect(SaveTimer, &QTimer::timeout, this, [this] { Save_Changed_Lists(); });
  TreeView1->setCurrentItem(root->child(0));
  FMI_Show_List(0, false);
}

// Gives the number of the list that an event came from, or -1 for an object that is not one of the
// six lists.
int tracker2_fmi::listOf(QObject* o) const {
  for (int i = 0; i < 6; ++i)
    if (ListView1[i] == o) return i;
  return -1;
}

// Handles the list keys before the tree widget sees them. Returning true swallows the key, so
// Enter toggles the read state and does not also activate the line or reach the dialog's buttons.
bool tracker2_fmi::eventFilter(QObject* watched, QEvent* e) {
  const int list = listOf(watched);
  if (list >= 0 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      FMI_Toggle_Selected_Lines(list);
      return true;
    }
    if (k->key() == Qt::Key_Delete) {
      FMI_Delete_Selected_Lines(list);
      return true;
    }
    if (ctrl && k->key() == Qt::Key_A) {
      ListView1[list]->selectAll();
      return true;
    }
    if (ctrl && k->key() == Qt::Key_C) {
      FMI_Copy_Selected_Lines(list);
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void tracker2_fmi::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // During construction a resize can arrive before the lists are loaded; the constructor arranges
  // the window itself at that stage.
  if (!loading_) FMI_Arrange_Window();
}

// Lays out the widgets from the window size and ComposeMode, so it must be called after each
// change of the mode. With a height of 600 the right side has 552 pixels: normally 276 for the
// list and the rest for the text, and in compose mode 216 for the list, 120 for the band and 212
// for the text, with a small gap.
void tracker2_fmi::FMI_Arrange_Window() {
  // A minimized, maximized or full screen size is not recorded, so the next window opens with the
  // last normal size.
  if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) && !loading_) {
    FmiWindowWidth = width() * 15;
    FmiWindowHeight = height() * 15;
  }
  const int cw = width(), ch = height();
  int x = 4;
  for (QPushButton* b : {Command2, Command5, Command4, Command12, Command11}) {
    b->setGeometry(x, 2, 70, 34);
    x += 72;
  }
  Command10[0]->setGeometry(x, 2, 70, 16);
  Command10[1]->setGeometry(x, 19, 70, 17);
  x += 72;
  Command9->setGeometry(x, 2, 70, 34);
  x += 72;
  Command1->setGeometry(x, 2, 70, 34);
  Frame6->setGeometry(0, 0, cw, 38);
  const int treeLeft = 4, treeTop = 42, treeWidth = 180, treeHeight = 150;
  TreeView1->setGeometry(treeLeft, treeTop, treeWidth, treeHeight);
  const int vehicleHeight = std::max(100, ch - treeTop - treeHeight - 10);
  ListView2->setGeometry(treeLeft, treeTop + treeHeight + 4, treeWidth, vehicleHeight);
  ListView2->setColumnWidth(0, treeWidth * 6 / 10);
  ListView2->setColumnWidth(1, std::max(10, treeWidth - treeWidth * 6 / 10 - 4));
  const int H = treeHeight + 4 + vehicleHeight;
  const int h = ComposeMode ? (H - 120) / 2 : H / 2;
  const int left = treeLeft + treeWidth + 4;
  const int width = std::max(360, cw - treeLeft - treeWidth - 10);
  for (int i = 0; i < 4; ++i) ListView1[i]->setGeometry(left, treeTop, width, h);
  // Drivers and statuses stand side by side in the place of one list. The right one takes the odd
  // pixel: a width of 423 gives 209, a gap of 4 and 210.
  const int half = (width - 4) / 2;
  ListView1[4]->setGeometry(left, treeTop, half, h);
  ListView1[5]->setGeometry(left + half + 4, treeTop, width - half - 4, h);
  const int bottom = treeTop + H;
  if (ComposeMode) {
    Frame1->setGeometry(left, treeTop + h, width, 120);
    Command3->setGeometry(266, 4, 90, 30);
    Command6->setGeometry(266, 38, 90, 30);
    Command14->setGeometry(266, 72, 90, 30);
    Frame1->show();
    const int top = treeTop + h + 120 + 4;
    Text1->setGeometry(left, top, width, std::max(50, bottom - top));
    // The text box serves as editor while composing and as viewer otherwise; its state is switched
    // here together with the layout.
    Text1->setReadOnly(false);
  } else {
    Frame1->hide();
    const int top = treeTop + h + 4;
    Text1->setGeometry(left, top, width, std::max(50, bottom - top));
    Text1->setReadOnly(true);
  }
}

// Lines.

void tracker2_fmi::setLineIcon(QTreeWidgetItem* item, int icon) {
  item->setData(fmicol::Eta, kIconRole, icon);
  item->setIcon(fmicol::Eta, icon >= 1 && icon <= kImages ? Fmi_Picture(icon) : QIcon());
}

int tracker2_fmi::lineIcon(const QTreeWidgetItem* item) const { return item->data(fmicol::Eta, kIconRole).toInt(); }
bool tracker2_fmi::lineBold(const QTreeWidgetItem* item) const { return item->data(fmicol::Eta, kBoldRole).toBool(); }

int tracker2_fmi::Line_Count(int list) const { return ListView1[list]->topLevelItemCount(); }
QTreeWidgetItem* tracker2_fmi::Line(int list, int row) const { return ListView1[list]->topLevelItem(row); }

// Makes an item that is not yet in a list. The caller adds it, and from then on the tree widget
// owns it. The bold state is left to the caller too, because it changes the unread counts.
QTreeWidgetItem* tracker2_fmi::newLine(int list, const QString& eta, std::int16_t icon, GpsSeconds date,
                                       const QString& strId, const QString& strMsgId, const QString& text,
                                       const QString& latitude, const QString& longitude) {
  auto* item = new FmiLine(list);
  // A number above the last picture, as a stored file may hold, becomes 11; zero and negative
  // numbers stay and show nothing.
  setLineIcon(item, icon > kImages ? 11 : icon);
  if (list >= 3 && !eta.isEmpty()) item->setText(fmicol::Eta, eta);
  item->setText(fmicol::Id, strId);
  item->setText(fmicol::MsgId, strMsgId);
  // Record_Of() turns this text back into seconds with Hex8_Value, so the two must keep the same
  // form.
  item->setText(fmicol::Time, fmi::Hex8(static_cast<std::uint32_t>(date)));
  item->setText(fmicol::Text, text);
  item->setText(fmicol::Date, fmi::Time_Text(date, UtcOffsetMinutes));
  // The name is looked up when the line is made, from the serial in the id column. It stays empty
  // when the server is not running or does not know the serial, and it is not stored in the file.
  item->setText(fmicol::Vehicle, vehicleNameBySerial(static_cast<std::uint32_t>(vb::Val(strId))));
  if (list == 3) {
    item->setText(fmicol::Latitude, latitude);
    item->setText(fmicol::Longitude, longitude);
  }
  return item;
}

void tracker2_fmi::sortList(int list) {
  ListView1[list]->sortItems(sortColumn_[list], descending_[list] ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Adds one line, and returns null when the list number is wrong or the list is full; callers that
// confirm a message to the navigator depend on that answer. With singleLine the new line becomes
// the only selected one, is scrolled into view and a beep sounds.
QTreeWidgetItem* tracker2_fmi::FMI_Add_Line_to_ListView(int list, bool sorted, const QString& eta, std::int16_t icon,
                                                        int bold, GpsSeconds date, const QString& strId,
                                                        const QString& strMsgId, const QString& text,
                                                        const QString& latitude, const QString& longitude,
                                                        bool singleLine) {
  if (list < 0 || list > 5 || Line_Count(list) > kMaxLines) return nullptr;
  QTreeWidget* v = ListView1[list];
  QTreeWidgetItem* item = newLine(list, eta, icon, date, strId, strMsgId, text, latitude, longitude);
  // Without this, selecting the arriving line would run itemClick, which switches CurrentList,
  // replaces the text being written and starts the read timer.
  quiet_ = true;
  v->addTopLevelItem(item);
  if (bold == 1) FMI_Set_Line_Bold(list, item, true, false);
  if (singleLine) {
    v->clearSelection();
    v->setCurrentItem(item);
    item->setSelected(true);
  }
  // A sorted add goes back to the list's default column but keeps the direction the user last
  // chose.
  if (sorted) {
    sortColumn_[list] = list >= 4 ? fmicol::Eta : fmicol::Time;
    sortList(list);
  }
  quiet_ = false;
  if (singleLine) {
    QApplication::beep();
    v->scrollToItem(item);
  }
  changed(list);
  return item;
}

// Loads many records in one step, sorting once at the end, which is much cheaper than adding them
// one at a time. Rows beyond the room left in the list are dropped from the end of the input.
void tracker2_fmi::Add_Lines(int list, const std::vector<fmi::Record>& rows) {
  if (list < 0 || list > 5 || rows.empty()) return;
  QList<QTreeWidgetItem*> items;
  // Matches the limit in FMI_Add_Line_to_ListView(): an empty list has room for 3001 lines, a list
  // with 3001 lines for none.
  const int room = std::max(0, kMaxLines + 1 - Line_Count(list));
  for (const fmi::Record& r : rows) {
    if (items.size() >= room) break;
    QTreeWidgetItem* item = newLine(list, r.eta, r.icon, r.time, r.id, r.msgid, r.text, r.latitude, r.longitude);
    items.push_back(item);
  }
  quiet_ = true;
  ListView1[list]->addTopLevelItems(items);
  // Items were made from the rows in order without gaps, so items[i] belongs to rows[i]. This
  // holds until the sort, which is why the bold marks are set before it.
  for (int i = 0; i < items.size(); ++i)
    if (rows[size_t(i)].bold == 1) FMI_Set_Line_Bold(list, items[i], true, false);
  sortColumn_[list] = list >= 4 ? fmicol::Eta : fmicol::Time;
  sortList(list);
  quiet_ = false;
  changed(list);
}

// Changes the read state of a line, where bold means unread. All changes of that state must go
// through here, because it also keeps unread_, the folder caption and the dirty mark in step.
void tracker2_fmi::FMI_Set_Line_Bold(int list, QTreeWidgetItem* item, bool bold, bool repaint) {
  // A line that already has the wanted state is left alone; otherwise it would be counted twice in
  // unread_.
  if (!item || lineBold(item) == bold) return;
  item->setData(fmicol::Eta, kBoldRole, bold);
  QFont f = ListView1[list]->font();
  f.setBold(bold);
  for (int c = 0; c < ListView1[list]->columnCount(); ++c) item->setFont(c, f);
  unread_[list] = std::max(0, unread_[list] + (bold ? 1 : -1));
  if (repaint) ListView1[list]->viewport()->update();
  updateFolderCaption(list);
  changed(list);
}

QString tracker2_fmi::Folder_Caption(int folder) const {
  QTreeWidgetItem* root = TreeView1->topLevelItem(0);
  return root && root->child(folder) ? root->child(folder)->text(0) : QString();
}

bool tracker2_fmi::Folder_Bold(int folder) const {
  QTreeWidgetItem* root = TreeView1->topLevelItem(0);
  return root && root->child(folder) && root->child(folder)->font(0).bold();
}

void tracker2_fmi::updateFolderCaption(int list) {
  const int folder = folderOf(list);
  // Two unread drivers and one unread status show as "Drivers (3)", since both lists belong to
  // that folder.
  const int count = folder == 4 ? unread_[4] + unread_[5] : unread_[folder];
  QTreeWidgetItem* node = TreeView1->topLevelItem(0)->child(folder);
  const QString text = ui(kFolderTexts[folder], kFolderEnglish[folder]);
  QFont f = TreeView1->font();
  f.setBold(count > 0);
  node->setFont(0, f);
  node->setText(0, count > 0 ? text + QStringLiteral(" (") + QString::number(count) + QStringLiteral(")") : text);
}

// Compares values and not texts, so 7 finds the entry "007". The first match in the present list
// order wins, and an empty text means that there is no such entry.
QString tracker2_fmi::FMI_Find_Text_by_Number(int list, std::int64_t number) const {
  for (int i = 0; i < Line_Count(list); ++i)
    if (vb::Val(Line(list, i)->text(fmicol::Eta)) == double(number)) return Line(list, i)->text(fmicol::Text);
  return {};
}

// The list number here is a folder number, 0 to 4. The status list has no folder of its own and
// appears together with list 4.
void tracker2_fmi::FMI_Show_List(int list, bool selectFirst) {
  if (list < 0 || list > 4) return;
  CurrentList = list;
  for (int i = 0; i < 6; ++i) ListView1[i]->setVisible(i == list || (list == 4 && i == 5));
  if (selectFirst && Line_Count(list) > 0) {
    QTreeWidget* v = ListView1[list];
    // Keeps the selection from running the click handler; the line is shown by the direct call
    // further down, when the selection is complete.
    quiet_ = true;
    v->clearSelection();
    v->setCurrentItem(Line(list, 0));
    Line(list, 0)->setSelected(true);
    quiet_ = false;
    v->scrollToItem(Line(list, 0));
    FMI_Show_Selected_Line(list);
  }
}

void tracker2_fmi::itemClick(int list) {
  // The buttons for deleting, copying and marking work on CurrentList. This is the place where it
  // can become 5, after a click in the status list.
  CurrentList = list;
  FMI_Show_Selected_Line(list);
}

// Puts the text of the first selected line into the text box, and while composing also fills the
// fields of the page that fits the list. An unread line starts the timer that marks it as read.
void tracker2_fmi::FMI_Show_Selected_Line(int list) {
  QTreeWidget* v = ListView1[list];
  const QList<QTreeWidgetItem*> selected = v->selectedItems();
  if (Line_Count(list) == 0 || selected.isEmpty()) return;
  // The first selected line in list order.
  QTreeWidgetItem* item = nullptr;
  for (int i = 0; i < Line_Count(list) && !item; ++i)
    if (Line(list, i)->isSelected()) item = Line(list, i);
  // Leaving a line before its second is over cancels its mark, so a line passed over quickly stays
  // unread.
  Timer1->stop();
  TimerList = -1;
  Text1->setPlainText(item->text(fmicol::Text));
  if (ComposeMode != 0) {
    Text1->setReadOnly(false);
    Text1->selectAll();
    if (list == 3) {
      FMI_Show_Stop_Position();
    } else if (list == 4) {
      // The mark is set only when the option will really change. Without a change no signal comes
      // to use it up, and it is cleared again below in any case.
      if (!Option2[0]->isChecked()) registerMark_ = true;
      Option2[0]->setChecked(true);
      registerMark_ = false;
      Text5->setText(item->text(fmicol::Eta));
    } else if (list == 5) {
      // The switch to this option runs the toggle handler, which puts a free number into Text5.
      // The number of the clicked line must therefore be written after it.
      Option2[1]->setChecked(true);
      Text5->setText(item->text(fmicol::Eta));
    }
  } else {
    Text1->setReadOnly(true);
  }
  if (lineBold(item)) {
    TimerList = list;
    Timer1->start();
  }
}

void tracker2_fmi::Timer1_Timer() {
  Timer1->stop();
  const int list = TimerList;
  TimerList = -1;
  if (list < 0) return;
  QTreeWidgetItem* item = ListView1[list]->currentItem();
  // The selection may have changed since the timer was started, so the line has to be current,
  // selected and still unread. The current item is looked up anew, as a pointer kept from the
  // start could belong to a deleted line.
  if (item && item->isSelected() && lineBold(item)) FMI_Set_Line_Bold(list, item, false, true);
}

void tracker2_fmi::Sort_By_Column(int list, int column) {
  sortColumn_[list] = column;
  // Each click on a header reverses the direction, also when it goes to another column.
  descending_[list] = !descending_[list];
  sortList(list);
}

// The first selected line in list order decides for the whole selection: if it is unread, all
// selected lines become read, and the other way round.
void tracker2_fmi::FMI_Toggle_Selected_Lines(int list) {
  QTreeWidgetItem* first = nullptr;
  for (int i = 0; i < Line_Count(list) && !first; ++i)
    if (Line(list, i)->isSelected()) first = Line(list, i);
  if (!first) return;
  const bool bold = !lineBold(first);
  for (QTreeWidgetItem* item : ListView1[list]->selectedItems()) FMI_Set_Line_Bold(list, item, bold, false);
  ListView1[list]->viewport()->update();
}

void tracker2_fmi::Mark_Selected_Lines(int list, bool bold) {
  for (QTreeWidgetItem* item : ListView1[list]->selectedItems()) FMI_Set_Line_Bold(list, item, bold, false);
  ListView1[list]->viewport()->update();
}

void tracker2_fmi::FMI_Delete_Selected_Lines(int list) {
  QTreeWidget* v = ListView1[list];
  if (Line_Count(list) == 0 || v->selectedItems().isEmpty()) return;
  int lowest = -1;
  quiet_ = true;
  // Goes from the bottom up so that removing a row does not shift the rows still to be visited. At
  // the end, lowest is the topmost row removed.
  for (int i = Line_Count(list) - 1; i >= 0; --i) {
    QTreeWidgetItem* item = Line(list, i);
    if (!item->isSelected()) continue;
    // Takes an unread line out of the unread count before the item is gone.
    FMI_Set_Line_Bold(list, item, false, false);
    // The read timer was started for this line; without stopping it, it could mark the line
    // selected next.
    if (TimerList == list && v->currentItem() == item) {
      Timer1->stop();
      TimerList = -1;
    }
    delete v->takeTopLevelItem(i);
    lowest = i;
  }
  quiet_ = false;
  changed(list);
  if (Line_Count(list) == 0) {
    Text1->clear();
    return;
  }
  // Selects the line that moved up into the gap. Removing rows 1 and 3 of five leaves three and
  // selects row 1; removing the last row, 4, selects row 3.
  const int row = std::min(lowest, Line_Count(list) - 1);
  quiet_ = true;
  v->clearSelection();
  v->setCurrentItem(Line(list, row));
  Line(list, row)->setSelected(true);
  quiet_ = false;
  v->scrollToItem(Line(list, row));
  FMI_Show_Selected_Line(CurrentList);
}

// Writes one text line per selected line, in list order, with the fields divided by bars and with
// the coordinates added for stops. The clipboard is emptied even when no line is selected.
void tracker2_fmi::FMI_Copy_Selected_Lines(int list) {
  QString text;
  for (int i = 0; i < Line_Count(list); ++i) {
    const QTreeWidgetItem* item = Line(list, i);
    if (!item->isSelected()) continue;
    text += item->text(fmicol::Id) + u'|' + item->text(fmicol::Date) + u'|' + item->text(fmicol::Text);
    if (list == 3) text += u'|' + item->text(fmicol::Latitude) + u'|' + item->text(fmicol::Longitude);
    text += QStringLiteral("\r\n");
  }
  QClipboard* c = QGuiApplication::clipboard();
  c->clear();
  if (!text.isEmpty()) c->setText(text);
}

// Besides finding the number it sorts the list by entry number with the largest on top, so calling
// it changes what the user sees. Lines whose number text cannot be read do not count as used.
QString tracker2_fmi::FMI_Next_Free_Number(int list) {
  std::vector<std::int64_t> numbers;
  numbers.reserve(size_t(Line_Count(list)));
  for (int i = 0; i < Line_Count(list); ++i)
    if (std::int64_t n = 0; fmi::Entry_Number(Line(list, i)->text(fmicol::Eta), n)) numbers.push_back(n);
  if (!numbers.empty()) {
    sortColumn_[list] = fmicol::Eta;
    descending_[list] = true;
    sortList(list);
  }
  return fmi::Next_Free_Number(std::move(numbers));
}

// Returns true when the action must stop: no vehicle is listed and the user has been told so.
// Callers leave at once on true.
bool tracker2_fmi::FMI_Check_Vehicles_Listed() {
  if (ListView2->topLevelItemCount() > 0) return false;
  Show_Message(137, QString());
  return true;
}

// Has the same sense as the check above: true means that no vehicle is ticked, a message was shown
// and the caller must stop.
bool tracker2_fmi::FMI_Check_Vehicle_Chosen() {
  for (int i = 0; i < ListView2->topLevelItemCount(); ++i)
    if (ListView2->topLevelItem(i)->checkState(0) == Qt::Checked) return false;
  Show_Message(138, QString());
  return true;
}

// The reverse of newLine(): it collects the store record from the columns and roles of a line. The
// formatted date and the vehicle name are left out because they are made anew on loading.
fmi::Record tracker2_fmi::Record_Of(const QTreeWidgetItem* item) const {
  fmi::Record r;
  r.eta = item->text(fmicol::Eta);
  r.icon = static_cast<std::int16_t>(lineIcon(item));
  r.id = item->text(fmicol::Id);
  r.msgid = item->text(fmicol::MsgId);
  r.bold = lineBold(item) ? 1 : 0;
  r.time = static_cast<GpsSeconds>(fmi::Hex8_Value(item->text(fmicol::Time)));
  r.text = item->text(fmicol::Text);
  r.latitude = item->text(fmicol::Latitude);
  r.longitude = item->text(fmicol::Longitude);
  return r;
}

std::vector<fmi::Record> tracker2_fmi::Records(int list) const {
  std::vector<fmi::Record> rows;
  rows.reserve(size_t(Line_Count(list)));
  for (int i = 0; i < Line_Count(list); ++i) rows.push_back(Record_Of(Line(list, i)));
  return rows;
}

// The store.

void tracker2_fmi::changed(int list) {
  if (loading_ || unloaded_) return;
  dirty_[list] = true;
  // A running timer is not restarted, so steady traffic cannot put the saving off: the write comes
  // about a second after the first change.
  if (SaveTimer && !SaveTimer->isActive()) SaveTimer->start();
}

void tracker2_fmi::Write_FMI_Files(int list) {
  QString error;
  // A failed write is reported in the tracker log and not in a dialog, as it may happen from the
  // timer while nobody is working with the window.
  if (!fmi::Write_File(list, Records(list), fmi::kStoreRows, &error) && !error.isEmpty())
    Write_Tracker_Log(QStringLiteral("Fleet store: ") + error);
  dirty_[list] = false;
}

void tracker2_fmi::Save_Changed_Lists() {
  for (int list = 0; list < fmi::kStoreLists; ++list)
    if (dirty_[list]) Write_FMI_Files(list);
}

// The vehicle list.

bool tracker2_fmi::FMI_Add_Vehicle_to_ListView(std::int16_t icon, const QString& name, std::uint32_t serial,
                                               std::int16_t key, const QString& pnd, const QString& version,
                                               const QString& unitId, const QString& unicode,
                                               const QString& protocols) {
  // A key stands for one vehicle and is listed once. A second report leaves the existing row as it
  // is, with its tick, and returns false.
  for (int i = 0; i < ListView2->topLevelItemCount(); ++i)
    if (ListView2->topLevelItem(i)->data(0, kKeyRole).toInt() == key) return false;
  auto* item = new QTreeWidgetItem(QStringList{name, QString::number(serial), pnd, version, unitId, unicode, protocols});
  item->setData(0, kKeyRole, int(key));
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  // Without an explicit check state the row would have no box, and tickedVehicles() could never
  // find it.
  item->setCheckState(0, Qt::Unchecked);
  if (icon >= 1 && icon <= render::SymbolCount) item->setIcon(0, QIcon(QPixmap::fromImage(render::Symbol_Picture(icon, 16))));
  ListView2->addTopLevelItem(item);
  return true;
}

// Lists a vehicle once its navigator has described itself. Data that cannot be decoded means there
// is no usable navigator, so a row for that serial is removed.
void tracker2_fmi::FMI_Register_PND_Info(const QByteArray& data, std::uint32_t serial, const QString& name,
                                         std::int16_t key, std::int16_t icon) {
  fmi::NavigatorInfo info;
  if (!fmi::Decode_Navigator_Info(data, info)) {
    FMI_Delete_Vehicle(serial);
    return;
  }
  FMI_Add_Vehicle_to_ListView(icon, name, serial, key, QString::number(info.productId), fmi::Version_Text(info.version),
                              QString::number(info.unitId), info.unicode ? ui(1129, "Yes") : ui(1130, "No"),
                              fmi::Protocols_Text(info));
}

void tracker2_fmi::FMI_Delete_Vehicle(std::uint32_t serial) {
  for (int i = 0; i < ListView2->topLevelItemCount(); ++i)
    if (vb::Val(ListView2->topLevelItem(i)->text(1)) == double(serial)) {
      delete ListView2->takeTopLevelItem(i);
      return;
    }
}

// Drops the rows whose vehicle has no usable socket any more. It runs from the last row to the
// first so that removal does not skip any.
void tracker2_fmi::FMI_Update_Vehicles() {
  for (int i = ListView2->topLevelItemCount() - 1; i >= 0; --i) {
    std::uint32_t serial = 0;
    const auto key = static_cast<std::int16_t>(ListView2->topLevelItem(i)->data(0, kKeyRole).toInt());
    if (Find_VehicleSocket_by_Index(key, serial) == 0) delete ListView2->takeTopLevelItem(i);
  }
}

// The protocol.

bool tracker2_fmi::send(std::int32_t socket, QByteArray frame) {
  // Socket 0 would be the serial port: a vehicle without a connection gets nothing.
  if (socket == 0 || frame.isEmpty()) return false;
  return Send_Tracker_Frame(socket, frame, true);
}

// Applies a receipt to the lines it belongs to, found by the message id. With a serial, the line
// must also be of that vehicle; with null, the lines of all vehicles match. The search goes on
// after a match, and no match changes nothing.
void tracker2_fmi::setLineIconById(int list, const QString& idText, const QString* serial, int icon, bool bold) {
  for (int i = 0; i < Line_Count(list); ++i) {
    QTreeWidgetItem* item = Line(list, i);
    if (item->text(fmicol::MsgId) != idText || (serial && item->text(fmicol::Id) != *serial)) continue;
    setLineIcon(item, icon);
    FMI_Set_Line_Bold(list, item, bold, false);
    changed(list);
  }
  ListView1[list]->viewport()->update();
}

// Updates the lines with this entry number, or adds one when there is none, so a driver or status
// sent to several vehicles keeps one line that carries the serial of the last. The line becomes
// unread either way.
void tracker2_fmi::upsertNumberedLine(int list, std::int64_t number, int icon, GpsSeconds time, std::uint32_t serial,
                                      const QString& text) {
  bool matched = false;
  for (int i = 0; i < Line_Count(list); ++i) {
    QTreeWidgetItem* item = Line(list, i);
    if (vb::Val(item->text(fmicol::Eta)) != double(number)) continue;
    matched = true;
    setLineIcon(item, icon);
    item->setText(fmicol::Id, QString::number(serial));
    item->setText(fmicol::Time, fmi::Hex8(static_cast<std::uint32_t>(time)));
    item->setText(fmicol::Text, text);
    item->setText(fmicol::Date, fmi::Time_Text(time, UtcOffsetMinutes));
    FMI_Set_Line_Bold(list, item, true, false);
    changed(list);
  }
  if (!matched)
    FMI_Add_Line_to_ListView(list, true, number < 0 ? QString::number(number) : QStringLiteral("%1").arg(number, 3, 10, QChar('0')),
                             static_cast<std::int16_t>(icon), 1, time, QString::number(serial), QString::number(number),
                             text, {}, {}, true);
}

// Turns a decoded packet into changes of the lists and answers those that expect a receipt.
// Receipts to our own messages change a line's picture, while news from the navigator adds an
// unread inbox line or updates a stop or driver. Data that does not decode is ignored without an
// answer.
void tracker2_fmi::FMI_Parse_Packet(const QByteArray& data, std::int32_t socket, std::uint32_t serial) {
  fmi::Received p;
  if (!fmi::Decode_Packet(data, p)) return;
  const QString who = QString::number(serial);
  switch (p.id) {
    case fmi::AckReceipt:
      // The number picks the picture: 1 gives 13, 2 gives 14 and other values 12. The line becomes
      // unread to draw attention to the answer.
      setLineIconById(1, p.idText, &who, p.number == 1 ? 13 : p.number == 2 ? 14 : 12, true);
      return;
    case fmi::ClientText:
      // The navigator is told the text arrived only when a line holds it.
      if (FMI_Add_Line_to_ListView(0, true, {}, 11, 1, static_cast<GpsSeconds>(p.time), who, fmi::Hex8(p.value), p.text,
                                   {}, {}, true))
        send(socket, fmi::Id_Receipt(fmi::ClientTextReceipt, p.value));
      return;
    case fmi::OpenTextReceipt:
      // The outbox line was added with picture 10 when it was sent; the receipt turns it into 11.
      setLineIconById(1, p.idText, &who, 11, false);
      return;
    case fmi::TextStatus: {
      // Picture 12 is the one state that marks the line as unread. An unknown status leaves the
      // line without a picture.
      const int image = p.number == 0 ? 11 : p.number == 1 ? 12 : p.number == 2 ? 10 : 0;
      setLineIconById(1, p.idText, &who, image, image == 12);
      return;
    }
    case fmi::QuickMessageReceipt:
      setLineIconById(2, fmi::Hex8(p.value), &who, p.number ? 11 : 10, false);
      return;
    case fmi::StopsSorted:
      FMI_Add_Line_to_ListView(0, true, {}, 7, 1, Now(), who, QStringLiteral("0"), ui(1418, "Stops sorted"), {}, {}, true);
      return;
    case fmi::EtaData: {
      if (Line_Count(3) > 0) {
        const double lat = fmi::Semicircles_To_Degrees(p.latitude), lon = fmi::Semicircles_To_Degrees(p.longitude);
        for (int i = 0; i < Line_Count(3); ++i) {
          QTreeWidgetItem* item = Line(3, i);
          // Only a stop in state 18, which status 100 sets below, takes an arrival text, and only
          // when it belongs to the reporting vehicle.
          if (lineIcon(item) != 18 || item->text(fmicol::Id) != who) continue;
          // The line is matched by position, since this branch compares no stop id. A distance of
          // 10 or more from the reported destination means that it is another stop.
          const double d = Sphere_Distance(lon, lat, vb::Val(item->text(fmicol::Longitude)), vb::Val(item->text(fmicol::Latitude)));
          if (d >= 10) continue;
          ListView1[3]->setColumnWidth(fmicol::Eta, 150);
          // Guards the division below: a unit factor of zero or less counts as 1.
          const double factor = LengthUnitFactor > 0 ? LengthUnitFactor : 1;
          item->setText(fmicol::Eta, vb::Format(p.number / factor, QStringLiteral("0.00")) + LengthUnitName + u'/' +
                                         fmi::Clock_Text(static_cast<GpsSeconds>(p.time), UtcOffsetMinutes));
          FMI_Set_Line_Bold(3, item, true, false);
          changed(3);
        }
      }
      // The receipt goes out whether or not a stop matched.
      send(socket, fmi::Id_Receipt(fmi::EtaReceipt, p.value));
      return;
    }
    case fmi::StopStatus: {
      const QString id = fmi::Hex8(p.value);
      for (int i = 0; i < Line_Count(3); ++i) {
        QTreeWidgetItem* item = Line(3, i);
        if (item->text(fmicol::MsgId) != id || item->text(fmicol::Id) != who) continue;
        int image = 0;
        switch (p.number) {
          case 100: image = 18; break;
          case 101: image = 19; item->setText(fmicol::Eta, ui(1403, "Arrived")); break;
          case 102: image = 15; break;
          case 103:
            // This status means different things by the line's present state. From 18 it counts as
            // an arrival and gives 19, and from another state it gives 17; so a stop that gets it
            // twice goes from 18 to 19 and then to 17.
            if (lineIcon(item) == 18) {
              image = 19;
              item->setText(fmicol::Eta, ui(1403, "Arrived"));
            } else {
              image = 17;
            }
            break;
          case 104: image = 16; break;
          default: image = 0;
        }
        setLineIcon(item, image);
        // A stop is marked unread in all states except 15.
        FMI_Set_Line_Bold(3, item, image != 15, false);
        changed(3);
      }
      send(socket, fmi::Id_Receipt(fmi::StopStatusReceipt, p.value));
      return;
    }
    case fmi::DriverStatusItemReceipt:
    case fmi::DriverIdReceipt:
      // One line per entry number, shared by every vehicle it was sent to.
      setLineIconById(p.id == fmi::DriverIdReceipt ? 4 : 5, QString::number(p.value), nullptr, p.number ? 7 : 20, false);
      return;
    case fmi::DriverIdUpdate: {
      // Read once, so that the driver line and the inbox line carry the same time.
      const GpsSeconds now = Now();
      upsertNumberedLine(4, p.value, 7, now, serial, p.text);
      FMI_Add_Line_to_ListView(0, true, {}, 7, 1, now, who, QStringLiteral("0"), ui(1409, "Driver") + QStringLiteral(": ") + p.text,
                               {}, {}, true);
      send(socket, fmi::Driver_Receipt(fmi::DriverIdReceipt, p.value));
      return;
    }
    case fmi::DriverStatusUpdate: {
      const GpsSeconds now = Now();
      // Two numbers are in play: p.number is the entry in the status list, while p.value
      // identifies the update and goes back in the receipt. A number that is missing from the list
      // is shown as unknown.
      QString status = FMI_Find_Text_by_Number(5, p.number);
      if (status.isEmpty()) status = ui(1093, "Unknown");
      FMI_Add_Line_to_ListView(0, true, {}, 7, 1, now, who, fmi::Hex8(p.value),
                               ui(1402, "New Status") + QStringLiteral(": ") + status, {}, {}, true);
      send(socket, fmi::Driver_Receipt(fmi::DriverStatusReceipt, p.value));
      return;
    }
    default:
      return;
  }
}

// Sending.

std::vector<tracker2_fmi::Target> tracker2_fmi::tickedVehicles() {
  std::vector<Target> out;
  for (int i = 0; i < ListView2->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = ListView2->topLevelItem(i);
    if (item->checkState(0) != Qt::Checked) continue;
    std::uint32_t serial = 0;
    const std::int32_t socket = Find_VehicleSocket_by_Index(static_cast<std::int16_t>(item->data(0, kKeyRole).toInt()), serial);
    out.push_back({socket, serial});
  }
  return out;
}

namespace {
// Tests whether the fixed bytes of a packet and the encoded text fit into one frame. The encoded
// size is counted and not the characters, as the two can differ.
bool textFits(int headBytes, const QString& text) { return headBytes + fmi::Text_Bytes(text).size() <= fmi::kMaxData; }
}  // namespace

// Sends the text to the ticked vehicles as one of the four kinds and adds a line for each frame
// that went out. The length is checked before the loop, so a text that is too long goes to nobody.
void tracker2_fmi::FMI_Send_Message_Action() {
  if (ListView2->topLevelItemCount() == 0) return;
  int kind = 0;
  for (int i = 3; i >= 0; --i)
    if (Option1[i]->isChecked()) kind = i;
  const QString text = Text1->toPlainText();
  // The fixed part depends on the kind: 6 bytes for a quick message and 26 for the text messages,
  // which leaves these less room for text.
  if (!textFits(kind == 3 ? 6 : 26, text)) {
    Show_Message(7, QString());
    return;
  }
  for (const Target& t : tickedVehicles()) {
    if (t.socket == 0) continue;
    if (kind == 3) {
      const fmi::Built b = fmi::Quick_Message(text, Now());
      if (send(t.socket, b.frame))
        FMI_Add_Line_to_ListView(2, true, {}, 10, 0, Now(), QString::number(t.serial), b.idText, text, {}, {}, true);
    } else {
      const fmi::Built b = fmi::Text_Message(kind, Check1->isChecked() ? 1 : 0, text, Now(), Random());
      // The line keeps the id text and the time of the packet itself. The receipts find the line
      // by that id, so it must not be made anew here.
      if (send(t.socket, b.frame))
        FMI_Add_Line_to_ListView(1, true, {}, 10, 0, b.time, QString::number(t.serial), b.idText, text, {}, {}, true);
    }
  }
  FMI_Show_List(kind == 3 ? 2 : 1, true);
}

void tracker2_fmi::FMI_Send_Stop_Action() {
  if (ListView2->topLevelItemCount() == 0) return;
  if (Text2->text().isEmpty() || Text3->text().isEmpty()) {
    Show_Message(136, QString());
    return;
  }
  double lat = 0, lon = 0;
  // The ranges are checked on the coordinates as entered: latitude up to and including 90,
  // longitude below 180.
  if (!Parse_Coordinates(Text4->text(), Text2->text(), Text3->text(), lat, lon) || std::fabs(lat) > 90 ||
      std::fabs(lon) >= 180) {
    Show_Message(7, QString());
    return;
  }
  // Stops are sent and stored in datum 217, while the fields show the user's datum.
  // FMI_Show_Stop_Position() converts the other way for display.
  if (CurrentDatum != 217) qlrlib::ConvDatum(&lat, &lon, CurrentDatum, 217);
  const QString text = Text1->toPlainText();
  if (!textFits(18, text)) {
    Show_Message(7, QString());
    return;
  }
  for (const Target& t : tickedVehicles()) {
    if (t.socket == 0) continue;
    const fmi::Built b = fmi::Stop_Packet(lat, lon, text, Now());
    if (send(t.socket, b.frame))
      FMI_Add_Line_to_ListView(3, true, {}, 16, 0, b.time, QString::number(t.serial), b.idText, text, vb::Str(lat, 15),
                               vb::Str(lon, 15), true);
  }
  FMI_Show_List(3, true);
}

// Saves the driver or status entry, and sends it when vehicles are listed. With an empty vehicle
// list the entry is stored alone, with serial 0 and picture 7. With listed vehicles at least one
// must be ticked, or nothing is saved.
void tracker2_fmi::FMI_Register_Driver_Action() {
  std::int32_t number = 0;
  // An entry number must be a whole number in the 32 bit range and not 0.
  if (Text5->text().isEmpty() || !vb::CLng(vb::Val(Text5->text()), number) || number == 0) {
    Show_Message(7, QString());
    return;
  }
  const int list = Option2[0]->isChecked() ? 4 : 5;
  const QString text = Text1->toPlainText();
  if (!textFits(list == 4 ? 10 : 6, text)) {
    Show_Message(7, QString());
    return;
  }
  GpsSeconds time = Now();
  if (ListView2->topLevelItemCount() > 0) {
    if (FMI_Check_Vehicle_Chosen()) return;
    for (const Target& t : tickedVehicles()) {
      if (t.socket == 0) continue;
      bool sent = false;
      if (list == 4) {
        const fmi::Built b = fmi::Driver_Id(static_cast<std::uint32_t>(number), text, Now());
        // A driver's line takes the time of the packet; a status item has none, so the time read
        // above stays.
        time = b.time;
        sent = send(t.socket, b.frame);
      } else {
        sent = send(t.socket, fmi::Driver_Status_Item(static_cast<std::uint32_t>(number), text).frame);
      }
      // Picture 20 stands until the receipt arrives, which changes it to 7 when the navigator
      // accepted the entry.
      if (sent) upsertNumberedLine(list, number, 20, time, t.serial, text);
    }
  } else {
    upsertNumberedLine(list, number, 7, time, 0, text);
  }
  FMI_Show_List(4, false);
  // The number just used is now in the list, so the field moves on to the next free one and a
  // second press of Send does not overwrite the entry.
  Text5->setText(FMI_Next_Free_Number(list));
}

void tracker2_fmi::FMI_Delete_Data_Action() {
  if (ListView2->topLevelItemCount() == 0) return;
  // One check box may stand for several kinds of data: the fourth box sends two deletions, kinds 3
  // and 4.
  struct Box {
    int check;
    std::vector<std::uint32_t> kinds;
    int text;
    const char* english;
  };
  const Box boxes[] = {{0, {0}, 1384, "Stops"},
                       {1, {1}, 1399, "Inbox and Outbox"},
                       {2, {2}, 1400, "Active Navigation Route"},
                       {3, {3, 4}, 1383, "Quick Messages"},
                       {4, {6}, 1401, "Driver and Status Information"}};
  for (const Target& t : tickedVehicles()) {
    if (t.socket == 0) continue;
    QString line = ui(143, "Delete") + QStringLiteral(": ");
    bool ok = true;
    for (const Box& b : boxes) {
      if (!Check3[b.check]->isChecked()) continue;
      // The send stands on the left of the && so that the remaining deletions still go out after
      // one has failed. With the order reversed, the first failure would skip them.
      for (std::uint32_t kind : b.kinds) ok = send(t.socket, fmi::Data_Deletion(kind)) && ok;
      line += QStringLiteral("\r\n") + ui(b.text, b.english) + QStringLiteral("; ");
    }
    // The outbox line is written when all frames to the vehicle were sent. Its id "0" is a filler,
    // as a deletion is not matched by id.
    if (ok) FMI_Add_Line_to_ListView(1, true, {}, 22, 1, Now(), QString::number(t.serial), QStringLiteral("0"), line, {}, {}, true);
  }
  FMI_Show_List(1, true);
}

void tracker2_fmi::Request_Information() {
  if (ListView2->topLevelItemCount() == 0 || FMI_Check_Vehicle_Chosen()) return;
  for (const Target& t : tickedVehicles()) {
    // A ticked vehicle without a connection needs no test here: send() refuses socket 0.
    send(t.socket, fmi::Frame(fmi::DriverStatusRequest));
    send(t.socket, fmi::Frame(fmi::DriverIdRequest));
  }
}

void tracker2_fmi::Sort_Stops() {
  if (ListView2->topLevelItemCount() == 0 || FMI_Check_Vehicle_Chosen()) return;
  for (const Target& t : tickedVehicles()) send(t.socket, fmi::Frame(fmi::SortStops));
}

// Takes a place picked elsewhere into the stop page. It is ignored in the other modes, where it
// would overwrite a message that is being written. The coordinates arrive in datum 217 and are
// shown in the user's datum.
void tracker2_fmi::FMI_Show_Coordinates(const QString& place, double longitude, double latitude) {
  if (ComposeMode != 2) return;
  if (CurrentDatum != 217) qlrlib::ConvDatum(&latitude, &longitude, 217, CurrentDatum);
  Text1->setPlainText(place);
  QString mode = QStringLiteral("2"), zone, lonText, latText;
  Format_Coordinates(longitude, latitude, mode, zone, lonText, latText);
  Text4->setText(zone);
  Text2->setText(latText);
  Text3->setText(lonText);
}

// The compose band.

namespace {
// Has to run after FMI_Arrange_Window(), which can still change the read-only state, and after the
// list is shown, since a selected line may put its own text into the box.
void readyText(QTextEdit* t, bool empty) {
  if (empty) t->clear();
  t->setReadOnly(false);
  t->selectAll();
  t->setFocus();
}
}  // namespace

void tracker2_fmi::FMI_Compose_Message() {
  // The mode is set first, because both the page and the layout are chosen from it.
  ComposeMode = 1;
  FMI_Show_Compose_Page();
  FMI_Arrange_Window();
  readyText(Text1, true);
}

void tracker2_fmi::FMI_Compose_Stop() {
  ComposeMode = 2;
  FMI_Arrange_Window();
  TreeView1->setCurrentItem(TreeView1->topLevelItem(0)->child(3));
  FMI_Show_List(3, false);
  FMI_Show_Compose_Page();
  // Fills the fields from the stop selected in the list, if there is one; the text box is then
  // emptied for a new stop text.
  FMI_Show_Stop_Position();
  readyText(Text1, true);
}

void tracker2_fmi::FMI_Compose_Driver() {
  ComposeMode = 3;
  FMI_Arrange_Window();
  TreeView1->setCurrentItem(TreeView1->topLevelItem(0)->child(4));
  FMI_Show_List(4, false);
  FMI_Show_Compose_Page();
  Text5->setText(FMI_Next_Free_Number(4));
  readyText(Text1, true);
}

void tracker2_fmi::FMI_Compose_Deletion() {
  ComposeMode = 4;
  FMI_Arrange_Window();
  FMI_Show_Compose_Page();
  // Keeps the text, which the deletion does not use, and just selects it.
  readyText(Text1, false);
}

void tracker2_fmi::FMI_Show_Compose_Page() {
  if (ComposeMode < 1 || ComposeMode > 4) return;
  // Vehicles that have lost their connection leave the list before the user ticks any.
  FMI_Update_Vehicles();
  QWidget* groups[] = {Frame2, Frame3, Frame4, Frame5};
  for (int i = 0; i < 4; ++i) groups[i]->setVisible(i == ComposeMode - 1);
  Command14->setVisible(ComposeMode == 2);
  if (ComposeMode == 2) {
    Fill_Waypoint_Combo(0, this, Combo1, Check2, Text4, Text2, Text3, DialogReal);
    Fill_Waypoint_Combo(2, this, Combo1, Check2, Text4, Text2, Text3, DialogReal);
  } else if (ComposeMode == 3) {
    // setChecked() sends no signal when the option is already on, so the number is set directly in
    // that case. Otherwise the toggle handler sets it.
    if (Option2[0]->isChecked()) Text5->setText(FMI_Next_Free_Number(4));
    else Option2[0]->setChecked(true);
  }
}

// Shows the position of the first selected stop, converted from datum 217 to the user's datum. The
// fields stay as they are when no stop is selected.
void tracker2_fmi::FMI_Show_Stop_Position() {
  QTreeWidgetItem* item = nullptr;
  for (int i = 0; i < Line_Count(3) && !item; ++i)
    if (Line(3, i)->isSelected()) item = Line(3, i);
  if (!item) return;
  double lat = vb::Val(item->text(fmicol::Latitude)), lon = vb::Val(item->text(fmicol::Longitude));
  if (CurrentDatum != 217) qlrlib::ConvDatum(&lat, &lon, 217, CurrentDatum);
  QString mode = QStringLiteral("2"), zone, lonText, latText;
  Format_Coordinates(lon, lat, mode, zone, lonText, latText);
  Text4->setText(zone);
  Text2->setText(latText);
  Text3->setText(lonText);
}

void tracker2_fmi::Command2_Click() {
  if (FMI_Check_Vehicles_Listed()) return;
  FMI_Compose_Message();
}

void tracker2_fmi::Command5_Click() {
  if (FMI_Check_Vehicles_Listed()) return;
  FMI_Compose_Stop();
}

// Needs no listed vehicle, unlike the other pages, because drivers and statuses can be entered
// without sending them.
void tracker2_fmi::Command4_Click() { FMI_Compose_Driver(); }

void tracker2_fmi::Command11_Click() {
  if (FMI_Check_Vehicles_Listed()) return;
  FMI_Compose_Deletion();
}

void tracker2_fmi::Command3_Click() {
  // The driver page makes its own checks in FMI_Register_Driver_Action(), since it may be used
  // with an empty vehicle list.
  if (ComposeMode != 3) {
    if (FMI_Check_Vehicles_Listed()) return;
    if (FMI_Check_Vehicle_Chosen()) return;
  }
  switch (ComposeMode) {
    case 1: FMI_Send_Message_Action(); break;
    case 2: FMI_Send_Stop_Action(); break;
    case 3: FMI_Register_Driver_Action(); break;
    case 4: FMI_Delete_Data_Action(); break;
    default: break;
  }
}

void tracker2_fmi::Command6_Click() {
  // Leaves compose mode; the new layout hides the band and makes the text box read-only again.
  ComposeMode = 0;
  FMI_Arrange_Window();
}

void tracker2_fmi::Command14_Click() {
  Show_GoogleForm();
  Show_GoogleSearch();
}

// The program around the terminal.

tracker2_fmi* Open_Fmi_Window(QWidget* owner) {
  // Asks the connected vehicles for their navigator data on each call, also when the window is
  // already open, so the vehicle list can pick up new ones.
  if (TrackerServerCore* core = server())
    for (std::int16_t key : core->Rows())
      if (const VehicleSlot* v = core->Vehicle(key); v && !v->disconnectPending && v->socket)
        Send_PND_Info_Request_Packet(v->socket);
  tracker2_fmi* w = Window();
  if (!w) w = new tracker2_fmi(owner);
  // Clears just the minimized state, so a maximized window stays maximized.
  w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  w->show();
  w->raise();
  return w;
}

void Close_Fmi_Window() {
  if (tracker2_fmi* w = Window()) {
    // The close event writes the lists and clears Window(), which is why the pointer is held in a
    // local variable. The explicit delete destroys the dialog now; the deletion that closing has
    // queued is dropped with the object.
    w->close();
    delete w;
  }
}

// Does nothing when no terminal is open, so callers need not test for one.
void FMI_Show_Coordinates(const QString& place, double longitude, double latitude) {
  if (tracker2_fmi* w = Window()) w->FMI_Show_Coordinates(place, longitude, latitude);
}

// Hands out one shared object that lives until the program ends. It keeps no pointer to the window
// and finds it again for each place, so it stays valid when the terminal is closed and reopened.
PickedPlaceTaker& Fmi_Place_Taker() {
  class TerminalTaker final : public PickedPlaceTaker {
    void Take_Place(const QString& place, double longitude, double latitude) override {
      if (FmiTerminalOpen) FMI_Show_Coordinates(place, longitude, latitude);
    }
  };
  static TerminalTaker taker;
  return taker;
}
