/*
 * Looks a colour number up in a fixed table of sixteen COLORREF values; 12, for instance, gives
 * Rgb(255, 0, 0), held as 255.
 */
#include "core/colours.h"

std::int32_t Palette_Colour(int number) {
  static constexpr std::int32_t table[16] = {
      Rgb(0, 0, 0),       Rgb(0, 0, 128),   Rgb(0, 128, 0),   Rgb(0, 128, 128), Rgb(128, 0, 0),   Rgb(128, 0, 128),
      Rgb(128, 128, 0),   Rgb(192, 192, 192), Rgb(128, 128, 128), Rgb(0, 0, 255), Rgb(0, 255, 0),  Rgb(0, 255, 255),
      Rgb(255, 0, 0),     Rgb(255, 0, 255), Rgb(255, 255, 0), Rgb(255, 255, 255)};
  return number >= 0 && number < 16 ? table[number] : 0;
}
