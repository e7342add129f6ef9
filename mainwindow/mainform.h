#pragma once
// The program's single top-level window: menus, four toolbars, the map area and the status bar.

#include <QImage>
#include <QMainWindow>
#include <QTimer>
#include <map>
#include <vector>

#include "mainwindow/command_source.h"
#include "mainwindow/keyedtoolbar.h"
#include "platform/app/twips.h"
#include "platform/serial.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;

class QStatusBar;
class MWheel;

// The map surface: keeps its drawing in a back buffer, so a repaint never needs a redraw.
class MapArea : public QWidget {
  Q_OBJECT
 public:
  explicit MapArea(QWidget* parent);
  ~MapArea() override;
  QImage& surface() { return surface_; }
  // The figures the tools draw with the XOR pen while a gesture runs (see PainterSurface).
  QImage& overlay() { return overlay_; }
  // What the window shows: the map XOR its overlay.
  QImage shown() const;
  void clearSurface();   // to the map background colour, without figures
  void clearFigures();   // the figures only, as the quick redraw paints the map again
  // A full redraw has ended: with QLR_PRINT_WHEN_DRAWN set, the next paint says so.
  void redrawEnded();

 signals:
  void resized();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  // Ends the window painter's open drawing on surface_ (gone: the painter goes too).
  void releasePainter(bool gone);
  void clearOverlay();
  // Whether the overlay may hold figures to XOR over the map.
  bool figuresShown() const;
  QImage surface_;
  QImage overlay_;
  bool printRedrawAtPaint_ = false;
};

class MainForm : public QMainWindow {
  Q_OBJECT
 public:
  MainForm();
  ~MainForm() override;

  // Status and progress; a redraw that comes first makes the pending one of a resize needless.
  void Stop_Resize_Redraw();
  void Progresso(double indice);
  // The search toolbar's lists close, the names they showed kept on the buttons behind them.
  void Close_Search_Combos();
  // The coordinate read-outs' order and widths follow the coordinate format.
  void Layout_Readouts();

  // Splash and about box.
  void Show_Splash();
  void Hide_Splash();
  void aboutgps_Click();

  // View menu switches of the bars.
  void vtoolbar_Click();
  void vtoolbar1_Click();
  void vtoolbar2_Click();
  void vtoolbar3_Click();
  void vstatusbar_Click();
  void mnu3dbuttons_Click();

  // Commands from menus and toolbars: the main window's own, else commandChosen.
  void Dispatch(const QString& key, CommandSource source = CommandSource::Menu);

  // Drag-docking of the drawing toolbar; positions are fractions of the map area
  // (0,0 top left). Returns the new alignment, or `current` in the middle band.
  static int16_t Dock_Side(double fx, double fy, int16_t current);
  void Dock_Toolbar4(int16_t align);

  // Menu entries by their name; menus (top-level and submenus) by theirs.
  QAction* Menu(const QString& name) const;
  QMenu* MenuOf(const QString& name) const;

  bool StartupFinished() const { return started_; }
  // A signal or the end of the desktop session: the program closes as File > Exit does, but
  // asks nothing (a modified document goes to the autosave file) and then ends with code 0.
  // A long operation is asked to stop first.
  void End_Session();
  // The session manager asks to keep the user's work: the settings and a modified document
  // (into the autosave file) are written, and the program goes on.
  void Commit_Session();
  bool Unloaded() const { return unloaded_; }
  // Runs at every activation; the first one finishes start-up.
  void Form_Activate();

  KeyedToolBar* Toolbar1 = nullptr;  // main
  KeyedToolBar* Toolbar2 = nullptr;  // search
  KeyedToolBar* Toolbar3 = nullptr;  // professional
  KeyedToolBar* Toolbar4 = nullptr;  // drawing tools
  QStatusBar* StatusBar1 = nullptr;
  std::vector<QLabel*> Panels;       // 1..10
  // Shows a picture resource at the left of a status panel; 0 takes it away.
  void Set_Panel_Picture(int panel, int resource);
  QProgressBar* ProgressBar1 = nullptr;
  MapArea* Map = nullptr;
  QLabel* PictOutdoor = nullptr;
  QLabel* PictLabel1 = nullptr;
  QLabel* PictLabel2 = nullptr;
  QComboBox* Combo1 = nullptr;   // names
  QComboBox* Combo2 = nullptr;   // map projects
  QComboBox* Combo3 = nullptr;   // scale
  QLineEdit* Combo1_back = nullptr;
  QLineEdit* Combo2_back = nullptr;
  QLineEdit* Combo3_back = nullptr;
  QGroupBox* Frame1 = nullptr;   // longitude or easting
  QGroupBox* Frame2 = nullptr;   // latitude or northing
  QGroupBox* Frame3 = nullptr;   // zone
  // The label of a read-out frame that holds its text.
  static QLabel* Readout_Value(QGroupBox* frame);
  // Widens the scale box to the longest entry of its list, after the list is filled.
  void Fit_Scale_Box();
  QTimer Timer1;   // navigation tick
  QTimer Timer2;   // hover tip
  QTimer Timer3;   // splash
  MWheel* MWheel1 = nullptr;
  MSComm* MSComm1 = nullptr;
  std::vector<QAction*> mnulang;  // 1..8

 signals:
  // A menu entry or a toolbar button whose command is not the window's own: its key and where
  // it was chosen, for the commands joined to the window when it was made.
  void commandChosen(const QString& key, CommandSource source);

 protected:
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Form_Load();
  // True = the close is refused. Unattended, nothing is asked and nothing refuses.
  bool Form_Unload(bool attended = true);
  // A modified document with anything in it goes to the autosave file.
  void Save_Work_Unattended();
  void Form_Resize();
  void Build_Menus();
  void Set_Menu_Captions();
  void Build_Toolbars();
  void Build_Status_Bar();
  void Build_Search_Widgets();
  void Show_Bar(QToolBar* bar, bool visible);
  void Toolbar4_Mouse(QEvent* e);

  std::map<QString, QAction*> entries_;
  std::map<QString, QMenu*> menus_;
  bool started_ = false;          // first activation done (the caption is set)
  bool unloaded_ = false;
  int sessionEndWaits_ = 0;       // times End_Session waited for a long operation
  uint8_t Toolbar4DragState = 0;
  QPoint dragStart_;
  QTimer redrawTimer_;            // folds bursts of resize events into one redraw
  bool firstPictureWaits_ = false;  // the file named at the start is being opened
};

// The window set by the load handler; null before it and after the window is gone.
extern MainForm* MainFormRef;

// Screen width in twips; tests may set another value (0 = the real screen).
double Screen_Width_Twips();
void Set_Screen_Width_Twips(double twips);


// Creates the main window (its load handler runs) and shows it (its first activation
// follows). The start routine calls these two in its order; the assembly's
// Create_Program_Window makes it and joins it to the commands.
MainForm* Create_Main_Form();
void Show_Main_Form();
