#include "platform/serial.h"

#include "platform/app/registry.h"

QString Serial_Port_Device(int n) {
  if (n < 1 || n > 256) return {};
  const QString named = GetSetting(QStringLiteral("Quillorant"), QStringLiteral("Ports"),
                                   QStringLiteral("COM%1").arg(n)).trimmed();
  if (!named.isEmpty()) return named;
  return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

bool SerialSettings::Parse(const QString& text, SerialSettings& out) {
  const QStringList parts = text.split(QChar(','));
  if (parts.size() != 4) return false;
  SerialSettings s;
  bool ok = false;
  s.baud = parts[0].trimmed().toInt(&ok);
  if (!ok || s.baud <= 0) return false;
  const QString parity = parts[1].trimmed().toUpper();
  if (parity == QLatin1String("N")) s.parity = QSerialPort::NoParity;
  else if (parity == QLatin1String("E")) s.parity = QSerialPort::EvenParity;
  else if (parity == QLatin1String("O")) s.parity = QSerialPort::OddParity;
  else if (parity == QLatin1String("M")) s.parity = QSerialPort::MarkParity;
  else if (parity == QLatin1String("S")) s.parity = QSerialPort::SpaceParity;
  else return false;
  const int bits = parts[2].trimmed().toInt(&ok);
  if (!ok || bits < 5 || bits > 8) return false;
  s.dataBits = QSerialPort::DataBits(bits);
  const QString stop = parts[3].trimmed();
  if (stop == QLatin1String("1")) s.stopBits = QSerialPort::OneStop;
  else if (stop == QLatin1String("1.5")) s.stopBits = QSerialPort::OneAndHalfStop;
  else if (stop == QLatin1String("2")) s.stopBits = QSerialPort::TwoStop;
  else return false;
  out = s;
  return true;
}

MSComm::MSComm(QObject* parent) : QSerialPort(parent) {
  connect(this, &QSerialPort::readyRead, this, [this] {
    if (RThreshold > 0) emit OnComm(2);
  });
}

bool MSComm::Apply_Settings() {
  SerialSettings s;
  if (!SerialSettings::Parse(Settings, s)) {
    lastError_ = QStringLiteral("Invalid port settings: %1").arg(Settings);
    return false;
  }
  if (!isOpen()) return true;
  // A pseudo-terminal refuses some of these without harm; the port itself still works.
  setBaudRate(s.baud);
  setParity(s.parity);
  setDataBits(s.dataBits);
  setStopBits(s.stopBits);
  setFlowControl(QSerialPort::NoFlowControl);
  return true;
}

bool MSComm::Set_Port_Open(bool wanted) {
  lastError_.clear();
  if (isOpen()) close();
  if (!wanted) return true;
  SerialSettings s;
  if (!SerialSettings::Parse(Settings, s)) {
    lastError_ = QStringLiteral("Invalid port settings: %1").arg(Settings);
    return false;
  }
  const QString device = Serial_Port_Device(CommPort);
  if (device.isEmpty()) {
    lastError_ = QStringLiteral("Invalid port number %1").arg(CommPort);
    return false;
  }
  setPortName(device);
  setBaudRate(s.baud);
  setParity(s.parity);
  setDataBits(s.dataBits);
  setStopBits(s.stopBits);
  setFlowControl(QSerialPort::NoFlowControl);
  if (!open(QIODevice::ReadWrite)) {
    lastError_ = errorString();
    return false;
  }
  Apply_Settings();
  setDataTerminalReady(DTREnable);  // fails on a pseudo-terminal: no modem lines there
  clearError();
  return true;
}

QByteArray MSComm::Input() {
  if (!isOpen()) return {};
  return InputLen > 0 ? read(InputLen) : readAll();
}

int MSComm::InBufferCount() { return isOpen() ? int(std::min<qint64>(bytesAvailable(), 1 << 30)) : 0; }

int MSComm::Read_Byte() {
  if (!isOpen()) return -1;
  char c = 0;
  return read(&c, 1) == 1 ? int(static_cast<unsigned char>(c)) : -1;
}

void MSComm::Output(const QByteArray& bytes) {
  if (!isOpen() || bytes.isEmpty()) return;
  write(bytes);
  // Hand the bytes to the device now: the link layers wait for answers synchronously.
  // flush() only writes, so no receive event can run inside a framer from here.
  while (bytesToWrite() > 0 && flush()) {
  }
}

void MSComm::Clear_Input() {
  if (isOpen()) {
    clear(QSerialPort::Input);
    readAll();
  }
}

void MSComm::Clear_Output() {
  if (isOpen()) clear(QSerialPort::Output);
}
