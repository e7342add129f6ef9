// Joins the images to the dispatch table and the catalog window to the map.

#include "files/open_dispatch_table.h"
#include "images/catalog.h"
#include "images/images.h"
#include "images/webmap.h"
#include "render/layers.h"
#include "render/render_state.h"

void Install_Image_Services() {
  Dispatch_Table().openGeocodedImage = [](bool newDocument) { return Open_Geocoded_Image(newDocument); };
  render::Hooks().showCatalogWindow = [] { Show_diretorio(); };
}
