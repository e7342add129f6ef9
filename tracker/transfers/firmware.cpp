#include "tracker/transfers/firmware.h"

#include <QFile>
#include <QFileInfo>

#include "core/bytes.h"
#include "core/program_state.h"
#include "core/live_state.h"
#include "platform/vb.h"
#include "lang/messages.h"
#include "platform/app/dialogs.h"
#include "receivers/link_clock.h"
#include "receivers/serial_link.h"
#include "tracker/protocol/frame.h"
#include "tracker/protocol/messages.h"
#include "tracker/protocol/status.h"
#include "tracker/transfers/at_commands.h"
#include "tracker/transfers/transfer_state.h"

namespace {

QString Tx(int n) { return Tracker_UIText(n); }
constexpr char kMagic[] = "DAZEVUDO";

}  // namespace

bool Read_Firmware_Image(const QByteArray& file, bool binName, FirmwareImage& out, QString& problem) {
  out = FirmwareImage{};
  if (file.isEmpty()) {
    problem = QStringLiteral("empty file");
    return false;
  }
  if (!binName) {
    out.image = file;
    return true;
  }
  if (file.size() <= kFirmwareHeaderSize || !file.startsWith(kMagic)) {
    problem = Tx(1082);
    return false;
  }
  const int further = std::uint8_t(file[10]);
  if (further > 7) {
    problem = Tx(1082);
    return false;
  }
  out.hasHeader = true;
  out.model = std::uint8_t(file[8]);
  out.version = std::uint8_t(file[9]);
  out.models.push_back(out.model);
  for (int i = 0; i < further; ++i) out.models.push_back(std::uint8_t(file[11 + i]));
  const char* key = file.constData() + 18;
  out.image = file.mid(kFirmwareHeaderSize);
  for (qsizetype i = 0; i < out.image.size(); ++i) out.image[i] = char(out.image[i] ^ key[i % 250]);
  return true;
}

bool Firmware_Fits_Model(const FirmwareImage& image, std::uint8_t model) {
  for (std::uint8_t m : image.models)
    if (m == model) return true;
  return false;
}

QString Firmware_Model_Text(const FirmwareImage& image) {
  QString t = Tx(1092) + QStringLiteral(": ");
  if (!image.hasHeader) return t + Tx(1093);
  for (size_t i = 0; i < image.models.size(); ++i) {
    if (i) t += QStringLiteral(", ");
    t += Get_Tracker_Model_Name(image.models[i]);
  }
  return t;
}

QString Firmware_Version_Text(const FirmwareImage& image) {
  QString t = Tx(656) + QStringLiteral(": ");
  if (!image.hasHeader) return t + Tx(1093);
  QString v = QString::number(image.version);
  if (v.size() == 1) v.prepend(u'0');
  v.insert(v.size() - 1, u'.');
  return t + v;
}

std::uint32_t Firmware_CRC32(std::uint32_t reg, const QByteArray& bytes) {
  for (char c : bytes) reg = std::uint32_t(Compute_CRC32(std::int32_t(reg), std::uint8_t(c)));
  return reg;
}

