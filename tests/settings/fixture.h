#pragma once
// A private settings folder per test, the secret store in its file, and a library of the
// tests' own that tells each call.

#include "core/variables.h"
#include "platform/app/registry.h"
#include "settings/keys.h"
#include "settings/store.h"
#include "support/absent_store.h"
#include "support/absent_window.h"
#include "support/fake_desktop.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class SettingsTest : public ::testing::Test {
 protected:
  AbsentWindow absentWindow_;  // the settings and the data reach the window through its link
  AbsentStore store_;          // no main window: the recent files stay here
  FakeDesktop desktop_;        // the screen's fonts of the tests
  void SetUp() override;
  void TearDown() override;

  // Replaces the settings file with this text.
  void writeIni(const QByteArray& text);
  QByteArray iniText() const;
  // The system's time zone from now on, as a TZ text.
  static void Set_Time_Zone(const char* tz);
  // Every settings variable back to zero or empty, as at program start.
  static void clearVariables();
  // The library calls recorded since the last clear, as "name(args)".
  QStringList calls;
  // The binder loads the library in dir from its next call on; null: the real library.
  void Use_Library(const char* dir);
  // The recent-file caption of entry 1..3, kept without a main window.
  QString storedRecentFile(int entry) const { return store_.Recent_File(entry); }

  QTemporaryDir dir;
};
