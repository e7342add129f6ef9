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
  std::vector<QWidget*> Frame1;  // 1..9
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;

  // General.
  QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check5 = nullptr,
            *Check14 = nullptr, *Check16 = nullptr, *Check15 = nullptr, *Check17 = nullptr,
            *Check18 = nullptr, *Check19 = nullptr, *Check20 = nullptr;
  QPushButton *Command7 = nullptr, *Command4 = nullptr, *Command6 = nullptr, *Command14 = nullptr;
  QComboBox* Combo9 = nullptr;
  QPushButton* Check6 = nullptr;  // a check box drawn as a button
  QPushButton *Command3 = nullptr, *Command9 = nullptr, *Command13 = nullptr,
              *Command18 = nullptr, *Command19 = nullptr, *Command11 = nullptr;

  // Units.
  QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo6 = nullptr, *Combo10 = nullptr,
            *Combo4 = nullptr;
  QLabel *Label4 = nullptr, *Label5 = nullptr;

  // Coordinates.
  std::vector<QRadioButton*> Option1;  // 0..3
  QListWidget* List1 = nullptr;
  QCheckBox* Check4 = nullptr;

  // Images.
  QCheckBox *Check9 = nullptr, *Check10 = nullptr, *Check11 = nullptr;
  std::vector<QRadioButton*> Option2, Option3;  // 0..1

  // Printer.
  QSlider *Slider1 = nullptr, *Slider2 = nullptr;
  std::vector<QLabel*> Label10;  // 0..1
  QCheckBox* Check7 = nullptr;
  QComboBox* Combo5 = nullptr;

  // Profile.
  QCheckBox* Check13 = nullptr;
  std::vector<QPushButton*> Command12;  // 0..1
  QComboBox* Combo11 = nullptr;
  QLineEdit* Text5 = nullptr;
  QLabel* Label15 = nullptr;

  // Datum.
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label8 = nullptr;
  QComboBox* Combo3 = nullptr;
  QCheckBox* Check12 = nullptr;
  QPushButton *Command8 = nullptr, *Command10 = nullptr;
  QGroupBox* UserDatumFrame = nullptr;
  std::vector<QLabel*> UserDatumLabels;  // dx, dy, dz, 1/f, a, ellipsoid
  std::vector<QLineEdit*> Text1;         // 0..2
  QLineEdit *Text2 = nullptr, *Text3 = nullptr;
  QComboBox* Combo7 = nullptr;

  // User grid.
  std::vector<QLineEdit*> Text4;  // 0..3
  DropDownCombo* Combo8 = nullptr;
  QCheckBox* Check8 = nullptr;

  // Internet.
  QListWidget* List2 = nullptr;
  QLineEdit* Text7 = nullptr;
  QPlainTextEdit* Text6 = nullptr;
  std::vector<QPushButton*> Command15;  // 0 Add, 1 Change
  QPushButton *Command16 = nullptr, *Command17 = nullptr;
  QComboBox* Combo13 = nullptr;
  std::vector<QRadioButton*> Option4;  // 0..1
  QComboBox* Combo14 = nullptr;
  std::vector<QRadioButton*> Option5;  // 0..2
  QComboBox* Combo15 = nullptr;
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
