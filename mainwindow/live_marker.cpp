/*
 * Shows the live position as an arrow on a small label over the map, and draws the trail onto the
 * map's surface itself. The label is a child widget of the map area, so it can move without the
 * map being drawn again. Without a map surface, neither placing the marker nor drawing the trail
 * does anything.
 */
#include "mainwindow/live_marker.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPolygonF>
#include <cmath>

#include "mainwindow/mainform.h"
#include "render/render_state.h"
#include "render/surface.h"

using namespace render;

namespace {

// An arrow for each of the 16 sectors (1 west, 5 north, 9 east, 13 south).
QPixmap Ship_Picture(int picture) {
  // Folds any number into 1..16; the added 16 keeps the remainder from being negative. Picture 21
  // gives 20 % 16 + 1 = 5, north, an angle of 0; picture 0 gives 15 + 1 = 16, an angle of 247.5
  // degrees.
  const int sector = ((picture - 1) % 16 + 16) % 16 + 1;
  const double angle = (sector - 5) * 22.5;  // clockwise from north
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(12, 12);
  p.rotate(angle);
  const QPolygonF arrow{{0, -10}, {7, 9}, {0, 4}, {-7, 9}};
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(220, 30, 30));
  p.drawPolygon(arrow);
  return pm;
}

QLabel* Ship_Label() {
  static QPointer<QLabel> label;
  if (!MainFormRef || !MainFormRef->Map) return nullptr;
  // The QPointer becomes null when the label is deleted along with its map area, and a label
  // belonging to another map area is not reused; in both cases a new, hidden one is made.
  if (!label || label->parent() != MainFormRef->Map) {
    label = new QLabel(MainFormRef->Map);
    label->setObjectName(QStringLiteral("Image1"));
    // Lets clicks and moves over the arrow reach the map below it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->resize(24, 24);
    label->hide();
  }
  return label;
}

}  // namespace

void Set_Live_Marker_Visible(bool visible) {
  if (QLabel* l = Ship_Label()) l->setVisible(visible);
}

void Place_Live_Marker(double lat, double lon, int picture) {
  QLabel* l = Ship_Label();
  if (!l || !MapSurface) return;
  l->setPixmap(Ship_Picture(picture));
  const int x = int(std::lround(MapSurface->toPixelX(lon))), y = int(std::lround(MapSurface->toPixelY(lat)));
  // The middle of the label, where the arrow is centred, lies on the position.
  l->move(x - l->width() / 2, y - l->height() / 2);
  l->raise();
}

void Draw_Trail_Segment(double lat1, double lon1, double lat2, double lon2, std::int32_t colour) {
  if (!MapSurface) return;
  MapSurface->setPen({PS_SOLID, 2, COLORREF(colour)});
  MapSurface->line(int(std::lround(MapSurface->toPixelX(lon1))), int(std::lround(MapSurface->toPixelY(lat1))),
                   int(std::lround(MapSurface->toPixelX(lon2))), int(std::lround(MapSurface->toPixelY(lat2))));
  MapSurface->refresh();
  if (MainFormRef && MainFormRef->Map) MainFormRef->Map->update();
}
