#pragma once
// The protocol log "~com_log.log" of the per-user data folder: while ProtocolLogOn is set, the
// receiver links and framers write every packet and line to it.

#include <QString>
#include <cstdint>

extern std::int16_t ProtocolLogOn;  // -1 while the log is open

// Creates the log anew (an existing one is overwritten, mode 0600) and switches logging on.
// False, with logging off, when the path is a symbolic link, not a regular file, or another
// user's; nothing is written through it.
bool Open_Protocol_Log();
// Switches logging off and closes the file.
void Close_Protocol_Log();
// One line, ended by CR LF, while the log is on.
void Write_Protocol_Log(const QString& line);
QString Protocol_Log_Path();

// Bytes as the log shows them: upper-case hexadecimal without leading zeros, each followed
// by a blank ("A 10 FF ").
QString Hex_Bytes(const QByteArray& bytes);
