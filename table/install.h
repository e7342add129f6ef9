#pragma once
#include "core/windows.h"

// The report, owned by the active window unless the mode says otherwise.
void Show_relatorio(Show mode);
