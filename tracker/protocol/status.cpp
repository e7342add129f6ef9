/*
 * Turns tracker acknowledgements, key tones and messages into text for the user. A command id
 * becomes a status code in Command_Ack_Status, the code becomes a text in Tracker_Status_Text, and
 * Show_Tracker_Status blinks that text on the label of the open console. The pause within a blink
 * runs pending events, so another status can arrive in the middle; the shared blink record lets
 * the loop already running take it over. Free messages from a vehicle go to the report window
 * instead.
 */
#include "tracker/protocol/status.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QThread>
#include <QTimer>

#include "platform/installed.h"
#include "core/windows.h"
#include "core/program_state.h"
#include "core/report_text.h"
#include "core/live_state.h"
#include "lang/texts.h"
#include "platform/app/events.h"
#include "core/variables.h"
#include "tracker/protocol/link.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString T(int n) { return Tracker_UIText(n); }
QString relay(int relayText, int stateText) { return T(relayText) + u' ' + T(stateText); }

// The blink in progress: a status shown while one blinks takes its place in the same loop.
struct Blink {
  // True only while the loop in Show_Tracker_Status runs; a nested call knows by it that it must
  // not start a second loop.
  bool running = false;
  QString caption;
  StatusLabel label;
} blink;

// One beep for the messages of one turn of the event loop, however many a unit sent.
void beepOnce() {
  static bool beeped = false;
  // The cast gives null when there is no application object or it is not a QApplication, and then
  // no beep is tried.
  if (beeped || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  beeped = true;
  QApplication::beep();
  // The zero timer fires once control is back in the event loop, so further messages handled
  // before that stay silent.
  QTimer::singleShot(0, QCoreApplication::instance(), [] { beeped = false; });
}

}  // namespace

QString Tracker_UIText(int number) {
  // The sign is tested before the cast, which would turn a negative number into a huge index. A
  // number outside the table gives an empty text.
  if (number < 0 || size_t(number) >= UIText.size()) return QString();
  return UIText[size_t(number)];
}

QString Tracker_Status_Text(int code, const QString& extra) {
  switch (code) {
    // Relay texts join the relay's name (222 to 225) with its state (320 or 321). The codes run in
    // pairs per relay, 0 to 3 and then 11 to 14, as 4 to 10 have other meanings.
    case 0: return relay(222, 320);
    case 1: return relay(222, 321);
    case 2: return relay(223, 320);
    case 3: return relay(223, 321);
    case 4: return T(322);
    case 5: return T(1061);
    case 6: return QString();
    case 7: return T(1062);
    case 8: return T(1063);
    case 9: return T(1064);
    case 10: return T(1094);
    case 11: return relay(224, 320);
    case 12: return relay(224, 321);
    case 13: return relay(225, 320);
    case 14: return relay(225, 321);
    case 15: return T(1015);
    case 16: return T(1223);
    case 17: return T(1224);
    case 18: return T(1261);
    case 19: return T(1259) + u' ' + T(22);
    case 20: return T(1262);
    case 21: return T(1271);
    case 22: return T(1273);
    case 23: return T(1277);
    case 24: return T(1293);
    case 25: return T(1298);
    case 26: return T(1299);
    case 27: return QStringLiteral("Debug Configured!");
    case 28: return QStringLiteral("New Serial Number!");
    case 29: return T(1371);
    case 30: return T(384) + u'!';
    case 31: return T(1436) + u'!' + kCrLf + T(1437) + QStringLiteral("...");
    case 32: return T(1512);
    // The extra text counts only for a code outside the table; a listed code ignores it.
    default: return extra.isEmpty() ? T(323) : extra;
  }
}

// Several commands may share one status. An id without an entry gives -1, which the caller must
// replace before asking for a text.
int Command_Ack_Status(int id) {
  switch (id) {
    case 11: return 7;
    case 12: case 42: return 20;
    case 14: case 15: case 39: case 83: case 84: case 87: return 21;
    case 17: return 4;
    case 21: return 23;
    case 22: case 23: case 24: case 25: return 24;
    case 26: return 25;
    case 28: case 30: return 26;
    case 29: return 27;
    case 31: return 28;
    case 43: case 44: case 45: case 46: case 47: case 82: case 85: case 86: case 88: case 89:
    case 91: case 92: case 93: case 94: case 95: return 29;
    case 64: return 16;
    case 65: return 17;
    case 66: case 67: case 68: case 69: return id - 66;
    // The second four relay commands continue at code 11: id 72 gives 13.
    case 70: case 71: case 72: case 73: return id - 70 + 11;
    case 74: return 10;
    case 77: return 18;
    case 78: return 19;
    case 79: return 30;
    case 80: return 31;
    case 96: return 32;
    default: return -1;
  }
}

