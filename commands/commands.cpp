/*
 * Carries out the menu entries and toolbar buttons, which arrive as text keys. Run_Command takes a
 * key and the place it came from: toolbars 2 and 4 and the language entries go to dispatchers of
 * their own, the rest is looked up in a table built at first use, where a guard decides whether
 * the action may run. Most actions change shared program state, open a window or redraw the map,
 * and keep menu ticks and toolbar buttons in step with the flag behind them. Opening or starting a
 * document goes through Save_Question first. Install_Commands connects the window's signal to all
 * this.
 */
#include "commands/commands.h"

#include "core/extents.h"
#include "core/map_values.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QSerialPort>

#include "platform/serial.h"
#include <QTime>
#include <map>
#include <string_view>
#include <utility>

#include "commands/links.h"
#include "tracker/console/console_state.h"
#include "core/file_filters.h"
#include "platform/vb.h"
#include "core/windows.h"
#include "core/long_operation.h"
#include "core/new_project.h"
#include "core/platform_routines.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "editing/clipboard.h"
#include "editing/measures.h"
#include "editing/repeats.h"
#include "editing/tracklog_commands.h"
#include "editing/text_commands.h"
#include "editing/novoway.h"
#include "editing/selection_commands.h"
#include "editing/trackprop.h"
#include "editing/delete.h"
#include "editing/reverse_reorder.h"
#include "images/catalog.h"
#include "images/images.h"
#include "navigation/live_trail.h"
#include "navigation/navigation.h"
#include "print/data_lists.h"
#include "print/map_print.h"
#include "receivers/protocol_log.h"
#include "render/layers.h"
#include "render/surface.h"
#include "vectormaps/projects.h"
#include "editing/speeds_report.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "navigation/painel.h"
#include "mainwindow/mainform.h"
#include "core/data.h"
#include "core/program_state.h"
#include "core/dialog_slots.h"
#include "core/live_state.h"
#include "files/open_dispatch.h"
#include "files/save_dispatch.h"
#include "profile/profile_window.h"
#include "maptools/tip.h"
#include "maptools/tools.h"
#include "maptools/zoom.h"
#include "render/layers.h"
#include "core/image_values.h"
#include "render/render_state.h"
#include "platform/app/dialogs.h"
#include "platform/app/events.h"
#include "platform/app/registry.h"
#include "settings/options.h"
#include "settings/store.h"
#include "core/variables.h"
#include "render/map_view.h"

using namespace vb;

// The menu action reads this variable when it runs, not when the command table is built, so a
// value assigned later counts from the next click.
QString HomePageAddress = QStringLiteral("https://www.quillorant.example/");
QString UpgradePageAddress = QStringLiteral("https://www.quillorant.example/update.php?");
QString EarthViewerSite = QStringLiteral("https://www.google.com/earth/");
QString GuideReaderSite = QStringLiteral("https://get.adobe.com/reader/");

