/*
 * Fills the main window's project list and, when a project is chosen, commits the live trail and
 * redraws the map, through one object created at first use and shared by later callers.
 */
#include "mainwindow/vector_map_link.h"

#include "mainwindow/mainform.h"
#include "mainwindow/screen.h"
#include "navigation/live_trail.h"
#include "render/map_view.h"

namespace {

class MainFormVectorMaps final : public VectorMapWindow {
 public:
  void Fill_Project_List() override {
    if (MainFormRef) Fill_Map_Project_List(*MainFormRef->Combo2);
  }
  void Show_Chosen_Project() override {
    Fill_Project_List();
    Commit_Live_Trail_Before_Redraw();
    render::Map_View().Redraw(render::RedrawKind::Full);
  }
};

}  // namespace

VectorMapWindow& Main_Form_Vector_Maps() {
  static MainFormVectorMaps maps;
  return maps;
}
