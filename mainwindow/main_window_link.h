#pragma once
// The main window's side of core/window_link.h, for the assembly to install.

#include "core/window_link.h"

MainWindowLink& Main_Form_Link();
