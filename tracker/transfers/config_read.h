#pragma once
// Reading a unit's whole configuration into the console: the unit keeps it as numbered
// blocks; each is asked for (message 8), answered (message 9) and the read is closed
// (message 10). What each block fills is kept in ConsoleConfigView, the console's controls
// as texts, indexes and flags; a read starts from a cleared view so that no value of a unit
// read earlier stays on show.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>

#include "tracker/protocol/link.h"

struct ConsoleConfigView {
  // Block 1
  QString acquisitionRate;          // Combo2: seconds or "Off"
  QString poiCount, memory;         // Label2, Label4
  int simPinOption = -1;            // Option4: 0 without PIN, 1 with PIN (cable only)
  QString imei;                     // Text10
  int rtnRate = 0;                  // Combo8: 1..3
  int bandOption = -1;              // Option6: 0 900E/1800, 1 850/1900, 2 automatic
  std::array<QString, 2> bandTags;  // "1" keeps that option disabled
  bool bandChangeEnabled = false;   // Check1
  bool loggerWithoutSim = false;    // Check13
  int deviceOption = -1;            // Option7
  std::array<bool, 7> activation{}; // Check14(0..6)
  QString period, duration;         // Text11, Text12
  QString shutdown;                 // Combo9
  std::array<std::uint8_t, 8> sensorTags{};  // tabs 1..8 of TabStrip3
  int sensorTab = 0;                // the selected tab (1 after a read)
  QString odometer;                 // Text13
  std::array<QString, 3> hourMeter; // Text14(0..2)
  QString ignitionCount;            // Text15
  int webMethodOption = -1;         // Option5: 0 GET, 1 POST
  QString recoveryPoints, lostRate; // Combo10, Combo11
  std::array<std::uint16_t, 2> adcPeriods{};  // tags of TabStrip5
  QString adcPeriod1;               // Combo12
  std::array<bool, 3> speedActions{};  // Check11(0..2)
  QString speedTolerance, speedMax, speedRecurrence;  // Combo13(1), (0), (2)
  QString driverKey;                // Text17
  QString timeZone;                 // Text18
  std::array<bool, 5> jamActions{}; // Check15(0..4)
  QString jamMinimum, jamMaximum;   // Combo14, Combo15
  int jamSensitivityOption = -1;    // Option2: 0 high, 1 medium, 2 low
  std::array<bool, 4> accelAxes{};  // Check16(0..3)
  std::array<int, 4> accelValueKind{};   // Combo16(0..3) list index (1..3 used)
  std::array<int, 4> accelComparison{};  // Combo17(0..3)
  std::array<QString, 4> accelThresholds;  // Text2(0..3)
  int accelOption = -1;             // Option8
  int tachoOption = -1;             // Option9
  QString tachoMultiplier;          // Text19
  int cylinderOption = -1;          // Option10, -1 none chosen
  QString tachoRpm;                 // Text3
  QString ignitionThreshold1, ignitionThreshold2;  // Text20, Text21
  // Block 2
  int websiteOption = -1;           // Option3: 1 enabled, 2 with commands
  QString webPort;                  // Combo7
  // Block 3, 4
  QString broadcastRate;            // Combo5
  QString host, page;               // Text5, Text4
  // Block 5
  QString smsLimit, phones;         // Combo6, Text7
  // Blocks 6, 7
  std::array<QString, 4> smsTexts;  // Text9(0..3)
  // Block 8
  std::array<QString, 7> sensorCounters;  // Text16(0..6)
  // Block 12
  std::array<QString, 3> access;    // Text8(0..2): APN, user, password
};

// How a block is shown: the link kind and the user's units.
struct ConfigBlockContext {
  int linkKind = 1;
  bool imperial = false;
  float lengthUnitFactor = 1.0f;
};

// Fills the view from one block (message 9 data). Returns the block number, or -1 for an
// empty block. For block 1, lastBlock becomes the number of the unit's last block; the
// serial number goes to serialNumber.
int Apply_Config_Block(QByteArrayView block, const ConfigBlockContext& context, ConsoleConfigView& view,
                       int& lastBlock, std::int32_t& serialNumber);

// The read on the console's link; fills console.ConsoleSerialNumber and ConsoleImei.
void Download_Configurations(TrackerConsoleHost& console, ConsoleConfigView& view);

// The version question on the cable, then the configuration read; the product caption in
// the status label. On a modem call or the server the model and firmware are known.
void Captura_Versao(TrackerConsoleHost& console, ConsoleConfigView& view, std::uint8_t sharedLinkKind);
