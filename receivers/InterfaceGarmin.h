#pragma once
// The Garmin link window: the link (serial port or USB device), identification of the
// receiver, the direction and the data-kind buttons, abort, power off, the live start and
// the capability capture with its hidden manual-protocol mode.

#include <QDialog>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>

#include "receivers/garmin_device.h"
#include "receivers/garmin_ids.h"

class CommPorts;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

class InterfaceGarmin : public QDialog {
  Q_OBJECT
 public:
  explicit InterfaceGarmin(QWidget* owner = nullptr);
  ~InterfaceGarmin() override;

  // Protocol set of the receiver in use.
  std::int16_t ProductId = 0;
  float SoftwareVersion = 0;
  QString ModelName;
  std::int16_t LinkProtocol = 0;
  std::int16_t CommandProtocol = 0;
  std::int16_t WaypointType = 0;
  std::int16_t RouteType = 0;
  std::int16_t TrackType = 0;
  std::int16_t TrackHeaderType = 0;
  std::uint8_t NameLength = 6;
  UsbDeviceRecord DeviceCopy;
  GarminPacketIds PacketIds;
  GarminCommandIds CommandIds;

  bool UseUsb = false;
  bool SendMode = false;
  bool LowercaseNames = false;
  std::int16_t BlinkCount = 0;

  // Public methods of the window.
  bool Captura_Protocolo(bool& saveProtocol);
  void EnableInstructionTimer(bool enabled);
  void Form_Activate();

  // Identification.
  void List_USB_Devices();
  void Query_Garmin_Product();
  void Show_Garmin_Model();
  void Report_Garmin_IO_Error(const QString& text);

  // Handlers, by control.
  void Option2_Click(int index);
  void Combo1_Click();
  void CommPorts1_PortSelected(bool portChanged);
  void requestgps_Click();
  void sendgps_Click();
  void Command1_Click();   // live start
  void Command2_Click();   // routes
  void Command3_Click();   // tracks
  void Command4_Click();   // waypoints
  void Command5_Click();   // instructions
  void Command6_Click();   // all
  void Command8_Click();   // clock
  void Command9_Click();   // power off
  void Command10_Click();  // product id
  void Command11_Click();  // exit
  void Command12_Click();  // abort
  void Label5_DblClick();
  void Timer1_Timer();

  void Enable_Garmin_Controls(bool enabled);
  void Show_Garmin_Send_Counts();
  // The typed entry of the manual-protocol mode; false when it was ignored.
  bool Apply_Manual_Protocol(const QString& entry);

  std::array<QLabel*, 4> Label5{};  // the status: the unit and its state, the data counts, the port, the counts' heading
  QGroupBox* Frame4 = nullptr;  // holds the status labels
  QGroupBox* Frame5 = nullptr;  // "USB Devices"
  QGroupBox* Frame6 = nullptr;  // serial port or USB
  QGroupBox* Frame3 = nullptr;  // "Real-Time Navigation"
  CommPorts* CommPorts1 = nullptr;
  QComboBox* Combo1 = nullptr;  // the USB devices found
  std::array<QRadioButton*, 2> Option2{};  // Serial Port, USB
  QPushButton* requestgps = nullptr;
  QPushButton* sendgps = nullptr;
  QPushButton* Command1 = nullptr;   // Garmin PVT Data: starts live navigation
  QPushButton* Command2 = nullptr;   // Routes
  QPushButton* Command3 = nullptr;   // Tracklogs
  QPushButton* Command4 = nullptr;   // Waypoints
  QPushButton* Command5 = nullptr;   // Instructions...
  QPushButton* Command6 = nullptr;   // All
  QPushButton* Command8 = nullptr;   // Local Time: the unit's clock
  QPushButton* Command9 = nullptr;   // Power Off
  QPushButton* Command10 = nullptr;  // Product ID
  QPushButton* Command11 = nullptr;  // Exit
  QPushButton* Command12 = nullptr;  // Abort
  QCheckBox* Check1 = nullptr;  // Convert Text to Lowercase
  QCheckBox* Check2 = nullptr;  // Send Selected Data
  QCheckBox* Check3 = nullptr;  // Send Tracklogs as Active Log
  QLabel* Label1 = nullptr;  // beside the tracks' progress (ProgressBar3)
  QLabel* Label2 = nullptr;  // beside the routes' progress (ProgressBar2)
  QLabel* Label3 = nullptr;  // beside the waypoints' progress (ProgressBar4)
  QProgressBar* ProgressBar2 = nullptr;
  QProgressBar* ProgressBar3 = nullptr;
  QProgressBar* ProgressBar4 = nullptr;
  QTimer Timer1;

 protected:
  void reject() override;  // Esc presses Instructions
  // The window has no close box; where the window manager draws one anyway, it is Exit.
  void closeEvent(QCloseEvent* e) override;
  // Shown, the window is drawn on the screen before its first activation searches the ports,
  // which takes a while.
  void setVisible(bool visible) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  void Form_Unload();
  bool Request_Product(QByteArray& answer);  // serial product request; true with Product Data
  void Write_Capability_Report(bool withIds);
  void Load_Ids();
  void Send_Command(std::uint8_t command);
  bool activated_ = false;
  bool unloaded_ = false;
  bool exiting_ = false;  // Exit closes the window
};

// The report file of the capability capture.
QString Protocol_Report_Path();
