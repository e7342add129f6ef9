#pragma once
// The desktop the program runs on: its opener of addresses and files, the screen's
// resolution and fonts, the mounted volumes and the machine's address. The system's own is
// in place unless a test installs another, as with the dialogs.

#include <QString>
#include <QStringList>

class QUrl;

class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual bool Open_Url(const QUrl& url) = 0;
  virtual double Screen_Dpi_Y() = 0;  // logical pixels per inch of the primary screen, vertical; 96 without one
  // The screen's font families, in the order the system lists them; none without a GUI.
  virtual QStringList Screen_Fonts() = 0;
  // The folders where volumes are mounted, the root file system left out.
  virtual QStringList Mass_Storage_Roots() = 0;
  // The machine's local IPv4 address as dotted text: the first interface that is up and
  // not a loopback; 127.0.0.1 without one.
  virtual QString Local_Address() = 0;
};

// Gives the one installed before (null for the system's), so that a test can put it back.
Desktop* Install_Desktop(Desktop* desktop);
Desktop& Current_Desktop();
// The system's own, whatever is installed.
Desktop& System_Desktop();
