#pragma once
// The map window of a test that has no main window: every call is counted or kept, and the
// answers are those of a window that is not there (the window's surface is render's own).
// It stays installed while it lives and puts back what was installed before. A test that
// scripts an answer overrides the method in a subclass.

#include <QString>
#include <QStringList>
#include <vector>

#include "render/map_window.h"
#include "render/render_state.h"
#include "vectormaps/projects.h"
#include "installed_while_alive.h"

class AbsentMap : public render::MapWindow {
 public:
  int events = 0;
  int pictures = 0;
  QString scaleText;
  QStringList scaleList;
  bool catalogPanel = false;
  QString catalogTip;
  bool catalogMenusEnabled = false, catalogMenusChecked = false;
  int readoutLayouts = 0;
  int mouseRestores = 0;
  int rubberBandHides = 0;
  int hoverTipHides = 0;
  std::vector<bool> liveMarker;
  int vectorMapDraws = 0;
  int catalogWindows = 0;

  void Let_Events_Run() override { ++events; }
  void Show_Picture() override { ++pictures; }
  bool Is_Window_Surface(const render::Surface& s) override { return &s == render::Window_Surface(); }
  render::GridWindowBars Bars_Over_Map() override { return {}; }
  void Set_Scale_Text(const QString& text) override { scaleText = text; }
  void Fill_Scale_List(const QStringList& texts, const std::vector<double>&) override { scaleList = texts; }
  QString Display_Class(float) override { return QString(); }
  void Set_Catalog_Panel(bool visible, const QString& tip) override {
    catalogPanel = visible;
    catalogTip = tip;
  }
  void Set_Catalog_Menus(bool enabled, bool checked) override {
    catalogMenusEnabled = enabled;
    catalogMenusChecked = checked;
  }
  void Layout_Readouts() override { ++readoutLayouts; }
  void Restore_Mouse() override { ++mouseRestores; }
  void Hide_Rubber_Bands() override { ++rubberBandHides; }
  void Hide_Hover_Tip() override { ++hoverTipHides; }
  void Set_Live_Marker_Visible(bool visible) override { liveMarker.push_back(visible); }
  void Draw_Vector_Maps() override { ++vectorMapDraws; }
  void Load_System_Vars(std::int16_t, std::int32_t) override {}
  void Show_Catalog_Window() override { ++catalogWindows; }

 private:
  InstalledWhileAlive<render::MapWindow, render::Install_Map_Window> installed_{this};
};

// The same, with the loaded vector maps drawn into every full redraw.
class MapWithVectorMaps : public AbsentMap {
 public:
  void Draw_Vector_Maps() override {
    AbsentMap::Draw_Vector_Maps();
    ::Draw_Vector_Maps();
  }
};
