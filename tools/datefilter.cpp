/*
 * Selects segments and waypoints by time from a window with two dates, two times of day and an
 * inside or outside choice. The constructor presets the dates from the oldest and newest times in
 * the data, and the times of day from the stored settings. Select puts the dates in order, turns
 * the local picker values into stored seconds with limit, and passes them to Select_By_Date, which
 * rewrites the shared selection lists before Mostra_Marcados is called. Points, waypoints and
 * selection entries are counted from 1.
 */
#include "tools/datefilter.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

#include "core/data.h"
#include "core/variables.h"
#include "core/main_window.h"
#include "editing/selection_commands.h"
#include "lang/texts.h"
#include "platform/app/resource_picture.h"
#include "platform/app/single_window.h"

namespace {

QString txt(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

// The count is also the index of the last entry used, so it goes up before the write and entry 0
// stays unused. A full list grows to twice the count plus two: the first value put in an empty
// list makes it 4 long and lands in entry 1.
void append(std::vector<std::int32_t>& list, std::int32_t& count, std::int32_t value) {
  ++count;
  if (list.size() <= size_t(count)) list.resize(size_t(count) * 2 + 2);
  list[size_t(count)] = value;
}

GpsSeconds limit(const QDate& date, const QTime& time) {
  const GpsSeconds s =
      Calendar_To_Seconds(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
  // Stored time is local time plus UtcOffsetMinutes: with an offset of 180, 12:00 in the picker
  // becomes 15:00. localDate in Preset_Date_Range subtracts the same amount, so the two must
  // change together. A 0 from the calendar is passed on unshifted.
  return s == 0 ? 0 : GpsSeconds(std::int64_t(s) + std::int64_t(UtcOffsetMinutes) * 60);
}

}  // namespace

void Select_By_Date(GpsSeconds start, GpsSeconds end, bool outside) {
  SelectedPointCount = 0;
  SelectedWaypointCount = 0;
  auto inside = [&](GpsSeconds t) { return t != 0 && start <= t && t <= end; };
  const std::int32_t points = std::min<std::int64_t>(PointCount, std::int64_t(std::min(PointOwner.size(), PointTime.size())) - 1);
  for (std::int32_t i = 2; i <= points; ++i) {
    // Neighbours with different owners belong to different tracks or routes, so no segment joins
    // them.
    if (PointOwner[size_t(i - 1)] != PointOwner[size_t(i)]) continue;
    const bool both = inside(PointTime[size_t(i - 1)]) && inside(PointTime[size_t(i)]);
    // A segment with one end in the range has both false: it is selected when outside is true and
    // left out when it is false.
    if (both != outside) append(SelectedPoints, SelectedPointCount, i);
  }
  const std::int32_t waypoints = std::min<std::int64_t>(WaypointCount, std::int64_t(WaypointTime.size()) - 1);
  for (std::int32_t i = 1; i <= waypoints; ++i)
    if (inside(WaypointTime[size_t(i)]) != outside) append(SelectedWaypoints, SelectedWaypointCount, i);
}

DateFilterWindow::DateFilterWindow(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("datefilter"));
  setWindowTitle(txt(1460));
  auto* grid = new QGridLayout(this);
  for (int k = 0; k < 2; ++k) {
    DTPicker1[k] = new QDateEdit(this);
    DTPicker1[k]->setCalendarPopup(true);
    DTPicker1[k]->setObjectName(QStringLiteral("DTPicker1_%1").arg(k));
    DTPicker1[k]->setToolTip(txt(594 + k));
    DTPicker2[k] = new QTimeEdit(this);
    DTPicker2[k]->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    DTPicker2[k]->setObjectName(QStringLiteral("DTPicker2_%1").arg(k));
    grid->addWidget(DTPicker1[k], k, 0);
    grid->addWidget(DTPicker2[k], k, 1);
    Option1[k] = new QRadioButton(txt(1461 + k), this);
    Option1[k]->setObjectName(QStringLiteral("Option1_%1").arg(k));
    grid->addWidget(Option1[k], 2 + k, 0, 1, 2);
  }
  Option1[0]->setChecked(true);
  Command1 = new QPushButton(Resource_Picture(1007), txt(679), this);
  Command2 = new QPushButton(Resource_Picture(2005), QStringLiteral("Exit"), this);
  grid->addWidget(Command1, 4, 0);
  grid->addWidget(Command2, 4, 1);
  // Runs before the time handlers are connected, so presetting the pickers does not write back to
  // the settings.
  Preset_Date_Range();
  // Written through on every change, so the times of day outlive the run.
  connect(DTPicker2[0], &QTimeEdit::timeChanged, this,
          [](const QTime& t) { FilterTimeFrom = t.toString(QStringLiteral("HH:mm:ss")); });
  connect(DTPicker2[1], &QTimeEdit::timeChanged, this,
          [](const QTime& t) { FilterTimeTo = t.toString(QStringLiteral("HH:mm:ss")); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, &QDialog::close);
}

void DateFilterWindow::Preset_Date_Range() {
  GpsSeconds first = 0, last = 0;
  auto take = [&](GpsSeconds t) {
    // 0 means no time; first and last also use it for nothing found yet.
    if (t == 0) return;
    if (first == 0 || t < first) first = t;
    if (last == 0 || t > last) last = t;
  };
  for (std::int32_t i = 1; i <= PointCount && size_t(i) < PointTime.size(); ++i) take(PointTime[size_t(i)]);
  for (std::int32_t i = 1; i <= WaypointCount && size_t(i) < WaypointTime.size(); ++i) take(WaypointTime[size_t(i)]);
  auto localDate = [](GpsSeconds t) {
    return Seconds_To_DateTime(GpsSeconds(std::int64_t(t) - std::int64_t(UtcOffsetMinutes) * 60)).date();
  };
  DTPicker1[0]->setDate(first ? localDate(first) : QDate::currentDate());
  DTPicker1[1]->setDate(last ? localDate(last) : QDate::currentDate());
  // A stored time the picker cannot read leaves it as it is.
  const QTime from = QTime::fromString(FilterTimeFrom, QStringLiteral("H:mm:ss"));
  const QTime to = QTime::fromString(FilterTimeTo, QStringLiteral("H:mm:ss"));
  if (from.isValid()) DTPicker2[0]->setTime(from);
  if (to.isValid()) DTPicker2[1]->setTime(to);
}

void DateFilterWindow::Command1_Click() {
  // Just the dates change places; each time stays with its picker. 5 May 08:00 to 3 May 17:00
  // becomes 3 May 08:00 to 5 May 17:00.
  if (DTPicker1[0]->date() > DTPicker1[1]->date()) {
    const QDate a = DTPicker1[0]->date();
    DTPicker1[0]->setDate(DTPicker1[1]->date());
    DTPicker1[1]->setDate(a);
  }
  Select_By_Date(limit(DTPicker1[0]->date(), DTPicker2[0]->time()), limit(DTPicker1[1]->date(), DTPicker2[1]->time()),
                 Option1[0]->isChecked());
  Mostra_Marcados();
}

void Show_Date_Filter_Window() {
  static QPointer<DateFilterWindow> window;
  Show_Single_Window(window, Main_Window().Owner());
}
