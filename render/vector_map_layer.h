#pragma once
// The vector maps' layer of a full redraw: the redraw asks for it between the images and the
// catalog frames, and the vector maps above draw it. The vector maps implement it and the
// assembly installs it; Vector_Map_Layer() throws when nothing is installed.

namespace render {

class VectorMapLayer {
 public:
  virtual ~VectorMapLayer() = default;
  // Every loaded vector map onto the map surface and the recording of the redraw.
  virtual void Draw_Vector_Maps() = 0;
};

// Gives the one installed before, so that a test can put it back.
VectorMapLayer* Install_Vector_Map_Layer(VectorMapLayer* layer);
VectorMapLayer* Installed_Vector_Map_Layer();
VectorMapLayer& Vector_Map_Layer();

}  // namespace render
