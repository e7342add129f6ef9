/*
 * Start values of two image switches: pictures copied plainly, catalog frames not drawn.
 */
#include "core/image_values.h"

std::int16_t MixImages = 0;
bool CatalogShowImages = false;