namespace {

// Dereferences without a test. Run_Command returns early while there is no window, so the commands
// may rely on it; a function that can be called from elsewhere has to test MainFormRef itself, as
// MostraFiles does.
MainForm& form() { return *MainFormRef; }
// The main toolbar being enabled is the sign that no long work is running. Without a window the
// answer is false, so the entries guarded by kIdle stay quiet.
bool idle() { return MainFormRef && MainFormRef->Toolbar1->isEnabled(); }
bool drawing() { return WindowDrawingInProgress != 0; }
// Most callers use the result at once, so the name has to be that of an existing entry;
// Show_View_Dropdown is the one that tests for null.
QAction* entry(const char* name) { return form().Menu(QString::fromLatin1(name)); }

// The wait cursor while a command works; notBusy() takes back every one busy() set and
// gives the map tool's pointer back.
int g_busy = 0;
// Calls may nest. Every call is counted, so an action that was started inside another one leaves
// no busy state behind once notBusy() has run.
void busy() {
  Long_Operation().Set_Busy(true);
  ++g_busy;
}
// Ends all levels at once: after two calls of busy(), one call here makes two Set_Busy(false)
// calls and leaves the count at 0. With a count of 0 it just restores the pointer, which is what
// delimita uses it for.
void notBusy() {
  for (; g_busy > 0; --g_busy) Long_Operation().Set_Busy(false);
  MostraMouse();
}

// The pop-up marker of the View and image menus.
void resetMarker(const char* menu) {
  // "0" lets the next click on the toolbar button open the menu; with "1" left in place
  // Show_View_Dropdown would take that click as closing it. A menu that does not exist is passed
  // over.
  if (QMenu* m = form().MenuOf(QString::fromLatin1(menu))) m->setProperty("Tag", QStringLiteral("0"));
}

// Returns void so that a command can refuse and leave in one statement, return noDataSelected().
void noDataSelected() { Show_Message(5, QString()); }

// Undo snapshot of all data before the table sheet.
void snapshotAll() {
  // The data arrays count from 1, so the range 1 to PointCount covers every point. UndoState is
  // set here just when points and waypoints both exist, between the two saves; with one kind of
  // data the single save decides it.
  if (PointCount > 0) {
    Save_Track_Undo(4, 1, PointCount);
    if (WaypointCount > 0) UndoState = 4;
  }
  if (WaypointCount > 0) Save_Waypoint_Undo(3, 1, WaypointCount);
}

void openDataTable() {
  busy();
  // Has to come before the sheet opens, since the snapshot must hold the data as they were before
  // an edit made there.
  snapshotAll();
  Show_Form(Form::planilha, Show::Modal);
  render::Map_View().Redraw(render::RedrawKind::Full);
  notBusy();
}

// Shared by the receivers whose window is modal. The view is fitted and redrawn after the window
// closes without asking whether anything was received, as the data may have changed.
void receiverWindow(Form window) {
  Clear_Undo();
  Show_Form(window, Show::Modal);
  Fit_View_To_Data();
  render::Map_View().Redraw(render::RedrawKind::Full);
}

// Nothing tells whether an option was changed, so the scale list, the map and the readouts are all
// refreshed after every visit, a cancelled one included.
void openOptions() {
  Show_Form(Form::options, Show::Modal);
  Fill_Scale_List();
  render::Map_View().Redraw(render::RedrawKind::Full);
  form().Layout_Readouts();
}

// A double click on the coordinate-format or datum panel of the status bar: the options, and
// the coordinate the dialogs carry is cleared for what was chosen there.
void statusPanelOptions() {
  Show_Form(Form::options, Show::Modal);
  // Cleared after the dialog has closed and before the refresh, so a coordinate entered under the
  // earlier format or datum is not carried on.
  DialogReal = {0, 0};
  Fill_Scale_List();
  render::Map_View().Redraw(render::RedrawKind::Full);
  form().Layout_Readouts();
}

// ---------------------------------------------------------------------------------------------
// File commands

void newDocument() {
  // Asks nothing itself: the callers have been through Save_Question before they come here.
  Clear_All_Data();
  Fit_View_To_Data();
  render::Map_View().Redraw(render::RedrawKind::Full);
  // Cleared last, so that whatever the clearing and the redraw do to the mark, the empty document
  // counts as unchanged and the next New or Open does not ask.
  DataModified = 0;
}

void newfile() {
  // Images count as data here too: the toolbar's New asks in the same state.
  if (Save_Question(true) == MsgAnswer::Cancel) return;
  // Reached for the answers 0 (nothing to ask), Yes (saved) and No (data given up). A failed save
  // comes back as Cancel and never gets this far.
  newDocument();
}

void openfile() {
  if (Save_Question(true) == MsgAnswer::Cancel) return;
  // The empty name makes the dispatcher ask for a file. The true beside it asks for the file to
  // replace the document; mergefile passes false there to add to it.
  Open_Data_File(OpenRequest{{}, true}, true);
}

// Asks no save question, unlike openfile, because the present data stay. They are marked as
// changed since the merged data are not in the file they came from.
void mergefile() {
  DataModified = -1;
  Clear_Undo();
  Open_Data_File(OpenRequest{{}, false}, true);
}

void saveWith(SaveMode mode) {
  // The mark is cleared just on a reported success. After a failed or cancelled save it stays, and
  // Save_Question will ask again before the data are dropped.
  if (Save_Data_File(true, mode)) DataModified = 0;
}

void saveFile() { saveWith(SaveMode::AsIs); }

void mnusaveas() {
  // Without a name the dialog comes anyway.
  saveWith(CurrentFileName.isEmpty() ? SaveMode::AsIs : SaveMode::AskName);
}

void convertFiles() {
  // NovoArquivo(false) has already emptied the document when the window opens; on Cancel the data
  // stay and the window does not appear.
  if (NovoArquivo(false) != MsgAnswer::Cancel) Show_Form(Form::convfiles, Show::Modal);
}

void recentFile(int n) {
  if (Save_Question(true) == MsgAnswer::Cancel) return;
  // A caption is "&", the digit, a space and the path, so mid(3) leaves the path: "&2 /data/a.gpx"
  // gives "/data/a.gpx". The caption is read after the question, so a change of the list during
  // the save is taken into account.
  const QString caption = entry(n == 1 ? "file1" : n == 2 ? "file2" : "file3")->text();
  // Any other text than a caption of ours asks with the dialog.
  Open_Data_File(Is_Recent_File_Caption(caption) ? OpenRequest{{caption.mid(3)}, true} : OpenRequest{{}, true}, true);
  DataModified = 0;
}

// ---------------------------------------------------------------------------------------------
// Main toolbar

void gravararquivo() {
  // The data count as saved only once the dispatcher has written them.
  busy();
  saveFile();
  notBusy();
}

// There is no busy() before this; notBusy() is called for the pointer, which has to match the tool
// that DelimitaPress has just switched.
void delimita() {
  DelimitaPress();
  notBusy();
}

// The flag follows the state of the button. trackcolor below works the other way round: it flips
// the flag and sets the menu entry from it.
void truegrid() {
  TrueGridOption = form().Toolbar1->value(15) ? -1 : 0;
  render::Map_View().Redraw(render::RedrawKind::Full);
}

void trackcolor() {
  ::ColourTracksByNumber = ::ColourTracksByNumber ? 0 : -1;
  entry("mnutrackcolor")->setChecked(::ColourTracksByNumber != 0);
  render::Map_View().Redraw(render::RedrawKind::Full);
}

void profileButton() {
  if (SelectedPointCount <= 0) return noDataSelected();
  busy();
  // Modeless, so the call returns while the window stays open and the wait cursor covers no more
  // than the opening.
  Show_Form(Form::profile, Show::Modeless);
  notBusy();
}

void reduztrack() {
  if (SelectedPointCount <= 0) return noDataSelected();
  Show_Form(Form::reduzir, Show::ModalNoOwner);
  render::Map_View().Redraw(render::RedrawKind::Full);
}

void fragment() {
  busy();
  Fragment_Tracks(false);
  // While a redraw runs none is started from here; the command itself has been carried out all the
  // same.
  if (!drawing()) render::Map_View().Redraw(render::RedrawKind::Full);
  notBusy();
}

// Chooses the place in three steps: the one selected waypoint, else the one selected point, else
// the middle of the view. Two or more selected items of a kind do not name a place, so that step
// is skipped.
void internetButton() {
  if (SelectedWaypointCount == 1) {
    const int32_t w = SelectedWaypoints[1];
    if (w >= 1 && w <= WaypointCount) return Open_Internet_Map(WaypointLat[size_t(w)], WaypointLon[size_t(w)]);
  }
  if (SelectedPointCount == 1) {
    // A selected point names the segment that ends there; its first point opens.
    const int32_t i = SelectedPoints[1] - 1;
    // With point 5 selected, point 4 opens. A selected point 1 would give 0, which is no point,
    // and falls through to the middle of the view. The upper bound keeps an outdated selection
    // from reading past the data.
    if (i >= 1 && i <= PointCount) return Open_Internet_Map(PointLat[size_t(i)], PointLon[size_t(i)]);
  }
  // The mean of the borders: latitudes -24 and -22 give -23.
  Open_Internet_Map((double(ViewLatMin) + ViewLatMax) / 2, (double(ViewLonMin) + ViewLonMax) / 2);
}

void googleButton() {
  busy();
  mnugoogle_Click();
  notBusy();
}

// ---------------------------------------------------------------------------------------------
// Professional toolbar

void cut() {
  // The cached picture is deleted and its handle set to 0 in one go, so nothing can use or delete
  // the old handle again. The true passed to Copy_Data makes the copy a cut; bt_copy passes false.
  if (CachedMetafile) {
    render::Delete_Metafile(CachedMetafile);
    CachedMetafile = 0;
  }
  Copy_Data(true);
}

void area(bool topographic) {
  busy();
  Calc_Area(topographic);
  notBusy();
}

void length(bool withAltitude, bool topographic) {
  busy();
  Calc_Length(withAltitude, topographic);
  notBusy();
}

void media() {
  // Does nothing, without a message, while the map is drawn, when there are neither points nor
  // waypoints, or when both layers are hidden. One visible layer is enough to go on.
  if (drawing() || (WaypointCount <= 0 && PointCount <= 0) || (!ShowWaypoints && !ShowTracks)) return;
  Calc_Average();
}

void unite() {
  // The map is redrawn here just when Unite_Tracks returns false. The pointer is given back on
  // both ways, after the redraw where there is one.
  busy();
  if (Unite_Tracks())
    notBusy();
  else {
    render::Map_View().Redraw(render::RedrawKind::Full);
    notBusy();
  }
}

// Changing images and drawing exclude each other. Switching the mode on disarms the drawing tool
// and lifts its buttons and the pencil's tick; switching it off has no tool to restore and just
// gives the pointer back.
void modifymap() {
  KeyedToolBar* bar = form().Toolbar3;
  if (bar->value(25)) {
    ImageModifyMode = -1;
    ToolArmed = 0;
    Sync_Draw_Tool_Buttons(0);
    entry("mnu_draw_pencil")->setChecked(false);
  } else {
    ImageModifyMode = 0;
    notBusy();
  }
  render::Map_View().Redraw(render::RedrawKind::Full);
}

// The counterpart of imagemixed in the image menu. Here the button leads and the entry follows,
// there the flag is flipped and entry and button follow; either way MixImages, button 28 and
// mnu_imagemixed agree afterwards.
void mapmix() {
  MixImages = form().Toolbar3->value(28) ? -1 : 0;
  entry("mnu_imagemixed")->setChecked(MixImages != 0);
  render::Map_View().Redraw(render::RedrawKind::Full);
}

// Keeps the rule that images can be modified just while they are shown. Hiding them lifts and
// disables button 25 and ends the mode; showing them enables the button again and takes the mode
// from its state.
void showmap() {
  KeyedToolBar* bar = form().Toolbar3;
  if (bar->value(29)) {
    ShowMapImages = -1;
    bar->setButtonEnabled(25, true);
    if (bar->value(25)) ImageModifyMode = -1;
  } else {
    ShowMapImages = 0;
    bar->setValue(25, false);
    bar->setButtonEnabled(25, false);
    ImageModifyMode = 0;
  }
  render::Map_View().Redraw(render::RedrawKind::Full);
}

void garminButton() {
  Clear_Undo();
  Show_Form(Form::InterfaceGarmin, Show::Modeless);
  // The window is modeless, so this runs as soon as it is up and not after a transfer. With a live
  // source the view is left where it is.
  if (LiveSource == 0) Fit_View_To_Data();
}

void trackingButton() {
  Clear_Undo();
  // Set before the window opens: Show_Form does not return until a modal window is closed, so a
  // later assignment would come too late for it.
  ConsoleLinkKind = 1;
  Show_Form(Form::tracker2, Show::Modal);
}

// ---------------------------------------------------------------------------------------------
// Menus

bool somethingToSearch(bool withImages) {
  // Waypoints, tracks and images count just when they are present and shown; a loaded map is
  // enough by itself. A replace passes false, so images alone do not open it.
  return (WaypointCount > 0 && ShowWaypoints) || ((ShowTracks || ShowRoutes) && PointCount > 0) ||
         (withImages && ImageCount > 0 && ShowMapImages) || LoadedMapCount > 0;
}

void findWindow(bool replace) {
  if (drawing() || !somethingToSearch(!replace)) return;
  // Tells the shared find window which of its two uses is wanted, 1 for replace and 0 for find,
  // and so has to be set before it is shown.
  DialogValue = replace ? 1 : 0;
  Show_Form(Form::find, Show::Modeless);
}

void altitudeProfile() {
  resetMarker("mnuview");
  // A running live source supplies points of its own, so no selection is asked for then. The next
  // test leaves a profile window alone that is already open during live operation.
  if (SelectedPointCount == 0 && !Live_Source_Running()) return noDataSelected();
  if (ProfileWindowOpen && Live_Source_Running()) return;
  Show_Form(Form::profile, Show::Modeless);
}

// The new state is the opposite of the entry's tick; flag, tick and the button on toolbar 2 are
// then all set from it. This flag uses 1 for on, not -1. Without a loaded map there is nothing to
// turn grey, so no redraw is made.
void grayscaleMenu() {
  resetMarker("mnuview");
  QAction* a = entry("mnugrayscalemap");
  MapGrayScale = a->isChecked() ? 0 : 1;
  a->setChecked(MapGrayScale != 0);
  form().Toolbar2->setValue(15, MapGrayScale != 0);
  if (LoadedMapCount != 0) render::Map_View().Redraw(render::RedrawKind::Full);
}

// The map's layer switches: the map flips the flag, the entry (and for the track colours the
// main toolbar's button) shows it, and the map is redrawn unless a redraw runs.
void viewSwitch(const char* name, ViewSwitch which, const int16_t& flag) {
  // The flag passed in must be the one that Flip_View_Switch flips for the given switch. It is a
  // reference and is read after the flip, so the tick shows the new state.
  resetMarker("mnuview");
  const bool now = Flip_View_Switch(which);
  entry(name)->setChecked(flag != 0);
  if (which == ViewSwitch::TracksByColour) form().Toolbar1->setValue(18, flag != 0);
  // False means that the flag was flipped but the map must not be drawn now. The ticks above are
  // set before this test so that they are right in that case too.
  if (!now) return;
  Commit_Live_Trail_Before_Redraw();
  render::Map_View().Redraw(render::RedrawKind::Full);
  if (render::MapSurface) render::MapSurface->refresh();
  form().Map->update();
}

void expandZone() {
  // A menu click carries no place on the map, so the stored place of the last move is used,
  // longitude first.
  Expand_Zone_Click(LastMoveLon, LastMoveLat);
  form().Map->update();
}

// The tick is turned by hand and the flag copied from it. Both change even while the map is being
// drawn; just the redraw is left out then.
void catalogOnScreen() {
  QAction* a = entry("mnuautoload2");
  a->setChecked(!a->isChecked());
  CatalogShowImages = a->isChecked();
  if (!drawing()) {
    Commit_Live_Trail_Before_Redraw();
    render::Map_View().Redraw(render::RedrawKind::Full);
    if (LiveSource != 0) form().update();
  }
}

void editProject() {
  if (CurrentMapProject != 0 && MapProjectCount != 0) {
    // The number is padded to three digits: project 7 gives the key "007_Lock". A key that was
    // never written reads as "0", so a project counts as unlocked until it is locked.
    const QString key = QStringLiteral("%1_Lock").arg(CurrentMapProject, 3, 10, QLatin1Char('0'));
    const QString lock = GetSetting(settings::kApplication, QStringLiteral("Maps"), key, QStringLiteral("0"));
    if (Val(lock) == 0) {
      // The window serves two uses: 1 here for editing the current project, 0 from mnuregmapcat.
      DialogValue = 1;
      Show_Form(Form::bmapcreate, Show::Modeless);
    } else {
      Show_Message(114, QString());
    }
    return;
  }
  Show_Message(107, QString());
}

void openTemporaryMap() {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::Open;
  request.title = UI_Text(1121);
  request.folder = OpenFolder;
  request.filter = Get_File_Filter(3);
  request.fileMustExist = true;
  const FileDialogResult result = Current_Dialogs().File_Dialog(request);
  if (!result.accepted || result.files.isEmpty()) return;
  const QString path = result.files.first();
  // Compared in upper case, so ".map" and ".Map" are accepted as well. A file with another ending
  // is dropped without a message.
  if (path.right(4).toUpper() != QLatin1String(".MAP")) return;
  const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
  // Keeps the closing slash: "/maps/a.map" has its last slash at 5, and left(6) gives "/maps/".
  // The folder is remembered before the load, so the next dialog starts there even if this file
  // cannot be read.
  OpenFolder = path.left(cut + 1);
  if (!Open_Vector_Map_File(path)) {
    Show_Message(10, QString());
    return;
  }
  if (!drawing()) render::Map_View().Redraw(render::RedrawKind::Full);
}

void snapMap() {
  QAction* a = entry("mnusnapmap");
  MapSnap = a->isChecked() ? 0 : -1;
  a->setChecked(MapSnap != 0);
}

// The state is complete before Start_Navigation runs. Clearing LinkAbortRequested matters after an
// earlier navabort, whose request would otherwise still be set when the simulation starts.
void simulation() {
  Clear_Undo();
  Set_Navigation_Layout(true);
  SimulationMode = -1;
  LiveSource = 1;
  LinkAbortRequested = 0;
  Start_Navigation();
}

void cable() {
  ConsoleLinkKind = 1;
  Show_Form(Form::tracker2, Show::Modal);
}

void navMode() {
  NavMoveMode = NavMoveMode ? 0 : -1;
  // The console shows the same mode on a button of its own, which exists to be pressed just while
  // the console is open.
  if (NavigationConsoleOpen) Press_Console_Button(8, NavMoveMode != 0);
  entry("navmode")->setChecked(NavMoveMode != 0);
}

// A switch, not a single action: the first click asks for the abort and the second takes the
// request back.
void navAbort() {
  LinkAbortRequested = LinkAbortRequested ? 0 : -1;
  entry("navabort")->setChecked(LinkAbortRequested != 0);
  if (ProtocolLogOn) {
    Write_Protocol_Log(QString());
    Write_Protocol_Log(QStringLiteral("************ Abort Pressed"));
  }
  // Runs when the request is taken back: bytes that arrived in the meantime are discarded, so
  // reading goes on with fresh input. A simulation does not use the port, and a closed port is
  // left alone.
  if (!SimulationMode && !LinkAbortRequested && form().MSComm1->isOpen()) form().MSComm1->clear(QSerialPort::Input);
}

void languageSwitch(int i) {
  // Also catches a key without a readable number, which toInt turns into 0. Choosing the current
  // language again changes nothing and shows no message.
  if (i < 1 || i > 8 || i == CurrentLanguage) return;
  for (int k = 1; k <= 8; ++k) form().mnulang[size_t(k)]->setChecked(false);
  CurrentLanguage = static_cast<uint8_t>(i);
  form().mnulang[size_t(i)]->setChecked(true);
  Show_Message(84, QString());
}

// Image menu: every entry first takes the pop-up marker down.
void imageEntry(void (*run)()) {
  // Takes a plain function pointer, so a lambda handed in here must not capture anything.
  resetMarker("imgoptions");
  run();
}

void imgremove() {
  if (ImageCount <= 0) return;
  Remove_Image();
  if (!drawing()) render::Map_View().Redraw(render::RedrawKind::Full);
}

void imgfront() {
  // The highest number lies in front: with three images, image 3 is already there and the command
  // does nothing.
  if (!(ImageCount > 1 && CurrentImage < ImageCount)) return;
  Bring_Image_To_Front();
  if (!drawing()) {
    // The numbers have moved with the order, so the old one could now name another image. 0 stands
    // for no current image, which imgrestore and mnu_imggoogle refuse.
    CurrentImage = 0;
    render::Map_View().Redraw(render::RedrawKind::Full);
  }
}

void imgback() {
  // Image 1 lies at the back, so there is something to do from image 2 on.
  if (!(ImageCount >= 2 && CurrentImage >= 2)) return;
  Send_Image_To_Back();
  if (!drawing()) {
    CurrentImage = 0;
    render::Map_View().Redraw(render::RedrawKind::Full);
  }
}

void imgrestore() {
  if (CurrentImage < 1) return;
  // Taken before the size changes, so that undo brings back the present proportions.
  Save_Image_Undo(4, CurrentImage);
  std::int16_t current = 0;  // the current image
  Restore_Image_Aspect_Ratio(current);
}

void imagemixed() {
  QAction* a = entry("mnu_imagemixed");
  MixImages = MixImages ? 0 : -1;
  a->setChecked(MixImages != 0);
  form().Toolbar3->setValue(28, a->isChecked());
  if (!drawing()) render::Map_View().Redraw(render::RedrawKind::Full);
}

// ---------------------------------------------------------------------------------------------
// The registry

// kProjectSaid: as kProject, but a command of the Maps menu says why it does nothing.
enum Guard : uint8_t { kNone, kIdle, kNotDrawing, kProject, kProjectSaid };

// One command. Source and key together name it, as the same key may occur in a menu and on a
// toolbar ("gpsmacro" does). The guard is tested by runRow, so code that calls an action directly
// bypasses it.
struct Row {
  uint8_t source;  // 0 menus, 1 to 3 the toolbars
  QString key;
  Guard guard;
  std::function<void()> run;
};

// Name and mode are captured by value, so the stored action stays valid after this call has
// returned.
std::function<void()> window(Form name, Show mode) { return [name, mode] { Show_Form(name, mode); }; }

// Runs a toolbar's click as a click on its button would (the menus pass some buttons on).
void Toolbar_Click(uint8_t toolbar, const QString& key);

// Built once, at the first call, and constant from then on; find() keeps pointers into it, so it
// must not grow or move later. Toolbars 2 and 4 have no rows. A button and a menu entry for the
// same action may differ in their guard: "print" has none, while "imprimir" needs an idle window.
const std::vector<Row>& rows() {
  static const std::vector<Row> table = [] {
    std::vector<Row> t = {
        // Main toolbar.
        {1, "novoarquivo", kNone, [] { NovoArquivo(false); }},
        {1, "abrirarquivo", kNone, [] { NovoArquivo(true); }},
        {1, "mergearquivo", kNone, mergefile},
        {1, "gravararquivo", kNone, gravararquivo},
        {1, "print", kNone, [] { Imprime(-1, -1); }},
        {1, "printpreview", kNone, [] { busy(); Show_Form(Form::printpreview, Show::Modal); notBusy(); }},
        {1, "globo", kNone, [] { Fit_View_To_Data(); render::Map_View().Redraw(render::RedrawKind::Full); }},
        {1, "delimita", kNone, delimita},
        {1, "zoomin", kNone, ZoomIn},
        {1, "zoomout", kNone, ZoomOut},
        {1, "lupatotal", kNone, [] { Show_View_Dropdown(13); }},
        {1, "truegrid", kNone, truegrid},
        {1, "olho", kNone, [] { Show_View_Dropdown(17); }},
        {1, "trackcolor", kNone, trackcolor},
        {1, "profile", kNone, profileButton},
        {1, "speed", kNone, [] { busy(); Report_Track_Speeds(); notBusy(); }},
        {1, "bt_fragment", kNone, fragment},
        {1, "bt_reversetrk", kNone, [] { Reverse_Tracks(); }},
        {1, "invert", kNone, [] { Invert_Selection(); render::Map_View().Redraw(render::RedrawKind::Full); }},
        {1, "selectwpt", kNone, Select_Waypoints_By_Symbol},
        {1, "selecttrk", kNone, Select_Tracks_By_Style},
        {1, "changewpt", kNone, Change_Selected_Waypoints},
        {1, "changetrack", kNone, Change_Track_Style},
        {1, "samewpt", kNone, Apply_Repeated_Waypoint_Tool},
        {1, "sametrk", kNone, Select_Repeated_Tracks},
        {1, "reduztrack", kNone, reduztrack},
        {1, "insertmap", kNone, [] { Insert_Map_Image(true); }},
        {1, "googlemaps", kNone, window(Form::GoogleForm, Show::Modeless)},
        {1, "google", kNone, googleButton},
        {1, "internet", kNone, internetButton},
        {1, "help", kNone, [] { Open_Reference_Guide(); }},
        {1, "bt_conf_internet", kNone, window(Form::ConfInternet, Show::Modal)},
        // Professional toolbar.
        {3, "bt_clipmap", kNone, [] { Toolbar4_ButtonClick(QStringLiteral("bt_clipmap")); }},
        {3, "bt_rotatemap", kNone, [] { Toolbar4_ButtonClick(QStringLiteral("bt_rotatemap")); }},
        {3, "deleta", kNone, [] { busy(); Delete_Selected(true, true); notBusy(); }},
        {3, "bt_cut", kNone, cut},
        {3, "bt_copy", kNone, [] { Copy_Data(false); }},
        {3, "bt_paste", kNone, Paste_Data},
        {3, "bt_undo", kNone, [] { Undo_Last_Edit(); render::Map_View().Redraw(render::RedrawKind::Full); }},
        {3, "bt_area", kNone, [] { area(false); }},
        {3, "bt_area_top", kNone, [] { area(true); }},
        {3, "bt_length", kNone, [] { length(true, false); }},
        {3, "bt_length_top", kNone, [] { length(true, true); }},
        {3, "bt_hlength", kNone, [] { length(false, false); }},
        {3, "bt_hlength_top", kNone, [] { length(false, true); }},
        {3, "bt_deltah", kNone, Calc_Altitude_Difference},
        {3, "bt_media", kNone, media},
        {3, "bt_rotate", kNone, Open_Rotation_Tool},
        {3, "bt_excel", kNone, openDataTable},
        {3, "bt_union", kNone, unite},
        {3, "bt_union_config", kNone, window(Form::trackunion, Show::Modal)},
        {3, "bt_apply", kNone, Apply_Contour_Altitude},
        {3, "bt_fragment1", kNone, Create_Profile_Track},
        {3, "gpsmacro", kNone, [] { Show_Form(Form::macro, Show::Modal); render::Map_View().Redraw(render::RedrawKind::Full); }},
        {3, "bt_insertmap", kNone, [] { Insert_Map_Image(true); }},
        {3, "bt_mapproperty", kNone, [] { Show_Image_Properties(); }},
        {3, "bt_modifymap", kNone, modifymap},
        {3, "bt_mapmix", kNone, mapmix},
        {3, "bt_showmap", kNone, showmap},
        {3, "bt_gprs", kNone, mnu_gprsconsole_Click},
        {3, "bt_garmin", kNone, garminButton},
        {3, "bt_lowrance", kNone, [] { receiverWindow(Form::InterfaceLowrance); }},
        {3, "bt_magellan", kNone, [] { receiverWindow(Form::InterfaceMagellan); }},
        {3, "bt_mlr", kNone, [] { receiverWindow(Form::InterfaceMlr); }},
        {3, "bt_brunton", kNone, [] { receiverWindow(Form::InterfaceBrunton); }},
        {3, "bt_nmea", kNone, window(Form::InterfaceNmea, Show::Modeless)},
        {3, "bt_tracking", kNone, trackingButton},
        {3, "bt_options", kNone, openOptions},
        // File menu.
        {0, "newfile", kIdle, newfile},
        {0, "openfile", kIdle, openfile},
        {0, "mergefile", kIdle, mergefile},
        {0, "savefile", kIdle, saveFile},
        {0, "mnusaveas", kNone, mnusaveas},
        {0, "mnu_convertfiles", kNone, convertFiles},
        {0, "mnu_recycle_bin", kNone, Open_Recycle_Bin},
        {0, "file1", kNone, [] { recentFile(1); }},
        {0, "file2", kNone, [] { recentFile(2); }},
        {0, "file3", kNone, [] { recentFile(3); }},
        // Edit menu.
        {0, "mnucut", kIdle, cut},
        {0, "mnucopy", kIdle, [] { Copy_Data(false); }},
        {0, "mnupaste", kIdle, Paste_Data},
        // Tools menu: texts, altitudes and measures.
        {0, "mnu_uppercase_wpt", kNone, [] { ChangeTextCases(1, 1); }},
        {0, "mnu_lowercase_wpt", kNone, [] { ChangeTextCases(1, 0); }},
        {0, "mnu_propercase_wpt", kNone, [] { ChangeTextCases(1, 2); }},
        {0, "mnu_uppercase_trk", kNone, [] { ChangeTextCases(2, 1); }},
        {0, "mnu_lowercase_trk", kNone, [] { ChangeTextCases(2, 0); }},
        {0, "mnu_propercase_trk", kNone, [] { ChangeTextCases(2, 2); }},
        {0, "mnu_accents1(0)", kNone, [] { Remove_Accents(0); }},
        {0, "mnu_accents1(1)", kNone, [] { Remove_Accents(1); }},
        {0, "mnu_accents1(2)", kNone, [] { Remove_Accents(2); }},
        {0, "mnuapplyaltitude", kNone, Apply_Contour_Altitude},
        {0, "mnuarea_cart", kNone, [] { area(false); }},
        {0, "mnuarea_top", kNone, [] { area(true); }},
        {0, "mnulength_cart", kNone, [] { length(true, false); }},
        {0, "mnulength_top", kNone, [] { length(true, true); }},
        {0, "mnuhlength_cart", kNone, [] { length(false, false); }},
        {0, "mnuhlength_top", kNone, [] { length(false, true); }},
        {0, "mnulength1", kNone, [] { length(true, false); }},
        {0, "mnumedia", kNone, media},
        {0, "mnurotate", kNone, Open_Rotation_Tool},
        {0, "trackreducer", kNone, Open_Track_Reducer},
        {0, "mnutopo_conv", kNone, Convert_To_Topographic},
        {0, "mnu_convergence", kNone, Calc_Meridian_Convergence},
        {0, "mnu_scale_factor", kNone, Calc_Scale_Factor},
        {0, "mnucreateprofile", kNone, Create_Profile_Track},
        {0, "eliminawpt", kNotDrawing, Apply_Repeated_Waypoint_Tool},
        {0, "eliminatrk", kNotDrawing, Select_Repeated_Tracks},
        {0, "mnu_homogenize", kNone, Track_Homogenize},
        {0, "mnutrkunion_config", kNone, window(Form::trackunion, Show::Modal)},
        {0, "mnupasteimage", kNone, [] { Insert_Map_Image(false); }},
        {0, "selecionatudo", kIdle, Select_All},
        {0, "mnufind", kNone, [] { findWindow(false); }},
        {0, "mnureplace", kNone, [] { findWindow(true); }},
        {0, "mnureverter", kNone, [] { Reverse_Tracks(); }},
        {0, "imprime_data", kNone, [] { Print_List_Of_Data(); }},
        {0, "imprimir", kIdle, [] { Imprime(-1, -1); }},
        {0, "mnu_printpreview", kNone, [] { busy(); Show_Form(Form::printpreview, Show::Modal); notBusy(); }},
        // View menu.
        {0, "navzoom", kNotDrawing, [] { Zoom_On_Position(false); }},
        {0, "mnu_altitude_profile", kNone, altitudeProfile},
        {0, "mnureport", kNone, window(Form::relatorio, Show::ModalNoOwner)},
        {0, "mnuselectmap", kProject, [] { DialogValue = 1; Show_Form(Form::ConfProject, Show::Modal); }},
        {0, "mnugrayscalemap", kNone, grayscaleMenu},
        {0, "mnu_googlemaps", kNone, window(Form::GoogleForm, Show::Modeless)},
        {0, "mnugoogle", kNone, mnugoogle_Click},
        {0, "mnuview_quit", kNone, [] { resetMarker("mnuview"); }},
        {0, "vwaypoint", kNone, [] { viewSwitch("vwaypoint", ViewSwitch::Waypoints, ShowWaypoints); }},
        {0, "vtrack", kNone, [] { viewSwitch("vtrack", ViewSwitch::Tracks, ShowTracks); }},
        {0, "vroute", kNone, [] { viewSwitch("vroute", ViewSwitch::Routes, ShowRoutes); }},
        {0, "vicon", kNone, [] { viewSwitch("vicon", ViewSwitch::WaypointLabels, ShowWaypointLabels); }},
        {0, "mnutrklabels", kNone, [] { viewSwitch("mnutrklabels", ViewSwitch::TrackLabels, ShowTrackLabels); }},
        {0, "grade", kNone, [] { viewSwitch("grade", ViewSwitch::Grid, ShowGrid); }},
        {0, "mnuscala", kNone, [] { viewSwitch("mnuscala", ViewSwitch::ScaleBar, ShowScaleBar); }},
        {0, "mnutrackcolor", kNone, [] { viewSwitch("mnutrackcolor", ViewSwitch::TracksByColour, ::ColourTracksByNumber); }},
        {0, "mnu_expandzone1", kNone, expandZone},
        {0, "mnu_expandzone2", kNone, [] { imageEntry(expandZone); }},
        // Tools menu.
        {0, "invercao", kIdle, [] { Invert_Selection(); render::Map_View().Redraw(render::RedrawKind::Full); }},
        {0, "changeway", kNone, Change_Selected_Waypoints},
        {0, "mnuselectwpt", kNone, Select_Waypoints_By_Symbol},
        {0, "mnuselecttrk", kNone, Select_Tracks_By_Style},
        {0, "mnutrackstyle", kNone, Change_Track_Style},
        {0, "mnufragment", kNone, [] { Toolbar_Click(1, QStringLiteral("bt_fragment")); }},
        {0, "mnutrkunion_unite", kNone, [] { Toolbar_Click(3, QStringLiteral("bt_union")); }},
        {0, "mnu_datefilter", kNone, window(Form::datefilter, Show::Modeless)},
        {0, "mnuexcel", kIdle, openDataTable},
        {0, "mapimage", kNone, [] { Insert_Map_Image(true); }},
        {0, "mnu_propmap", kNone, [] { Show_Image_Properties(); }},
        {0, "mnuautoload1", kNone, [] { Show_Catalog_Directory(); }},
        {0, "mnuautoload2", kNone, catalogOnScreen},
        {0, "mnuautoload3", kNone, [] { AutoLoad(); Commit_Live_Trail_Before_Redraw(); render::Map_View().Redraw(render::RedrawKind::Full); }},
        {0, "mnuclipping", kNone, Start_Rectangular_Clipping},
        {0, "gpsmacro", kIdle, [] { Show_Form(Form::macro, Show::Modal); render::Map_View().Redraw(render::RedrawKind::Full); }},
        {0, "opcao", kNone, openOptions},
        // Maps menu.
        {0, "mnuregmapcat", kIdle, [] { DialogValue = 0; Show_Form(Form::bmapcreate, Show::Modeless); }},
        {0, "mnudeleteproject", kProjectSaid, [] { DialogValue = 3; Show_Form(Form::ConfProject, Show::Modal); }},
        {0, "mnueditproject", kIdle, editProject},
        {0, "mnulockproject", kProjectSaid, [] { DialogValue = 0; Show_Form(Form::ConfProject, Show::Modal); }},
        {0, "mnuloadsinglemap", kNone, openTemporaryMap},
        {0, "mnuremovesinglemaps", kNone, Combo2_Click},
        {0, "mnumapprop", kIdle, window(Form::bmapprop, Show::Modal)},
        {0, "mnusnapmap", kNone, snapMap},
        {0, "mnumapoptimize", kIdle, mnumapoptimize_Click},
        // GPS menu and its Telemetry submenu.
        {0, "mnucomunica", kIdle, [] { Clear_Undo(); Show_Form(Form::InterfaceGarmin, Show::Modeless); }},
        {0, "mnulowrance", kIdle, [] { receiverWindow(Form::InterfaceLowrance); }},
        {0, "mnumagellan", kIdle, [] { receiverWindow(Form::InterfaceMagellan); }},
        {0, "mnumlr", kIdle, [] { receiverWindow(Form::InterfaceMlr); }},
        {0, "mnubrunton", kIdle, [] { receiverWindow(Form::InterfaceBrunton); }},
        {0, "mnunmea", kIdle, window(Form::InterfaceNmea, Show::Modeless)},
        {0, "simula", kIdle, simulation},
        {0, "mnu_gprsconsole", kNone, mnu_gprsconsole_Click},
        {0, "mnu_cable", kNone, cable},
        // Navigation tools.
        {0, "navmarkwpt", kNotDrawing, CreateWpt},
        {0, "navmode", kNone, navMode},
        {0, "navconfig", kNone, window(Form::navigation, Show::Modeless)},
        {0, "navabort", kNone, navAbort},
        {0, "navexit", kNone, [] { Stop_Navigation(); }},
        // Help menu.
        {0, "helpcontents", kNone, [] { Open_Reference_Guide(); }},
        {0, "mnuhomepage", kNone, [] { Open_Document(HomePageAddress); }},
        {0, "mnu_webupgrade", kNone, OpenUpgradePage},
        // Image menu.
        {0, "imgpropriedades", kNone, [] { imageEntry([] { Show_Image_Properties(); }); }},
        {0, "imgremove", kNone, [] { imageEntry(imgremove); }},
        {0, "mnu_rotateimg", kNone, [] { imageEntry([] { Start_Image_Rotation(false); }); }},
        {0, "imgfront", kNone, [] { imageEntry(imgfront); }},
        {0, "imgback", kNone, [] { imageEntry(imgback); }},
        {0, "imgsave", kNotDrawing, [] { imageEntry([] { Save_Image_As(); render::Map_View().Redraw(render::RedrawKind::Full); }); }},
        {0, "imgreplace", kNotDrawing, [] { imageEntry([] { Replace_Image(); render::Map_View().Redraw(render::RedrawKind::Full); }); }},
        {0, "mnu_imgrestore", kNone, [] { imageEntry(imgrestore); }},
        {0, "mnu_imagemixed", kNone, [] { imageEntry(imagemixed); }},
        {0, "mnu_imggoogle", kNone, [] { imageEntry([] { if (CurrentImage > 0) mnugoogle_Click(); }); }},
        {0, "imgquit", kNone, [] { resetMarker("imgoptions"); }},
        {0, "StatusBar1.PanelDblClick", kNone, statusPanelOptions},
        // Map tools and editing.
        {0, "zi", kNone, zi_Click},
        {0, "zo", kNone, zo_Click},
        {0, "gview", kNone, gview_Click},
        {0, "lupa", kNone, lupa_Click},
        {0, "del", kNone, del_Click},
        {0, "mnuundo", kNone, mnuundo_Click},
        {0, "mnuspeed", kNone, mnuspeed_Click},
    };
    int drawEntries = 0;
    // The drawing tools supply the names of their own entries and the number of them through
    // drawEntries, so a new one needs no row above.
    const char* const* draw = Draw_Menu_Entries(drawEntries);
    for (int i = 0; i < drawEntries; ++i) {
      const QString name = QString::fromLatin1(draw[i]);
      // The lambda holds its own copy of the name and passes it on, so one handler can tell the
      // entries apart.
      t.push_back({0, name, kNone, [name] { Draw_Menu_Click(name); }});
    }
    return t;
  }();
  return table;
}

const Row* find(uint8_t source, const QString& key) {
  static const std::map<std::pair<uint8_t, QString>, const Row*> index = [] {
    std::map<std::pair<uint8_t, QString>, const Row*> m;
    // A later row with the same source and key replaces an earlier one. The drawing entries are
    // added last and would win over a row of the same name.
    for (const Row& r : rows()) m[{r.source, r.key}] = &r;
    return m;
  }();
  auto it = index.find({source, key});
  return it == index.end() ? nullptr : it->second;
}

// True lets the command run. Apart from kProjectSaid, which shows a message, a guard that does not
// hold refuses silently.
bool guardHolds(Guard g) {
  switch (g) {
    case kIdle: return idle();
    case kNotDrawing: return !drawing();
    case kProject: return MapProjectCount != 0;
    case kProjectSaid:
      if (MapProjectCount != 0) return true;
      Show_Message(107, QString());
      return false;
    case kNone: break;
  }
  return true;
}

void runRow(uint8_t source, const QString& key) {
  const Row* row = find(source, key);
  // A key without a row is ignored without a message, so a misspelt key shows up as an entry that
  // does nothing.
  if (row && guardHolds(row->guard)) row->run();
}

// Before a button's command runs, the search lists are closed and a drawing in progress is broken
// off, so the command does not meet a half-drawn figure. Menu entries that come through here, such
// as mnufragment, get the same treatment.
void Toolbar_Click(uint8_t toolbar, const QString& key) {
  // The two image tools of the professional bar are drawing tools: passed on untouched.
  const bool passedOn = toolbar == 3 && (key == QLatin1String("bt_clipmap") || key == QLatin1String("bt_rotatemap"));
  if (!passedOn) {
    form().Close_Search_Combos();
    if (ToolArmed) Mouse_Caneta_AbortDraw();
  }
  runRow(toolbar, key);
}

}  // namespace

