#pragma once
// The program's side of settings/store_link.h, for the assembly to install.

#include "settings/store_link.h"

settings::StoreLink& Program_Store_Link();
