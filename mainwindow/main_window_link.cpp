#include "mainwindow/main_window_link.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QComboBox>
#include <QMenu>
#include <QStatusBar>

#include "core/extents.h"
#include "core/variables.h"
#include "mainwindow/mainform.h"
#include "mainwindow/screen.h"
#include "core/program_state.h"
#include "lang/texts.h"
#include "mainwindow/toolbars.h"
#include "render/map_view.h"

namespace {

QLabel* panel(int n) {
  MainForm* f = MainFormRef;
  if (!f || n < 1 || std::size_t(n) >= f->Panels.size()) return nullptr;
  return f->Panels[std::size_t(n)];
}

KeyedToolBar* bar(int n) {
  MainForm* f = MainFormRef;
  if (!f) return nullptr;
  switch (n) {
    case 1: return f->Toolbar1;
    case 2: return f->Toolbar2;
    case 3: return f->Toolbar3;
    case 4: return f->Toolbar4;
  }
  return nullptr;
}

QAction* entry(const char* name) { return MainFormRef ? MainFormRef->Menu(QString::fromLatin1(name)) : nullptr; }

class MainFormChrome final : public Chrome {
 public:
  void Progress(double percent) override {
    if (MainFormRef) MainFormRef->Progresso(percent);
  }
  void Set_Busy(bool busy) override {
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
      QApplication::restoreOverrideCursor();
  }
  void Enable(bool enabled) override { Enable_Main_Window(enabled); }
  void Long_Run(bool on) override {
    if (!MainFormRef) return;
    if (on) {
      Enable_Main_Window(false);
      if (QLabel* p = panel(2)) p->setText(UI_Text(288) + QStringLiteral("..."));
      MainFormRef->Set_Panel_Picture(2, 2002);
      WindowDrawingInProgress = -1;
    } else {
      WindowAbortRequested = 0;
      WindowDrawingInProgress = 0;
      MainFormRef->Set_Panel_Picture(2, 0);
      Enable_Main_Window(true);
    }
  }
  bool Abort_Requested() override { return WindowAbortRequested != 0; }
  bool Drawing_In_Progress() override { return WindowDrawingInProgress != 0; }

  QWidget* Owner() override { return MainFormRef; }
  bool Is_Minimized() override { return MainFormRef && MainFormRef->isMinimized(); }
  void Restore() override {
    if (MainFormRef && MainFormRef->isMinimized()) MainFormRef->showNormal();
  }
  double Dpi_Y() override { return MainFormRef ? double(MainFormRef->logicalDpiY()) : 96.0; }
  QString Caption() override { return MainFormRef ? MainFormRef->windowTitle() : QString(); }
  void Set_Caption(const QString& caption) override {
    if (MainFormRef) MainFormRef->setWindowTitle(caption);
  }
  QString Panel_Text(int n) override {
    const QLabel* p = panel(n);
    return p ? p->text() : QString();
  }
  void Set_Panel_Text(int n, const QString& text) override {
    if (QLabel* p = panel(n)) p->setText(text);
  }
  void Set_Panel_Picture(int n, int resource) override {
    if (MainFormRef) MainFormRef->Set_Panel_Picture(n, resource);
  }
  void Navigation_Ended() override {
    MainForm* f = MainFormRef;
    if (!f) return;
    Enable_Main_Window(true);
    if (QAction* zoom = f->Menu(QStringLiteral("navzoom"))) zoom->setVisible(false);
    if (f->isMinimized()) f->showNormal();
    Fit_View_To_Data();
    render::Map_View().Redraw(render::RedrawKind::Full);
  }
  void Coordinate_Format_Changed() override {
    MainForm* f = MainFormRef;
    if (!f) return;
    const bool grid = CoordinateFormat == QLatin1String("UTM");
    f->Toolbar1->setButtonVisible(15, grid);
    f->Toolbar1->setButtonVisible(16, grid);
    f->Toolbar1->setValue(15, TrueGridOption != 0);
    f->AjusteStatus(0);
  }