void Run_Command(const QString& key, CommandSource source) {
  // All that follows uses form() without testing it, so this line is what makes the commands
  // usable before the window exists and after it has gone.
  if (!MainFormRef) return;
  // The source is used directly as the row's number, so the enumerators Toolbar1 and Toolbar3 must
  // keep the values 1 and 3.
  if (source == CommandSource::Toolbar1 || source == CommandSource::Toolbar3) return Toolbar_Click(uint8_t(source), key);
  if (source == CommandSource::Toolbar2) return Toolbar2_Click(key);
  if (source == CommandSource::Toolbar4) {
    Toolbar4_ButtonClick(key);  // the drawing tools' own dispatcher
    return;
  }
  // For "mnulang(3)", mid(8) leaves "3)" and chopped(1) leaves "3". The closing bracket has to be
  // there, as chopped(1) needs a character to take off.
  if (key.startsWith(QLatin1String("mnulang("))) return languageSwitch(key.mid(8).chopped(1).toInt());
  // Whatever source is left counts as a menu.
  runRow(0, key);
}

// Gives the keys in table order, the drawing entries last for source 0. Sources without rows, such
// as 2 and 4, give an empty list.
std::vector<QString> Command_Keys(uint8_t source) {
  std::vector<QString> keys;
  for (const Row& r : rows())
    if (r.source == source) keys.push_back(r.key);
  return keys;
}

