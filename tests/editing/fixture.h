#pragma once
// Data, settings and texts at known values for the editing commands and dialogs, scripted
// message boxes, and fakes in place of the main window.

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "platform/app/dialogs.h"
#include "support/absent_window.h"
#include "support/fake_editing_window.h"
#include "support/recording_calls.h"
#include "support/absent_map.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class EditingTest : public ::testing::Test {
 protected:
  // No main window around the map.
  AbsentMap map_;
  void SetUp() override;
  void TearDown() override;

  // Waypoint i at (lat, lon) with symbol and style.
  void Add_Waypoint(double lat, double lon, int symbol = 48, int style = 3, const QString& name = QString());
  // Points of one tracklog (owner < 2500000, header made) or route at the given positions.
  void Add_Track(const std::vector<std::pair<double, double>>& positions, int style = 1, int colour = 0);
  void Add_Route(const std::vector<std::pair<double, double>>& positions);
  // Numbers of the message-box texts shown since the last call.
  QStringList Messages();
  // Saves a picture of the window under $QLR_SHOTS (when set), named for the scale in use.
  void Shot(QWidget& window, const QString& name);

  ScriptedDialogs dialogs;
  std::unique_ptr<ScopedDialogs> scoped;
  AbsentWindow window;
  FakeEditingWindow editing;
  int& redraws = map_.redraws;
  size_t seen = 0;
  // Other subsystems' windows and routines the commands reach, by name, in place of them.
  QStringList reached;
  RecordingCalls recorded{[this](const QString& name, const QVariantList&) {
    reached << name;
    return 0;
  }};
};
