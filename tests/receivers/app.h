#pragma once
// One application object for the whole test program: windows need a QApplication.
#include <QApplication>

#include "lang/texts.h"

inline QApplication* App() {
  static int argc = 1;
  static char name[] = "test_receivers";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) {
    new QApplication(argc, argv);
    Load_English_Texts();
  }
  return static_cast<QApplication*>(QApplication::instance());
}
