#include "tracker/console/console_commands.h"

#include <QStringList>
#include <cmath>

#include "platform/vb.h"
#include "receivers/link_clock.h"
#include "tracker/console/console_fields.h"
#include "tracker/console/console_wait.h"
#include "tracker/protocol/link.h"
#include "tracker/protocol/messages.h"
#include "tracker/transfers/at_commands.h"

namespace {

using Packet = std::function<bool(std::int32_t socket)>;
using Cable = std::function<void()>;

ConsoleCommand refused(int message, const QString& extra = QString()) {
  ConsoleCommand c;
  c.message = message;
  c.extra = extra;
  return c;
}

bool serverRunning() { return Tracker_Server_Link().Is_Running(); }

// A vehicle's session through the running server; socket 0 would be the serial port.
bool vehicleReachable(const ConsoleUnit& u) { return u.socket != 0 && serverRunning(); }

// The common pattern: the AT sender on the cable, the packet on socket 0 for a modem call
// and on the vehicle's socket through the server (only while it runs); 2 s after a packet.
ConsoleCommand routed(const ConsoleUnit& u, Cable cable, Packet modem, Packet server) {
  ConsoleCommand c;
  switch (u.linkKind) {
    case 1:
      if (cable) c.send = [cable] {
        cable();
        return false;
      };
      break;
    case 2:
      if (modem) {
        c.send = [modem] { return modem(0); };
        c.waitAfterPacket = 2;
      }
      break;
    case 3:
      if (server && vehicleReachable(u)) {
        const std::int32_t socket = u.socket;
        c.send = [server, socket] { return server(socket); };
        c.waitAfterPacket = 2;
      }
      break;
    default:
      break;
  }
  return c;
}

// "The number of a text, whole", 16 or 32 bits; nullopt on overflow.
std::optional<std::int32_t> whole16(const QString& t) { return Whole16(Number_Of_Text(t)); }
std::optional<std::int32_t> whole32(const QString& t) { return Whole32(Number_Of_Text(t)); }
std::optional<std::int32_t> absWhole16(const QString& t) { return Whole16(std::fabs(Number_Of_Text(t))); }
std::optional<std::int32_t> absWhole32(const QString& t) { return Whole32(std::fabs(Number_Of_Text(t))); }

bool empty(const QString& t) { return t.trimmed().isEmpty(); }

// A whole number of a list or box within lo..hi, the text not empty.
std::optional<std::int32_t> ranged(const QString& t, std::int32_t lo, std::int32_t hi, bool bits16 = true) {
  if (empty(t)) return std::nullopt;
  const auto n = bits16 ? whole16(t) : whole32(t);
  if (!n || *n < lo || *n > hi) return std::nullopt;
  return n;
}

// The page text of a website request: the characters that change an address become
// "%hh", other control characters go.
QString encodePage(const QString& text) {
  QString out;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u' ' || u == u'"' || u == u'#')
      out += QStringLiteral("%%1").arg(int(u), 2, 16, QLatin1Char('0')).toUpper();
    else if (u > 32)
      out += c;
  }
  return out;
}

ConsoleCommand website(ConsolePageValues& v, const ConsoleUnit& u) {
  int mode = 0;
  switch (v.websiteOption) {
    case 1: mode = 1; break;
    case 2: mode = 2; break;
    case 3: mode = 130; break;
    default: mode = 0; break;
  }
  QString host, page;
  std::int32_t rate = 0;
  if (mode != 0) {
    host = v.host.trimmed();
    const QString rateText = v.broadcastRate.trimmed();
    if (host.isEmpty() || rateText.isEmpty()) return refused(7);
    if (host.startsWith(QLatin1String("HTTP://"), Qt::CaseInsensitive)) {
      host = host.mid(7);
      v.host = host;
    }
    if (host.endsWith(u'/')) {
      host.chop(1);
      v.host = host;
    }
    page = v.page.trimmed();
    page.remove(u' ');
    if (!Console_Text_Ok(host) || !Console_Text_Ok(page)) return refused(7);
    page = encodePage(page);
    v.page = page;
    const bool keep = (!host.isEmpty() && page.contains(host)) ||
                      page.left(5).compare(QLatin1String("HTTP:"), Qt::CaseInsensitive) == 0 ||
                      page.left(3).compare(QLatin1String("WWW"), Qt::CaseInsensitive) == 0 || page.startsWith(u'/');
    if (!keep) page.prepend(u'/');
    const auto r = ranged(rateText, 1, 32767);
    if (!r) return refused(7);
    rate = *r;
  }
  ConsoleCommand c;
  switch (u.linkKind) {
    case 1:
      c.send = [mode, rate, host, page] {
        Send_Web_Server_AT_Command(static_cast<std::uint8_t>(mode), static_cast<std::int16_t>(rate), host, page);
        return false;
      };
      break;
    case 2:
      c.send = [mode, rate, host, page] {
        const bool first = Send_Web_Server_Packet(0, 0, mode, rate, host, page);
        if (first) {
          Console_Wait_Seconds(1);
          if (mode != 0) Send_Web_Server_Packet(0, 1, mode, rate, host, page);
          Console_Wait_Seconds(1);
        } else {
          Console_Wait_Seconds(2);
        }
        return first;
      };
      break;
    case 3:
      if (vehicleReachable(u)) {
        const std::int32_t socket = u.socket;
        c.send = [socket, mode, rate, host, page] {
          const bool first = Send_Web_Server_Packet(socket, 0, mode, rate, host, page);
          if (first && mode != 0) Send_Web_Server_Packet(socket, 1, mode, rate, host, page);
          return first;
        };
        c.waitAfterPacket = 2;
      }
      break;
    default:
      break;
  }
  return c;
}

