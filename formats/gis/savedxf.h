#pragma once
// The export options window of the DXF, shapefile and MIF/MID writers: the request says
// which export asks and what the data allow; the answer is the options chosen, none for
// Cancel or the title bar's close.

#include "formats/export_options.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The height proposed for a north-south extent: one hundredth of it snapped down to the
// list's steps (1 under 4).
float Proposed_Text_Height(double northSouthMetres);
// The height as the window has room for it, five characters: 500 gives 00500, 2.5 gives
// 002.5, 12.345 gives 12.34. The answer's height is this field read back.
QString Text_Height_Field(float height);

class savedxf : public QDialog {
 public:
  explicit savedxf(const ExportRequest& request, QWidget* parent = nullptr);
  std::optional<ExportOptions> result;  // none until OK

  // Export Parameters, Comments, Coordinates, Text Height (m), Data Type to Export.
  QGroupBox *Frame1, *Frame2, *Frame3, *Frame4, *Frame5;
  std::array<QRadioButton*, 3> Option1{};  // geographic, rectangular, local
  std::array<QRadioButton*, 3> Option2{};  // waypoints, lines, filled
  QComboBox* Combo1;  // text heights
  QComboBox* Combo2;  // grids, item data the grid number
  QCheckBox* Check1;  // layers
  QCheckBox* Check2;  // colours
  QLabel *Label1, *Label2, *Label3;  // the comments: the zone warning, the datum, the hint
  QPushButton* Command1;  // OK
  QPushButton* Command2;  // Cancel

  void preenche_grid();
  void Command1_Click();
  void Command2_Click();
  float textHeight() const { return height_; }
  int choice() const { return choice_; }
  int coordinateIndex() const { return coordinate_; }
  std::int16_t chosenGrid() const { return grid_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Fill_Text_Heights();
  void option1Click(int i);
  void check1Click();
  void check2Click();
  void heightEdited();
  int choice_ = -1, coordinate_ = -1;
  int colours_ = 0;
  float height_ = 0;
  std::int32_t mask_ = 0;
  std::int16_t grid_ = 0;
  int mode_ = 0;
  bool done_ = false;
};

// Shows the window modally over the main window, through the dialogs in use, and gives its
// answer.
std::optional<ExportOptions> Show_Export_Options_Window(const ExportRequest& request);
