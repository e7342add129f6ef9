#include "mainwindow/map_view.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QPainter>
#include <QToolBar>
#include <QCursor>

#include "core/program_state.h"
#include "core/live_state.h"
#include "mainwindow/live_marker.h"
#include "mainwindow/mainform.h"
#include "mainwindow/screen.h"
#include "render/surface.h"
#include "maptools/tip.h"
#include "maptools/tools.h"
#include "render/layers.h"
#include "render/redraw.h"
#include "render/render_state.h"

using namespace render;

namespace {

// The batches of a redraw. For its first moments a redraw runs no events and shows nothing, so
// that a short one reaches the screen once, finished, with the bars it disables and enables
// painted once with it; input waits for that moment. A longer one lets the events run at every
// batch and shows what it has drawn so far a few times a second, not at every batch: each paint
// costs a copy of the whole map.
class Redraw_Batches {
 public:
  int quietMs = kRedrawQuietMs;
  // Whether a redraw runs and is still in its first moments (counted from its first batch).
  bool quiet() {
    if (!DrawingInProgress) {
      inRedraw_ = false;
      return false;
    }
    if (!inRedraw_) {
      inRedraw_ = true;
      begun_.restart();
      shown_.restart();
    }
    return begun_.elapsed() < quietMs;
  }
  // Whether what is drawn should reach the screen now; the next time counts from then.
  bool showDue() {
    if (quiet()) return false;
    if (shown_.isValid() && shown_.elapsed() < quietMs) return false;
    shown_.restart();
    return true;
  }
  // The redraw has ended: the next one counts from its own first batch.
  void end() { inRedraw_ = false; }

 private:
  QElapsedTimer begun_, shown_;
  bool inRedraw_ = false;
};

Redraw_Batches& Batches() {
  static Redraw_Batches batches;
  return batches;
}

void Show_Window_Surface() {
  MainForm* form = MainFormRef;
  PainterSurface* s = Window_Surface();
  if (!s) return;
  s->flush();
  if (form && form->Map && s->image() == &form->Map->surface()) form->Map->update();
}

// The map's back buffer: a refresh (after a track or waypoint drawn alone, or a redraw)
// lets what is drawn reach the screen; during a redraw, as its batches allow.
class MapWindowSurface : public PainterSurface {
 public:
  using PainterSurface::PainterSurface;
  void refresh() override {
    if (!DrawingInProgress)
      Batches().end();
    else if (!Batches().showDue())
      return;
    Show_Window_Surface();
  }
};

// The custom pointer pictures: our own simple drawings.
QCursor customPointer(Pointer p) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter g(&pm);
  g.setRenderHint(QPainter::Antialiasing, false);
  g.setPen(QPen(Qt::black, 2));
  switch (p) {
    case Pointer::Zoom:
      g.setBrush(Qt::white);
      g.drawEllipse(2, 2, 16, 16);
      g.drawLine(16, 16, 28, 28);
      return QCursor(pm, 10, 10);
    case Pointer::Drawing:
      g.drawLine(2, 30, 26, 6);
      g.drawLine(26, 6, 30, 2);
      return QCursor(pm, 2, 30);
    case Pointer::Drag:
      g.drawLine(16, 2, 16, 30);
      g.drawLine(2, 16, 30, 16);
      g.drawRect(12, 12, 8, 8);
      return QCursor(pm, 16, 16);
    default:
      return QCursor(Qt::OpenHandCursor);
  }
}

// Paints on the map area's back buffer: 0 full redraw, 1 the quick replay of the recorded picture.
void Draw_On_Main_Window(std::uint8_t flag) {
  MainForm* form = MainFormRef;
  if (!form || !form->Map) return;
  // Each main window gets its scale list once, before its first picture.
  static QPointer<MainForm> preparedFor;
  if (preparedFor != form) {
    preparedFor = form;
    if (form->Combo3)
      QObject::connect(form->Combo3, qOverload<int>(&QComboBox::activated), form, [](int index) { Combo3_Click(index); });
    Fill_Scale_List();
  }
  QImage& image = form->Map->surface();
  if (image.isNull() || image.size() != form->Map->size().expandedTo(QSize(1, 1))) form->Map->clearSurface();
  if (!Window_Surface() || Window_Surface()->image() != &image)
    Set_Window_Surface(std::make_unique<MapWindowSurface>(&form->Map->surface()));
  Window_Surface()->setXorOverlay(&form->Map->overlay());
  MapSurface = Window_Surface();
  WindowDrawingInProgress = -1;
  // The marker would stand over a picture it does not belong to; the next tick shows it again.
  if (LiveSource && !form->isMinimized()) Set_Live_Marker_Visible(false);
  Draw(flag);
  WindowDrawingInProgress = 0;
  Batches().end();
  Window_Surface()->flush();
  if (flag == 0) form->Map->redrawEnded();
  form->Map->update();
}

}  // namespace

