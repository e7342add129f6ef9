/*
 * Converts by the primary screen's logical resolution: at 96 per inch a pixel is 15 twips, so 100
 * twips, 6.67 pixels, round to 7.
 */
#include "platform/app/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

double logicalDpi() {
  const QScreen* s = QGuiApplication::primaryScreen();
  const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
  return dpi > 0 ? dpi : 96.0;
}

}  // namespace

int Twips_To_Pixels(double twips) { return static_cast<int>(std::lround(twips * logicalDpi() / 1440.0)); }
double Pixels_To_Twips(double pixels) { return pixels * 1440.0 / logicalDpi(); }