// Compares the whole string, so a longer sequence that contains a pair does not match. For the
// relays the second digit is the relay and the first its state: 13 gives code 11, the same as
// relay command 70.
int Dtmf_Status(const QString& digits) {
  static const struct { const char* digits; int code; } map[] = {
      {"11", 0}, {"01", 1}, {"12", 2}, {"02", 3}, {"13", 11}, {"03", 12},
      {"14", 13}, {"04", 14}, {"63", 10}, {"00", 16}, {"10", 17},
  };
  for (const auto& m : map)
    if (digits == QLatin1String(m.digits)) return m.code;
  return -1;
}

TrackerStatusPause* Install_Tracker_Status_Pause(TrackerStatusPause* pause) {
  return Installed<TrackerStatusPause>::Install(pause);
}
TrackerStatusPause* Installed_Tracker_Status_Pause() { return Installed<TrackerStatusPause>::Get(); }
TrackerStatusPause& Tracker_Status_Pause() { return Installed<TrackerStatusPause>::Required("tracker status pause"); }

TrackerStatusPause& Program_Tracker_Status_Pause() {
  struct Pause final : TrackerStatusPause {
    void Blink_Pause() override {
      QElapsedTimer clock;
      clock.start();
      while (clock.elapsed() < 100) QThread::msleep(5);
      Process_Pending_Events();
    }
  };
  static Pause pause;
  return pause;
}

void Show_Tracker_Status(int code, const StatusLabel& label, const QString& extra) {
  if (!label) return;
  QString text;
  if (SimulationMode != 0) {
    text = T(324) + QStringLiteral(": ") + MakerWebAddress;
  } else {
    // Code 6 shows nothing, but only outside simulation: there the fixed simulation text replaces
    // the text of any code.
    if (code == 6) return;
    text = Tracker_Status_Text(code, extra);
  }
  const QString caption = T(325) + u':' + kCrLf + text + kCrLf;
  if (blink.running) {  // shown from an event that ran during another status's blink
    blink.label(blink.caption);  // the earlier one ends shown, should this be another label
    // Only the record is changed; the outer loop reads caption and label afresh at each step, so
    // it goes on with the new ones.
    blink.caption = caption;
    blink.label = label;
    return;
  }
  blink = {true, caption, label};
  // Resets the record however the function is left. Were running to stay true, later calls would
  // only store their text and never start a loop.
  struct End {
    ~End() { blink = {}; }
  } end;
  // Odd steps show the text and even ones blank it. The count must stay odd so that the text is
  // left standing at the end.
  for (int step = 1; step <= 5; ++step) {
    blink.label(step % 2 ? blink.caption : QString());
    Tracker_Status_Pause().Blink_Pause();
  }
}

void Handle_Command_Ack(int commandId) {
  const int code = Command_Ack_Status(commandId);
  const int shown = code < 0 ? 255 : code;  // outside the table: the unknown-message text
  // An open tracker console takes the status alone. The remote console is tried only without one,
  // and only for a LiveSource of 1 to 5.
  if (TrackerConsoleHost* console = Open_Tracker_Console()) {
    // The acknowledgements of commands 21 and 77 also set the memory and POI displays to 0, before
    // the blink holds up this routine.
    if (commandId == 21) console->Set_Memory_Text(T(1089) + QStringLiteral(": 0"));
    if (commandId == 77) console->Set_Poi_Count_Text(T(1222) + QStringLiteral(": 0"));
    Show_Tracker_Status(shown, console->Status_Label());
    return;
  }
  if (RemoteConsoleStatus* remote = Open_Remote_Console(); remote && LiveSource >= 1 && LiveSource <= 5)
    Show_Tracker_Status(shown, remote->Status_Label());
}

void Show_Tracker_Message(const QString& vehicle, const QString& text) {
  beepOnce();
  QString body = text;
  // A vertical bar in the unit's text stands for a line break; the vehicle name is not treated
  // this way.
  body.replace(u'|', kCrLf);
  // This is the computer's clock at the moment of display, not a time sent by the unit.
  const QString when = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
  Put_Report_Block(QStringLiteral("*** ") + T(325) + QStringLiteral(" ***") + kCrLf + vehicle + QStringLiteral(" - ") +
                   when + kCrLf + body + kCrLf + kCrLf);
  Show_Form(Form::relatorio, Show::Modeless);
}

QString Get_Tracker_Model_Name(int model) {
  static const char* const names[] = {"Kestrel I", "Kestrel II", "KS3",  "KS4",  "KS5",  "KR10", "KR20", "KR20A",
                                      "KR30",      "KR25",       "KR35", "KR40", "KR16", "KR18", "KR28"};
  // Models count from 1 and the table from 0, so 12 gives KR40. The upper limit must match the
  // number of names: extend both together.
  if (model < 1 || model > 15) return QStringLiteral("Unknow");
  return QString::fromLatin1(names[model - 1]);
}
