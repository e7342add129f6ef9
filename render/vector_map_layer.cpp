/*
 * Forwards the three access functions of the vector map layer to Installed<VectorMapLayer>, so no
 * layer pointer is kept here.
 */
#include "render/vector_map_layer.h"

#include "platform/installed.h"

namespace render {

VectorMapLayer* Install_Vector_Map_Layer(VectorMapLayer* layer) { return Installed<VectorMapLayer>::Install(layer); }

VectorMapLayer* Installed_Vector_Map_Layer() { return Installed<VectorMapLayer>::Get(); }

VectorMapLayer& Vector_Map_Layer() { return Installed<VectorMapLayer>::Required("vector map layer is"); }

}  // namespace render
