#pragma once
// The main window's side of core/chrome.h, for the assembly to install.

#include "core/chrome.h"

Chrome& Main_Form_Chrome();
