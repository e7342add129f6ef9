#pragma once
// A unit on a scripted cable that answers "OK" to every line, and a recording tracker
// server, for the console's commands.

#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>
#include <vector>

#include "core/live_state.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "tests/tracker/cable_unit.h"
#include "tracker/console/console_state.h"
#include "tracker/protocol/frame.h"
#include "tracker/protocol/link.h"
#include "support/scripted_tracker_link.h"

inline QApplication* ConsoleApp() {
  static int argc = 1;
  static char name[] = "test_tracker_console";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
  Load_English_Texts();
  return static_cast<QApplication*>(QApplication::instance());
}

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline QString Hex(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ').toUpper()); }

class ConsoleLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConsoleApp();
    unit.script = [this](const QByteArray&) {
      return answerOk ? std::vector<CableUnit::Answer>{{0.05, "\r\nOK\r\n"}} : std::vector<CableUnit::Answer>{};
    };
    server.isRunning = [this] { return serverRunning; };
    server.send = [this](std::int32_t socket, QByteArray& frame, bool computeCheck) {
      QByteArray f = frame;
      if (computeCheck) Set_Tracker_Frame_Check(f);
      socketSends.push_back({socket, f});
      return true;
    };
    LiveSource = 0;
    ImperialUnits = 0;
    LengthUnitFactor = 1000;
    TrackerPasswordKey = 0xA5;
  }
  void TearDown() override {
    ImperialUnits = 0;
    LiveSource = 0;
    ConsoleLinkKind = 0;
  }
  // The frames written to the serial port, in hex.
  std::vector<QString> serialFrames() const {
    std::vector<QString> out;
    for (const QByteArray& w : unit.link.port.writes)
      if (w.startsWith("\x10\x03")) out.push_back(Hex(w));
    return out;
  }
  std::vector<QString> socketFrames() const {
    std::vector<QString> out;
    for (const auto& [socket, f] : socketSends) out.push_back(QString::number(socket) + ": " + Hex(f));
    return out;
  }

  CableUnit unit;
  ScriptedTrackerServer server;
  bool answerOk = true;
  bool serverRunning = true;
  std::vector<std::pair<std::int32_t, QByteArray>> socketSends;
};
