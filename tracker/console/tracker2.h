#pragma once
// The tracker console: the modal window in which the user reads a unit's model, firmware
// and configuration and sends each group of settings over the link it was opened for
// (ConsoleLinkKind: 1 the serial cable, 2 a modem data call, 3 the vehicle's socket on the
// tracker server). Eleven pages behind TabStrip1, whose tab data name the page, so that
// removing the SIM Card tab leaves "Software" on page 11.

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "tracker/console/console_commands.h"
#include "tracker/protocol/link.h"
#include "tracker/transfers/config_read.h"

class CommPorts;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QWidget;

class tracker2 : public QDialog {
 public:
  // Opens for ConsoleLinkKind; for link 3 the vehicle comes in the dialog slots
  // (DialogText name, DialogValue socket, DialogValue2 model, DialogValue3 firmware).
  explicit tracker2(QWidget* owner = nullptr);
  ~tracker2() override;

  // Transfers and gating.
  void Captura_Versao();
  void Enable_Console_Controls(bool enabled, bool keepReadButtons);
  void Enable_Security_Controls(bool enabled);
  void Enable_Website_Controls(bool enabled);
  void Enable_SIM_Card_Controls(bool enabled);
  void Enable_Software_Controls(bool enabled);
  void Enable_SMS_Controls(bool enabled);
  void Enable_Band_Controls(bool enabled);
  void Enable_Relay_Controls(bool enabled);
  void Set_Remote_Link_View();
  void Show_Sensor_Event_Byte(int value);
  int Get_Sensor_Event_Byte() const;
  void Fill_Relay_List();
  // The 78 report fields into a token list; filling it inserts no token.
  void Fill_Report_Field_List(QComboBox* combo);
  void Set_Log_Dates_Today();
  // Writes the unit's debug log to debug.txt in the temporary folder and opens it.
  void Show_Debug_Log();
  // Brings the page of the tab at index to the front.
  void Select_Page_Tab(int index);
  void Select_Sensor_Tab(int index);
  void Select_Message_Tab(int index);
  // The values of the pages as the send buttons read them, and the clean-ups written back.
  ConsolePageValues Page_Values() const;
  void Write_Back(const ConsolePageValues& v);
  // Shows a configuration read.
  void Show_Config_View(const ConsoleConfigView& view);
  // A send button of the pages: check, disable, send by link, wait, enable.
  void Run_Button(ConsoleButton button, QPushButton* source);
  // The relay buttons and the relay function list.
  void Relay_Click(int index);
  void Relay_Key(int key);
  void Erase_Points_Of_Interest();
  // The firmware file of the Software page; false when it was not taken.
  bool Choose_Firmware_File(const QString& path);
  // The hidden service entry with a typed answer (the status label's double-click asks it).
  void Service_Entry(const QString& answer);
  void Label5_DblClick();
  void Command24_Click();
  void Insert_Report_Field(QComboBox* combo, int index);

  ConsoleUnit Unit() const;
  QString Status_Text() const;

  // Window variables.
  int LinkKind = 1;
  std::uint8_t ModelNumber = 0;
  QString FirmwareText, ModelName, VehicleName;
  std::int32_t VehicleSocket = 0;
  QString DebugLogText;

  // Top-level controls.
  QFrame* Frame5 = nullptr;
  QLabel* Label5 = nullptr;
  QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command24 = nullptr;
  QTabBar* TabStrip1 = nullptr;
  QStackedWidget* Pages = nullptr;
  std::array<QWidget*, 11> Frame1{};
  CommPorts* CommPorts1 = nullptr;

