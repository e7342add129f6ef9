#pragma once
// Values of the image tools that the redraw and the commands read.

#include <cstdint>

// Raster pictures painted with AND instead of a copy ("Mix Image").
extern std::int16_t MixImages;
// The check mark of the catalog's "Show Images": the catalog frames are drawn.
extern bool CatalogShowImages;
