#pragma once
// The main window's side of the vector maps: the project list of its search bar.

#include "vectormaps/projects.h"

VectorMapWindow& Main_Form_Vector_Maps();
