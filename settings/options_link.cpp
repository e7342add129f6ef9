/*
 * Keeps the single installed OptionsLink through the shared Installed template; Options_Link is
 * the variant that demands one.
 */
#include "settings/options_link.h"

#include "platform/installed.h"

OptionsLink* Install_Options_Link(OptionsLink* link) { return Installed<OptionsLink>::Install(link); }

OptionsLink* Installed_Options_Link() { return Installed<OptionsLink>::Get(); }

OptionsLink& Options_Link() { return Installed<OptionsLink>::Required("options link is"); }
