#pragma once
// A private settings folder and program folder per test, every setting at its default,
// the English texts, scripted message answers, and recorders in place of the main
// window and the data.

#include "platform/app/dialogs.h"
#include "settings/options.h"
#include "settings/options_link.h"
#include "support/absent_store.h"
#include "support/absent_window.h"
#include "support/fake_options_link.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(QStringLiteral(" ; ")).toStdString(); }

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

struct TestWaypoint {
  QString name;
  QString comment;
  double lat = 0;
  double lon = 0;
};

// The waypoints of the data in memory: an assignment puts them in the data's arrays.
class DataWaypoints {
 public:
  DataWaypoints& operator=(std::initializer_list<TestWaypoint> list);
};

// The point count of the data in memory (the dialog only counts them).
class DataPoints {
 public:
  DataPoints& operator=(std::int32_t count);
};

class OptionsTest : public ::testing::Test {
 protected:
  AbsentWindow absentWindow_;  // the settings and the data reach the window through its link
  AbsentStore store_;          // no main window: the recent files stay here
  void SetUp() override;
  void TearDown() override;

  // A new dialog, shown (and so activated) as the opener shows it.
  options& Open();
  // The numbers of the messages shown since the last call, in order.
  std::vector<int> Messages();
  // Writes qlrpro.ini.
  void Write_List_File(const QByteArray& text);
  QByteArray List_File() const;

  QTemporaryDir config;
  QTemporaryDir home;
  ScriptedDialogs dialogs;
  std::unique_ptr<ScopedDialogs> scoped;
  std::unique_ptr<options> dialog;
  DataWaypoints waypoints;
  DataPoints points;
  QStringList calls;  // what the dialog asked of its neighbours
  FakeOptionsLink options_{calls};
  std::array<std::uint8_t, 13> keptTrackColours_{};
  size_t seen = 0;
};