// ---------------------------------------------------------------------------------------------

int16_t Save_Question(bool withImages) {
  // Returns 0 when there is nothing to ask, and otherwise Yes (saved), No (data given up) or
  // Cancel. Callers need to test for Cancel alone, since a save that failed is also reported as
  // Cancel.
  const bool present = PointCount > 0 || WaypointCount > 0 || (withImages && ImageCount > 0);
  // Both conditions are needed: a document that was changed and then emptied has nothing left to
  // lose, and neither has one that was not changed.
  if (!present || !DataModified) return 0;
  const int answer = Show_Message(20, CurrentFileName);
  if (answer == MsgAnswer::Yes) {
    if (Save_Data_File(true, SaveMode::AsIs)) return MsgAnswer::Yes;
    // Not saved: going on would lose the data.
  } else if (answer == MsgAnswer::No) {
    return MsgAnswer::No;
  }
  // Reached on Cancel and after a failed save, where the document stays on the screen. The window
  // is tested because this function can be called without one.
  if (MainFormRef) render::Map_View().Redraw(render::RedrawKind::Full);
  return MsgAnswer::Cancel;
}

// The result is the answer to the save question, which lets convertFiles stop on Cancel; it does
// not tell whether a file was then opened.
int16_t NovoArquivo(bool open) {
  const int16_t answer = Save_Question(true);
  if (answer == MsgAnswer::Cancel) return answer;
  if (open)
    Open_Data_File(OpenRequest{{}, true}, true);
  else
    newDocument();
  return answer;
}

