// Every toolbar key and menu entry on the real main window reaches its routine, and the
// tests in front of the routines hold.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <functional>
#include <set>

#include <QClipboard>
#include <QGuiApplication>
#include <cmath>

#include "core/undo.h"
#include "images/catalog.h"
#include "images/images.h"
#include "profile/profile_window.h"
#include "receivers/protocol_log.h"

#include "core/live_state.h"
#include "tracker/console/console_state.h"
#include "core/map_values.h"
#include "core/image_values.h"
#include "fixture.h"
#include "render/render_state.h"
#include "core/map_tools_state.h"
#include "maptools/tools.h"
#include "mainwindow/command_source.h"
#include "core/dialog_slots.h"
#include "core/report_text.h"


namespace {

using enum CommandSource;

// One command with the trace it must leave. The walking test resets the shared state, runs setup,
// gives the command, compares the recorded calls with expected and last asks after. The same
// source and key may stand in several rows, each with a different setup: samewpt, for instance,
// leaves no call on an empty document and opens a window once there are waypoints.
struct Row {
  // Decides how run() gives the command: Menu triggers an entry, the toolbars get a click on the
  // button with that key. It is also half of the name under which the completeness test looks a
  // row up.
  CommandSource source;
  // The object name of a menu entry or the key of a toolbar button. A Menu key with no entry of
  // that name is handed to the form's Dispatch instead, which is how an event of the window can
  // have a row.
  const char* key;
  // The calls in the order they were recorded, with the temporary and home folders written as
  // <temp> and <home>. The comparison is complete: a call too many fails the row just as a missing
  // one does.
  QStringList expected;                 // an entry ending in "*" matches by its beginning
  // Runs after the general reset, so what it sets is what the command finds. Left empty, the
  // command meets the state as the reset made it.
  std::function<void()> setup = {};
  // Asked once the command has returned, for effects that leave no recorded call, such as a flag,
  // a check mark or a written file. An empty one is skipped.
  std::function<bool()> after = {};     // a state the command leaves
};

// The catalog entries wait for a catalog.
void catalogLoaded() { Main_Window().Set_Catalog_Menus(true, false); }

// Two waypoints, neither of them selected; a row that needs a selection adds it after this call.
// The slots count from 1, so Alpha is number 1 and Beta number 2, and a selection entry holds such
// a number.
void someWaypoints() {
  WaypointCount = 2;
  // The count is set before this call, which takes no size of its own, and the slots are written
  // only after it, so that they exist by then.
  Grow_Data_Arrays();
  WaypointName[1] = QStringLiteral("Alpha");
  WaypointName[2] = QStringLiteral("Beta");
  WaypointLat[1] = 10, WaypointLon[1] = 20;
  WaypointLat[2] = 11, WaypointLon[2] = 21;
}

// Three track points of one owner with the middle one selected. This is the least that counts as a
// selected tracklog for the commands that otherwise answer "No Tracklogs selected!". The
// coordinates are not set here; a row that depends on them sets its own.
void onePointSelected() {
  PointCount = 3;
  Grow_Data_Arrays();
  // One owner for all three makes them a single segment. The internet row relies on it: point 2 is
  // selected, yet the address must carry the position of point 1, where the segment begins.
  for (int i = 1; i <= 3; ++i) PointOwner[size_t(i)] = 1;
  SelectedPointCount = 1;
  // The selection list holds point numbers and is itself counted from 1: its first entry names
  // point 2.
  SelectedPoints[1] = 2;
}

// Pictures on the map, each 8 x 8 with a name of its own, and the current one.
void images(int count, int current) {
  // The arrays are grown to the count before the loop writes slots 1 to count; slot 0 is not
  // filled.
  Grow_Image_Arrays_To(count);
  for (int i = 1; i <= count; ++i) {
    const size_t k = size_t(i);
    QImage picture(8, 8, QImage::Format_RGB32);
    // A shade of its own for each picture: the red part is 10 for the first and 20 for the second.
    picture.fill(qRgb(10 * i, 0, 0));
    ImagePicture[k] = picture;
    // The number in the name tells where a picture has gone after a reorder: with images(2, 1),
    // bringing the current one to the front must leave map1.png in slot 2. The name starts with a
    // null character, so the reorder rows look only at its end, while the save dialog is expected
    // to propose plain map1.png.
    ImageFileName[k] = QChar(0) + QStringLiteral("map%1.png").arg(i);
    // The same place for each picture, so they lie exactly over one another. With the width
    // counted east from the west edge and the height south from the north edge, the centre is at
    // longitude -50 + 5 = -45 and latitude 30 - 20 = 10, the centre of the view that the first
    // internet row expects.
    ImageWest[k] = -50, ImageNorth[k] = 30, ImageWidth[k] = 10, ImageHeight[k] = 40;
  }
  // Set once the slots are filled. The counters are 16 bits wide, hence the casts; the rows ask
  // for one or two pictures.
  ImageCount = std::int16_t(count);
  // Also a number from 1: images(2, 1) makes the lower-numbered of two pictures the current one.
  CurrentImage = std::int16_t(current);
}

// A selected tracklog of three points, south to north.
void reversibleTrack() {
  // Latitudes 1, 2, 3 on one meridian. The selection comes from onePointSelected, which also grows
  // the arrays, so it has to run before the coordinates are written.
  onePointSelected();
  for (int i = 1; i <= 3; ++i) PointLat[size_t(i)] = i, PointLon[size_t(i)] = -45;
}
// Compares latitudes only, because the three points share their longitude. A reversal turns 1, 2,
// 3 into 3, 2, 1; the middle value shows that no point was lost or doubled on the way.
bool trackReversed() { return PointLat[1] == 3 && PointLat[2] == 2 && PointLat[3] == 1; }

// The temporary folder's file for the globe viewer.
QByteArray viewerFile(const char* name) {
  // TempFolder is read at the call, not when the table is built, so the path is that of the
  // program now running. A file that cannot be opened gives empty bytes, and the contains() tests
  // of the rows then fail as they should.
  QFile f(QDir(TempFolder).filePath(QString::fromLatin1(name)));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The document's files of the running test.
const ListedDataFiles* listedFiles = nullptr;

// True only when exactly one file dialog was shown, with this title and no proposed name: a dialog
// is noted as title, bar, name, so nothing follows the bar here. Where a name is proposed, as for
// a.qlr in Save As, the row spells out the text after the bar itself.
bool fileDialog(int title) { return File_Dialogs_Shown() == QStringList{UI_Text(title) + QLatin1Char('|')}; }

// The protocol log is on; what the command writes to it is read back.
void protocolLogOn() { ASSERT_TRUE(Open_Protocol_Log()); }
// Closes the log before reading it, so that the file is finished when it is opened here. It can
// therefore be asked only once per opened log, after the command; an unreadable file gives empty
// bytes and fails the row's endsWith test.
QByteArray protocolLogRead() {
  Close_Protocol_Log();
  QFile f(Protocol_Log_Path());
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Stands for "this command must leave no recorded call". It is a demand and not a missing
// expectation: one single call, even a redraw, fails the row.
const QStringList none;

// Builds the table anew at each call. The setup and after functions are only stored here and run
// later, row by row, so they may use listedFiles and the form; texts in the expected lists, such
// as the title of the print window, are looked up at once while the table is being built. Both
// tests that call this start the main window first.
std::vector<Row> rows() {
  std::vector<Row> r = {
      // Main toolbar.
      {Toolbar1, "novoarquivo", {"fitView", "draw 0"}},
      {Toolbar1, "abrirarquivo", {"open -1 /d/picked.qlr", "fitView", "draw 0"}},
      {Toolbar1, "mergearquivo", {"open 0 /d/picked.qlr", "fitView", "draw 0"}, {}, [] { return DataModified != 0; }},
      {Toolbar1, "gravararquivo", {"save /d/Map1.qlr", "draw 0"}},
      // The printer's set-up first (cancelled here), and the map drawn again after a print that
      // did not go.
      {Toolbar1, "print", {"printer setup", "draw 0"}},
      {Toolbar1, "printpreview", {"Show:printpreview(modal)"}},
      {Toolbar1, "globo", {"fitView", "draw 0"}},
      {Toolbar1, "delimita", none, [] { MagnifyMode = 0; }, [] { return MagnifyMode != 0 && MainFormRef->Menu("lupa")->isChecked(); }},
      {Toolbar1, "zoomin", {"draw 0"}, {}, [] { return ViewLatMax - ViewLatMin < 30; }},
      {Toolbar1, "zoomout", {"draw 0"}, {}, [] { return ViewLatMax - ViewLatMin > 50; }},
      {Toolbar1, "lupatotal", {"popup mnuview"}},
      {Toolbar1, "truegrid", {"draw 0"}, [] { TrueGridOption = 0; MainFormRef->Toolbar1->setValue(15, false); },
       [] { return TrueGridOption != 0; }},
      {Toolbar1, "olho", {"popup mnuview"}},
      {Toolbar1, "trackcolor", {"draw 0"}, [] { ::ColourTracksByNumber = 0; }, [] { return ::ColourTracksByNumber != 0; }},
      {Toolbar1, "profile", {"message No data selected!"}},
      {Toolbar1, "profile", {"Show:profile(modeless)"}, onePointSelected},
      {Toolbar1, "speed", {"message No Tracklogs selected!"}},
      {Toolbar1, "speed", {"Show:relatorio(modal)"}, onePointSelected, [] { return ReportText.startsWith("** "); }},
      {Toolbar1, "bt_fragment", {"message No Tracklogs selected!", "draw 0"}},
      {Toolbar1, "bt_fragment", {"message No Tracklogs selected!"}, [] { WindowDrawingInProgress = -1; }},
      {Toolbar1, "bt_reversetrk", {"draw 0"}, reversibleTrack, trackReversed},
      {Toolbar1, "invert", {"draw 0"}, [] { someWaypoints(); SelectedWaypointCount = 1; SelectedWaypoints[1] = 2; },
       [] { return SelectedWaypointCount == 1 && SelectedWaypoints[1] == 1; }},
      {Toolbar1, "selectwpt", none},
      {Toolbar1, "selecttrk", none},
      {Toolbar1, "changewpt", {"message No data selected!"}},
      {Toolbar1, "changetrack", {"message No Tracklogs selected!", "draw 0"}},
      {Toolbar1, "samewpt", none},
      {Toolbar1, "samewpt", {"Show:repetidos(modal)", "draw 0"}, someWaypoints, [] { return DialogValue2 == 0; }},
      {Toolbar1, "sametrk", none},
      {Menu, "eliminawpt", {"Show:repetidos(modal)", "draw 0"}, someWaypoints},
      {Menu, "eliminawpt", none, [] { someWaypoints(); WindowDrawingInProgress = -1; }},
      {Menu, "eliminatrk", none},
      {Toolbar1, "reduztrack", {"message No data selected!"}},
      {Toolbar1, "reduztrack", {"Show:reduzir(modal, no owner)", "draw 0"}, onePointSelected},
      {Toolbar1, "insertmap", none, {}, [] { return fileDialog(206); }},
      {Toolbar1, "googlemaps", {"Show:GoogleForm(modeless)"}},
      // The viewer's file with nothing selected holds the view.
      {Toolbar1, "google", {"url file://<temp>temp.kml"}, {}, [] { return viewerFile("temp.kml").contains("<LookAt>"); }},
      // The centre of the view, a selected waypoint, the first point of a selected segment.
      {Toolbar1, "internet", {"url https://maps.example/?q=10.000000,-45.000000"}},
      {Toolbar1, "internet", {"url https://maps.example/?q=11.000000,21.000000"},
       [] { someWaypoints(); SelectedWaypointCount = 1; SelectedWaypoints[1] = 2; onePointSelected(); }},
      {Toolbar1, "internet", {"url https://maps.example/?q=1.000000,2.000000"},
       [] { onePointSelected(); PointLat[1] = 1; PointLon[1] = 2; }},
      {Toolbar1, "help", {"url file://<home>/ref_guide_en.pdf"}},
      {Toolbar1, "bt_conf_internet", {"Show:ConfInternet(modal)"}},
      // A drawing tool armed is aborted first.
      {Toolbar1, "zoomin", {"abortDrawing", "draw 0"}, [] { drawingALine(); }},
      // Professional toolbar.
      {Toolbar3, "deleta", {"draw 0"}},
      {Toolbar3, "deleta", {"draw 0"}, someWaypoints, [] { return WaypointCount == 2; }},
      {Toolbar3, "deleta", {"draw 0"}, [] { someWaypoints(); SelectedWaypointCount = 1; SelectedWaypoints[1] = 1; },
       [] { return WaypointCount == 1 && WaypointName[1] == "Beta"; }},
      // Nothing selected: only the map picture goes to the clipboard, nothing is deleted.
      {Toolbar3, "bt_cut", none, [] { CachedMetafile = 7; }, [] { return CachedMetafile == 0; }},
      {Toolbar3, "bt_copy", none},
      {Toolbar3, "bt_paste", none},
      {Menu, "mnucut", none, [] { CachedMetafile = 7; }, [] { return CachedMetafile == 0; }},
      {Menu, "mnucopy", none},
      {Menu, "mnupaste", none},
      {Toolbar3, "bt_undo", {"draw 0"}},
      // The measures with nothing selected report nothing.
      {Toolbar3, "bt_area", none},
      {Toolbar3, "bt_area_top", none},
      {Toolbar3, "bt_length", none},
      {Toolbar3, "bt_length_top", none},
      {Toolbar3, "bt_hlength", none},
      {Toolbar3, "bt_hlength_top", none},
      {Toolbar3, "bt_deltah", none},
      {Toolbar3, "bt_media", none},
      {Toolbar3, "bt_media", {"message Select at least one Tracklog/Route or two Waypoints."}, someWaypoints},
      {Toolbar3, "bt_media", none, [] { someWaypoints(); ShowWaypoints = ShowTracks = 0; }},
      {Toolbar3, "bt_media", none, [] { someWaypoints(); WindowDrawingInProgress = -1; }},
      {Toolbar3, "bt_rotate", {"message No data selected!"}},
      {Toolbar3, "bt_rotate", {"Show:rotate(modeless)"}, onePointSelected, [] { return DialogReal[0] == 1; }},
      {Toolbar3, "bt_excel", {"Show:planilha(modal)", "draw 0"}},
      {Toolbar3, "bt_union", {"draw 0"}},
      {Toolbar3, "bt_union_config", {"Show:trackunion(modal)"}},
      {Toolbar3, "bt_apply", {"message No Tracklogs selected!"}},
      {Toolbar3, "bt_fragment1", {"message No Tracklogs selected!"}},
      {Menu, "mnucreateprofile", {"message No Tracklogs selected!"}},
      {Menu, "mnu_homogenize", {"message No Tracklogs selected!"}},
      {Menu, "mnutrkunion_config", {"Show:trackunion(modal)"}},
      {Toolbar3, "gpsmacro", {"Show:macro(modal)", "draw 0"}},
      {Toolbar3, "bt_insertmap", none, {}, [] { return fileDialog(206); }},
      {Toolbar3, "bt_mapproperty", {"window Image Properties"}, [] { images(1, 1); }},
      {Toolbar3, "bt_mapmix", {"draw 0"}, [] { MixImages = 0; }, [] { return MixImages != 0; }},
      {Toolbar3, "bt_modifymap", {"abortDrawing", "draw 0"},
       [] { drawingALine(); MainFormRef->Toolbar3->setValue(25, false); },
       [] { return ImageModifyMode != 0 && ToolArmed == 0; }},
      {Toolbar3, "bt_modifymap", {"draw 0"}, [] { MainFormRef->Toolbar3->setValue(25, true); },
       [] { return ImageModifyMode == 0; }},
      {Toolbar3, "bt_showmap", {"draw 0"}, [] { MainFormRef->Toolbar3->setValue(29, true); },
       [] { return ShowMapImages == 0 && !MainFormRef->Toolbar3->buttonEnabled(25); }},
      {Toolbar3, "bt_gprs", {"Show:tracker2_gprs(modeless)"}},
      {Toolbar3, "bt_garmin", {"Show:InterfaceGarmin(modeless)", "fitView"}},
      {Toolbar3, "bt_lowrance", {"Show:InterfaceLowrance(modal)", "fitView", "draw 0"}},
      {Toolbar3, "bt_magellan", {"Show:InterfaceMagellan(modal)", "fitView", "draw 0"}},
      {Toolbar3, "bt_mlr", {"Show:InterfaceMlr(modal)", "fitView", "draw 0"}},
      {Toolbar3, "bt_brunton", {"Show:InterfaceBrunton(modal)", "fitView", "draw 0"}},
      {Toolbar3, "bt_nmea", {"Show:InterfaceNmea(modeless)"}},
      {Toolbar3, "bt_tracking", {"Show:tracker2(modal)"}, {}, [] { return ConsoleLinkKind == 1; }},
      {Toolbar3, "bt_options", {"Show:options(modal)", "fillScaleList", "draw 0"}},
      // The two image tools go on to the drawing tools without aborting a drawing.
      {Toolbar3, "bt_clipmap", none, [] { ToolArmed = -1; CurrentTool = Tool::ClipMap; }, [] { return ToolArmed == -1 && CurrentTool == Tool::ClipMap; }},
      {Toolbar3, "bt_rotatemap", none, [] { ToolArmed = -1; CurrentTool = Tool::RotateMap; }, [] { return ToolArmed == -1 && CurrentTool == Tool::RotateMap; }},
      // Search toolbar.
      {Toolbar2, "GrayScale", none, [] { MapGrayScale = 0; }, [] { return MapGrayScale == 1; }},
      {Toolbar2, "GrayScale", {"draw 0"}, [] { MapGrayScale = 0; LoadedMapCount = 1; }},
      {Toolbar2, "FindData", none, someWaypoints, [] { return isOpen(MainFormRef->Combo1); }},
      {Toolbar2, "ChangeMap", none, {}, [] { return isOpen(MainFormRef->Combo2); }},
      {Toolbar2, "Scale", none, {}, [] { return isOpen(MainFormRef->Combo3); }},
      {Toolbar2, "TrkName", none, [] { NameListMode = 0; }, [] { return NameListMode == 2 && TrackListChanged; }},
      {Toolbar2, "WptComment", none, [] { NameListMode = 0; }, [] { return NameListMode == 1; }},
      {Toolbar2, "WptName", none, [] { NameListMode = 2; }, [] { return NameListMode == 0; }},
      // File menu.
      {Menu, "newfile", {"fitView", "draw 0"}},
      {Menu, "openfile", {"open -1 /d/picked.qlr", "fitView", "draw 0"}},
      {Menu, "mergefile", {"open 0 /d/picked.qlr", "fitView", "draw 0"}},
      {Menu, "savefile", {"save /d/Map1.qlr", "draw 0"}},
      {Menu, "mnusaveas", {"save /d/Map1.qlr", "draw 0"}},
      {Menu, "mnusaveas", {"save /d/a.qlr", "draw 0"}, [] { CurrentFileName = listedFiles->File("a.qlr"); },
       [] { return File_Dialogs_Shown() == QStringList{UI_Text(293) + "|a"}; }},
      {Menu, "mnu_convertfiles", {"fitView", "draw 0", "Show:convfiles(modal)"}},
      {Menu, "mnu_recycle_bin", {"url trash:///"}},
      {Menu, "file1", {"open -1 /d/one.qlr", "fitView", "draw 0"}, [] { MainFormRef->Menu("file1")->setText("&1 " + listedFiles->File("one.qlr")); }},
      {Menu, "file2", {"open -1 /d/two.qlr", "fitView", "draw 0"}, [] { MainFormRef->Menu("file2")->setText("&2 " + listedFiles->File("two.qlr")); }},
      {Menu, "file3", {"open -1 /d/three.qlr", "fitView", "draw 0"}, [] { MainFormRef->Menu("file3")->setText("&3 " + listedFiles->File("three.qlr")); }},
      // Edit menu.
      {Menu, "mnupasteimage", {"draw 0"}, [] { QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32)); },
       [] { return ImageCount == 1; }},
      {Menu, "selecionatudo", none},
      {Menu, "selecionatudo", {"draw 0"}, someWaypoints, [] { return SelectedWaypointCount == 2; }},
      {Menu, "mnufind", none},
      {Menu, "mnufind", {"Show:find(modeless)"}, someWaypoints, [] { return DialogValue == 0; }},
      {Menu, "mnufind", {"Show:find(modeless)"}, [] { ImageCount = 1; ShowMapImages = -1; }},
      {Menu, "mnureplace", none, [] { ImageCount = 1; ShowMapImages = -1; }},
      {Menu, "mnureplace", {"Show:find(modeless)"}, [] { LoadedMapCount = 1; }, [] { return DialogValue == 1; }},
      // View menu.
      {Menu, "navzoom", none, [] { LivePositionLat = 5, LivePositionLon = 6; },
       [] { return std::fabs(ViewLatMin - 4.99) < 1e-4 && std::fabs(ViewLonMax - 6.01) < 1e-4; }},
      {Menu, "mnu_altitude_profile", {"message No data selected!"}},
      {Menu, "mnu_altitude_profile", {"Show:profile(modeless)"}, onePointSelected},
      {Menu, "mnu_altitude_profile", none, [] { LiveSource = 1; ProfileWindowOpen = -1; }},
      {Menu, "mnureport", {"Show:relatorio(modal, no owner)"}},
      {Menu, "mnuselectmap", {"Show:ConfProject(modal)"}, [] { MapProjectCount = 1; }, [] { return DialogValue == 1; }},
      {Menu, "mnugrayscalemap", none, [] { MapGrayScale = 0; },
       [] { return MapGrayScale == 1 && MainFormRef->Toolbar2->value(15); }},
      {Menu, "mnu_googlemaps", {"Show:GoogleForm(modeless)"}},
      {Menu, "mnugoogle", {"url file://<temp>temp.kml"}, {}, [] { return viewerFile("temp.kml").contains("<LookAt>"); }},
      // During navigation the link file opens in the viewer, which then follows the position.
      {Menu, "mnugoogle", {"url file://<temp>link.kml"}, [] { LiveSource = 2; EarthRefresh = 500; },
       [] { return EarthRefresh == 3 && EarthFollowOn != 0 && viewerFile("link.kml").contains("<NetworkLink>"); }},
      // The map's layer switches: the flag flips, the entry shows it and the map is drawn again.
      {Menu, "vwaypoint", {"draw 0"}, [] { ShowWaypoints = -1; }, [] { return !ShowWaypoints && !MainFormRef->Menu("vwaypoint")->isChecked(); }},
      {Menu, "vtrack", {"draw 0"}, [] { ShowTracks = 0; }, [] { return ShowTracks && MainFormRef->Menu("vtrack")->isChecked(); }},
      {Menu, "vroute", {"draw 0"}, [] { ShowRoutes = 0; }, [] { return ShowRoutes && MainFormRef->Menu("vroute")->isChecked(); }},
      {Menu, "vicon", {"draw 0"}, [] { ShowWaypointLabels = 0; }, [] { return ShowWaypointLabels && MainFormRef->Menu("vicon")->isChecked(); }},
      {Menu, "mnutrklabels", {"draw 0"}, [] { ShowTrackLabels = 0; }, [] { return ShowTrackLabels != 0; }},
      {Menu, "grade", {"draw 0"}, [] { ShowGrid = 0; }, [] { return ShowGrid && MainFormRef->Menu("grade")->isChecked(); }},
      {Menu, "mnuscala", {"draw 0"}, [] { ShowScaleBar = 0; }, [] { return ShowScaleBar != 0; }},
      // The entry and the main toolbar's button 18 show the track colours switched on, and off again.
      {Menu, "mnutrackcolor", {"draw 0"}, [] { ::ColourTracksByNumber = 0; },
       [] { return ::ColourTracksByNumber && MainFormRef->Menu("mnutrackcolor")->isChecked() && MainFormRef->Toolbar1->value(18); }},
      {Menu, "mnutrackcolor", {"draw 0"}, [] { ::ColourTracksByNumber = -1; MainFormRef->Toolbar1->setValue(18, true); },
       [] { return !::ColourTracksByNumber && !MainFormRef->Menu("mnutrackcolor")->isChecked() && !MainFormRef->Toolbar1->value(18); }},
      // Both "Expand Zone" entries are commands: no check mark.
      {Menu, "mnu_expandzone1", {"message No zone to expand!"}, {},
       [] { return !MainFormRef->Menu("mnu_expandzone1")->isCheckable(); }},
      {Menu, "mnu_expandzone2", {"message No zone to expand!"}, [] { MainFormRef->MenuOf("imgoptions")->setProperty("Tag", "1"); },
       [] { return MainFormRef->MenuOf("imgoptions")->property("Tag").toString() == "0" &&
                   !MainFormRef->Menu("mnu_expandzone2")->isCheckable(); }},
      {Menu, "mnuview_quit", none, [] { MainFormRef->MenuOf("mnuview")->setProperty("Tag", "1"); },
       [] { return MainFormRef->MenuOf("mnuview")->property("Tag").toString() == "0"; }},
      // Tools menu.
      {Menu, "invercao", {"draw 0"}, [] { someWaypoints(); }, [] { return SelectedWaypointCount == 2; }},
      {Menu, "changeway", {"message No data selected!"}},
      {Menu, "mnuselectwpt", none},
      {Menu, "mnuselecttrk", none},
      {Menu, "mnutrackstyle", {"message No Tracklogs selected!", "draw 0"}},
      {Menu, "mnufragment", {"message No Tracklogs selected!", "draw 0"}},
      {Menu, "mnutrkunion_unite", {"draw 0"}},
      {Menu, "mnu_datefilter", {"Show:datefilter(modeless)"}},
      {Menu, "mnuexcel", {"Show:planilha(modal)", "draw 0"}},
      {Menu, "mapimage", none, {}, [] { return fileDialog(206); }},
      {Menu, "mnu_propmap", {"window Image Properties"}, [] { images(1, 1); }},
      {Menu, "mnuautoload1", {"window Image Catalog", "draw 0"}},
      {Menu, "mnuautoload2", {"draw 0"}, catalogLoaded},
      {Menu, "mnuautoload3", {"draw 0"}, [] { catalogLoaded(); AutoLoadPassCount = 0; }, [] { return AutoLoadPassCount == 1; }},
      {Menu, "mnuclipping", {"message No data selected!"}},
      {Menu, "mnuclipping", {"Show:Clipform(modal)"}, onePointSelected, [] { return SelectedPointCount == 0; }},
      {Menu, "mnu_uppercase_wpt", {"message No Waypoints selected!"}},
      {Menu, "mnu_lowercase_wpt", {"message No Waypoints selected!"}},
      {Menu, "mnu_propercase_wpt", {"message No Waypoints selected!"}},
      {Menu, "mnu_uppercase_trk", {"message No Tracklogs selected!"}},
      {Menu, "mnu_lowercase_trk", {"message No Tracklogs selected!"}},
      {Menu, "mnu_propercase_trk", {"draw 0"}, onePointSelected, [] { return SelectedPointCount == 0; }},
      {Menu, "mnu_accents1(0)", {"draw 0"}},
      {Menu, "mnu_accents1(1)", {"draw 0"}},
      {Menu, "mnu_accents1(2)", {"draw 0"}},
      {Menu, "mnuapplyaltitude", {"message No Tracklogs selected!"}},
      {Menu, "mnuarea_cart", none},
      {Menu, "mnuarea_top", none},
      {Menu, "mnulength_cart", none},
      {Menu, "mnulength_top", none},
      {Menu, "mnuhlength_cart", none},
      {Menu, "mnuhlength_top", none},
      {Menu, "mnulength1", none},
      {Menu, "mnumedia", none},
      {Menu, "mnurotate", {"message No data selected!"}},
      {Menu, "trackreducer", {"message No data selected!"}},
      {Menu, "trackreducer", {"Show:reduzir(modal)", "draw 0"}, onePointSelected},
      {Menu, "mnutopo_conv", {"message No data selected!"}},
      {Menu, "mnu_convergence", {"message No Waypoints selected!"}},
      {Menu, "mnu_scale_factor", {"message No Waypoints selected!"}},
      {Menu, "gpsmacro", {"Show:macro(modal)", "draw 0"}},
      {Menu, "opcao", {"Show:options(modal)", "fillScaleList", "draw 0"}},
      // Maps menu.
      {Menu, "mnuregmapcat", {"Show:bmapcreate(modeless)"}, [] { DialogValue = 9; }, [] { return DialogValue == 0; }},
      {Menu, "mnudeleteproject", {"Show:ConfProject(modal)"}, [] { MapProjectCount = 1; }, [] { return DialogValue == 3; }},
      // With no project the two entries of the Maps menu that work on one say so.
      {Menu, "mnudeleteproject", {"message Select a project in Map Box."}, [] { MapProjectCount = 0; }},
      {Menu, "mnulockproject", {"message Select a project in Map Box."}, [] { MapProjectCount = 0; }},
      {Menu, "mnueditproject", {"message Select a project in Map Box."}},
      {Menu, "mnueditproject", {"Show:bmapcreate(modeless)"}, [] { MapProjectCount = 2; CurrentMapProject = 4; }},
      {Menu, "mnueditproject", {"message Map Project Locked!"},
       [] { MapProjectCount = 2; CurrentMapProject = 4; SaveSetting(settings::kApplication, "Maps", "004_Lock", "1"); }},
      {Menu, "mnulockproject", {"Show:ConfProject(modal)"}, [] { MapProjectCount = 1; }, [] { return DialogValue == 0; }},
      {Menu, "mnuloadsinglemap", none},
      // The maps of no project: the single maps go.
      {Menu, "mnuremovesinglemaps", {"draw 0"}, [] { LoadedMapCount = 5; }, [] { return LoadedMapCount == 0; }},
      {Menu, "mnumapprop", {"Show:bmapprop(modal)"}},
      {Menu, "mnusnapmap", none, [] { MapSnap = 0; MainFormRef->Menu("mnusnapmap")->setChecked(false); },
       [] { return MapSnap != 0 && MainFormRef->Menu("mnusnapmap")->isChecked(); }},
      {Menu, "StatusBar1.PanelDblClick", {"Show:options(modal)", "fillScaleList", "draw 0"}, [] { DialogReal = {12.5, -3}; },
       [] { return DialogReal[0] == 0 && DialogReal[1] == 0; }},
      {Menu, "mnumapoptimize", {"draw 0"}, [] { CoordinateFormat = "UTM"; }, [] { return CoordinateFormat == "dd.ddddd"; }},
      // GPS menu.
      {Menu, "mnucomunica", {"Show:InterfaceGarmin(modeless)"}},
      {Menu, "mnulowrance", {"Show:InterfaceLowrance(modal)", "fitView", "draw 0"}},
      {Menu, "mnumagellan", {"Show:InterfaceMagellan(modal)", "fitView", "draw 0"}},
      {Menu, "mnumlr", {"Show:InterfaceMlr(modal)", "fitView", "draw 0"}},
      {Menu, "mnubrunton", {"Show:InterfaceBrunton(modal)", "fitView", "draw 0"}},
      {Menu, "mnunmea", {"Show:InterfaceNmea(modeless)"}},
      {Menu, "simula", {"layout on", "timer on"}, {},
       [] { return LiveSource == 1 && SimulationMode != 0; }},
      {Menu, "mnu_gprsconsole", {"Show:tracker2_gprs(modeless)"}},
      {Menu, "mnu_cable", {"Show:tracker2(modal)"}, [] { ConsoleLinkKind = 0; }, [] { return ConsoleLinkKind == 1; }},
      // Navigation tools.
      {Menu, "navmarkwpt", {"window Create a New Waypoint"}, {}, [] { return DialogName == "WAY1" && DialogMode == 1; }},
      {Menu, "navmode", none, [] { NavMoveMode = 0; }, [] { return NavMoveMode != 0 && MainFormRef->Menu("navmode")->isChecked(); }},
      {Menu, "navconfig", {"Show:navigation(modeless)"}},
      {Menu, "navabort", none, [] { LinkAbortRequested = 0; protocolLogOn(); },
       [] { return LinkAbortRequested != 0 && protocolLogRead().endsWith("\r\n************ Abort Pressed\r\n"); }},
      // Navigation stops: its timer and its layout go.
      {Menu, "navexit", {"timer off", "layout off"}},
      // Help menu.
      {Menu, "helpcontents", {"url file://<home>/ref_guide_en.pdf"}},
      {Menu, "mnuhomepage", {"url https://www.quillorant.example/"}},
      {Menu, "mnu_webupgrade", {"url https://www.quillorant.example/update.php?lang=eng&id=*"}},
      {Menu, "mnulang(2)", {"message To change the language, close the program and open it again."},
       [] { CurrentLanguage = 1; }, [] { return CurrentLanguage == 2; }},
      {Menu, "mnulang(1)", none, [] { CurrentLanguage = 1; }},
      // Image menu.
      {Menu, "mnureverter", {"draw 0"}, reversibleTrack, trackReversed},
      // The data lists' print window (closed here, printing nothing).
      {Menu, "imprime_data", {"window " + UI_Text(374)}, someWaypoints},
      {Menu, "imprimir", {"printer setup", "draw 0"}},
      {Menu, "mnu_printpreview", {"Show:printpreview(modal)"}},
      {Menu, "imgpropriedades", {"window Image Properties"}, [] { images(1, 1); }},
      {Menu, "imgremove", none},
      {Menu, "imgremove", {"draw 0"}, [] { images(1, 1); }, [] { return ImageCount == 0; }},
      {Menu, "mnu_rotateimg", {"Show:rotate(modeless)"}, [] { images(1, 1); }, [] { return DialogReal[0] == 2 && DialogValue == 1; }},
      {Menu, "imgfront", none, [] { ImageCount = 2; CurrentImage = 2; }},
      {Menu, "imgfront", {"draw 0"}, [] { images(2, 1); },
       [] { return CurrentImage == 0 && ImageFileName[2].endsWith("map1.png"); }},
      {Menu, "imgback", none, [] { ImageCount = 2; CurrentImage = 1; }},
      {Menu, "imgback", {"draw 0"}, [] { images(2, 2); }, [] { return ImageFileName[1].endsWith("map2.png"); }},
      {Menu, "imgsave", {"draw 0"}, [] { images(1, 1); }, [] { return File_Dialogs_Shown() == QStringList{"|map1.png"}; }},
      {Menu, "imgreplace", {"draw 0"}, [] { images(1, 1); }, [] { return fileDialog(242); }},
      {Menu, "mnu_imgrestore", none},
      {Menu, "mnu_imagemixed", {"draw 0"}, [] { MixImages = 0; },
       [] { return MixImages != 0 && MainFormRef->Toolbar3->value(28); }},
      {Menu, "mnu_imggoogle", none},
      // The viewer's file carries the current image.
      {Menu, "mnu_imggoogle", {"url file://<temp>temp.kml"}, [] { images(1, 1); },
       [] { return viewerFile("temp.kml").contains(("<href>" + Image_Working_Copy(1) + "</href>").toUtf8()); }},
      {Menu, "imgquit", none, [] { MainFormRef->MenuOf("imgoptions")->setProperty("Tag", "1"); },
       [] { return MainFormRef->MenuOf("imgoptions")->property("Tag").toString() == "0"; }},
  };
  // The map tools' and the editing commands' own entries.
  const std::vector<Row> own = {
      {Menu, "zi", {"draw 0"}, {}, [] { return ViewLatMax - ViewLatMin < 30; }},
      {Menu, "zo", {"draw 0"}, {}, [] { return ViewLatMax - ViewLatMin > 50; }},
      {Menu, "gview", {"fitView", "draw 0"}},
      {Menu, "lupa", none, [] { MagnifyMode = 0; MainFormRef->Toolbar1->setValue(10, false); }, [] { return MagnifyMode != 0 && MainFormRef->Toolbar1->value(10); }},
      {Menu, "del", {"draw 0"}, [] { someWaypoints(); SelectedWaypointCount = 2; SelectedWaypoints[1] = 2; SelectedWaypoints[2] = 1; },
       [] { return WaypointCount == 0; }},
      {Menu, "mnuundo", {"draw 0"}},
      {Menu, "mnuspeed", {"message No Tracklogs selected!"}},
      // With nothing selected the reorder says so.
      {Menu, "mnu_draw_bringtofront", {"message No Tracklogs selected!"}},
      {Menu, "mnu_draw_sendtoback", {"message No Tracklogs selected!"}},
      {Menu, "mnu_draw_snap", none, {}, [] { return SnapMode == 0 && !MainFormRef->Menu("mnu_draw_snap")->isChecked(); }},
      {Menu, "mnu_draw_snap1", none, [] { DrawSnap = 0; MainFormRef->Menu("mnu_draw_snap1")->setChecked(false); },
       [] { return DrawSnap != 0; }},
      {Menu, "mnu_draw_open_window", none, [] { DrawOpenWindow = 0; MainFormRef->Menu("mnu_draw_open_window")->setChecked(false); },
       [] { return DrawOpenWindow != 0; }},
      {Menu, "mnu_draw_rotate", none, [] { DrawRotate = 0; MainFormRef->Menu("mnu_draw_rotate")->setChecked(false); },
       [] { return DrawRotate != 0; }},
  };
  // The rows of this second list are walked after those above and count the same for the
  // completeness test.
  r.insert(r.end(), own.begin(), own.end());
  // The tool entries choose their tool and check themselves alone.
  static const std::vector<std::pair<const char*, int>> tools = {
      {"mnu_draw_drag", 4},    {"mnu_draw_pencil", 0}, {"mnu_draw_line", 1},   {"mnu_draw_handfree", 3},
      {"mnu_draw_routes", 2},  {"mnu_draw_ret", 5},    {"mnu_draw_roundret", 6}, {"mnu_draw_circle", 7},
      {"mnu_draw_elipse", 8},  {"mnu_draw_triang", 9}, {"mnu_draw_pent", 10},  {"mnu_draw_hex", 11},
      {"mnu_draw_oct", 12}};
  // Thirteen rows of one shape, one for each tool. The number beside an entry is the value of Tool
  // it must choose and not its place in the list: mnu_draw_drag comes first but must choose
  // Tool(4).
  for (const auto& [entry, code] : tools) {
    // Copies for the lambda, which captures by value because it runs long after this loop has
    // ended. The pointer stays good, as it points to a string literal.
    const char* e = entry;
    const int c = code;
    // The tool is disarmed and the buttons are brought in step before the command, so an armed
    // tool or a check mark left by the row before cannot pass for the work of this one.
    r.push_back({Menu, e, none, [] { ToolArmed = 0; Sync_Draw_Tool_Buttons(0); },
                 [e, c] { return ToolArmed == -1 && CurrentTool == Tool(c) && MainFormRef->Menu(e)->isChecked(); }});
  }
  return r;
}

// Compares in order and in full, with one wildcard: a star at the end of an expected entry. The
// update address ends in "id=*", so any identifier after "id=" is accepted, while everything up to
// it must agree letter for letter.
bool matches(const QStringList& got, const QStringList& expected) {
  // This comes first because the loop indexes the expected list by the length of the other one. It
  // also makes an empty expectation match nothing but an empty record.
  if (got.size() != expected.size()) return false;
  for (qsizetype i = 0; i < got.size(); ++i) {
    const QString& e = expected[i];
    // chopped(1) takes the star off and leaves the beginning to compare. The star has a meaning
    // only as the last character; elsewhere it is compared as it stands.
    if (e.endsWith('*') ? !got[i].startsWith(e.chopped(1)) : got[i] != e) return false;
  }
  return true;
}

// Adds to the commands fixture what the table needs: a web map address, a guide file for the help
// commands, and popup menus that are noted instead of being waited on. The form itself is not made
// in SetUp; each test calls start() once these files are in place.
class DispatchTest : public CommandsTest {
 protected:
  // Its callback writes to calls_ through this fixture. As a member of the derived class it is
  // destroyed before the members of the base, so the callback cannot outlive the list it writes
  // to.
  std::unique_ptr<ScriptedPopup> popup_;
  void SetUp() override {
    // The base goes first, since the lines below already use its home folder and its document
    // files.
    CommandsTest::SetUp();
    // The setup functions of the rows are free lambdas with no fixture at hand, so they reach the
    // document files through this pointer. It is set again for each test, because each test has a
    // fixture object of its own, and it may be used only while that test runs.
    listedFiles = &files_;
    QFile ini(home_.filePath("qlrpro.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[INTERNET]\n1|Test|https://maps.example/?q=<Y=D1>,<X=D1>\n");
    // Closed at once, so that the text is in the file and not in a buffer when the program is
    // started.
    ini.close();
    QFile guide(home_.filePath("ref_guide_en.pdf"));
    // Opening for writing is enough to create the guide. It stays empty, as the help rows check
    // only the address that is handed out for it.
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    guide.close();
    // Notes the menu by its object name and ignores the position. The two toolbar buttons that
    // open the view menu both expect "popup mnuview" from here.
    popup_ = std::make_unique<ScriptedPopup>([this](QMenu* menu, QPoint) { calls_ << "popup " + menu->objectName(); });
  }

  // Runs the key as the user would reach it and gives the calls with the folders named.
  QStringList run(MainForm* form, CommandSource source, const QString& key) {
    // Leaves only the calls of this command in the record, without those made by the start, the
    // reset or the row's setup.
    calls_.clear();
    // Has to come after the setup and right before the command: together with hearFit() below it
    // brackets the command, so a view changed by the setup is not put down to it.
    Mark_View();
    if (source == Menu) {
      // A menu entry is triggered as a click would do it, which flips the mark of a checkable
      // entry before its command runs. That is why rows such as mnusnapmap clear the mark in their
      // setup along with the flag: the two must start in step.
      if (QAction* a = form->Menu(key))
        a->trigger();
      else
        form->Dispatch(key);  // an event of the window itself
    } else {
      // A source that is neither Toolbar1 nor Toolbar2 ends at Toolbar3, so a new source added to
      // the table needs a branch of its own here.
      KeyedToolBar* bar = source == Toolbar1 ? form->Toolbar1 : source == Toolbar2 ? form->Toolbar2 : form->Toolbar3;
      // The failure does not stop the walk. A missing button is reported with its key, the list of
      // calls is still returned, and the remaining rows get their turn.
      EXPECT_TRUE(clickKey(bar, key)) << "no button " << key.toStdString();
    }
    // Must stand before the copy below, or whatever it adds to calls_ would be missing from the
    // result.
    hearFit();
    QStringList got;
    for (QString c : calls_) {
      // The temporary folder is replaced before the home folder: should it lie inside the home,
      // replacing the home first would alter the very path looked for here. The folder must be set
      // by now, because QString::replace with an empty search text would put the mark between all
      // the characters.
      c.replace(TempFolder, "<temp>");
      c.replace(QDir(home_.path()).canonicalPath(), "<home>");
      got << c;
    }
    return got;
  }
};

// Walks the whole table on a single main window. Since the document, the flags and the buttons are
// shared by all rows, each round first puts back what an earlier row may have changed; a new row
// that alters something not restored here has to be followed by a reset of it.
TEST_F(DispatchTest, EveryKeyAndEntryReachesItsRoutine) {
  MainForm* form = start();
  for (const Row& row : rows()) {
    // Names the row in a failure. Rows with the same source and key give the same trace; the calls
    // printed by the comparison help to tell them apart.
    SCOPED_TRACE(std::string(row.key) + " from source " + std::to_string(int(row.source)));
    resetState();
    // Buttons are numbered from 1. These two are released by hand, so that a press left by one row
    // is not carried over into the next.
    for (int p = 1; p <= form->Toolbar1->count(); ++p)
      if (p == 13 || p == 17) form->Toolbar1->setValue(p, false);
    // The command mnuview_quit is expected to bring this mark from "1" back to "0", so the rounds
    // begin with it at "0" and a row that needs "1" sets it in its setup.
    form->MenuOf("mnuview")->setProperty("Tag", "0");
    // A row before may have cleared the document, which switches the image buttons off.
    for (int p = 23; p <= 29; ++p) form->Toolbar3->setButtonEnabled(p, true);
    // After all the resets, because a setup may contradict them: the bt_modifymap rows press or
    // release button 25 themselves.
    if (row.setup) row.setup();
    const QStringList got = run(form, row.source, QString::fromLatin1(row.key));
    EXPECT_TRUE(matches(got, row.expected)) << "got: " << got.join(" | ").toStdString();
    // An empty std::function throws when it is called, hence the test. The state is checked even
    // when the calls did not match, so one run shows both failures of a row.
    if (row.after) {
      EXPECT_TRUE(row.after());
    }
    // The rows for FindData, ChangeMap and Scale leave a list open, which is just what their check
    // looks for. It is closed only after that check and before the next command is given.
    form->Close_Search_Combos();
  }
}

// Every entry of the menus and every keyed button of the main and professional toolbars has
// a command (the handful the main window runs itself aside).
TEST_F(DispatchTest, NoEntryOrButtonIsLeftWithoutACommand) {
  // Compares the table with the form as it is really built, so that a new entry or button without
  // a row is noticed. Nothing is triggered here; the rows serve only for their names.
  MainForm* form = start();
  std::set<QString> walked;
  // A row is known as source, colon, key. The menu part below asks for "0:" and the name, so Menu
  // has to keep the value 0 in CommandSource. Several rows for one key fall together in the set.
  for (const Row& r : rows()) walked.insert(QString::number(int(r.source)) + ":" + r.key);
  // Looked at for menu entries only; a toolbar button with one of these names would still need a
  // command and a row.
  const std::set<QString> own = {"vtoolbar", "vtoolbar1", "vtoolbar2", "vtoolbar3", "vstatusbar", "mnu3dbuttons",
                                 "aboutgps", "Sairdoprograma"};
  // Hidden for good: no command is reached through them.
  const std::set<QString> never = {"mnurastreo", "mnu_dtmf", "len", "imageproperty", "comprime", "bt_mapmix:1",
                                   "map", "bt_gprs:1", "bt_reserved1"};
  // Searches all descendants of the form, so entries of nested menus are found too, along with
  // actions that belong to no menu, which are sorted out below.
  for (QAction* a : form->findChildren<QAction*>()) {
    const QString name = a->objectName();
    // An action that opens a submenu is no command in itself; its entries are found on their own
    // by the search.
    if (name.isEmpty() || a->isSeparator() || a->menu() || own.count(name) || never.count(name)) continue;
    // The language entries are one name with an index. The table tries two cases, the language
    // already in use and another one, and no row is asked for any further index.
    if (name.startsWith("mnulang(")) continue;
    if (!qobject_cast<QMenu*>(a->parent())) continue;  // toolbar buttons come next
    EXPECT_TRUE(walked.count("0:" + name)) << "menu entry " << name.toStdString() << " not walked";
  }
  for (auto [bar, source] : {std::pair{form->Toolbar1, Toolbar1}, std::pair{form->Toolbar3, Toolbar3}}) {
    // The keys the dispatcher knows for this source. They are compared apart from the rows,
    // because a button can have a command but no row, or a row whose key no command answers to.
    std::vector<QString> keys = Command_Keys(uint8_t(source));
    for (int p = 1; p <= bar->count(); ++p) {
      // A button with a drop-down menu stands for several commands: its own key and the key each
      // entry of that menu carries as its data.
      QStringList all{bar->button(p).key};
      if (bar->button(p).menu)
        for (QAction* a : bar->button(p).menu->actions()) all << a->data().toString();
      for (const QString& key : all) {
        // An entry without data, such as a separator, gives an empty key and is passed over. A key
        // in the list of hidden ones may carry a source after a colon and is then excused for that
        // toolbar alone: bt_mapmix is skipped from source 1, while from the professional toolbar
        // it must have its command and its row.
        if (key.isEmpty() || never.count(key) || never.count(key + ":" + QString::number(int(source)))) continue;
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << "button " << key.toStdString();
        EXPECT_TRUE(walked.count(QString::number(int(source)) + ":" + key)) << "button " << key.toStdString() << " not walked";
      }
    }
  }
}

// The fourth toolbar has no rows in the table, so its buttons are clicked here directly: a tool, a
// switch and the element detection, one after another on the same form. The order matters, since
// the last step checks that the tool chosen first is still armed.
TEST_F(DispatchTest, DrawingToolsGoToTheirOwnDispatcher) {
  MainForm* form = start();
  // The switch is compared with what it was before the click, so the test does not depend on the
  // value the program starts with.
  const int16_t rotate = DrawRotate;
  ASSERT_TRUE(clickKey(form->Toolbar4, "bt_pencil"));
  EXPECT_EQ(ToolArmed, -1);
  EXPECT_EQ(CurrentTool, Tool::Pencil);
  EXPECT_TRUE(form->Menu("mnu_draw_pencil")->isChecked());
  ASSERT_TRUE(clickKey(form->Toolbar4, "bt_rotate"));
  // Compared as on or off and not as numbers, since a flag that is on may hold -1 or another value
  // that is not zero.
  EXPECT_EQ(DrawRotate != 0, rotate == 0);
  EXPECT_EQ(form->Menu("mnu_draw_rotate")->isChecked(), DrawRotate != 0);
  ASSERT_TRUE(clickKey(form->Toolbar4, "bt_snap"));
  EXPECT_EQ(SnapMode, 0);
  EXPECT_EQ(ToolArmed, -1) << "the pencil stays chosen without element detection";
  // calls_ is not cleared between the three clicks, so this one look covers them all: no recorded
  // call may mention this toolbar.
  EXPECT_TRUE(calls_.filter("Toolbar4").isEmpty());
}

// Gives commands while a condition in front of them does not hold and expects complete silence,
// without even a message or a redraw. The three conditions are set up one at a time, each after
// the one before has been lifted, so that a silent command can be put down to a single cause.
TEST_F(DispatchTest, FailedTestsMakeNoCallAtAll) {
  MainForm* form = start();
  // Waypoints and a selected point are there on purpose. Select All, for one, redraws the map when
  // there are waypoints, so its silence below comes from the disabled toolbar and not from an
  // empty document.
  someWaypoints();
  onePointSelected();
  // Stands for the busy state. The keys below come in through the menu, where a disabled toolbar
  // does not stop a click by itself, so the refusal has to come from the test in front of the
  // command.
  form->Toolbar1->setEnabled(false);  // a long operation or a tool window runs
  for (const char* key : {"newfile", "openfile", "mergefile", "savefile", "selecionatudo", "mnuexcel", "gpsmacro",
                          "mnuregmapcat", "mnueditproject", "mnumapprop", "mnumapoptimize", "mnucomunica", "mnulowrance",
                          "mnumagellan", "mnumlr", "mnubrunton", "mnunmea", "simula", "Sairdoprograma"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(run(form, Menu, key), QStringList());
  }
  // Exit was the last key of the list above; the window still showing proves that it was refused
  // as well.
  EXPECT_TRUE(form->isVisible());
  // Enabled again first, so that the next group is held back by the drawing flag alone.
  form->Toolbar1->setEnabled(true);
  WindowDrawingInProgress = -1;
  // With a map loaded, mnureplace would open the search window, as its row in the table shows. The
  // flag set above is then what keeps it silent.
  LoadedMapCount = 1;
  for (const char* key : {"navzoom", "navmarkwpt", "imgsave", "imgreplace", "mnufind", "mnureplace"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(run(form, Menu, key), QStringList());
  }
  // Lifted before the last case, where the missing map project has to be the only reason for
  // silence. With one project the same entry opens the ConfProject window.
  WindowDrawingInProgress = 0;
  MapProjectCount = 0;
  EXPECT_EQ(run(form, Menu, "mnuselectmap"), QStringList());
}

}  // namespace
