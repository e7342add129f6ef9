#include "tracker/fmi/fmi_store.h"

#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <numeric>

#include "core/platform_routines.h"
#include "platform/ansi.h"
#include "platform/atomic_file.h"
#include "platform/vb.h"

namespace fmi {

namespace {

const char* const kFiles[] = {"inbox.xml", "outbox.xml", "quickmsg.xml", "stops.xml",
                              "drivers.xml", "drstatus.xml", "drivers.xml"};

bool inCodePage(char32_t c) {
  if (c < 0x80) return true;
  if (c > 0xFFFF) return false;
  const QChar ch(static_cast<char16_t>(c));
  return ansi::fromUnicode(ch) != '?';
}

// Leading hex digits of at most 8 characters.
std::uint32_t leadingHex(const QString& s) {
  std::uint32_t v = 0;
  for (qsizetype i = 0; i < std::min<qsizetype>(8, s.size()); ++i) {
    const int d = QChar(s[i]).isDigit() ? s[i].unicode() - '0'
                  : (s[i].toUpper() >= 'A' && s[i].toUpper() <= 'F') ? s[i].toUpper().unicode() - 'A' + 10
                                                                      : -1;
    if (d < 0) break;
    v = v << 4 | std::uint32_t(d);
  }
  return v;
}

QString number3(std::int64_t n) {
  return n < 0 ? QStringLiteral("-") + QStringLiteral("%1").arg(-n, 3, 10, QChar('0'))
               : QStringLiteral("%1").arg(n, 3, 10, QChar('0'));
}

}  // namespace

QString Store_File_Name(int number) {
  return number >= 0 && number <= 6 ? QString::fromLatin1(kFiles[number]) : QString();
}

QString Store_Folder() { return QDir(Program_Folder()).filePath(QStringLiteral("fmi")); }

QString Store_Path(int number) {
  const QString name = Store_File_Name(number);
  return name.isEmpty() ? QString() : QDir(Store_Folder()).filePath(name);
}

QString Escape(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (c == u'&') out += QStringLiteral("&amp;");
    else if (c == u'<') out += QStringLiteral("&lt;");
    else if (c == u'>') out += QStringLiteral("&gt;");
    else if (c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
      out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, value[i + 1]));
      ++i;
    } else if (c.isSurrogate()) out += QStringLiteral("&#65533;");
    else if (!inCodePage(c.unicode())) out += QStringLiteral("&#%1;").arg(c.unicode());
    else out += c;
  }
  return out;
}

QString Unescape(const QString& value) {
  if (!value.contains(u'&')) return value;
  QString out;
  out.reserve(value.size());
  qsizetype i = 0;
  while (i < value.size()) {
    if (value[i] != u'&') {
      out += value[i++];
      continue;
    }
    const qsizetype end = value.indexOf(u';', i + 1);
    if (end > i && end - i <= 10) {
      const QString name = value.mid(i + 1, end - i - 1);
      QString piece;
      if (name == QLatin1String("amp")) piece = QStringLiteral("&");
      else if (name == QLatin1String("lt")) piece = QStringLiteral("<");
      else if (name == QLatin1String("gt")) piece = QStringLiteral(">");
      else if (name.size() >= 2 && name[0] == u'#') {
        bool ok = false;
        const bool hex = name[1] == u'x' || name[1] == u'X';
        const uint c = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
        if (ok && c > 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
          const char32_t cp = c;
          piece = QString::fromUcs4(&cp, 1);
        }
      }
      if (!piece.isEmpty()) {
        out += piece;
        i = end + 1;
        continue;
      }
    }
    out += value[i++];
  }
  return out;
}

