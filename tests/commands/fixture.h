#pragma once
// The real main window offscreen, with every service of a missing subsystem recorded.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "app/assembly.h"
#include "core/map_tools_state.h"
#include "core/map_values.h"
#include "mainwindow/command_line.h"
#include "commands/commands.h"
#include "support/fake_desktop.h"
#include "support/scripted_popup.h"
#include "support/real_window_parts.h"
#include "support/listed_read_outs.h"
#include "support/recording_calls.h"
#include "support/listed_data_files.h"
#include "app/dispatch_link.h"
#include "support/installed_while_alive.h"
#include "files/format_table.h"
#include "core/program_state.h"
#include "lang/texts.h"
#include "mainwindow/mainform.h"
#include "core/live_state.h"
#include "files/open_dispatch.h"
#include "files/save_dispatch.h"
#include "render/render_state.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "support/scripted_navigation.h"
#include "settings/store.h"
#include "core/variables.h"
#include "support/absent_store.h"
#include "support/listed_map_view.h"
#include "support/fit_watch.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

inline QApplication* commandsApp() {
  static int argc = 1;
  static char name[] = "test_commands";
  static char* argv[] = {name, nullptr};
  static QApplication* a = new QApplication(argc, argv);
  return a;
}

inline QString argText(const QVariant& v) {
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return v.toString();
}

// The file dialogs shown since the last reset, as "<title>|<file name>".
inline QStringList& File_Dialogs_Shown() {
  static QStringList shown;
  return shown;
}

// Message boxes go into the call list as "message <first line>", a window shown modally as
// "window <title>" (closed at once unless the test works it), the printer's set-up as
// "printer setup" (cancelled); the file dialogs are kept aside. In the document's open dialog
// the user picks picked.qlr of the test's folder; in its save dialog he takes the name
// proposed, there.
class RecordingDialogs : public ScriptedDialogs {
 public:
  RecordingDialogs(QStringList& calls, const ListedDataFiles& files) : calls_(calls), files_(files) {}
  int Message_Box(const MessageBoxRequest& r) override {
    calls_ << QStringLiteral("message ") + r.text.split(QRegularExpression(QStringLiteral("[\r\n]+"))).last();
    return ScriptedDialogs::Message_Box(r);
  }
  FileDialogResult File_Dialog(const FileDialogRequest& r) override {
    File_Dialogs_Shown() << r.title + QLatin1Char('|') + r.fileName;
    if (r.mode == FileDialogRequest::Mode::OpenMultiple && r.filter == Open_Dialog_Filter())
      return {true, {files_.File(QStringLiteral("picked.qlr"))}, 1};
    if (r.mode == FileDialogRequest::Mode::Save && r.filter == Save_File_Filter())
      return {true, {files_.Path(r.fileName + QStringLiteral(".qlr"))}, 1};
    return ScriptedDialogs::File_Dialog(r);
  }
  int Modal_Window(QDialog& window) override {
    if (runWindows) return ScriptedDialogs::Modal_Window(window);
    calls_ << QStringLiteral("window ") + window.windowTitle();
    return QDialog::Rejected;
  }
  bool runWindows = false;  // the modal windows run for the test to work them
  // The printer's set-up is listed and cancelled.
  bool Printer_Setup(QPrinter&) override {
    calls_ << QStringLiteral("printer setup");
    return false;
  }

 private:
  QStringList& calls_;
  const ListedDataFiles& files_;
};

// A line tool armed with its first point down, as the drawing tools leave it; the test's map
// view lists "abortDrawing" when a refresh finds its point dropped.
inline bool lineBeingDrawn = false;
inline void drawingALine() {
  ToolArmed = -1;
  CurrentTool = Tool::Line;
  ToolPointCount = 1;
  lineBeingDrawn = true;
}

