#pragma once
// The options dialog: nine tabs over the settings variables. Immediate controls write
// their setting in their own event (Cancel keeps them); pending ones are held here and
// applied by OK. The opener shows it modally with the main window as owner.

#include <QComboBox>
#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

// A drop-down list that tells when its list is about to open.
class DropDownCombo : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  void showPopup() override;
 signals:
  void dropDown();
};

class options : public QDialog {
  Q_OBJECT

 public:
  explicit options(QWidget* owner = nullptr);
  ~options() override;

  // The datum question and the storing of the user datum, run by OK. forced: OK's format
  // step made the current datum the one a new grid requires. False when OK must stop
  // (the user cancelled the refused user datum).
  bool Pergunta_Datum(bool forced);

  // Runs when the dialog becomes active: at its first showing and again whenever a
  // window opened from it closes.
  void Form_Activate();

  // The handlers, callable as the controls' own events are.
  void TabStrip1_Click();
  void Command1_Click();  // OK
  void Command2_Click();  // Cancel
  void Command11_Click();  // General Reset

  // Pending values (empty texts: unchanged).
  QString PendingCoordinateFormat;
  std::int16_t PendingGrid = 0;
  QString PendingLengthUnit;
  float PendingLengthFactor = 0;
  QString PendingAreaUnit;
  float PendingAreaFactor = 0;
  QString PendingAltitudeUnit;
  std::uint8_t PendingLineWidth = 1;
  std::uint8_t PendingCorrectionX = 50;
  std::uint8_t PendingCorrectionY = 50;
  std::int16_t DatumAtActivation = 0;
  bool UserDatumEdited = false;
  bool UserGridEdited = false;
  std::vector<float> LengthFactors;  // by list row
  std::vector<float> AreaFactors;
  std::vector<std::int16_t> InternetSourceIds;  // by line of the section, from 0
  std::vector<QString> InternetSourceNames;
  std::vector<QString> InternetSourceTemplates;

  // The window.
  QTabWidget* TabStrip1 = nullptr;
  std::vector<QWidget*> Frame1;  // the pages of the tabs, 1..9
  QPushButton* Command1 = nullptr;  // OK
  QPushButton* Command2 = nullptr;  // Cancel

  // General.
  QCheckBox* Check1 = nullptr;   // ask about track and route union (AskTrackUnion)
  QCheckBox* Check2 = nullptr;   // ask before deleting (AskBeforeDelete)
  QCheckBox* Check3 = nullptr;   // wider lines on the map (WideMapLines)
  QCheckBox* Check5 = nullptr;   // zoom with the mouse wheel, from the next start
  QCheckBox* Check14 = nullptr;  // always name new tracks (AlwaysNameTracks)
  QCheckBox* Check16 = nullptr;  // save in the native format by default (SaveNativeByDefault)
  QCheckBox* Check15 = nullptr;  // geographic coordinates at start (GeographicAtStart)
  QCheckBox* Check17 = nullptr;  // remove <tags> when writing map files (RemoveTags)
  QCheckBox* Check18 = nullptr;  // the earth viewer in aeronautical mode (EarthAeroMode)
  QCheckBox* Check19 = nullptr;  // waypoint texts sized by the scale (WaypointTextScales)
  QCheckBox* Check20 = nullptr;  // the recycle bin as backup (RecycleBinBackup)
  QPushButton* Command7 = nullptr;   // Colors: the grid
  QPushButton* Command4 = nullptr;   // Colors: the background
  QPushButton* Command6 = nullptr;   // Fonts: the grid
  QPushButton* Command14 = nullptr;  // Fonts: the track labels
  QComboBox* Combo9 = nullptr;       // Comm Port: the receivers' port
  QPushButton* Check6 = nullptr;  // a check box drawn as a button: the port found by itself
  QPushButton* Command3 = nullptr;   // User Default: the waypoint defaults
  QPushButton* Command9 = nullptr;   // User Default: the tracklog defaults
  QPushButton* Command13 = nullptr;  // Configure...: the data properties' hover tips
  QPushButton* Command18 = nullptr;  // Configure...: the modem
  QPushButton* Command19 = nullptr;  // Configure...: real-time navigation
  QPushButton* Command11 = nullptr;  // Reset: the general reset

  // Units.
  QComboBox* Combo1 = nullptr;   // the length unit
  QComboBox* Combo2 = nullptr;   // the area unit
  QComboBox* Combo6 = nullptr;   // the altitude unit
  QComboBox* Combo10 = nullptr;  // the azimuth angle's format
  QComboBox* Combo4 = nullptr;   // the local time zone
  QLabel* Label4 = nullptr;      // the local time
  QLabel* Label5 = nullptr;      // the UTC time for that zone

  // Coordinates.
  std::vector<QRadioButton*> Option1;  // 0..3: Deg, Deg/Min/Sec, Deg/Min, rectangular grids
  QListWidget* List1 = nullptr;        // the rectangular grids
  QCheckBox* Check4 = nullptr;         // True Grid Mode

  // Images.
  QCheckBox* Check9 = nullptr;   // raster images hidden while dragging
  QCheckBox* Check10 = nullptr;  // metafile images hidden while dragging
  QCheckBox* Check11 = nullptr;  // images saved in text files
  // 0..1: images of up to 256 colours (Option2) and of more (Option3) imported as GIF or
  // JPEG, or as bitmaps.
  std::vector<QRadioButton*> Option2, Option3;

