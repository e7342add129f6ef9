#pragma once
// The map view of a test that has no main window: every call is counted or kept, and the
// answers are those of a window that is not there; the map is render's own surface, so a
// redraw paints MapSurface when a test has set one. It stays installed while it lives and
// puts back what was installed before. A test that scripts an answer overrides the method in
// a subclass or sets the hook.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "render/map_overlays.h"
#include "render/map_view.h"
#include "render/redraw.h"
#include "render/render_state.h"
#include "render/surface.h"
#include "render/vector_map_layer.h"
#include "core/variables.h"
#include "vectormaps/projects.h"
#include "installed_while_alive.h"

class AbsentMap : public render::MapView {
 public:
  int redraws = 0;                // full redraws asked for
  std::function<void()> redrawn;  // runs at each full redraw when a test sets it
  int quickRedraws = 0;
  std::vector<std::int32_t> tracksAdded;
  int events = 0;
  int pictures = 0;               // refreshes
  std::function<void()> refreshed;
  QSize size;                     // what Size answers
  int mouseRestores = 0;
  int rubberBandHides = 0;
  int hoverTipHides = 0;
  int vectorMapDraws = 0;           // the vector-map layers a redraw asked for

  void Redraw(render::RedrawKind kind, std::int32_t item = 0) override {
    using render::MapSurface;
    switch (kind) {
      case render::RedrawKind::Full:
        ++redraws;
        if (redrawn) redrawn();
        if (!MapSurface) return;
        MapSurface->clear(render::COLORREF(MapBackColor));
        Draw(0);
        break;
      case render::RedrawKind::Quick:
        ++quickRedraws;
        if (!MapSurface) return;
        Draw(1);
        break;
      case render::RedrawKind::OneTrack:
        tracksAdded.push_back(item);
        Draw_One_Track(item);
        break;
      case render::RedrawKind::OneWaypoint:
        Fast_Waypoints(item, 0);
        return;
      case render::RedrawKind::WaypointForm:
        Fast_Waypoints(item, -1);
        return;
    }
    Refresh();
  }
  render::Surface* View_Surface() override { return render::Window_Surface(); }
  void Refresh() override {
    ++pictures;
    if (refreshed) refreshed();
  }
  void Let_Events_Run() override { ++events; }
  QSize Size() override { return size; }
  QWidget* Widget() override { return nullptr; }
  bool Tip_Shown() override { return false; }
  void Set_Pointer(render::Pointer) override {}
  void Restore_Pointer() override { ++mouseRestores; }
  render::GridWindowBars Bars_Over_Map() override { return {}; }

 protected:
  // The vector-map layer of the redraw; counted here, drawn as well with drawVectorMaps.
  bool drawVectorMaps = false;

 private:
  struct Layer final : render::VectorMapLayer {
    AbsentMap* map;
    explicit Layer(AbsentMap* m) : map(m) {}
    void Draw_Vector_Maps() override {
      ++map->vectorMapDraws;
      if (map->drawVectorMaps) ::Draw_Vector_Maps();
    }
  } layer_{this};
  // The map tools' overlays the redraw takes away, counted.
  struct Overlays final : render::MapOverlays {
    AbsentMap* map;
    explicit Overlays(AbsentMap* m) : map(m) {}
    void Hide_Rubber_Bands() override { ++map->rubberBandHides; }
    void Hide_Hover_Tip() override { ++map->hoverTipHides; }
  } overlays_{this};
  InstalledWhileAlive<render::MapView, render::Install_Map_View> installed_{this};
  InstalledWhileAlive<render::VectorMapLayer, render::Install_Vector_Map_Layer> layerInstalled_{&layer_};
  InstalledWhileAlive<render::MapOverlays, render::Install_Map_Overlays> overlaysInstalled_{&overlays_};
};

// The same, with the loaded vector maps drawn into every full redraw.
class MapWithVectorMaps : public AbsentMap {
 public:
  MapWithVectorMaps() { drawVectorMaps = true; }
};
