#include "mainwindow/map_window_link.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

#include "core/library.h"
#include "core/program_state.h"
#include "images/catalog.h"
#include "mainwindow/mainform.h"
#include "mainwindow/screen.h"
#include "render/display_class.h"
#include "mainwindow/seams.h"
#include "maptools/setup.h"
#include "maptools/tip.h"
#include "maptools/tools.h"
#include "navigation/navigation_link.h"
#include "render/layers.h"
#include "render/redraw.h"
#include "render/render_state.h"
#include "vectormaps/projects.h"

using namespace render;

namespace {

// The batches of a redraw. For its first moments a redraw runs no events and shows nothing, so
// that a short one reaches the screen once, finished, with the bars it disables and enables
// painted once with it; input waits for that moment. A longer one lets the events run at every
// batch and shows what it has drawn so far a few times a second, not at every batch: each paint
// costs a copy of the whole map.
class Redraw_Batches {
 public:
  int quietMs = 150;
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

class MainFormMap final : public MapWindow {
 public:
  void Let_Events_Run() override {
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
  void Show_Picture() override {
    MainForm* form = MainFormRef;
    if (!form || !form->Map || !Window_Surface() || Window_Surface()->image() != &form->Map->surface()) return;
    Window_Surface()->flush();
    form->Map->update();
  }
  bool Is_Window_Surface(const Surface& s) override { return &s == Window_Surface(); }
  // The bars are laid out beside the map, so normally they cover nothing of it.
  GridWindowBars Bars_Over_Map() override {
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
  void Set_Scale_Text(const QString& text) override {
    MainForm* f = MainFormRef;
    if (!f) return;
    if (f->Combo3) {
      // The list shows the entry of the scale drawn, so the box and the bar agree.
      QSignalBlocker block(f->Combo3);
      const int entry = f->Combo3->findText(text);
      if (entry >= 0) f->Combo3->setCurrentIndex(entry);
      f->Combo3->setEditText(text);
    }
    if (f->Combo3_back) f->Combo3_back->setText(text);
  }
  void Fill_Scale_List(const QStringList& texts, const std::vector<double>& values) override {
    MainForm* f = MainFormRef;
    if (!f || !f->Combo3) return;
    QSignalBlocker block(f->Combo3);
    f->Combo3->clear();
    for (qsizetype i = 0; i < texts.size(); ++i) f->Combo3->addItem(texts[i], values[std::size_t(i)]);
    f->Fit_Scale_Box();
  }
  QString Display_Class(float level) override { return Select_Display_Class(3, level, nullptr); }
  void Set_Catalog_Panel(bool visible, const QString& tip) override {
    MainForm* f = MainFormRef;
    if (!f || f->Panels.size() < 4 || !f->Panels[3]) return;
    f->Panels[3]->setVisible(visible);
    f->Panels[3]->setToolTip(tip);
  }
  void Set_Catalog_Menus(bool enabled, bool checked) override {
    MainForm* f = MainFormRef;
    if (!f) return;
    if (QAction* a = f->Menu(QStringLiteral("mnuautoload2"))) {
      a->setEnabled(enabled);
      a->setChecked(checked);
    }
    if (QAction* a = f->Menu(QStringLiteral("mnuautoload3"))) a->setEnabled(enabled);
  }
  void Layout_Readouts() override {
    if (MainFormRef) MainFormRef->AjusteStatus(0);
  }

  void Restore_Mouse() override { MostraMouse(); }
  void Hide_Rubber_Bands() override { Before_Map_Redraw(); }
  void Hide_Hover_Tip() override { Draw_Tip(0, 0, 0, QString(), 0); }
  // The next navigation tick places and shows the marker again.
  void Set_Live_Marker_Visible(bool visible) override {
    Navigation_Link().Set_Ship_Visible(visible);
  }
  void Draw_Vector_Maps() override { ::Draw_Vector_Maps(); }
  void Load_System_Vars(std::int16_t index, std::int32_t value) override { Services().loadSystemVars(index, value); }
  void Show_Catalog_Window() override { Show_diretorio(); }

 private:
  bool inEvents_ = false;
};

}  // namespace

void Set_Redraw_Quiet_Time(int ms) { Batches().quietMs = ms; }

render::MapWindow& Main_Form_Map() {
  static MainFormMap map;
  return map;
}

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
  Draw(flag);
  WindowDrawingInProgress = 0;
  Batches().end();
  Window_Surface()->flush();
  if (flag == 0) form->Map->redrawEnded();
  form->Map->update();
}
