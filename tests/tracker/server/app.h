#pragma once
// One application object for the whole test program.
#include <QApplication>

#include "lang/texts.h"

inline QApplication* App() {
  static int argc = 1;
  static char name[] = "test_tracker_server";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) {
    new QApplication(argc, argv);
    Load_English_Texts();
  }
  return static_cast<QApplication*>(QApplication::instance());
}
