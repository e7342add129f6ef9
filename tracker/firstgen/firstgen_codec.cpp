#include "tracker/firstgen/firstgen_codec.h"

#include <array>
#include <vector>

#include "core/bytes.h"
#include "core/variables.h"
#include "platform/upnp/ipv4.h"
#include "tracker/protocol/messages.h"

namespace {

QString hexText(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

QString hh(int value) { return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QChar(u'0')).toUpper(); }

std::optional<QByteArray> scrambledPassword(const QString& password) {
  const QString p = password.trimmed();
  if (p.size() != 6) return std::nullopt;
  std::array<std::uint8_t, 6> b{};
  for (int i = 0; i < 6; ++i) {
    if (p[i].unicode() > 0xFF) return std::nullopt;
    b[size_t(i)] = static_cast<std::uint8_t>(p[i].unicode());
  }
  Scramble_Tracker_Password(b, TrackerPasswordKey);
  return QByteArray(reinterpret_cast<const char*>(b.data()), 6);
}

// 10 03, id, length, data, then the XOR of id to the last data byte.
std::optional<QString> frameText(std::uint8_t id, const QByteArray& data) {
  if (data.size() > 255) return std::nullopt;
  QByteArray f;
  f.append('\x10').append('\x03').append(static_cast<char>(id)).append(static_cast<char>(data.size())).append(data);
  std::uint8_t x = 0;
  for (qsizetype i = 2; i < f.size(); ++i) x ^= static_cast<std::uint8_t>(f[i]);
  f.append(static_cast<char>(x));
  const QString text = hexText(f);
  if (text.size() > kSmsSeptets) return std::nullopt;
  return text;
}

QString withoutQuotes(const QString& s) { return QString(s).remove(u'"'); }

}  // namespace

QString Get_Dial_Number(const QString& phone) {
  QString out;
  for (QChar c : phone) {
    if (c == u'W' || c == u'w') c = u',';
    if ((c >= u'0' && c <= u'9') || c == u' ' || c == u',') out += c;
  }
  return out;
}

std::optional<QString> Build_Server_Tone_Code(const QString& address, std::int32_t port) {
  const std::optional<std::uint32_t> ip = Parse_Strict_IPv4(address);
  if (!ip || port < 0 || port > 65535) return std::nullopt;
  QString code;
  for (int shift = 24; shift >= 0; shift -= 8) code += QStringLiteral("%1").arg((*ip >> shift) & 0xFF, 3, 10, QChar(u'0'));
  code += QStringLiteral("%1").arg(port, 5, 10, QChar(u'0'));
  int check = 0;
  for (QChar c : code) check ^= c.unicode() - u'0';
  if (check > 9) check -= 10;
  return code + QString::number(check);
}

QString Manual_Tone_Line(const QString& code) {
  QString line = QStringLiteral("- #65 ");
  for (qsizetype i = 0; i < code.size(); i += 3) line += code.mid(i, 3) + u' ';
  return line;
}

std::optional<QString> Build_Server_SMS_Text(const QString& password, const QString& address, std::int32_t port) {
  const std::optional<QByteArray> pw = scrambledPassword(password);
  const std::optional<std::uint32_t> ip = Parse_Strict_IPv4(address);
  if (!pw || !ip || port < 0 || port > 65535) return std::nullopt;
  QByteArray data = *pw;
  for (int i = 0; i < 4; ++i) data.append(static_cast<char>((*ip >> (8 * i)) & 0xFF));
  data.append(static_cast<char>(port & 0xFF)).append(static_cast<char>((port >> 8) & 0xFF));
  return frameText(22, data);
}

std::optional<QString> Build_GPRS_SMS_Text(const QString& password, const QString& apn, const QString& user,
                                           const QString& secret) {
  const std::optional<QByteArray> pw = scrambledPassword(password);
  if (!pw) return std::nullopt;
  QByteArray parts[3];
  const QString texts[3] = {withoutQuotes(apn), withoutQuotes(user), withoutQuotes(secret)};
  QByteArray data = *pw;
  for (int i = 0; i < 3; ++i) {
    for (QChar c : texts[i]) {
      if (c.unicode() > 0xFF) return std::nullopt;
      parts[i].append(static_cast<char>(c.unicode()));
    }
    if (parts[i].size() > 255) return std::nullopt;
    data.append(static_cast<char>(parts[i].size()));
  }
  for (const QByteArray& p : parts) data.append(p);
  return frameText(30, data);
}

std::optional<QString> Pdu_Destination(const QString& phone) {
  QString digits;
  for (QChar c : phone.trimmed()) {
    if (c == u' ') continue;
    if (c < u'0' || c > u'9') return std::nullopt;
    digits += c;
  }
  if (digits.isEmpty() || digits.size() > 20) return std::nullopt;
  return digits;
}

std::optional<QString> Build_SMS_PDU(const QString& destination, const QString& text) {
  if (text.size() > kSmsSeptets || destination.isEmpty() || destination.size() > 20) return std::nullopt;
  QString pdu = QStringLiteral("001100") + hh(int(destination.size())) + QStringLiteral("81");
  QString number = destination;
  if (number.size() % 2) number += u'F';
  for (qsizetype i = 0; i + 1 < number.size(); i += 2) pdu += QString(number[i + 1]) + number[i];
  pdu += QStringLiteral("000000") + hh(int(text.size()));
  std::vector<std::uint8_t> bytes;
  for (QChar c : text) {
    if (c.unicode() > 0x7F) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(c.unicode()));
  }
  const int octets = Pack_7Bit_Text(bytes);
  for (int i = 0; i < octets; ++i) pdu += hh(bytes[size_t(i)]);
  return pdu;
}

int Cmgs_Length(const QString& pdu) { return int(pdu.size() / 2) - 1; }

SmsSubmitReplies::State SmsSubmitReplies::Take_Line(const QString& raw) {
  if (state_ != State::Waiting) return state_;
  QString line = raw.trimmed();
  if (line.startsWith(u'>')) line = line.mid(1).trimmed();
  if (line.isEmpty() || (!pdu_.isEmpty() && line == pdu_) || line.startsWith(QStringLiteral("AT"), Qt::CaseInsensitive))
    return state_;
  if (line.startsWith(QStringLiteral("+CMGS:"))) {
    reference_ = true;
  } else if (line == u"OK") {
    state_ = reference_ ? State::Sent : State::Failed;
  } else if (line.startsWith(QStringLiteral("+CMS ERROR")) || line == u"ERROR") {
    state_ = State::Failed;
  }
  return state_;
}

UnitTones Find_Unit_Tones(const QByteArray& received) {
  // The latest report counts: a unit may answer anew after a refused code.
  const qsizetype answer = received.lastIndexOf(kUnitAnswerTones);
  const qsizetype accept = received.lastIndexOf(kUnitAcceptTones);
  const qsizetype busy = received.lastIndexOf(kBusyTones);
  const qsizetype last = std::max({answer, accept, busy});
  if (last < 0) return UnitTones::None;
  if (last == busy) return UnitTones::Busy;
  if (last == accept) return UnitTones::Accept;
  return UnitTones::Answer;
}
