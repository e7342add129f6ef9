#pragma once
// What the settings load and save need of the library and of the screen's fonts, as
// replaceable calls: the defaults reach the real library and the real font list; tests
// put recorders and font lists of their own in their place.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace settings {

struct Services {
  // The library qlrmain.
  std::function<std::int32_t(std::int16_t number, std::int32_t value)> LoadSystemVars;
  std::function<std::int16_t(std::int16_t kind)> GetNumMaxParameters;
  std::function<std::int16_t(std::int16_t ellipsoid, double* a, double* invf)> GetEllipsoidParameters;
  std::function<void(std::int16_t slot, double value)> LoadUserDatumVars;
  std::function<void(std::int16_t slot, double value)> LoadUserGridVars;
  std::function<double()> ExtrapolationK;
  std::function<double()> GetOriginY;

  // Fonts of the screen, in the order the system lists them.
  std::function<QStringList()> ScreenFonts;
  // The stored face when it names an installed screen font (any letter case), else
  // DefaultFontName.
  std::function<QString(const QString& face)> Get_Screen_Font;
};

// The calls in force (the defaults until something replaces them).
Services& services();

// Puts every default back.
void resetServices();

}  // namespace settings
