#pragma once
// The tracker server window: the server runs exactly while it is loaded. Hiding it keeps
// the server running; closing it (after a question while vehicles are connected) stops it.

#include <QDialog>
#include <QPointer>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>

#include "platform/upnp/port_mapper.h"
#include "tracker/firstgen/tracker_icon.h"
#include "tracker/server/tracker_server.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QIcon;

// Our port mapping is made again halfway through its lease, and soon again when the router did
// not answer.
inline constexpr std::int64_t kLeaseRenewTicks = kMappingLeaseSeconds / 2;
inline constexpr std::int64_t kLeaseRetryTicks = 60;

class tracker2_gprs : public QDialog {
 public:
  explicit tracker2_gprs(QWidget* owner = nullptr, PortMapperMaker makeMapper = Make_Upnp_Port_Mapper);
  ~tracker2_gprs() override;

  TrackerServer* Server() { return server_.get(); }
  // One server tick (the window's timer calls it every second).
  void Tick();
  // Brings the rows, the pending list, the frame log and the panels up to date, row by
  // row: only what changed since the last time is touched.
  void Refresh();
  // A Refresh once the events now waiting have run: a flood of changes costs one.
  void Schedule_Refresh();
  // The double click in the vehicle list: centre on the followed vehicle, follow the
  // vehicle while a live source runs, or show its live waypoint.
  void ListView1_DblClick();
  // Tools: the tracker console for the selected vehicle (the followed one when asked) over
  // its session; nothing for a vehicle without a connection.
  void Open_Tool_Window(bool followed = false);
  // One line of the frame log, in front of the box's text while it is shown.
  void Log_Frame(std::int32_t socket, std::uint8_t id, int size);
  std::int64_t LoggedFrameCount = 0;
  class QPlainTextEdit* txtReceber = nullptr;  // the frame log, hidden until Command11
  QPushButton* Command11 = nullptr;             // "Packages": shows or hides the frame log
  bool AskBeforeClosing = true;

  QTreeWidget* ListView1 = nullptr;  // the connected vehicles: name, model, serial, address, port
  class QCheckBox* Check1 = nullptr;  // unlocks the Change Port field
  class QCheckBox* Check2 = nullptr;  // "Hide window when connected"
  class QCheckBox* Check4 = nullptr;  // "Delete disconnected vehicles"
  QPushButton* Command9 = nullptr;    // "Default": puts the default port in the Change Port field
  QLabel* PendingLabel = nullptr;
  QListWidget* PendingList = nullptr;
  QLabel* StatusPanel[4] = {};
  QPushButton* Command2 = nullptr;   // "Hide"
  QPushButton* Command6 = nullptr;   // "Close"
  QPushButton* Command3 = nullptr;   // "Garmin": the FMI terminal window
  QPushButton* Command5 = nullptr;   // "Tools": the tracker console of the selected vehicle
  QPushButton* Command7 = nullptr;   // "RTN": follows the selected vehicle
  QPushButton* Command14 = nullptr;  // "Disconnect": ends the selected vehicle's connection
  QPushButton *BindButton = nullptr, *DismissButton = nullptr;
  QComboBox* Combo1 = nullptr;  // the units' broadcast rate
  QComboBox* Combo2 = nullptr;  // the screen refresh rate

  // Reaching the server from outside.
  void Get_Valid_IP();
  QString Get_External_IP();
  QString Test_TCP_Port();
  void Enable_Link_Buttons(bool enabled);
  // The port of the Change Port field becomes GprsPort and the window closes.
  void Apply_Port();
  // Waits for the mapping attempts started at load (tests).
  void Wait_For_Port_Mapping();
  // A message 75 reached the server.
  void takePortTestAnswer(const QByteArray& data);
  class QTimer* Clock() { return timer_; }
  std::int16_t WebRequestCountdown = 0;
  int RequestTag = -1;  // 0 external address, 1 port test, -1 none
  QComboBox* Combo3 = nullptr;         // the server's address, as the units are to reach it
  class QCheckBox* Check3 = nullptr;   // "Capture External IP on Startup"
  class QLineEdit* Text1 = nullptr;    // the Change Port field
  QPushButton* Command10 = nullptr;    // "Capture External IP"
  QPushButton* Command15 = nullptr;    // "Test": whether the port is reachable from outside
  QPushButton* Command12 = nullptr;    // "Apply": the Change Port field becomes the port
  QPushButton *TonesButton = nullptr, *SmsButton = nullptr;
  QLabel* MappingNote = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override { hide(); }  // Esc hides

 private:
  std::int16_t Selected_Vehicle() const;
  // Adds, updates or removes the row of key; true when it was added.
  bool Show_Vehicle_In_List(std::int16_t key);
  const QIcon& symbolIcon(int code);
  void fillPendingList();
  std::unordered_map<std::int16_t, QTreeWidgetItem*> rowItems_;
  std::unordered_map<int, QIcon> icons_;
  QString logText_;
  bool logDirty_ = false;
  bool refreshQueued_ = false;
  int appliedPort_ = 0;  // the port Apply chose, taken only when the window really closes
  void bindPending();
  void buildAddressRow(class QVBoxLayout* top);
  void setServerAddress(const QString& address);
  void webRequestTick();
  void endWebRequest();
  void takeReply();
  void releasePortMapping();
  void startPortMapping();
  void leaseTick();  // renews our mapping halfway through its lease
  class QNetworkAccessManager* web_ = nullptr;
  QPointer<class QNetworkReply> reply_;
  std::optional<QByteArray> portTestAnswer_;
  PortMapperMaker makeMapper_;
  std::thread mapping_;
  std::atomic<bool> mappingBusy_{false};
  std::int64_t leaseTicks_ = 0;  // ticks since our mapping was last made
  QString localAddress_;
  std::uint16_t mappedPort_ = 0;
  std::unique_ptr<TrackerServer> server_;
  QTimer* timer_ = nullptr;
};

// The register dialog for an unknown unit: the user adds a vehicle with its serial, or
// binds the serial to a registered vehicle after a confirmation naming serial and address.
// Closing it any other way rejects the unit. The result is the vehicle's key, 0 rejected.
class tracker2_vehicles : public QDialog {
 public:
  tracker2_vehicles(std::uint32_t serial, const QString& address, QWidget* owner = nullptr,
                    IconPicker picker = Waypoint_Dialog_Icon_Picker());
  std::int16_t ResultKey = 0;
  // The icon button: the new vehicle's icon, chosen in the waypoint dialog.
  void Command8_Click();
  QPushButton* Command8 = nullptr;  // the new vehicle's icon
  std::int16_t Command8Icon = kDefaultVehicleIcon;
  // Binds the serial to the vehicle of the list row (0-based), without asking.
  bool Bind_Row(int row);
  bool Add_Vehicle();

  QTreeWidget* ListView1 = nullptr;   // the registered vehicles: name, phone, serial
  class QLineEdit* Text0 = nullptr;   // the new vehicle's name
  class QLineEdit* Text1 = nullptr;   // its phone number
  class QLineEdit* Text2 = nullptr;   // its password
  QLabel* Label5 = nullptr;           // the unit's serial

 private:
  std::uint32_t serial_;
  QString address_;
  IconPicker picker_;
  std::vector<VehicleRecord> records_;
};

// The window while it is loaded, else nullptr.
tracker2_gprs* Tracker_Server_Window();
// Opens (or shows) the window; installed as the main window's "GPRS Console".
void Show_Tracker_Server_Window(QWidget* owner);
