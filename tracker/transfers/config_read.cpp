#include "tracker/transfers/config_read.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/live_state.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "receivers/link_clock.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "tracker/protocol/messages.h"
#include "tracker/protocol/status.h"
#include "tracker/transfers/at_commands.h"
#include "tracker/transfers/transfer_state.h"

namespace {

QString T(int n) { return Tracker_UIText(n); }

// Little-endian reads inside a block; bytes past its end read as zero.
struct Block {
  QByteArrayView b;
  std::uint8_t u8(int o) const { return o < b.size() ? std::uint8_t(b[o]) : 0; }
  std::uint16_t u16(int o) const { return std::uint16_t(u8(o) | (u8(o + 1) << 8)); }
  std::int16_t i16(int o) const { return std::int16_t(u16(o)); }
  std::int32_t i32(int o) const { return std::int32_t(std::uint32_t(u16(o)) | (std::uint32_t(u16(o + 2)) << 16)); }
  // Bytes from..end as one text, one byte a character.
  QString text(int from) const { return from < b.size() ? QString::fromLatin1(b.sliced(from)) : QString(); }
  QString text(int from, int count) const {
    if (from >= b.size()) return {};
    return QString::fromLatin1(b.sliced(from, std::min<qsizetype>(count, b.size() - from)));
  }
};

QString offOr(std::int64_t v) { return v == 0 ? T(44) : QString::number(v); }
QString hundredths(double v) { return QString::number(v / 100.0, 'f', 2); }

void block1(const Block& k, const ConfigBlockContext& ctx, ConsoleConfigView& v, int& last, std::int32_t& serial) {
  last = k.u8(1);
  v.acquisitionRate = offOr(k.i16(2));
  v.poiCount = T(1222) + QStringLiteral(": ") + QString::number(k.i16(6));
  v.memory = T(1089) + QStringLiteral(": ") + QString::number(k.i32(8));
  serial = k.i32(18);
  if (ctx.linkKind == 1) v.simPinOption = k.u8(22) == 0 ? 0 : 1;
  QString imei;
  for (int i = 23; i < 38; ++i)
    if (k.u8(i) != 0) imei += QChar(k.u8(i));
  v.imei = imei;
  v.rtnRate = std::clamp<int>(k.u8(39), 1, 3);
  const int band = k.u8(40);
  switch (band & 0x0F) {
    case 5: v.bandOption = 0; break;
    case 4: v.bandOption = 1; break;
    case 15: v.bandOption = 2; break;
    default: break;
  }
  v.bandChangeEnabled = true;
  if (ctx.linkKind != 1) {
    switch (band >> 4) {
      case 0: case 3: case 4: case 6: v.bandTags[0] = QStringLiteral("1"); break;
      case 1: case 2: case 5: v.bandTags[1] = QStringLiteral("1"); break;
      default: break;
    }
  }
  if (k.u8(41) != 0) v.loggerWithoutSim = true;
  v.deviceOption = k.u8(42) > 3 ? 0 : k.u8(42);
  for (int i = 0; i < 7; ++i) v.activation[size_t(i)] = (k.u8(43) >> i) & 1;
  v.period = QString::number(k.u16(44));
  v.duration = QString::number(k.u16(46));
  v.shutdown = offOr(k.u16(48));
  for (int i = 0; i < 8; ++i) v.sensorTags[size_t(i)] = k.u8(50 + i);
  v.sensorTab = 1;
  const std::int32_t metres = k.i32(58);
  v.odometer = ctx.lengthUnitFactor == 1.0f ? QString::number(metres)
                                            : QString::number(double(metres) / double(ctx.lengthUnitFactor), 'f', 2);
  const std::int64_t s = k.i32(62);
  const std::int64_t h = s >= 0 ? s / 3600 : -((-s + 3599) / 3600);
  const std::int64_t m = std::int64_t(std::floor(double(s) / 60.0)) - 60 * h;
  v.hourMeter = {QString::number(h), QString::number(m), QString::number(s - 3600 * h - 60 * m)};
  v.ignitionCount = QString::number(k.i32(66));
  v.webMethodOption = k.u8(70) == 0 ? 0 : 1;
  v.recoveryPoints = offOr(k.u16(71));
  v.lostRate = offOr(k.u16(73));
  v.adcPeriods = {k.u16(75), k.u16(77)};
  v.adcPeriod1 = offOr(k.u16(75));
  for (int i = 0; i < 3; ++i) v.speedActions[size_t(i)] = (k.u8(79) >> i) & 1;
  v.speedTolerance = offOr(k.u8(80));
  const int kmh = k.u16(81);
  v.speedMax = offOr(ctx.imperial ? std::int64_t(std::floor(kmh / 1.609 + 0.5)) : kmh);
  v.speedRecurrence = offOr(k.u8(83));
  v.driverKey = (QStringLiteral("00000000") + QString::number(std::uint32_t(k.i32(84)), 16).toUpper()).right(8);
  v.timeZone = QString::number(k.i16(88));
  for (int i = 0; i < 5; ++i) v.jamActions[size_t(i)] = (k.u8(90) >> i) & 1;
  v.jamMinimum = QString::number(k.u8(91));
  v.jamMaximum = QString::number(k.u8(92));
  v.jamSensitivityOption = k.u8(93) == 15 ? 1 : (k.u8(93) > 15 ? 2 : 0);
  const int accel = k.u16(94);
  for (int i = 0; i < 4; ++i) v.accelAxes[size_t(i)] = (accel >> i) & 1;
  for (int i = 1; i <= 3; ++i) {
    v.accelValueKind[size_t(i)] = (accel >> (3 + i)) & 1;
    v.accelComparison[size_t(i)] = (accel >> (6 + i)) & 1;
  }
  v.accelComparison[0] = (accel >> 10) & 1;
  for (int i = 0; i < 4; ++i) v.accelThresholds[size_t(i)] = hundredths(k.i16(96 + 2 * i));
  if ((accel & 0x0F) == 0)
    v.accelOption = 0;
  else if ((accel & 0x0F) == 2 && v.accelValueKind[1] == 0 && v.accelComparison[1] == 0 && k.i16(98) == 150)
    v.accelOption = 1;
  else
    v.accelOption = 2;
  v.tachoOption = k.u8(104) == 0 ? 0 : 1;
  v.tachoMultiplier = QString::number(k.u8(105));
  v.cylinderOption = k.u8(105) == 30 ? 0 : k.u8(105) == 20 ? 1 : k.u8(105) == 15 ? 2 : -1;
  v.tachoRpm = QString::number(k.u16(106));
  v.ignitionThreshold1 = hundredths(k.u16(108));
  v.ignitionThreshold2 = hundredths(k.u16(110));
}

// Blocks 6, 7 and 12: lengths first, then the texts; a block whose length does not agree
// with them is left alone.
bool splitTexts(const Block& k, int count, std::array<QString, 3>& out) {
  int sum = 0;
  for (int i = 0; i < count; ++i) sum += k.u8(1 + i);
  if (k.b.size() != 1 + count + (sum % 256)) return false;
  int at = 1 + count;
  for (int i = 0; i < count; ++i) {
    const int len = k.u8(1 + i);
    out[size_t(i)] = k.text(at, len);
    at += len;
  }
  return true;
}

}  // namespace

