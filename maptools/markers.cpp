/*
 * Draws a circle and a frame as child widgets of the map, above its picture. Show_Marker creates a
 * widget when it is first needed and records its geometry; hiding leaves both in place, so
 * Marker_Box still answers for a hidden marker.
 */
#include "maptools/markers.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cmath>

#include "maptools/window.h"

namespace maptools {

namespace {

class Marker : public QWidget {
 public:
  Marker(QWidget* parent, bool circle) : QWidget(parent), circle_(circle) {
    // Mouse events pass through to the map, so a marker under the pointer does not interrupt the
    // hovering.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
  }
  int border = 2;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int b = std::max(1, border);
    QPen pen(Qt::white, b);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    // The inset of half the pen width keeps the stroke inside the widget: with b = 2 the outline
    // runs 1 pixel in from the edge.
    const QRectF r = QRectF(rect()).adjusted(b / 2.0, b / 2.0, -b / 2.0, -b / 2.0);
    if (circle_) {
      p.setBrush(palette().color(QPalette::Highlight));
      p.drawEllipse(r);
    } else {
      p.setBrush(Qt::NoBrush);
      p.drawRect(r);
    }
  }

 private:
  bool circle_;
};

// Slot 0 stays unused. A QPointer turns null when the map widget deletes its children, and
// marker() then builds a new one.
std::array<QPointer<Marker>, 3> g_markers;
std::array<MarkerBox, 3> g_boxes;

Marker* marker(int which) {
  if (which < 1 || which > 2) return nullptr;
  QWidget* map = render::Map_View().Widget();
  if (!map) return nullptr;
  QPointer<Marker>& m = g_markers[std::size_t(which)];
  if (!m || m->parentWidget() != map) m = new Marker(map, which == 1);
  return m;
}

// 255 twips at the screen resolution.
int circleHeight() { return std::max(1, int(std::lround(255.0 * 96.0 / 1440.0))); }

}  // namespace

void Show_Marker(int which, int left, int top, int width, int height, int border) {
  Marker* m = marker(which);
  if (!m) return;
  g_boxes[std::size_t(which)] = {left, top, width, height, border};
  m->border = border;
  m->setGeometry(left, top, std::max(1, width), std::max(1, height));
  m->show();
  m->raise();
  m->update();
}

void Hide_Marker(int which) {
  if (which < 1 || which > 2) return;
  if (Marker* m = g_markers[std::size_t(which)]) m->hide();
}

bool Marker_Visible(int which) {
  if (which < 1 || which > 2) return false;
  Marker* m = g_markers[std::size_t(which)];
  return m && !m->isHidden();
}

void Hide_Markers() {
  Hide_Marker(1);
  Hide_Marker(2);
}

void Centre_Circle(double x, double y, int width) {
  const int h = circleHeight();
  // With y = 50 and a height of 17 the top is 41.5, rounded to 42.
  Show_Marker(1, int(std::lround(x - width / 2.0)), int(std::lround(y - h / 2.0)), width, h, 2);
}

MarkerBox Marker_Box(int which) { return which >= 1 && which <= 2 ? g_boxes[std::size_t(which)] : MarkerBox{}; }

}  // namespace maptools
