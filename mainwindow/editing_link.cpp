#include "mainwindow/editing_link.h"

#include <QAction>
#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPolygon>

#include "core/variables.h"
#include "editing/trackprop.h"
#include "mainwindow/mainform.h"
#include "mainwindow/screen.h"
#include "maptools/tools.h"
#include "maptools/window.h"
#include "profile/profile_window.h"

namespace {

class MainFormEditing final : public EditingWindow {
 public:
  void Open_Waypoint_Dialog(std::uint8_t caption) override { ::Open_Waypoint_Dialog(caption); }
  void Hatch_Polygon(const QPolygonF& degrees, std::int32_t colour) override {
    if (!MainFormRef || !MainFormRef->Map) return;
    QImage& image = MainFormRef->Map->surface();
    const double spanX = double(ViewLonMax) - ViewLonMin, spanY = double(ViewLatMax) - ViewLatMin;
    if (image.isNull() || spanX <= 0 || spanY <= 0) return;
    QPolygon pixels;
    for (const QPointF& p : degrees)
      pixels << QPoint(int((p.x() - ViewLonMin) / spanX * image.width()), int((ViewLatMax - p.y()) / spanY * image.height()));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF), Qt::DiagCrossPattern));
    painter.drawPolygon(pixels);
    MainFormRef->Map->update();
  }
  void Show_Utm_Buttons() override {
    if (!MainFormRef) return;
    MainFormRef->Toolbar1->setButtonVisible(15, true);
    MainFormRef->Toolbar1->setButtonVisible(16, true);
    if (TrueGridOption) MainFormRef->Toolbar1->setValue(15, true);
  }
  QImage Map_Picture() override { return MainFormRef && MainFormRef->Map ? MainFormRef->Map->surface() : QImage(); }
};

}  // namespace

EditingWindow& Main_Form_Editing() {
  static MainFormEditing editing;
  return editing;
}
