#pragma once
// The settings SMS of a first-generation unit over the modem on the main serial port:
// through a tracker module's own command, or as a PDU with the GSM text-message commands.
// Waits run on the link clock, so the window's Abort works inside them.

#include <QString>
#include <cstdint>

struct SettingsSms {
  QString phone, password;
  bool gprs = false;  // message 30 (access settings) instead of 22 (server address)
  QString apn, user, secret;
  QString serverAddress;
  std::int32_t port = 0;
  std::int16_t modemSettings = 8;  // bit 3: a tracker module sends the SMS
};

enum class SmsResult {
  Sent,
  InvalidPhone,     // label "Invalid Phone Number!"
  PasswordDigits,   // message 118
  InvalidPassword,  // label "Invalid Password!"
  BadText,          // message 7: an address, number or text that cannot be sent
  NoReturn,         // label "No return from modem!"
  NotAble,          // message 128
  Aborted,          // label "Communication Aborted!"
};

SmsResult Send_Settings_SMS(const SettingsSms& request);
