#pragma once
// The dispatchers' link for a test without a main window: every call is counted and the
// status texts kept; the vector map and image files it is given are noted and not read. It stays installed while it lives and puts back what was installed
// before.

#include <QString>
#include <QStringList>

#include "core/program_state.h"
#include "files/dispatch_link.h"
#include "installed_while_alive.h"

class FakeDispatchLink : public DispatchLink {
 public:
  QStringList statuses;
  int recentFiles = 0;
  int backgroundResets = 0;
  int newDocuments = 0;

  void Show_Status(const QString& text) override { statuses << text; }
  void Show_Recent_Files() override { ++recentFiles; }
  void Reset_Background_Map_List() override { ++backgroundResets; }
  void New_Document() override { ++newDocuments; }

  QStringList files;  // "catalog", "image", "vectormap" or "export", with the path given
  bool answer = false;
  bool Register_Map_Catalog(const QString& path) override { return note("catalog", path); }
  bool Open_Geocoded_Image(const QString& path) override { return note("image", path); }
  bool Open_Vector_Map_File(const QString& path) override { return note("vectormap", path); }
  bool Export_Vector_Map(const QString& path) override { return note("export", path); }

 private:
  bool note(const char* what, const QString& path) {
    files << QString::fromLatin1(what) + u' ' + path;
    return answer;
  }
  InstalledWhileAlive<DispatchLink, Install_Dispatch_Link> installed_{this};
};
