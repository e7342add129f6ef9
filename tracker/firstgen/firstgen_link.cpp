#include "tracker/firstgen/firstgen_link.h"

#include <optional>

#include "core/bytes.h"
#include "navigation/navigation.h"
#include "receivers/protocol_log.h"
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
    const QString r = Wait_Serial_Reply(Main_Link(), 1, QString());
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
  Set_Link_Receive_Mode(0);
  const QString dial = Get_Dial_Number(r.phone);
  if (dial.size() < 2) return SmsResult::InvalidPhone;
  if (Has_Non_Digit_Characters(r.password)) return SmsResult::PasswordDigits;
  if (r.password.trimmed().size() != 6) return SmsResult::InvalidPassword;
  const std::optional<QString> text = r.gprs ? Build_GPRS_SMS_Text(r.password, r.apn, r.user, r.secret)
                                             : Build_Server_SMS_Text(r.password, r.serverAddress, r.port);
  if (!text) return SmsResult::BadText;
  // The text carries the device password (and for access settings the user's secret): the
  // log, modem echoes included, never shows them.
  const std::optional<QString> to = Pdu_Destination(r.phone);
  const std::optional<QString> pdu = to ? Build_SMS_PDU(*to, *text) : std::nullopt;
  const Protocol_Log_Secrets hidden({r.password.trimmed(), r.gprs ? r.secret : QString(), *text, pdu.value_or(QString())});

  if (r.modemSettings & 8) {
    send("AT+SMSSEND=\"" + dial.toLatin1() + "\",\"" + text->toLatin1() + "\"\r\n");
    const Answer a = fourWaits();
    if (a == Answer::Aborted) return aborted();
    return a == Answer::Ok ? SmsResult::Sent : SmsResult::NoReturn;
  }

  if (!to || !pdu) return SmsResult::BadText;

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
  Main_Link().SerialReplyReady = false;
  SerialReceiveMode = ReceiveMode::Drain;
  send("AT+CMGS=" + QByteArray::number(Cmgs_Length(*pdu)) + "\r\n");
  LinkClock& clock = Link_Clock();
  const double start = clock.Now();
  while (!SerialRxBuffer.contains('>') && clock.Now() - start <= 2 && !LinkAbortRequested) clock.Pending_Events();
  if (LinkAbortRequested) {
    Set_Link_Receive_Mode(0);
    return aborted();
  }
  SerialRxBuffer.clear();
  Main_Link().SerialFrameDone = true;
  Set_Link_Receive_Mode(0);
  send(pdu->toLatin1() + '\x1A');

  // Sent only on "+CMGS:" and then OK; the echoed PDU is skipped.
  SmsSubmitReplies replies(*pdu);
  const double sent = clock.Now();
  while (replies.state() == SmsSubmitReplies::State::Waiting) {
    const double left = 5 - (clock.Now() - sent);
    if (left <= 0) break;
    const QString line = Wait_Serial_Reply(Main_Link(), float(left), QString());
    if (LinkAbortRequested) return aborted();
    if (!line.isEmpty()) replies.Take_Line(line);
  }
  return replies.state() == SmsSubmitReplies::State::Sent ? SmsResult::Sent : SmsResult::NoReturn;
}

namespace {

void pauseFor(double seconds) {
  LinkClock& clock = Link_Clock();
  const double t = clock.Now();
  while (clock.Now() - t < seconds && !LinkAbortRequested) clock.Pending_Events();
}

bool answered(const QByteArray& command, float seconds, bool logged = true) {
  if (logged && ProtocolLogOn) Write_Protocol_Log(QStringLiteral("->") + QString::fromLatin1(command));
  send(command + "\r\n");
  return Wait_Serial_Reply(Main_Link(), seconds, QStringLiteral("OK")) == u"OK";
}

enum class Heard { Nothing, Answer, Accept, Busy, LineDropped };

// The latest report of the unit, or a reply telling the line is gone.
Heard listen(const QString& reply) {
  const QString up = reply.toUpper();
  if (up.contains(QStringLiteral("NO CARRIER")) || up.contains(QStringLiteral("BUSY")) ||
      up.contains(QStringLiteral("CERROR")))
    return Heard::LineDropped;
  switch (Find_Unit_Tones(SerialRxBuffer)) {
    case UnitTones::Accept: return Heard::Accept;
    case UnitTones::Answer: return Heard::Answer;
    case UnitTones::Busy: return Heard::Busy;
    case UnitTones::None: break;
  }
  return Heard::Nothing;
}

// Waits up to seconds for the unit (or the line) to say something.
Heard waitForUnit(double seconds) {
  LinkClock& clock = Link_Clock();
  const double start = clock.Now();
  while (clock.Now() - start <= seconds && !LinkAbortRequested) {
    clock.Pending_Events();
    QString reply;
    if (Main_Link().SerialReplyReady) {
      reply = QString::fromLatin1(SerialReply);
      Main_Link().SerialReplyReady = false;
    }
    const Heard h = listen(reply);
    if (h != Heard::Nothing) return h;
  }
  return Heard::Nothing;
}

}  // namespace

QByteArray Dtmf_Command(QChar tone) { return "AT#VTS={" + QString(tone).toLatin1() + ",2}\r"; }

void Set_Link_Receive_Mode(std::int16_t stage) {
  if (stage == 0) SerialReceiveMode = ReceiveMode::ModemLines;
}

void Send_DTMF_Digit(QChar tone) {
  if (LinkAbortRequested) return;
  send(Dtmf_Command(tone));
  Wait_Serial_Reply(Main_Link(), 3, QStringLiteral("OK"));
  pauseFor(0.2);
}

