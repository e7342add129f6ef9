#pragma once
// The print preview: the map page as it will be printed, on a white picture with the
// paper's proportions, with zoom, pan, print scale, line width and paper deformation.
// Closing it gives the map window back the view it had before.

#include <QDialog>
#include <QImage>
#include <memory>

#include "render/surface.h"

struct PrintWatch;

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolBar;
class QAction;

// Fits the view to the proportions of the current drawing surface, decides true-grid
// drawing, sets the surface's scale and works out the scale figure.
void Ajusta_Limites();

class printpreview : public QDialog {
 public:
  // watch (a test's) is told each step of the page drawn and of a printout from here.
  explicit printpreview(QWidget* owner, const PrintWatch* watch = nullptr);
  ~printpreview() override;

  void Check_Printer();
  void Layout_Preview_Page();
  void Draw_Preview_Page();
  void Zoom_Preview_In();
  void Zoom_Preview_Out();
  void Fit_Preview_To_Data();
  // Keys of the page, by their classic codes (27 Esc, 33/34 page up/down, 37..40 arrows,
  // 107/109 numeric plus/minus, 113..115 F2..F4).
  void Form_KeyDown(int keyCode);
  void Toolbar1_ButtonClick(const QString& key);
  void Command2_Click(int index);
  void Command1_Click();  // Reset
  void Check7_Click();
  void Combo5_Click();
  void Slider1_Change();
  void Slider2_Change();

  // The page picture as drawn last, and how often it was drawn.
  const QImage& Page() const { return page_; }
  int Pages_Drawn() const { return drawn_; }

  QToolBar* Toolbar1;
  QFrame* Frame1;
  QWidget* Picture1;
  QFrame* Shape1;
  QWidget* Frame2;
  QPushButton* Command2[9];
  QCheckBox* Check7;
  QComboBox* Combo5;
  QLabel* Label9;
  QGroupBox* Frame3;
  QSlider *Slider1, *Slider2;
  QLabel* Label10[2];
  QPushButton* Command1;
  QLabel* Label1;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;

 private:
  void unload();
  const PrintWatch* watch_;
  QImage page_;
  std::unique_ptr<render::PainterSurface> surface_;
  float savedLatMin_, savedLatMax_, savedLonMin_, savedLonMax_, savedWidth_;
  int drawn_ = 0;
  bool unloaded_ = false;
};

// Shows the preview modally over the active window, through the dialogs in use.
void Show_Print_Preview();
