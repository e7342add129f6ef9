#pragma once
// The data import window: asks in which datum, coordinate system and altitude unit the
// numbers of a foreign file are and, when an attribute table comes with the file, which of
// its fields give names and comments. One typed request goes in, one typed result comes
// out; the field names are those of the dialog slots the readers speak of.
//
// Request: DialogValue3 the layout (0 both panels, 1 the field panel, 2 the coordinate
// panel, 3 the datum alone); DialogSingle the grid mask (bit 0 geographic, bit k grid
// k - 1); DialogText the information shown; DialogText2 not empty offers the altitude
// unit; DialogFileName the attribute table (".dbf" or ".mid"), "9999" in layout 2 takes
// the local grid away; DialogValue 1 when tracks are imported (one name field).
// Result: DialogValue2 99999 for Cancel, else the datum; DialogText "USERGRID" for the
// local grid, else the zone; DialogValue3 the grid (-1 geographic); DialogReal the local
// grid's false origin (latitude, longitude); DialogText2 "m" or "ft"; DialogValue and
// DialogSingle the fields (from 0) of names and comments (or track names); DialogFileName
// emptied when the table could not be listed.

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

struct ImportRequest {
  QString DialogText;
  QString DialogText2;
  QString DialogFileName;
  std::int32_t DialogValue = 0;
  std::int16_t DialogValue3 = 0;
  std::uint32_t DialogSingle = 0;
};

struct ImportResult {
  std::int32_t DialogValue2 = 99999;
  QString DialogText;
  std::int16_t DialogValue3 = -1;
  std::array<double, 2> DialogReal{0, 0};
  QString DialogText2;
  std::int32_t DialogValue = 0;
  std::int32_t DialogSingle = 0;
  QString DialogFileName;
  bool Cancelled() const { return DialogValue2 == 99999; }
  bool Local_Grid() const { return DialogText == QLatin1String("USERGRID"); }
  // The datum of the file: 0 (nothing chosen) is WGS 84.
  std::int16_t Datum() const { return std::int16_t(DialogValue2 == 0 ? 217 : DialogValue2); }
};

class importfile : public QDialog {
 public:
  explicit importfile(const ImportRequest& request, QWidget* parent = nullptr);
  const ImportRequest request;
  ImportResult result;

  QLabel* Label1;   // "Choose Datum and Coordinate System!"
  QLabel* Label12;  // the information of the request
  QComboBox* Combo1;  // datums, item data the datum number
  QGroupBox* Frame5;  // altitude unit
  std::array<QRadioButton*, 2> Option3{};  // m, ft
  std::array<QRadioButton*, 2> Option2{};  // local grid, predefined grids
  QGroupBox* Frame1;  // predefined grids
  QListWidget* List2;  // grids, item data the grid number
  QLabel* Label11;  // "Zone"
  QLineEdit* Text3;  // zone of the predefined grid
  QGroupBox* Frame3;  // local grid
  QLabel* Label6;   // "Zone"
  QLabel* Label7;   // the longitude's (easting's) caption
  QLabel* Label10;  // the latitude's (northing's) caption
  QLabel* Label8;   // "(0,0)"
  QLabel* Label9;   // how to type the false origin
  QLineEdit* Text4;  // zone of the false origin
  QLineEdit* Text2;  // longitude or easting
  QLineEdit* Text1;  // latitude or northing
  QCheckBox* Check1;  // the waypoint chooser lists comments instead of names
  QComboBox* Combo3;  // waypoints as origin
  QGroupBox* Frame2;  // fields of the attribute table
  std::array<QRadioButton*, 2> Option1{};  // name, comment
  std::array<QLabel*, 2> Label5{};  // the fields chosen for the name and the comment
  std::array<QPushButton*, 2> Command2{};  // track style, waypoint style
  QLabel* Label4;  // "Choose a Field in Data File..."
  QLabel* Label3;  // sample values of the field chosen
  QListWidget* List1;  // fields
  QPushButton* Command1;  // OK
  QPushButton* Command3;  // Cancel
  QGroupBox* Frame4;  // the coordinate panel

  // The samples of a field, 13 lines.
  const std::vector<std::array<QString, 13>>& samples() const { return samples_; }

  void Command1_Click();
  void Command3_Click();
  void Predefined_Click();
  void Local_Click();
  void Origin_Left();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void sampleDbase(const QString& path);
  void sampleMid(const QString& path);
  void sampled();
  void dropFields();
  void fieldChosen(int row);
  void gridChosen();
  void trackStyle();
  void originTyped();
  void waypointStyle();
  std::vector<std::array<QString, 13>> samples_;
  std::int16_t mode_ = 0;
};

// Shows the window modally over the main window and gives its answer (closing it by its
// title bar is OK), through the dialogs in use: a test works the loaded window through its
// controls; without OK or Cancel the answer is the window's as loaded.
ImportResult Show_Import_Window(const ImportRequest& request);
