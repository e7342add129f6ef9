#pragma once
// The width a dialog's position box needs for the longest text of a latitude or longitude.

class QLineEdit;

int Position_Box_Width(const QLineEdit& box);
