/*
 * Forwards to the one shared Installed<Chrome> slot; Main_Window needs an earlier Install_Chrome
 * with a window.
 */
#include "core/chrome.h"

#include "platform/installed.h"

Chrome* Install_Chrome(Chrome* chrome) { return Installed<Chrome>::Install(chrome); }

Chrome* Installed_Chrome() { return Installed<Chrome>::Get(); }

Chrome& Main_Window() { return Installed<Chrome>::Required("main window chrome is"); }
