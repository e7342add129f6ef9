/*
 * Reads the internet map sources from the keyed list and checks addresses in two stages: the
 * stored template with its tags, then the finished address. The template check is textual because
 * tags may still stand in the text, while the finished address can be parsed as a URL.
 */
#include "settings/internet_sources.h"

#include "core/text.h"
#include "platform/vb.h"
#include "settings/keyed_list.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <cmath>

std::vector<InternetSource> Read_Internet_Sources() {
  QString section = QStringLiteral("INTERNET");
  QStringList lines;
  Read_List_Section(section, lines);
  std::vector<InternetSource> sources;
  for (int i = 0; i < lines.size(); ++i) {
    std::vector<QString> parts;
    if (Split_Text(lines[i], parts, QLatin1Char('|')) != 3) continue;
    InternetSource s;
    // Counts skipped malformed lines too, so it can differ from the source's index in the result.
    s.line = i;
    const double id = std::nearbyint(vb::Val(parts[1]));
    // An id outside 16 bits becomes 0, for example 70000.
    s.id = id >= -32768 && id <= 32767 ? std::int16_t(id) : std::int16_t(0);
    s.name = parts[2];
    s.storedTemplate = parts[3];
    sources.push_back(s);
  }
  return sources;
}

bool Is_Safe_Internet_Template(const QString& storedTemplate) {
  QString t = storedTemplate.trimmed();
  // The datum and correction tags stand before the address.
  static const QRegularExpression leadingTag(QStringLiteral("^<[^<>]*>\\s*"));
  while (true) {
    const auto m = leadingTag.match(t);
    if (!m.hasMatch()) break;
    t.remove(0, m.capturedLength());
  }
  static const QRegularExpression web(QStringLiteral("^https?://[^/\\s?#@:]"),
                                      QRegularExpression::CaseInsensitiveOption);
  if (!web.match(t).hasMatch()) return false;
  // The pattern above looks only at the start; this covers the rest for control characters.
  for (QChar c : t)
    if (c.unicode() < 32 || c.unicode() == 127) return false;
  return true;
}

bool Is_Safe_Internet_Url(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