class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    commandsApp();
    ASSERT_TRUE(config_.isValid());
    qputenv("QLR_CONFIG_DIR", config_.path().toUtf8());
    qputenv("QLR_HOME", home_.path().toUtf8());
    setenv("QLR_LIBRARY_DIR", QLR_BIN_DIR, 1);
    registry::closeAll();
    Load_Language();
    Load_Settings();
    mapView_.paint = [this](uint8_t flag) {
      hearFit();
      calls_ << QStringLiteral("draw %1").arg(flag);
    };
    readOuts_.scaleList = [this] { calls_ << QStringLiteral("fillScaleList"); };
    // The line being drawn is dropped and wiped from the screen: an abort.
    mapView_.refresh = [this] {
      if (lineBeingDrawn && ToolPointCount == 0) calls_ << QStringLiteral("abortDrawing");
      if (ToolPointCount == 0) lineBeingDrawn = false;
    };
    // Navigation's timer and layout are listed.
    navigation_.setTimer = [this](bool on) { calls_ << QStringLiteral("timer %1").arg(on ? "on" : "off"); };
    navigation_.setNavigationLayout = [this](bool on) { calls_ << QStringLiteral("layout %1").arg(on ? "on" : "off"); };
    recording_ = std::make_unique<RecordingCalls>([this](const QString& name, const QVariantList& args) {
      if (name == QLatin1String("MostraMouse")) return 0;  // after every busy command; not listed
      if (name == QLatin1String("Delete_Metafile")) return 0;  // the drawing layer's own bookkeeping; not listed
      QStringList a;
      for (const QVariant& v : args) a << argText(v);
      calls_ << name + QStringLiteral("(") + a.join(QLatin1Char(',')) + QStringLiteral(")");
      return outsideAnswer_;
    });
    desktop_ = std::make_unique<FakeDesktop>();
    desktop_->open = [this](const QUrl& url) {
      calls_ << QStringLiteral("url ") + url.toString(QUrl::FullyEncoded);
      return urlOpens_;
    };
    resetState();
    Set_Command_Line({});
  }

  void TearDown() override {
    delete MainFormRef;
    recording_.reset();
    desktop_.reset();
  }

  static void resetState() {
    MainWindowMaximized = 0;
    CoordinateFormat = QStringLiteral("dd.ddddd");
    CurrentGrid = 0;
    CurrentDatum = 217;
    NameListMode = 0;
    ResetSettingsOnExit = 0;
    DataModified = 0;
    CurrentFileName.clear();
    WaypointCount = PointCount = TrackCount = 0;
    SelectedPointCount = SelectedWaypointCount = 0;
    ImageCount = CurrentImage = 0;
    CatalogCount = 0;
    LiveSource = 0;
    SimulationMode = 0;
    WindowDrawingInProgress = ::DrawingInProgress = 0;
    ToolArmed = 0;
    CurrentTool = Tool::Pencil;
    ToolPointCount = 0;
    lineBeingDrawn = false;
    LoadedMapCount = 0;
    MapProjectCount = 0;
    CurrentMapProject = 0;
    WheelZoom = 0;
    ShowWaypoints = ShowTracks = ShowRoutes = -1;
    File_Dialogs_Shown().clear();
    ViewLatMin = -10;
    ViewLatMax = 30;
    ViewLonMin = -50;
    ViewLonMax = -40;
  }

  // A fit of the view to the data is heard at the next picture painted, or at the command's
  // end; Mark_View takes the extents before the command.
  void hearFit() {
    if (fit_.Fitted()) calls_ << QStringLiteral("fitView");
  }
  void Mark_View() { fit_.Mark(); }

  MainForm* start() {
    MainForm* form = Create_Program_Window();
    Show_Main_Form();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    calls_.clear();
    return form;
  }

  QTemporaryDir config_;
  QTemporaryDir home_;
  RealWindowParts window_;
  AbsentStore store_;  // the settings load makes no window; start() does
  ScriptedNavigation navigation_;
  ListedMapView mapView_;  // installed over the window's own, to list the pictures painted
  ListedReadOuts readOuts_;  // over the window's own, to list the fillings of the scale list
  QStringList calls_;
  ListedDataFiles files_{calls_};  // the document's reads and writes listed
  InstalledWhileAlive<DispatchLink, Install_Dispatch_Link> dispatch_{&Program_Dispatch_Link()};  // the program's own
  FitWatch fit_;
  RecordingDialogs dialogs_{calls_, files_};
  ScopedDialogs scripted_{dialogs_};
  bool urlOpens_ = true;
  int32_t outsideAnswer_ = 0;
  std::unique_ptr<RecordingCalls> recording_;
  std::unique_ptr<FakeDesktop> desktop_;
};

// A search list is open while it is enabled and shown.
inline bool isOpen(const QWidget* list) { return list->isEnabled() && !list->isHidden(); }

// Clicks the toolbar button with the key, or chooses the drop-down entry with it.
inline bool clickKey(KeyedToolBar* bar, const QString& key) {
  for (int p = 1; p <= bar->count(); ++p) {
    ToolbarButton& b = bar->button(p);
    if (b.key == key && b.action) {
      b.action->trigger();
      return true;
    }
  }
  for (int p = 1; p <= bar->count(); ++p) {
    ToolbarButton& b = bar->button(p);
    if (!b.menu) continue;
    for (QAction* a : b.menu->actions())
      if (a->data().toString() == key) {
        a->trigger();
        return true;
      }
  }
  return false;
}
