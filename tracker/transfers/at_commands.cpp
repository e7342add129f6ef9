#include "tracker/transfers/at_commands.h"

#include "core/live_state.h"
#include "core/program_state.h"
#include "lang/messages.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "tracker/protocol/link.h"
#include "tracker/protocol/status.h"

namespace {

QString num(std::int64_t v) { return QString::number(v); }
QString quoted(const QString& s) { return u'"' + s + u'"'; }

void consoleCaption(const QString& text) {
  if (TrackerConsoleHost* c = Open_Tracker_Console())
    c->Set_Status_Text(text);
}

void failCaption() { consoleCaption(Tracker_No_Return_Text()); }

// A line that would not reach the unit as meant: nothing goes out.
void refuse() { consoleCaption(Tracker_UIText(1082)); }

enum class Shown { Console, Both };

void showStatus(int code, Shown shown) {
  if (TrackerConsoleHost* c = Open_Tracker_Console()) Show_Tracker_Status(code, c->Status_Label());
  if (RemoteConsoleStatus* remote = Open_Remote_Console(); remote && shown == Shown::Both && LiveSource < 6)
    Show_Tracker_Status(code, remote->Status_Label());
}

// Port ready and no abort left over from an earlier exchange.
bool begin() {
  if (!Prepare_Tracker_Port()) return false;
  LinkAbortRequested = 0;
  return true;
}

bool lineOk(const QString& line, float seconds) {
  if (!Write_Tracker_AT_Line(line)) return false;
  return Wait_Serial_Reply(Main_Link(), seconds, QStringLiteral("OK")) == QLatin1String("OK");
}

// The common exchange: one line, one wait for "OK", the status or the failure caption.
void simple(const QString& line, float seconds, int code, Shown shown) {
  if (!begin()) return;
  if (lineOk(line, seconds))
    showStatus(code, shown);
  else
    failCaption();
}

// Any line that completes within the time, or the empty text.
QString anyLine(float seconds) { return Wait_Serial_Reply(Main_Link(), seconds, QString()); }

}  // namespace

bool Tracker_Line_Text_Ok(const QString& text, int maxLength, bool allowComma) {
  if (text.size() > maxLength) return false;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 32 || u == 127 || u > 255 || u == u'"') return false;
    if (!allowComma && u == u',') return false;
  }
  return true;
}

QString Tracker_No_Return_Text() { return Tracker_UIText(412) + u'\r' + Tracker_UIText(413); }

QString Tracker_AT_Log_Text(const QString& line) {
  static const char* const kSecret[] = {"AT+PASSWORD=", "AT+CPIN=", "AT+WPIN=", "AT+GSET="};
  for (const char* key : kSecret) {
    const QLatin1String k(key);
    if (line.startsWith(k, Qt::CaseInsensitive)) return line.left(k.size()) + QStringLiteral("****");
  }
  return line;
}

bool Write_Tracker_AT_Line(const QString& line) {
  TrackerSerialPort& port = Tracker_Serial_Port();
  if (!port.Is_Open()) return false;
  if (ProtocolLogOn) Write_Tracker_Log(Tracker_AT_Log_Text(line));
  return port.Write(line.toLatin1() + "\r\n");
}

void Send_Accel_Calibration_AT_Command() { simple(QStringLiteral("AT+ACCELCAL"), 5, 32, Shown::Console); }

void Send_Accel_Config_AT_Command(std::int16_t flags, std::int16_t l1, std::int16_t l2, std::int16_t l3,
                                  std::int16_t l4) {
  simple(QStringLiteral("AT+ACCELCONF=%1,%2,%3,%4,%5").arg(flags).arg(l1).arg(l2).arg(l3).arg(l4), 5, 29,
         Shown::Console);
}

void Send_ADC_Config_AT_Command(std::int16_t seconds1, std::int16_t seconds2) {
  if (!begin()) return;
  if (!lineOk(QStringLiteral("AT+ADCCONFIG=1,") + num(seconds1), 5) ||
      !lineOk(QStringLiteral("AT+ADCCONFIG=2,") + num(seconds2), 5)) {
    failCaption();
    return;
  }
  showStatus(29, Shown::Console);
}

void Send_Band_AT_Command(std::int16_t band) { simple(QStringLiteral("AT+BAND=") + num(band), 5, 29, Shown::Both); }

void Send_Buzzer_AT_Command(std::int16_t n) { simple(QStringLiteral("AT+BUZZER=") + num(n), 5, 19, Shown::Both); }