int Apply_Config_Block(QByteArrayView block, const ConfigBlockContext& ctx, ConsoleConfigView& v, int& lastBlock,
                       std::int32_t& serialNumber) {
  if (block.isEmpty()) return -1;
  const Block k{block};
  const int type = k.u8(0);
  switch (type) {
    case 1: block1(k, ctx, v, lastBlock, serialNumber); break;
    case 2:
      if (k.u8(1) & 0x04) v.websiteOption = 1;
      v.sensorTags[0] = k.u8(8);
      v.sensorTags[1] = k.u8(9);
      v.webPort = QString::number(k.u16(10));
      break;
    case 3: {
      if (v.websiteOption == 1 && k.u8(1) != 0) v.websiteOption = 2;
      const int rate = block.size() >= 4 ? k.u16(2) : 0;
      v.broadcastRate = QString::number(rate == 0 ? 15 : rate);
      if (block.size() >= 5 && k.u8(4) != 0) v.host = k.text(4);
      break;
    }
    case 4:
      if (block.size() >= 3 && k.u8(1) != 0) v.page = k.text(1);
      break;
    case 5: {
      const int limit = block.size() >= 3 ? k.u16(1) : 0;
      v.smsLimit = QString::number(limit == 0 ? 25 : limit);
      if (block.size() >= 4 && k.u8(3) != 0) v.phones = k.text(3);
      break;
    }
    case 6:
    case 7: {
      std::array<QString, 3> texts;
      if (!splitTexts(k, 2, texts)) break;
      const size_t base = type == 6 ? 0 : 2;
      for (size_t i = 0; i < 2; ++i)
        if (!texts[i].isEmpty()) v.smsTexts[base + i] = QString(texts[i]).replace(u'|', QStringLiteral("\r\n"));
      break;
    }
    case 8:
      for (int i = 0; i < 7; ++i) v.sensorCounters[size_t(i)] = QString::number(k.i32(1 + 4 * i));
      break;
    case 12: {
      std::array<QString, 3> texts;
      if (!splitTexts(k, 3, texts)) break;
      for (size_t i = 0; i < 3; ++i)
        if (!texts[i].isEmpty()) v.access[i] = texts[i];
      break;
    }
    default: break;
  }
  return type;
}

