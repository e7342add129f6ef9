#include "mainwindow/map_tools_link.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QMenu>
#include <QStatusBar>
#include <QLabel>

#include "mainwindow/mainform.h"
#include "mainwindow/popup_menu.h"
#include "mainwindow/screen.h"
#include "mainwindow/seams.h"

namespace {

using namespace maptools;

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

class MainFormMapTools final : public MapToolsWindow {
 public:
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

  void Popup_At_Mouse(const char* menu) override {
    MainForm* f = MainFormRef;
    QMenu* m = f ? f->MenuOf(QString::fromLatin1(menu)) : nullptr;
    if (!m) return;
    Popup_Menu(m, f->mapFromGlobal(QCursor::pos()));
  }

  bool Search_Combo_Visible() override {
    MainForm* f = MainFormRef;
    return f && (f->Combo1->isEnabled() || f->Combo2->isEnabled() || f->Combo3->isEnabled());
  }

  void Close_Search_Combos() override {
    if (MainFormRef) MainFormRef->AjusteStatus(-1);
  }

  void Focus_Main_Window() override {
    if (MainFormRef) MainFormRef->setFocus();
  }

  void Open_Waypoint(std::uint8_t mode) override { Open_Waypoint_Dialog(mode); }
  void Open_Track(std::int32_t point) override { Open_Track_Dialog(point); }
  void Fit_View() override { Services().fitViewToData(); }
};

}  // namespace

maptools::MapToolsWindow& Main_Form_Map_Tools() {
  static MainFormMapTools window;
  return window;
}