ConsoleCommand activation(ConsolePageValues& v, const ConsoleUnit& u) {
  int flags = 0;
  for (int i = 0; i < 7; ++i)
    if (v.activation[size_t(i)]) flags |= 1 << i;
  const auto period = absWhole16(v.period), duration = absWhole16(v.duration);
  if (!period || !duration) return refused(7);
  v.period = QString::number(*period);
  v.duration = QString::number(*duration);
  auto threshold = [](const QString& t) {
    const double volts = std::fabs(Locale_Number(t).value_or(0));
    return static_cast<std::int32_t>(std::lround(std::min(volts * 100.0, 3000.0)));
  };
  const std::int32_t adc1 = threshold(v.adcThreshold1), adc2 = threshold(v.adcThreshold2);
  if ((v.activation[5] && adc1 == 0) || (v.activation[6] && adc2 == 0)) return refused(18, QStringLiteral("0,01"));
  const bool shortForm = General_Config_Short_Form(u.model, u.firmware);
  const std::int32_t p = *period, d = *duration;
  return routed(
      u,
      [=] {
        Send_General_Config_AT_Command(static_cast<std::uint8_t>(flags), static_cast<std::int16_t>(p),
                                       static_cast<std::int16_t>(d), shortForm ? 1 : 0,
                                       static_cast<std::int16_t>(adc1), static_cast<std::int16_t>(adc2));
      },
      nullptr, [=](std::int32_t s) { return Send_General_Config_Packet(s, flags, p, d, adc1, adc2); });
}

ConsoleCommand speedAlarm(ConsolePageValues& v, const ConsoleUnit& u) {
  int flags = 0;
  for (int i = 0; i < 3; ++i)
    if (v.speedActions[size_t(i)]) flags |= 1 << i;
  auto limit = absWhole32(v.speed[0]);
  const auto tolerance = absWhole32(v.speed[1]), recurrence = absWhole32(v.speed[2]);
  if (!limit || !tolerance || !recurrence) return refused(7);
  std::int64_t l = *limit;
  if (u.imperial) l = static_cast<std::int64_t>(std::floor(double(l) * 1.609 + 0.5));
  if (l < 0 || l > 30000 || *tolerance > 255 || *recurrence > 255) return refused(7);
  const std::int32_t lim = static_cast<std::int32_t>(l), tol = *tolerance, rec = *recurrence;
  return routed(
      u,
      [=] {
        Send_Speed_Alarm_AT_Command(static_cast<std::uint8_t>(flags), static_cast<std::int16_t>(lim),
                                    static_cast<std::uint8_t>(tol), static_cast<std::uint8_t>(rec));
      },
      nullptr, [=](std::int32_t s) { return Send_Speed_Alarm_Packet(s, flags, lim, tol, rec); });
}

