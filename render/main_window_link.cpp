// The map drawn on the main window: the redraw seam, the window's surface and the
// read-outs the layers fill.

#include <QPointer>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <map>

#include "core/library.h"
#include "core/window_link.h"
#include "mainwindow/mainform.h"
#include "mainwindow/seams.h"
#include "render/display_class.h"
#include "render/layers.h"
#include "render/main_window_link.h"
#include "render/redraw.h"
#include "render/render_state.h"

using namespace render;

namespace {

bool inEvents = false;

// The map's back buffer: a refresh (after a track or waypoint drawn alone, or a redraw)
// lets what is drawn reach the screen.
class MapWindowSurface : public PainterSurface {
 public:
  using PainterSurface::PainterSurface;
  void refresh() override {
    flush();
    if (MainFormRef && MainFormRef->Map && image() == &MainFormRef->Map->surface()) MainFormRef->Map->update();
  }
};

void Install_Window_Hooks() {
  RenderHooks& h = Hooks();
  h.processEvents = [] {
    if (inEvents) return;
    inEvents = true;
    // What is drawn so far reaches the screen a few times a second, not at every batch.
    static QElapsedTimer shown;
    if (!shown.isValid() || shown.elapsed() > 150) {
      if (PainterSurface* s = Window_Surface()) s->flush();
      if (MainFormRef) MainFormRef->Map->update();
      shown.restart();
    }
    QCoreApplication::processEvents();
    // ESC and a resize reach the main window's own flag.
    if (WindowAbortRequested) {
      AbortRequested = -1;
      WindowAbortRequested = 0;
    }
    inEvents = false;
  };
  h.isMinimized = [] { return MainFormRef && MainFormRef->isMinimized(); };
  h.enableMainWindow = [](bool on) { Main_Window().Enable(on); };
  h.setPanelText = [](int n, const QString& text) {
    MainForm* f = MainFormRef;
    if (f && n >= 1 && std::size_t(n) < f->Panels.size() && f->Panels[std::size_t(n)])
      f->Panels[std::size_t(n)]->setText(text);
  };
  h.displayClass = [](float level) { return Select_Display_Class(3, level, nullptr); };
  h.setPanelPicture = [](int n, int picture) {
    if (MainFormRef) MainFormRef->Set_Panel_Picture(n, picture);
  };
  h.setBusyCursor = [](bool busy) {
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  };
  h.setScaleText = [](const QString& text) {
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
  };
  h.fillScaleList = [](const QStringList& texts, const std::vector<double>& values) {
    MainForm* f = MainFormRef;
    if (!f || !f->Combo3) return;
    QSignalBlocker block(f->Combo3);
    f->Combo3->clear();
    for (qsizetype i = 0; i < texts.size(); ++i) f->Combo3->addItem(texts[i], values[std::size_t(i)]);
  };
  h.loadSystemVars = [](std::int16_t index, std::int32_t value) { Services().loadSystemVars(index, value); };
  h.setCatalogPanel = [](bool visible, const QString& tip) {
    MainForm* f = MainFormRef;
    if (!f || f->Panels.size() < 4 || !f->Panels[3]) return;
    f->Panels[3]->setVisible(visible);
    f->Panels[3]->setToolTip(tip);
  };
  h.setCatalogMenus = [](bool enabled, bool checked) {
    MainForm* f = MainFormRef;
    if (!f) return;
    if (QAction* a = f->Menu(QStringLiteral("mnuautoload2"))) {
      a->setEnabled(enabled);
      a->setChecked(checked);
    }
    if (QAction* a = f->Menu(QStringLiteral("mnuautoload3"))) a->setEnabled(enabled);
  };
  h.layoutReadouts = [] {
    if (MainFormRef) MainFormRef->AjusteStatus(0);
  };

  MainForm* form = MainFormRef;
  Services().fillScaleList = Fill_Scale_List;
  if (form && form->Combo3)
    QObject::connect(form->Combo3, qOverload<int>(&QComboBox::activated), form, [](int index) { Combo3_Click(index); });
}

}  // namespace

void Draw_On_Main_Window(std::uint8_t flag) {
  MainForm* form = MainFormRef;
  if (!form || !form->Map) return;
  // Each main window gets the hooks and its scale list once, before its first picture.
  static QPointer<MainForm> installedFor;
  if (installedFor != form) {
    Install_Window_Hooks();
    installedFor = form;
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
  Window_Surface()->flush();
  form->Map->update();
}

void Show_Window_Picture() {
  MainForm* form = MainFormRef;
  if (!form || !form->Map || !Window_Surface() || Window_Surface()->image() != &form->Map->surface()) return;
  Window_Surface()->flush();
  form->Map->update();
}
