#pragma once
// The screen's fonts as the settings load and the options dialog see them, as replaceable
// calls: the defaults ask the system; tests put font lists of their own in their place.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace settings {

struct Services {
  // Fonts of the screen, in the order the system lists them.
  std::function<QStringList()> ScreenFonts;
};

// The calls in force (the defaults until something replaces them).
Services& services();

// Puts every default back.
void resetServices();

// The face when it names a font of the screen (any letter case), else DefaultFontName.
QString Screen_Font(const QString& face);

}  // namespace settings
