/*
 * Sorts scale figures into thirteen named bands, all through one function whose operation number
 * picks the direction. The bounds descend, so the first one not above the figure gives the band,
 * and 102 plus its index is its text number.
 */
#include "render/display_class.h"

#include <QComboBox>

#include "core/topo.h"
#include "lang/texts.h"

namespace {

// Lower bounds of the thirteen classes, from "Permanent" down to "Street".
const float kBounds[13] = {4950, 1950, 950, 450, 240, 90, 65, 25, 8, 1.5f, 0.4f, 0.2f, 0.05f};

}  // namespace

QString Select_Display_Class(uint8_t operation, float& scaleFigure, QComboBox* combo) {
  switch (operation) {
    case 0:
      if (combo)
        for (int n = 102; n <= 114; ++n) combo->addItem(UI_Text(n));
      return {};
    case 1: {
      int index = 0;
      for (int i = 0; i < 13; ++i)
        if (scaleFigure >= kBounds[i]) { index = i; break; }
      if (scaleFigure < 0.05f) index = 0;
      if (combo) combo->setCurrentText(UI_Text(102 + index));
      return {};
    }
    case 2:
      // The row number serves as the step number, so the combo's rows must keep operation 0's
      // order.
      scaleFigure = combo && combo->currentIndex() >= 0 ? Get_Scale_Step(combo->currentIndex()) : 0.0f;
      return {};
    case 3: {
      if (scaleFigure < 0) return {};
      if (scaleFigure < 0.2f) return UI_Text(114);
      for (int i = 0; i < 12; ++i)
        if (scaleFigure >= kBounds[i]) return UI_Text(102 + i);
      return UI_Text(114);
    }
    default:
      return {};
  }
}
