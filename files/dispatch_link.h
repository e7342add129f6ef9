#pragma once
// What the open and save dispatchers and the table of formats need of the layers above them
// that is theirs alone: the status of a read, the recent-file entries, the background-map
// list, a new document, and the readers and writers of vector maps and images (the rows of
// those formats call them here).
// The assembly installs the program's; tests install a fake. Dispatch_Link() throws when
// none is installed.

#include <QString>

class DispatchLink {
 public:
  virtual ~DispatchLink() = default;

  // The step under way in the status bar's panel 2, painted at once: the read that follows
  // keeps the event loop waiting.
  virtual void Show_Status(const QString& text) = 0;
  // The document's name (CurrentFileName) to the top of the recent-file entries.
  virtual void Show_Recent_Files() = 0;
  // The list of background vector maps back to its first entry, before a map file opens.
  virtual void Reset_Background_Map_List() = 0;
  // A new document as the File menu's New makes it, asking first about changed data.
  virtual void New_Document() = 0;

  // The files of path; true when read or written whole, false after a message of their own.
  virtual bool Register_Map_Catalog(const QString& path) = 0;  // a .pjc project of vector maps
  virtual bool Open_Geocoded_Image(const QString& path) = 0;
  virtual bool Open_Vector_Map_File(const QString& path) = 0;  // the program's own .map
  virtual bool Export_Vector_Map(const QString& path) = 0;
};

// Gives the one installed before, so that a test can put it back.
DispatchLink* Install_Dispatch_Link(DispatchLink* link);
DispatchLink* Installed_Dispatch_Link();
DispatchLink& Dispatch_Link();