void Send_SIM_PIN_AT_Command(std::uint8_t mode, const QString& pin) {
  // The PIN stands quoted in one line and bare in the other.
  if (mode != 0 && !Tracker_Line_Text_Ok(pin, 16, false)) {
    refuse();
    return;
  }
  if (!begin()) return;
  bool ready = mode == 0;
  if (!ready) {
    if (!Write_Tracker_AT_Line(QStringLiteral("AT+CLCK?"))) return failCaption();
    QString last;
    for (int i = 0; i < 3; ++i) {
      last = anyLine(2);
      if (last == QLatin1String("ERROR") || last.startsWith(QLatin1String("+CLCK"))) break;
    }
    if (last.left(5) == QLatin1String("ERROR")) {
      ready = false;
    } else if (last.left(5) != QLatin1String("+CLCK")) {
      return failCaption();
    } else {
      ready = last.contains(QLatin1String("SC"));
    }
  }
  if (!ready) {
    if (!Write_Tracker_AT_Line(QStringLiteral("AT+CPIN=") + quoted(pin))) return failCaption();
    QString last;
    for (int i = 0; i < 3; ++i) {
      last = anyLine(2);
      if (last == QLatin1String("OK") || last == QLatin1String("ERROR")) break;
    }
    if (last == QLatin1String("ERROR")) {
      Show_Message(124, QString());
      return;
    }
    if (last != QLatin1String("OK")) return failCaption();
  }
  const QString line = mode == 0 ? QStringLiteral("AT+WPIN=0") : QStringLiteral("AT+WPIN=1,") + pin;
  if (lineOk(line, 5))
    showStatus(22, Shown::Console);
  else
    failCaption();
}

void Send_Debug_Mode_AT_Command(std::int16_t level) {
  simple(QStringLiteral("MI+TNPJZ=") + num(level), 5, 27, Shown::Console);
}

void Send_External_Device_AT_Command(std::int16_t device) {
  simple(QStringLiteral("AT+DEVICE=") + num(device), 5, 29, Shown::Console);
}

void Send_General_Config_AT_Command(std::uint8_t flags, std::int16_t period, std::int16_t duration,
                                    std::int16_t shortForm, std::int16_t threshold1, std::int16_t threshold2) {
  QString line = QStringLiteral("AT+GCONF=%1,%2,%3").arg(flags).arg(period).arg(duration);
  if (shortForm == 0) line += QStringLiteral(",%1,%2").arg(threshold1).arg(threshold2);
  simple(line, 5, 29, Shown::Console);
}

void Send_Web_Method_AT_Command(std::int16_t method, std::int16_t points, std::int16_t recovery) {
  simple(QStringLiteral("AT+GMETHOD=%1,%2,%3").arg(method).arg(points).arg(recovery), 3, 21, Shown::Console);
}

void Send_GPS_On_AT_Command() { simple(QStringLiteral("AT+GPS=1"), 5, 10, Shown::Both); }

void Send_GPRS_Settings_AT_Command(const QString& apn, const QString& user, const QString& password) {
  if (!Tracker_Line_Text_Ok(apn, 100, true) || !Tracker_Line_Text_Ok(user, 50, true) ||
      !Tracker_Line_Text_Ok(password, 50, true))
    return refuse();
  simple(QStringLiteral("AT+GSET=") + quoted(apn) + u',' + quoted(user) + u',' + quoted(password), 5, 26,
         Shown::Console);
}

void Send_Web_Server_AT_Command(std::uint8_t mode, std::int16_t port, const QString& host, const QString& page) {
  if (mode == 0) return simple(QStringLiteral("AT+GWEB=0"), 5, 21, Shown::Console);
  if (!Tracker_Line_Text_Ok(host, 200, true) || !Tracker_Line_Text_Ok(page, 200, true)) return refuse();
  const QString head = (mode & 0x80) ? QStringLiteral("AT+GWEB1=") + num(mode - 128)
                                     : QStringLiteral("AT+GWEB=") + num(mode);
  simple(head + u',' + num(port) + u',' + quoted(host) + u',' + quoted(page), 5, 21, Shown::Console);
}

void Send_Web_Port_AT_Command(std::int32_t port) {
  simple(QStringLiteral("AT+GWEBPORT=") + num(port), 5, 21, Shown::Console);
}

void Send_Hourmeter_AT_Command(std::int32_t seconds, std::int32_t count) {
  simple(QStringLiteral("AT+HOURMETER=%1,%2").arg(seconds).arg(count), 5, 29, Shown::Both);
}

void Send_Jammer_Config_AT_Command(std::uint8_t flags, std::int16_t minimum, std::int16_t maximum,
                                   std::int16_t sensitivity) {
  simple(QStringLiteral("AT+JAMMER=%1,%2,%3,%4").arg(flags).arg(minimum).arg(maximum).arg(sensitivity), 5, 29,
         Shown::Console);
}

void Send_Logger_Config_AT_Command(std::int16_t interval, std::int16_t second) {
  simple(QStringLiteral("AT+LOGGERCONF=%1,%2").arg(interval).arg(second), 3, 7, Shown::Console);
}

void Send_Logger_Mode_AT_Command(std::int16_t mode) {
  simple(QStringLiteral("AT+LOGGERMODE=") + num(mode), 5, 29, Shown::Console);
}

