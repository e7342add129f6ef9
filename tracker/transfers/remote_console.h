#pragma once
// The remote tracker console: commands for the tracker that real-time navigation follows,
// routed at each click by the serial receive mode in force (data call, voice call, the
// tracker server, the cable), and for first-generation units the logger settings and the
// log download.

#include <QMap>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "tracker/protocol/link.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

enum class RemoteControl { Key, SafeStop, Reactivate, Status, GpsOn, Tools };

// What the console needs of the tracker server: the followed vehicle. The assembly installs
// the program's implementation once; tests install a fake.
// Remote_Console_Link() throws when nothing is installed.
class RemoteConsoleLink {
 public:
  virtual ~RemoteConsoleLink() = default;
  virtual std::int16_t Vehicle_Socket() = 0;     // the followed vehicle's on the server; 0 none
};
// Gives the one installed before, so that a test can put it back.
RemoteConsoleLink* Install_Remote_Console_Link(RemoteConsoleLink* link);
RemoteConsoleLink* Installed_Remote_Console_Link();
RemoteConsoleLink& Remote_Console_Link();
// The voice-call command waiting for the next DTMF packet (0 none).
extern std::int16_t PendingDtmfCommand;
// -1 while the remote console is loaded.
extern std::int16_t RemoteConsoleOpen;

// Runs a control of the console as the receive mode routes it; key is the remote key 1..8.
void Remote_Console_Command(RemoteControl control, int key, const std::function<void(const QString&)>& label);

// Minimum speed typed by the user as DialogText's two hex digits in knots; empty (and
// message 19) for a value that is not a number in 0..255.
QString Minimum_Speed_Code(const QString& typed, bool imperial, const QString& lengthUnit);

// The progress of the DTMF packet being assembled: the bar's maximum and value.
void Dtmf_Progress(int& maximum, int& value);

// The open console's DTMF progress bar follows the packet being assembled.
void Progress_Remote_Console();
// The open console's log download controls (Command3, Combo3, Check2(0..2)) enabled again.
void Enable_Console_Download_Controls();

class tracker_console : public QWidget, public RemoteConsoleStatus {
 public:
  explicit tracker_console(QWidget* parent = nullptr);
  ~tracker_console() override;
  void ProgressDTMF();
  void Set_Status_Text(const QString& text) override { setStatus(text); }

  QLabel* Label1 = nullptr;              // the status panel
  QProgressBar* ProgressBar1 = nullptr;  // the DTMF packet being assembled
  QPushButton* Command1 = nullptr;       // Send: the acquisition rate
  QPushButton* Command2 = nullptr;       // Send: the minimum speed
  QPushButton* Command3 = nullptr;       // Download: the tracklog from the unit's memory
  QPushButton* Command4 = nullptr;       // Abort the download
  QPushButton* Command5 = nullptr;       // Change...: the password
  QPushButton* Command6 = nullptr;       // Close: ends the link
  QPushButton* Command7 = nullptr;       // Clear Memory
  QPushButton* Command8 = nullptr;       // asks the unit's status
  QPushButton* Command9 = nullptr;       // Turn on GPS
  QPushButton* Command10 = nullptr;      // Tools
  std::array<QPushButton*, 2> Relay{};  // Safe Stop, Reactivate Vehicle
  QComboBox* Combo1 = nullptr;           // the acquisition rate
  QComboBox* Combo2 = nullptr;           // the minimum speed
  QComboBox* Combo3 = nullptr;           // how many points to download
  QComboBox* ImageCombo1 = nullptr;      // the key sent to the unit
  std::array<QCheckBox*, 3> Check2{};   // with the start, stop and turn-off points
  QCheckBox* Check1 = nullptr;           // unlocks the settings on the right
  QCheckBox* Check3 = nullptr;           // unlocks the keys and the relays
  bool dataLoggerLayout = false;

 protected:
  void keyPressEvent(class QKeyEvent* e) override;

 private:
  void setStatus(const QString& t);
  void Arrange_Console_Controls();
};
