/*
 * Turns numbers, table texts and library names into the strings the options tabs show, and reads
 * typed numbers back. Text that is no number ends in a StepError, while a text number outside the
 * table gives an empty string. Datum names and regions are cut from one library text at its first
 * bar.
 */
#include "settings/options_internal.h"

#include "core/library.h"
#include "lang/texts.h"
#include "platform/ansi.h"

#include <QLocale>

#include <cmath>
#include <cstring>

namespace optionsdlg {

QString T(int number) {
  return number >= 0 && size_t(number) < UIText.size() ? UIText[size_t(number)] : QString();
}

double Locale_Number(const QString& text) {
  const QString t = text.trimmed();
  QLocale locale;
  // With group separators refused, "1.234" in a German locale fails the first attempt and is read
  // as 1.234 by the second, not as 1234.
  locale.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  double v = locale.toDouble(t, &ok);
  if (!ok) v = QLocale::c().toDouble(t, &ok);
  if (!ok || !std::isfinite(v)) throw StepError("not a number: " + t.toStdString());
  return v;
}

QString Number_Text(double value) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(value, 'g', 15);
}

QString Format_Digits(double value, const QString& pattern) {
  const int dot = int(pattern.indexOf(QLatin1Char('.')));
  const int decimals = dot < 0 ? 0 : int(pattern.size()) - dot - 1;
  const int whole = dot < 0 ? int(pattern.size()) : dot;
  if (!std::isfinite(value)) value = 0;
  const double scale = std::pow(10.0, decimals);
  // Rounding the magnitude sends halves away from zero. With "00.000", -3.14159 becomes 3.142, is
  // padded to 03.142 and gets its sign last.
  const double rounded = std::round(std::fabs(value) * scale) / scale;
  QString digits = QString::number(rounded, 'f', decimals);
  QString intPart = decimals ? digits.section(QLatin1Char('.'), 0, 0) : digits;
  const QString fraction = decimals ? digits.section(QLatin1Char('.'), 1, 1) : QString();
  intPart = intPart.rightJustified(whole, QLatin1Char('0'));
  QString out = intPart;
  if (decimals) out += QLocale().decimalPoint() + fraction;
  // A negative value that rounds to zero gets no minus sign.
  if (value < 0 && rounded != 0) out.prepend(QLatin1Char('-'));
  return out;
}

namespace {

// The text the library wrote into a blank-padded buffer, up to length characters.
QString Buffer_Text(const char* buffer, int length) {
  return ansi::toUnicode(QByteArray(buffer, length));
}

}  // namespace

static QString Datum_Text(std::int16_t n) {
  char buffer[201];
  std::memset(buffer, ' ', 200);
  buffer[200] = 0;
  std::int16_t length = 0;
  const QByteArray mean = ansi::fromUnicode(T(40));
  const QByteArray meanFor = ansi::fromUnicode(T(41));
  qlrlib::GetDatumName(n, buffer, mean.constData(), meanFor.constData(), &length);
  // The length comes from the library, so it is held within the buffer; a negative one would make
  // QByteArray read up to the terminator instead.
  if (length < 0) length = 0;
  if (length > 200) length = 200;
  return Buffer_Text(buffer, length);
}

QString Datum_Name(std::int16_t n) { return Datum_Text(n).section(QLatin1Char('|'), 0, 0); }

QString Datum_Region(std::int16_t n) {
  const QString t = Datum_Text(n);
  const int bar = int(t.indexOf(QLatin1Char('|')));
  return bar < 0 ? QString() : t.mid(bar + 1);
}

QString Ellipsoid_Name(std::int16_t e) {
  char buffer[51];
  std::memset(buffer, ' ', 50);
  buffer[50] = 0;
  int length = qlrlib::GetEllipsoidName(e, buffer);
  if (length < 0) length = 0;
  if (length > 50) length = 50;
  return Buffer_Text(buffer, length).trimmed();
}

}  // namespace optionsdlg