  // Page 1, General.
  QGroupBox *Frame2 = nullptr, *Frame6 = nullptr, *Frame8 = nullptr, *Frame10 = nullptr, *Frame31 = nullptr;
  std::array<QRadioButton*, 2> Option1{};
  QComboBox* Combo1 = nullptr;
  std::array<QDateEdit*, 2> DTPicker1{};
  QLabel *Label4 = nullptr, *Label2 = nullptr;
  std::array<QLabel*, 2> Label3{};
  QPushButton *Command4 = nullptr, *Command14 = nullptr, *Command11 = nullptr, *Command7 = nullptr,
              *Command9 = nullptr, *Command6 = nullptr, *Command31 = nullptr;
  std::array<QCheckBox*, 2> Check2{};
  QCheckBox *Check5 = nullptr, *Check9 = nullptr;
  std::array<QPushButton*, 2> Relay{};
  QComboBox* ImageCombo1 = nullptr;
  // Page 2, Counters.
  QGroupBox *Frame32 = nullptr, *Frame34 = nullptr, *Frame35 = nullptr;
  QLineEdit *Text13 = nullptr, *Text15 = nullptr;
  std::array<QLineEdit*, 3> Text14{};
  std::array<QLineEdit*, 7> Text16{};
  std::array<QLabel*, 7> Label17{};
  std::array<QLabel*, 2> Label18{};
  QPushButton *Command33 = nullptr, *Command34 = nullptr, *Command35 = nullptr;
  // Page 3, Configure.
  QGroupBox *Frame3 = nullptr, *Frame22 = nullptr, *Frame23 = nullptr, *Frame21 = nullptr, *Frame38 = nullptr,
            *Frame39 = nullptr, *Frame25 = nullptr, *Frame28 = nullptr, *Frame27 = nullptr, *Frame30 = nullptr;
  QComboBox *Combo2 = nullptr, *Combo9 = nullptr, *Combo8 = nullptr;
  QPushButton *Command5 = nullptr, *Command10 = nullptr, *Command27 = nullptr, *Command32 = nullptr,
              *Command40 = nullptr, *Command26 = nullptr, *Command29 = nullptr;
  QCheckBox* Check1 = nullptr;
  std::array<QRadioButton*, 3> Option6{};
  std::array<QString, 2> Option6Tag;
  std::array<QRadioButton*, 4> Option7{};
  QLineEdit *Text17 = nullptr, *Text18 = nullptr, *Text10 = nullptr;
  QLabel* Label26 = nullptr;
  // Page 4, Sensors I.
  QTabBar *TabStrip3 = nullptr, *TabStrip5 = nullptr;
  QGroupBox *Frame18 = nullptr, *Frame36 = nullptr;
  std::array<QCheckBox*, 8> Check10{};
  QPushButton *Command22 = nullptr, *Command39 = nullptr, *Command37 = nullptr;
  QLabel *Label21 = nullptr, *Label22 = nullptr;
  QComboBox* Combo12 = nullptr;
  // Page 5, Sensors II.
  QGroupBox *Frame41 = nullptr, *Frame40 = nullptr;
  std::array<QRadioButton*, 3> Option8{};
  std::array<QCheckBox*, 4> Check16{};
  QLabel *Label27 = nullptr, *Label29 = nullptr;
  std::array<QComboBox*, 4> Combo16{};  // element 0 is not used
  std::array<QComboBox*, 4> Combo17{};
  std::array<QLineEdit*, 4> Text2{};
  std::array<QLabel*, 4> Label28{};
  QPushButton *Command42 = nullptr, *Command41 = nullptr, *Command43 = nullptr;
  std::array<QRadioButton*, 2> Option9{};
  std::array<QRadioButton*, 3> Option10{};
  QLineEdit *Text19 = nullptr, *Text3 = nullptr;
  // Page 6, Events.
  QGroupBox *Frame19 = nullptr, *Frame43 = nullptr, *Frame37 = nullptr;
  std::array<QCheckBox*, 7> Check14{};
  QLineEdit *Text11 = nullptr, *Text12 = nullptr, *Text20 = nullptr, *Text21 = nullptr;
  QLabel *Label7 = nullptr, *Label20 = nullptr, *Label30 = nullptr, *Label23 = nullptr, *Label24 = nullptr,
         *Label25 = nullptr;
  QPushButton *Command30 = nullptr, *Command38 = nullptr;
  std::array<QCheckBox*, 3> Check11{};
  std::array<QComboBox*, 3> Combo13{};
  // Page 7, SMS.
  QGroupBox *Frame11 = nullptr, *Frame12 = nullptr, *Frame17 = nullptr;
  QPlainTextEdit* Text7 = nullptr;
  QLabel *Label13 = nullptr, *Label1 = nullptr;
  QPushButton *Command15 = nullptr, *Command16 = nullptr, *Command13 = nullptr;
  QComboBox *Combo6 = nullptr, *Combo3 = nullptr;
  QTabBar* TabStrip2 = nullptr;
  std::array<QPlainTextEdit*, 4> Text9{};
  // Page 8, Security.
  QGroupBox *Frame20 = nullptr, *Frame15 = nullptr, *Frame26 = nullptr;
  QPushButton *Command23 = nullptr, *Command19 = nullptr;
  std::array<QCheckBox*, 5> Check15{};
  std::array<QRadioButton*, 3> Option2{};
  QComboBox *Combo14 = nullptr, *Combo15 = nullptr;
  QLabel *Label8 = nullptr, *Label9 = nullptr;
  // Page 9, Website.
  std::array<QRadioButton*, 4> Option3{};
  QGroupBox *Frame4 = nullptr, *Frame14 = nullptr, *Frame7 = nullptr;
  std::array<QWidget*, 2> Frame24{};
  QLineEdit* Text5 = nullptr;
  QLabel* Label6 = nullptr;
  QComboBox *Combo5 = nullptr, *Combo11 = nullptr, *Combo10 = nullptr, *Combo7 = nullptr, *Combo4 = nullptr;
  QTabBar* TabStrip4 = nullptr;
  std::array<QRadioButton*, 2> Option5{};
  std::array<QLabel*, 2> Label19{};
  QPushButton *Command36 = nullptr, *Command25 = nullptr, *Command20 = nullptr;
  QPlainTextEdit* Text4 = nullptr;
  // Page 10, SIM Card.
  QGroupBox *Frame9 = nullptr, *Frame16 = nullptr, *Frame29 = nullptr;
  std::array<QRadioButton*, 2> Option4{};
  QLabel *Label10 = nullptr, *Label14 = nullptr, *Label15 = nullptr, *Label16 = nullptr;
  std::array<QFrame*, 3> Lines{};  // Line1, Line2, Line4
  QLineEdit* Text6 = nullptr;
  std::array<QLineEdit*, 3> Text8{};
  QPushButton *Command8 = nullptr, *Command12 = nullptr, *Command28 = nullptr;
  QCheckBox* Check13 = nullptr;
  // Page 11, Software.
  QGroupBox* Frame13 = nullptr;
  QLineEdit* Text1 = nullptr;
  QPushButton *Command17 = nullptr, *Command18 = nullptr;
  QLabel *Label11 = nullptr, *Label12 = nullptr;
  QCheckBox* Check12 = nullptr;

