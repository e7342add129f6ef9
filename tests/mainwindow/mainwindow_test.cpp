// The real main window, offscreen: toolbars, docking, bars, start-up, activation and shutdown.

#include <gtest/gtest.h>

#include <QTextDocumentFragment>

#include "support/installed_while_alive.h"
#include "mainwindow/command_line.h"
#include "support/recording_commands.h"
#include "editing/novoway.h"
#include "core/live_state.h"
#include "support/scripted_navigation.h"
#include "support/wait_until.h"

#include "app/assembly.h"
#include "core/extents.h"
#include "core/main_window.h"
#include "core/status_panels.h"
#include "platform/app/registry.h"
#include "formats/common/file_messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QRegularExpression>
#include <QThread>
#include <stdexcept>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <QSerialPort>
#include <memory>

#include "core/coordinates.h"
#include "core/data.h"
#include "render/layers.h"
#include "lang/texts.h"
#include "mainwindow/about.h"
#include "qlr_version.h"
#include "mainwindow/mainform.h"
#include "support/real_window_links.h"
#include "mainwindow/mwheel.h"
#include "mainwindow/screen.h"
#include "core/program_state.h"
#include "receivers/serial_link.h"
#include "core/dialog_slots.h"
#include "core/variables.h"
#include "files/open_dispatch.h"
#include "files/save_dispatch.h"
#include "maptools/pan.h"
#include "render/display_class.h"
#include "render/render_state.h"
#include "settings/coordinate_fields.h"
#include "settings/store.h"
#include "support/absent_window.h"
#include "support/real_window_parts.h"
#include "support/listed_data_files.h"
#include "app/dispatch_link.h"
#include "support/installed_while_alive.h"
#include "tracker/transfers/remote_console.h"
#include "mainwindow/serialrelay.h"
#include "mainwindow/toolbars.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "support/absent_store.h"
#include "support/fake_desktop.h"
#include "support/installed_formats.h"
#include "platform/trash.h"
#include "render/map_view.h"
#include "support/listed_map_view.h"
#include "support/wait_until.h"


// GoogleTest finds PrintTo through the namespace of the argument's type, so it must stand in the
// same namespace as QString. With it a failed comparison prints the text in quotes instead of a
// list of characters.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// The lambda runs once, on the first call, so the texts are loaded once here however many tests
// ask for the application. The arguments are static because QApplication keeps referring to them.
QApplication* app() {
  static int argc = 1;
  static char name[] = "test_mainwindow";
  static char* argv[] = {name, nullptr};
  static QApplication* a = [] {
    // Another test of this program may have made the application already.
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    Load_Language();  // the English texts, as the start routine loads them
    return qobject_cast<QApplication*>(QCoreApplication::instance());
  }();
  return a;
}

// Handling an event can post new ones, such as a redraw after a resize, so one pass might stop too
// early. It does not wait for timers that are not yet due; tests that depend on a timer use
// Wait_Until.
void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The program's formats, where a native file (an autosave here) is only heard of: the tests'
// counts of data have no data behind them to write.
struct HeardFormats : FormatTable {
  // Starts from a copy of the program's rows and changes the native one alone, so the other
  // formats behave as in the program. The callback is copied into the new writer, so the function
  // passed in may be a temporary, as it is when a test hands over a lambda.
  explicit HeardFormats(const std::function<void()>& heard) {
    rows = Program_Format_Table().rows;
    for (FileFormat& f : rows)
      if (f.name == QLatin1String("native")) {
        f.replacedWhole = false;
        // Returning true reports a successful save, so the caller goes on as after a real one.
        f.write = [heard](const QString&, const ExportOptions&) {
          heard();
          return true;
        };
      }
  }
};

// Runs the real window with its surroundings listened to: document reads and writes, painted
// pictures and settings saves go into the one journal calls_, where their order can be compared,
// and message boxes are answered from a script. Members are built in the order of declaration and
// destroyed in reverse, so that order is also the order of installing and removing.
class MainWindowTest : public ::testing::Test {
 protected:
  RealWindowParts window_;
  AbsentStore store_;  // the settings load makes no window until the assembly is in place
  // The journal is declared further down and does not exist yet at this point, so no more than its
  // reference may be taken here.
  ListedDataFiles files_{calls_};  // the document's reads and writes listed
  InstalledWhileAlive<DispatchLink, Install_Dispatch_Link> dispatch_{&Program_Dispatch_Link()};  // the program's own
  ListedMapView mapView_;  // installed over the window's own, to list the pictures painted
  // The two folders are set and the registry is closed before the settings load. Otherwise the
  // load could see values left by an earlier test instead of the defaults of an empty folder.
  void SetUp() override {
    app();
    ASSERT_TRUE(config_.isValid());
    qputenv("QLR_CONFIG_DIR", config_.path().toUtf8());
    qputenv("QLR_HOME", home_.path().toUtf8());
    registry::closeAll();
    Load_Language();
    Load_Settings();  // every setting at its default; no window yet
    // The links to the real window come after the settings load, which must not make a window yet:
    // the tests set their globals first and then call start().
    links_ = std::make_unique<RealWindowLinks>();
    // Drops what the loading itself has listed, so a test begins with an empty journal.
    calls_.clear();
    mapView_.paint = [this](uint8_t flag) { calls_ << QStringLiteral("draw %1").arg(flag); };
    // The journal looks below the window before it notes the save. If the temporary folder were
    // removed too early, the list would then read removeFolder, saveSettings and show the wrong
    // order.
    store_.saving = [this] {
      hearBelow();
      calls_ << QStringLiteral("saveSettings");
    };
    resetState();
    // Wide enough for the full set of zoom buttons; the narrow layout begins below 11000 twips.
    Set_Screen_Width_Twips(20000);
    Set_Command_Line({});
  }

  void TearDown() override {
    // Some tests have deleted their window already, so MainFormRef has to be null by then;
    // deleting null does nothing. The window goes before the links it was working with.
    delete MainFormRef;
    Set_Screen_Width_Twips(0);
    links_.reset();
  }

  std::unique_ptr<RealWindowLinks> links_;

  // The program keeps its state in globals that outlive a test. Whatever a test changes and the
  // window reads at start has to be set back here or at the end of that test.
  static void resetState() {
    MainWindowMaximized = 0;
    MainWindowWidth = 15000;
    MainWindowHeight = 10500;
    Toolbar4Align = 3;
    // Switches are -1 for on and 0 for off, so a bitwise not turns one into the other.
    Buttons3D = -1;
    LastAreaChoice = LastLengthChoice = LastInterface = 1;
    CoordinateFormat = QStringLiteral("dd.ddddd");
    CurrentGrid = 0;
    NameListMode = 1;
    ResetSettingsOnExit = 0;
    DataModified = 0;
    WaypointCount = PointCount = 0;
    ImageCount = 0;
    CatalogCount = 0;
    LiveSource = 0;
    SimulationMode = 0;
    WindowDrawingInProgress = 0;
    WheelZoom = -1;
    AutoSaveFile.clear();
    ViewLatMin = -60;
    ViewLatMax = 75;
    ViewLonMin = -180;
    ViewLonMax = 180;
  }

  // Creating and showing are two steps in the program. Tests that look at the state between them
  // call both functions themselves. Asked for a second time, Create_Program_Window gives back the
  // window that exists.
  MainForm* start() {
    MainForm* form = Create_Program_Window();
    Show_Main_Form();
    settle();
    return form;
  }

  // Closes the window; true when it really closed.
  bool closeWindow(MainForm* form) {
    // close() returns false when the window refused. The journal looks again afterwards because
    // the folder and the settings sections go after the save was noted.
    const bool closed = form->close();
    settle();
    hearBelow();
    return closed;
  }

  // What was done below the window since the journal last looked: the temporary folder
  // removed, and the sections reset at exit gone after the settings had been written.
  void hearBelow() {
    // Each removal is entered once, however often the journal looks. An empty name means no
    // temporary folder has been made yet.
    if (!TempFolder.isEmpty() && !QFileInfo::exists(TempFolder) && !calls_.contains("removeFolder"))
      calls_ << QStringLiteral("removeFolder");
    const auto gone = [](const char* section) { return GetAllSettings(QStringLiteral("Quillorant"), QString::fromLatin1(section)).isEmpty(); };
    // Empty sections prove nothing by themselves, as a fresh settings folder has none. They count
    // as deleted only once a save has been noted before.
    if (calls_.contains("saveSettings") && gone("Default") && gone("Startup") && !calls_.contains("deleteSections"))
      calls_ << QStringLiteral("deleteSections");
  }

  QTemporaryDir config_;
  QTemporaryDir home_;
  // The texts of the message boxes shown so far.
  QStringList messages() const { return dialogs_.messageTexts(); }

  QStringList calls_;
  ScriptedDialogs dialogs_;
  // Refers to dialogs_ and therefore has to be declared after it.
  ScopedDialogs scripted_{dialogs_};
};

// One button as the user meets it: its place on the bar, counted from 1, its key and its English
// tip. Places that a table skips, such as 1 and 8 on the first bar, are not checked by key but do
// count in the length of the bar.
struct Expected {
  int position;
  const char* key;
  const char* tip;
};

