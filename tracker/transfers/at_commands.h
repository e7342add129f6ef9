#pragma once
// The text command lines a tracker takes on the serial cable: "AT+", a keyword, optionally
// "=" and comma-separated arguments, CR LF. Each sender writes its line (or lines) to the
// main serial port, waits for the unit's "OK" and shows a status code in the console's
// status label, or "No Return / From Tracker!" on silence. The senders never look at the
// link kind and return nothing: the labels are their only answer.
//
// Text arguments go into the line as they are; a text holding a line break, another
// control character, a double quote (or, where it stands unquoted, a comma), a character
// outside Latin-1 or too many characters would change what the unit reads, so such a line
// is refused before anything is written and the console shows "Error".

#include <QString>
#include <array>
#include <cstdint>

// Whether a text may stand as an argument of a command line: at most maxLength characters,
// none of them a control character, a double quote or outside Latin-1; commas only when
// allowComma (quoted arguments and the comma-separated phone list).
bool Tracker_Line_Text_Ok(const QString& text, int maxLength, bool allowComma);

// The caption shown when the unit stays silent: "No Return", CR, "From Tracker!".
QString Tracker_No_Return_Text();

void Send_Accel_Calibration_AT_Command();
void Send_Accel_Config_AT_Command(std::int16_t flags, std::int16_t limit1, std::int16_t limit2, std::int16_t limit3,
                                  std::int16_t limit4);
void Send_ADC_Config_AT_Command(std::int16_t seconds1, std::int16_t seconds2);
void Send_Band_AT_Command(std::int16_t band);
void Send_Buzzer_AT_Command(std::int16_t n);
void Send_SIM_PIN_AT_Command(std::uint8_t mode, const QString& pin);
void Send_Debug_Mode_AT_Command(std::int16_t level);
void Send_External_Device_AT_Command(std::int16_t device);
void Send_General_Config_AT_Command(std::uint8_t flags, std::int16_t period, std::int16_t duration,
                                    std::int16_t shortForm, std::int16_t threshold1, std::int16_t threshold2);
void Send_Web_Method_AT_Command(std::int16_t method, std::int16_t points, std::int16_t recovery);
void Send_GPS_On_AT_Command();
void Send_GPRS_Settings_AT_Command(const QString& apn, const QString& user, const QString& password);
void Send_Web_Server_AT_Command(std::uint8_t mode, std::int16_t port, const QString& host, const QString& page);
void Send_Web_Port_AT_Command(std::int32_t port);
void Send_Hourmeter_AT_Command(std::int32_t seconds, std::int32_t count);
void Send_Jammer_Config_AT_Command(std::uint8_t flags, std::int16_t minimum, std::int16_t maximum,
                                   std::int16_t sensitivity);
void Send_Logger_Config_AT_Command(std::int16_t interval, std::int16_t second);
void Send_Logger_Mode_AT_Command(std::int16_t mode);
void Send_Memory_Erase_AT_Command();
void Send_Odometer_AT_Command(std::int32_t metres);
void Send_Password_AT_Command(const QString& password);
void Send_POI_Erase_AT_Command(std::int16_t reformat);
void Send_Relay_AT_Command(std::uint8_t relay, std::uint8_t state);
void Send_Reset_AT_Command();
void Send_Serial_Number_AT_Command(std::int32_t a, std::int32_t b);
void Send_RTN_Rate_AT_Command(std::int16_t rate);
// settings[1..8]; entry 0 is not used.
void Send_Sensor_Config_AT_Command(const std::array<std::uint8_t, 9>& settings);
void Send_Sensor_Counter_AT_Command(const std::array<std::int32_t, 7>& counts);
void Send_Shutdown_AT_Command(std::int16_t minutes);
void Send_SMS_Limit_AT_Command(std::int16_t limit);
void Send_SMS_Phone_AT_Command(const QString& numbers);
void Send_SMS_Text_AT_Command(std::int16_t slot, const QString& text);
void Send_Speed_Alarm_AT_Command(std::uint8_t flags, std::int16_t speed, std::uint8_t tolerance,
                                 std::uint8_t recurrence);
void Send_Tacho_Config_AT_Command(std::uint8_t active, std::int16_t multiplier, std::int32_t rpm);
void Send_Time_Difference_AT_Command(std::int16_t minutes);

// Writes one command line (CR LF added) to the main serial port and, while the protocol
// log is on, logs it with the secrets of the password, PIN and access lines masked.
// False when the port is closed.
bool Write_Tracker_AT_Line(const QString& line);
// The line as the protocol log shows it.
QString Tracker_AT_Log_Text(const QString& line);
