#pragma once
// The protocol log "~com_log.log" of the per-user data folder: while ProtocolLogOn is set, the
// receiver links and framers write every packet and line to it.

#include <QString>
#include <QStringList>
#include <cstdint>

extern std::int16_t ProtocolLogOn;  // -1 while the log is open

// Creates the log anew (an existing one is overwritten, mode 0600) and switches logging on.
// False, with logging off, when the path is a symbolic link, not a regular file, or another
// user's; nothing is written through it.
bool Open_Protocol_Log();
// Switches logging off and closes the file.
void Close_Protocol_Log();
// One line, ended by CR LF, while the log is on; masked first (Mask_Protocol_Log).
void Write_Protocol_Log(const QString& line);
QString Protocol_Log_Path();

// While a link sends secrets (device passwords, credential texts) it arms a guard: every
// line written meanwhile, echoes of the modem included, shows each of its texts as
// asterisks, and with tones set the key of every tone command ("AT#VTS={*,2}"). Guards
// nest. The values of the credential commands (+CPIN, +WPIN, +PASSWORD, +GSET) are always
// masked.
class Protocol_Log_Secrets {
 public:
  explicit Protocol_Log_Secrets(QStringList texts, bool tones = false);
  ~Protocol_Log_Secrets();
  Protocol_Log_Secrets(const Protocol_Log_Secrets&) = delete;
  Protocol_Log_Secrets& operator=(const Protocol_Log_Secrets&) = delete;

 private:
  QStringList texts_;
  bool tones_;
};
QString Mask_Protocol_Log(const QString& line);

// Bytes as the log shows them: upper-case hexadecimal without leading zeros, each followed
// by a blank ("A 10 FF ").
QString Hex_Bytes(const QByteArray& bytes);
