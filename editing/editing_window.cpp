/*
 * All three functions share one Installed<EditingWindow> slot; installing a window returns the
 * slot's previous holder to the caller.
 */
#include "editing/editing_window.h"

#include "platform/installed.h"

EditingWindow* Install_Editing_Window(EditingWindow* window) { return Installed<EditingWindow>::Install(window); }

EditingWindow* Installed_Editing_Window() { return Installed<EditingWindow>::Get(); }

EditingWindow& Editing_Window() { return Installed<EditingWindow>::Required("editing window is"); }
