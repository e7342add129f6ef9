#pragma once
// The serial port chooser: up to twelve openable ports as option buttons in two rows of six,
// and a baud-rate list. It drives the host's serial control (MSCommObj) but holds no port
// open after SearchPorts.

#include <QWidget>
#include <array>
#include <cstdint>

class MSComm;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QRadioButton;

class CommPorts : public QWidget {
  Q_OBJECT
 public:
  explicit CommPorts(QWidget* parent = nullptr);

  MSComm* MSCommObj = nullptr;
  bool CommAutoDetect = false;
  std::uint8_t CommPort = 0;

  bool Enabled() const;
  void setEnabledState(bool on);
  bool BaudRateVisible() const { return baudVisible_; }
  void setBaudRateVisible(bool on);
  bool BaudRateEnabled() const;
  void setBaudRateEnabled(bool on);
  QString CommBaudRate() const { return baudText_; }
  void setCommBaudRate(const QString& text);

  bool SearchPorts();
  // True when no button was both enabled and selected, so nothing was opened.
  bool OpenPort();

  QGroupBox* Frame1 = nullptr;               // "Available Comm Ports"
  std::array<QRadioButton*, 12> Option1{};  // the openable ports found, the port number in "Tag"
  QComboBox* Combo1 = nullptr;               // the baud rate

 signals:
  void PortSelected(bool portChanged);
  void BaudRateChanged();

 private:
  void Option1_Click(int index);
  void Combo1_Click();
  void Arrange_Port_Buttons();
  bool Probe_Port(int port);
  void Select(int index);  // selects the button and opens its port
  QString Port_Settings() const { return baudText_.trimmed() + QStringLiteral(",N,8,1"); }

  bool baudVisible_ = true;
  QString baudText_ = QStringLiteral("9600");
  QGridLayout* grid_ = nullptr;
};