ConsoleCommand accelerometer(ConsolePageValues& v, const ConsoleUnit& u) {
  int flags = 0;
  for (int i = 0; i < 4; ++i)
    if (v.accelAxes[size_t(i)]) flags |= 1 << i;
  for (int i = 1; i <= 3; ++i)
    if (v.accelValueKind[size_t(i)] != 0) flags |= 1 << (3 + i);
  for (int i = 1; i <= 3; ++i)
    if (v.accelComparison[size_t(i)] != 0) flags |= 1 << (6 + i);
  if (v.accelComparison[0] != 0) flags |= 1 << 10;
  std::array<std::int32_t, 5> values{flags, 0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    const auto g = Locale_Number(v.accelThresholds[size_t(i)]);
    if (!g) return refused(7);
    const auto t = Whole16(std::clamp(*g, -8.0, 8.0) * 100.0);
    if (!t) return refused(7);
    values[size_t(i + 1)] = *t;
  }
  return routed(
      u,
      [=] {
        Send_Accel_Config_AT_Command(static_cast<std::int16_t>(values[0]), static_cast<std::int16_t>(values[1]),
                                     static_cast<std::int16_t>(values[2]), static_cast<std::int16_t>(values[3]),
                                     static_cast<std::int16_t>(values[4]));
      },
      nullptr, [=](std::int32_t s) { return Send_Accel_Config_Packet(s, values); });
}

ConsoleCommand jammer(ConsolePageValues& v, const ConsoleUnit& u) {
  int flags = 0;
  for (int i = 0; i < 5; ++i)
    if (v.jamActions[size_t(i)]) flags |= 1 << i;
  const auto lo = ranged(v.jamMinimum, 1, 30), hi = ranged(v.jamMaximum, 1, 30);
  if (!lo || !hi) return refused(7);
  const int level = v.jamSensitivity == 0 ? 20 : v.jamSensitivity == 2 ? 10 : 15;
  const std::int32_t a = *lo, b = *hi;
  return routed(
      u,
      [=] {
        Send_Jammer_Config_AT_Command(static_cast<std::uint8_t>(flags), static_cast<std::int16_t>(a),
                                      static_cast<std::int16_t>(b), static_cast<std::int16_t>(level));
      },
      nullptr, [=](std::int32_t s) { return Send_Jammer_Config_Packet(s, flags, a, b, level); });
}

ConsoleCommand phones(ConsolePageValues& v, const ConsoleUnit& u) {
  QString t = v.phones;
  bool cut = false;
  while (t.endsWith(u',')) {
    t.chop(1);
    cut = true;
  }
  while (t.startsWith(u',')) {
    t.remove(0, 1);
    cut = true;
  }
  if (cut) v.phones = t;
  if (!Console_Text_Ok(t)) return refused(7);
  if (!t.isEmpty())
    for (const QString& n : t.split(u','))
      if (n.size() < 3 || n.size() > 20) return refused(7);
  return routed(
      u, [t] { Send_SMS_Phone_AT_Command(t); }, [t](std::int32_t s) { return Send_SMS_Phone_Packet(s, t); },
      [t](std::int32_t s) { return Send_SMS_Phone_Packet(s, t); });
}

ConsoleCommand smsText(ConsolePageValues& v, const ConsoleUnit& u) {
  const auto tag = whole16(v.smsSlotTag);
  if (!tag || *tag < 1 || *tag > 4) return refused(7);
  const int slot = *tag - 1;
  QString text = v.smsTexts[size_t(slot)];
  text.replace(QLatin1String("\r\n"), QLatin1String("|"));
  text.replace(u'\n', u'|');
  text.replace(u'\r', u'|');
  if (!Console_Text_Ok(text)) return refused(7);
  return routed(
      u, [=] { Send_SMS_Text_AT_Command(static_cast<std::int16_t>(slot), text); }, nullptr,
      [=](std::int32_t s) { return Send_SMS_Text_Packet(s, slot, text); });
}

ConsoleCommand gprsAccess(ConsolePageValues& v, const ConsoleUnit& u) {
  if (u.linkKind == 3 || (u.linkKind != 1 && u.linkKind != 2)) {
    ConsoleCommand c;
    c.ignored = true;
    return c;
  }
  for (QString& t : v.access) t.remove(u'"');
  for (const QString& t : v.access)
    if (!Console_Text_Ok(t)) return refused(7);
  const QString apn = v.access[0], user = v.access[1], password = v.access[2];
  return routed(
      u, [=] { Send_GPRS_Settings_AT_Command(apn, user, password); },
      [=](std::int32_t s) { return Send_GPRS_Settings_Packet(s, apn, user, password); }, nullptr);
}

ConsoleCommand cableOnly(const ConsoleUnit& u, Cable cable) {
  if (u.linkKind != 1) {
    ConsoleCommand c;
    c.ignored = true;
    return c;
  }
  return routed(u, std::move(cable), nullptr, nullptr);
}

