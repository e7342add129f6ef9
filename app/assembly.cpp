/*
 * Wires the layers together by passing addresses: an accessor returns a reference to an
 * implementation, and the matching Install routine receives a pointer to it. The implementations
 * made in the app folder look up MainFormRef when they are called, not when they are installed, so
 * the wiring can run before a main window exists. Requests for windows go through the opener
 * defined here, which maps a Form value to the show routine of the subsystem concerned. Creating
 * the main window and joining it to its commands is a separate step, which does nothing once
 * MainFormRef is set.
 */
#include "app/assembly.h"
#include "app/dispatch_link.h"
#include "app/navigation_link.h"
#include "app/store_link.h"

#include <QApplication>

#include "commands/commands.h"
#include "core/main_window.h"
#include "core/windows.h"
#include "editing/editing_window.h"
#include "files/batch_conversion.h"
#include "images/images.h"
#include "images/webmap.h"
#include "lang/messages.h"
#include "platform/atomic_file.h"
#include "platform/trash.h"
#include "mainwindow/editing_link.h"
#include "mainwindow/main_window_link.h"
#include "mainwindow/map_tools_link.h"
#include "mainwindow/map_view.h"
#include "mainwindow/mainform.h"
#include "mainwindow/options_link.h"
#include "mainwindow/popup_menu.h"
#include "mainwindow/vector_map_link.h"
#include "maptools/setup.h"
#include "navigation/navigation_settings.h"
#include "navigation/InterfaceNmea.h"
#include "navigation/navigation.h"
#include "print/install.h"
#include "profile/profile_window.h"
#include "receivers/install.h"
#include "render/recorded_drawings.h"
#include "settings/options.h"
#include "table/install.h"
#include "table/table_window.h"
#include "tools/datefilter.h"
#include "tools/far_routes.h"
#include "tools/find.h"
#include "tools/option_dialogs.h"
#include "tools/reducer.h"
#include "tools/rotate.h"
#include "tools/topographic.h"
#include "tracker/console/tracker2.h"
#include "tracker/fmi/tracker2_fmi.h"
#include "tracker/protocol/link.h"
#include "tracker/protocol/status.h"
#include "tracker/server/tracker2_gprs.h"
#include "tracker/transfers/remote_console.h"
#include "vectormaps/builder.h"
#include "vectormaps/clipform.h"
#include "vectormaps/clipping.h"
#include "vectormaps/projects.h"

namespace {

// Asked anew at each request, so a dialog gets the window the user is working in at that moment.
// Qt returns null when no window of the program is active, for instance while another program has
// the focus.
QWidget* active() { return QApplication::activeWindow(); }

// Keeps no state, so one object serves the whole run. Code that asks for a window through
// WindowOpener needs only the Form value and not the header of the window's subsystem.
class MainWindowOpener final : public WindowOpener {
 public:
  // Only relatorio and navigation receive the mode; the other cases drop it, so a modal or
  // modeless request has no effect on them from here. There is no default case: a value without a
  // case opens nothing, and a compiler that checks switches over enums can report the enumerator
  // that was forgotten. Each case returns the call itself, which a void method allows only when
  // the called routine is void too.
  void Show_Form(Form form, Show mode) override {
    switch (form) {
      case Form::relatorio: return Show_relatorio(mode);
      case Form::planilha: return Show_Table_Window(active());
      // Options and batch conversion get the main window, even when the request comes while
      // another window is active.
      case Form::options: return Show_Options(MainFormRef);
      case Form::convfiles: return Show_Batch_Conversion(MainFormRef);
      case Form::profile: return Show_Profile_Window(active());
      case Form::reduzir: return Show_Reducer(active());
      case Form::macro: return Show_Far_From_Routes(active());
      case Form::trackunion: return Show_Track_Union_Options(active());
      case Form::repetidos: return Show_Repeated_Waypoint_Options(active());
      case Form::repetidas: return Show_Repeated_Track_Options(active());
      case Form::find: return Show_Find_Window();
      case Form::datefilter: return Show_Date_Filter_Window();
      case Form::topographic: return Show_Topographic_Dialog();
      case Form::rotate: return Show_Rotation_Tool();
      case Form::InterfaceGarmin: return Show_InterfaceGarmin();
      case Form::InterfaceLowrance: return Show_InterfaceLowrance();
      case Form::InterfaceMagellan: return Show_InterfaceMagellan();
      case Form::InterfaceMlr: return Show_InterfaceMlr();
      case Form::InterfaceBrunton: return Show_InterfaceBrunton();
      case Form::InterfaceNmea: return Show_InterfaceNmea();
      case Form::navigation: return Show_navigation(mode);
      case Form::tracker2: return Show_Tracker_Console(active());
      // Gets null where the tracker console above gets the active window, so the server window is
      // not given whichever window happened to be in front.
      case Form::tracker2_gprs: return Show_Tracker_Server_Window(nullptr);
      case Form::GoogleForm: return Show_GoogleForm();
      case Form::ConfInternet: return Show_ConfInternet();
      // This value does not lead to a show routine: it starts the calibration of an image point.
      case Form::map: return Calibrate_Image_Point();
      case Form::bmapcreate: return Show_bmapcreate();
      case Form::bmapprop: return Show_bmapprop();
      case Form::Clipform: return Show_Clipform();
      case Form::ConfProject: return Show_ConfProject();
      case Form::printpreview: return Show_printpreview();
    }
  }
};

}  // namespace