void Send_Memory_Erase_AT_Command() {
  if (!begin()) return;
  if (!lineOk(QStringLiteral("AT+MEMDEL"), 20)) return failCaption();
  showStatus(23, Shown::Console);
  if (TrackerConsoleHost* c = Open_Tracker_Console())
    c->Set_Memory_Text(Tracker_UIText(1089) + QStringLiteral(": 0"));
}

void Send_Odometer_AT_Command(std::int32_t metres) {
  simple(QStringLiteral("AT+ODOMETER=") + num(metres), 5, 29, Shown::Both);
}

void Send_Password_AT_Command(const QString& password) {
  if (!Tracker_Line_Text_Ok(password, 50, true)) return refuse();
  simple(QStringLiteral("AT+PASSWORD=") + quoted(password), 5, 4, Shown::Console);
}

void Send_POI_Erase_AT_Command(std::int16_t reformat) {
  if (!begin()) return;
  if (!Write_Tracker_AT_Line(QStringLiteral("AT+POI=0"))) return failCaption();
  QString last = anyLine(2);
  if (!last.startsWith(QLatin1String("+WPT:"))) last = anyLine(2);
  if (last != QLatin1String("+WPT: 0")) return failCaption();
  if (!Open_Tracker_Console()) return;
  showStatus(reformat != 0 ? 31 : 18, Shown::Console);
  if (TrackerConsoleHost* c = Open_Tracker_Console())
    c->Set_Poi_Count_Text(Tracker_UIText(1222) + QStringLiteral(": 0"));
}

void Send_Relay_AT_Command(std::uint8_t relay, std::uint8_t state) {
  static const int kOn[5] = {17, 0, 2, 11, 13};
  static const int kOff[5] = {16, 1, 3, 12, 14};
  const int code = relay <= 4 ? (state != 0 ? kOn[relay] : kOff[relay]) : 6;
  simple(QStringLiteral("AT+RELAY=%1,%2").arg(relay).arg(state), 5, code, Shown::Both);
}

void Send_Reset_AT_Command() { simple(QStringLiteral("AT+RESET"), 5, 30, Shown::Both); }

void Send_Serial_Number_AT_Command(std::int32_t a, std::int32_t b) {
  simple(QStringLiteral("AT+RSN=%1,%2").arg(a).arg(b), 5, 28, Shown::Console);
}

void Send_RTN_Rate_AT_Command(std::int16_t rate) {
  simple(QStringLiteral("AT+RTNRATE=") + num(rate), 5, 29, Shown::Console);
}

void Send_Sensor_Config_AT_Command(const std::array<std::uint8_t, 9>& settings) {
  if (!begin()) return;
  for (int n = 1; n <= 8; ++n)
    if (!lineOk(QStringLiteral("AT+SENSOR=%1,%2").arg(n).arg(settings[size_t(n)]), 5)) return failCaption();
  showStatus(25, Shown::Console);
}

void Send_Sensor_Counter_AT_Command(const std::array<std::int32_t, 7>& counts) {
  if (!begin()) return;
  for (int n = 1; n <= 7; ++n)
    if (!lineOk(QStringLiteral("AT+SENSORCOUNTER=%1,%2").arg(n).arg(counts[size_t(n - 1)]), 5))
      return failCaption();
  showStatus(25, Shown::Console);
}

void Send_Shutdown_AT_Command(std::int16_t minutes) {
  simple(QStringLiteral("AT+SHUTDOWN=") + num(minutes), 5, 29, Shown::Both);
}

void Send_SMS_Limit_AT_Command(std::int16_t limit) {
  simple(QStringLiteral("AT+SMSLIM=") + num(limit), 5, 24, Shown::Console);
}

void Send_SMS_Phone_AT_Command(const QString& numbers) {
  if (!Tracker_Line_Text_Ok(numbers, 250, true)) return refuse();
  simple(QStringLiteral("AT+SMSPHONE=") + (numbers.isEmpty() ? QStringLiteral("0") : numbers), 5, 24,
         Shown::Console);
}

void Send_SMS_Text_AT_Command(std::int16_t slot, const QString& text) {
  if (!Tracker_Line_Text_Ok(text, 120, true)) return refuse();
  simple(QStringLiteral("AT+SMSTEXT=") + num(slot) + u',' + quoted(text), 5, 24, Shown::Console);
}

void Send_Speed_Alarm_AT_Command(std::uint8_t flags, std::int16_t speed, std::uint8_t tolerance,
                                 std::uint8_t recurrence) {
  simple(QStringLiteral("AT+SPEEDAL=%1,%2,%3,%4").arg(flags).arg(speed).arg(tolerance).arg(recurrence), 5, 29,
         Shown::Console);
}

void Send_Tacho_Config_AT_Command(std::uint8_t active, std::int16_t multiplier, std::int32_t rpm) {
  simple(QStringLiteral("AT+TACHO=%1,%2,%3").arg(active).arg(multiplier).arg(rpm), 5, 29, Shown::Console);
}

void Send_Time_Difference_AT_Command(std::int16_t minutes) {
  simple(QStringLiteral("AT+TIMEDIFF=") + num(minutes), 5, 29, Shown::Console);
}