std::vector<Record> Parse_FMI_Messages(const QString& text, int number) {
  static const QString open = QStringLiteral("<message>"), close = QStringLiteral("</message>");
  std::vector<Record> rows;
  qsizetype at = 0;
  for (;;) {
    const qsizetype start = text.indexOf(open, at);
    if (start < 0) break;
    at = start + open.size();
    const qsizetype end = text.indexOf(close, at);
    if (end < 0 || end == at) continue;
    const QStringView content = QStringView(text).mid(at, end - at);
    Record r;
    const char* tags[] = {"eta", "icon", "id", "msgid", "bold", "time", "text", "latitude", "longitude"};
    const int count = number == 3 ? 9 : 7;
    qsizetype from = 0;
    for (int t = 0; t < count; ++t) {
      const QString o = QStringLiteral("<%1>").arg(QLatin1String(tags[t]));
      const QString c = QStringLiteral("</%1>").arg(QLatin1String(tags[t]));
      const qsizetype a = content.indexOf(o, from);
      const qsizetype b = a < 0 ? -1 : content.indexOf(c, a + o.size());
      if (a < 0 || b < 0) {
        from = 0;
        continue;
      }
      from = b + c.size();
      const QString value = content.mid(a + o.size(), b - a - o.size()).toString();
      if (value.isEmpty()) continue;
      switch (t) {
        case 0: r.eta = Unescape(value); break;
        case 1: {
          std::int16_t v = 0;
          r.icon = vb::CInt(vb::Int(vb::Val(value)), v) ? v : 0;
          break;
        }
        case 2: r.id = Unescape(value); break;
        case 3: r.msgid = Unescape(value); break;
        case 4: r.bold = value[0].isDigit() ? value[0].unicode() - '0' : 0; break;
        case 5: r.time = static_cast<GpsSeconds>(leadingHex(value)); break;
        case 6: r.text = Unescape(value); break;
        case 7: r.latitude = Unescape(value); break;
        case 8: r.longitude = Unescape(value); break;
      }
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

QString Store_Text(const std::vector<Record>& rows, int number) {
  QString out;
  const QString nl = QStringLiteral("\r\n");
  for (const Record& r : rows) {
    out += QStringLiteral("<message>") + nl;
    if (!r.eta.isEmpty()) out += QStringLiteral("<eta>") + Escape(r.eta) + QStringLiteral("</eta>") + nl;
    out += QStringLiteral("<icon>%1</icon>").arg(r.icon) + nl;
    out += QStringLiteral("<id>") + Escape(r.id) + QStringLiteral("</id>") + nl;
    out += QStringLiteral("<msgid>") + Escape(r.msgid) + QStringLiteral("</msgid>") + nl;
    out += QStringLiteral("<bold>%1</bold>").arg(r.bold ? 1 : 0) + nl;
    out += QStringLiteral("<time>") + QStringLiteral("%1").arg(static_cast<std::uint32_t>(r.time), 8, 16, QChar('0')).toUpper() +
           QStringLiteral("</time>") + nl;
    out += QStringLiteral("<text>") + Escape(r.text) + QStringLiteral("</text>") + nl;
    if (number == 3) {
      out += QStringLiteral("<latitude>") + Escape(r.latitude) + QStringLiteral("</latitude>") + nl;
      out += QStringLiteral("<longitude>") + Escape(r.longitude) + QStringLiteral("</longitude>") + nl;
    }
    out += QStringLiteral("</message>") + nl;
  }
  return out;
}

QByteArray Store_Bytes(const std::vector<Record>& rows, int number) { return ansi::fromUnicode(Store_Text(rows, number)); }

std::vector<Record> Read_FMI_File(int number) {
  const QString path = Store_Path(number);
  if (path.isEmpty()) return {};
  QFile f(path);
  if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  // Lines joined again with CR LF, whatever ended them in the file.
  QString text;
  text.reserve(bytes.size() + bytes.size() / 16);
  qsizetype at = 0;
  while (at < bytes.size()) {
    qsizetype end = bytes.indexOf('\n', at);
    if (end < 0) end = bytes.size();
    qsizetype n = end - at;
    if (n > 0 && bytes[at + n - 1] == '\r') --n;
    text += ansi::toUnicode(std::string_view(bytes.constData() + at, size_t(n)));
    text += QStringLiteral("\r\n");
    at = end + 1;
  }
  return Parse_FMI_Messages(text, number);
}

bool Read_Driver_Names(QMap<std::int32_t, QString>& names) {
  if (!QFileInfo(Store_Path(kDriverNames)).isFile()) return false;
  for (const Record& r : Read_FMI_File(kDriverNames)) {
    std::int32_t key = 0;
    if (!vb::CLng(vb::Int(vb::Val(r.eta)), key)) continue;
    if (!names.contains(key)) names.insert(key, r.text);
  }
  return true;
}

std::vector<Record> Newest_Rows(const std::vector<Record>& rows, int maximum) {
  if (maximum < 0) maximum = 0;
  if (rows.size() <= size_t(maximum)) return rows;
  std::vector<size_t> order(rows.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return static_cast<std::uint32_t>(rows[a].time) > static_cast<std::uint32_t>(rows[b].time);
  });
  order.resize(size_t(maximum));
  std::sort(order.begin(), order.end());
  std::vector<Record> out;
  out.reserve(order.size());
  for (size_t i : order) out.push_back(rows[i]);
  return out;
}

bool Write_File(int number, const std::vector<Record>& rows, int maximum, QString* error) {
  if (number < 0 || number >= kStoreLists) return false;
  const QString path = Store_Path(number);
  if (rows.empty()) {
    // An emptied list leaves no file; a folder or link of that name is not ours to remove.
    const QFileInfo info(path);
    if (info.isFile() && !info.isSymLink()) return QFile::remove(path);
    return !info.exists();
  }
  if (!QDir().mkpath(Store_Folder())) {
    if (error) *error = QStringLiteral("The folder %1 cannot be made").arg(Store_Folder());
    return false;
  }
  return Write_File_Atomically(path, Store_Bytes(Newest_Rows(rows, maximum), number), error, OldFile::Drop);
}

bool Entry_Number(const QString& text, std::int64_t& number) {
  const double v = vb::Val(text);
  if (!(std::fabs(v) < 1e15)) return false;
  number = std::int64_t(v);
  return true;
}

QString Next_Free_Number(std::vector<std::int64_t> numbers) {
  if (numbers.empty()) return QStringLiteral("001");
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  if (numbers.front() >= 2) return number3(numbers.front() - 1);
  for (size_t i = 1; i < numbers.size(); ++i)
    if (numbers[i] - numbers[i - 1] > 1) return number3(numbers[i - 1] + 1);
  return number3(numbers.back() + 1);
}

}  // namespace fmi