void Download_Configurations(TrackerConsoleHost& console, ConsoleConfigView& view) {
  auto status = [&](const QString& t) {
    console.Set_Status_Text(t);
  };
  QString shown;  // what the status label shows, for the abort text
  auto show = [&](const QString& t) {
    shown = t;
    status(t);
  };
  view = ConsoleConfigView{};
  LinkAbortRequested = 0;
  PacketResendBlock = 0;
  TransferSocket = console.ConsoleSocket;
  Clear_Transfer_Reply();
  const int kind = console.ConsoleLinkKind;
  double blockTimeout = 2;
  if (kind == 1) {
    if (!Prepare_Tracker_Port()) {
      TransferSocket = 0;
      return;
    }
    if (!Write_Tracker_AT_Line(QStringLiteral("AT+OPENFLOW")) ||
        Wait_Serial_Reply(Main_Link(), 5, QStringLiteral("OK")) != QLatin1String("OK")) {
      show(No_Return_Caption());
      TransferSocket = 0;
      return;
    }
    Tracker_Serial_Port().Set_Receive_Mode(ReceiveMode::TrackerFrames);
    Clear_Transfer_Reply();
  } else if (kind == 2) {
    Tracker_Serial_Port().Set_Receive_Mode(ReceiveMode::TrackerFrames);
    blockTimeout = 5;
    Send_Config_Block_Request_Packet(0, 0);
  } else if (kind == 3) {
    blockTimeout = 10;
    Send_Config_Block_Request_Packet(console.ConsoleSocket, 0);
  } else {
    TransferSocket = 0;
    return;
  }
  const ConfigBlockContext ctx{kind, ImperialUnits != 0, LengthUnitFactor};
  LinkClock& clock = Link_Clock();
  int lastReceived = 0, lastBlock = 0, timeouts = 0;
  std::int32_t serial = 0;
  for (;;) {
    const int next = lastReceived + 1;
    if (kind == 1) Send_Config_Block_Request_Packet(0, std::int32_t(next));
    const double start = clock.Now();
    QByteArray data;
    bool got = false;
    for (;;) {
      clock.Pending_Events();
      std::uint8_t id = 0;
      QByteArray frame;
      if (Take_Transfer_Frame(frame, id) && id == 9 && !frame.isEmpty()) {
        data = frame;
        got = true;
        break;
      }
      if (LinkAbortRequested) break;
      if (std::nearbyint(clock.Now() - start) >= blockTimeout) break;
      clock.Idle();
    }
    if (!got && LinkAbortRequested) {
      show(shown + QStringLiteral("\r\n") + T(521));
      LinkAbortRequested = 0;
      break;
    }
    if (!got) {
      ++timeouts;
      if (kind == 1 && timeouts < 3) continue;
      show(No_Return_Caption());
      break;
    }
    const int number = std::uint8_t(data[0]);
    lastReceived = number;
    if (kind != 1) show(T(671) + QStringLiteral("\r\n") + QString::number(number));
    if (kind == 1 && LiveSource == 5) Reset_Poll_Silence();
    QByteArray block = data;
    if (number == 1 && block.size() < 112) block.append(QByteArray(112 - block.size(), '\0'));
    if (number == 2 && block.size() < 12) block.append(QByteArray(12 - block.size(), '\0'));
    if (number == 8 && block.size() < 29) block.append(QByteArray(29 - block.size(), '\0'));
    Apply_Config_Block(block, ctx, view, lastBlock, serial);
    if (number == 1) {
      console.ConsoleSerialNumber = QString::number(serial);
      console.ConsoleImei = view.imei;
      console.Set_Poi_Count_Text(view.poiCount);
      console.Set_Memory_Text(view.memory);
    }
    if (lastReceived >= lastBlock) break;
  }
  Send_Config_End_Packet(console);
  TransferSocket = 0;
}

