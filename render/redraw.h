#pragma once
// The redraw of the map view: the full redraw in its fixed layer order with the metafile
// cache, the quick redraw that replays it, and the two single-item additions. The map view
// (render/map_view.h) clears its surface and calls them; everyone else asks the map view.

#include <cstdint>

// flag 0 full redraw, 1 quick redraw (replays the cache).
void Draw(std::uint8_t flag);
void Play_Cache();
void Draw_One_Track(std::int32_t trackNumber);
void Fast_Waypoints(std::int32_t index, std::int16_t formOnly);
