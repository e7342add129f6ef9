// What the grid overlay reads of the main window: how much of the map area the status bar
// and the drawing toolbar cover. They are laid out beside the map, so normally nothing.

#include <QStatusBar>
#include <QToolBar>

#include "mainwindow/mainform.h"
#include "render/grid.h"

namespace render {

GridWindowBars Main_Window_Grid_Bars() {
  GridWindowBars bars;
  MainForm* f = MainFormRef;
  if (!f || !f->Map) return bars;
  const QRect map(f->Map->mapTo(f, QPoint(0, 0)), f->Map->size());
  auto covered = [&map, f](QWidget* w) {
    if (!w || !w->isVisible()) return QRect();
    return QRect(w->mapTo(f, QPoint(0, 0)), w->size()).intersected(map);
  };
  bars.statusBarHeight = covered(f->StatusBar1).height();
  if (f->Toolbar4 && f->Toolbar4->isVisible()) {
    const QRect r = covered(f->Toolbar4);
    bars.toolbar4Visible = true;
    bars.toolbar4Width = r.width();
    bars.toolbar4Height = r.height();
  }
  return bars;
}

}  // namespace render
