#include "mainwindow/seams.h"


#include "navigation/live_trail.h"
#include "navigation/navigation.h"
#include "navigation/nmea_parser.h"
#include "navigation/pvt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>

#include "core/extents.h"
#include "mainwindow/form_commands.h"
#include "core/library.h"
#include "tracker/transfers/receive_handler.h"
#include "tracker/transfers/remote_console.h"
#include "core/platform_routines.h"
#include "editing/novatrack.h"
#include "editing/novoway.h"
#include "files/file_hooks.h"
#include "formats/common/file_messages.h"
#include "files/open_dispatch.h"
#include "files/save_dispatch.h"
#include "lang/texts.h"
#include "mainwindow/mainform.h"
#include "maptools/tip.h"
#include "maptools/tools.h"
#include "maptools/zoom.h"
#include "platform/ansi.h"
#include "render/layers.h"
#include "mainwindow/map_window_link.h"
#include "settings/store.h"
#include "vectormaps/projects.h"


namespace {

QString g_commandLine;
QString g_startFolder;

void showCounts() {
  MainForm* form = MainFormRef;
  if (!form) return;
  form->Panels[6]->setText(QString::number(WaypointCount));
  form->Panels[7]->setText(QString::number(TrackCount));
  form->Panels[8]->setText(QString::number(PointCount));
  form->Panels[9]->setText(QStringLiteral("0"));
}

}  // namespace

MainWindowServices& Services() {
  static MainWindowServices services = [] {
    MainWindowServices s;
    return s;
  }();
  static bool initialised = false;
  if (!initialised) {
    initialised = true;
    Reset_Services();
  }
  return services;
}

void Reset_Services() {
  MainWindowServices& s = Services();
  s.systemLanguageName = Get_System_Language_Name;
  s.saveSettings = Save_Settings;
  s.deleteSettingsSections = Reset_Settings_At_Exit;
  s.programFolder = [] {
    QString dir = Program_Folder();
    return dir.isEmpty() || dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
  };
  s.createTempFolder = Create_Temp_Folder;
  s.removeFolder = Remove_Folder;
  s.fitViewToData = Fit_View_To_Data;
  s.loadSystemVars = [](int16_t index, int32_t value) {
    try {
      qlrlib::LoadSystemVars(index, value);
    } catch (const qlrlib::LibraryError&) {
      // Without the library there is nothing to tell; its absence is reported where it matters.
    }
  };
  s.openDataFile = [](int16_t mode) { Open_Data_File(mode, true); };
  s.saveDataFile = [] { return Save_Data_File(true); };
  s.draw = Draw_On_Main_Window;
  s.showCoordinatePanels = [] {
    MainForm* form = MainFormRef;
    if (!form) return;
    form->Panels[1]->setText(CoordinateFormat == QLatin1String("UTM") ? QStringLiteral("UTM") : CoordinateFormat);
    QString name;
    try {
      std::string buffer(200, ' ');
      int16_t length = 0;
      const int16_t before = qlrlib::GetDatumName(CurrentDatum, buffer.data(), "Mean", "Mean for", &length);
      if (length > 0 && length <= static_cast<int16_t>(buffer.size())) buffer.resize(static_cast<size_t>(length));
      name = ansi::toUnicode(std::string_view(buffer));
      if (before >= 0 && before < name.size()) name.truncate(before);
      name = name.trimmed();
    } catch (const qlrlib::LibraryError&) {
    }
    if (name.size() > 30) name = name.left(25) + QStringLiteral("...");
    form->Panels[2]->setText(name.isEmpty() ? QStringLiteral("GPS Quillorant") : name);
  };
  s.showDataCounts = showCounts;
  s.fillScaleList = Fill_Scale_List;
  s.fillMapProjectList = [] {
    if (MainFormRef) Fill_Map_Project_List(*MainFormRef->Combo2);
  };
  s.abortDrawingTool = Mouse_Caneta_AbortDraw;
  s.stopNavigation = [] { Stop_Navigation(); };
  s.runNavigationTick = [] { Run_Navigation_Tick(); };
  s.commitLiveTrail = [] { Commit_Live_Trail(); };
  s.wheelZoom = Wheel_Turned;
  s.showWaypointDialog = Show_Waypoint_Dialog;
  s.showTrackDialog = Show_Track_Dialog;
  s.hoverTipTick = Tip_Timer_Tick;
  s.command = [](const QString& key) { Form_Commands().Run(key); };
}

QString Txt(int number) { return UI_Text(number); }

void Set_Command_Line(const QStringList& arguments) {
  g_commandLine = arguments.join(QLatin1Char(' '));
  g_startFolder = QDir::currentPath();
}

QString Command_Line() { return g_commandLine; }
QString Start_Folder() { return g_startFolder.isEmpty() ? QDir::currentPath() : g_startFolder; }

