#pragma once
// The real window's map view for a test that lists the pictures painted: with paint set, each
// picture (0 every layer, 1 the quick replay) is handed to it in place of the painting;
// without, the window paints. With refresh set each refresh of the screen is told to it
// before it is done. It stays installed while it lives and puts back what was
// installed before.

#include <cstdint>
#include <functional>

#include "mainwindow/map_view.h"
#include "installed_while_alive.h"

class ListedMapView final : public MainFormMapView {
 public:
  std::function<void(std::uint8_t)> paint;
  std::function<void()> refresh;

  void Refresh() override {
    if (refresh) refresh();
    MainFormMapView::Refresh();
  }

 protected:
  void Paint(std::uint8_t flag) override { paint ? paint(flag) : MainFormMapView::Paint(flag); }

 private:
  InstalledWhileAlive<render::MapView, render::Install_Map_View> installed_{this};
};
