#pragma once
// The altitude profile window: the chart of the profile series (filled curve, dotted grid
// with labels, waypoint marks, a read-out under the pointer), pan and zoom bars, the panel
// of statistics and commands, and the export of the chart to the map as a metafile image.

#include <QIcon>
#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "core/windows.h"  // ProfileWindowOpen
#include "editing/marked_track_profile.h"
#include "platform/gdi/gdi.h"

class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QScrollBar;
class QToolButton;

// While not 0 every drawing call of the chart is repeated on it (the export).
extern gdi::Handle ProfileMetafileDC;
// The screen's curve drawn the fast way (the same pixels as one polygon a chunk).
extern bool ProfileFastCurve;

class ProfileChart;

class ProfileWindow : public QWidget {
 public:
  explicit ProfileWindow(QWidget* owner);
  ~ProfileWindow() override;

  void Redraw_Profile(bool flag);
  void Form_KeyDown(int key, bool shift);
  void Command2_Click(int index);
  void Check1_Click();
  void Draw_Trilha_Marcada();
  void Export_Profile_Metafile();
  void Open_Profile_Track_Chooser();
  void Show_Profile_Readout(double x);
  void Hide_Readout_Lines();
  // The chart as drawn, for the window's painting and for tests.
  const QImage& Chart_Image() const { return chart_; }
  bool Mark_Icon_Visible() const;

  ProfileChart* Picture1;                               // the chart
  QScrollBar *HScroll1, *VScroll1;                      // pan the chart across and up
  QScrollBar *HScroll2, *VScroll2;                      // stretch it across and up
  QToolButton* Command1;                                // shows or hides the statistics panel
  QFrame* Frame1;                                       // the statistics panel
  QFrame* Frame2;                                       // holds the track chooser
  QPlainTextEdit *Text1, *Text2;                        // the panel's two statistics boxes
  QToolButton* Check1;  // "Reverse Profile", a picture that stays down
  std::array<QToolButton*, 11> Command2{};              // the panel's command pictures
  QComboBox* Combo1;                                    // the track chooser
  QLabel* Image1;                                       // the flag that marks a waypoint at the readout

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void Image1_Click();

 private:
  friend class ProfileChart;
  void Arrange_Profile_Controls();
  void Set_Profile_Scrollbars();
  void Draw_Profile();
  void Draw_Profile_Fast(double kx, double ky);
  void Draw_Profile_Marks();
  void Draw_Profile_Axes();
  void Show_Statistics();
  void Toggle_Panel();
  void Set_Minimum_Size();
  void Set_Corner_Picture();
  void scrollMoved(QScrollBar* bar, bool dragging);
  QImage chart_;
  gdi::Handle dc_ = 0;
  bool scrollSync_ = false, sizeSaving_ = false;
  float anchor_[4] = {};
  int lineX_ = -1, lineY_ = -1;  // the read-out lines, -1 hidden
};

// The open window, if any.
ProfileWindow* Open_Profile_Window();
// The marked track drawn again in the open window, as the track commands ask.
MarkedTrackProfile& Profile_Marked_Track();
// Shows the window (one instance), owned by the main window.
void Show_Profile_Window(QWidget* owner);
// Places a new profile window over the lower part of its owner's map, clear of the menus.
void Place_Profile_Window(QWidget* window, QWidget* owner);
