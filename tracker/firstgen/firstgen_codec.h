#pragma once
// What the first-generation window sends to a unit over a modem: the dial number, the
// tone code of the server, the settings messages 22 and 30 as hexadecimal text, the
// SMS-SUBMIT PDU carrying them, and the reading of the modem's answers.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// The phone field for dialling: "W"/"w" become ",", only digits, blanks and "," stay.
QString Get_Dial_Number(const QString& phone);

// The 18 digits of address (strict dotted IPv4) and port; nullopt when the address is not
// four numbers.
std::optional<QString> Build_Server_Tone_Code(const QString& address, std::int32_t port);
// The line of the manual instructions: "- #65 " and the code in groups of three.
QString Manual_Tone_Line(const QString& code);

// Message 22 (server address and port) and 30 (access point, user, password) as upper-case
// hex text, the six-character device password scrambled. nullopt: a password that is not six
// characters, an address that is not four numbers, or a text one SMS cannot carry.
std::optional<QString> Build_Server_SMS_Text(const QString& password, const QString& address, std::int32_t port);
std::optional<QString> Build_GPRS_SMS_Text(const QString& password, const QString& apn, const QString& user,
                                           const QString& secret);
// The most 7-bit characters one text message holds.
inline constexpr int kSmsSeptets = 160;

// The destination of a PDU: the phone field's digits, blanks dropped; nullopt when it holds
// anything else (or no digit).
std::optional<QString> Pdu_Destination(const QString& phone);
// SMS-SUBMIT without service centre; nullopt when text is longer than one message or holds
// characters outside 7-bit ASCII.
std::optional<QString> Build_SMS_PDU(const QString& destination, const QString& text);
// The length "AT+CMGS=" announces: the octets after the service-centre part.
int Cmgs_Length(const QString& pdu);

// The modem's answer lines after the PDU and Ctrl-Z. Sent only on "+CMGS:" and then "OK";
// "+CMS ERROR", "ERROR" or an "OK" without "+CMGS:" fail; the echoed PDU and the prompt are
// skipped.
class SmsSubmitReplies {
 public:
  enum class State { Waiting, Sent, Failed };
  explicit SmsSubmitReplies(QString pdu = {}) : pdu_(std::move(pdu)) {}
  State Take_Line(const QString& line);
  State state() const { return state_; }

 private:
  QString pdu_;
  bool reference_ = false;
  State state_ = State::Waiting;
};

// Tone reports of a voice-mode modem (DLE and a code) in the bytes gathered so far.
enum class UnitTones { None, Answer, Accept, Busy };
UnitTones Find_Unit_Tones(const QByteArray& received);
inline constexpr char kUnitAnswerTones[] = "\x10" "4" "\x10" "#";
inline constexpr char kUnitAcceptTones[] = "\x10*\x10*\x10*";
inline constexpr char kBusyTones[] = "\x10" "b" "\x10" "b";
