#pragma once
// The small lists and filters of the tracker console: the report fields a website request
// or an SMS text may hold as "<hh>" tokens, the relay functions of the General page, the
// character filters of the PIN, phone and message boxes, and the number readers of the
// send buttons.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct ReportField {
  int code = 0;
  QString text;  // "<01> Module ID"
};
// The 78 report fields in list order, named in the current language.
std::vector<ReportField> Report_Field_Catalogue();
// "<0A>" for 10.
QString Report_Field_Token(int code);

struct RelayItem {
  QString text;
  int picture = 0;  // bitmap resource number
  int key = 0;      // 1..8: odd keys switch relay (key + 1) / 2 on, even keys off
};
// The generic list (eight "Relay n - On/Off" items) or the named vehicle functions.
std::vector<RelayItem> Relay_Function_List(bool generic);
// Relay and state of a key on the cable; false for a key outside 1..8.
bool Relay_Of_Key(int key, std::uint8_t& relay, std::uint8_t& state);

// The box filters: the digits; the digits and commas; everything but the double quote.
QString Filter_Pin_Text(const QString& text);
QString Filter_Phone_Text(const QString& text);
QString Filter_Message_Text(const QString& text);

// The leading number of a text, locale-independent ("Off" reads 0).
double Number_Of_Text(const QString& text);
// Rounded to the nearest whole number (half to even); nullopt when it does not fit the
// 16- or 32-bit value it becomes (a huge or exponent-form number).
std::optional<std::int32_t> Whole16(double value);
std::optional<std::int32_t> Whole32(double value);
// A number of the user's locale; nullopt when the text is no number.
std::optional<double> Locale_Number(const QString& text);

// Whether a text may go to the unit: no control character (line breaks included) and no
// double quote. Values read from a unit are checked too before they are sent back.
bool Console_Text_Ok(const QString& text);

// "2.3" from the firmware number times ten ("23"): a point before the last digit.
QString Firmware_Text_From_Number(const QString& digits);
// The firmware text as a number, the point as separator in any locale.
double Firmware_Value(const QString& firmware);
