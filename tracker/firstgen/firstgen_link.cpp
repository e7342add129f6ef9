#include "tracker/firstgen/firstgen_link.h"

#include "core/bytes.h"
#include "platform/serial.h"
#include "receivers/link_clock.h"
#include "receivers/serial_link.h"
#include "tracker/firstgen/firstgen_codec.h"

namespace {

void send(const QByteArray& line) {
  if (SerialDevice* port = Main_Serial()) port->Output(line);
}

enum class Answer { Ok, Error, None, Aborted };

// Up to four waits of a second for "OK" or "ERROR".
Answer fourWaits() {
  for (int i = 0; i < 4; ++i) {
    const QString r = Wait_Serial_Reply(1, QString());
    if (LinkAbortRequested) return Answer::Aborted;
    if (r == u"OK") return Answer::Ok;
    if (r == u"ERROR") return Answer::Error;
  }
  return Answer::None;
}

SmsResult aborted() {
  LinkAbortRequested = 0;
  return SmsResult::Aborted;
}

}  // namespace

SmsResult Send_Settings_SMS(const SettingsSms& r) {
  SerialReceiveMode = 2;
  const QString dial = Get_Dial_Number(r.phone);
  if (dial.size() < 2) return SmsResult::InvalidPhone;
  if (Has_Non_Digit_Characters(r.password)) return SmsResult::PasswordDigits;
  if (r.password.trimmed().size() != 6) return SmsResult::InvalidPassword;
  const std::optional<QString> text = r.gprs ? Build_GPRS_SMS_Text(r.password, r.apn, r.user, r.secret)
                                             : Build_Server_SMS_Text(r.password, r.serverAddress, r.port);
  if (!text) return SmsResult::BadText;

  if (r.modemSettings & 8) {
    send("AT+SMSSEND=\"" + dial.toLatin1() + "\",\"" + text->toLatin1() + "\"\r\n");
    const Answer a = fourWaits();
    if (a == Answer::Aborted) return aborted();
    return a == Answer::Ok ? SmsResult::Sent : SmsResult::NoReturn;
  }

  const std::optional<QString> to = Pdu_Destination(r.phone);
  if (!to) return SmsResult::BadText;
  const std::optional<QString> pdu = Build_SMS_PDU(*to, *text);
  if (!pdu) return SmsResult::BadText;

  send("AT+CMGF=0\r\n");
  switch (fourWaits()) {
    case Answer::Aborted: return aborted();
    case Answer::Error: return SmsResult::NotAble;
    case Answer::None: return SmsResult::NoReturn;
    case Answer::Ok: break;
  }
  send("AT+CSMS?\r\n");
  switch (fourWaits()) {
    case Answer::Aborted: return aborted();
    case Answer::None: return SmsResult::NoReturn;
    default: break;
  }
  send("AT+CSMS=0\r\n");
  if (fourWaits() == Answer::Aborted) return aborted();

  // The prompt has no line end: the raw bytes are searched for it.
  SerialRxBuffer.clear();
  SerialReplyReady = false;
  SerialReceiveMode = 10;
  send("AT+CMGS=" + QByteArray::number(Cmgs_Length(*pdu)) + "\r\n");
  LinkClock& clock = Link_Clock();
  const double start = clock.Now();
  while (!SerialRxBuffer.contains('>') && clock.Now() - start <= 2 && !LinkAbortRequested) clock.Pending_Events();
  if (LinkAbortRequested) {
    SerialReceiveMode = 2;
    return aborted();
  }
  SerialRxBuffer.clear();
  SerialFrameDone = true;
  SerialReceiveMode = 2;
  send(pdu->toLatin1() + '\x1A');

  // Sent only on "+CMGS:" and then OK; the echoed PDU is skipped.
  SmsSubmitReplies replies(*pdu);
  const double sent = clock.Now();
  while (replies.state() == SmsSubmitReplies::State::Waiting) {
    const double left = 5 - (clock.Now() - sent);
    if (left <= 0) break;
    const QString line = Wait_Serial_Reply(float(left), QString());
    if (LinkAbortRequested) return aborted();
    if (!line.isEmpty()) replies.Take_Line(line);
  }
  return replies.state() == SmsSubmitReplies::State::Sent ? SmsResult::Sent : SmsResult::NoReturn;
}
