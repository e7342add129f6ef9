#pragma once
// Builders of the frames the program sends to a tracker: one routine per command, which
// lays the values out little-endian as the frame's data and sends it. Each takes first the
// socket index (0 the main serial port, else a vehicle's socket on the tracker server) and
// answers the Boolean of the send. No builder makes more than 251 data bytes: a text too
// long for its message is cut where the message allows it, else the command is refused
// (False, nothing sent).

#include <QString>
#include <array>
#include <cstdint>

struct TrackerConsoleHost;

bool Send_Keep_Alive_Packet(std::int32_t socket);
// Message 1 with the one data byte; 3 is the acknowledgement of real-time reports.
bool Send_Realtime_Ack_Packet(std::int32_t socket, std::uint8_t data = 3);
bool Send_Report_Interval_Packet(std::int32_t socket);  // GprsBroadcastRate
bool Send_Disconnect_Packet(std::int32_t socket);
bool Send_Debug_Mode_Packet(std::int32_t socket, std::int32_t level);
bool Send_Serial_Number_Packet(std::int32_t socket, std::int32_t first, std::int32_t second);
// Count of last points (0: by the dates), start and end in seconds from 2004-01-01 00:00
// local time; the unit gets the negated UtcOffsetMinutes to read them.
bool Send_Log_Request_Packet(std::int32_t socket, std::int32_t count, std::int32_t start, std::int32_t end);
bool Send_POI_Request_Packet(std::int32_t socket);
bool Send_PND_Info_Request_Packet(std::int32_t socket);
bool Send_Plain_Command_Packet(std::int32_t socket, std::int32_t id);
// Remote keys 1 to 8 are the relay commands 66 to 73; any other key sends nothing.
bool Send_Relay_Key_Packet(std::int32_t socket, std::int32_t key);
bool Send_Logger_Config_Packet(std::int32_t socket, std::int32_t first, std::int32_t second);
bool Send_Web_Port_Packet(std::int32_t socket, std::int32_t port);
bool Send_RTN_Rate_Packet(std::int32_t socket, std::int32_t rate);
bool Send_Band_Packet(std::int32_t socket, std::int32_t band);
bool Send_Shutdown_Packet(std::int32_t socket, std::int32_t value);
bool Send_Time_Difference_Packet(std::int32_t socket, std::int32_t value);
bool Send_Odometer_Packet(std::int32_t socket, std::int32_t value);
bool Send_Hourmeter_Packet(std::int32_t socket, std::int32_t first, std::int32_t second);
bool Send_Sensor_Counter_Packet(std::int32_t socket, const std::array<std::int32_t, 7>& counters);
bool Send_External_Device_Packet(std::int32_t socket, std::int32_t device);
// The first half (part = 0): mode (bit 7 chooses the second server), port and host; the
// second half (part = 1): the page.
// A host above 247 or a page above 250 bytes, or a part other than 0 and 1, sends nothing.
bool Send_Web_Server_Packet(std::int32_t socket, std::int32_t part, std::int32_t mode, std::int32_t port,
                            const QString& host, const QString& page);
bool Send_SMS_Phone_Packet(std::int32_t socket, const QString& phone);           // cut to 250
bool Send_SMS_Text_Packet(std::int32_t socket, std::int32_t slot, const QString& text);  // cut to 120
bool Send_SMS_Limit_Packet(std::int32_t socket, std::int32_t value);
// Elements 1 to 8 (element 0 unused).
bool Send_Sensor_Config_Packet(std::int32_t socket, const std::array<std::int32_t, 9>& settings);
bool Send_General_Config_Packet(std::int32_t socket, std::int32_t flags, std::int32_t a, std::int32_t b,
                                std::int32_t c, std::int32_t d);
bool Send_Web_Method_Packet(std::int32_t socket, std::int32_t method, std::int32_t points, std::int32_t recovery);
bool Send_ADC_Config_Packet(std::int32_t socket, std::int32_t first, std::int32_t second);
bool Send_Speed_Alarm_Packet(std::int32_t socket, std::int32_t first, std::int32_t second, std::int32_t third,
                             std::int32_t fourth);
bool Send_Config_Block_Request_Packet(std::int32_t socket, std::int32_t selector);
// The password has exactly six characters; any other length sends nothing.
bool Send_Password_Packet(std::int32_t socket, const QString& password);
bool Send_Login_Packet(std::int32_t socket, const QString& password);
// APN, user and password together at most 248 bytes, else nothing is sent.
bool Send_GPRS_Settings_Packet(std::int32_t socket, const QString& apn, const QString& user, const QString& password);
// Always on the serial port. An address that is not four numbers 0..255 is sent as 0.0.0.0.
bool Send_Login_Server_Packet(const QString& password, const QString& address, std::int32_t port);
bool Send_Jammer_Config_Packet(std::int32_t socket, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
bool Send_Tacho_Config_Packet(std::int32_t socket, std::int32_t mode, std::int32_t second, std::int32_t third);
bool Send_Accel_Config_Packet(std::int32_t socket, const std::array<std::int32_t, 5>& values);
bool Send_Accel_Calibration_Packet(std::int32_t socket);

// End frames of the transfers, complete with their check, sent by the console's link kind.
bool Send_Transfer_End_Packet(const TrackerConsoleHost& console);
// Sent on the serial cable only; on a modem call or the server nothing goes out (False).
bool Send_Config_End_Packet(const TrackerConsoleHost& console);
bool Send_POI_Upload_End_Packet(const TrackerConsoleHost& console, std::uint16_t value);
bool Send_Firmware_End_Packet(const TrackerConsoleHost& console, std::uint16_t blocks, std::uint8_t xorByte,
                              std::uint32_t crc);

// The fixed password scramble the units share: the first byte XOR the key, each further
// byte XOR the byte before it as already scrambled. An encoding, not a protection.
void Scramble_Tracker_Password(std::array<std::uint8_t, 6>& bytes, std::uint8_t key);
void Unscramble_Tracker_Password(std::array<std::uint8_t, 6>& bytes, std::uint8_t key);