void MainFormMapView::Redraw(RedrawKind kind, std::int32_t item) {
  MainForm* f = MainFormRef;
  if (!f || !f->Map) return;
  switch (kind) {
    case RedrawKind::Full:
      f->Stop_Resize_Redraw();
      if (f->isMinimized()) return;
      f->Map->clearSurface();
      Paint(0);
      break;
    case RedrawKind::Quick:
      // Cleared as for a full redraw: the replay is drawn where the data now lie, and what
      // the last picture showed elsewhere must not stay under it while the map is dragged.
      f->Map->clearSurface();
      Paint(1);
      break;
    case RedrawKind::OneTrack:
      Draw_One_Track(item);
      break;
    case RedrawKind::OneWaypoint:
      Fast_Waypoints(item, 0);
      return;
    case RedrawKind::WaypointForm:
      Fast_Waypoints(item, -1);
      return;
  }
  Refresh();
}

void MainFormMapView::Paint(std::uint8_t flag) { Draw_On_Main_Window(flag); }

render::Surface* MainFormMapView::View_Surface() {
  PainterSurface* s = Window_Surface();
  MainForm* f = MainFormRef;
  if (!s || !f || !f->Map || s->image() != &f->Map->surface() || f->Map->surface().isNull()) return nullptr;
  return s;
}

void MainFormMapView::Refresh() {
  MainForm* f = MainFormRef;
  if (!f || !f->Map) return;
  if (PainterSurface* s = Window_Surface(); s && s->image() == &f->Map->surface()) s->flush();
  f->Map->update();
}

void Set_Redraw_Quiet_Time(int ms) { Batches().quietMs = ms; }

void MainFormMapView::Let_Events_Run() {
  if (inEvents_) return;
  inEvents_ = true;
  if (!Batches().quiet()) {
    if (Batches().showDue()) Show_Window_Surface();
    QCoreApplication::processEvents();
  }
  // ESC and a resize reach the main window's own flag.
  if (WindowAbortRequested) {
    AbortRequested = -1;
    WindowAbortRequested = 0;
  }
  inEvents_ = false;
}

QSize MainFormMapView::Size() { return MainFormRef && MainFormRef->Map ? MainFormRef->Map->size() : QSize(); }

QWidget* MainFormMapView::Widget() { return MainFormRef ? MainFormRef->Map : nullptr; }

bool MainFormMapView::Tip_Shown() { return Tip_Visible(); }

void MainFormMapView::Set_Pointer(Pointer p) {
  MainForm* f = MainFormRef;
  if (!f || p == Pointer::Keep) return;
  for (KeyedToolBar* b : {f->Toolbar1, f->Toolbar3, f->Toolbar4}) b->setCursor(Qt::ArrowCursor);
  switch (p) {
    case Pointer::Arrow: f->Map->setCursor(Qt::ArrowCursor); break;
    case Pointer::Cross: f->Map->setCursor(Qt::CrossCursor); break;
    case Pointer::SizeAll: f->Map->setCursor(Qt::SizeAllCursor); break;
    case Pointer::Hourglass: f->Map->setCursor(Qt::WaitCursor); break;
    default: f->Map->setCursor(customPointer(p)); break;
  }
}

void MainFormMapView::Restore_Pointer() { MostraMouse(); }

// The bars are laid out beside the map, so normally they cover nothing of it.
GridWindowBars MainFormMapView::Bars_Over_Map() {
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


render::MapView& Main_Form_Map_View() {
  static MainFormMapView view;
  return view;
}