// Puts the current file at the head of the three recent files. With A, B, C listed, C again gives
// C, A, B, while a new D gives D, A, B and drops C. An empty file name changes nothing.
void MostraFiles() {
  if (!MainFormRef) return;
  const QString p = CurrentFileName;
  if (p.isEmpty()) return;
  QAction* e[4] = {nullptr, entry("file1"), entry("file2"), entry("file3")};
  auto path = [&e](int k) { return e[k]->text().mid(3); };
  auto caption = [](int k, const QString& path) { return QStringLiteral("&%1 ").arg(k) + path; };
  if (e[1]->text() == caption(1, p)) return;
  // Already second: the first two change places and the third stays. Without this case the general
  // shift below would list the file twice.
  if (e[2]->text() == caption(2, p)) {
    e[2]->setText(caption(2, path(1)));
    e[1]->setText(caption(1, p));
    return;
  }
  if (e[3]->text() == caption(3, p)) {
    // Written from the bottom up, because each entry takes its path from the one above it, which
    // must not have been overwritten yet.
    e[3]->setText(caption(3, path(2)));
    e[2]->setText(caption(2, path(1)));
    e[1]->setText(caption(1, p));
    return;
  }
  // Three characters are the bare prefix, so a shorter or equal text holds no path and is not
  // moved down. In a list with one file the third entry thus stays as it was.
  if (e[2]->text().size() > 3) e[3]->setText(caption(3, path(2)));
  if (e[1]->text().size() > 3) e[2]->setText(caption(2, path(1)));
  e[1]->setText(caption(1, p));
  if (!e[1]->text().isEmpty()) {
    e[1]->setVisible(true);
    entry("s1")->setVisible(true);
  }
  if (!e[2]->text().isEmpty()) e[2]->setVisible(true);
  if (!e[3]->text().isEmpty()) e[3]->setVisible(true);
}

