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
  QFrame* Frame5 = nullptr;          // the black status panel
  QLabel* Label5 = nullptr;          // the status
  QPushButton* Command1 = nullptr;   // Product ID: the version, then the whole configuration
  QPushButton* Command2 = nullptr;   // Exit
  QPushButton* Command3 = nullptr;   // Abort
  QPushButton* Command24 = nullptr;  // RTN: real-time navigation
  QTabBar* TabStrip1 = nullptr;      // the pages, their number in the tab data
  QStackedWidget* Pages = nullptr;
  std::array<QWidget*, 11> Frame1{};  // the pages
  CommPorts* CommPorts1 = nullptr;    // the port chooser of the cable

  // Page 1, General.
  QGroupBox* Frame2 = nullptr;   // "Data Logger": the tracklog download
  QGroupBox* Frame6 = nullptr;   // "Points of Interest"
  QGroupBox* Frame8 = nullptr;   // Turn on GPS, Buzzer
  QGroupBox* Frame10 = nullptr;  // "Relays"
  QGroupBox* Frame31 = nullptr;  // Reset
  std::array<QRadioButton*, 2> Option1{};  // the last records, or a range of dates
  QComboBox* Combo1 = nullptr;                // how many of the last records
  std::array<QDateEdit*, 2> DTPicker1{};     // the first and last date of the range
  QLabel* Label4 = nullptr;                   // the memory used
  QLabel* Label2 = nullptr;                   // the points of interest stored
  std::array<QLabel*, 2> Label3{};           // "Safe Stop", "Reactivate Vehicle"
  QPushButton* Command4 = nullptr;   // Download: the tracklogs
  QPushButton* Command14 = nullptr;  // Download: the points of interest
  QPushButton* Command11 = nullptr;  // Upload: the points of interest
  QPushButton* Command7 = nullptr;   // Remove File: erases the points of interest
  QPushButton* Command9 = nullptr;   // Turn on GPS
  QPushButton* Command6 = nullptr;   // Buzzer
  QPushButton* Command31 = nullptr;  // Reset: the unit
  std::array<QCheckBox*, 2> Check2{};  // with 0 the stop points, 1 the event waypoints
  QCheckBox* Check5 = nullptr;         // unlocks the relays
  QCheckBox* Check9 = nullptr;         // Generic Relays Indication (GenericRelays)
  std::array<QPushButton*, 2> Relay{};  // Safe Stop, Reactivate Vehicle
  QComboBox* ImageCombo1 = nullptr;      // the relay key sent
  // Page 2, Counters.
  QGroupBox* Frame32 = nullptr;  // "Odometer"
  QGroupBox* Frame34 = nullptr;  // "Ignition": the hourmeter and the counter
  QGroupBox* Frame35 = nullptr;  // "Counters" of the sensors
  QLineEdit* Text13 = nullptr;   // the odometer, in the length unit
  QLineEdit* Text15 = nullptr;   // the ignition counter
  std::array<QLineEdit*, 3> Text14{};  // the hourmeter: hours, minutes, seconds
  std::array<QLineEdit*, 7> Text16{};  // the counters of sensors 1 to 7
  std::array<QLabel*, 7> Label17{};    // "Sensor 1" to "Sensor 7"
  std::array<QLabel*, 2> Label18{};    // "Hourmeter", "Counter"
  QPushButton* Command33 = nullptr;    // Send: the odometer
  QPushButton* Command34 = nullptr;    // Send: the hourmeter and the ignition counter
  QPushButton* Command35 = nullptr;    // Send: the sensor counters
  // Page 3, Configure.
  QGroupBox* Frame3 = nullptr;   // "Data Logger"
  QGroupBox* Frame22 = nullptr;  // "Acquisition Rate (s)"
  QGroupBox* Frame23 = nullptr;  // "Band"
  QGroupBox* Frame21 = nullptr;  // "Auto ShutDown (Minutes)"
  QGroupBox* Frame38 = nullptr;  // "Driver Key"
  QGroupBox* Frame39 = nullptr;  // "Local Time Zone"
  QGroupBox* Frame25 = nullptr;  // "IMEI"
  QGroupBox* Frame28 = nullptr;  // "Real-Time Navigation"
  QGroupBox* Frame27 = nullptr;  // its "Broadcast Rate (s)"
  QGroupBox* Frame30 = nullptr;  // "External Device"
  QComboBox* Combo2 = nullptr;   // the acquisition rate
  QComboBox* Combo9 = nullptr;   // the auto shutdown
  QComboBox* Combo8 = nullptr;   // the real-time navigation's broadcast rate
  QPushButton* Command5 = nullptr;   // Send: the acquisition rate
  QPushButton* Command10 = nullptr;  // Clear Memory
  QPushButton* Command27 = nullptr;  // Send: the band
  QPushButton* Command32 = nullptr;  // Send: the auto shutdown
  QPushButton* Command40 = nullptr;  // Send: the time zone
  QPushButton* Command26 = nullptr;  // Send: the broadcast rate
  QPushButton* Command29 = nullptr;  // Send: the external device
  QCheckBox* Check1 = nullptr;       // Change: unlocks the band
  std::array<QRadioButton*, 3> Option6{};  // 900E/1800 MHz, 850/1900 MHz, automatic
  std::array<QString, 2> Option6Tag;
  std::array<QRadioButton*, 4> Option7{};  // none, the PND, the driver key, an external buzzer
  QLineEdit* Text17 = nullptr;  // the driver key
  QLineEdit* Text18 = nullptr;  // the time zone
  QLineEdit* Text10 = nullptr;  // the IMEI, read only
  QLabel* Label26 = nullptr;    // "Minutes"
  // Page 4, Sensors I.
  QTabBar* TabStrip3 = nullptr;  // sensors 1 to 7 and the movement sensor, the event byte in the tab data
  QTabBar* TabStrip5 = nullptr;  // ADC 1 and 2, the interval in the tab data
  QGroupBox* Frame18 = nullptr;  // the events of the sensor chosen
  QGroupBox* Frame36 = nullptr;  // the ADC register interval
  std::array<QCheckBox*, 8> Check10{};  // what the sensor does when activated, a bit each
  QPushButton* Command22 = nullptr;  // Send: the sensor events
  QPushButton* Command39 = nullptr;  // Configure...: the ADC calibration window
  QPushButton* Command37 = nullptr;  // Send: the ADC intervals
  QLabel* Label21 = nullptr;   // "Register value in the data logger every..."
  QLabel* Label22 = nullptr;   // "Seconds"
  QComboBox* Combo12 = nullptr;  // the ADC interval
  // Page 5, Sensors II.
  QGroupBox* Frame41 = nullptr;  // "Accelerometer"
  QGroupBox* Frame40 = nullptr;  // "Tachometer"
  std::array<QRadioButton*, 3> Option8{};  // deactivated, sudden acceleration on x, custom
  std::array<QCheckBox*, 4> Check16{};     // the xyz, x, y and z axes
  QLabel* Label27 = nullptr;  // "absolute value", of the xyz row
  QLabel* Label29 = nullptr;  // "Register RPM greater than..."
  std::array<QComboBox*, 4> Combo16{};  // element 0 is not used; absolute or real value
  std::array<QComboBox*, 4> Combo17{};  // greater or less than
  std::array<QLineEdit*, 4> Text2{};    // the thresholds, -8 g to 8 g
  std::array<QLabel*, 4> Label28{};     // "g"
  QPushButton* Command42 = nullptr;  // Calibrate
  QPushButton* Command41 = nullptr;  // Send: the accelerometer
  QPushButton* Command43 = nullptr;  // Send: the tachometer
  std::array<QRadioButton*, 2> Option9{};   // the tachometer deactivated or activated
  std::array<QRadioButton*, 3> Option10{};  // 4, 6 or 8 cylinders: the multiplier
  QLineEdit* Text19 = nullptr;  // the multiplier
  QLineEdit* Text3 = nullptr;   // the RPM registered above
  // Page 6, Events.
  QGroupBox* Frame19 = nullptr;  // "Activate GPS and Tracking by Website"
  QGroupBox* Frame43 = nullptr;  // its "Duration (Minutes)"
  QGroupBox* Frame37 = nullptr;  // "Speed Alarm"
  // What activates them: 0 the ignition sensor, 1 periodically, 2 AT+USERVAR, 3 the driver's
  // identification, 4 a command ##, 5 and 6 a virtual ignition by ADC 1 or 2.
  std::array<QCheckBox*, 7> Check14{};
  QLineEdit* Text11 = nullptr;  // the period in minutes
  QLineEdit* Text12 = nullptr;  // the duration in minutes
  QLineEdit* Text20 = nullptr;  // the ADC 1 ignition threshold in volts
  QLineEdit* Text21 = nullptr;  // the ADC 2 ignition threshold in volts
  QLabel* Label7 = nullptr;     // "Minutes"
  QLabel* Label20 = nullptr;    // "Volts"
  QLabel* Label30 = nullptr;    // "Volts"
  QLabel* Label23 = nullptr;    // "Maximum speed", with the unit
  QLabel* Label24 = nullptr;    // "Time tolerance in seconds"
  QLabel* Label25 = nullptr;    // "Recurrence time in minutes"
  QPushButton* Command30 = nullptr;  // Send: the activation
  QPushButton* Command38 = nullptr;  // Send: the speed alarm
  std::array<QCheckBox*, 3> Check11{};   // the alarm: buzzer, SMS, data logger and website
  std::array<QComboBox*, 3> Combo13{};   // the maximum speed, the tolerance, the recurrence
  // Page 7, SMS.
  QGroupBox* Frame11 = nullptr;  // "Phone Numbers"
  QGroupBox* Frame12 = nullptr;  // "Maximum Number of SMS per Day"
  QGroupBox* Frame17 = nullptr;  // "Messages"
  QPlainTextEdit* Text7 = nullptr;  // the phone numbers, separated by commas
  QLabel* Label13 = nullptr;        // "Use commas to separate the numbers"
  QLabel* Label1 = nullptr;         // "(CTRL Enter) for new line"
  QPushButton* Command15 = nullptr;  // Send: the phone numbers
  QPushButton* Command16 = nullptr;  // Send: the SMS limit
  QPushButton* Command13 = nullptr;  // Send: the messages
  QComboBox* Combo6 = nullptr;   // the SMS limit
  QComboBox* Combo3 = nullptr;   // a report field put into the message
  QTabBar* TabStrip2 = nullptr;  // the messages of sensors 1, 2, 3/POI and the other sensors
  std::array<QPlainTextEdit*, 4> Text9{};  // those four messages
  // Page 8, Security.
  QGroupBox* Frame20 = nullptr;  // "Password"
  QGroupBox* Frame15 = nullptr;  // "Anti Jamming"
  QGroupBox* Frame26 = nullptr;  // "Sensitivity"
  QPushButton* Command23 = nullptr;  // Change Password...
  QPushButton* Command19 = nullptr;  // Send: the anti jamming
  // Hazard lights, siren, safe stop, data logger and website, relays off and the vehicle
  // reactivated after the jamming.
  std::array<QCheckBox*, 5> Check15{};
  std::array<QRadioButton*, 3> Option2{};  // low, medium, high
  QComboBox* Combo14 = nullptr;  // the minimum time to activate the relays
  QComboBox* Combo15 = nullptr;  // the maximum time with the relays activated
  QLabel* Label8 = nullptr;      // the caption of Combo14
  QLabel* Label9 = nullptr;      // the caption of Combo15
  // Page 9, Website.
  std::array<QRadioButton*, 4> Option3{};  // disabled, enabled, with commands, by command ##
  QGroupBox* Frame4 = nullptr;   // "Web Server"
  QGroupBox* Frame14 = nullptr;  // "Broadcast Rate (s)"
  QGroupBox* Frame7 = nullptr;   // "URL"
  std::array<QWidget*, 2> Frame24{};  // the Method and Port tabs' contents
  QLineEdit* Text5 = nullptr;    // the web server
  QLabel* Label6 = nullptr;      // "http://"
  QComboBox* Combo5 = nullptr;   // the broadcast rate
  QComboBox* Combo11 = nullptr;  // the rate in seconds of the lost points sent
  QComboBox* Combo10 = nullptr;  // the most recovery points sent
  QComboBox* Combo7 = nullptr;   // the port
  QComboBox* Combo4 = nullptr;   // a report field put into the URL
  QTabBar* TabStrip4 = nullptr;  // Method, Port
  std::array<QRadioButton*, 2> Option5{};  // GET, POST
  std::array<QLabel*, 2> Label19{};        // "Points to Send", "Recovery (s)"
  QPushButton* Command36 = nullptr;  // Send: the method
  QPushButton* Command25 = nullptr;  // Send: the port
  QPushButton* Command20 = nullptr;  // Send: the website
  QPlainTextEdit* Text4 = nullptr;   // the URL's page
  // Page 10, SIM Card.
  QGroupBox* Frame9 = nullptr;   // the PIN
  QGroupBox* Frame16 = nullptr;  // "Web Telemetry": the GPRS access
  QGroupBox* Frame29 = nullptr;  // "Data Logger"
  std::array<QRadioButton*, 2> Option4{};  // the SIM card without or with its PIN
  QLabel* Label10 = nullptr;  // "PIN"
  QLabel* Label14 = nullptr;  // "APN"
  QLabel* Label15 = nullptr;  // "User Name"
  QLabel* Label16 = nullptr;  // "Password"
  std::array<QFrame*, 3> Lines{};  // Line1, Line2, Line4
  QLineEdit* Text6 = nullptr;          // the PIN
  std::array<QLineEdit*, 3> Text8{};  // the APN, user name and password
  QPushButton* Command8 = nullptr;   // Send: the PIN
  QPushButton* Command12 = nullptr;  // Send: the GPRS access
  QPushButton* Command28 = nullptr;  // Send: the logger mode
  QCheckBox* Check13 = nullptr;      // the module as a data logger without a SIM card
  // Page 11, Software.
  QGroupBox* Frame13 = nullptr;
  QLineEdit* Text1 = nullptr;        // the firmware file, read only
  QPushButton* Command17 = nullptr;  // chooses the firmware file
  QPushButton* Command18 = nullptr;  // Send: uploads the firmware
  QLabel* Label11 = nullptr;         // the file's model
  QLabel* Label12 = nullptr;         // the file's software version
  QCheckBox* Check12 = nullptr;      // Decrease transfer speed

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
