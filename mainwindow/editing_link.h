#pragma once
// The main window's side of editing/editing_window.h, for the assembly to install.

#include "editing/editing_window.h"

EditingWindow& Main_Form_Editing();
