#pragma once
// The settings store's routines besides Load_Settings and Save_Settings
// (settings/variables.h).

#include <QString>

namespace settings {

// The application name under which every setting is kept.
extern const QString kApplication;

struct KeyRow;
// The text a row is written as at exit, from its variable.
QString writtenText(const KeyRow& row);

}  // namespace settings

// Nothing to set on this platform: its embedded browser needs no emulation value.
void Set_Browser_Emulation();

// Writes "MouseWheel" at once, as the options dialog does when its box changes.
void Save_Mouse_Wheel_Setting();

// When a reset was asked for, deletes the sections "Default" and "Startup" ("Maps"
// stays). The main window's unload calls it after Save_Settings.
void Reset_Settings_At_Exit();
