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
#include "maptools/pan.h"
#include "render/render_state.h"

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

  void Set_Map_Pointer(Pointer p) override {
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

  void Set_Panel_Picture(int panel, int resource) override {
    MainForm* f = MainFormRef;
    if (!f || panel < 1 || std::size_t(panel) >= f->Panels.size()) return;
    f->Panels[std::size_t(panel)]->setProperty("picture", resource);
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

  void Clear_And_Draw(std::uint8_t flag) override {
    MainForm* f = MainFormRef;
    if (!f) return;
    if (flag == 0) f->Map->clearSurface();
    else f->Map->clearFigures();
    Services().draw(flag);
    f->Map->update();
  }

  render::Surface* Surface() override {
    render::PainterSurface* s = render::Window_Surface();
    MainForm* f = MainFormRef;
    if (!s || !f || s->image() != &f->Map->surface() || f->Map->surface().isNull()) return nullptr;
    return s;
  }

  void Refresh_Map() override {
    MainForm* f = MainFormRef;
    if (!f) return;
    if (render::PainterSurface* s = render::Window_Surface()) s->flush();
    f->Map->update();
  }

  int Map_Width() override { return MainFormRef ? MainFormRef->Map->width() : 0; }
  int Map_Height() override { return MainFormRef ? MainFormRef->Map->height() : 0; }

  QWidget* Map_Widget() override { return MainFormRef ? MainFormRef->Map : nullptr; }

  void Open_Waypoint(std::uint8_t mode) override { Open_Waypoint_Dialog(mode); }
  void Open_Track(std::int32_t point) override { Open_Track_Dialog(point); }
  void Pan(std::uint8_t direction) override {
    bool redraw = true;
    Pan_View(direction, redraw);
  }
  void Fit_View() override { Services().fitViewToData(); }
};

}  // namespace

maptools::MapToolsWindow& Main_Form_Map_Tools() {
  static MainFormMapTools window;
  return window;
}
