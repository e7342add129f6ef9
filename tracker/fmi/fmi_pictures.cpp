// The terminal's 22 small pictures, drawn once: folders, letters, spheres, cards and the
// marks on them (arrows, crosses, ticks, thumbs).
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>

#include "tracker/fmi/tracker2_fmi.h"

namespace {

const QColor kInk(38, 50, 61);
const QColor kRed(200, 30, 30);
const QColor kGreen(30, 150, 50);
const QColor kGold(230, 180, 40);
const QColor kGrey(160, 165, 170);

void box(QPainter& p, bool plus) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(Qt::white);
  p.drawRect(3, 3, 10, 10);
  p.drawLine(5, 8, 11, 8);
  if (plus) p.drawLine(8, 5, 8, 11);
}
void folder(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(240, 200, 90));
  p.drawRect(1, 4, 14, 10);
  p.drawRect(1, 2, 6, 2);
}
void letter(QPainter& p, int x, int y, int w, int h) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(Qt::white);
  p.drawRect(x, y, w, h);
  p.drawLine(x, y, x + w / 2, y + h / 2);
  p.drawLine(x + w, y, x + w / 2, y + h / 2);
}
void sphere(QPainter& p, const QColor& c) {
  QRadialGradient g(6, 6, 8);
  g.setColorAt(0, c.lighter(150));
  g.setColorAt(1, c.darker(130));
  p.setPen(QPen(c.darker(160), 1));
  p.setBrush(g);
  p.drawEllipse(1, 1, 13, 13);
}
void card(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(220, 235, 250));
  p.drawRoundedRect(1, 3, 14, 10, 2, 2);
  p.setBrush(kGrey);
  p.drawEllipse(3, 5, 4, 5);
  p.drawLine(9, 6, 13, 6);
  p.drawLine(9, 9, 13, 9);
}
void cross(QPainter& p, int x, int y, int s) {
  p.setPen(QPen(kRed, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(x, y, x + s, y + s);
  p.drawLine(x + s, y, x, y + s);
}
void tick(QPainter& p, int x, int y) {
  p.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(x, y + 3, x + 2, y + 5);
  p.drawLine(x + 2, y + 5, x + 6, y);
}
void arrow(QPainter& p, bool in, const QColor& c = kGreen) {
  p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
  if (in) {
    p.drawLine(15, 3, 9, 9);
    p.drawLine(9, 9, 9, 5);
    p.drawLine(9, 9, 13, 9);
  } else {
    p.drawLine(9, 9, 15, 3);
    p.drawLine(15, 3, 11, 3);
    p.drawLine(15, 3, 15, 7);
  }
}
void thumb(QPainter& p, bool up) {
  p.save();
  if (!up) {
    p.translate(16, 16);
    p.rotate(180);
  }
  p.setPen(QPen(kInk, 1));
  p.setBrush(up ? QColor(120, 190, 90) : QColor(220, 110, 90));
  p.drawRect(2, 8, 3, 6);
  QPainterPath hand;
  hand.moveTo(6, 8);
  hand.lineTo(9, 2);
  hand.lineTo(10, 6);
  hand.lineTo(14, 7);
  hand.lineTo(13, 14);
  hand.lineTo(6, 14);
  hand.closeSubpath();
  p.drawPath(hand);
  p.restore();
}

void paint(QPainter& p, int n) {
  switch (n) {
    case 1: box(p, true); break;
    case 2: box(p, false); break;
    case 3: folder(p); letter(p, 4, 7, 7, 5); arrow(p, true); break;
    case 4: folder(p); letter(p, 4, 7, 7, 5); arrow(p, false); break;
    case 5:
      p.setPen(QPen(kInk, 1));
      p.setBrush(Qt::white);
      p.drawRect(5, 5, 10, 10);
      p.setBrush(QColor(200, 225, 255));
      p.drawRoundedRect(1, 1, 10, 7, 3, 3);
      break;
    case 6: sphere(p, kGold); cross(p, 9, 9, 5); break;
    case 7: card(p); break;
    case 8: letter(p, 1, 5, 10, 8); arrow(p, true); break;
    case 9: letter(p, 1, 5, 10, 8); arrow(p, false); break;
    case 10: letter(p, 1, 3, 12, 9); cross(p, 9, 9, 5); break;
    case 11: letter(p, 1, 3, 13, 10); break;
    case 12: letter(p, 1, 3, 12, 9); tick(p, 8, 8); break;
    case 13: thumb(p, true); break;
    case 14: thumb(p, false); break;
    case 15: sphere(p, kGrey); break;
    case 16: sphere(p, kGrey); cross(p, 9, 9, 5); break;
    case 17: sphere(p, kGrey); tick(p, 8, 8); break;
    case 18: sphere(p, kGold); arrow(p, false, QColor(20, 120, 40)); break;
    case 19: sphere(p, kGold); tick(p, 8, 8); break;
    case 20: card(p); cross(p, 9, 9, 5); break;
    case 21: card(p); tick(p, 8, 8); break;
    case 22: cross(p, 3, 3, 10); break;
    default: break;
  }
}

QPixmap draw(int n) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  {
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, n);
  }
  return pm;
}

}  // namespace

QIcon Fmi_Picture(int number) {
  static std::map<int, QIcon> cache;
  if (number < 1 || number > 22) return {};
  auto it = cache.find(number);
  if (it != cache.end()) return it->second;
  return cache[number] = QIcon(draw(number));
}
