#pragma once
// The main window's side of settings/options_link.h, for the assembly to install.

#include "settings/options_link.h"

OptionsLink& Main_Form_Options();
