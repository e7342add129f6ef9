#pragma once
// The NMEA 0183 start window: opens the main serial port on the chosen port, waits up to
// 10 s for the receiver to talk and starts real-time navigation on its sentences.

#include <QDialog>

class CommPorts;
class QLabel;
class QPushButton;

class InterfaceNmea : public QDialog {
  Q_OBJECT
 public:
  explicit InterfaceNmea(QWidget* owner = nullptr);
  ~InterfaceNmea() override;

  QLabel* Label5 = nullptr;  // the status panel
  QLabel* Label2 = nullptr;  // the warning that the receiver's datum must be the program's
  CommPorts* CommPorts1 = nullptr;  // the port chooser
  QPushButton* Command1 = nullptr;  // Start
  QPushButton* Command2 = nullptr;  // Abort
  QPushButton* Command3 = nullptr;  // Exit

  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  // The protocol-log switch behind a double click on the status, with the typed code.
  void Switch_Protocol_Log(const QString& answer);
  // True once navigation was started from this window.
  bool Started() const { return started_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Form_Activate();
  void Form_Unload();
  void Start_NMEA_Navigation();
  void Status(const QString& text);

  bool activated_ = false;
  bool unloaded_ = false;
  bool started_ = false;
};

// The access code of the protocol-log switch, from the settings.
QString Protocol_Log_Code();

// The NMEA window, raised when already open.
void Show_InterfaceNmea();