ConsoleCommand plain(const ConsoleUnit& u, Cable cable, int id) {
  const Packet p = [id](std::int32_t s) { return Send_Plain_Command_Packet(s, id); };
  return routed(u, std::move(cable), p, p);
}

}  // namespace

bool General_Config_Short_Form(std::uint8_t model, const QString& firmware) {
  return model <= 4 || (model <= 9 && Firmware_Value(firmware) < 3.2 - 1e-9);
}

bool Old_Poi_Unit(std::uint8_t model, const QString& firmware) {
  return model == 2 || (model == 3 && Firmware_Value(firmware) < 1.7 - 1e-9);
}

ConsoleCommand Build_Console_Command(ConsoleButton button, ConsolePageValues& v, const ConsoleUnit& u) {
  switch (button) {
    case ConsoleButton::AcquisitionRate: {
      const auto n = ranged(v.acquisitionRate, 0, 32767);
      if (!n) return refused(7);
      const std::int32_t k = *n;
      return routed(
          u, [k] { Send_Logger_Config_AT_Command(static_cast<std::int16_t>(k), 1); }, nullptr,
          [k](std::int32_t s) { return Send_Logger_Config_Packet(s, k, 1); });
    }
    case ConsoleButton::RtnRate: {
      const auto n = ranged(v.rtnRate, 1, 3);
      if (!n) return refused(7);
      const std::int32_t k = *n;
      const Packet p = [k](std::int32_t s) { return Send_RTN_Rate_Packet(s, k); };
      return routed(u, [k] { Send_RTN_Rate_AT_Command(static_cast<std::int16_t>(k)); }, p, p);
    }
    case ConsoleButton::Band: {
      const int band = v.bandOption == 0 ? 5 : v.bandOption == 1 ? 4 : 15;
      const Packet p = [band](std::int32_t s) { return Send_Band_Packet(s, band); };
      return routed(u, [band] { Send_Band_AT_Command(static_cast<std::int16_t>(band)); }, p, p);
    }
    case ConsoleButton::Shutdown: {
      const auto n = ranged(v.shutdown, 0, 32767);
      if (!n) return refused(7);
      const std::int32_t k = *n;
      const Packet p = [k](std::int32_t s) { return Send_Shutdown_Packet(s, k); };
      return routed(u, [k] { Send_Shutdown_AT_Command(static_cast<std::int16_t>(k)); }, p, p);
    }
    case ConsoleButton::ExternalDevice: {
      if (v.deviceOption < 0 || v.deviceOption > 3) {
        ConsoleCommand c;
        c.ignored = true;
        return c;
      }
      const int d = v.deviceOption;
      return routed(
          u, [d] { Send_External_Device_AT_Command(static_cast<std::int16_t>(d)); }, nullptr,
          [d](std::int32_t s) { return Send_External_Device_Packet(s, d); });
    }
    case ConsoleButton::TimeZone: {
      const auto n = ranged(v.timeZone, -900, 900);
      if (!n) return refused(7);
      const std::int32_t k = *n;
      return routed(
          u, [k] { Send_Time_Difference_AT_Command(static_cast<std::int16_t>(k)); }, nullptr,
          [k](std::int32_t s) { return Send_Time_Difference_Packet(s, k); });
    }
    case ConsoleButton::Odometer: {
      if (empty(v.odometer)) return refused(7);
      const auto typed = Locale_Number(v.odometer);
      if (!typed) return refused(7);
      const double metres = std::floor(*typed * u.lengthUnitFactor + 1e-9);
      if (!(metres >= 0) || metres > 2147483647.0) return refused(7);
      const std::int32_t m = static_cast<std::int32_t>(metres);
      const Packet p = [m](std::int32_t s) { return Send_Odometer_Packet(s, m); };
      return routed(u, [m] { Send_Odometer_AT_Command(m); }, p, p);
    }
    case ConsoleButton::Ignition: {
      if (empty(v.hourMeter[0]) || empty(v.ignitionCount)) return refused(7);
      const double seconds = std::fabs(Number_Of_Text(v.hourMeter[0])) * 3600 +
                             std::fabs(Number_Of_Text(v.hourMeter[1])) * 60 + std::fabs(Number_Of_Text(v.hourMeter[2]));
      const auto sec = Whole32(seconds);
      const auto count = absWhole32(v.ignitionCount);
      if (!sec || !count) return refused(7);
      const std::int32_t a = *sec, b = *count;
      return routed(
          u, [a, b] { Send_Hourmeter_AT_Command(a, b); }, nullptr,
          [a, b](std::int32_t s) { return Send_Hourmeter_Packet(s, a, b); });
    }
    case ConsoleButton::SensorCounters: {
      std::array<std::int32_t, 7> counts{};
      for (size_t i = 0; i < 7; ++i) {
        const auto n = absWhole32(v.sensorCounters[i]);
        if (!n) return refused(7);
        counts[i] = *n;
      }
      return routed(
          u, [counts] { Send_Sensor_Counter_AT_Command(counts); }, nullptr,
          [counts](std::int32_t s) { return Send_Sensor_Counter_Packet(s, counts); });
    }
    case ConsoleButton::SensorEvents: {
      std::array<std::uint8_t, 9> bytes{};
      std::array<std::int32_t, 9> packet{};
      for (size_t i = 0; i < 8; ++i) {
        const auto n = whole16(v.sensorTags[i]);
        if (!n || *n < 0 || *n > 255) return refused(7);
        bytes[i + 1] = static_cast<std::uint8_t>(*n);
        packet[i + 1] = *n;
      }
      return routed(
          u, [bytes] { Send_Sensor_Config_AT_Command(bytes); }, nullptr,
          [packet](std::int32_t s) { return Send_Sensor_Config_Packet(s, packet); });
    }
    case ConsoleButton::AdcIntervals: {
      const auto a = absWhole16(v.adcTags[0]), b = absWhole16(v.adcTags[1]);
      if (!a || !b) return refused(7);
      const std::int32_t x = *a, y = *b;
      return routed(
          u, [x, y] { Send_ADC_Config_AT_Command(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)); },
          nullptr, [x, y](std::int32_t s) { return Send_ADC_Config_Packet(s, x, y); });
    }
    case ConsoleButton::Accelerometer: return accelerometer(v, u);
    case ConsoleButton::Tachometer: {
      const int mode = v.tachoOption == 1 ? 1 : 0;
      const auto mult = whole16(v.tachoMultiplier), rpm = whole32(v.tachoRpm);
      if (!mult || !rpm || *mult < 0 || *mult > 255 || *rpm < 0 || *rpm > 30000) return refused(7);
      const std::int32_t m = *mult, r = *rpm;
      return routed(
          u, [=] { Send_Tacho_Config_AT_Command(static_cast<std::uint8_t>(mode), static_cast<std::int16_t>(m), r); },
          nullptr, [=](std::int32_t s) { return Send_Tacho_Config_Packet(s, mode, m, r); });
    }
    case ConsoleButton::Activation: return activation(v, u);
    case ConsoleButton::SpeedAlarm: return speedAlarm(v, u);
    case ConsoleButton::SmsText: return smsText(v, u);
    case ConsoleButton::SmsPhones: return phones(v, u);
    case ConsoleButton::SmsLimit: {
      const auto n = ranged(v.smsLimit, 0, 1000);
      if (!n) return refused(19, QStringLiteral("0-1000"));
      const std::int32_t k = *n;
      const Packet p = [k](std::int32_t s) { return Send_SMS_Limit_Packet(s, k); };
      return routed(u, [k] { Send_SMS_Limit_AT_Command(static_cast<std::int16_t>(k)); }, p, p);
    }
    case ConsoleButton::Password: {
      if (v.newPassword.isEmpty()) {
        ConsoleCommand c;
        c.ignored = true;
        return c;
      }
      if (!Console_Text_Ok(v.newPassword)) return refused(7);
      const QString pw = v.newPassword;
      const Packet p = [pw](std::int32_t s) { return Send_Password_Packet(s, pw); };
      return routed(u, [pw] { Send_Password_AT_Command(pw); }, p, p);
    }
    case ConsoleButton::Jammer: return jammer(v, u);
    case ConsoleButton::Website: return website(v, u);
    case ConsoleButton::WebPort: {
      const auto n = ranged(v.webPort, 0, 65535, false);
      if (!n) return refused(7);
      const std::int32_t k = *n;
      const Packet p = [k](std::int32_t s) { return Send_Web_Port_Packet(s, k); };
      return routed(u, [k] { Send_Web_Port_AT_Command(k); }, p, p);
    }
    case ConsoleButton::WebMethod: {
      const int method = v.webMethod == 1 ? 1 : 0;
      const auto points = absWhole32(v.recoveryPoints), rate = absWhole32(v.recoveryRate);
      if (!points || !rate) return refused(7);
      const std::int32_t pts = std::min(*points, 3000), rec = std::min(*rate, 32000);
      return routed(
          u,
          [=] {
            Send_Web_Method_AT_Command(static_cast<std::int16_t>(method), static_cast<std::int16_t>(pts),
                                       static_cast<std::int16_t>(rec));
          },
          nullptr, [=](std::int32_t s) { return Send_Web_Method_Packet(s, method, pts, rec); });
    }
    case ConsoleButton::SimPin: {
      if (u.linkKind != 1) return cableOnly(u, nullptr);
      const std::uint8_t mode = v.simPinOption == 0 ? 0 : 1;
      const QString pin = v.pin;
      if (mode == 1 && (pin.size() != 4 || Filter_Pin_Text(pin) != pin)) return refused(123);
      return cableOnly(u, [mode, pin] { Send_SIM_PIN_AT_Command(mode, pin); });
    }
    case ConsoleButton::GprsAccess: return gprsAccess(v, u);
    case ConsoleButton::LoggerMode: {
      const std::int16_t mode = v.loggerWithoutSim ? 1 : 0;
      return cableOnly(u, [mode] { Send_Logger_Mode_AT_Command(mode); });
    }
    case ConsoleButton::Buzzer: {
      ConsoleCommand c = plain(u, [] { Send_Buzzer_AT_Command(2); }, 78);
      c.disables = false;
      c.waitAfterPacket = 0;
      return c;
    }
    case ConsoleButton::GpsOn: {
      ConsoleCommand c = plain(u, [] { Send_GPS_On_AT_Command(); }, 74);
      c.disables = false;
      c.waitAfterPacket = 0;
      return c;
    }
    case ConsoleButton::ClearMemory: return plain(u, [] { Send_Memory_Erase_AT_Command(); }, 21);
    case ConsoleButton::Reset: {
      ConsoleCommand c = plain(u, [] { Send_Reset_AT_Command(); }, 79);
      c.waitAfterPacket = 0;
      c.waitAlways = 5;
      return c;
    }
    case ConsoleButton::Calibrate:
      return routed(
          u, [] { Send_Accel_Calibration_AT_Command(); }, nullptr,
          [](std::int32_t s) { return Send_Accel_Calibration_Packet(s); });
  }
  return {};
}

