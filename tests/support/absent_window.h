#pragma once
// The main window for a test that has no main window, with its long-operation services, its
// status panels and its read-outs: every call is counted and answers as a window that is not
// there would (its map view is absent_map.h, its map tools' side absent_map_tools.h). It stays
// installed as all four while it lives and puts back what was installed before. A test that
// scripts an answer overrides the method in a subclass.

#include <QString>
#include <QStringList>
#include <functional>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/long_operation.h"
#include "core/main_window.h"
#include "core/read_outs.h"
#include "core/status_panels.h"
#include "installed_while_alive.h"

class AbsentWindow : public MainWindow, public LongOperation, public StatusPanels, public ReadOuts {
 public:
  double lastProgress = -1;
  int busy = 0;             // depth of the wait cursor
  bool enabled = true;
  bool longRun = false;
  int longRuns = 0;         // runs begun
  bool abort = false;       // what Abort_Requested answers
  bool drawing = false;     // what Drawing_In_Progress answers
  QString caption;
  std::map<int, QString> panels;
  std::map<int, int> pictures;
  int navigationEnds = 0;
  int formatChanges = 0;   // Coordinate_Format_Changed calls

  void Progress(double percent) override { lastProgress = percent; }
  void Set_Busy(bool on) override { busy += on ? 1 : -1; }
  void Enable(bool on) override { enabled = on; }
  void Long_Run(bool on) override {
    longRun = on;
    longRuns += on;
    enabled = !on;
    if (!on) abort = false;
  }
  bool Abort_Requested() override { return abort; }
  bool Drawing_In_Progress() override { return drawing; }
  QWidget* Owner() override { return nullptr; }
  bool Is_Minimized() override { return false; }
  void Restore() override {}
  double Dpi_Y() override { return 96.0; }
  QString Caption() override { return caption; }
  void Set_Caption(const QString& text) override { caption = text; }
  QString Panel_Text(int panel) override {
    auto it = panels.find(panel);
    return it == panels.end() ? QString() : it->second;
  }
  void Set_Panel_Text(int panel, const QString& text) override { panels[panel] = text; }
  void Set_Panel_Picture(int panel, int resource) override { pictures[panel] = resource; }
  void Navigation_Ended() override { ++navigationEnds; }
  void Coordinate_Format_Changed() override { ++formatChanges; }

  int opens = 0;
  std::map<int, bool> panelsVisible;
  std::int32_t backColour = -1;  // the last colour given, -1 before any
  bool imageTools = false;
  int insertMenus = 0;
  void Open() override { ++opens; }
  void Set_Panel_Visible(int panel, bool visible) override { panelsVisible[panel] = visible; }
  void Set_Back_Colour(std::int32_t colour) override { backColour = colour; }
  void Enable_Image_Tools(bool on) override { imageTools = on; }
  void Show_Insert_Image_Menu() override { ++insertMenus; }
  std::vector<bool> serverWindowStates;  // each Tracker_Server_Open
  void Tracker_Server_Open(bool open) override { serverWindowStates.push_back(open); }

  QStringList readouts;  // "longitude|latitude|zone" of each Show_Coordinates
  void Show_Coordinates(const QString& longitudeText, const QString& latitudeText, const QString& zone) override {
    readouts << longitudeText + u'|' + latitudeText + u'|' + zone;
  }

  double aspect = 1.0;  // what Map_Aspect answers
  int bars = 0;         // what Bars_Shown answers
  std::map<int, QString> tips;
  double Map_Aspect() override { return aspect; }
  int Bars_Shown() override { return bars; }
  void Set_Panel_Tip(int panel, const QString& tip) override { tips[panel] = tip; }
  bool catalogMenusEnabled = false, catalogMenusChecked = false;
  int readoutLayouts = 0;
  void Set_Catalog_Menus(bool enabled, bool checked) override {
    catalogMenusEnabled = enabled;
    catalogMenusChecked = checked;
  }
  void Layout_Readouts() override { ++readoutLayouts; }

  // No toolbars and no menus: commands are not taken, and a change goes nowhere.
  std::function<void(const char*, bool)> menuChecked;  // runs at each Check_Menu when a test sets it
  int imageModifyEnds = 0;
  bool Commands_Enabled() override { return false; }
  void Check_Menu(const char* name, bool checked) override {
    if (menuChecked) menuChecked(name, checked);
  }
  void Close_Search_Combos() override {}
  void End_Image_Modify() override { ++imageModifyEnds; }

  QString scaleText;      // the last Set_Scale_Text
  QStringList scaleList;  // the last Fill_Scale_List
  void Set_Scale_Text(const QString& text) override { scaleText = text; }
  void Fill_Scale_List(const QStringList& texts, const std::vector<double>&) override { scaleList = texts; }

 private:
  InstalledWhileAlive<MainWindow, Install_Main_Window> window_{this};
  InstalledWhileAlive<LongOperation, Install_Long_Operation> operation_{this};
  InstalledWhileAlive<StatusPanels, Install_Status_Panels> panels_{this};
  InstalledWhileAlive<ReadOuts, Install_Read_Outs> readOuts_{this};
};
