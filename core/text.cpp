#include "core/text.h"

#include "platform/ansi.h"

#include <QStringList>

#include <algorithm>

QString Get_First_Line(const QString& text) {
  const QByteArray b = ansi::fromUnicode(text);
  qsizetype i = 0;
  while (i < b.size() && std::uint8_t(b[i]) < 32) ++i;
  if (i >= b.size()) return QStringLiteral(" ");
  qsizetype j = i;
  while (j < b.size() && std::uint8_t(b[j]) >= 32 && j - i < 255) ++j;
  return ansi::toUnicode(b.mid(i, j - i));
}

QString Reverse_Text_Lines(const QString& text) {
  if (text.isEmpty()) return QStringLiteral(" ");
  const QStringList pieces = (text + QStringLiteral("\r\n")).split(QStringLiteral("\r\n"));
  QString out;
  // The split leaves one empty piece after the added CR LF; it is no line.
  for (qsizetype k = 0; k + 1 < pieces.size(); ++k) out = k == 0 ? pieces[k] : pieces[k] + QStringLiteral("\r\n") + out;
  return out;
}

QString Bytes_To_String(const ByteArray& bytes, std::int32_t& start, std::int32_t& end) {
  if (start > end || (start == 0 && end == 0)) {
    start = 0;
    end = std::int32_t(bytes.size()) - 1;
  }
  if (bytes.empty()) return QString();
  const std::int32_t lo = std::max<std::int32_t>(start, 0);
  const std::int32_t hi = std::min<std::int32_t>(end, std::int32_t(bytes.size()) - 1);
  if (lo > hi) return QString();
  return ansi::toUnicode(std::string_view(reinterpret_cast<const char*>(bytes.data()) + lo, size_t(hi - lo + 1)));
}

void String_To_Bytes(const QString& text, ByteArray& bytes, std::int32_t offset) {
  if (text.isEmpty()) {
    bytes.assign(1, 32);
    return;
  }
  offset = std::max<std::int32_t>(offset, 0);
  const QByteArray b = ansi::fromUnicode(text);
  bytes.resize(size_t(offset) + size_t(b.size()));
  for (qsizetype k = 0; k < b.size(); ++k) {
    const std::uint8_t c = std::uint8_t(b[k]);
    bytes[size_t(offset + k)] = c == 0 ? 32 : c;
  }
}

void Remove_Accents(QString& text, bool removeMarks) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    const QChar up = c.toUpper();
    const bool capital = (up == c);
    QChar plain;
    switch (up.unicode()) {
      case 0xC1: case 0xC0: case 0xC2: case 0xC3: plain = u'A'; break;
      case 0xC9: case 0xC8: case 0xCA: case 0xCB: plain = u'E'; break;
      case 0xCD: case 0xCC: case 0xCF: case 0xCE: plain = u'I'; break;
      case 0xD3: case 0xD2: case 0xD4: case 0xD5: plain = u'O'; break;
      case 0xDA: case 0xD9: case 0xDC: plain = u'U'; break;
      case 0xC7: plain = u'C'; break;
      case 0xD1: plain = u'N'; break;
      default: break;
    }
    if (!plain.isNull()) {
      out += capital ? plain : plain.toLower();
    } else if (removeMarks && (c == QChar(0xB4) || c == u'*')) {
      continue;
    } else {
      out += c;
    }
  }
  text = out;
}

QString Remove_Character(const QString& text, std::uint8_t code) {
  if (text.isEmpty()) return QString();
  QByteArray b = ansi::fromUnicode(text);
  b.removeIf([code](char c) { return std::uint8_t(c) == code; });
  return ansi::toUnicode(b);
}

void Replace_Text(QString& text, const QString& search, const QString& replacement) {
  if (search.isEmpty()) return;
  qsizetype pos = text.indexOf(search);
  while (pos >= 0) {
    text.replace(pos, search.size(), replacement);
    pos = text.indexOf(search, pos + replacement.size());
  }
}

std::int32_t Split_Text(const QString& text, std::vector<QString>& parts, QChar delimiter) {
  if (text.isEmpty()) {
    parts.assign(5, QString());
    return 0;
  }
  const QStringList pieces = text.split(delimiter);
  if (pieces.size() == 1) {
    parts.assign(2, QString());
    parts[1] = text;
    return 0;
  }
  parts.assign(size_t(pieces.size()) + 1, QString());
  for (qsizetype k = 0; k < pieces.size(); ++k) parts[size_t(k) + 1] = pieces[k];
  return std::int32_t(pieces.size());
}