void mnugoogle_Click() {
  if (LiveSource == 0) {
    Open_Google_Earth();
    return;
  }
  // Following is switched on before the viewer is opened and taken back below, together with the
  // console's button, if it does not open.
  EarthFollowOn = -1;
  if (NavigationConsoleOpen) Press_Console_Button(14, true);
  // An interval outside 1 to 120 is replaced by 3; both ends of the range are kept.
  if (EarthRefresh < 1 || EarthRefresh > 120) EarthRefresh = 3;
  // The time of day in whole seconds, rounded: 01:00:00.600 is 3600.6 s after midnight and gives
  // 3601.
  EarthFollowTime = static_cast<int32_t>(std::lround(QTime::currentTime().msecsSinceStartOfDay() / 1000.0));
  if (Open_Google_Earth()) {
    if (!drawing() && NavArrangeEarth) {
      EarthWindowPlaced = 0;
      // Marks the map as being drawn while the window is moved and resized, so that code which
      // tests the mark holds back its redraws; it must be cleared again after the last resize.
      WindowDrawingInProgress = -1;
      MainForm& f = form();
      f.showNormal();
      const QScreen* screen = f.screen() ? f.screen() : QGuiApplication::primaryScreen();
      // Leaves the other half of the screen free: on a screen 1920 wide the window becomes 960
      // wide at the left edge. Without a screen it keeps its width.
      const int half = screen ? screen->geometry().width() / 2 : f.width();
      f.move(0, f.y());
      f.resize(half, f.height());
      WindowDrawingInProgress = 0;
    }
  } else {
    EarthFollowOn = 0;
    if (NavigationConsoleOpen) Press_Console_Button(14, false);
  }
}

