// Our own waypoint symbol set: every code a distinct vector picture (shape, fill colour
// and inner mark), outlined in dark grey so that it reads over light and dark maps.

#include <QPainter>
#include <QPainterPath>
#include <map>

#include "render/layers.h"

namespace render {

namespace {

// Make_Symbol takes the index modulo 12, so the table and that modulus must change together.
const QColor kFills[12] = {QColor(220, 40, 40),  QColor(30, 110, 220), QColor(30, 160, 60),  QColor(240, 170, 0),
                           QColor(150, 60, 190), QColor(0, 170, 180),  QColor(230, 100, 20), QColor(120, 80, 40),
                           QColor(240, 90, 160), QColor(90, 90, 90),   QColor(160, 200, 30), QColor(20, 40, 120)};

// Builds the outline inside a square of s pixels, 1.5 pixels in from the edge to leave room for
// the pen. Any shape number other than 0 to 4 gives the hexagon.
QPainterPath Shape_Path(int shape, double s) {
  QPainterPath p;
  const double m = 1.5, e = s - 1.5, c = s / 2;
  switch (shape) {
    case 0: p.addEllipse(QRectF(m, m, e - m, e - m)); break;
    case 1: p.addRect(QRectF(m + 0.5, m + 0.5, e - m - 1, e - m - 1)); break;
    case 2: p.moveTo(c, m); p.lineTo(e, e - 1); p.lineTo(m, e - 1); p.closeSubpath(); break;
    case 3: p.moveTo(c, m); p.lineTo(e, c); p.lineTo(c, e); p.lineTo(m, c); p.closeSubpath(); break;
    case 4:  // pennant on a pole
      p.moveTo(m + 1, m); p.lineTo(e, m + (e - m) * 0.3); p.lineTo(m + 1, m + (e - m) * 0.6); p.closeSubpath();
      p.addRect(QRectF(m, m, 1.6, e - m));
      break;
    default: {  // hexagon
      const double r = (e - m) / 2;
      for (int k = 0; k < 6; ++k) {
        // Starting at 30 degrees puts corners at 90 and 270, so the hexagon stands on a point and
        // has upright sides.
        double a = (60.0 * k + 30) * 3.14159265358979 / 180;
        QPointF q(c + r * std::cos(a), c + r * std::sin(a));
        if (k == 0) p.moveTo(q); else p.lineTo(q);
      }
      p.closeSubpath();
    }
  }
  return p;
}

QImage Make_Symbol(int code, int size) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  const double s = size;
  if (code == 48) {  // the plain waypoint: a red dot in a dark ring
    p.setPen(QPen(QColor(30, 30, 30), std::max(1.0, s / 10)));
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 30, 30));
    p.drawEllipse(QRectF(s * 0.3, s * 0.3, s * 0.4, s * 0.4));
    return img;
  }
  // The code counts through shapes first, then colours, then marks. Code 100 gives i = 99: shape
  // 3, colour 16 % 12 = 4, mark 1, a purple diamond with a white dot. Pictures repeat after 6 * 12
  // * 4 = 288 codes.
  const int i = (code < 1 || code > SymbolCount ? 48 : code) - 1;
  const int shape = i % 6, colour = (i / 6) % 12, mark = (i / 72) % 4;
  QPainterPath path = Shape_Path(shape, s);
  p.setPen(QPen(QColor(35, 35, 35), std::max(1.0, s / 14)));
  p.setBrush(kFills[colour]);
  p.drawPath(path);
  const double c = s / 2, r = s / 7;
  // The mark sits lower in the triangle, where it is wide, and up on the flag of the pennant.
  const double cy = shape == 2 ? s * 0.62 : shape == 4 ? s * 0.3 : c;
  const double cx = shape == 4 ? s * 0.42 : c;
  p.setPen(QPen(Qt::white, std::max(1.0, s / 9)));
  p.setBrush(Qt::white);
  switch (mark) {
    case 1: p.setPen(Qt::NoPen); p.drawEllipse(QPointF(cx, cy), r, r); break;
    case 2: p.drawLine(QPointF(cx - r, cy), QPointF(cx + r, cy)); p.drawLine(QPointF(cx, cy - r), QPointF(cx, cy + r)); break;
    case 3: p.drawLine(QPointF(cx - r * 1.2, cy), QPointF(cx + r * 1.2, cy)); break;
    default: break;
  }
  return img;
}

}  // namespace

// Size and code are brought into range before the key is made, so all unknown codes of one size
// share the picture of code 48. Map entries do not move and none is erased, so a returned
// reference stays valid while others are added.
const QImage& Symbol_Picture(int code, int size) {
  static std::map<std::pair<int, int>, QImage> cache;
  if (size < 4) size = 4;
  if (size > 128) size = 128;
  if (code < 1 || code > SymbolCount) code = 48;
  auto key = std::make_pair(code, size);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, Make_Symbol(code, size)).first;
  return it->second;
}

// Four red corner brackets, built once at the first call. Draw_Waypoints places the picture 7
// pixels up and left of the waypoint, half of its 15, so a change of size here needs that offset
// changed too.
const QImage& Selection_Mark() {
  static const QImage mark = [] {
    QImage img(15, 15, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QPen(QColor(255, 0, 0), 2));
    const int a = 1, b = 13, k = 4;
    p.drawLine(a, a, a + k, a); p.drawLine(a, a, a, a + k);
    p.drawLine(b, a, b - k, a); p.drawLine(b, a, b, a + k);
    p.drawLine(a, b, a + k, b); p.drawLine(a, b, a, b - k);
    p.drawLine(b, b, b - k, b); p.drawLine(b, b, b, b - k);
    return img;
  }();
  return mark;
}

}  // namespace render