// Every keyed button of the four toolbars with its English tip, as a user sees them.
const Expected kToolbar1[] = {
    {2, "novoarquivo", "New File"}, {3, "abrirarquivo", "Open File"}, {4, "mergearquivo", "Merge File"},
    {5, "gravararquivo", "Save File"}, {6, "print", "Print"}, {7, "printpreview", "Print Preview"},
    {9, "globo", "General View"}, {10, "delimita", "Zoom"}, {11, "zoomin", "Zoom in"}, {12, "zoomout", "Zoom out"},
    {13, "lupatotal", "Zoom Tools"}, {15, "truegrid", "True Grid Mode"}, {17, "olho", "Show..."},
    {18, "trackcolor", "Show Tracklogs by Color"}, {20, "profile", "Altitude Profile"},
    {21, "speed", "Tracklog Speeds"}, {22, "len", "Calculate Length"}, {24, "bt_fragment", "Fragment Tracklogs"},
    {25, "bt_reversetrk", "Reverse Tracklogs/Routes"}, {26, "invert", "Invert Selected Points"},
    {27, "selectwpt", "Select Wpts by Symbol"}, {28, "selecttrk", "Select Tracklogs by Style"},
    {29, "changewpt", "Change Selected Wpts"}, {30, "changetrack", "Change Tracklog Style"},
    {31, "samewpt", "Repeated Wpt Tool"}, {32, "sametrk", "Select Repeated Tracklogs/Routes"},
    {33, "reduztrack", "Tracklog Reducer"}, {35, "insertmap", "Insert Map Image"},
    {36, "imageproperty", "Map Image Properties"}, {37, "comprime", "Map Adjust Tool"},
    {38, "bt_mapmix", "Mix image with the background"}, {39, "map", "View Map Images"},
    {41, "bt_gprs", "Internet Telemetry"}, {43, "googlemaps", "Google Maps"},
    {44, "google", "3D View in Google Earth"}, {45, "internet", "Open Map on the Internet"}, {47, "help", "Help"},
};
const Expected kToolbar2[] = {
    {2, "Scale", "Scale"}, {7, "ChangeMap", "Select Map"}, {15, "GrayScale", "Map in Gray Scale"},
    {17, "FindData", "Search Wpts by Comments"},  // follows the list mode (1) after activation
    {26, "ShowCoord", "Show Coordinates"},
};
// Places 9 and 33 take their key from the choice made last. These rows hold for choice 1, which
// resetState sets.
const Expected kToolbar3[] = {
    {2, "deleta", "Delete"}, {3, "bt_cut", "Cut"}, {4, "bt_copy", "Copy"}, {5, "bt_paste", "Paste"},
    {6, "bt_undo", "Undo"}, {8, "bt_area", "Cartographic Area"}, {9, "bt_length", "Cartographic Length"},
    {10, "bt_deltah", "Difference of Altitude"}, {11, "bt_media", "Average Tool"}, {12, "bt_rotate", "Rotate"},
    {14, "bt_excel", "Open Data Table"}, {16, "bt_reserved1", "Waypoint Styles"}, {18, "bt_union", "Unite Tracklogs"},
    {19, "bt_apply", "Apply Altitude in Contour Line"}, {20, "bt_fragment1", "Create Tracklog of Altitude Profile"},
    {21, "gpsmacro", "Select Wpts far from Routes..."}, {23, "bt_insertmap", "Insert Map Image"},
    {24, "bt_mapproperty", "Map Image Properties"}, {25, "bt_modifymap", "Map Adjust Tool"},
    {26, "bt_rotatemap", "Image Rotation Tool"}, {27, "bt_clipmap", "Image Clipping Tool"},
    {28, "bt_mapmix", "Mix image with the background"}, {29, "bt_showmap", "View Map Images"},
    {31, "bt_gprs", "Internet Telemetry"}, {33, "bt_garmin", "Garmin Interface..."}, {35, "bt_options", "Configure"},
};
const Expected kToolbar4[] = {
    {2, "bt_snap", "Detect Elements"}, {3, "bt_snap1", "Detect points in segments"},
    {4, "bt_janela", "Open window when a new element is created"}, {5, "bt_rotate", "Rotate when creating polygons"},
    {6, "bt_seta", "Select data"}, {7, "bt_drag", "Drag vertexes and Waypoints"}, {8, "bt_bringtofront", "Bring to front"},
    {9, "bt_sendtoback", "Send to back"}, {10, "bt_pencil", "Pencil Tool"}, {11, "bt_rota", "Create Routes"},
    {12, "bt_free", "Handfree Drawing Tool"}, {13, "bt_line", "Continuous line"}, {14, "bt_rect", "Rectangule"},
    {15, "bt_roundrect", "Rounded Rectangle"}, {16, "bt_circle", "Circle"}, {17, "bt_ellipse", "Ellipse"},
    {18, "bt_triangle", "Triangle"}, {19, "bt_pentag", "Pentagon"}, {20, "bt_hexag", "Hexagon"},
    {21, "bt_octag", "Octagon"},
};

// The array is taken by reference so that its length is known to the loop. The count passed in is
// the number of places on the bar, which is larger than the number of rows.
template <size_t N>
void checkBar(KeyedToolBar* bar, const Expected (&rows)[N], int count) {
  SCOPED_TRACE(bar->objectName().toStdString());
  EXPECT_EQ(bar->count(), count);
  for (const Expected& e : rows) {
    const QString key = QString::fromLatin1(e.key);
    SCOPED_TRACE(e.key);
    EXPECT_EQ(bar->positionOf(key), e.position);
    // The button widget is named after the bar and the key, joined by an underscore.
    auto* button = bar->findChild<QToolButton*>(bar->objectName() + "_" + key);
    // ASSERT leaves this function but not the calling test, which goes on with the next bar.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(e.tip));
    EXPECT_FALSE(button->icon().isNull());
    // An icon can exist without a drawable picture, so one is really asked for in a small size.
    EXPECT_FALSE(button->icon().pixmap(16, 16).isNull());
  }
}

TEST_F(MainWindowTest, EveryToolbarButtonHasItsKeyTipAndPicture) {
  MainForm* form = start();
  checkBar(form->Toolbar1, kToolbar1, 47);
  checkBar(form->Toolbar2, kToolbar2, 26);
  checkBar(form->Toolbar3, kToolbar3, 35);
  checkBar(form->Toolbar4, kToolbar4, 21);
  // Drop-down entries and their keys.
  const QMenu* interfaces = form->Toolbar3->button(33).menu;
  ASSERT_NE(interfaces, nullptr);
  // The list counts from 0 and the stored choice from 1: entry [6] is interface 7.
  ASSERT_EQ(interfaces->actions().size(), 7);
  EXPECT_EQ(interfaces->actions()[5]->text(), "NMEA 0183 ...");
  EXPECT_EQ(interfaces->actions()[6]->text(), "Quillorant Interface...");
  EXPECT_EQ(interfaces->actions()[6]->data().toString(), "bt_tracking");
  EXPECT_EQ(form->Toolbar1->button(45).menu->actions()[0]->text(), "Select Map Provider...");
  // The 92 pictures and both padlocks exist.
  for (int i = 1; i <= 92; ++i) EXPECT_FALSE(Toolbar_Picture(i).isNull()) << i;
  EXPECT_FALSE(Lock_Picture(1).isNull());
  EXPECT_FALSE(Lock_Picture(2).isNull());
  // Resource numbers are not the picture number plus a constant: picture 38 lies 1062 below its
  // resource and picture 65 lies 1090 below. Three places of the mapping are therefore pinned.
  EXPECT_EQ(Picture_Resource(38), 1100);
  EXPECT_EQ(Picture_Resource(65), 1155);
  EXPECT_EQ(Picture_Resource(92), 2073);
}

TEST_F(MainWindowTest, StartStateOfTheButtons) {
  MainForm* form = start();
  for (int i : {22, 35, 36, 37, 38, 39, 40, 41, 42}) EXPECT_FALSE(form->Toolbar1->buttonVisible(i)) << i;
  EXPECT_FALSE(form->Toolbar1->buttonVisible(15));  // true grid only in a grid format
  // The button is hidden but pressed: the option is on from the start and shows once a grid format
  // is chosen.
  EXPECT_TRUE(form->Toolbar1->value(15));
  EXPECT_TRUE(form->Toolbar4->value(2));
  EXPECT_FALSE(form->Toolbar3->buttonEnabled(24));
  // Enabling the tools also presses the button that shows the map images and brings out the menu
  // entry; disabling them releases that button again.
  Enable_Image_Tools(-1);
  EXPECT_TRUE(form->Toolbar3->buttonEnabled(24));
  EXPECT_TRUE(form->Toolbar3->value(29));
  EXPECT_TRUE(form->Menu("mnu_propmap")->isVisible());
  Enable_Image_Tools(0);
  EXPECT_FALSE(form->Toolbar3->buttonEnabled(29));
  EXPECT_FALSE(form->Toolbar3->value(29));
  Set_Gprs_Button_Image(-1);
  EXPECT_EQ(form->Toolbar3->button(31).picture, 91);
  Set_Gprs_Button_Image(0);
  EXPECT_EQ(form->Toolbar3->button(31).picture, 33);
}

TEST_F(MainWindowTest, ChoiceDropDownsShowTheirLastChoice) {
  // The stored choices are set before start(), since the window gives the drop-down buttons their
  // faces as it comes up.
  LastInterface = 7;
  LastAreaChoice = 3;   // only two entries: back to the first
  LastLengthChoice = 4;
  MainForm* form = start();
  EXPECT_EQ(form->Toolbar3->button(33).picture, 92);
  // The button takes over picture, key and tip of the chosen entry, so a click on its face runs
  // that entry's command.
  EXPECT_EQ(form->Toolbar3->button(33).key, "bt_tracking");
  EXPECT_EQ(form->Toolbar3->button(33).tip, "Quillorant Interface...");
  EXPECT_EQ(LastAreaChoice, 1);
  EXPECT_EQ(form->Toolbar3->button(8).picture, 45);
  EXPECT_EQ(form->Toolbar3->button(8).key, "bt_area");
  EXPECT_EQ(form->Toolbar3->button(9).picture, 50);
  EXPECT_EQ(form->Toolbar3->button(9).key, "bt_hlength_top");
  // Choosing an entry makes it the face and runs its command.
  QStringList commands;
  RecordingCommands recorded(*form, commands);
  // The second entry of the menu, which becomes choice 2.
  form->Toolbar3->button(9).menu->actions()[1]->trigger();
  EXPECT_EQ(LastLengthChoice, 2);
  EXPECT_EQ(form->Toolbar3->button(9).key, "bt_length_top");
  EXPECT_EQ(form->Toolbar3->button(9).picture, 48);
  form->Toolbar3->button(9).action->trigger();
  // The command appears twice: once from choosing the entry and once from pressing the button that
  // now carries it.
  EXPECT_EQ(commands, QStringList({"bt_length_top", "bt_length_top"}));
}

TEST_F(MainWindowTest, NarrowScreenGetsTheZoomToolsButton) {
  struct Case {
    double width;
    bool narrow;
  };
  // The limit itself still counts as wide: 10999 twips give the narrow bar, 11000 do not.
  for (const Case c : {Case{10999, true}, Case{11000, false}}) {
    SCOPED_TRACE(c.width);
    Set_Screen_Width_Twips(c.width);
    MainForm* form = start();
    EXPECT_EQ(form->Toolbar1->buttonVisible(13), c.narrow);
    // On a narrow screen one button at place 13 replaces these five.
    for (int i : {9, 10, 11, 12, 18}) EXPECT_EQ(form->Toolbar1->buttonVisible(i), !c.narrow) << i;
    delete form;
  }
}

