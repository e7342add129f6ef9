/*
 * Lets the settings code reach the main window's menu and the map folders without depending on
 * either. The overrides pass straight on to program functions or find the menu item through
 * MainFormRef, which may be null before the window is made or after it is destroyed.
 */
#include "app/store_link.h"

#include "app/assembly.h"

#include <QAction>

#include "mainwindow/mainform.h"
#include "vectormaps/projects.h"

namespace {

class ProgramStoreLink final : public settings::StoreLink {
 public:
  void Create_Main_Window() override { Create_Program_Window(); }
  QString Recent_File_Caption(int entry) override {
    MainForm* form = MainFormRef;
    // Only entries 1 to 3 have a menu item, named file1 to file3.
    if (!form || entry < 1 || entry > 3) return QString();
    return form->Menu(QStringLiteral("file%1").arg(entry))->text();
  }
  void Set_Recent_File(int entry, const QString& caption) override {
    MainForm* form = MainFormRef;
    if (!form || entry < 1 || entry > 3) return;
    QAction* a = form->Menu(QStringLiteral("file%1").arg(entry));
    a->setText(caption);
    // An empty caption clears the text but leaves the item's visibility alone.
    if (!caption.isEmpty()) {
      a->setVisible(true);
      if (entry == 1) form->Menu(QStringLiteral("s1"))->setVisible(true);
    }
  }
  void Set_Map_Label_Font() override { ::Set_Map_Label_Font(); }
  bool Migrate_Map_Folders(const QString& list) override { return ::Migrate_Map_Folders(list); }
};

}  // namespace

settings::StoreLink& Program_Store_Link() {
  static ProgramStoreLink link;
  return link;
}