QString Find_Tag(QChar letter, QString& text) {
  if (text.isEmpty()) return QStringLiteral("-1");
  const QString upper = text.toUpper();
  const qsizetype tag = upper.indexOf(QString(u'<') + letter.toUpper());
  const qsizetype valueStart = tag >= 0 ? tag + 3 : 2;
  const qsizetype close = text.indexOf(u'>', valueStart);
  if (tag >= 0 && close >= 0) {
    const QString value = text.mid(valueStart, close - valueStart);
    text.truncate(text.indexOf(u'<'));
    return value;
  }
  if (tag < 0 && close >= 0) {
    const qsizetype first = text.indexOf(u'<');
    if (first >= 0) text.truncate(first);
  }
  return QStringLiteral("-1");
}

QString Proper_Case_Name(const QString& text) {
  QString r = text;
  bool wordStart = true;
  for (qsizetype i = 0; i < r.size(); ++i) {
    const QChar c = r[i];
    if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0)) {
      wordStart = true;
      continue;
    }
    r[i] = wordStart ? c.toUpper() : c.toLower();
    wordStart = false;
  }
  qsizetype a = 0, b = r.size();
  while (a < b && r[a] == u' ') ++a;
  while (b > a && r[b - 1] == u' ') --b;
  r = r.mid(a, b - a);
  if (!r.contains(u' ')) return r;
  static const char* const small[] = {" do ", " da ", " dos ", " das ", " de ", " del ", " of ", " and ", " for ", " para "};
  for (const char* w : small) {
    const QString word = QString::fromLatin1(w);
    const QString lower = r.toLower();
    for (qsizetype p = lower.indexOf(word); p >= 0; p = lower.indexOf(word, p + 1)) r.replace(p, word.size(), word);
  }
  return r;
}

QString Proper_Case(const QString& text) {
  QString out = text.toLower();
  bool start = true;
  for (QChar& c : out) {
    if (start && c.isLetter()) c = c.toUpper();
    start = c.isSpace();
  }
  return out;
}

void Url_Encode(QString& text) {
  QString clean;
  clean.reserve(text.size());
  for (QChar c : text)
    if (c.unicode() >= 32) clean += c;
  text = QString::fromLatin1(clean.toUtf8().toPercentEncoding());
}

QByteArray Encode_UTF8(const QString& text, std::int16_t start) {
  QByteArray out;
  const qsizetype n = text.size();
  for (qsizetype i = std::max<qsizetype>(start, 1) - 1; i < n; ++i) {
    char32_t c = text[i].unicode();
    if (c == 0) continue;
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
      c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
      ++i;
    } else if (QChar::isSurrogate(c)) {
      c = 0xFFFD;  // a lone half has no UTF-8 form
    }
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (c >> 18)));
      out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

namespace {
QString decodeBytes(const std::uint8_t* p, qsizetype n, qsizetype start) {
  QString out;
  qsizetype i = std::max<qsizetype>(start, 0);
  while (i < n) {
    const unsigned b = p[i];
    if (b == 0) {
      ++i;
    } else if (b < 128) {
      out += QChar(char16_t(b));
      ++i;
    } else if (b < 224) {
      if (i + 1 >= n) break;
      out += QChar(char16_t(((b & 31) << 6) | (p[i + 1] & 63)));
      i += 2;
    } else if (b >= 240 && b < 248) {
      if (i + 3 >= n) break;
      const char32_t c = ((b & 7) << 18) | ((p[i + 1] & 63u) << 12) | ((p[i + 2] & 63u) << 6) | (p[i + 3] & 63u);
      if (c >= 0x10000 && c <= 0x10FFFF) {
        const char16_t pair[2] = {QChar::highSurrogate(c), QChar::lowSurrogate(c)};
        out += QString(reinterpret_cast<const QChar*>(pair), 2);
      } else {
        out += QChar(char16_t(c <= 0xFFFF ? c : 0xFFFD));
      }
      i += 4;
    } else {
      if (i + 2 >= n) break;
      out += QChar(char16_t(((b & 15) << 12) | ((p[i + 1] & 63u) << 6) | (p[i + 2] & 63u)));
      i += 3;
    }
  }
  return out;
}
}  // namespace

QString Decode_UTF8(const ByteArray& bytes, std::int32_t start) {
  return decodeBytes(bytes.data(), qsizetype(bytes.size()), start);
}

QString Decode_UTF8(const QByteArray& bytes, std::int32_t start) {
  return decodeBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size(), start);
}

QString String_To_UTF8(const QString& text) { return Decode_UTF8(ansi::fromUnicode(text), 0); }
