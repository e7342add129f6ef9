#pragma once
// The Brunton/Silva Multi-Navigator dialog: waypoints and routes both ways, tracklogs,
// events, the clock and the barometer from the receiver, deletes in the receiver; over the
// dialog's own serial port, in the receiver's binary mode after identification.

#include <QString>
#include <array>
#include <cstdint>

#include "receivers/brunton.h"
#include "receivers/receiver_dialog.h"

class CommPorts;
class MSComm;
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class SerialDevice;

class InterfaceBrunton : public SerialReceiverDialog {
 public:
  explicit InterfaceBrunton(QWidget* owner = nullptr);
  ~InterfaceBrunton() override;

  BruntonModel Model;
  bool SendDirection = false;
  bool ProperCaseNames = true;
  // Tests put a scripted port here; otherwise the link runs on MSComm1.
  SerialDevice* Link = nullptr;

  QProgressBar* ProgressBar2 = nullptr;  // routes
  QProgressBar* ProgressBar3 = nullptr;  // tracks
  QProgressBar* ProgressBar4 = nullptr;  // waypoints
  CommPorts* CommPorts1 = nullptr;       // the port and baud rate chooser
  QPushButton* Command2 = nullptr;       // Routes: transfers the routes
  QPushButton* Command3 = nullptr;       // Tracklogs: reads the tracklogs
  QPushButton* Command4 = nullptr;       // Waypoints: transfers the waypoints
  QPushButton* Command5 = nullptr;       // Local Time: reads the receiver's clock
  QPushButton* Command6 = nullptr;       // All: waypoints, events, tracklogs and routes
  QPushButton* Command7 = nullptr;       // Barometric Data: reads the barometer
  QPushButton* Command8 = nullptr;       // Events: reads the events
  QPushButton* Command10 = nullptr;      // Product ID: identifies the receiver
  QPushButton* Command11 = nullptr;      // Exit
  QPushButton* Command12 = nullptr;      // Abort
  QPushButton *requestgps = nullptr, *sendgps = nullptr;  // the direction: from or to the receiver
  std::array<QPushButton*, 3> Command1{};  // in Frame5: 1 deletes the waypoints, 2 the routes
  QGroupBox* Frame5 = nullptr;           // Delete
  QCheckBox* Check1 = nullptr;           // names read in proper case (ProperCaseNames)
  QCheckBox* Check2 = nullptr;           // sends only the selected data
  QCheckBox* Check3 = nullptr;           // tracklog altitudes from the barometer

  void Form_Activate() override;
  void Command10_Click();
  void Command1_Click(int index);
  void Command12_Click();
  void Command11_Click();
  void Set_Direction(bool send);
  void Label5_DblClick();
  void All();
  // Esc is Exit, so the receiver leaves its binary mode; nothing while an operation runs.
  void reject() override;

  void Show_Brunton_Link_Error(const QString& text);
  void Show_Brunton_Model();
  void Enable_Brunton_Controls(bool enabled);
  void Show_Brunton_Counts();

  bool Set_Brunton_Npp_Mode(bool enter);
  void Identify_Brunton_Receiver();
  void Transfer_Brunton_Waypoints();
  void Transfer_Brunton_Tracklogs();
  void Transfer_Brunton_Events();
  void Transfer_Brunton_Routes();
  bool Delete_Brunton_Waypoints();
  bool Delete_Brunton_Routes(bool check);
  void Request_Brunton_Time();
  void Read_Brunton_Barometer();

 protected:
  void Release_Port() override;
  void Status_Double_Click() override { Label5_DblClick(); }

 private:
  SerialDevice& port();
  bool portOpen();
  void clearBuffers();
  void send(int& command, QByteArray& data);
  void receive(int& command, QByteArray& data);
  // Request 43 with a sub-code; true when a status reply of at least `least` bytes came.
  bool request(int subcode, int least, QByteArray& reply);
  bool writeRecord(int command, const QByteArray& record);
  void uploadWaypoints();
  void downloadWaypoints();
  void uploadRoutes();
  void downloadRoutes();
  BruntonNotices notices_;
  bool countsShown_ = false;  // the selection box is offered checked the first time
  int silences_ = 0;  // packet reads that timed out
};

// Setting ("Default" section) of the protocol log's access code; "&&&;pelican" unless set.
QString Brunton_Log_Code();
