#pragma once

#include <QByteArray>
#include <QString>

// A document in UTF-16 with its byte order mark, little- or big-endian, and `after` as it
// stands (units that make no character, an odd byte).
inline QByteArray Utf16_Document(const QByteArray& utf8, bool big = false, const QByteArray& after = {}) {
  const QString text = QString::fromUtf8(utf8);
  QByteArray out = big ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
  for (const QChar c : text) {
    const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
    out.append(big ? high : low).append(big ? low : high);
  }
  return out + after;
}
