#pragma once
// The print preview, and the map north-up again after it.
void Show_printpreview();
