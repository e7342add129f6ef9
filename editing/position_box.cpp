#include "editing/position_box.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

int Position_Box_Width(const QLineEdit& box) {
  // Degrees, minutes and seconds with their decimals, west of the date line.
  const int text = box.fontMetrics().horizontalAdvance(QStringLiteral("-179 59' 59.99999''"));
  const QMargins m = box.textMargins();
  QStyleOptionFrame option;
  option.initFrom(&box);
  const int frame = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box);
  // The box's own inner margin of a few pixels on each side.
  return text + m.left() + m.right() + 2 * frame + 8;
}