  // Printer.
  QSlider* Slider1 = nullptr;    // the horizontal deformation, -50 to 50
  QSlider* Slider2 = nullptr;    // the vertical deformation
  std::vector<QLabel*> Label10;  // 0..1: the two deformations as numbers
  QCheckBox* Check7 = nullptr;   // Print in Scale
  QComboBox* Combo5 = nullptr;   // the printed line width

  // Profile.
  QCheckBox* Check13 = nullptr;          // Use Predefined Color
  std::vector<QPushButton*> Command12;  // 0..1: the profile's colour, the waypoint texts' colour
  QComboBox* Combo11 = nullptr;          // the angle of the texts
  QLineEdit* Text5 = nullptr;            // the distance up to which waypoints are taken
  QLabel* Label15 = nullptr;             // its unit

  // Datum.
  QLabel* Label1 = nullptr;       // the region and ellipsoid of the datum chosen
  QLabel* Label2 = nullptr;       // the current datum's name
  QLabel* Label8 = nullptr;       // the datum's number
  QComboBox* Combo3 = nullptr;    // the datums
  QCheckBox* Check12 = nullptr;   // only the datums the receivers know (GpsDatumListOnly)
  QPushButton* Command8 = nullptr;   // WGS 84
  QPushButton* Command10 = nullptr;  // User Datum
  QGroupBox* UserDatumFrame = nullptr;
  std::vector<QLabel*> UserDatumLabels;  // dx, dy, dz, 1/f, a, ellipsoid
  std::vector<QLineEdit*> Text1;         // 0..2: dx, dy, dz
  QLineEdit* Text2 = nullptr;            // the semi-major axis
  QLineEdit* Text3 = nullptr;            // the flattening
  QComboBox* Combo7 = nullptr;           // the ellipsoids

  // User grid.
  std::vector<QLineEdit*> Text4;  // 0..3: longitude origin, false easting, false northing, scale
  DropDownCombo* Combo8 = nullptr;  // the waypoint of origin
  QCheckBox* Check8 = nullptr;      // the chooser lists comments instead of names

  // Internet.
  QListWidget* List2 = nullptr;          // the internet map sources
  QLineEdit* Text7 = nullptr;            // the source's name
  QPlainTextEdit* Text6 = nullptr;       // the source's address template
  std::vector<QPushButton*> Command15;  // 0 Add, 1 Change
  QPushButton* Command16 = nullptr;      // Remove
  QPushButton* Command17 = nullptr;      // puts "http://www." before the address
  QComboBox* Combo13 = nullptr;          // the datum token <D=>
  std::vector<QRadioButton*> Option4;   // 0..1: the geographic token for latitude or longitude
  QComboBox* Combo14 = nullptr;          // the geographic token's piece
  std::vector<QRadioButton*> Option5;   // 0..2: the grid token for zone, easting or northing
  QComboBox* Combo15 = nullptr;          // the grid of the token
  QGroupBox* ErrorFrame = nullptr;
  QLineEdit* TextError = nullptr;
  std::vector<QPushButton*> btError;  // 0..1
  // Tracker server: the router's port mapping and the external address service.
  QCheckBox* CheckPortMapping = nullptr;
  QLineEdit* TextAddressService = nullptr;

  // Routines of the tabs.
  void Fill_Datum_List();
  void Enable_User_Datum(bool isUserDatum);
  void Choose_Datum(std::int16_t n, bool fromButton);
  void Refresh_User_Grid_Fields();
  void Fill_Internet_Map_List(bool withDatums);
  void Select_Internet_Row(int row);
  void Option1_Click(int index);
  void List1_Click();
  void List2_Click();
  void Combo8_DropDown();
  void Combo8_Click();
  void Command15_Click(int index);
  void Command16_Click();
  void Combo13_Click();
  void Combo14_Click();
  void Combo15_Click();
  void btError_Click(int index);
  void Command17_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void Build_Window();
  QWidget* Build_General();
  QWidget* Build_Units();
  QWidget* Build_Coordinates();
  QWidget* Build_Images();
  QWidget* Build_Printer();
  QWidget* Build_Profile();
  QWidget* Build_Datum();
  QWidget* Build_User_Grid();
  QWidget* Build_Internet();
  void Form_Load();
  void Load_General();
  void Load_Units_Lists();
  void Load_Coordinates();
  void Load_Units();
  void Fill_Time_Zones();
  void Load_Images_And_Profile();
  void Load_Printer();
  void Load_Images_Checks();
  void Load_Internet();
  // OK's first step: stores the tracker server's two settings; false (nothing stored) for an
  // address service that is not an http or https address.
  bool Tracker_Server_Step();
  void Update_Clocks();
  void Background_Colour();
  void Grid_Colour();
  void Grid_Font();
  void Label_Font();
  void Default_Waypoint();
  void Default_Track();
  // The steps of OK; false where the dialog must stay open.
  bool Run_Ok_Steps();
  bool User_Grid_Step();
  void Fill_Waypoint_Combo(bool force);
  QString Origin_Text(double longitude) const;
  void Insert_Token(const QString& token);

  bool activatedOnce_ = false;
  bool forcedDatum_ = false;
  bool loading_ = false;
  int waypointComboMode_ = -1;  // the Check8 state of the last filling
};

// Shows the dialog modally over the owner (the main window) and returns when it closes;
// its effects are the settings it changed.
void Show_Options(QWidget* owner);