// The opener is static because its address is handed out and used after this function has
// returned; a plain local would leave a dangling pointer. A new interface needs its Install line
// here, ahead of the first call made through it, and main runs this before Start_Program for that
// reason.
void Assemble_Program() {
  // The interfaces the lower layers declare, each given its one implementation.
  static MainWindowOpener opener;
  Install_Main_Window(&Main_Window_Link());
  Install_Long_Operation(&Long_Operation_Link());
  Install_Status_Panels(&Status_Panels_Link());
  Install_Read_Outs(&Read_Outs_Link());
  Install_Editing_Window(&Main_Form_Editing());
  render::Install_Map_View(&Main_Form_Map_View());
  render::Install_Vector_Map_Layer(&Program_Vector_Map_Layer());
  render::Install_Map_Overlays(&Map_Tool_Overlays());
  Install_Window_Opener(&opener);
  Install_Recorded_Drawings(&render::Program_Recorded_Drawings());
  Install_Live_Navigation(&Program_Live_Navigation());
  Install_Data_Clipping(&Vector_Map_Clipping());
  Install_Marked_Track_Profile(&Profile_Marked_Track());
  maptools::Install_Map_Tools_Window(&Main_Form_Map_Tools());
  Install_Navigation_Window(&Program_Navigation_Window());
  Install_Navigation_Port(&Program_Navigation_Port());
  Install_Navigation_Map(&Program_Navigation_Map());
  Install_Navigation_Tracker(&Program_Navigation_Tracker());
  Install_Navigation_Profile(&Program_Navigation_Profile());
  Install_Remote_Console_Link(&Program_Remote_Console_Link());
  Install_Tracker_Status_Pause(&Program_Tracker_Status_Pause());
  Install_Tracker_Protocol_Log(&Serial_Link_Tracker_Log());
  Install_Tracker_Serial_Port(&Main_Tracker_Serial_Port());
  Install_Tracker_Server_Link(&No_Tracker_Server());
  Install_Receiver_Notices(&Program_Receiver_Notices());
  Install_Backup_Notice(&Program_Backup_Notice());
  Install_Interrupted_Save_Notice(&Program_Interrupted_Save_Notice());
  Install_Vector_Map_Window(&Main_Form_Vector_Maps());
  Install_Options_Link(&Main_Form_Options());
  Install_Dispatch_Link(&Program_Dispatch_Link());
  Install_Picked_Place_Taker(&Fmi_Place_Taker());
  settings::Install_Store_Link(&Program_Store_Link());
  Install_Menu_Popup(&Program_Menu_Popup());
}
// Can be called repeatedly: with MainFormRef set, it returns that window and does not install the
// commands a second time. With MainFormRef null, it makes the form and installs the commands
// before returning, so a caller does not receive a new form that is still without them.
MainForm* Create_Program_Window() {
  if (MainFormRef) return MainFormRef;
  MainForm* form = Create_Main_Form();
  Install_Commands(*form);
  return form;
}
