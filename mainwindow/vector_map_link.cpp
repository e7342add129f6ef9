#include "mainwindow/vector_map_link.h"

#include "mainwindow/mainform.h"
#include "mainwindow/screen.h"

namespace {

class MainFormVectorMaps final : public VectorMapWindow {
 public:
  void Fill_Project_List() override {
    if (MainFormRef) Fill_Map_Project_List(*MainFormRef->Combo2);
  }
};

}  // namespace

VectorMapWindow& Main_Form_Vector_Maps() {
  static MainFormVectorMaps maps;
  return maps;
}
