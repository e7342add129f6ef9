#pragma once
// What a long operation needs of the window: its progress, the wait cursor, the window off
// while it runs and the user's request to stop it. The main window implements it
// (mainwindow/main_window_link.cpp) and the assembly installs it once; tests install a
// fake. Long_Operation() throws when nothing is installed.

class LongOperation {
 public:
  virtual ~LongOperation() = default;
  virtual void Progress(double percent) = 0;     // the status bar's progress: <= 0 shows it, >= 100 hides it
  virtual void Set_Busy(bool busy) = 0;          // the wait cursor, nested
  virtual void Enable(bool enabled) = 0;         // the toolbars and the top-level menus
  virtual bool Commands_Enabled() = 0;           // they take clicks: false without a window and while off
  // A run the user may stop with Esc: the window off with the abort hint in the status bar
  // (on), then back with the request cleared (off).
  virtual void Long_Run(bool on) = 0;
  virtual bool Abort_Requested() = 0;            // Esc was pressed since the run began
  virtual bool Drawing_In_Progress() = 0;        // a redraw or a long run is going on
};

// Gives the one installed before, so that a test can put it back.
LongOperation* Install_Long_Operation(LongOperation* operation);
LongOperation& Long_Operation();
