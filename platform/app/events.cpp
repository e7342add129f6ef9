/*
 * Runs Qt's event loop from inside a long operation, with or without user input.
 */
#include "platform/app/events.h"

#include <QCoreApplication>

void Process_Pending_Events() {
  static bool running = false;
  if (running) return;
  running = true;
  QCoreApplication::processEvents();
  running = false;
}

void Paint_Pending() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