void Captura_Versao(TrackerConsoleHost& console, ConsoleConfigView& view, std::uint8_t sharedLinkKind) {
  auto status = [&](const QString& t) {
    console.Set_Status_Text(t);
  };
  auto enable = [&](bool e, bool keep) {
    console.Enable_Controls(e, keep);
  };
  auto failEnd = [&] { enable(false, true); };
  enable(false, false);
  status(T(671));
  if (sharedLinkKind == 1) {
    if (!Prepare_Tracker_Port()) return failEnd();
    LinkAbortRequested = 0;
    status(u'\r' + T(406) + QStringLiteral("..."));
    QString reply;
    bool counted = false;
    for (int send = 1; send <= 3 && !counted; ++send) {
      Write_Tracker_AT_Line(QStringLiteral("AT+VERSION"));
      for (int wait = 0; wait < 2 && !counted && !LinkAbortRequested; ++wait) {
        reply = Wait_Serial_Reply(Main_Link(), 1.0f, QString());
        counted = reply.toUpper().contains(QLatin1String("VERSION:"));
      }
      if (LinkAbortRequested) return failEnd();
      if (!counted && send == 3) {
        status(No_Return_Caption());
        return failEnd();
      }
    }
    const qsizetype p = reply.toUpper().indexOf(QLatin1String("VERSION:"));  // 0-based
    // Past the marker and the one separator after it.
    const QString kept = p + 9 < reply.size() ? reply.mid(p + 9) : reply;
    const QStringList parts = kept.split(u',');
    if (parts.size() < 3) {
      status(T(1082));
      return failEnd();
    }
    bool ok = false;
    const int model = parts[0].trimmed().toInt(&ok);
    if (ok && (model < 0 || model > 255)) {
      status(T(1082));
      return failEnd();
    }
    console.ConsoleModel = ok ? std::uint8_t(model) : 0;
    console.ConsoleFirmware = parts[1];
    console.ConsoleModelName = parts[2];
    console.ConsoleVehicleName = parts[2];
  }
  console.ConsoleSerialNumber = QStringLiteral("0");
  Download_Configurations(console, view);
  QString caption = console.ConsoleModelName + u'\r' + T(20) + u' ' + console.ConsoleFirmware;
  if (!console.ConsoleSerialNumber.isEmpty() && console.ConsoleSerialNumber != QLatin1String("0"))
    caption += u'\r' + console.ConsoleSerialNumber;
  status(caption);
  enable(true, false);
}
