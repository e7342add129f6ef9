#pragma once
// The program's side of files/dispatch_link.h, for the assembly to install.

#include "files/dispatch_link.h"

DispatchLink& Program_Dispatch_Link();
