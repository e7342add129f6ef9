#pragma once
// The end of the program's windows, while the application object still lives: Qt's own
// clean-up at exit would otherwise destroy a window that waits for a deferred deletion after
// the application object, and a window destroyed then crashes.

// Does every deferred deletion, destroys each window that is left before the window it
// belongs to and the main window last (their ends still reach it), asking nobody anything,
// and does the deletions those ends asked for. MainFormRef is null afterwards.
void Destroy_Program_Windows();

#include <QObject>

// Ends the event loop once the main window has closed, even while a window it does not own
// (the tracker server's) is still open: the program ends with its main window, as its
// settings and temporary folder already have.
class MainWindowEnd : public QObject {
 public:
  // Watches the main window there is now, if any.
  MainWindowEnd();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Declared after the application object, it destroys the windows before it on every way out.
struct ProgramWindowsEnd {
  ProgramWindowsEnd() = default;
  ~ProgramWindowsEnd() { Destroy_Program_Windows(); }
  ProgramWindowsEnd(const ProgramWindowsEnd&) = delete;
  ProgramWindowsEnd& operator=(const ProgramWindowsEnd&) = delete;
};
