#pragma once
// Small text routines shared by readers, writers, device links and dialogs.
// Where a character becomes a byte or back, the ANSI code page (Windows-1252) is used.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

using ByteArray = std::vector<std::uint8_t>;  // indexed from 0

// The first run of printable characters (code 32 or more), at most 255; " " when none.
QString Get_First_Line(const QString& text);

// The CR LF separated lines in reverse order; " " for an empty text.
QString Reverse_Text_Lines(const QString& text);

// Bytes start..end as text; start > end or both 0 take the whole array and hand its bounds back.
QString Bytes_To_String(const ByteArray& bytes, std::int32_t& start, std::int32_t& end);

// Writes the text's ANSI codes from element offset on, growing the array as needed.
void String_To_Bytes(const QString& text, ByteArray& bytes, std::int32_t offset);

void Remove_Accents(QString& text, bool removeMarks);
QString Remove_Character(const QString& text, std::uint8_t code);

// Replaces every occurrence; the search goes on after each inserted text, so a replacement
// that contains the search text is inserted once per original occurrence.
void Replace_Text(QString& text, const QString& search, const QString& replacement);

// Parts 1..n of a text cut at a one-character delimiter; returns n, or 0 for none or one part.
std::int32_t Split_Text(const QString& text, std::vector<QString>& parts, QChar delimiter);

// Value of a "<X=value>" tag ("-1" when absent); the text is cut before its first "<".
QString Find_Tag(QChar letter, QString& text);

// Every word capitalised, blanks trimmed, the connectors (" da ", " of "...) in lower case.
QString Proper_Case_Name(const QString& text);
// First letter of every word upper case, all others lower case (the receivers' case option).
QString Proper_Case(const QString& text);

// Percent-encodes a value for a web address: everything but letters, digits and "-._~"
// goes as %XX of its UTF-8 bytes; control characters are dropped.
void Url_Encode(QString& text);

// UTF-8 of the characters from the 1-based position start on; NUL characters are dropped.
QByteArray Encode_UTF8(const QString& text, std::int16_t start = 1);
// Text decoded from bytes[start..]; a sequence cut off by the end is dropped.
QString Decode_UTF8(const ByteArray& bytes, std::int32_t start = 0);
QString Decode_UTF8(const QByteArray& bytes, std::int32_t start = 0);
// A text whose characters carry UTF-8 bytes through the code page, decoded.
QString String_To_UTF8(const QString& text);
