#pragma once
// The main window's map area as the map view of render/map_view.h, for the assembly to
// install. Tests with the real window derive from it to list the pictures painted.

#include <cstdint>

#include "render/map_view.h"

class MainFormMapView : public render::MapView {
 public:
  void Redraw(render::RedrawKind kind, std::int32_t item = 0) override;
  render::Surface* View_Surface() override;
  void Refresh() override;
  void Let_Events_Run() override;
  QSize Size() override;
  QWidget* Widget() override;
  bool Tip_Shown() override;
  void Set_Pointer(render::Pointer pointer) override;
  void Restore_Pointer() override;
  render::GridWindowBars Bars_Over_Map() override;

 protected:
  // Paints the map area's back buffer, already cleared as the kind asks: 0 every layer,
  // 1 the quick replay of the cached picture.
  virtual void Paint(std::uint8_t flag);

 private:
  bool inEvents_ = false;
};

// How long a redraw runs before it lets events run and shows its progress, and how often it
// shows it from then on; tests choose their own and put this one back.
inline constexpr int kRedrawQuietMs = 150;
void Set_Redraw_Quiet_Time(int ms);

// The one the assembly installs.
render::MapView& Main_Form_Map_View();