  void Open() override { Show_Main_Form(); }
  void Set_Panel_Visible(int n, bool visible) override {
    if (QLabel* p = panel(n)) p->setVisible(visible);
  }
  void Set_Back_Colour(std::int32_t colour) override {
    MapBackColor = colour;
    if (MainFormRef) MainFormRef->Map->update();
  }
  void Enable_Image_Tools(bool enabled) override { ::Enable_Image_Tools(enabled ? -1 : 0); }
  void Show_Insert_Image_Menu() override {
    if (!MainFormRef) return;
    MainFormRef->Menu(QStringLiteral("mnu_propmap"))->setVisible(false);
    MainFormRef->Menu(QStringLiteral("mapimage"))->setVisible(true);
  }
  void Tracker_Server_Open(bool open) override { Set_Gprs_Button_Image(open ? -1 : 0); }
  void Show_Coordinates(const QString& longitudeText, const QString& latitudeText, const QString& zone) override {
    MainForm* form = MainFormRef;
    if (!form || !form->Toolbar2->value(26) || !form->Toolbar1->isVisible()) return;
    auto value = [](QGroupBox* g) { return g->findChild<QLabel*>(g->objectName() + QStringLiteral("_value")); };
    value(form->Frame1)->setText(longitudeText);
    value(form->Frame2)->setText(latitudeText);
    value(form->Frame3)->setText(zone);
  }
  double Map_Aspect() override {
    const MainForm* f = MainFormRef;
    if (!f || f->Map->height() <= 0) return 1.0;
    return double(f->Map->width()) / double(f->Map->height());
  }
  int Bars_Shown() override {
    const MainForm* f = MainFormRef;
    if (!f) return 0;
    return int(f->Toolbar1->isVisible()) + int(f->StatusBar1->isVisible()) + int(f->Toolbar2->isVisible());
  }
  void Set_Panel_Tip(int n, const QString& tip) override {
    if (QLabel* p = panel(n)) p->setToolTip(tip);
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

  bool Bar_Value(int n, int position) override {
    KeyedToolBar* b = bar(n);
    return b && position >= 1 && position <= b->count() && b->value(position);
  }

  void Set_Bar_Value(int n, int position, bool pressed) override {
    KeyedToolBar* b = bar(n);
    if (b && position >= 1 && position <= b->count()) b->setValue(position, pressed);
  }

  int Bar_Count(int n) override {
    KeyedToolBar* b = bar(n);
    return b ? b->count() : 0;
  }

  QString Bar_Key(int n, int position) override {
    KeyedToolBar* b = bar(n);
    return b && position >= 1 && position <= b->count() ? b->button(position).key : QString();
  }

  int Bar_Position(int n, const QString& key) override {
    KeyedToolBar* b = bar(n);
    return b ? b->positionOf(key) : 0;
  }

  bool Toolbar1_Enabled() override { return MainFormRef && MainFormRef->Toolbar1->isEnabled(); }

  int Toolbars_Height(bool withProfessional) override {
    MainForm* f = MainFormRef;
    if (!f) return 0;
    int h = 0;
    if (f->Toolbar1->isVisible()) h += f->Toolbar1->height();
    if (f->Toolbar2->isVisible()) h += f->Toolbar2->height();
    if (withProfessional && f->Toolbar3->isVisible()) h += f->Toolbar3->height();
    return h;
  }

  void Check_Menu(const char* name, bool checked) override {
    QAction* a = entry(name);
    if (!a) return;
    if (checked) a->setCheckable(true);  // the magnifier entry carries its mark only while on
    a->setChecked(checked);
  }

  bool Menu_Checked(const char* name) override {
    QAction* a = entry(name);
    return a && a->isChecked();
  }

  void Show_Menu_Entry(const char* name, bool visible) override {
    if (!MainFormRef) return;
    QAction* a = entry(name);
    if (!a)
      if (QMenu* m = MainFormRef->MenuOf(QString::fromLatin1(name))) a = m->menuAction();
    if (a) a->setVisible(visible);
  }

  QString Menu_Tag(const char* menu) override {
    QMenu* m = MainFormRef ? MainFormRef->MenuOf(QString::fromLatin1(menu)) : nullptr;
    return m ? m->property("Tag").toString() : QString();
  }

  void Set_Menu_Tag(const char* menu, const QString& tag) override {
    if (QMenu* m = MainFormRef ? MainFormRef->MenuOf(QString::fromLatin1(menu)) : nullptr) m->setProperty("Tag", tag);
  }

  bool Search_Combo_Visible() override {
    MainForm* f = MainFormRef;
    return f && (f->Combo1->isEnabled() || f->Combo2->isEnabled() || f->Combo3->isEnabled());
  }

  void Close_Search_Combos() override {
    if (MainFormRef) MainFormRef->AjusteStatus(-1);
  }
};

}  // namespace

Chrome& Main_Form_Chrome() {
  static MainFormChrome chrome;
  return chrome;
}
