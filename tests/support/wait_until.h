#pragma once
// Waits for what a test must see happen, however long a loaded machine takes: a wait that
// never ends is ended by the test runner's timeout, never by a limit of the test's own.

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <functional>

// Runs this thread's events (when there is an application) until done() holds; done() is
// asked again at least every stepMs, for what comes without an event (a file, a child's
// output read by done() itself). Returns true, so that a caller may assert on it.
inline bool Wait_Until(const std::function<bool()>& done, int stepMs = 10) {
  if (!QCoreApplication::instance()) {
    while (!done()) QThread::msleep(static_cast<unsigned long>(stepMs));
    return true;
  }
  QTimer wake;  // wakes the wait for more events when nothing else comes
  wake.start(stepMs);
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return true;
}
