#pragma once
// The settings store: every setting read into its variable (core/variables.h) at start and
// written back at exit, and the store's other routines.

#include <QString>

#include <cstdint>

// Reads every setting, in its fixed order, and hands datum, grid, user datum, user grid,
// line width and label font to the library. Called once at start.
void Load_Settings();
// Writes every setting back in its written form. Called once when the main window unloads.
void Save_Settings();

namespace settings {

// The application name under which every setting is kept.
extern const QString kApplication;

struct KeyRow;
// The text a row is written as at exit, from its variable.
QString writtenText(const KeyRow& row);

// The face when it names a font of the screen (any letter case), else DefaultFontName.
QString Screen_Font(const QString& face);

}  // namespace settings

// Nothing to set on this platform: its embedded browser needs no emulation value.
void Set_Browser_Emulation();

// When a write of the settings file failed, tells the user once, in the current language,
// that the settings were not saved (the old file stays); the failure is then forgotten.
void Report_Settings_Not_Saved();

// Writes "MouseWheel" at once, as the options dialog does when its box changes.
void Save_Mouse_Wheel_Setting();

// The root of the per-user settings, for Delete_Registry_Key.
inline constexpr std::int32_t HKEY_CURRENT_USER = std::int32_t(0x80000001u);

// The sub-key path of a section of the program's settings, "Quillorant\<section>".
QString Settings_Section_Key(const QString& section);

// Deletes the section that the path's last two components name (application and
// section) under the per-user root. True when a section was deleted; a missing one is
// simply not deleted.
bool Delete_Registry_Key(std::int32_t root, const QString& subKey);

// When a reset was asked for, deletes the sections "Default" and "Startup" ("Maps"
// stays). The main window's unload calls it after Save_Settings.
void Reset_Settings_At_Exit();
