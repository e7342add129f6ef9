#include "mainwindow/screen.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <exception>

#include "core/coordinates.h"
#include "core/topo.h"
#include "lang/messages.h"
#include "mainwindow/mainform.h"
#include "mainwindow/seams.h"


namespace {

// Lower bounds of the thirteen classes, from "Permanent" down to "Street".
const float kBounds[13] = {4950, 1950, 950, 450, 240, 90, 65, 25, 8, 1.5f, 0.4f, 0.2f, 0.05f};

}  // namespace

void Open_Waypoint_Dialog(uint8_t mode) {
  static const int captions[] = {872, 757, 873, 874, 875, 752};
  const QString caption = mode <= 5 ? Txt(captions[mode]) : QString();
  try {
    Services().showWaypointDialog(caption);
  } catch (const std::exception&) {
    Show_Message(0, QString());
  }
}

void Open_Track_Dialog(int32_t point) {
  const bool route = point >= 1 && static_cast<size_t>(point) < PointOwner.size() && PointOwner[size_t(point)] > 2500000;
  try {
    Services().showTrackDialog(QString::number(point), Txt(route ? 876 : 877));
  } catch (const std::exception&) {
    Show_Message(0, QString());
  }
}

void Fill_Waypoint_Combo(uint8_t operation, QWidget* form, QComboBox* combo, QCheckBox* comments,
                         QLineEdit* zoneBox, QLineEdit* northBox, QLineEdit* eastBox) {
  if (!combo) return;
  const bool byComment = comments && comments->isChecked();
  switch (operation) {
    case 0: {
      const QString list = byComment ? QStringLiteral(" 1") : QStringLiteral(" 0");
      if (combo->property("tag").toString() == list) return;
      if (form) form->setCursor(Qt::WaitCursor);
      combo->clear();
      combo->setProperty("tag", list);
      const int32_t count = std::min<int64_t>(WaypointCount, std::min(WaypointName.size(), WaypointComment.size()) - 1);
      for (int32_t i = 1; i <= count; ++i)
        combo->addItem(byComment ? WaypointComment[size_t(i)].left(30) : WaypointName[size_t(i)].left(255), i);
      if (form) form->setCursor(Qt::ArrowCursor);
      return;
    }
    case 2: {
      const QString prompt = Txt(byComment ? 878 : 296);
      if (combo->isEditable()) {
        combo->setEditText(prompt);
      } else {
        combo->setCurrentIndex(-1);
        combo->setPlaceholderText(prompt);
      }
      return;
    }
    case 1:
    case 3: {
      if (combo->currentIndex() < 0) return;
      const int32_t i = combo->currentData().toInt();
      if (i < 1 || i > WaypointCount || size_t(i) >= WaypointLat.size() || size_t(i) >= WaypointLon.size()) return;
      DialogReal[0] = WaypointLat[size_t(i)];
      DialogReal[1] = WaypointLon[size_t(i)];
      if (operation == 1) {
        QString mode = QStringLiteral("2"), zone, east, north;
        Format_Coordinates(DialogReal[1], DialogReal[0], mode, zone, east, north);
        if (zoneBox) zoneBox->setText(zone);
        if (northBox) northBox->setText(north);
        if (eastBox) eastBox->setText(east);
      }
      return;
    }
    default:
      return;
  }
}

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
  if (redraw && !WindowDrawingInProgress) {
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
