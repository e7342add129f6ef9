#pragma once
// A tracker on the cable in the test's hands: each line the program writes is answered
// from a script, after a delay measured on a clock that moves only while the program waits.
// The serial receive event runs the framer of the current receive mode, as the main
// window's does.

#include <QByteArray>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "support/recording_console.h"
#include "support/counted_status_pause.h"
#include "lang/texts.h"
#include "receivers/serial_link.h"
#include "tests/receivers/fake_port.h"
#include "tracker/protocol/link.h"
#include "tracker/protocol/status.h"
#include "support/scripted_tracker_link.h"

struct CableUnit {
  struct Answer {
    double delay = 0;  // seconds after the line was written
    QByteArray bytes;
  };
  FakeLink link;
  ScriptedTrackerPort mainPort;  // the serial link's main port, over the fake device
  // What the unit answers to a line (without CR LF); a line not listed stays unanswered.
  std::function<std::vector<Answer>(const QByteArray& line)> script;
  std::vector<QByteArray> lines;        // every line written, CR LF removed
  std::vector<double> writtenAt;        // the clock at each write
  std::multimap<double, QByteArray> due;
  CountedStatusPause statusPause;  // the status blinks without waiting

  CableUnit() {
    link.clock.step = 0.01;
    link.port.onWrite = [this](const QByteArray& bytes) {
      QByteArray line = bytes;
      if (line.endsWith("\r\n")) line.chop(2);
      lines.push_back(line);
      writtenAt.push_back(link.clock.now);
      if (script)
        for (const Answer& a : script(line)) due.emplace(link.clock.now + a.delay, a.bytes);
    };
    link.clock.onEvents = [this] { deliver(); };
    Load_English_Texts();
  }
  // Answers that have come due arrive, and the receive event frames them.
  void deliver() {
    while (!due.empty() && due.begin()->first <= link.clock.now) {
      link.port.Feed(due.begin()->second);
      due.erase(due.begin());
    }
    if (link.port.InBufferCount() == 0) return;
    switch (SerialReceiveMode) {
      case ReceiveMode::ModemLines:
      case ReceiveMode::TrackerPolling: Assemble_Modem_Line(Main_Link()); break;
      case ReceiveMode::TrackerFrames:
      case ReceiveMode::TrackerData: Assemble_Tracker_Frame(Main_Link()); break;
      default: break;
    }
  }
  double now() const { return link.clock.now; }
};

// A recording console window.
struct ConsoleFake : RecordingConsole {
  ConsoleFake() {
    ConsoleLinkKind = 1;
    Open_Tracker_Console() = this;
  }
  ~ConsoleFake() { Open_Tracker_Console() = nullptr; }
};

inline QString Status_Caption(int code) {
  return QStringLiteral("Message from Tracker:\r\n") + Tracker_Status_Text(code) + QStringLiteral("\r\n");
}
