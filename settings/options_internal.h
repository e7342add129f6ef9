#pragma once
// Helpers shared by the tabs of the options dialog.

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace optionsdlg {

// A run-time failure inside OK: the dialog shows message 7 and stays open.
class StepError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An entry of the current language's text table.
QString T(int number);

// A number typed in the user's locale (a "." is taken as well); throws StepError when
// the text is not one.
double Locale_Number(const QString& text);

// A plain number text in the user's locale.
QString Number_Text(double value);

// value with at least the digits of pattern: "00000000" whole numbers, "0.000000" six
// decimals; halves away from zero, the locale's decimal separator.
QString Format_Digits(double value, const QString& pattern);

// The library's texts: the name part of datum n, its region, the name of ellipsoid e.
QString Datum_Name(std::int16_t n);
QString Datum_Region(std::int16_t n);
QString Ellipsoid_Name(std::int16_t e);

}  // namespace optionsdlg
