#pragma once
// The dispatchers behind the real main window, offscreen: the program assembled with its
// settings in a folder of the test's own and no command line; each test makes the window.

#include "fixture.h"

#include "app/assembly.h"
#include "mainwindow/command_line.h"
#include "mainwindow/mainform.h"
#include "platform/app/registry.h"
#include "settings/store.h"
#include "support/absent_store.h"

#include <QApplication>
#include <QTemporaryDir>

// The program put together as at a start, after the language and the settings of
// QLR_CONFIG_DIR are read, with no command line.
inline void Assemble_After_Settings() {
  registry::closeAll();
  Load_Language();
  {
    const AbsentStore noWindowYet;  // the assembly comes after the settings
    Load_Settings();
  }
  Assemble_Program();
  Set_Command_Line({});
}

class WindowTest : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    qputenv("QLR_CONFIG_DIR", config.path().toUtf8());
    Assemble_After_Settings();
  }
  void TearDown() override {
    delete MainFormRef;  // the window clears its reference
    Set_Command_Line({});
    DispatchTest::TearDown();
  }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  QTemporaryDir config;
};
