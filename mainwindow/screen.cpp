#include "mainwindow/screen.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

#include "core/topo.h"
#include "mainwindow/mainform.h"
#include "mainwindow/seams.h"

using namespace mwlink;

namespace {

// Lower bounds of the thirteen classes, from "Permanent" down to "Street".
const float kBounds[13] = {4950, 1950, 950, 450, 240, 90, 65, 25, 8, 1.5f, 0.4f, 0.2f, 0.05f};

}  // namespace

bool Set_Coordinate_Captions(QLabel* northLabel, QLabel* eastLabel) {
  if (CoordinateFormat != QLatin1String("UTM")) {
    if (northLabel) northLabel->setText(Txt(26));
    if (eastLabel) eastLabel->setText(Txt(27));
    return false;
  }
  if (CurrentGrid == 3) {
    if (northLabel) northLabel->setText(QStringLiteral("    x    "));
    if (eastLabel) eastLabel->setText(QStringLiteral("    y    "));
  } else {
    if (northLabel) northLabel->setText(Txt(33));
    if (eastLabel) eastLabel->setText(Txt(32));
  }
  return true;
}

QString Get_Axis_Caption(bool north) {
  if (CoordinateFormat != QLatin1String("UTM")) return Txt(north ? 26 : 27);
  if (CurrentGrid == 3) return north ? QStringLiteral("X") : QStringLiteral("Y");
  return Txt(north ? 33 : 32);
}

void Enable_Main_Window(bool enabled) {
  MainForm* form = MainFormRef;
  if (!form) return;
  for (QToolBar* bar : {form->Toolbar1, form->Toolbar2, form->Toolbar3, form->Toolbar4}) bar->setEnabled(enabled);
  for (const char* name : {"mnufile", "mnuedit", "mnuview", "mnudraw", "mnutools", "mnuTracking", "mnuinter",
                           "mnumap", "mnuhelp"})
    if (QAction* a = form->Menu(QString::fromLatin1(name))) a->setEnabled(enabled);
}

void Pan_View(uint8_t direction, bool& redraw) {
  float south = ViewLatMin, north = ViewLatMax, west = ViewLonMin, east = ViewLonMax;
  const float width = east - west, height = north - south;
  const float dx = width / 14.0f, dy = height / 10.0f;
  float mx = 0, my = 0;
  switch (direction) {
    case 0: mx = -dx; break;
    case 1: mx = dx; break;
    case 2: my = dy; break;
    case 3: my = -dy; break;
    case 4: my = height / 3.0f; break;
    case 5: my = -height / 3.0f; break;
    case 6: mx = -width; break;
    case 7: mx = width; break;
    case 8: my = height; break;
    case 9: my = -height; break;
    default: break;
  }
  west += mx;
  east += mx;
  south += my;
  north += my;
  const float halfW = width / 2.0f, halfH = height / 2.0f;
  const bool inside = south >= static_cast<float>(-90.0f - halfH) && north <= static_cast<float>(90.0f + halfH) &&
                      west >= static_cast<float>(-200.0f - halfW) && east <= static_cast<float>(200.0f + halfW);
  if (inside) {
    ViewLatMin = south;
    ViewLatMax = north;
    ViewLonMin = west;
    ViewLonMax = east;
  }
  if (redraw && !DrawingInProgress) {
    if (LiveSource >= 1 && LiveSource <= 5) Services().commitLiveTrail();
    if (MainFormRef) MainFormRef->Descongela();
  }
}

QString Select_Display_Class(uint8_t operation, float& scaleFigure, QComboBox* combo) {
  switch (operation) {
    case 0:
      if (combo)
        for (int n = 102; n <= 114; ++n) combo->addItem(Txt(n));
      return {};
    case 1: {
      int index = 0;
      for (int i = 0; i < 13; ++i)
        if (scaleFigure >= kBounds[i]) { index = i; break; }
      if (scaleFigure < 0.05f) index = 0;
      if (combo) combo->setCurrentText(Txt(102 + index));
      return {};
    }
    case 2:
      scaleFigure = combo && combo->currentIndex() >= 0 ? Get_Scale_Step(combo->currentIndex()) : 0.0f;
      return {};
    case 3: {
      if (scaleFigure < 0) return {};
      if (scaleFigure < 0.2f) return Txt(114);
      for (int i = 0; i < 12; ++i)
        if (scaleFigure >= kBounds[i]) return Txt(102 + i);
      return Txt(114);
    }
    default:
      return {};
  }
}
