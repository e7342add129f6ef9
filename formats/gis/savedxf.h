#pragma once
// The export options window of the DXF, shapefile and MIF/MID writers. One typed request
// goes in and one typed result comes out; the field names are those of the dialog slots
// the writers speak of.
//
// Request DialogText: DXF mode, a letter ("a" geographic only, "b" also local metres, any
// other all three) and the north-south extent in metres ("c 2500.5"); shapefile mode the
// letter and "SHP"; MIF mode "aMIF". DialogValue: the mask of the grids that hold the data
// (bit g for grid g).
// Result DialogText: "9999999" for Cancel or the title bar's close; DXF OK eight
// characters (layers digit, coordinate digit, colours digit, five-character height);
// shapefile/MIF OK the data-type digit and the coordinate digit. DialogValue: the grid
// chosen in the list, else as requested.

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

struct ExportOptionsRequest {
  QString DialogText;
  std::int32_t DialogValue = 0;
};

struct ExportOptionsResult {
  QString DialogText = QStringLiteral("9999999");
  std::int32_t DialogValue = 0;
  bool Cancelled() const { return DialogText == QLatin1String("9999999"); }
};

// The height proposed for a north-south extent: one hundredth of it snapped down to the
// list's steps (1 under 4).
float Proposed_Text_Height(double northSouthMetres);
// The five-character height field of the answer: 500 gives 00500, 2.5 gives 002.5.
QString Text_Height_Field(float height);

class savedxf : public QDialog {
 public:
  explicit savedxf(const ExportOptionsRequest& request, QWidget* parent = nullptr);
  ExportOptionsResult result;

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
  int mode_ = 0;
  bool done_ = false;
};

// Shows the window modally over the main window, through the dialogs in use, and gives its
// answer.
ExportOptionsResult Show_Export_Options_Window(const ExportOptionsRequest& request);
