#pragma once
// What each send button of the tracker console sends, apart from its widgets: the page
// values (as the boxes and lists hold them) and the unit (link kind, socket, model,
// firmware) go in; a refusal (a numbered message) or the routed send comes out. The cable
// gets the unit's AT line through the tracker protocol's senders; a modem call its frame on
// the serial port (socket 0); the server its frame on the vehicle's socket.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// The console's pages as the send buttons read them: texts of boxes and lists, chosen
// option indexes (-1 none chosen), ticked boxes, list positions and tab tags.
struct ConsolePageValues {
  // Configure
  QString acquisitionRate;   // Combo2
  QString rtnRate;           // Combo8
  int bandOption = -1;       // Option6
  QString shutdown;          // Combo9
  int deviceOption = -1;     // Option7
  QString timeZone;          // Text18
  // Counters
  QString odometer;                  // Text13
  std::array<QString, 3> hourMeter;  // Text14
  QString ignitionCount;             // Text15
  std::array<QString, 7> sensorCounters;  // Text16
  // Sensors I and II
  std::array<QString, 8> sensorTags;  // tags of TabStrip3
  std::array<QString, 2> adcTags;     // tags of TabStrip5
  std::array<bool, 4> accelAxes{};    // Check16
  std::array<int, 4> accelValueKind{-1, -1, -1, -1};   // Combo16 positions (1..3 used)
  std::array<int, 4> accelComparison{-1, -1, -1, -1};  // Combo17 positions
  std::array<QString, 4> accelThresholds;              // Text2
  int tachoOption = -1;      // Option9
  QString tachoMultiplier;   // Text19
  QString tachoRpm;          // Text3
  // Events
  std::array<bool, 7> activation{};  // Check14
  QString period, duration;          // Text11, Text12
  QString adcThreshold1, adcThreshold2;  // Text20, Text21
  std::array<bool, 3> speedActions{};    // Check11
  std::array<QString, 3> speed;          // Combo13: limit, tolerance, recurrence
  // SMS
  QString smsSlotTag = QStringLiteral("1");  // tag of the selected TabStrip2 tab
  std::array<QString, 4> smsTexts;           // Text9
  QString phones;                            // Text7
  QString smsLimit;                          // Combo6
  // Security
  QString newPassword;                // from the password dialog; empty: cancelled
  std::array<bool, 5> jamActions{};   // Check15
  QString jamMinimum, jamMaximum;     // Combo14, Combo15
  int jamSensitivity = -1;            // Option2: 0 low, 1 medium, 2 high
  // Website
  int websiteOption = -1;             // Option3
  QString host, broadcastRate, page;  // Text5, Combo5, Text4
  QString webPort;                    // Combo7
  int webMethod = -1;                 // Option5: 1 POST
  QString recoveryPoints, recoveryRate;  // Combo10, Combo11
  // SIM card
  int simPinOption = -1;              // Option4
  QString pin;                        // Text6
  std::array<QString, 3> access;      // Text8: APN, user, password
  bool loggerWithoutSim = false;      // Check13
};

// The unit and how it is reached.
struct ConsoleUnit {
  int linkKind = 1;          // 1 cable, 2 modem call, 3 the tracker server
  std::int32_t socket = 0;   // the vehicle's socket (link 3)
  std::uint8_t model = 0;
  QString firmware;          // "2.3"
  bool imperial = false;     // ImperialUnits: the speed limit is typed in mi/h
  double lengthUnitFactor = 1000;  // metres per unit of the odometer box
};

enum class ConsoleButton {
  AcquisitionRate,  // Command5
  RtnRate,          // Command26
  Band,             // Command27
  Shutdown,         // Command32
  ExternalDevice,   // Command29
  TimeZone,         // Command40
  Odometer,         // Command33
  Ignition,         // Command34
  SensorCounters,   // Command35
  SensorEvents,     // Command22
  AdcIntervals,     // Command37
  Accelerometer,    // Command41
  Tachometer,       // Command43
  Activation,       // Command30
  SpeedAlarm,       // Command38
  SmsText,          // Command13
  SmsPhones,        // Command15
  SmsLimit,         // Command16
  Password,         // Command23
  Jammer,           // Command19
  Website,          // Command20
  WebPort,          // Command25
  WebMethod,        // Command36
  SimPin,           // Command8
  GprsAccess,       // Command12
  LoggerMode,       // Command28
  Buzzer,           // Command6
  GpsOn,            // Command9
  ClearMemory,      // Command10
  Reset,            // Command31
  Calibrate,        // Command42
};

struct ConsoleCommand {
  // A failed check: the message (7, 18, 19, 123) and its extra text; nothing is sent.
  int message = 0;
  QString extra;
  // The handler ends at once on this link: nothing sent, the button not disabled.
  bool ignored = false;
  // The routed send; true when a packet went out (the cable answers in the status label).
  // Empty when nothing goes out on this link.
  std::function<bool()> send;
  // Seconds to wait with the interface running after a packet was sent (links 2 and 3),
  // and after any send on every link (Reset).
  double waitAfterPacket = 0;
  double waitAlways = 0;
  bool disables = true;  // the button is disabled while it runs
};

// Builds the command of a button. Values cleaned before a check (the phone list, the
// website host and page, the activation period and duration, the access texts) are written
// back into values.
ConsoleCommand Build_Console_Command(ConsoleButton button, ConsolePageValues& values, const ConsoleUnit& unit);

// Whether the Events page uses the cable's short form (flags, period, duration).
bool General_Config_Short_Form(std::uint8_t model, const QString& firmware);
// Whether a unit erases its points of interest the old way (no reformatting).
bool Old_Poi_Unit(std::uint8_t model, const QString& firmware);

// The hidden service entry's answer, trimmed and upper-cased.
struct ServiceRequest {
  enum class Kind { None, DebugLevel, SerialNumber, ProtocolLog } kind = Kind::None;
  std::int32_t level = 0;
  std::int32_t first = 0, second = 0;
};
ServiceRequest Parse_Service_Code(const QString& answer, const QString& prefix, const QString& logCode);

// The routed service sends (no disabling, no wait).
void Send_Debug_Mode(const ConsoleUnit& unit, std::int32_t level);
void Send_Serial_Number(const ConsoleUnit& unit, std::int32_t first, std::int32_t second);
