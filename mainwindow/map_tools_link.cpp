/*
 * Carries the map tools' requests to the main window: its menus, toolbar buttons, focus and track
 * dialog. The object keeps no state and reads MainFormRef anew at a call, so it stays usable when
 * a window goes or another takes its place. Button requests pass through barHolding and bar, menu
 * entries through entry; without a window these do nothing or answer false, 0 or an empty string.
 */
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
#include "mainwindow/toolbars.h"

namespace {

using namespace maptools;

class MainFormMapTools final : public MapToolsWindow {
 public:
  void Popup_At_Mouse(const char* menu) override {
    MainForm* f = MainFormRef;
    QMenu* m = f ? f->MenuOf(QString::fromLatin1(menu)) : nullptr;
    if (!m) return;
    // The pointer's global position is converted first, as the place is passed in the main
    // window's coordinates.
    Popup_Menu(m, f->mapFromGlobal(QCursor::pos()));
  }

  void Focus_Main_Window() override {
    if (MainFormRef) MainFormRef->setFocus();
  }

  void Open_Track(std::int32_t point) override { Open_Track_Dialog(point); }

  bool Pressed(ToolButton button) override {
    KeyedToolBar* b = barHolding(button);
    return b && b->value(button.position);
  }
  void Set_Pressed(ToolButton button, bool pressed) override {
    if (KeyedToolBar* b = barHolding(button)) b->setValue(button.position, pressed);
  }
  int Button_Count(ToolBar which) override {
    KeyedToolBar* b = bar(which);
    return b ? b->count() : 0;
  }
  QString Button_Key(ToolButton button) override {
    KeyedToolBar* b = barHolding(button);
    return b ? b->button(button.position).key : QString();
  }
  int Button_Position(ToolBar which, const QString& key) override {
    KeyedToolBar* b = bar(which);
    return b ? b->positionOf(key) : 0;
  }
  // A hidden bar adds nothing: with bars of 30 and 28 pixels and a professional one of 26 all
  // shown, the result is 84, or 58 without the professional bar.
  int Toolbars_Height(bool withProfessional) override {
    MainForm* f = MainFormRef;
    if (!f) return 0;
    int h = 0;
    if (f->Toolbar1->isVisible()) h += f->Toolbar1->height();
    if (f->Toolbar2->isVisible()) h += f->Toolbar2->height();
    if (withProfessional && f->Toolbar3->isVisible()) h += f->Toolbar3->height();
    return h;
  }

  bool Menu_Checked(const char* name) override {
    QAction* a = entry(name);
    return a && a->isChecked();
  }
  void Show_Menu_Entry(const char* name, bool visible) override {
    // Tested here because the fallback below uses the window without a test of its own.
    if (!MainFormRef) return;
    QAction* a = entry(name);
    // A name that is no entry may be a menu's; its menuAction is what shows or hides it in the
    // parent menu.
    if (!a)
      if (QMenu* m = MainFormRef->MenuOf(QString::fromLatin1(name))) a = m->menuAction();
    if (a) a->setVisible(visible);
  }
  // Reads the dynamic property that Set_Menu_Tag writes; a menu without one gives an empty string.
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

 private:
  static KeyedToolBar* bar(ToolBar which) {
    MainForm* f = MainFormRef;
    if (!f) return nullptr;
    switch (which) {
      case ToolBar::Main: return f->Toolbar1;
      case ToolBar::Search: return f->Toolbar2;
      case ToolBar::Professional: return f->Toolbar3;
      case ToolBar::Drawing: return f->Toolbar4;
    }
    return nullptr;
  }
  // The bar of a button that stands on it; null for a position past its buttons.
  static KeyedToolBar* barHolding(ToolButton button) {
    KeyedToolBar* b = bar(button.bar);
    // Positions count from 1: on a bar of 12 buttons 1 and 12 pass, while 0 and 13 give null.
    return b && button.position >= 1 && button.position <= b->count() ? b : nullptr;
  }
  static QAction* entry(const char* name) { return MainFormRef ? MainFormRef->Menu(QString::fromLatin1(name)) : nullptr; }
};

}  // namespace

maptools::MapToolsWindow& Main_Form_Map_Tools() {
  static MainFormMapTools window;
  return window;
}
