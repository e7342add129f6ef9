// The program's assembly puts in the windows and routines that the lower folders reach up
// to; without it they throw instead of doing nothing.

#include <gtest/gtest.h>

#include "receivers/install.h"
#include "receivers/live_navigation.h"

#include <QApplication>
#include <stdexcept>

#include "app/assembly.h"
#include "app/navigation_link.h"
#include "core/recorded_drawings.h"
#include "core/long_operation.h"
#include "core/main_window.h"
#include "core/read_outs.h"
#include "core/status_panels.h"
#include "core/windows.h"
#include "editing/data_clipping.h"
#include "editing/editing_window.h"
#include "editing/marked_track_profile.h"
#include "files/dispatch_link.h"
#include "files/format_table.h"
#include "images/webmap.h"
#include "lang/messages.h"
#include "mainwindow/mainform.h"
#include "mainwindow/popup_menu.h"
#include "maptools/window.h"
#include "navigation/navigation_link.h"
#include "platform/atomic_file.h"
#include "platform/trash.h"
#include "tracker/protocol/link.h"
#include "tracker/protocol/status.h"
#include "tracker/transfers/remote_console.h"
#include "render/map_view.h"
#include "render/map_overlays.h"
#include "render/vector_map_layer.h"
#include "settings/options_link.h"
#include "settings/store_link.h"
#include "tools/datefilter.h"
#include "vectormaps/projects.h"

namespace {

// Takes over an application that an earlier test made, or makes one. The argument variables are
// static because QApplication keeps referring to them for as long as it lives.
QApplication& app() {
  static int argc = 1;
  static char name[] = "test_mainwindow";
  static char* argv[] = {name, nullptr};
  static QApplication* a = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!a) a = new QApplication(argc, argv);
  return *a;
}

// Counts visible windows only, since a closed one can stay among the top-level widgets until its
// deletion is carried out.
int openDateFilters() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<DateFilterWindow*>(w) && w->isVisible()) ++n;
  return n;
}

