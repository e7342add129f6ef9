#include "settings/variables.h"

void Load_Settings() {}

void Save_Settings() {}
