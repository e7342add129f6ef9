// The search toolbar: the scale, map-project and name lists that drop in over their boxes,
// the name search with its selection, the grey-scale switch and the coordinate read-out.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <algorithm>

#include "core/map_values.h"
#include "commands/commands.h"
#include "editing/selection_commands.h"
#include "lang/texts.h"
#include "mainwindow/mainform.h"
#include "core/data.h"
#include "maptools/tools.h"
#include "navigation/live_trail.h"
#include "render/render_state.h"
#include "settings/coordinate_fields.h"
#include "vectormaps/projects.h"
#include "core/variables.h"
#include "render/map_view.h"


namespace {

constexpr int kListLimit = 32700;

MainForm& form() { return *MainFormRef; }
// A list is open while it is enabled and shown; closing it does both.
bool shown(const QComboBox* c) { return c->isEnabled() && !c->isHidden(); }

void openList(QComboBox* c) {
  form().Close_Search_Combos();
  c->setEnabled(true);
}

void showList(QComboBox* c) {
  c->setEnabled(true);
  c->setVisible(true);
  c->setFocus();
  c->update();
}

QString listText(const QString& text) { return text.trimmed().left(30); }

struct Item {
  QString text;
  int32_t data;
};

void fill(QComboBox* c, std::vector<Item>& items) {
  // Sorted by text as a sorted list keeps them; equal texts keep their order.
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.text.compare(b.text, Qt::CaseInsensitive) < 0; });
  c->blockSignals(true);
  c->clear();
  for (const Item& i : items) c->addItem(i.text, i.data);
  c->blockSignals(false);
}

int32_t owner(int32_t i) { return i >= 0 && size_t(i) < PointOwner.size() ? PointOwner[size_t(i)] : 0; }

// The tracks and routes of the point arrays, one item at the first point of each.
void buildElementItems(std::vector<Item>& items) {
  int32_t trackPoints = 0;
  for (int32_t k = 1; k <= PointCount; ++k) {
    const int32_t c = owner(k);
    if (c < RouteOwnerBase) ++trackPoints;
    if (k > 1 && c == owner(k - 1)) continue;
    if (c > RouteOwnerBase) {
      const int32_t stop = k - trackPoints;
      QString name = stop >= 1 && size_t(stop) < RouteStops.size() ? RouteStops[size_t(stop)].RouteName.trimmed() : QString();
      if (name.isEmpty()) name = UI_Text(9);
      items.push_back({QStringLiteral("(") + name + QStringLiteral(")"), k});
    } else if (items.size() < size_t(kListLimit) && c >= 1 && c <= TrackCount && size_t(c) < TrackName.size()) {
      const QString name = TrackName[size_t(c)].trimmed();
      if (!name.isEmpty()) items.push_back({name, k});
    }
  }
}

void removeSelectionOf(int32_t elementOwner) {
  int32_t kept = 0;
  for (int32_t i = 1; i <= SelectedPointCount; ++i) {
    const int32_t p = SelectedPoints[size_t(i)];
    if (owner(p) != elementOwner) SelectedPoints[size_t(++kept)] = p;
  }
  SelectedPointCount = kept;
}

void appendSelected(std::vector<int32_t>& list, int32_t& count, int32_t value) {
  if (list.size() < size_t(count) + 2) list.resize(size_t(count) * 2 + 16);
  list[size_t(++count)] = value;
}

}  // namespace

void Toolbar2_Click(const QString& key) {
  MainForm& f = form();
  const bool modeEntry = key == QLatin1String("WptName") || key == QLatin1String("WptComment") || key == QLatin1String("TrkName");
  if (ToolArmed && !modeEntry) Mouse_Caneta_AbortDraw();
  if (key == QLatin1String("Scale")) {
    if (shown(f.Combo3)) return f.Close_Search_Combos();
    openList(f.Combo3);
    showList(f.Combo3);
    if (WindowDrawingInProgress) return;
    int found = -1;
    for (int i = 0; i < f.Combo3->count(); ++i)
      if (f.Combo3->itemData(i).toDouble() == double(::ScaleFigure)) {
        found = i;
        break;
      }
    if (found < 0) return;
    // With imperial units the yard steps come first; a miles scale sits two entries down.
    if (ImperialUnits && ::ScaleLevel > 1 && (found == 11 || found == 12) && found + 2 < f.Combo3->count()) found += 2;
    // Both the window's and the map's flags: whoever handles the list's choice stays still.
    WindowDrawingInProgress = ::DrawingInProgress = -1;
    f.Combo3->setCurrentIndex(found);
    WindowDrawingInProgress = ::DrawingInProgress = 0;
  } else if (key == QLatin1String("ShowCoord")) {
    f.Close_Search_Combos();
    if (!f.Toolbar2->value(26)) {
      f.Frame1->setTitle(Get_Axis_Caption(false));
      f.Frame2->setTitle(Get_Axis_Caption(true));
      f.Frame3->setTitle(UI_Text(49));
    }
  } else if (key == QLatin1String("FindData")) {
    Show_Name_List();
  } else if (key == QLatin1String("ChangeMap")) {
    Mostra_CaixaMapas();
  } else if (key == QLatin1String("GrayScale")) {
    MapGrayScale = f.Toolbar2->value(15) ? 1 : 0;
    f.Menu(QStringLiteral("mnugrayscalemap"))->setChecked(MapGrayScale != 0);
    if (LoadedMapCount != 0) render::Map_View().Redraw(render::RedrawKind::Full);
  } else {
    // The search-mode menu of the find button.
    static const struct {
      const char* key;
      uint8_t mode;
    } modes[] = {{"WptName", 0}, {"WptComment", 1}, {"TrkName", 2}};
    for (const auto& m : modes) {
      if (key != QLatin1String(m.key)) continue;
      if (NameListMode != m.mode) {
        if (m.mode == 2)
          TrackListChanged = -1;
        else
          WaypointListChanged = -1;
        NameListMode = m.mode;
      }
      Show_Name_List();
      return;
    }
  }
}

