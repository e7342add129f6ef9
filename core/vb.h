#pragma once
// The Basic number behaviours the program's routines rely on, in one place.

#include <QString>

namespace vb {

// Val: the leading number of a text. Blanks, tabs and line feeds anywhere are skipped
// ("1 5" is 15); reading stops at the first character that cannot continue a number;
// "&H" and "&O" prefixes read hexadecimal and octal; no number gives 0.
double Val(const QString& text);

}  // namespace vb
