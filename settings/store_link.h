#pragma once
// What the settings load and save need of the program above them: the main window, made
// before the recent files are read, and its File-menu entries; the vector maps' label font
// and their register of map projects. The assembly installs the program's one; tests
// install a fake. Store_Link() throws when nothing is installed.

#include <QString>

namespace settings {

class StoreLink {
 public:
  virtual ~StoreLink() = default;

  virtual void Create_Main_Window() = 0;
  virtual QString Recent_File_Caption(int entry) = 0;  // entries 1..3
  // Puts the caption into File-menu entry 1..3 and shows the entry (and, for entry 1, the
  // separator above it) when the caption is not empty.
  virtual void Set_Recent_File(int entry, const QString& caption) = 0;
  // Hands the label font to the library.
  virtual void Set_Map_Label_Font() = 0;
  // Registers an old "|"-separated map-folder list as vector map projects (the folders
  // under the maps folder that hold a catalog); false when none did. The list is taken
  // over once either way.
  virtual bool Migrate_Map_Folders(const QString& list) = 0;
};

// Gives the one installed before, so that a test can put it back.
StoreLink* Install_Store_Link(StoreLink* link);
StoreLink* Installed_Store_Link();
StoreLink& Store_Link();

}  // namespace settings
