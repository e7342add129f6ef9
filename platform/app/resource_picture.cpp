/*
 * Draws each SVG at five fixed sizes into one icon and keeps it in a map for the rest of the run;
 * a lookup by number becomes one by name, so both share that map.
 */
#include "platform/app/resource_picture.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <map>

namespace {

QIcon iconFromSvg(const QString& path) {
  QIcon icon;
  QSvgRenderer renderer(path);
  if (!renderer.isValid()) return icon;
  for (int size : {16, 20, 24, 32, 48}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    renderer.render(&p);
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

}  // namespace

QIcon Resource_Picture(int resource) { return Named_Picture(QString::number(resource)); }

QIcon Named_Picture(const QString& name) {
  static std::map<QString, QIcon> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  const QIcon icon = iconFromSvg(QStringLiteral(":/pictures/%1.svg").arg(name));
  // A null icon is kept too, so a name without a valid SVG is not tried again.
  cache[name] = icon;
  return icon;
}

QIcon Lock_Picture(int index) {
  return index == 1 ? Resource_Picture(2047) : index == 2 ? Resource_Picture(2048) : QIcon();
}
