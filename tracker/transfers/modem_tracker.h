#pragma once
// The first-generation trackers followed over a modem call: short text commands on a data
// call, DTMF tones on a voice call, the log download with its block checks, and the text
// block of their information or status report.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "receivers/serial_link.h"

// The line of a data-call command (without CR LF); empty when the code has none or its
// parameter would break the line. parameter is DialogText (or the password for code 4).
QByteArray Console_Command_Line(std::uint8_t code, const QString& parameter);
// The two DTMF digits of a code on a voice call.
QByteArray Console_Command_Digits(std::uint8_t code);
// Points a size code stands for: "1".."9" 100 each, "A".."Z" 1000 each, else 100.
std::int32_t Modem_Log_Expected_Points(QChar sizeCode);


void Send_Console_Command(std::uint8_t code);
// options: bit 0 start points, bit 1 stop points, bit 2 turn-off points. The size code is
// the first character of DialogText. The live trail is committed first, and the live track
// numbered after the downloaded tracks.
void Download_Modem_Tracklog(std::uint8_t options);
// Tracks and waypoints from compact records, processed last received first. Returns the
// number of points kept.
std::int32_t Build_Modem_Log_Data(const std::vector<QByteArray>& records, std::uint8_t options);
void Show_Tracker_Info_Report(const QByteArray& reply);
// The report's text block, empty when the reply does not have its length.
QString Tracker_Info_Report_Text(const QByteArray& reply, ReceiveMode receiveMode);
