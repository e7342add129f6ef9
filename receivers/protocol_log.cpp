#include "receivers/protocol_log.h"

#include <QFile>

#include "core/platform_routines.h"
#include "platform/ansi.h"

std::int16_t ProtocolLogOn = 0;

namespace {
QFile& Log_File() {
  static QFile file;
  return file;
}
}  // namespace

QString Protocol_Log_Path() { return Program_Folder() + QStringLiteral("/~com_log.log"); }

bool Open_Protocol_Log() {
  QFile& f = Log_File();
  if (f.isOpen()) f.close();
  f.setFileName(Protocol_Log_Path());
  // A scratch record of the link, rewritten at every opening, not a data file.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    ProtocolLogOn = 0;
    return false;
  }
  ProtocolLogOn = -1;
  return true;
}

void Close_Protocol_Log() {
  ProtocolLogOn = 0;
  if (Log_File().isOpen()) Log_File().close();
}

void Write_Protocol_Log(const QString& line) {
  if (!ProtocolLogOn) return;
  QFile& f = Log_File();
  if (!f.isOpen()) return;
  f.write(ansi::fromUnicode(line) + "\r\n");
  f.flush();
}

QString Hex_Bytes(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size() * 3);
  for (char c : bytes) out += QString::number(static_cast<unsigned char>(c), 16).toUpper() + QChar(' ');
  return out;
}
