#pragma once
// The drawing layer's answer to a new project: the recorded map picture let go.

#include "core/recorded_drawings.h"

namespace render {
RecordedDrawings& Program_Recorded_Drawings();
}
