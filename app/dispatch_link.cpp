/*
 * Carries out what the file dispatch asks of the rest of the program. Status text and the map list
 * act on the main window, which is looked up at each call, and nothing happens while there is
 * none; the other requests pass straight to free functions.
 */
#include "app/dispatch_link.h"

#include <QComboBox>
#include <QLabel>
#include <QStatusBar>

#include "commands/commands.h"
#include "core/program_state.h"
#include "images/images.h"
#include "mainwindow/mainform.h"
#include "vectormaps/export.h"
#include "vectormaps/projects.h"

namespace {

class ProgramDispatchLink final : public DispatchLink {
 public:
  void Show_Status(const QString& text) override {
    MainForm* form = MainFormRef;
    // The text goes to the third panel, so the size is tested before index 2 is read.
    if (!form || form->Panels.size() < 3 || !form->Panels[2]) return;
    form->Panels[2]->setText(text);
    // Paints at once instead of waiting for the event loop, so the text shows even while a long
    // operation keeps the loop from running.
    form->StatusBar1->repaint();
  }
  void Show_Recent_Files() override { MostraFiles(); }
  void Reset_Background_Map_List() override {
    MainForm* form = MainFormRef;
    if (form && form->Combo2 && form->Combo2->count() > 0) form->Combo2->setCurrentIndex(0);
  }
  void New_Document() override { NovoArquivo(false); }

  bool Register_Map_Catalog(const QString& path) override { return ::Register_Map_Catalog(path, true, true, true); }
  // The leading :: is essential: without it the name would find this method and call itself
  // without end.
  bool Open_Geocoded_Image(const QString& path) override { return ::Open_Geocoded_Image(path); }
  bool Open_Vector_Map_File(const QString& path) override { return ::Open_Vector_Map_File(path); }
  bool Export_Vector_Map(const QString& path) override { return ::Export_Vector_Map(path); }
};

}  // namespace

DispatchLink& Program_Dispatch_Link() {
  static ProgramDispatchLink link;
  return link;
}