void Show_Name_List() {
  MainForm& f = form();
  QComboBox* list = f.Combo1;
  if (shown(list)) return f.Close_Search_Combos();
  f.Close_Search_Combos();
  if (NameListMode <= 1) {
    if (WaypointCount <= 0) return;
    openList(list);
    auto text = [](int32_t i) { return listText(NameListMode == 0 ? WaypointName[size_t(i)] : WaypointComment[size_t(i)]); };
    // The data core marks its own changes under its names; either mark rebuilds.
    if (WaypointListChanged) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      std::vector<Item> items;
      const int32_t n = std::min<int32_t>(WaypointCount, kListLimit);
      items.reserve(size_t(n));
      for (int32_t i = 1; i <= n; ++i) items.push_back({text(i), i});
      fill(list, items);
      QApplication::restoreOverrideCursor();
      WaypointListChanged = 0;
    }
    list->setEditText(text(1));
  } else if (NameListMode == 2) {
    if (PointCount <= 0) return;
    openList(list);
    if (TrackListChanged) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      std::vector<Item> items;
      buildElementItems(items);
      fill(list, items);
      QApplication::restoreOverrideCursor();
      TrackListChanged = 0;
      // The waypoint items went with the rebuild.
      WaypointListChanged = -1;
    }
  } else {
    return;
  }
  showList(list);
}

void Combo1_DblClick() {
  MainForm& f = form();
  if (WindowDrawingInProgress) return;
  const int index = f.Combo1->currentIndex();
  if (index < 0) return;
  const int32_t data = f.Combo1->itemData(index).toInt();
  if (NameListMode == 2) {
    const int32_t first = data;
    if (first < 1 || first > PointCount) return;
    const int32_t o = owner(first);
    if (o <= RouteOwnerBase)
      ShowTracks = -1;
    else
      ShowRoutes = -1;
    int32_t last = first;
    while (last < PointCount && owner(last + 1) == o) ++last;
    // Earlier picks of the same element give way to the whole element; a track of one
    // point has no segment and leaves the others alone.
    PickedPointIndex = last > first ? first + 1 : first;
    removeSelectionOf(o);
    for (int32_t k = first + 1; k <= last; ++k) appendSelected(SelectedPoints, SelectedPointCount, k);
  } else {
    ShowWaypoints = -1;
    const int32_t w = data;
    if (w < 1 || w > WaypointCount) return;
    for (int32_t i = 1; i <= SelectedWaypointCount; ++i)
      if (SelectedWaypoints[size_t(i)] == w) return;
    appendSelected(SelectedWaypoints, SelectedWaypointCount, w);
  }
  Mostra_Marcados();
}

void Mostra_CaixaMapas() {
  MainForm& f = form();
  if (shown(f.Combo2)) return f.Close_Search_Combos();
  f.Close_Search_Combos();
  // Choosing the first item here applies it, as a click on it would.
  if (CurrentMapProject == 0 && f.Combo2->count() > 0 && f.Combo2->currentIndex() != 0) {
    f.Combo2->setCurrentIndex(0);
    Combo2_Click();
  }
  showList(f.Combo2);
}

void Combo2_Click() {
  MainForm& f = form();
  if (WindowDrawingInProgress) return;
  const int index = f.Combo2->currentIndex();
  if (index >= 0) CurrentMapProject = static_cast<int16_t>(f.Combo2->itemData(index).toInt());
  Activate_Map_Project();
  f.Close_Search_Combos();
  if (WindowDrawingInProgress) return;
  Commit_Live_Trail_Before_Redraw();
  render::Map_View().Redraw(render::RedrawKind::Full);
}

void Connect_Search_Lists(MainForm& f) {
  f.Combo1->setEditable(true);
  f.Combo1->setInsertPolicy(QComboBox::NoInsert);
  QObject::connect(f.Combo1, &QComboBox::activated, &f, [] { Combo1_DblClick(); });
  QObject::connect(f.Combo1->lineEdit(), &QLineEdit::returnPressed, &f, [] { Combo1_DblClick(); });
  // Only a choice applies a project: filling the list applies nothing.
  QObject::connect(f.Combo2, &QComboBox::activated, &f, [] { Combo2_Click(); });
}
