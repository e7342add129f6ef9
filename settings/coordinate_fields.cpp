/*
 * Axis captions and a waypoint chooser for dialogs, driven by shared program variables. Captions
 * depend on CoordinateFormat first, and on CurrentGrid only when the format is "UTM". The chooser
 * has to be filled before a position can be taken: each entry carries its waypoint's index as item
 * data, and the later call looks up latitude and longitude by it.
 */
#include "settings/coordinate_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "core/coordinates.h"
#include "core/data.h"
#include "core/variables.h"
#include "lang/texts.h"

void Fill_Waypoint_Combo(uint8_t operation, QWidget* form, QComboBox* combo, QCheckBox* comments,
                         QLineEdit* zoneBox, QLineEdit* northBox, QLineEdit* eastBox,
                         std::array<double, 2>& position) {
  if (!combo) return;
  const bool byComment = comments && comments->isChecked();
  switch (operation) {
    case 0: {
      // The combo's "tag" property remembers which kind of list it holds, so repeating a fill of
      // the same kind returns early and keeps the selection.
      const QString list = byComment ? QStringLiteral(" 1") : QStringLiteral(" 0");
      if (combo->property("tag").toString() == list) return;
      if (form) form->setCursor(Qt::WaitCursor);
      combo->clear();
      combo->setProperty("tag", list);
      // Entries start at index 1: 5 waypoints with lists of size 4 give entries 1 to 3. Empty
      // lists give -1 here, so the loop adds nothing.
      const int32_t count = std::min<int64_t>(WaypointCount, std::min(WaypointName.size(), WaypointComment.size()) - 1);
      for (int32_t i = 1; i <= count; ++i)
        combo->addItem(byComment ? WaypointComment[size_t(i)].left(30) : WaypointName[size_t(i)].left(255), i);
      if (form) form->setCursor(Qt::ArrowCursor);
      return;
    }
    case 2: {
      const QString prompt = UI_Text(byComment ? 878 : 296);
      if (combo->isEditable()) {
        combo->setEditText(prompt);
      } else {
        // With no current entry, operations 1 and 3 return early and leave position unchanged.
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
      position[0] = WaypointLat[size_t(i)];
      position[1] = WaypointLon[size_t(i)];
      if (operation == 1) {
        QString mode = QStringLiteral("2"), zone, east, north;
        // Longitude is passed first, although position holds latitude first.
        Format_Coordinates(position[1], position[0], mode, zone, east, north);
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
    if (northLabel) northLabel->setText(UI_Text(26));
    if (eastLabel) eastLabel->setText(UI_Text(27));
    return false;
  }
  // Grid 3 names its north axis x and its east axis y.
  if (CurrentGrid == 3) {
    if (northLabel) northLabel->setText(QStringLiteral("    x    "));
    if (eastLabel) eastLabel->setText(QStringLiteral("    y    "));
  } else {
    if (northLabel) northLabel->setText(UI_Text(33));
    if (eastLabel) eastLabel->setText(UI_Text(32));
  }
  return true;
}

// Makes the same choice as Set_Coordinate_Captions, so a new format or grid rule belongs in both.
QString Get_Axis_Caption(bool north) {
  if (CoordinateFormat != QLatin1String("UTM")) return UI_Text(north ? 26 : 27);
  if (CurrentGrid == 3) return north ? QStringLiteral("X") : QStringLiteral("Y");
  return UI_Text(north ? 33 : 32);
}