void mnu_gprsconsole_Click() { Show_Form(Form::tracker2_gprs, Show::Modeless); }

void mnumapoptimize_Click() { Change_to_WGS84_Geographic(); }

void Select_All() {
  SelectedPointCount = 0;
  SelectedWaypointCount = 0;
  auto o = [](int32_t i) { return PointOwner[size_t(i)]; };
  auto add = [](int32_t i) {
    // The list counts from 1, so the next entry goes to index count + 1 and needs a size of count
    // + 2. With 15 entries in a list of 16 it grows to 46; growing by doubling keeps the number of
    // copies small.
    if (SelectedPoints.size() < size_t(SelectedPointCount) + 2) SelectedPoints.resize(size_t(SelectedPointCount) * 2 + 16);
    SelectedPoints[size_t(++SelectedPointCount)] = i;
  };
  // A point names the segment from its predecessor: only points whose predecessor lies in
  // the same track or route.
  if (PointCount > 1 && o(1) < RouteOwnerBase && ShowTracks) {
    for (int32_t i = 2; i <= PointCount; ++i) {
      // With owners 1, 1, 1, 2, 2 the points 2, 3 and 5 are taken; points 1 and 4 begin a track
      // and end no segment.
      if (o(i) == o(i - 1)) add(i);
      // Stops at the first route point. That point was not added above, as its owner differs from
      // that of the track point before it.
      if (o(i) > RouteOwnerBase) break;
    }
  }
  if (PointCount > 0 && o(PointCount) > RouteOwnerBase && ShowRoutes) {
    // Becomes the last track point, searched from the end. If there are no tracks it stays 1, so
    // the loop below starts at point 2, the first that can have a predecessor.
    int32_t r = 1;
    for (int32_t i = PointCount - 1; i >= 1; --i)
      if (o(i) < RouteOwnerBase) {
        r = i;
        break;
      }
    for (int32_t i = r + 1; i <= PointCount; ++i)
      if (o(i) == o(i - 1)) add(i);
  }
  if (WaypointCount > 0 && ShowWaypoints) {
    if (SelectedWaypoints.size() < size_t(WaypointCount) + 2) SelectedWaypoints.resize(size_t(WaypointCount) + 2);
    for (int32_t w = 1; w <= WaypointCount; ++w) SelectedWaypoints[size_t(w)] = w;
    SelectedWaypointCount = WaypointCount;
  }
  if (SelectedPointCount > 0 || SelectedWaypointCount > 0) render::Map_View().Redraw(render::RedrawKind::Full);
}

