/*
 * Lets the renderer draw the vector maps through its layer interface, using one shared object.
 */
#include "vectormaps/projects.h"

namespace {

class ProgramVectorMapLayer final : public render::VectorMapLayer {
 public:
  // Without the leading colons the method would call itself.
  void Draw_Vector_Maps() override { ::Draw_Vector_Maps(); }
};

}  // namespace

render::VectorMapLayer& Program_Vector_Map_Layer() {
  static ProgramVectorMapLayer layer;
  return layer;
}
