#pragma once
// Colours are COLORREF values in data and files: red in the low byte.

#include <QColor>
#include <cstdint>

constexpr std::int32_t Rgb(int r, int g, int b) { return std::int32_t(r | (g << 8) | (b << 16)); }

// The standard 16-colour palette by colour number 0..15 (other numbers give black).
std::int32_t Palette_Colour(int number);

inline QColor To_QColor(std::int32_t colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}