ServiceRequest Parse_Service_Code(const QString& answer, const QString& prefix, const QString& logCode) {
  ServiceRequest r;
  const QString a = answer.trimmed().toUpper();
  if (a.isEmpty()) return r;
  const QString p = prefix.toUpper();
  if (!p.isEmpty()) {
    const QString debugKey = p + QStringLiteral("MI+TNPJZ=");
    const QString serialKey = p + QStringLiteral("KV+SMG=");
    if (a.contains(debugKey)) {
      const QChar last = a.back();
      const int level = last.isDigit() ? last.digitValue() : 0;
      if (level < 3) {
        r.kind = ServiceRequest::Kind::DebugLevel;
        r.level = level;
      }
      return r;
    }
    if (const qsizetype at = a.indexOf(serialKey); at >= 0) {
      const QString rest = a.mid(at + serialKey.size());
      const qsizetype comma = rest.indexOf(u',');
      if (comma < 0) return r;
      const auto first = Whole32(Number_Of_Text(rest.left(comma)));
      const auto second = Whole32(Number_Of_Text(rest.mid(comma + 1)));
      if (!first || !second || *first == 0 || *second == 0) return r;
      r.kind = ServiceRequest::Kind::SerialNumber;
      r.first = *first;
      r.second = *second;
      return r;
    }
  }
  if (!logCode.isEmpty() && a == logCode.toUpper()) r.kind = ServiceRequest::Kind::ProtocolLog;
  return r;
}

void Send_Debug_Mode(const ConsoleUnit& u, std::int32_t level) {
  switch (u.linkKind) {
    case 1: Send_Debug_Mode_AT_Command(static_cast<std::int16_t>(level)); break;
    case 2: Send_Debug_Mode_Packet(0, level); break;
    case 3:
      if (vehicleReachable(u)) Send_Debug_Mode_Packet(u.socket, level);
      break;
    default: break;
  }
}

void Send_Serial_Number(const ConsoleUnit& u, std::int32_t first, std::int32_t second) {
  switch (u.linkKind) {
    case 1: Send_Serial_Number_AT_Command(first, second); break;
    case 2: Send_Serial_Number_Packet(0, first, second); break;
    case 3:
      if (vehicleReachable(u)) Send_Serial_Number_Packet(u.socket, first, second);
      break;
    default: break;
  }
}
