#pragma once
// The MLR receiver dialog: waypoints both ways, routes both ways and tracklogs from the
// receiver, over the dialog's own serial port at 4800 baud.

#include <QString>
#include <array>
#include <cstdint>

#include "receivers/receiver_dialog.h"

class CommPorts;
class MSComm;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

class InterfaceMlr : public SerialReceiverDialog {
 public:
  explicit InterfaceMlr(QWidget* owner = nullptr);
  ~InterfaceMlr() override;

  bool SendMode = false;
  std::uint8_t NameWidth = 6;
  bool ConvertTextCase = false;
  std::int16_t ModelKnown = 0;
  float ModelVersion = 0;
  QString ModelName;

  QProgressBar* ProgressBar2 = nullptr;  // routes
  QProgressBar* ProgressBar3 = nullptr;  // tracks
  QProgressBar* ProgressBar4 = nullptr;  // waypoints
  CommPorts* CommPorts1 = nullptr;       // the port chooser
  QPushButton* Command2 = nullptr;       // Routes: transfers the routes
  QPushButton* Command3 = nullptr;       // Tracklogs: reads the tracklogs
  QPushButton* Command4 = nullptr;       // Waypoints: transfers the waypoints
  QPushButton* Command6 = nullptr;       // All: waypoints, routes and (reading) tracklogs
  QPushButton* Command11 = nullptr;      // Exit
  QPushButton* Command12 = nullptr;      // Abort
  QPushButton *requestgps = nullptr, *sendgps = nullptr;  // the direction: from or to the receiver
  QCheckBox* Check1 = nullptr;           // names read in proper case (ConvertTextCase)
  QCheckBox* Check2 = nullptr;           // sends only the selected data

  void Form_Activate() override;
  void Show_Mlr_Product();
  void Show_Mlr_Model();
  void Enable_Mlr_Controls(bool enabled);
  void Show_Mlr_Counts();
  void Set_Send_Mode(bool send);
  void Abort();
  // The hidden service mode: the protocol log and ten-character names.
  void Service_Mode();

  // The transfers.
  void Transfer_Mlr_Waypoints();
  void Transfer_Mlr_Routes();
  void track();
  void All();

 protected:
  void Release_Port() override { Close_Port(); }
  void Status_Double_Click() override { Service_Mode(); }

 private:
  void pace(QString text);
  QString receive();
  void uploadWaypoints();
  void downloadWaypoints();
  void uploadRoutes();
  void downloadRoutes();
  bool countsShown_ = false;  // the selection box is offered checked the first time
};

// Setting ("Default" section) of the service access code; "&&&;owl" unless set.
QString Mlr_Service_Code();
