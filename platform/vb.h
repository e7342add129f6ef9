#pragma once
// The Basic number behaviours the program's routines rely on, in one place.

#include <QString>

namespace vb {

// Val: the leading number of a text. Blanks, tabs and line feeds anywhere are skipped
// ("1 5" is 15); reading stops at the first character that cannot continue a number;
// "&H" and "&O" prefixes read hexadecimal and octal; no number gives 0.
double Val(const QString& text);

}  // namespace vb

#include <cstdint>

namespace vb {

// CInt / CLng: round half to even; false when out of range (Basic's overflow).
bool CInt(double value, std::int16_t& out);
bool CLng(double value, std::int32_t& out);
std::int32_t CLngClamped(double value);  // saturating form for values known to fit
// CSng: the nearest single; false for a value beyond its range, infinite or NaN (Basic's
// overflow), so that no reader stores an infinite altitude.
bool CSng(double value, float& out);
// Int rounds down (Int(-2.5) = -3), Fix towards zero (Fix(-2.5) = -2).
double Int(double value);
double Fix(double value);
// Round half to even to a whole number (Basic's Round with no digits).
double RoundEven(double value);

// Format with a digit pattern of "0" (digit always shown) and "#" (digit when needed),
// an optional "." and a literal prefix or suffix: "0000", "0#", "0.000", "0#.000000".
// Rounds half away from zero, as Basic's Format does; the decimal separator is the
// locale's unless invariant is set.
QString Format(double value, const QString& pattern, bool invariant = false);

// CStr of a Double: at most 15 significant digits, no trailing zeros, exponent form
// ("1E+15", "1.5E-05") outside 1e-4..1e15; the locale's decimal separator.
QString CStr(double value, bool invariant = false);

// Str: at most digits significant digits (15 for a Double, 7 for a Single), always a point,
// no zero before it (" .5", "-.25"), the same exponent form as CStr; a blank stands in
// front of a value that is not negative.
QString Str(double value, int digits = 15);

// Trim: the text without blanks (0x20) at either end; tabs, line breaks and no-break
// spaces stay, unlike QString::trimmed.
QString Trim(const QString& text);

}  // namespace vb