// Runs in four steps: empty every slot and remember what was in it, check that the accessors
// throw, let the assembly fill the slots, then put the remembered implementations back for the
// tests that follow.
TEST(Assembly, TheMainWindowHooksInstallEveryInterfaceTheLowerFoldersCall) {
  app();
  // Install returns the implementation that was there before, so one call with null both empties
  // the slot and yields the pointer needed for the restore at the end.
  WindowOpener* const windows = Install_Window_Opener(nullptr);
  RecordedDrawings* const drawings = Install_Recorded_Drawings(nullptr);
  LiveNavigation* const live = Install_Live_Navigation(nullptr);
  DataClipping* const clipping = Install_Data_Clipping(nullptr);
  MarkedTrackProfile* const profile = Install_Marked_Track_Profile(nullptr);
  MainWindow* const window = Install_Main_Window(nullptr);
  // This slot and the next two are emptied as well, but the list of throwing calls below leaves
  // them out; they are only asked to answer after the assembly.
  LongOperation* const operation = Install_Long_Operation(nullptr);
  StatusPanels* const panels = Install_Status_Panels(nullptr);
  ReadOuts* const readOuts = Install_Read_Outs(nullptr);
  EditingWindow* const editing = Install_Editing_Window(nullptr);
  maptools::MapToolsWindow* const mapTools = maptools::Install_Map_Tools_Window(nullptr);
  NavigationWindow* const navigationWindow = Install_Navigation_Window(nullptr);
  NavigationPort* const navigationPort = Install_Navigation_Port(nullptr);
  NavigationMap* const navigationMap = Install_Navigation_Map(nullptr);
  NavigationTracker* const navigationTracker = Install_Navigation_Tracker(nullptr);
  NavigationProfile* const navigationProfile = Install_Navigation_Profile(nullptr);
  RemoteConsoleLink* const remote = Install_Remote_Console_Link(nullptr);
  TrackerStatusPause* const statusPause = Install_Tracker_Status_Pause(nullptr);
  TrackerProtocolLog* const trackerLog = Install_Tracker_Protocol_Log(nullptr);
  render::MapView* const map = render::Install_Map_View(nullptr);
  render::VectorMapLayer* const vectorMapLayer = render::Install_Vector_Map_Layer(nullptr);
  render::MapOverlays* const overlays = render::Install_Map_Overlays(nullptr);
  VectorMapWindow* const vectorMaps = Install_Vector_Map_Window(nullptr);
  OptionsLink* const options = Install_Options_Link(nullptr);
  DispatchLink* const dispatch = Install_Dispatch_Link(nullptr);
  PickedPlaceTaker* const places = Install_Picked_Place_Taker(nullptr);
  settings::StoreLink* const store = settings::Install_Store_Link(nullptr);
  ReceiverNotices* const notices = Install_Receiver_Notices(nullptr);
  TrackerSerialPort* const trackerPort = Install_Tracker_Serial_Port(nullptr);
  TrackerServerLink* const trackerServer = Install_Tracker_Server_Link(nullptr);
  BackupNotice* const backupNotice = Install_Backup_Notice(nullptr);
  InterruptedSaveNotice* const saveNotice = Install_Interrupted_Save_Notice(nullptr);
  MenuPopup* const popup = Install_Menu_Popup(nullptr);
  // The opener has no accessor in this list, so it is tested through a call that needs it. No
  // window may appear here, as the count of date filters further down starts from none.
  EXPECT_THROW(Show_Form(Form::datefilter, Show::Modeless), std::logic_error);
  EXPECT_THROW(Recorded_Drawings(), std::logic_error);
  EXPECT_THROW(Live_Navigation(), std::logic_error);
  EXPECT_THROW(Data_Clipping(), std::logic_error);
  EXPECT_THROW(Marked_Track_Profile(), std::logic_error);
  EXPECT_THROW(Main_Window(), std::logic_error);
  EXPECT_THROW(Editing_Window(), std::logic_error);
  EXPECT_THROW(maptools::Map_Tools_Window(), std::logic_error);
  EXPECT_THROW(Navigation_Window(), std::logic_error);
  EXPECT_THROW(Navigation_Port(), std::logic_error);
  EXPECT_THROW(Navigation_Map(), std::logic_error);
  EXPECT_THROW(Navigation_Tracker(), std::logic_error);
  EXPECT_THROW(Navigation_Profile(), std::logic_error);
  EXPECT_THROW(Remote_Console_Link(), std::logic_error);
  EXPECT_THROW(Tracker_Status_Pause(), std::logic_error);
  EXPECT_THROW(Tracker_Protocol_Log(), std::logic_error);
  EXPECT_THROW(render::Map_View(), std::logic_error);
  EXPECT_THROW(render::Vector_Map_Layer(), std::logic_error);
  EXPECT_THROW(render::Map_Overlays(), std::logic_error);
  EXPECT_THROW(Vector_Map_Window(), std::logic_error);
  EXPECT_THROW(Options_Link(), std::logic_error);
  EXPECT_THROW(Dispatch_Link(), std::logic_error);
  EXPECT_THROW(Picked_Place_Taker(), std::logic_error);
  EXPECT_THROW(settings::Store_Link(), std::logic_error);
  EXPECT_THROW(Receiver_Notices(), std::logic_error);
  EXPECT_THROW(Tracker_Serial_Port(), std::logic_error);
  EXPECT_THROW(Tracker_Server_Link(), std::logic_error);
  EXPECT_THROW(Backup_Notice(), std::logic_error);
  EXPECT_THROW(Interrupted_Save_Notice(), std::logic_error);
  // The null menu plays no part: with no popup installed the call has to throw.
  EXPECT_THROW(Popup_Menu(nullptr, QPoint()), std::logic_error);

  Assemble_Program();
  // ASSERT ends the test at the first empty slot, because later lines call through these
  // interfaces.
  ASSERT_NE(Installed_Window_Opener(), nullptr);
  ASSERT_NE(Installed_Recorded_Drawings(), nullptr);
  ASSERT_NE(Installed_Live_Navigation(), nullptr);
  ASSERT_NE(Installed_Data_Clipping(), nullptr);
  ASSERT_NE(Installed_Marked_Track_Profile(), nullptr);
  ASSERT_NE(Installed_Main_Window(), nullptr);
  EXPECT_NO_THROW(Long_Operation());
  EXPECT_NO_THROW(Status_Panels());
  EXPECT_NO_THROW(Read_Outs());
  ASSERT_NE(Installed_Editing_Window(), nullptr);
  ASSERT_NE(maptools::Installed_Map_Tools_Window(), nullptr);
  // Comparing addresses is stricter than a check for null: the slot must hold the program's own
  // object and not some other implementation.
  ASSERT_EQ(&Navigation_Window(), &Program_Navigation_Window());
  ASSERT_EQ(&Navigation_Port(), &Program_Navigation_Port());
  ASSERT_EQ(&Navigation_Map(), &Program_Navigation_Map());
  ASSERT_EQ(&Navigation_Tracker(), &Program_Navigation_Tracker());
  ASSERT_EQ(&Navigation_Profile(), &Program_Navigation_Profile());
  ASSERT_NE(Installed_Remote_Console_Link(), nullptr);
  ASSERT_EQ(Installed_Tracker_Status_Pause(), &Program_Tracker_Status_Pause());
  ASSERT_EQ(Installed_Tracker_Protocol_Log(), &Serial_Link_Tracker_Log());
  ASSERT_NE(render::Installed_Map_View(), nullptr);
  ASSERT_NE(render::Installed_Vector_Map_Layer(), nullptr);
  ASSERT_NE(render::Installed_Map_Overlays(), nullptr);
  ASSERT_NE(Installed_Vector_Map_Window(), nullptr);
  ASSERT_NE(Installed_Options_Link(), nullptr);
  ASSERT_NE(Installed_Dispatch_Link(), nullptr);
  ASSERT_NE(Installed_Picked_Place_Taker(), nullptr);
  ASSERT_NE(settings::Installed_Store_Link(), nullptr);
  EXPECT_EQ(&Format_Table(), &Program_Format_Table());  // the files layer's own, nothing to install
  EXPECT_EQ(&Receiver_Notices(), &Program_Receiver_Notices());
  EXPECT_EQ(&Tracker_Serial_Port(), &Main_Tracker_Serial_Port());
  EXPECT_EQ(&Backup_Notice(), &Program_Backup_Notice());
  EXPECT_EQ(&Interrupted_Save_Notice(), &Program_Interrupted_Save_Notice());
  // Installing the same popup again returns the one it replaces. If that is the program's own, the
  // assembly had already put it in, and the slot is left as it was.
  EXPECT_EQ(Install_Menu_Popup(&Program_Menu_Popup()), &Program_Menu_Popup());
  // No server runs until its window starts one.
  EXPECT_EQ(&Tracker_Server_Link(), &No_Tracker_Server());
  EXPECT_FALSE(Tracker_Server_Link().Is_Running());
  EXPECT_NO_THROW(Recorded_Drawings());
  EXPECT_NO_THROW(Live_Navigation());
  EXPECT_NO_THROW(Data_Clipping());
  EXPECT_NO_THROW(Marked_Track_Profile());
  // The link answers for the real window, or as an absent one before it exists.
  EXPECT_EQ(Main_Window().Owner(), static_cast<QWidget*>(MainFormRef));
  // The opener reaches the real window: modeless, and raised rather than doubled.
  Show_Form(Form::datefilter, Show::Modeless);
  EXPECT_EQ(openDateFilters(), 1);
  Show_Form(Form::datefilter, Show::Modeless);
  // The second request finds the window open, so the count stays at 1 instead of going to 2.
  EXPECT_EQ(openDateFilters(), 1);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<DateFilterWindow*>(w)) w->close();
  // Carries out a deletion the close may have left pending, so that it does not happen later in
  // the middle of another test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Only slots that held something are put back. A null here means the slot was empty before the
  // test, and then the implementation from the assembly stays in it, as when this test runs alone.
  if (windows) Install_Window_Opener(windows);
  if (drawings) Install_Recorded_Drawings(drawings);
  if (live) Install_Live_Navigation(live);
  if (clipping) Install_Data_Clipping(clipping);
  if (profile) Install_Marked_Track_Profile(profile);
  if (window) Install_Main_Window(window);
  if (operation) Install_Long_Operation(operation);
  if (panels) Install_Status_Panels(panels);
  if (readOuts) Install_Read_Outs(readOuts);
  if (editing) Install_Editing_Window(editing);
  if (mapTools) maptools::Install_Map_Tools_Window(mapTools);
  if (navigationWindow) Install_Navigation_Window(navigationWindow);
  if (navigationPort) Install_Navigation_Port(navigationPort);
  if (navigationMap) Install_Navigation_Map(navigationMap);
  if (navigationTracker) Install_Navigation_Tracker(navigationTracker);
  if (navigationProfile) Install_Navigation_Profile(navigationProfile);
  if (remote) Install_Remote_Console_Link(remote);
  if (statusPause) Install_Tracker_Status_Pause(statusPause);
  if (trackerLog) Install_Tracker_Protocol_Log(trackerLog);
  if (map) render::Install_Map_View(map);
  if (vectorMapLayer) render::Install_Vector_Map_Layer(vectorMapLayer);
  if (overlays) render::Install_Map_Overlays(overlays);
  if (vectorMaps) Install_Vector_Map_Window(vectorMaps);
  if (options) Install_Options_Link(options);
  if (dispatch) Install_Dispatch_Link(dispatch);
  if (places) Install_Picked_Place_Taker(places);
  if (store) settings::Install_Store_Link(store);
  if (notices) Install_Receiver_Notices(notices);
  if (trackerPort) Install_Tracker_Serial_Port(trackerPort);
  if (trackerServer) Install_Tracker_Server_Link(trackerServer);
  if (backupNotice) Install_Backup_Notice(backupNotice);
  if (saveNotice) Install_Interrupted_Save_Notice(saveNotice);
  if (popup) Install_Menu_Popup(popup);
}

}  // namespace
