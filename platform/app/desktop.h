#pragma once
// The desktop the program runs on: its opener of addresses and files, and the screen's
// resolution. The system's own is in place unless a test installs another, as with the
// dialogs.

class QUrl;

class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual bool Open_Url(const QUrl& url) = 0;
  virtual double Screen_Dpi_Y() = 0;  // logical pixels per inch of the primary screen, vertical; 96 without one
};

// Gives the one installed before (null for the system's), so that a test can put it back.
Desktop* Install_Desktop(Desktop* desktop);
Desktop& Current_Desktop();