TEST_F(MainWindowTest, DockingSideByPointer) {
  struct Case {
    double fx, fy;
    int16_t current, side;
  };
  // The sides are 1 top, 2 bottom, 3 left and 4 right, and the pointer is given as a fraction of
  // the map. Beyond a tenth from the left or right edge the height decides: 0.3 gives the top and
  // 0.7 the bottom, while 0.5 and 0.6 keep the current side. In a corner left and right win, so
  // (0.05, 0.95) gives 3. Exactly 0.1 is no longer the left tenth.
  const Case cases[] = {
      {0.05, 0.5, 1, 3}, {0.95, 0.5, 3, 4}, {0.5, 0.5, 2, 2}, {0.5, 0.5, 4, 4}, {0.5, 0.7, 3, 2},
      {0.5, 0.3, 3, 1}, {0.05, 0.95, 1, 3}, {0.95, 0.05, 3, 4}, {0.1, 0.5, 1, 1}, {0.5, 0.6, 3, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(MainForm::Dock_Side(c.fx, c.fy, c.current), c.side) << c.fx << " " << c.fy;
}

// A drag with the left button from a tool button across the map, in global coordinates.
void dragToolbar4(MainForm* form, const QList<QPoint>& mapPoints) {
  // The events go to a tool button and not to the bar, because a user takes hold of the bar by one
  // of its buttons.
  QToolButton* button = form->Toolbar4->button(10).widget;
  ASSERT_NE(button, nullptr);
  const QPoint pressAt = button->rect().center();
  const QPoint pressGlobal = button->mapToGlobal(pressAt);
  QMouseEvent press(QEvent::MouseButtonPress, pressAt, pressGlobal, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(button, &press);
  QPoint last = pressGlobal;
  for (const QPoint& p : mapPoints) {
    // The bar may change sides during the drag, which moves both map and button, so positions are
    // converted anew for each point.
    last = form->Map->mapToGlobal(p);
    // A move event names no button as its cause but carries the left one as held down.
    QMouseEvent move(QEvent::MouseMove, button->mapFromGlobal(last), last, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(button, &move);
    // Lets a change of side take effect before the next point is worked out.
    settle();
  }
  // At the release the left button is the cause and is no longer among those held.
  QMouseEvent release(QEvent::MouseButtonRelease, button->mapFromGlobal(last), last, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(button, &release);
  settle();
}

TEST_F(MainWindowTest, DrawingToolbarDockedByDragComesBackThereAfterRestart) {
  MainForm* form = start();
  ASSERT_EQ(form->toolBarArea(form->Toolbar4), Qt::LeftToolBarArea);
  QStringList commands;
  RecordingCommands recorded(*form, commands);
  const QSize map = form->Map->size();
  // The first point, in the middle of the map, gets the drag going without a change of side; the
  // second, at 97 percent of the width, lies in the right tenth.
  dragToolbar4(form, {QPoint(map.width() / 2, map.height() / 2), QPoint(map.width() * 97 / 100, map.height() / 2)});
  EXPECT_EQ(form->toolBarArea(form->Toolbar4), Qt::RightToolBarArea);
  EXPECT_EQ(Toolbar4Align, 4);
  EXPECT_TRUE(commands.isEmpty()) << "the drag ended as a click";
  ASSERT_TRUE(closeWindow(form));
  delete form;

  // A new start: the settings load brings the window into being.
  Toolbar4Align = 3;
  // The side was put back to 3 by hand, so the 4 expected below can come only from the stored
  // settings, read afresh after the registry has been closed.
  registry::closeAll();
  Assemble_Program();
  Load_Settings();
  EXPECT_EQ(Toolbar4Align, 4);
  // Nobody called Create_Program_Window this time; the settings load made the window, and it is
  // found through the global.
  form = MainFormRef;
  ASSERT_NE(form, nullptr);
  Show_Main_Form();
  settle();
  EXPECT_EQ(form->toolBarArea(form->Toolbar4), Qt::RightToolBarArea);
  // To the bottom and the top, then back to the left.
  const QSize map2 = form->Map->size();
  dragToolbar4(form, {QPoint(map2.width() / 2, map2.height() * 9 / 10)});
  EXPECT_EQ(form->toolBarArea(form->Toolbar4), Qt::BottomToolBarArea);
  EXPECT_EQ(form->Toolbar4->orientation(), Qt::Horizontal);
  // The map is measured again, since a bar at the bottom leaves it another size than before.
  dragToolbar4(form, {QPoint(form->Map->width() / 2, form->Map->height() / 10)});
  EXPECT_EQ(form->toolBarArea(form->Toolbar4), Qt::TopToolBarArea);
  dragToolbar4(form, {QPoint(form->Map->width() / 20, form->Map->height() / 2)});
  EXPECT_EQ(form->toolBarArea(form->Toolbar4), Qt::LeftToolBarArea);
  EXPECT_EQ(Toolbar4Align, 3);
}

TEST_F(MainWindowTest, SmallMovesDoNotStartADrag) {
  MainForm* form = start();
  QToolButton* button = form->Toolbar4->button(12).widget;
  const QPoint at = button->rect().center();
  const QPoint global = button->mapToGlobal(at);
  // Just under the threshold in both directions, then into the right tenth: no docking.
  int small = 0;
  while (Pixels_To_Twips(small + 1) <= 250) ++small;
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(button, &press);
  // With 15 twips to a pixel, small is 16: 16 pixels are 240 twips and still within 250, while 17
  // would be 255.
  const QPoint near = global + QPoint(small, small);
  QMouseEvent move(QEvent::MouseMove, button->mapFromGlobal(near), near, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(button, &move);
  // The right button never drags.
  const QPoint far = form->Map->mapToGlobal(QPoint(form->Map->width() - 2, form->Map->height() / 2));
  // The pointer is now at the right edge, where a drag with the left button would dock the bar at
  // the right.
  QMouseEvent right(QEvent::MouseMove, button->mapFromGlobal(far), far, Qt::NoButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(button, &right);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(button, &release);
  settle();
  EXPECT_EQ(form->toolBarArea(form->Toolbar4), Qt::LeftToolBarArea);
}

TEST_F(MainWindowTest, UnknownDockingSideShowsTheToolbarAtTheLeft) {
  Toolbar4Align = 9;
  MainForm* form = start();
  EXPECT_EQ(form->toolBarArea(form->Toolbar4), Qt::LeftToolBarArea);
  EXPECT_TRUE(form->Toolbar4->isVisible());
  // The invalid side is also replaced in the global, so it is not stored again at exit.
  EXPECT_EQ(Toolbar4Align, 3);
}

TEST_F(MainWindowTest, ViewMenuSwitchesTheBars) {
  MainForm* form = start();
  // The coordinate read-out is switched on first, to show that hiding its bar switches it off.
  form->Toolbar2->setValue(26, true);
  // The menu names run one behind the bars: vtoolbar1 switches Toolbar2.
  form->Menu("vtoolbar1")->trigger();
  settle();
  EXPECT_FALSE(form->Toolbar2->isVisible());
  EXPECT_FALSE(form->Menu("vtoolbar1")->isChecked());
  EXPECT_FALSE(form->Toolbar2->value(26));
  form->Menu("vtoolbar1")->trigger();
  settle();
  EXPECT_TRUE(form->Toolbar2->isVisible());
  EXPECT_TRUE(form->Menu("vtoolbar1")->isChecked());
  // Main above search above professional.
  EXPECT_LT(form->Toolbar1->y(), form->Toolbar2->y());
  EXPECT_LT(form->Toolbar2->y(), form->Toolbar3->y());

  for (const char* name : {"vtoolbar", "vtoolbar2", "vtoolbar3"}) {
    QAction* a = form->Menu(name);
    a->trigger();
    settle();
    EXPECT_FALSE(a->isChecked()) << name;
  }
  EXPECT_FALSE(form->Toolbar1->isVisible());
  EXPECT_FALSE(form->Toolbar3->isVisible());
  EXPECT_FALSE(form->Toolbar4->isVisible());
  form->Menu("vstatusbar")->trigger();
  EXPECT_FALSE(form->StatusBar1->isVisible());
  EXPECT_FALSE(form->Menu("vstatusbar")->isChecked());

  const int16_t before = Buttons3D;
  form->Menu("mnu3dbuttons")->trigger();
  // Bitwise not turns -1 into 0 and back again, so two clicks restore the starting value.
  EXPECT_EQ(Buttons3D, static_cast<int16_t>(~before));
  EXPECT_EQ(form->Menu("mnu3dbuttons")->isChecked(), Buttons3D != 0);
  form->Menu("mnu3dbuttons")->trigger();
  EXPECT_EQ(Buttons3D, before);
}

// Looks at the window twice: after its creation, when texts, timers and folders must be ready, and
// after the first activation, which sets the title, paints the map once and brings the status bar
// into view.
TEST_F(MainWindowTest, StartUpAndFirstActivation) {
  MainForm* form = Create_Program_Window();
  EXPECT_TRUE(form->windowTitle().isEmpty());
  EXPECT_EQ(MainFormRef, form);
  // The window itself is not shown yet, so isVisible() would be false in any case. isVisibleTo()
  // asks whether the splash will appear together with the window.
  EXPECT_TRUE(form->PictOutdoor->isVisibleTo(form));
  EXPECT_EQ(form->PictLabel1->text(), "Version #" QLR_PROGRAM_VERSION);
  EXPECT_TRUE(form->Timer3.isActive());
  EXPECT_EQ(form->Timer3.interval(), 2000);
  EXPECT_FALSE(form->Timer1.isActive());
  EXPECT_TRUE(form->Timer2.isActive());  // bit 0 of the hover-tip flags
  EXPECT_EQ(TrackColourTable[8], 6);
  EXPECT_EQ(AutoSaveFile, QDir(home_.path()).filePath("autosave.qlr"));
  ASSERT_FALSE(TempFolder.isEmpty());
  EXPECT_TRUE(TempFolder.endsWith('/'));
  EXPECT_TRUE(QFileInfo(TempFolder).isDir());
  // TempFolder ends in a slash, which is cut off before the name is joined on.
  EXPECT_EQ(TempMapPath, TempFolder.chopped(1) + "/tmp_map");
  // The mask 0x0077 covers the read, write and execute bits of the group and of others.
  EXPECT_EQ(QFile(TempFolder.chopped(1)).permissions() & 0x0077, 0) << "others may not look in";
  EXPECT_EQ(form->Menu("mnufile")->text(), "File");
  EXPECT_EQ(form->Menu("vwaypoint")->text(), "&Waypoints");
  EXPECT_EQ(form->Menu("openfile")->text(), "Open File...");
  EXPECT_EQ(form->Menu("aboutgps")->text(), "About GPS Quillorant...");
  EXPECT_EQ(form->Panels[1]->toolTip(), "Double Click Here to Change Coordinate System");
  Show_Main_Form();
  settle();
  EXPECT_EQ(form->windowTitle(), "GPS Quillorant");
  // Showing and activating must lead to one picture of the empty map, not to one for each event.
  EXPECT_EQ(calls_.count("draw 0"), 1) << calls_.join(", ").toStdString();
  EXPECT_TRUE(CurrentFileName.isEmpty());
  EXPECT_TRUE(form->StatusBar1->isVisible());
  // The splash leaves at its timer and does not come back.
  Wait_Until([form] { return !form->PictOutdoor->isVisible(); });
  EXPECT_FALSE(form->PictOutdoor->isVisible());
  EXPECT_FALSE(form->Timer3.isActive());
}

TEST_F(MainWindowTest, CommandLineFileIsOpenedOnceRelativeToTheStartFolder) {
  QTemporaryDir start_;
  QDir(start_.path()).mkpath("data");
  QFile f(start_.path() + "/data/trip one.qlr");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The file stays empty: existing is enough here, because the open is only listed.
  f.close();
  const QString before = QDir::currentPath();
  struct Case {
    QStringList args;
    bool opens;
  };
  // A name with a blank arrives as two arguments and is joined again: "data/trip" and "one.qlr"
  // give "data/trip one.qlr". Surrounding quotes are taken off, and a lone quote or an empty pair
  // gives no name.
  const Case cases[] = {
      {{"data/trip", "one.qlr"}, true},
      {{"\"data/trip", "one.qlr\""}, true},
      {{start_.path() + "/data/trip one.qlr"}, true},
      {{"data/missing.qlr"}, false},
      {{"\""}, false},
      {{"\"\""}, false},
      {{"data"}, false},  // a folder is no data file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    calls_.clear();
    // The start folder is current only while the command line is set. A relative name therefore
    // has to be tied to that folder there and not when the file is opened later.
    QDir::setCurrent(start_.path());
    Set_Command_Line(c.args);
    QDir::setCurrent(before);  // the program's current folder may be elsewhere by now
    MainForm* form = start();
    // The window is activated again whenever the user returns to it, and that must not open the
    // file a second time.
    form->Form_Activate();
    form->Form_Activate();
    // The canonical path is compared, since the folder for temporary files may itself be reached
    // through a link.
    const QString expected = "open -1 " + QFileInfo(start_.path() + "/data/trip one.qlr").canonicalFilePath();
    // One picture either way: the open's own, or the empty map's.
    if (c.opens) {
      EXPECT_EQ(calls_.filter("open").size(), 1);
      EXPECT_EQ(calls_.filter("open").value(0), expected);
      EXPECT_EQ(calls_.filter("draw").size(), 1);
    } else {
      EXPECT_EQ(calls_.filter("open").size(), 0);
      EXPECT_EQ(calls_.filter("draw").size(), 1);
    }
    delete form;
  }
}

TEST_F(MainWindowTest, ClosingWithModifiedDataAsksAndKeepsDataWhenTheSaveFails) {
  struct Case {
    int answer;
    bool saveWorks;
    bool closes;
    bool saved;
  };
  // Each row gives the answer in the box, whether the save succeeds, whether the window closes and
  // whether a save was tried. Only the answer Yes leads to a save.
  const Case cases[] = {
      {MsgAnswer::Yes, true, true, true},
      {MsgAnswer::Yes, false, false, true},  // a failed or cancelled save keeps the window
      {MsgAnswer::No, true, true, false},
      {MsgAnswer::Cancel, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer * 10 + c.saveWorks);
    MainForm* form = start();
    WaypointCount = 1;
    // The arrays have to have room for the new count before anything goes through the data.
    Grow_Data_Arrays();
    DataModified = -1;
    ResetSettingsOnExit = -1;
    const QString trip = files_.File("trip.qlr");
    CurrentFileName = trip;
    dialogs_.Clear();
    dialogs_.Answer_Message(c.answer);
    // Makes the listed save report success or failure, which decides whether the close may go on.
    files_.saves = c.saveWorks;
    calls_.clear();
    // Kept aside because the global may have changed by the time the folder is looked for.
    const QString temp = TempFolder;
    EXPECT_EQ(closeWindow(form), c.closes);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0], trip + "\rSave current File?");
    EXPECT_TRUE(dialogs_.problems().isEmpty());
    EXPECT_EQ(calls_.contains("save /d/trip.qlr"), c.saved);
    if (c.closes) {
      const QStringList order = calls_.filter(QRegularExpression("saveSettings|removeFolder|deleteSections"));
      // The settings are written before the folder goes, and the sections to be reset are deleted
      // last; deleted earlier, they would be written again by the save.
      EXPECT_EQ(order, QStringList({"saveSettings", "removeFolder", "deleteSections"}));
      EXPECT_FALSE(QFileInfo::exists(temp));
    } else {
      EXPECT_FALSE(calls_.contains("saveSettings"));
      EXPECT_TRUE(QFileInfo(temp).isDir());
      EXPECT_TRUE(form->isVisible());
      EXPECT_EQ(DataModified, -1);
    }
    // A cancelled close paints the map again.
    if (c.answer == MsgAnswer::Cancel) {
      EXPECT_TRUE(calls_.contains("draw 0"));
    }
    delete form;
    // Without data the next case starts from an empty document.
    WaypointCount = 0;
    DataModified = 0;
  }
}

TEST_F(MainWindowTest, ClosingIsRefusedDuringNavigationAndLongOperations) {
  MainForm* form = start();
  // Modified but nothing to lose: no question.
  DataModified = -1;
  // Source 2 is a real navigation, which is refused with a message, whereas source 1 with
  // simulation on, further down, is stopped without one.
  LiveSource = 2;
  calls_.clear();
  EXPECT_FALSE(closeWindow(form));
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages()[0].startsWith("Real-Time Navigation in use.")) << messages()[0].toStdString();
  EXPECT_TRUE(calls_.isEmpty());
  LiveSource = 0;
  // Disabling the window marks a running long operation. The close is then refused silently,
  // without a message box.
  Enable_Main_Window(false);
  calls_.clear();
  dialogs_.Clear();
  EXPECT_FALSE(closeWindow(form));
  EXPECT_TRUE(calls_.isEmpty());
  EXPECT_TRUE(messages().isEmpty());
  Enable_Main_Window(true);
  // The built-in simulation is stopped and the close goes on.
  LiveSource = 1;
  SimulationMode = -1;
  bool stopped = false;
  ScriptedNavigation navigation;
  // Once the timer has been switched off the flag stays set, whatever calls follow.
  navigation.setTimer = [&stopped](bool on) { stopped = stopped || !on; };
  EXPECT_TRUE(closeWindow(form));
  EXPECT_TRUE(stopped);
  EXPECT_EQ(LiveSource, 0);
  EXPECT_EQ(SimulationMode, 0);
  EXPECT_TRUE(messages().isEmpty());
  EXPECT_TRUE(calls_.contains("saveSettings"));
  // The settings are saved, but the sections stay, because ResetSettingsOnExit is 0 here.
  EXPECT_FALSE(calls_.contains("deleteSections"));
}

// A signal or the session's end closes as File > Exit does without asking: a real
// navigation is stopped, a modified document goes to the autosave file before the temporary
// folder goes, and the event loop ends with code 0. A long operation is asked to stop first,
// and one that does not stop holds the close up only for a while.
TEST_F(MainWindowTest, TheSessionsEndClosesWithoutAsking) {
  struct Case {
    const char* name;
    std::int16_t liveSource;
    std::int16_t waypoints;
    bool busy;            // a long operation runs
    bool operationStops;  // it ends when asked to
    bool autosaved;
  };
  // With no waypoints there is nothing to lose even though the document is marked as modified, so
  // that row expects no autosave. The last row's operation does not react to the request, and yet
  // the session ends.
  const Case cases[] = {
      {"modified document", 0, 1, false, false, true},
      {"real navigation", 2, 1, false, false, true},
      {"nothing to lose", 0, 0, false, false, false},
      {"long operation", 0, 1, true, true, true},
      {"operation that goes on", 0, 1, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainForm* form = start();
    WaypointCount = c.waypoints;
    DataModified = -1;
    LiveSource = c.liveSource;
    SimulationMode = 0;
    ResetSettingsOnExit = -1;
    AbortRequested = 0;
    // Navigation's stop begins with its timer.
    ScriptedNavigation navigation;
    // Only switching the timer off is noted, so the entry stands for the stop and not for a start.
    navigation.setTimer = [this](bool on) {
      if (!on) calls_ << QStringLiteral("stopNavigation");
    };
    HeardFormats formats([this] {
      calls_ << QStringLiteral("autosave");
      EXPECT_TRUE(QFileInfo(TempFolder).isDir()) << "a compressed autosave file is made in the temporary folder";
    });
    InstalledFormats installedFormats(formats);
    dialogs_.Clear();
    calls_.clear();
    const QString temp = TempFolder;
    if (c.busy) Enable_Main_Window(false);
    QTimer operation;
    if (c.operationStops) {
      // Plays a long operation that looks every 10 ms whether it should stop and, when asked, ends
      // by enabling the window again.
      QObject::connect(&operation, &QTimer::timeout, [] {
        if (AbortRequested) Enable_Main_Window(true);
      });
      operation.start(10);
    }
    // A zero timer fires once the event loop below is running, so End_Session has a loop to end.
    QTimer::singleShot(0, form, [form] { form->End_Session(); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    hearBelow();
    EXPECT_TRUE(form->Unloaded());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(calls_.contains("stopNavigation"), c.liveSource != 0);
    EXPECT_EQ(calls_.contains("autosave"), c.autosaved);
    const QStringList order = calls_.filter(QRegularExpression("autosave|saveSettings|removeFolder|deleteSections"));
    // The autosave comes first because it may need the temporary folder, which is removed after
    // the settings have been written.
    QStringList expected = {"saveSettings", "removeFolder", "deleteSections"};
    if (c.autosaved) expected.prepend("autosave");
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(QFileInfo::exists(temp));
    if (c.busy) {
      EXPECT_EQ(AbortRequested, -1) << "the operation was asked to stop";
    }
    // The window closes at once now, without a question.
    EXPECT_TRUE(closeWindow(form));
    EXPECT_TRUE(messages().isEmpty());
    // The operation that went on has left the window disabled, and the next case must not begin
    // like that.
    Enable_Main_Window(true);
    delete form;
    WaypointCount = 0;
    DataModified = 0;
    LiveSource = 0;
    AbortRequested = 0;
  }
}

// The session manager's request to keep the work: the settings and the autosave file are
// written, and the program goes on with its document unsaved and its temporary folder.
TEST_F(MainWindowTest, TheSessionManagersCommitKeepsTheWorkAndGoesOn) {
  MainForm* form = start();
  WaypointCount = 1;
  DataModified = -1;
  HeardFormats formats([this] { calls_ << QStringLiteral("autosave"); });
  InstalledFormats installedFormats(formats);
  calls_.clear();
  form->Commit_Session();
  hearBelow();
  // removeFolder is part of the filter so that its absence is checked: the program goes on and
  // still needs the folder.
  EXPECT_EQ(calls_.filter(QRegularExpression("autosave|saveSettings|removeFolder")), QStringList({"autosave", "saveSettings"}));
  EXPECT_TRUE(messages().isEmpty());
  EXPECT_FALSE(form->Unloaded());
  EXPECT_TRUE(QFileInfo(TempFolder).isDir());
  // The document stays marked as modified, since an autosave is not the user's own save.
  EXPECT_EQ(DataModified, -1);
  WaypointCount = 0;
  DataModified = 0;
}

TEST_F(MainWindowTest, EnableMainWindowSwitchesBarsAndMenus) {
  MainForm* form = start();
  Enable_Main_Window(false);
  // The casts give the four bars one common type, which the list in braces needs.
  for (QToolBar* bar : {static_cast<QToolBar*>(form->Toolbar1), static_cast<QToolBar*>(form->Toolbar2),
                        static_cast<QToolBar*>(form->Toolbar3), static_cast<QToolBar*>(form->Toolbar4)})
    EXPECT_FALSE(bar->isEnabled());
  for (const char* name : {"mnufile", "mnuedit", "mnuview", "mnudraw", "mnutools", "mnuTracking", "mnuinter", "mnumap",
                           "mnuhelp"})
    EXPECT_FALSE(form->Menu(name)->isEnabled()) << name;
  // The navigation tools and the status bar stay usable while an operation runs.
  EXPECT_TRUE(form->MenuOf("mnunavtools")->isEnabled());
  EXPECT_TRUE(form->StatusBar1->isEnabled());
  // Exit does nothing while an operation runs.
  form->Dispatch("Sairdoprograma");
  settle();
  EXPECT_TRUE(form->isVisible());
  Enable_Main_Window(true);
  EXPECT_TRUE(form->Toolbar4->isEnabled());
  EXPECT_TRUE(form->Menu("mnuhelp")->isEnabled());
}

// A panel shows what a datum, grid or map file named as it stands: markup in the name is
// neither drawn nor followed, in the panel or in its tip.
TEST_F(MainWindowTest, StatusPanelsShowNamesFromFilesAsTheyStand) {
  MainForm* form = start();
  const QString name = QStringLiteral("<img src=\"x.png\"><b>WGS 84</b>");
  Status_Panels().Set_Panel_Text(2, name);
  Status_Panels().Set_Panel_Tip(2, name);
  // The label is fixed to plain text, so Qt does not guess from the content whether it is markup.
  EXPECT_EQ(form->Panels[2]->textFormat(), Qt::PlainText);
  EXPECT_EQ(form->Panels[2]->text(), name);
  // A tip has no such setting, and Qt reads a text that looks like markup as rich text. The name
  // therefore has to be escaped in the tip, and turning the tip back into plain text must give the
  // name again.
  EXPECT_EQ(QTextDocumentFragment::fromHtml(form->Panels[2]->toolTip()).toPlainText(), name);
}

TEST_F(MainWindowTest, ProgressBarOverThePanel) {
  MainForm* form = start();
  // Below 0 the bar shows at 0. The call brings up both the bar and the panel that holds it.
  form->Progresso(-5);
  EXPECT_TRUE(form->ProgressBar1->isVisible());
  EXPECT_TRUE(form->Panels[3]->isVisible());
  EXPECT_EQ(form->ProgressBar1->value(), 0);
  EXPECT_TRUE(form->Panels[3]->rect().contains(form->ProgressBar1->geometry()));
  // A step writes the counts' panels again; the end does not.
  const QString counts = QString::number(WaypointCount) + QStringLiteral(" Wpts");
  // A dash is written as a mark: if it is gone after the next step, the panel was written anew.
  form->Panels[6]->setText(QStringLiteral("-"));
  form->Progresso(37.5);
  // Fractions are cut off: 37.5 shows as 37.
  EXPECT_EQ(form->ProgressBar1->value(), 37);
  EXPECT_EQ(form->Panels[6]->text(), counts);
  form->Panels[6]->setText(QStringLiteral("-"));
  // From 100 upwards the operation counts as finished, so 250 hides the bar as 100 does further
  // down.
  form->Progresso(250);
  EXPECT_FALSE(form->ProgressBar1->isVisible());
  EXPECT_FALSE(form->Panels[3]->isVisible());
  EXPECT_EQ(form->Panels[6]->text(), QStringLiteral("-"));
  // With catalogs open the panel has a text of its own to show, so it stays when the bar goes.
  CatalogCount = 3;
  form->Progresso(0);
  form->Progresso(100);
  EXPECT_TRUE(form->Panels[3]->isVisible());
  EXPECT_FALSE(form->ProgressBar1->isVisible());
  // With the status bar switched off nothing changes.
  form->Menu("vstatusbar")->trigger();
  form->Progresso(0);
  // Inside a hidden status bar isVisible() would be false anyway; isVisibleTo() shows that the bar
  // itself was not switched on.
  EXPECT_FALSE(form->ProgressBar1->isVisibleTo(form));
}

// During a long read or save the counts read as the closing redraw will write them.
TEST_F(MainWindowTest, ProgressShowsTheCountsWithTheirNames) {
  MainForm* form = start();
  WaypointCount = 12;
  TrackCount = 3;
  PointCount = 80;
  Grow_Data_Arrays();
  ASSERT_GT(PointOwner.size(), 81u);
  // The number of routes is taken from the owner number: point 80, the last one, belongs to route
  // 5, so the panel says 5 Routes although no other route point was made.
  PointOwner[80] = RouteOwnerBase + 5;
  form->Progresso(0);
  form->Progresso(40);
  const QStringList shown = {form->Panels[6]->text(), form->Panels[7]->text(), form->Panels[8]->text(),
                             form->Panels[9]->text()};
  EXPECT_EQ(shown, QStringList({"12 Wpts", "3 Tracks", "80 Points", "5 Routes"}));
  form->Progresso(100);
  // The owner is cleared while the count still covers the point, so that no later test finds a
  // route there.
  PointOwner[80] = 0;
  WaypointCount = TrackCount = PointCount = 0;
}

// File > Backup Files on a machine where no program opens the trash says where the copies are.
TEST_F(MainWindowTest, BackupFilesSaysWhereTheCopiesAreWhenNothingOpensTheTrash) {
  MainForm* form = start();
  FakeDesktop desktop;
  QStringList schemes;
  bool opens = false;
  // The answer is captured by reference, so the same desktop first refuses and later, when the
  // variable changes, agrees.
  desktop.open = [&schemes, &opens](const QUrl& url) {
    schemes << url.scheme();
    return opens;
  };
  form->Menu("mnu_recycle_bin")->trigger();
  settle();
  EXPECT_EQ(schemes, QStringList{"trash"});
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages()[0].startsWith("No program on this machine opens the trash.")) << messages()[0].toStdString();
  EXPECT_TRUE(messages()[0].contains(Home_Trash_Folder() + "/files")) << messages()[0].toStdString();
  // Opened: nothing to say.
  opens = true;
  form->Menu("mnu_recycle_bin")->trigger();
  settle();
  EXPECT_EQ(schemes.size(), 2);
  // The second click was answered by a program, so the count of messages stays at 1.
  EXPECT_EQ(messages().size(), 1);
}

// "Expand Zone" waits for the magnifier's pop-up, the catalog entries for a catalog.
TEST_F(MainWindowTest, EntriesThatWaitForTheirUse) {
  MainForm* form = start();
  EXPECT_FALSE(form->Menu("mnu_expandzone1")->isVisible());
  EXPECT_TRUE(form->Menu("mnuautoload1")->isEnabled());
  EXPECT_FALSE(form->Menu("mnuautoload2")->isEnabled());
  EXPECT_FALSE(form->Menu("mnuautoload3")->isEnabled());
  // The first argument enables the two catalog entries, which are disabled at the start.
  Main_Window().Set_Catalog_Menus(true, false);
  EXPECT_TRUE(form->Menu("mnuautoload2")->isEnabled());
  EXPECT_TRUE(form->Menu("mnuautoload3")->isEnabled());
}

TEST_F(MainWindowTest, SearchBarTidyAndCoordinateReadout) {
  MainForm* form = start();
  struct Case {
    const char* format;
    bool zone;
    // A function and not a list, because the frames exist only once the window has been made;
    // lambdas without captures convert to it.
    QList<QGroupBox*> (*order)(MainForm*);
  };
  const Case cases[] = {
      {"dd.ddddd", false, [](MainForm* f) { return QList<QGroupBox*>{f->Frame2, f->Frame1}; }},
      {"dd mm'", false, [](MainForm* f) { return QList<QGroupBox*>{f->Frame2, f->Frame1}; }},
      {"UTM", true, [](MainForm* f) { return QList<QGroupBox*>{f->Frame3, f->Frame1, f->Frame2}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    CoordinateFormat = QString::fromLatin1(c.format);
    form->Layout_Readouts();
    settle();
    EXPECT_EQ(form->Frame3->isVisible(), c.zone);
    const auto frames = c.order(form);
    // The expected list is in order from left to right, so each frame must begin further right
    // than the one before it.
    for (int i = 1; i < frames.size(); ++i) EXPECT_LT(frames[i - 1]->x(), frames[i]->x());
  }
  // These captions belong to UTM, the last format of the loop.
  EXPECT_EQ(form->Frame1->title(), "Easting");
  EXPECT_EQ(form->Frame2->title(), "Northing");
  EXPECT_EQ(form->Frame3->title(), "Zone");
  NameListMode = 2;
  // Opens the search list first, to show that the tidying also closes it.
  form->Combo1->setEnabled(true);
  form->Combo1->setVisible(true);
  form->Close_Search_Combos();
  EXPECT_EQ(form->Combo1_back->text(), "Tracks and Routes");
  EXPECT_EQ(form->Toolbar2->button(17).tip, "Search Tracklogs/Routes");
  EXPECT_FALSE(form->Combo1->isEnabled());
  EXPECT_FALSE(form->Combo1->isVisible());
  NameListMode = 0;
  form->Close_Search_Combos();
  EXPECT_EQ(form->Combo1_back->text(), "Waypoint Names");
  EXPECT_EQ(form->Toolbar2->button(17).tip, "Search Wpts by Names");
}

// The read-out frames show the widest positions of every coordinate format whole, and the
// scale box every entry of its list in every unit.
TEST_F(MainWindowTest, SearchBarBoxesShowTheirTextsWhole) {
  MainForm* form = start();
  form->Toolbar2->setValue(26, true);
  // Places with many digits, a minus sign or values a hair inside -180 and -90, where rounding can
  // carry into one more digit.
  const std::pair<double, double> places[] = {{-86.9649123, 36.0892481}, {-179.9999994, -89.9999994}, {151.2093, -33.8688}};
  for (const char* format : {"dd.ddddd", "dd mm'", "dd mm'ss''", "UTM"}) {
    SCOPED_TRACE(format);
    CoordinateFormat = QString::fromLatin1(format);
    form->Layout_Readouts();
    settle();
    for (const auto& [lon, lat] : places) {
      QString mode, zone, x, y;
      // The texts handed back are not used. The call is made because it also writes the read-out
      // frames that are measured below.
      Format_Coordinates(lon, lat, mode, zone, x, y);
      settle();
      for (QGroupBox* g : {form->Frame1, form->Frame2, form->Frame3}) {
        // The zone frame is hidden outside the grid formats and has no text to measure then.
        if (!g->isVisible()) continue;
        const QLabel* value = g->findChild<QLabel*>(g->objectName() + "_value");
        const std::string shown = value->text().toStdString();
        EXPECT_FALSE(value->text().isEmpty());
        EXPECT_LE(value->fontMetrics().horizontalAdvance(value->text()), value->contentsRect().width()) << shown;
        EXPECT_TRUE(g->rect().contains(value->geometry())) << shown;
        EXPECT_LE(g->fontMetrics().horizontalAdvance(g->title()), g->width()) << g->title().toStdString();
      }
    }
  }
  QLineEdit* back = form->Combo3_back;
  // The room a line edit needs around its text: the style's frame on both sides and 4 pixels for
  // the inner margins.
  const int frame = 2 * back->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, back) + 4;
  for (const char* unit : {"km", "mi", "nmi"}) {
    SCOPED_TRACE(unit);
    LengthUnitName = QString::fromLatin1(unit);
    ImperialUnits = LengthUnitName == "km" ? 0 : -1;
    Fill_Scale_List();
    settle();
    // Makes sure the list was really filled; on an empty one the loop below would check nothing.
    ASSERT_GT(form->Combo3->count(), 20);
    EXPECT_GE(form->Combo3->width(), form->Combo3->sizeHint().width());
    for (int i = 0; i < form->Combo3->count(); ++i) {
      const QString text = form->Combo3->itemText(i);
      EXPECT_LE(back->fontMetrics().horizontalAdvance(text) + frame, back->width()) << text.toStdString();
    }
  }
}

// From the start the status panel names the coordinate format, or the grid of the grid format.
TEST_F(MainWindowTest, CoordinatePanelNamesTheGridFromTheStart) {
  struct Case {
    const char* format;
    std::int16_t grid;
    const char* panel;
  };
  // Grid 0 in UTM shows the format's own name; a national grid takes its place, such as grid 3
  // with Swiss Grid.
  const Case cases[] = {{"dd.ddddd", 0, "dd.ddddd"}, {"UTM", 0, "UTM"}, {"UTM", 3, "Swiss Grid"}, {"UTM", 5, "British Grid"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    CoordinateFormat = QString::fromLatin1(c.format);
    CurrentGrid = c.grid;
    MainForm* form = start();
    EXPECT_EQ(form->Panels[1]->text(), QString::fromLatin1(c.panel));
    EXPECT_FALSE(form->Panels[2]->text().isEmpty());
    delete form;
  }
}

TEST_F(MainWindowTest, SizeIsRememberedOnlyAfterStartUp) {
  MainForm* form = Create_Program_Window();
  // Resizing before the window is shown must not overwrite the remembered size, or each start
  // would replace the user's size with one from the layout.
  form->resize(900, 650);
  EXPECT_EQ(MainWindowWidth, 15000) << "start-up has not finished";
  Show_Main_Form();
  settle();
  calls_.clear();
  form->resize(820, 610);
  settle();
  // Sizes are kept in twips rounded to whole numbers, so the expected value is rounded in the same
  // way.
  EXPECT_EQ(MainWindowWidth, std::lround(Pixels_To_Twips(form->width())));
  EXPECT_EQ(MainWindowHeight, std::lround(Pixels_To_Twips(form->height())));
  EXPECT_EQ(MainWindowMaximized, 0);
  EXPECT_EQ(calls_.filter("draw").size(), 1) << "a burst of resize events redraws once";
  form->resize(20, 20);
  settle();
  // The smallest size is 3000 twips each way, which is 200 pixels at 15 twips to a pixel.
  EXPECT_GE(form->width(), Twips_To_Pixels(3000));
  EXPECT_GE(form->height(), Twips_To_Pixels(3000));
  // Minimised: nothing is drawn.
  form->setWindowState(Qt::WindowMinimized);
  settle();
  calls_.clear();
  render::Map_View().Redraw(render::RedrawKind::Full);
  // Checked only where the platform really minimised the window.
  if (form->isMinimized()) {
    EXPECT_TRUE(calls_.isEmpty());
  }
}

TEST_F(MainWindowTest, MinimisingWhileBusy) {
  MainForm* form = start();
  struct Case {
    bool busy;
    uint8_t live;
    bool minimise;
    int16_t abort;
    bool redraw;
    bool maximisedAfter;
  };
  const Case cases[] = {
      {true, 0, true, -1, false, true},   // a file read without progress bar: back and abort
      {true, 2, true, -1, false, false},  // navigation minimised: abort asked
      {true, 2, false, 0, true, false},   // navigation restored: abort cleared, drawn again
      {false, 0, true, 0, false, false},  // idle minimise: nothing drawn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.busy) * 100 + c.live * 10 + int(c.minimise));
    // Each case starts from a normal window, because the one before may have left it minimised or
    // maximised.
    form->setWindowState(Qt::WindowNoState);
    settle();
    Enable_Main_Window(!c.busy);
    LiveSource = c.live;
    // Starts at 0 for minimising and at -1 for restoring, so that both setting and clearing the
    // request can be seen.
    WindowAbortRequested = c.minimise ? 0 : -1;
    calls_.clear();
    const int32_t width = MainWindowWidth;
    if (c.minimise) {
      form->setWindowState(Qt::WindowMinimized);
    } else {
      // Coming back is played by making the window 10 pixels narrower, which sends it a resize
      // event.
      form->resize(form->width() - 10, form->height());
    }
    settle();
    EXPECT_EQ(WindowAbortRequested, c.abort);
    EXPECT_EQ(!calls_.filter("draw").isEmpty(), c.redraw) << calls_.join(", ").toStdString();
    // Only the busy window without live navigation comes back by itself, and it does so maximised.
    EXPECT_EQ(form->isMaximized(), c.maximisedAfter);
    if (c.minimise && !c.maximisedAfter) {
      EXPECT_EQ(MainWindowWidth, width) << "a minimised window keeps the stored size";
      EXPECT_EQ(MainWindowMaximized, 0);
    }
  }
  Enable_Main_Window(true);
  LiveSource = 0;
  WindowAbortRequested = 0;
}

TEST_F(MainWindowTest, KeysButtonsAndPanelsReachTheirRoutines) {
  MainForm* form = start();
  QStringList commands;
  RecordingCommands recorded(*form, commands);
  // Arrow keys pan the view and redraw.
  ViewLonMin = 0;
  // In a view of 14 by 10 degrees one press of an arrow key moves by 1 degree, so the left edge
  // goes from 0 to -1.
  ViewLonMax = 14;
  ViewLatMin = 0;
  ViewLatMax = 10;
  calls_.clear();
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QApplication::sendEvent(form, &left);
  EXPECT_FLOAT_EQ(ViewLonMin, -1);
  EXPECT_EQ(calls_.filter("draw").size(), 1);
  // A toolbar button first closes an open search list, then runs its command.
  form->Combo2->setEnabled(true);
  form->Combo2->setVisible(true);
  form->Toolbar1->button(form->Toolbar1->positionOf("zoomin")).widget->click();
  EXPECT_FALSE(form->Combo2->isEnabled());
  form->Toolbar4->button(form->Toolbar4->positionOf("bt_pencil")).widget->click();
  form->Menu("opcao")->trigger();
  // A double click on the coordinate or datum panel.
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(form->Panels[2], &dbl);
  // The commands come in the order of the clicks. The double click has its own command, which
  // names the status bar.
  EXPECT_EQ(commands, QStringList({"zoomin", "bt_pencil", "opcao", "StatusBar1.PanelDblClick"}));
}

TEST_F(MainWindowTest, LanguageMenuOffersEachLanguageOnce) {
  // A language file that brings English again, in other letters, as language 3.
  const auto names = LanguageNames;
  // The language tables are globals, so they are kept and put back at the end.
  const auto menuNames = LanguageMenuNames;
  const uint8_t count = LanguageCount, current = CurrentLanguage;
  LanguageCount = 3;
  LanguageNames = {"", "English", "Portuguese", "ENGLISH"};
  LanguageMenuNames = {"", "English", "Portuguese", "English (file)"};
  CurrentLanguage = 3;
  MainForm* form = start();
  EXPECT_TRUE(form->mnulang[1]->isVisible());
  EXPECT_TRUE(form->mnulang[2]->isVisible());
  // Names are compared without regard to case, so ENGLISH repeats entry 1 and is hidden. Entry 4
  // is hidden because there are three languages.
  EXPECT_FALSE(form->mnulang[3]->isVisible());
  EXPECT_FALSE(form->mnulang[4]->isVisible());
  // Language 3 was current but has no menu entry of its own, so the first one of the same name
  // takes its place.
  EXPECT_EQ(CurrentLanguage, 1);
  EXPECT_TRUE(form->mnulang[1]->isChecked());
  EXPECT_EQ(form->mnulang[2]->text(), "Portuguese");
  delete form;
  LanguageNames = names;
  LanguageMenuNames = menuNames;
  LanguageCount = count;
  CurrentLanguage = current;
}

TEST_F(MainWindowTest, UnitsAndGridButtonsAtStart) {
  struct Case {
    const char* unit;
    const char* format;
    int16_t imperial;
    bool gridButton;
  };
  // The unit sets the imperial switch at start: nautical miles and feet give -1, kilometres and
  // metres give 0. The two grid buttons depend on the coordinate format alone.
  const Case cases[] = {{"nmi", "dd.ddddd", -1, false}, {"km", "UTM", 0, true}, {"ft", "dd mm'", -1, false},
                        {"m", "dd mm'ss''", 0, false}};
  for (const Case& c : cases) {
    LengthUnitName = QString::fromLatin1(c.unit);
    CoordinateFormat = QString::fromLatin1(c.format);
    MainForm* form = start();
    EXPECT_EQ(ImperialUnits, c.imperial) << c.unit;
    EXPECT_EQ(form->Toolbar1->buttonVisible(15), c.gridButton) << c.format;
    EXPECT_EQ(form->Toolbar1->buttonVisible(16), c.gridButton) << c.format;
    delete form;
  }
}

TEST_F(MainWindowTest, NavigationTimerRunsTheTick) {
  MainForm* form = start();
  // A tick of a simulation takes the live position as the one before the next fix.
  ScriptedNavigation navigation;
  LiveSource = 1;
  SimulationMode = -1;
  LinkAbortRequested = 0;
  // The two latitudes differ, so equality after the timeout shows that the tick copied one to the
  // other.
  LivePositionLat = 12.5;
  PreviousLiveLat = 0;
  EXPECT_FALSE(form->Timer1.isActive());
  EXPECT_EQ(form->Timer1.interval(), 300);
  // Waits for the timer's first timeout however long a loaded machine takes; this
  // connection comes after the window's own, so the tick has run when it is heard.
  int timeouts = 0;
  // Qt calls the slots of a signal in the order they were connected, which is what lets this one
  // count a finished tick.
  const QMetaObject::Connection heard = QObject::connect(&form->Timer1, &QTimer::timeout, [&timeouts] { ++timeouts; });
  form->Timer1.setInterval(1);
  form->Timer1.start();
  Wait_Until([&timeouts] { return timeouts > 0; });
  form->Timer1.stop();
  QObject::disconnect(heard);
  EXPECT_EQ(PreviousLiveLat, 12.5) << "the tick ran";
  LiveSource = 0;
  SimulationMode = 0;
}

// A serial device holding bytes for the framers (the relay's tests).
class HeldBytes final : public SerialDevice {
 public:
  QByteArray bytes;
  int InBufferCount() override { return int(bytes.size()); }
  int Read_Byte() override {
    // -1 stands for no byte left, as distinct from the values 0 to 255.
    if (bytes.isEmpty()) return -1;
    // Going through an unsigned byte keeps 0xFF at 255; as a signed char it would come out as -1
    // and look like an empty port.
    const int b = std::uint8_t(bytes.front());
    bytes.remove(0, 1);
    return b;
  }
  void Output(const QByteArray&) override {}
  void Clear_Input() override { bytes.clear(); }
  void Clear_Output() override {}
  bool Is_Open() const override { return true; }
};

// Bytes arriving on the real serial control, through a pseudo-terminal.
TEST_F(MainWindowTest, SerialPortBytesReachTheFramerOfTheMode) {
  MainForm* form = start();
  // The test holds one end of the pseudo-terminal, and the serial control opens the other by its
  // name. The grant and unlock calls have to come before that open.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  form->MSComm1->setPortName(QString::fromLocal8Bit(ptsname(master)));
  ASSERT_TRUE(form->MSComm1->open(QIODevice::ReadWrite)) << form->MSComm1->errorString().toStdString();
  auto send = [master](const char* bytes) {
    ASSERT_EQ(::write(master, bytes, strlen(bytes)), static_cast<ssize_t>(strlen(bytes)));
  };
  // The framers read from the main serial device, so it has to be the control that was just
  // opened.
  ASSERT_EQ(Main_Serial(), form->MSComm1);
  SerialReceiveMode = ReceiveMode::Nmea;
  // Both flags and the buffer are cleared, so the reply awaited below can come only from the bytes
  // sent here.
  Main_Link().SerialFrameDone = Main_Link().SerialReplyReady = false;
  SerialRxBuffer.clear();
  send("$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n");
  Wait_Until([] { return Main_Link().SerialReplyReady; });
  ASSERT_TRUE(Main_Link().SerialReplyReady) << "the sentence framer took the bytes";
  EXPECT_TRUE(SerialReply.contains("GPGLL,4916.45")) << SerialReply.toStdString();
  Main_Link().SerialReplyReady = false;
  // Mode 9 leaves the bytes waiting in the port.
  SerialReceiveMode = ReceiveMode::Nothing;
  send("$GPRMC,1*00\r\n");
  // The text sent is 13 bytes long with its line end. Waiting for them all shows that they arrived
  // and were left alone.
  Wait_Until([form] { return form->MSComm1->bytesAvailable() >= 13; });
  EXPECT_FALSE(Main_Link().SerialReplyReady);
  EXPECT_GE(form->MSComm1->bytesAvailable(), 13);
  form->MSComm1->close();
  ::close(master);
}

TEST(ScreenRoutines, AxisCaptions) {
  app();
  struct Case {
    const char* format;
    int16_t grid;
    const char *north, *east, *northLabel;
    bool isGrid;
  };
  // The grid number counts only in a grid format: grid 3 changes nothing for degrees, but in UTM
  // it turns the captions into X and Y. There the label also gets a padded small letter and not
  // the caption itself.
  const Case cases[] = {
      {"dd.ddddd", 3, "Latitude", "Longitude", "Latitude", false},
      {"UTM", 3, "X", "Y", "    x    ", true},
      {"UTM", 0, "Northing", "Easting", "Northing", true},
  };
  for (const Case& c : cases) {
    CoordinateFormat = QString::fromLatin1(c.format);
    CurrentGrid = c.grid;
    EXPECT_EQ(Get_Axis_Caption(true), c.north);
    EXPECT_EQ(Get_Axis_Caption(false), c.east);
    QLabel north, east;
    EXPECT_EQ(Set_Coordinate_Captions(&north, &east), c.isGrid);
    EXPECT_EQ(north.text(), c.northLabel);
  }
  // The format and the grid are globals and would carry over into the next test.
  CoordinateFormat = QStringLiteral("dd.ddddd");
  CurrentGrid = 0;
}

TEST(ScreenRoutines, PanViewStaysInsideTheWorld) {
  app();
  int redraws = 0;
  // The centre may go up to 200 degrees: the first step moves it from 199 to 200, the second would
  // reach 201 and is refused as a whole, leaving the view where it was.
  ViewLonMin = 192;
  ViewLonMax = 206;  // 14 degrees wide, centre 199
  ViewLatMin = 0;
  ViewLatMax = 10;
  bool redraw = false;
  Pan_View(1, redraw);
  EXPECT_FLOAT_EQ(ViewLonMin, 193);
  EXPECT_FLOAT_EQ(ViewLonMax, 207);  // centre on 200: taken
  Pan_View(1, redraw);
  EXPECT_FLOAT_EQ(ViewLonMin, 193);  // dropped
  struct Case {
    uint8_t direction;
    float dLon, dLat;
  };
  // In a view 14 wide and 10 high, 0, 2 and 3 move by 1 degree, 4 and 5 by a third of the height,
  // 6 by a full width and 8 and 9 by a full height. An unknown direction such as 12 moves nothing.
  const Case cases[] = {{0, -1, 0}, {2, 0, 1}, {3, 0, -1}, {4, 0, 10.0f / 3}, {5, 0, -10.0f / 3}, {6, -14, 0},
                        {8, 0, 10}, {9, 0, -10}, {12, 0, 0}};
  for (const Case& c : cases) {
    // The view is set afresh for each direction, so the new edges are also the distance moved.
    ViewLonMin = 0;
    ViewLonMax = 14;
    ViewLatMin = 0;
    ViewLatMax = 10;
    Pan_View(c.direction, redraw);
    EXPECT_NEAR(ViewLonMin, c.dLon, 1e-5) << int(c.direction);
    EXPECT_NEAR(ViewLatMin, c.dLat, 1e-5) << int(c.direction);
  }
  (void)redraws;
}

TEST(ScreenRoutines, DisplayClasses) {
  app();
  QComboBox combo;
  float figure = 0;
  // Operation 0 fills the list, 1 selects the entry for a figure, 2 gives the figure of the
  // selected entry, and 3 returns the name without needing a list.
  Select_Display_Class(0, figure, &combo);
  ASSERT_EQ(combo.count(), 13);
  struct Case {
    float figure;
    const char* shown;   // operation 1
    const char* named;   // operation 3
  };
  // A class begins at its own figure: 1950 is Country, while 1949.9 falls to State (Large). The
  // two operations part at very small figures: for 0 and 0.04 the list shows Permanent, but the
  // name is Street.
  const Case cases[] = {
      {0, "Permanent", "Street"},          {-1, "Permanent", ""},        {1950, "Country", "Country"},
      {1949.9f, "State (Large)", "State (Large)"}, {5000, "Permanent", "Permanent"}, {0.1f, "Street", "Street"},
      {0.04f, "Permanent", "Street"},     {0.25f, "Avenue", "Avenue"},
  };
  for (const Case& c : cases) {
    float f = c.figure;
    Select_Display_Class(1, f, &combo);
    EXPECT_EQ(combo.currentText(), c.shown) << c.figure;
    EXPECT_EQ(Select_Display_Class(3, f, nullptr), c.named) << c.figure;
  }
  for (int i = 0; i < 13; ++i) {
    combo.setCurrentIndex(i);
    // Set to -1 so that the figure must come from operation 2. Turning each entry into a figure
    // and back must lead to the same entry.
    float f = -1;
    Select_Display_Class(2, f, &combo);
    Select_Display_Class(1, f, &combo);
    EXPECT_EQ(combo.currentIndex(), i);
  }
}

TEST(ScreenRoutines, WaypointChooser) {
  app();
  AbsentWindow window;
  // Called without the fixture, so data left by earlier tests is cleared first.
  Reset_Data_Arrays();
  WaypointCount = 3;
  Grow_Data_Arrays();
  // Longer than the list takes: 300 letters are cut to 255.
  const QString longName(300, QLatin1Char('N'));
  const QString longComment = QStringLiteral("A comment of forty characters, exactly.").leftJustified(40, '.');
  WaypointName[1] = "Alpha";
  WaypointName[2] = longName;
  WaypointName[3] = "Gamma";
  WaypointComment[1] = longComment;
  WaypointLat[2] = -23.5;
  WaypointLon[2] = -46.625;
  QWidget form;
  QComboBox combo;
  QCheckBox comments;
  QLineEdit zone, north, east;
  Fill_Waypoint_Combo(0, &form, &combo, &comments, &zone, &north, &east, DialogReal);
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(1).size(), 255);
  // The list remembers in this property what it was filled with, which is how a repeated request
  // can be recognised.
  EXPECT_EQ(combo.property("tag").toString(), " 0");
  // The same list asked again is not rebuilt.
  combo.addItem("marker", 0);
  Fill_Waypoint_Combo(0, &form, &combo, &comments, &zone, &north, &east, DialogReal);
  // The added marker is still there, so the count is 4; a rebuilt list would have 3 entries.
  EXPECT_EQ(combo.count(), 4);
  // Switching from names to comments asks for another list, and this time it is built anew,
  // without the marker.
  comments.setChecked(true);
  Fill_Waypoint_Combo(0, &form, &combo, &comments, &zone, &north, &east, DialogReal);
  ASSERT_EQ(combo.count(), 3);
  // Comments are cut to 30 characters.
  EXPECT_EQ(combo.itemText(0), longComment.left(30));
  Fill_Waypoint_Combo(2, &form, &combo, &comments, &zone, &north, &east, DialogReal);
  EXPECT_EQ(combo.placeholderText(), "Waypoint Comments");
  // No choice: nothing taken.
  DialogReal = {1, 2};
  Fill_Waypoint_Combo(1, &form, &combo, &comments, &zone, &north, &east, DialogReal);
  // The values set beforehand are still there, so a call without a choice does not clear them.
  EXPECT_EQ(DialogReal[0], 1);
  combo.setCurrentIndex(1);
  // Mode 3 hands over the position alone, while mode 1 below also writes it into the coordinate
  // fields.
  Fill_Waypoint_Combo(3, &form, &combo, &comments, &zone, &north, &east, DialogReal);
  EXPECT_EQ(DialogReal[0], -23.5);
  EXPECT_EQ(DialogReal[1], -46.625);
  EXPECT_TRUE(north.text().isEmpty());
  CoordinateFormat = QStringLiteral("dd.ddddd");
  Fill_Waypoint_Combo(1, &form, &combo, &comments, &zone, &north, &east, DialogReal);
  EXPECT_TRUE(north.text().contains("23.5")) << north.text().toStdString();
  EXPECT_TRUE(east.text().contains("46.625")) << east.text().toStdString();
  // In degrees there is no zone to write.
  EXPECT_TRUE(zone.text().isEmpty());
  Reset_Data_Arrays();
  WaypointCount = 0;
}

TEST(ScreenRoutines, DialogCaptions) {
  app();
  // The real dialogs, before any main window: each is listed by its caption (the track
  // dialog with its tag) and closed.
  RealWindowLinks links;
  ScriptedDialogs dialogs;
  ScopedDialogs scripted(dialogs);
  QStringList shown, tracks;
  // Called for each modal window while it is open. Rejecting the window is what lets the opening
  // call return.
  dialogs.Drive_Modal_Windows([&](QDialog& window) {
    if (window.objectName() == QLatin1String("novatrack"))
      tracks << window.property("Tag").toString() + " " + window.windowTitle();
    else
      shown << window.windowTitle();
    window.reject();
  });
  // Mode 7 has no caption of its own, so the last entry of the expected list is the title the
  // dialog has by itself.
  for (uint8_t mode : {0, 1, 2, 3, 4, 5, 7}) Open_Waypoint_Dialog(mode);
  const QString own = novoway(nullptr).windowTitle();  // no caption: the dialog keeps its own
  EXPECT_EQ(shown, QStringList({"Create a New Waypoint", "Change Waypoints", "Select Waypoints by Symbols",
                                "Edit Waypoint", "Edit RoutePoint", "Waypoint Default", own}));
  // A tracklog of points 1 and 2, a route of 3 and 4; the dialog opens on the segment ending
  // at the point in DialogValue2.
  Reset_Data_Arrays();
  PointCount = 4;
  TrackCount = 1;
  Grow_Data_Arrays();
  // The owner number of a point tells whether it belongs to a track or to a route, and that
  // decides between the two captions below.
  PointOwner[1] = PointOwner[2] = 1;
  PointOwner[3] = PointOwner[4] = 2500001;
  DialogValue2 = 4;
  Open_Track_Dialog(4);
  DialogValue2 = 2;
  Open_Track_Dialog(2);
  EXPECT_EQ(tracks, QStringList({"4 Edit Route", "2 Edit Track"}));
  EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join('|').toStdString();
  // A dialog that cannot be opened gives message 0.
  dialogs.Drive_Modal_Windows([](QDialog&) { throw std::runtime_error("no dialog"); });
  Open_Track_Dialog(2);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.shown()[0].message.text.contains("General Fail when opening the Waypoint window!"));
  Reset_Data_Arrays();
  PointCount = TrackCount = 0;
  DialogValue2 = 0;
}

TEST_F(MainWindowTest, SplashForCyrillicUsers) {
  const QByteArray saved = qgetenv("LC_ALL");
  // Set before start(), since the splash picks its font while the window is being made, and put
  // back right after so that other tests keep their locale.
  qputenv("LC_ALL", "ru_RU.UTF-8");
  MainForm* form = start();
  if (saved.isEmpty())
    qunsetenv("LC_ALL");
  else
    qputenv("LC_ALL", saved);
  const QStringList families = QFontDatabase::families();
  // The fonts differ from machine to machine, so the expectation follows a rule: MS Sans Serif
  // where it is installed, otherwise the first family in the list.
  const QString expected = families.contains("MS Sans Serif") ? QStringLiteral("MS Sans Serif") : families.value(0);
  EXPECT_EQ(form->PictLabel1->font().family(), expected);
  EXPECT_EQ(form->PictLabel2->font().pointSize(), 14);
}

TEST(MouseWheel, RaisesOneEventPerNotch) {
  app();
  QWidget target;
  target.resize(100, 100);
  MWheel wheel;
  QList<int> rotations;
  QObject::connect(&wheel, &MWheel::WheelScroll, [&rotations](int16_t, int16_t r, float, float) { rotations << r; });
  // A delta of 120 is one notch of an ordinary wheel.
  auto turn = [&target](int delta) {
    QWheelEvent e(QPointF(10, 10), QPointF(-30, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &e);
  };
  wheel.DisableWheel();  // before any capture: nothing
  wheel.EnableWheel();   // no window yet: nothing
  turn(120);
  EXPECT_TRUE(rotations.isEmpty());
  wheel.set_hWndCapture(&target);
  wheel.EnableWheel();
  // Enabled twice on purpose: a second capture would report each notch twice.
  wheel.EnableWheel();
  turn(120);
  turn(-120);
  // Fine wheels send parts of a notch: 40 + 40 + 40 = 120 makes one event, and nothing is raised
  // for the first two.
  turn(40);
  turn(40);
  turn(40);
  EXPECT_EQ(rotations, QList<int>({120, -120, 120}));
  wheel.DisableWheel();
  turn(120);
  EXPECT_EQ(rotations.size(), 3);
  // The word is read as signed: 0xFF88 is 65416, and 65416 - 65536 = -120.
  EXPECT_EQ(High_Word(static_cast<int32_t>(0xFF880000u)), -120);
  EXPECT_EQ(Low_Word(0x0000FF88), -120);
  // The upper word is ignored: 0x0078 is 120.
  EXPECT_EQ(Low_Word(0x00010078), 120);
}

TEST_F(MainWindowTest, WheelOnTheMapReachesTheZoom) {
  MainForm* form = start();
  // A notch towards the user zooms out, once; during a redraw the wheel does nothing.
  ViewLatMin = ViewLonMin = 0;
  ViewLatMax = ViewLonMax = 10;
  const float span = ViewLatMax - ViewLatMin;
  // The event goes to the map widget itself, so the whole way from the wheel to the zoom is
  // covered.
  QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(form->Map, &e);
  const float out = ViewLatMax - ViewLatMin;
  EXPECT_GT(out, span * 1.2f);
  WindowDrawingInProgress = -1;
  QApplication::sendEvent(form->Map, &e);
  // Cleared before the check, so a failure leaves no drawing flag behind for later tests.
  WindowDrawingInProgress = 0;
  EXPECT_EQ(ViewLatMax - ViewLatMin, out);
}

TEST(SerialRelay, EveryModeHasItsFramer) {
  // Three modes have no framer and give null: the USB one, the one that leaves bytes waiting, and
  // 12, which is no known mode.
  const struct {
    ReceiveMode mode;
    SerialFramer framer;
  } cases[] = {
      {ReceiveMode::Nmea, Assemble_NMEA_Sentence},
      {ReceiveMode::NmeaParsed, Frame_Nmea_Parsed},
      {ReceiveMode::ModemLines, Assemble_Modem_Line},
      {ReceiveMode::TrackerFrames, Assemble_Tracker_Frame},
      {ReceiveMode::TrackerData, Frame_Tracker_Data},
      {ReceiveMode::GarminPackets, Frame_Garmin_Packets},
      {ReceiveMode::GarminUsb, nullptr},
      {ReceiveMode::Dtmf, Assemble_DTMF_Packet},
      {ReceiveMode::DtmfData, Frame_Dtmf_Data},
      {ReceiveMode::Nothing, nullptr},
      {ReceiveMode::Drain, Frame_Drain},
      {ReceiveMode::TrackerPolling, Frame_Tracker_Polling},
      {ReceiveMode(12), nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(Mode_Framer(c.mode), c.framer) << int(c.mode);
}

// Framers are plain functions and cannot capture anything, so the list they write to and the port
// they read from are function statics.
QStringList& relayed() {
  static QStringList calls;
  return calls;
}
HeldBytes& relayBytes() {
  static HeldBytes port;
  return port;
}
// One byte makes a frame; taking it clears the reply.
void Frame_A_Byte(SerialLink& link) {
  // Noted before reading, so a call that finds no byte still shows up in the list.
  relayed() << QStringLiteral("frame");
  if (relayBytes().Read_Byte() >= 0) link.SerialReplyReady = true;
}
bool Relay_Ready(const SerialLink& link) { return link.SerialReplyReady; }
void Take_The_Frame() {
  // Clearing the flag matters: a reply left standing would be handed on again in the next round.
  relayed() << QStringLiteral("take");
  Main_Link().SerialReplyReady = false;
}
void Between_Frames() { relayed() << QStringLiteral("between"); }

TEST(SerialRelay, AFramerHandsEachCompletedFrameOnWhileBytesWait) {
  // The framer runs once even with nothing waiting, and a reply still unread is handed on then.
  // With "abc" three rounds follow, and the third leaves no byte for a fourth. The routine between
  // the two comes after framing and before taking, in each round.
  const struct {
    QByteArray waiting;
    bool SerialReplyReady;  // an unread reply before the event
    bool between;
    QStringList expected;
  } cases[] = {
      {"", false, false, {"frame"}},
      {"", true, false, {"frame", "take"}},
      {"", false, true, {"frame", "between"}},
      {"", true, true, {"frame", "between", "take"}},
      {"abc", false, false, {"frame", "take", "frame", "take", "frame", "take"}},
      {"ab", false, true, {"frame", "between", "take", "frame", "between", "take"}},
  };
  // The loop asks the main serial device whether bytes are still waiting, so the test's port has
  // to be installed there.
  Set_Main_Serial(&relayBytes());
  for (const auto& c : cases) {
    relayBytes().bytes = c.waiting;
    Main_Link().SerialReplyReady = c.SerialReplyReady;
    relayed().clear();
    // The steps are template arguments and fixed at compile time, so the two forms need two calls.
    if (c.between)
      Frame_And_Take<Frame_A_Byte, Relay_Ready, Take_The_Frame, Between_Frames>(Main_Link());
    else
      Frame_And_Take<Frame_A_Byte, Relay_Ready, Take_The_Frame>(Main_Link());
    EXPECT_EQ(relayed(), c.expected) << c.waiting.toStdString() << " " << c.SerialReplyReady << " " << c.between;
  }
  Set_Main_Serial(nullptr);
  Main_Link().SerialReplyReady = false;
}

// Stands for a framer that fails on what it has read.
void Broken_Framer(SerialLink&) { throw std::runtime_error("broken frame"); }

// Only a receive event reaches the framer, and a failing framer ends the event quietly.
TEST(SerialRelay, OnlyAReceiveEventFramesAndAFailureEndsItQuietly) {
  HeldBytes port;
  // The port lives on the stack of this test, so it has to be taken out of the main serial slot
  // before the test ends.
  Set_Main_Serial(&port);
  SerialReceiveMode = ReceiveMode::Drain;
  SerialRxBuffer.clear();
  port.bytes = "xyz";
  MSComm1_OnComm(3);  // a line-signal change: nothing
  EXPECT_EQ(port.bytes, "xyz");
  EXPECT_TRUE(SerialRxBuffer.isEmpty());
  // Event 2 is the arrival of bytes. The draining mode moves them from the port into the receive
  // buffer.
  MSComm1_OnComm(2);
  EXPECT_TRUE(port.bytes.isEmpty());
  EXPECT_EQ(SerialRxBuffer, "xyz");
  SerialReceiveMode = ReceiveMode::Nothing;
  port.bytes = "more";
  MSComm1_OnComm(2);
  // The right event alone is not enough: in a mode without a framer the bytes stay in the port.
  EXPECT_EQ(port.bytes, "more");
  EXPECT_NO_THROW(Run_Framer(Broken_Framer, Main_Link()));
  Set_Main_Serial(nullptr);
  SerialRxBuffer.clear();
}

TEST_F(MainWindowTest, AboutBoxTexts) {
  MainForm* form = start();
  about box(form);
  EXPECT_EQ(box.windowTitle(), "About GPS Quillorant");
  EXPECT_EQ(box.Command1->text(), "OK");
  // Text 501 names the system the program is made for, so the box follows the language table.
  EXPECT_TRUE(box.Label2->text().startsWith(QString::fromUtf8("GPS Quillorant\u00AE\n") + UIText[501]));
  EXPECT_TRUE(box.Label3->text().startsWith("Internal version " QLR_PROGRAM_VERSION "."));
  // The program's one version, its licence and where suggestions go.
  const QStringList title = box.Label2->text().split('\n');
  EXPECT_TRUE(title.contains("Version " QLR_PROGRAM_VERSION)) << box.Label2->text().toStdString();
  EXPECT_FALSE(box.Label2->text().contains("rights reserved", Qt::CaseInsensitive));
  EXPECT_TRUE(title.contains("Licence: GNU GPL, version 3 or later"));
  ASSERT_GE(title.size(), 2);
  // Counted from the end, so lines added further up do not disturb the last two.
  EXPECT_EQ(title[title.size() - 2], UIText[502]);
  EXPECT_EQ(title.last(), QLR_ISSUES_ADDRESS);
  EXPECT_TRUE(box.Label1->text().contains("GNU General Public License")) << box.Label1->text().toStdString();
  // Plain text keeps the line breaks and shows the address as it stands.
  EXPECT_EQ(box.Label2->textFormat(), Qt::PlainText);
  calls_.clear();
  // Queued before exec(), which returns only when the box closes; the timer accepts it once its
  // loop runs.
  QTimer::singleShot(0, &box, [&box] { box.accept(); });
  box.exec();
}

// The commands join the window once, as it is made: asked for again, the window is the same one
// and an entry chosen runs its command once (a switch run twice would stay as it was).
TEST_F(MainWindowTest, AWindowAskedForAgainIsTheSameAndRunsEachCommandOnce) {
  MainForm* form = start();
  EXPECT_EQ(Create_Program_Window(), form);
  ShowTracks = -1;
  form->Menu("vtrack")->trigger();
  EXPECT_EQ(ShowTracks, 0);
  form->Menu("vtrack")->trigger();
  EXPECT_EQ(ShowTracks, -1);
}

// Not a check: writes a picture of the window when QLR_SCREENSHOT names a file (see README).
TEST_F(MainWindowTest, Screenshot) {
  const QString file = qEnvironmentVariable("QLR_SCREENSHOT");
  if (file.isEmpty()) GTEST_SKIP() << "QLR_SCREENSHOT not set";
  MainWindowMaximized = 0;
  // The stored size is in twips: 1500 pixels times 15.
  MainWindowWidth = 1500 * 15;
  MainWindowHeight = 900 * 15;
  MainForm* form = start();
  if (qEnvironmentVariableIsEmpty("QLR_SCREENSHOT_SPLASH")) form->Hide_Splash();
  QTimer::singleShot(1500, [] {});
  // Thirty rounds of 50 ms give the window at least 1.5 seconds to finish painting.
  for (int i = 0; i < 30; ++i) {
    settle();
    QThread::msleep(50);
  }
  const QPixmap shot = form->screen()->grabWindow(0, form->frameGeometry().x(), form->frameGeometry().y(),
                                                  form->frameGeometry().width(), form->frameGeometry().height());
  // Where the platform cannot grab the screen the picture is null, and the window draws itself
  // into one instead.
  EXPECT_TRUE((shot.isNull() ? form->grab() : shot).save(file));
}

}  // namespace

namespace {

TEST_F(MainWindowTest, HooksGiveTheViewFittingTheMapShapeAndFollowAFilesGrid) {
  // Puts in the program's own implementations over those of the fixture, so the calls below go the
  // way they go in the program.
  Assemble_Program();
  MainForm* form = start();
  form->resize(1200, 600);
  settle();
  ASSERT_GT(form->Map->height(), 0);
  // One side is cast to double first, as a whole-number division would lose the fraction.
  EXPECT_DOUBLE_EQ(Main_Window().Map_Aspect(), double(form->Map->width()) / form->Map->height());
  EXPECT_EQ(Main_Window().Bars_Shown(), 3);

  CoordinateFormat = QStringLiteral("UTM");
  // Set without touching the button, which is pressed at the start. The notice about the changed
  // format has to bring the button in line with the option as well as show it.
  TrueGridOption = 0;
  Main_Window().Coordinate_Format_Changed();
  EXPECT_TRUE(form->Toolbar1->buttonVisible(15));
  EXPECT_TRUE(form->Toolbar1->buttonVisible(16));
  EXPECT_FALSE(form->Toolbar1->value(15));
}

}  // namespace
