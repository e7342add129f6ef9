#pragma once
// Windows-1252 ("ANSI") text, the byte form of every file field and library buffer
// that is not UTF-8. The one place where bytes and QString meet for that code page.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace ansi {

// Byte to character; every byte has one (the five unassigned ones map to U+0081 etc.).
QChar toUnicode(std::uint8_t byte);
QString toUnicode(std::string_view bytes);
inline QString toUnicode(const QByteArray& bytes) { return toUnicode(std::string_view(bytes.constData(), size_t(bytes.size()))); }

// Character to byte; characters outside the code page become '?', the code page's default.
std::uint8_t fromUnicode(QChar ch);
QByteArray fromUnicode(const QString& text);
std::string toStdString(const QString& text);

}  // namespace ansi