// ---------------------------------------------------------------------------------------------
// The View menu popped up under a main-toolbar button

void Show_View_Dropdown(uint8_t p) {
  // Serves buttons 13 and 17 of the main toolbar, which pop up the same View menu with different
  // entries hidden.
  MainForm& f = form();
  KeyedToolBar* bar = f.Toolbar1;
  QMenu* view = f.MenuOf(QStringLiteral("mnuview"));
  const bool v = bar->value(p);
  if (p == 13 && !v) {
    // The zoom tools switched off: the magnifier ends, without a pop-up.
    view->setProperty("Tag", QStringLiteral("0"));
    if (!bar->isEnabled()) return;
    DelimitaPress();
    bar->setValue(10, !bar->value(10));
    entry("lupa")->setChecked(MagnifyMode != 0);
    return;
  }
  // The marker says that the menu was opened by an earlier click, so this click closes it and
  // opens nothing. Choosing an entry that calls resetMarker clears it too.
  if (view->property("Tag").toString() == QLatin1String("1")) {
    view->setProperty("Tag", QStringLiteral("0"));
  } else {
    view->setProperty("Tag", QStringLiteral("1"));
    // Hidden for both buttons. Button 17 then hides the zoom and map entries and so offers the
    // layers; the other button hides the layers.
    std::vector<const char*> hide = {"s3", "s10", "mnutoolbars", "vstatusbar", "mnureport"};
    if (p == 17) {
      for (const char* n : {"lupa", "zi", "zo", "gview", "mnutrackcolor", "mnu_altitude_profile", "mnuselectmap", "s37",
                            "mnu_googlemaps", "mnugoogle", "s27", "mnu_expandzone1"})
        hide.push_back(n);
    } else {
      for (const char* n : {"vwaypoint", "vtrack", "vroute", "grade", "mnuscala", "mnutrackcolor", "vicon", "mnutrklabels"})
        hide.push_back(n);
    }
    std::vector<std::pair<QAction*, bool>> before;
    for (const char* n : hide) {
      // A submenu is hidden through the action that opens it. The string_view makes this a
      // comparison of the characters, not of two pointers.
      QAction* a = n == std::string_view("mnutoolbars") ? f.MenuOf(QStringLiteral("mnutoolbars"))->menuAction() : entry(n);
      if (!a) continue;
      // Remembered before hiding, so an entry that was hidden already stays hidden when the menu
      // is put back.
      before.emplace_back(a, a->isVisible());
      a->setVisible(false);
    }
    QAction* quit = entry("mnuview_quit");
    quit->setVisible(true);
    const QRect button = bar->actionGeometry(bar->button(p).action);
    // Opens at the button's lower left corner. bottom() is the last row inside the rectangle, so a
    // button of height 24 at 0 has its bottom at 23 and the menu starts at 24. The entries are
    // restored right after this call, which therefore has to last until the menu has closed.
    Popup_Menu(view, bar->mapTo(&f, QPoint(button.left(), button.bottom() + 1)));
    for (auto& [a, visible] : before) a->setVisible(visible);
    quit->setVisible(false);
  }
  // The button springs back after its menu, except that 13 stays down while the magnifier is on,
  // as it is also the switch that ends it.
  if (!(p == 13 && MagnifyMode)) bar->setValue(p, false);
}

namespace {

// A mouse over the main, search or professional toolbar hides the map's hover tip.
class ToolbarMouse : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    // A click on the map closes the search lists and takes the keyboard to the window.
    if (MainFormRef && watched == MainFormRef->Map && e->type() == QEvent::MouseButtonPress) {
      MainForm& f = *MainFormRef;
      if (!f.Combo1->isHidden() || !f.Combo2->isHidden() || !f.Combo3->isHidden()) f.Close_Search_Combos();
      f.setFocus();
      // False lets the click go on to the map, so the tool in use still receives it.
      return false;
    }
    // A move without a button reaches only tracking widgets: entering and hovering count too.
    const QEvent::Type t = e->type();
    if ((t == QEvent::MouseMove || t == QEvent::Enter || t == QEvent::HoverMove) && (HoverTipFlags & 1))
      Draw_Tip(0, 0, 0, QString(), 0);
    return QObject::eventFilter(watched, e);
  }
};

}  // namespace

// To be called once for a window whose toolbars, map and menus exist: a second call would connect
// the signal again and run every command twice. The event filter belongs to the window and goes
// with it.
void Install_Commands(MainForm& f) {
  QObject::connect(&f, &MainForm::commandChosen, &f, &Run_Command);
  // The console's button for the live position in the chosen internet map.
  auto* mouse = new ToolbarMouse(&f);
  for (KeyedToolBar* bar : {f.Toolbar1, f.Toolbar2, f.Toolbar3}) {
    bar->installEventFilter(mouse);
    // A button receives mouse events itself and the bar does not see them, so each child needs the
    // filter. Children added to a bar after this call are not covered.
    for (QWidget* child : bar->findChildren<QWidget*>()) child->installEventFilter(mouse);
  }
  f.Map->installEventFilter(mouse);
  // The Telemetry submenu and the image pop-up close the search lists as the menus do.
  for (const char* menu : {"mnuTracking", "imgoptions"})
    if (QMenu* m = f.MenuOf(QString::fromLatin1(menu)))
      QObject::connect(m, &QMenu::aboutToShow, &f, [&f] { f.Close_Search_Combos(); });
  Connect_Search_Lists(f);
}
