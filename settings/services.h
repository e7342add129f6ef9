#pragma once
// What the settings load and save need of the library and of the rest of the program,
// as replaceable calls: the defaults reach the real library and the real neighbours
// (or do the documented minimum while a neighbour is not there yet); tests put
// recorders in their place.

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
  // Hands the label font to the library.
  std::function<void()> Set_Map_Label_Font;
  // Registers an old "|"-separated map-folder list as vector map projects (the folders
  // under the maps folder that hold a catalog); false when none did. The list is taken
  // over once either way.
  std::function<bool(const QString& list)> Migrate_Map_Folders;
  // Grid 0 unless the coordinate format is "UTM".
  std::function<void()> Load_Grid_System;
  // An entry of the current language's text table (empty when it has none).
  std::function<QString(int number)> Text;
  // The program's folder of its own files.
  std::function<QString()> ProgramFolder;
  // The start routine's language choice, written first at exit.
  std::function<std::uint8_t()> CurrentLanguage;

  // The main window: brought into being before the recent files are read.
  std::function<void()> Create_Main_Window;
  std::function<QString(int entry)> RecentFileCaption;
  // Puts the caption into File-menu entry 1..3 and shows the entry (and, for entry 1,
  // the separator above it) when the caption is not empty.
  std::function<void(int entry, const QString& caption)> SetRecentFile;
  std::function<void(std::int32_t colour)> SetWindowBackColor;
  // The last step of the load: the four default waypoint styles.
  std::function<void()> Finish_Load;
};

// The calls in force (the defaults until something replaces them).
Services& services();

// Puts every default back.
void resetServices();

// The captions kept when no main window takes them (entries 1..3).
QString storedRecentFile(int entry);

}  // namespace settings
