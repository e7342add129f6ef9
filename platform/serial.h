#pragma once
// The serial control: a port by number with a settings text, one-byte reads, a count of
// waiting bytes, writes, and a receive event on the user-interface thread.
// Port N is the device named by key COM<N> of section [Ports] of the settings file, else
// /dev/ttyS<N-1>. Pseudo-terminals work; raising DTR on one fails and is no error.

#include <QByteArray>
#include <QSerialPort>
#include <QString>

// What the framers and link layers need of a port; tests put a fake in its place.
class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  virtual int InBufferCount() = 0;                    // bytes waiting
  virtual int Read_Byte() = 0;                        // next waiting byte, -1 when none
  virtual void Output(const QByteArray& bytes) = 0;
  virtual void Clear_Input() = 0;                     // InBufferCount = 0
  virtual void Clear_Output() = 0;                    // OutBufferCount = 0
  virtual bool Is_Open() const = 0;
};

// The device path of port number n (1..256); empty for other numbers.
QString Serial_Port_Device(int n);

// "9600,N,8,1": baud, parity (N, E, O, M, S), data bits, stop bits (1, 1.5, 2).
struct SerialSettings {
  qint32 baud = 9600;
  QSerialPort::Parity parity = QSerialPort::NoParity;
  QSerialPort::DataBits dataBits = QSerialPort::Data8;
  QSerialPort::StopBits stopBits = QSerialPort::OneStop;
  static bool Parse(const QString& text, SerialSettings& out);
};

class MSComm : public QSerialPort, public SerialDevice {
  Q_OBJECT
 public:
  explicit MSComm(QObject* parent = nullptr);

  int CommPort = 1;
  QString Settings = QStringLiteral("9600,N,8,1");
  int InputLen = 0;    // Input() returns at most this many bytes; 0 = all waiting
  int RThreshold = 1;  // 0: no receive events (the reader polls)
  bool DTREnable = true;

  // Opens CommPort with Settings (closing first when open) or closes; false with
  // Last_Error() when the port could not be opened or the settings are not valid.
  bool Set_Port_Open(bool wanted);
  bool PortOpen() const { return isOpen(); }
  QString Last_Error() const { return lastError_; }
  // Applies Settings to the open port.
  bool Apply_Settings();
  QByteArray Input();

  int InBufferCount() override;
  int Read_Byte() override;
  void Output(const QByteArray& bytes) override;
  void Clear_Input() override;
  void Clear_Output() override;
  bool Is_Open() const override { return isOpen(); }

 signals:
  void OnComm(int commEvent);  // 2 = characters received

 private:
  QString lastError_;
};
