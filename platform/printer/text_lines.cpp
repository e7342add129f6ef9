// The Print statement on the printer: zones, columns, line breaks and page breaks.

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "platform/printer/printer.h"

namespace printer {

namespace {
constexpr int kZoneColumns = 14;
}

QFont PrinterObject::textFont() const {
  QFont f(fontName_.isEmpty() ? QFont().family() : fontName_);
  f.setPointSizeF(fontSize_ > 0 ? fontSize_ : 9);
  return f;
}

void PrinterObject::SetFont(const QString& family, double points) {
  fontName_ = family;
  fontSize_ = points > 0 && points < 500 ? points : 9;
  if (painter_) painter_->setFont(textFont());
}

double PrinterObject::ColumnWidth() {
  const QFontMetricsF m(textFont(), device_.get());
  const double px = m.averageCharWidth();
  return px > 0 ? px * 1440.0 / Resolution() : 120;
}

double PrinterObject::LineHeight() {
  const QFontMetricsF m(textFont(), device_.get());
  const double px = m.lineSpacing();
  return px > 0 ? px * 1440.0 / Resolution() : 240;
}

bool PrinterObject::textStart() {
  QPainter* p = Painter();
  if (!p) return false;
  if (pendingPage_) {
    pendingPage_ = false;
    if (pageDrawn_) {
      NewPage();
      CurrentX = CurrentY = 0;
    }
  }
  if (CurrentY > 0 && CurrentY + LineHeight() > Height()) {
    NewPage();
    CurrentY = 0;
  }
  p->setFont(textFont());
  p->setPen(Qt::black);
  return true;
}

void PrinterObject::lineBreak() {
  CurrentX = 0;
  CurrentY += LineHeight();
}

bool PrinterObject::PrintPart(const QString& text) {
  if (!textStart()) return false;
  QPainter& p = *painter_;
  const double toPx = Resolution() / 1440.0;
  const QFontMetricsF m(p.font(), device_.get());
  const double zone = kZoneColumns * ColumnWidth();
  QString run;
  auto flush = [&] {
    if (run.isEmpty()) return;
    p.drawText(QPointF(CurrentX * toPx, CurrentY * toPx + m.ascent()), run);
    CurrentX += m.horizontalAdvance(run) / toPx;
    pageDrawn_ = true;
    run.clear();
  };
  for (QChar c : text) {
    if (c == u'\t') {
      flush();
      CurrentX = (std::floor(CurrentX / zone + 1e-9) + 1) * zone;
    } else if (c == u'\r') {
      flush();
      CurrentX = 0;
    } else if (c == u'\n') {
      flush();
      lineBreak();
      if (!textStart()) return false;
    } else if (c.unicode() >= 32) {
      run += c;
    }
  }
  flush();
  return true;
}

bool PrinterObject::Print(const QString& text) {
  if (!PrintPart(text)) return false;
  lineBreak();
  return true;
}

bool PrinterObject::Tab(int column) {
  if (!textStart()) return false;
  const double x = std::max(0, column - 1) * ColumnWidth();
  if (CurrentX > x + 1e-6) {
    lineBreak();
    if (!textStart()) return false;
  }
  CurrentX = x;
  return true;
}

}  // namespace printer
