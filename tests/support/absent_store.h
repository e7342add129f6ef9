#pragma once
// The settings store's neighbours for a test without the program around it: no main window
// is made (each request is counted), the recent-file captions are kept here, the label font
// and the map-folder list go to what the test plays (by default nothing is registered). The
// settings ask for the recent files only as they are written: saving hears of each writing.
// It stays installed while it lives and puts back what was installed before.

#include <QString>
#include <array>
#include <functional>

#include "settings/store_link.h"
#include "installed_while_alive.h"

class AbsentStore final : public settings::StoreLink {
 public:
  std::function<void()> labelFont;
  std::function<bool(const QString& list)> migrate;
  std::function<void()> saving;
  int windowsMade = 0;

  // The caption of entry 1..3 as the load left it.
  QString Recent_File(int entry) const { return entry >= 1 && entry <= 3 ? recent_[size_t(entry)] : QString(); }
  void Forget_Recent_Files() { recent_.fill(QString()); }

  void Create_Main_Window() override { ++windowsMade; }
  QString Recent_File_Caption(int entry) override {
    if (entry == 1 && saving) saving();
    return Recent_File(entry);
  }
  void Set_Recent_File(int entry, const QString& caption) override {
    if (entry >= 1 && entry <= 3) recent_[size_t(entry)] = caption;
  }
  void Set_Map_Label_Font() override {
    if (labelFont) labelFont();
  }
  bool Migrate_Map_Folders(const QString& list) override { return migrate ? migrate(list) : false; }

 private:
  std::array<QString, 4> recent_{};
  InstalledWhileAlive<settings::StoreLink, settings::Install_Store_Link> installed_{this};
};
