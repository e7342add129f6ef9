// Joins the images to the dispatch table.

#include "files/open_dispatch_table.h"
#include "images/catalog.h"
#include "images/images.h"
#include "images/webmap.h"

void Install_Image_Services() {
  Dispatch_Table().openGeocodedImage = [](bool newDocument) { return Open_Geocoded_Image(newDocument); };
}
