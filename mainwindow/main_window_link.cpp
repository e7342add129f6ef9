/*
 * Implements four interfaces through which other subsystems reach the main window: the window
 * itself, long operations, the status panels and the read-outs. The adapters hold no data of their
 * own; they work on MainFormRef and on global flags. MainFormRef is looked up anew in each call,
 * so the adapters can be installed before the window exists and outlive it; without a window,
 * requests to it are dropped or answered with a neutral value. The flags for drawing and abort are
 * shared with the window's own code.
 */
#include "mainwindow/main_window_link.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStatusBar>

#include "core/extents.h"
#include "core/variables.h"
#include "mainwindow/mainform.h"
#include "mainwindow/screen.h"
#include "core/program_state.h"
#include "lang/texts.h"
#include "mainwindow/toolbars.h"
#include "platform/app/plain_text.h"
#include "render/map_view.h"

namespace {

// Gives null without a window or for a number outside 1..10, as element 0 of Panels is unused;
// callers test the result instead of the number.
QLabel* panel(int n) {
  MainForm* f = MainFormRef;
  if (!f || n < 1 || std::size_t(n) >= f->Panels.size()) return nullptr;
  return f->Panels[std::size_t(n)];
}

class MainWindowLink final : public MainWindow {
 public:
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
  void Navigation_Ended() override {
    MainForm* f = MainFormRef;
    if (!f) return;
    // The window is enabled and brought back from its minimised state before the view is fitted,
    // so that the fit and the full redraw work with the map area on screen.
    Enable_Main_Window(true);
    if (QAction* zoom = f->Menu(QStringLiteral("navzoom"))) zoom->setVisible(false);
    if (f->isMinimized()) f->showNormal();
    Fit_View_To_Data();
    render::Map_View().Redraw(render::RedrawKind::Full);
  }
  void Coordinate_Format_Changed() override {
    MainForm* f = MainFormRef;
    if (!f) return;
    // Buttons 15 and 16 belong to the UTM grid and show only in that format. The read-outs are
    // laid out again because their order and widths depend on the format too.
    const bool grid = CoordinateFormat == QLatin1String("UTM");
    f->Toolbar1->setButtonVisible(15, grid);
    f->Toolbar1->setButtonVisible(16, grid);
    f->Toolbar1->setValue(15, TrueGridOption != 0);
    f->Layout_Readouts();
  }
  void Open() override { Show_Main_Form(); }
  void Set_Back_Colour(std::int32_t colour) override {
    MapBackColor = colour;
    if (MainFormRef) MainFormRef->Map->update();
  }
  // The free function takes a whole number as its flag, with -1 for true, as several of the
  // program's flags do.
  void Enable_Image_Tools(bool enabled) override { ::Enable_Image_Tools(enabled ? -1 : 0); }
  void Show_Insert_Image_Menu() override {
    if (!MainFormRef) return;
    MainFormRef->Menu(QStringLiteral("mnu_propmap"))->setVisible(false);
    MainFormRef->Menu(QStringLiteral("mapimage"))->setVisible(true);
  }
  void End_Image_Modify() override {
    KeyedToolBar* bar = MainFormRef ? MainFormRef->Toolbar3 : nullptr;
    // positionOf gives 0 when no button has the key, and a missing bar counts as 0 too; in both
    // cases nothing is released.
    if (const int position = bar ? bar->positionOf(QStringLiteral("bt_modifymap")) : 0) bar->setValue(position, false);
  }
  void Tracker_Server_Open(bool open) override { Set_Gprs_Button_Image(open ? -1 : 0); }
  double Map_Aspect() override {
    const MainForm* f = MainFormRef;
    // A map area without height would mean a division by zero, so it counts as square.
    if (!f || f->Map->height() <= 0) return 1.0;
    return double(f->Map->width()) / double(f->Map->height());
  }
  int Bars_Shown() override {
    const MainForm* f = MainFormRef;
    if (!f) return 0;
    // Gives 0 to 3. isVisible is also false for a bar whose window is hidden, so a hidden main
    // window counts no bars.
    return int(f->Toolbar1->isVisible()) + int(f->StatusBar1->isVisible()) + int(f->Toolbar2->isVisible());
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
  void Check_Menu(const char* name, bool checked) override {
    QAction* a = MainFormRef ? MainFormRef->Menu(QString::fromLatin1(name)) : nullptr;
    if (!a) return;
    if (checked) a->setCheckable(true);  // the magnifier entry carries its mark only while on
    a->setChecked(checked);
  }
  void Close_Search_Combos() override {
    if (MainFormRef) MainFormRef->Close_Search_Combos();
  }
};

class LongOperationLink final : public LongOperation {
 public:
  void Progress(double percent) override {
    if (MainFormRef) MainFormRef->Progresso(percent);
  }
  // Qt stacks override cursors: each call with true adds one and each call with false takes one
  // off, so the calls must come in pairs. After two with true, a single false still leaves the
  // wait cursor.
  void Set_Busy(bool busy) override {
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
      QApplication::restoreOverrideCursor();
  }
  void Enable(bool enabled) override { Enable_Main_Window(enabled); }
  // The enabled state of the main toolbar stands for that of all commands; the window's closing
  // and resizing code looks at the same state.
  bool Commands_Enabled() override { return MainFormRef && MainFormRef->Toolbar1->isEnabled(); }
  // Brackets a long operation: commands are locked and the drawing flag is set at the start, and
  // both are undone at the end.
  void Long_Run(bool on) override {
    if (!MainFormRef) return;
    if (on) {
      Enable_Main_Window(false);
      if (QLabel* p = panel(2)) p->setText(UI_Text(288) + QStringLiteral("..."));
      MainFormRef->Set_Panel_Picture(2, 2002);
      WindowDrawingInProgress = -1;
    } else {
      // Cleared at the end, so that an abort asked for during this run does not stop the next one.
      WindowAbortRequested = 0;
      WindowDrawingInProgress = 0;
      MainFormRef->Set_Panel_Picture(2, 0);
      Enable_Main_Window(true);
    }
  }
  bool Abort_Requested() override { return WindowAbortRequested != 0; }
  bool Drawing_In_Progress() override { return WindowDrawingInProgress != 0; }
};

class StatusPanelsLink final : public StatusPanels {
 public:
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
  void Set_Panel_Visible(int n, bool visible) override {
    if (QLabel* p = panel(n)) p->setVisible(visible);
  }
  void Set_Panel_Tip(int n, const QString& tip) override {
    // Tool tips may be read as rich text, so the tip passes through Plain_Tool_Tip first.
    if (QLabel* p = panel(n)) p->setToolTip(Plain_Tool_Tip(tip));  // a datum's region, from its file
  }
};

class ReadOutsLink final : public ReadOuts {
 public:
  void Show_Coordinates(const QString& longitudeText, const QString& latitudeText, const QString& zone) override {
    MainForm* form = MainFormRef;
    // The values change only while the ShowCoord button is pressed and the main toolbar is
    // visible. If no button had that key, position 0 would read as not pressed and nothing would
    // be shown.
    if (!form || !form->Toolbar2->value(form->Toolbar2->positionOf(QStringLiteral("ShowCoord"))) ||
        !form->Toolbar1->isVisible())
      return;
    MainForm::Readout_Value(form->Frame1)->setText(longitudeText);
    MainForm::Readout_Value(form->Frame2)->setText(latitudeText);
    MainForm::Readout_Value(form->Frame3)->setText(zone);
  }
  void Layout_Readouts() override {
    if (MainFormRef) MainFormRef->Layout_Readouts();
  }
  void Set_Scale_Text(const QString& text) override {
    MainForm* f = MainFormRef;
    if (!f) return;
    if (f->Combo3) {
      // The list shows the entry of the scale drawn, so the box and the bar agree.
      QSignalBlocker block(f->Combo3);
      const int entry = f->Combo3->findText(text);
      // A scale that is not in the list gives -1 and leaves the current entry alone. The text is
      // set after the index, because choosing an entry replaces the text in an editable box.
      if (entry >= 0) f->Combo3->setCurrentIndex(entry);
      f->Combo3->setEditText(text);
    }
    if (f->Combo3_back) f->Combo3_back->setText(text);
  }
  void Fill_Scale_List(const QStringList& texts, const std::vector<double>& values) override {
    MainForm* f = MainFormRef;
    if (!f || !f->Combo3) return;
    // Clearing and refilling change the current entry, which would otherwise be signalled as if a
    // scale had been chosen.
    QSignalBlocker block(f->Combo3);
    f->Combo3->clear();
    // Each entry carries its scale value as item data. The index into values is not checked, so
    // values needs at least as many elements as texts.
    for (qsizetype i = 0; i < texts.size(); ++i) f->Combo3->addItem(texts[i], values[std::size_t(i)]);
    // Comes after the filling, as the box is made wide enough for the longest entry.
    f->Fit_Scale_Box();
  }
};

}  // namespace

// Created at the first call and kept until the program ends, so the reference handed out stays
// valid after installing; the three functions below work the same way.
MainWindow& Main_Window_Link() {
  static MainWindowLink window;
  return window;
}

LongOperation& Long_Operation_Link() {
  static LongOperationLink operation;
  return operation;
}

StatusPanels& Status_Panels_Link() {
  static StatusPanelsLink panels;
  return panels;
}

ReadOuts& Read_Outs_Link() {
  static ReadOutsLink readOuts;
  return readOuts;
}
