#pragma once
// The settings SMS of a first-generation unit over the modem on the main serial port:
// through a tracker module's own command, or as a PDU with the GSM text-message commands.
// Waits run on the link clock, so the window's Abort works inside them.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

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

// The tone call: the modem in voice mode calls the unit, plays its password and then "#65"
// with the server's tone code. status gets the progress texts of the window's label.
struct ToneCall {
  QString phone, password;
  QString serverAddress;
  std::int32_t port = 0;
  std::int16_t modemSettings = 8;  // bit 0: init sentence, bit 1: test series
  QString initSentence;
};

enum class ToneResult {
  Accepted,         // "Identification Received!"
  PasswordDigits,   // message 118
  InvalidPassword,  // label "Invalid Password!"
  InvalidPhone,     // label "Invalid Phone Number!"
  BadAddress,       // message 7: the server address is not four numbers
  NoDtmf,           // message 117, then "No return from modem!"
  NoReturnModem,    // "No return from modem!"
  NoCarrier,        // "No Carrier!"
  Busy,             // "Busy phone line!"
  ModemError,       // "Error communicating with modem!"
  NoReturnTracker,  // "No Return" "From Tracker!"
  GivenUp,          // the password was refused three times: dropped without a message
  Aborted,          // "Communication Aborted!"
};

ToneResult Dial_Tone_Call(const ToneCall& call, const std::function<void(const QString&)>& status = {});
// What the modem is asked to play for one tone.
QByteArray Dtmf_Command(QChar tone);
// Readies the modem for the tone call (the reset commands by the settings, the init sentence,
// voice mode); false with the failure (NoReturnModem, NoDtmf or Aborted) when one is not answered.
bool Prepare_Modem(const ToneCall& call, ToneResult& failure);
// Plays one tone ("0".."9", "*", "#") and waits for the modem; nothing after an abort.
void Send_DTMF_Digit(QChar tone);
// Stage 0 readies the main serial port for modem lines.
void Set_Link_Receive_Mode(std::int16_t stage);