void Upload_Software(TrackerConsoleHost& console, const QString& pathText, bool slower) {
  const QString path = pathText.trimmed();
  QFileInfo info(path);
  if (path.isEmpty() || !info.isFile()) {
    Show_Message(10, QString());
    return;
  }
  if (info.size() == 0) return;
  const bool binName = path.right(3).toUpper() == QLatin1String("BIN");
  FirmwareImage fw;
  QString problem;
  QByteArray file;
  {
    QFile f(path);
    if (info.size() > kFirmwareMaxFileSize || !f.open(QIODevice::ReadOnly)) {
      Show_Message(10, QString());
      return;
    }
    file = f.readAll();
  }
  if (!Read_Firmware_Image(file, binName, fw, problem)) {
    Show_Message(10, QString());
    return;
  }
  // The image must be one made for this unit; a bare image is the user's word alone.
  if (fw.hasHeader && !Firmware_Fits_Model(fw, console.ConsoleModel)) {
    Show_Message(125, QString());
    return;
  }
  const std::uint32_t imageCrc = Firmware_CRC32(0, fw.image);
  QString question = Firmware_Model_Text(fw) + QStringLiteral("\r\n") + Firmware_Version_Text(fw) +
                     QStringLiteral("\r\n") + QString::number(fw.image.size()) + u' ' + Tx(118) +
                     QStringLiteral("\r\nCRC: ") + QStringLiteral("%1").arg(imageCrc, 8, 16, QLatin1Char('0')).toUpper();
  if (!fw.hasHeader) question += QStringLiteral("\r\n\r\nModel and version unknown: send this image all the same?");
  // The user says Yes before anything is sent.
  if (Msg_Box(question, MsgStyle::YesNo + MsgStyle::Question, Product_Title()) != MsgAnswer::Yes) return;

  const int kind = console.ConsoleLinkKind;
  LinkAbortRequested = 0;
  PacketResendBlock = 0;
  std::uint8_t xorByte = 0;
  std::uint32_t crc = 0;
  Clear_Transfer_Reply();
  auto status = [&](const QString& t) {
    console.Set_Status_Text(t);
  };
  QString label;
  auto show = [&](const QString& t) {
    label = t;
    status(t);
  };
  show(u'\r' + Tx(406) + QStringLiteral("..."));
  const bool newer = console.ConsoleModel != 2 || vb::Val(console.ConsoleFirmware) >= 2.3;
  console.Enable_Controls(false, false);
  auto cleanUp = [&] {
    LinkAbortRequested = 0;
    console.Enable_Controls(true, false);
    if (kind == 2) Tracker_Serial_Port().Set_Receive_Mode(ReceiveMode::TrackerData);
  };
  auto failure = [&] {
    show(No_Return_Caption());
    TransferSocket = 0;
    cleanUp();
  };
  LinkClock& clock = Link_Clock();
  auto pause = [&](double s) {
    const double t = clock.Now();
    while (clock.Now() - t < s) clock.Pending_Events();
  };
  if (kind == 1) {
    if (!Prepare_Tracker_Port()) return cleanUp();
    if (!Write_Tracker_AT_Line(QStringLiteral("AT+OPENFLOW")) ||
        Wait_Serial_Reply(Main_Link(), 5, QStringLiteral("OK")) != QLatin1String("OK")) {
      failure();
      return;
    }
    pause(0.5);
    if (LinkAbortRequested) return cleanUp();
  }
  if (kind == 1 || kind == 2) Tracker_Serial_Port().Set_Receive_Mode(ReceiveMode::TrackerFrames);
  QByteArray length(4, '\0');
  for (int i = 0; i < 4; ++i) length[i] = char((std::uint32_t(fw.image.size()) >> (8 * i)) & 0xFF);
  QByteArray start = Make_Tracker_Frame(58, length);
  auto gprsSend = [&](QByteArray& frame) {
    TrackerServerLink& g = Tracker_Server_Link();
    return g.Is_Running() && g.Send(console.ConsoleSocket, frame, false);
  };
  auto reformatting = [&](double elapsed) {
    return Tx(1436) + u' ' + QString::number(qint64(std::nearbyint(elapsed))) + QStringLiteral("\r\n") + Tx(671) +
           QStringLiteral("...");
  };
  FrameWait first;
  first.seconds = 45;
  first.wanted = 37;
  first.modeMustStay = kind != 3;
  QByteArray got;
  if (kind == 1) {
    Send_Serial_Frame(start, false);
    first.onOther = [&](std::uint8_t, const QByteArray&, double elapsed) {
      show(reformatting(elapsed));
      if (newer) {
        QByteArray filler = Make_Tracker_Frame(0, QByteArray(4, '\xFF'));
        Send_Serial_Frame(filler, false);
      }
    };
    first.onPass = [](double) {
      if (LiveSource == 5) Reset_Poll_Silence();
    };
    const bool ok = Wait_Transfer_Frame(first, got);
    if (first.modeLeft) return cleanUp();
    if (ok && newer) {  // the acknowledgement is a reply too
      show(reformatting(0));
      QByteArray filler = Make_Tracker_Frame(0, QByteArray(4, '\xFF'));
      Send_Serial_Frame(filler, false);
    }
  } else if (kind == 2) {
    if (!Send_Serial_Frame(start, false)) return failure();
    first.onPass = [](double) {
      if (LiveSource == 3) Reset_Poll_Silence();
    };
    if (!Wait_Transfer_Frame(first, got)) return first.modeLeft ? cleanUp() : failure();
  } else if (kind == 3) {
    if (!gprsSend(start)) return failure();
    TransferSocket = console.ConsoleSocket;
    if (newer) {
      first.onPass = [&](double elapsed) { status(reformatting(elapsed)); };
      if (!Wait_Transfer_Frame(first, got) && !LinkAbortRequested) return failure();
    }
  } else {
    return cleanUp();
  }

  const int L = kind == 1 ? 250 : kind == 2 ? 160 : (slower ? 200 : 240);
  const int perSend = kind == 3 ? 2 : 1;
  const qsizetype total = fw.image.size();
  const qsizetype fileLength = file.size();
  const qsizetype header = fw.hasHeader ? kFirmwareHeaderSize : 0;
  qsizetype pos = 0;
  std::uint16_t b = 1;
  auto progress = [&] {
    show(Tx(1200) + QStringLiteral("\n ") + QString::number(header + pos) + u' ' + Tx(507) + u' ' +
         QString::number(fileLength) + u' ' + Tx(118));
  };
  while (pos < total) {
    if (LinkAbortRequested) break;
    if (slower) pause(0.3);
    if ((kind == 1 && LiveSource == 5) || (kind == 2 && LiveSource == 3))
      Reset_Poll_Silence();
    QByteArray send;
    if (kind == 3) {
      QByteArray n(2, '\0');
      n[0] = char(b & 0xFF);
      n[1] = char(b >> 8);
      send = Make_Tracker_Frame(6, n);
    }
    for (int f = 0; f < perSend && pos < total; ++f) {
      const QByteArray chunk = fw.image.mid(pos, L);
      const QByteArray frame = Make_Tracker_Frame(59, chunk);
      crc = Firmware_CRC32(crc, chunk);
      xorByte ^= std::uint8_t(frame.back());
      send += frame;
      ++b;
      pos += chunk.size();
    }
    progress();
    if (kind == 3) {
      if (!gprsSend(send)) return failure();
    } else {
      if (!Send_Serial_Frame(send, false)) return failure();
      FrameWait ack;
      ack.seconds = 10;
      ack.wanted = 37;
      ack.modeMustStay = true;
      QByteArray a;
      if (!Wait_Transfer_Frame(ack, a)) {
        if (ack.modeLeft) return cleanUp();
        if (LinkAbortRequested) break;
        return failure();
      }
    }
  }
  const bool aborted = LinkAbortRequested != 0;
  if (kind == 3) show(label + QStringLiteral("\r\n") + Tx(671) + QStringLiteral("..."));
  if (!Send_Firmware_End_Packet(console, kind == 3 ? b : 0, xorByte, crc) && kind != 1) return failure();
  FrameWait end;
  end.seconds = kind == 3 ? 120 : 10;
  end.wanted = 61;
  end.modeMustStay = kind != 3;
  QByteArray answer;
  if (!Wait_Transfer_Frame(end, answer)) {
    if (end.modeLeft) return cleanUp();
    if (!aborted) return failure();
  }
  if (kind == 3 && !aborted) progress();
  TransferSocket = 0;
  if (aborted)
    show(label + QStringLiteral("\r\n") + Tx(521));
  else if (!answer.isEmpty() && std::uint8_t(answer[0]) == 255)
    show(label + QStringLiteral("\r\n") + Tx(541));
  else
    show(label + QStringLiteral("\r\n") + Tx(542));
  cleanUp();
}