bool Prepare_Modem(const ToneCall& c, ToneResult& failure) {
  const auto fail = [&failure](ToneResult why) {
    failure = LinkAbortRequested ? (LinkAbortRequested = 0, ToneResult::Aborted) : why;
    return false;
  };
  if (c.modemSettings & 2)
    for (const char* command : {"AT", "ATH", "ATE1", "ATZ"})
      if (!answered(command, 3, command[2] != 0)) return fail(ToneResult::NoReturnModem);
  if ((c.modemSettings & 1) && !answered(c.initSentence.toLatin1(), 3)) return fail(ToneResult::NoReturnModem);
  if (!answered("AT+FCLASS=8", 2) && !answered("AT+FCLASS=8", 2)) return fail(ToneResult::NoDtmf);
  return true;
}

ToneResult Dial_Tone_Call(const ToneCall& c, const std::function<void(const QString&)>& status) {
  const auto say = [&status](const QString& t) {
    if (status) status(t);
  };
  Set_Link_Receive_Mode(0);
  const QString dial = Get_Dial_Number(c.phone);
  if (Has_Non_Digit_Characters(c.password)) return ToneResult::PasswordDigits;
  const QString password = c.password.trimmed();
  if (password.size() != 6) return ToneResult::InvalidPassword;
  if (dial.size() < 2) return ToneResult::InvalidPhone;
  const std::optional<QString> code = Build_Server_Tone_Code(c.serverAddress, c.port);
  if (!code) return ToneResult::BadAddress;

  ToneResult failure = ToneResult::NoReturnModem;
  if (!Prepare_Modem(c, failure)) return failure;

  // The call.
  pauseFor(1);
  send("ATD" + dial.toLatin1() + "\r\n");
  SerialRxBuffer.clear();
  LinkClock& clock = Link_Clock();
  const double dialled = clock.Now();
  bool connected = false;
  while (!connected && !LinkAbortRequested) {
    if (clock.Now() - dialled > 30) {
      Hang_Off_Modem();
      return ToneResult::NoReturnModem;
    }
    clock.Pending_Events();
    if (Main_Link().SerialReplyReady) {
      const QString up = QString::fromLatin1(SerialReply).toUpper();
      Main_Link().SerialReplyReady = false;
      ToneResult outcome = ToneResult::Accepted;
      if (up.contains(QStringLiteral("VCON"))) connected = true;
      if (up.contains(QStringLiteral("NO CARRIER"))) outcome = ToneResult::NoCarrier;
      if (up.contains(QStringLiteral("BUSY"))) outcome = ToneResult::Busy;
      if (up.contains(QStringLiteral("CERROR"))) outcome = ToneResult::ModemError;
      if (outcome != ToneResult::Accepted) {
        Hang_Off_Modem();
        return outcome;
      }
    }
    if (Find_Unit_Tones(SerialRxBuffer) == UnitTones::Answer) connected = true;
  }
  if (LinkAbortRequested) {
    LinkAbortRequested = 0;
    return ToneResult::Aborted;
  }

  // The password, three tries; its tones and their echoes stay out of the log.
  std::optional<Protocol_Log_Secrets> hidden;
  hidden.emplace(QStringList{password}, true);
  Main_Link().SerialReplyReady = false;
  pauseFor(1);
  Main_Link().SerialFrameDone = true;
  const double clockStart = clock.Now();
  bool accepted = false;
  for (int attempt = 0; attempt < 3 && !accepted; ++attempt) {
    for (int i = 0; i < 6; ++i) {
      if (LinkAbortRequested) return (LinkAbortRequested = 0, ToneResult::Aborted);
      say(QStringLiteral("\rPassword - %1").arg(i + 1));
      Send_DTMF_Digit(password[i]);
    }
    SerialRxBuffer.clear();
    const Heard h = waitForUnit(60 - (clock.Now() - clockStart));
    if (LinkAbortRequested) return (LinkAbortRequested = 0, ToneResult::Aborted);
    if (h == Heard::Accept) {
      accepted = true;
      break;
    }
    if (h == Heard::LineDropped || h == Heard::Nothing) {
      Hang_Off_Modem();
      return attempt == 2 ? ToneResult::GivenUp : ToneResult::NoReturnTracker;
    }
    pauseFor(1);
  }
  if (!accepted) {
    Hang_Off_Modem();
    return ToneResult::GivenUp;
  }
  hidden.reset();

  // "#65" and the code, three tries.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (LinkAbortRequested) return (LinkAbortRequested = 0, ToneResult::Aborted);
    for (QChar t : QStringLiteral("#65")) Send_DTMF_Digit(t);
    for (int i = 0; i < code->size(); ++i) {
      if (LinkAbortRequested) return (LinkAbortRequested = 0, ToneResult::Aborted);
      say(QStringLiteral("Password - OK\r\nSending Identification: %1").arg(i + 1));
      Send_DTMF_Digit((*code)[i]);
    }
    SerialRxBuffer.clear();
    const Heard h = waitForUnit(10);
    if (LinkAbortRequested) return (LinkAbortRequested = 0, ToneResult::Aborted);
    if (h == Heard::Accept) {
      Hang_Off_Modem();
      return ToneResult::Accepted;
    }
    if (h == Heard::LineDropped || h == Heard::Busy) break;
    if (h == Heard::Nothing)
      for (QChar t : QStringLiteral("###")) Send_DTMF_Digit(t);
  }
  Hang_Off_Modem();
  return ToneResult::NoReturnTracker;
}