 protected:
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildGeneral();
  void buildCounters();
  void buildConfigure();
  void buildSensors1();
  void buildSensors2();
  void buildEvents();
  void buildSms();
  void buildSecurity();
  void buildWebsite();
  void buildSimCard();
  void buildSoftware();
  void fillLists();
  void connectHandlers();
  void load();
  void openConsolePort();
  void setStatus(const QString& text);
  void option1Click();
  void option3Click();
  void option4Click();
  void option5Click();
  void option8Click(int index);
  void check14Click(int index);
  void combo1Change();
  void unload();

  // The console as the transfers see it.
  class Host final : public TrackerConsoleHost {
   public:
    explicit Host(tracker2& window) : window_(window) {}
    void Set_Status_Text(const QString& text) override;
    void Set_Memory_Text(const QString& text) override;
    void Set_Poi_Count_Text(const QString& text) override;
    void Enable_Controls(bool enabled, bool keepReadButtons) override;

   private:
    tracker2& window_;
  };
  Host host_{*this};
  ConsoleConfigView view_;
  bool readPending_ = false;
  bool check9Guard_ = false;
  bool check10Guard_ = false;
  bool fieldGuard_ = false;
  bool unloaded_ = false;
  bool handedToNavigation_ = false;
};

// Shows the console modally for ConsoleLinkKind over owner.
void Show_Tracker_Console(QWidget* owner);
// Installs "Show:tracker2" and the remote console's and the server's openers.
