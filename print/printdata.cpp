/*
 * Builds a modal chooser whose controls write the answer into globals the moment they are used, so
 * OK has nothing left to collect and Cancel clears the first waypoint and the point range.
 * Waypoints are chosen by index, straight from the two text fields. Tracklogs and routes are
 * chosen by runs of neighbouring points with the same owner. Preenche_Combo has to number those
 * runs first, because Combo1_Click finds the end of a run by comparing owner numbers.
 */
#include "print/printdata.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/data.h"
#include "core/dialog_slots.h"
#include "lang/texts.h"
#include "platform/printer/printer_setup.h"
#include "platform/app/dialogs.h"
#include "platform/vb.h"

namespace {

// An index outside UIText gives an empty caption instead of a read past the end.
QString txt(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

// The absolute value of the text's leading number, halves to even; 0 for no number and
// for values no index can reach.
std::int32_t indexOf(const QString& text) {
  // Dropping the sign makes "-5" count as 5.
  const double v = std::fabs(vb::Val(text));
  // Written as a negated comparison so that a NaN also ends up as 0.
  if (!(v < 2147483647.0)) return 0;
  return vb::CLngClamped(vb::RoundEven(v));
}

}  // namespace

printdata::printdata(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("printdata"));
  setModal(true);
  setWindowTitle(txt(374));

  Frame1 = new QGroupBox(txt(11), this);
  Frame2 = new QGroupBox(txt(294), this);
  auto* g1 = new QGridLayout(Frame1);
  auto* g2 = new QGridLayout(Frame2);
  // Both groups share these two captions. The third button has none, because the fields or the
  // list beside it say what it does, and the i < 2 test keeps the array read in bounds.
  const int captions[2] = {375, 53};
  for (int i = 0; i < 3; ++i) {
    Option2[i] = new QRadioButton(i < 2 ? txt(captions[i]) : QString(), Frame1);
    // The two sets have different parents, which lets Qt keep one button checked per group and not
    // one among all six.
    Option1[i] = new QRadioButton(i < 2 ? txt(captions[i]) : QString(), Frame2);
    Option2[i]->setObjectName(QStringLiteral("Option2_%1").arg(i));
    Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
  }
  Text1 = new QLineEdit(Frame1);
  Text2 = new QLineEdit(Frame1);
  Text1->setMaxLength(7);
  Text2->setMaxLength(7);
  Label1 = new QLabel(txt(376), Frame1);
  g1->addWidget(Option2[0], 0, 0, 1, 4);
  g1->addWidget(Option2[1], 1, 0, 1, 4);
  g1->addWidget(Option2[2], 2, 0);
  g1->addWidget(Text1, 2, 1);
  g1->addWidget(Label1, 2, 2);
  g1->addWidget(Text2, 2, 3);
  Combo1 = new QComboBox(Frame2);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  g2->addWidget(Option1[0], 0, 0, 1, 2);
  g2->addWidget(Option1[1], 1, 0, 1, 2);
  g2->addWidget(Option1[2], 2, 0);
  g2->addWidget(Combo1, 2, 1);

  command3 = new QPushButton(txt(22), this);
  Command2 = new QPushButton(txt(23), this);
  Command1 = new QPushButton(txt(377) + QStringLiteral("..."), this);
  command3->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Command1);
  buttons->addStretch();
  buttons->addWidget(command3);
  buttons->addWidget(Command2);
  auto* all = new QVBoxLayout(this);
  all->addWidget(Frame1);
  all->addWidget(Frame2);
  all->addLayout(buttons);

  Option2[0]->setChecked(true);
  Option1[0]->setChecked(true);
  Text1->setEnabled(false);
  Text2->setEnabled(false);
  Label1->setEnabled(false);
  Combo1->setEnabled(false);

  // clicked is not emitted by setChecked, so the setChecked calls in the handlers do not call them
  // again.
  for (int i = 0; i < 3; ++i) {
    connect(Option2[i], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  }
  connect(Text1, &QLineEdit::textChanged, this, [this] { Read_Waypoint_Range(); });
  connect(Text2, &QLineEdit::textChanged, this, [this] { Read_Waypoint_Range(); });
  // activated reports a choice by the user and not a setCurrentIndex from code, so code that
  // selects a row has to call Combo1_Click itself.
  connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
  connect(command3, &QPushButton::clicked, this, [this] { command3_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

  // Starts at "none" to match the checked first buttons; OK without touching anything then answers
  // none for both groups.
  DialogValue = DialogValue2 = 0;
  DialogReal = {0, 0};
  if (WaypointCount == 0) Enable_Waypoint_Choice(false);
  if (PointCount != 0)
    Preenche_Combo();
  else
    Enable_Track_Choice(false);
  loading_ = false;
}

// Works in two passes: the first rewrites PointOwner in place, the second lists the start of each
// run. With RouteOwnerBase 2500000, owners 3, 3, 7, 2500004, 2500009 become 1, 1, 2, 2500001,
// 2500002. The new numbers stay in PointOwner even if the dialog is cancelled.
void printdata::Preenche_Combo() {
  // Consecutive owners: tracklogs 1, 2, ... and routes 2500001, ... in point order.
  std::int32_t next = 0, last = 0;
  // The first run gets its number without passing the increment below, so the count restarts at 1
  // and grows with each further track run.
  if (TrackCount > 0) TrackCount = 1;
  for (std::int32_t k = 1; k <= PointCount; ++k) {
    const std::int32_t old = PointOwner[size_t(k)];
    if (k == 1) {
      next = old >= RouteOwnerBase ? RouteOwnerBase + 1 : 1;
    } else if (old != last) {
      // The numbering jumps to the route range once and does not come back, so tracks have to
      // stand before routes in the point order.
      if (next < RouteOwnerBase && old > RouteOwnerBase)
        next = RouteOwnerBase + 1;
      else
        ++next;
      if (next < RouteOwnerBase) ++TrackCount;
    }
    // Keeps the owner as it was before renumbering; comparing with the new number would see false
    // changes of owner.
    last = old;
    PointOwner[size_t(k)] = next;
  }

  Combo1->clear();
  std::int32_t trackPoints = 0;
  for (std::int32_t k = 1; k <= PointCount; ++k)
    if (PointOwner[size_t(k)] < RouteOwnerBase) ++trackPoints;
  QStringList texts;
  std::vector<std::pair<QString, std::int32_t>> entries;
  for (std::int32_t k = 1; k <= PointCount; ++k) {
    const std::int32_t o = PointOwner[size_t(k)];
    // A run starts where the owner differs from the point before. The first point is compared with
    // slot 0, which must hold another value for that run to be listed.
    if (o == PointOwner[size_t(k - 1)]) continue;
    QString text;
    if (o <= RouteOwnerBase) {
      text = o < std::int32_t(TrackName.size()) ? vb::Trim(TrackName[size_t(o)]) : QString();
      if (text.isEmpty()) text = QStringLiteral("<") + txt(629) + QStringLiteral(">");
    } else {
      // Route stops are counted from the first route point: after 40 track points, point 41 gives
      // stop 1.
      const std::int32_t r = k - trackPoints;
      QString name = r >= 0 && size_t(r) < RouteStops.size() ? vb::Trim(RouteStops[size_t(r)].RouteName) : QString();
      if (name.isEmpty()) name = txt(9);
      text = QStringLiteral("(") + name + QStringLiteral(")");
    }
    entries.emplace_back(text, k);
  }
  // The list keeps its entries sorted, as a sorted list box does (case-blind).
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
  // The run's first point travels as item data, since after sorting the row no longer tells which
  // run it is.
  for (const auto& [text, k] : entries) Combo1->addItem(text, k);
  if (Combo1->count() > 0) Combo1->setCurrentIndex(0);
}

// With 20 waypoints, 5 and blank give 5 to 5, 12 and 3 give 3 to 12, 8 and 99 give 8 to 20, and 30
// and 40 give 0 and 0. Runs on every edit of either field.
void printdata::Read_Waypoint_Range() {
  std::int32_t first = indexOf(Text1->text()), last = indexOf(Text2->text());
  // Must come before the swap: 5 and blank would otherwise turn into 0 and 5, and a first of 0
  // means none.
  if (first > 0 && last == 0) last = first;
  if (last < first) std::swap(first, last);
  if (first > WaypointCount) first = last = 0;
  if (last > WaypointCount) last = WaypointCount;
  DialogValue = first;
  DialogValue2 = last;
}

// Leaves the two text fields alone; they were disabled on their own and stay so until
// Option2_Click opens the range.
void printdata::Enable_Waypoint_Choice(bool enabled) {
  Frame1->setEnabled(enabled);
  for (QRadioButton* o : Option2) o->setEnabled(enabled);
}

void printdata::Enable_Track_Choice(bool enabled) {
  Frame2->setEnabled(enabled);
  for (QRadioButton* o : Option1) o->setEnabled(enabled);
}

void printdata::Option2_Click(int index) {
  Option2[index]->setChecked(true);
  if (index == 0) DialogValue = DialogValue2 = 0;
  if (index == 1) DialogValue = 1, DialogValue2 = WaypointCount;
  // The fields keep their text while disabled, so coming back to the range takes up the earlier
  // numbers.
  if (index == 2) Read_Waypoint_Range();
  const bool range = index == 2;
  Text1->setEnabled(range);
  Text2->setEnabled(range);
  Label1->setEnabled(range);
  // Comes after the enabling, as a disabled field cannot take the focus.
  if (range) Text1->setFocus();
}

void printdata::Option1_Click(int index) {
  Option1[index]->setChecked(true);
  if (index == 0) {
    DialogReal = {0, 0};
    Combo1->setEnabled(false);
  } else if (index == 1) {
    // Spans all points, tracks and routes together.
    DialogReal = {1, double(PointCount)};
    Combo1->setEnabled(false);
  } else if (Combo1->count() > 0) {
    Combo1->setEnabled(true);
    Combo1->setCurrentIndex(0);
    Combo1_Click();
  }
}

// Extends from the stored first point while the owner stays the same: owners 1, 1, 1, 2, 2 with
// first point 4 give 4 to 5. The bound is tested before the next owner is read.
void printdata::Combo1_Click() {
  if (Combo1->currentIndex() < 0) return;
  const std::int32_t first = Combo1->currentData().toInt();
  if (first < 1 || first > PointCount) return;
  std::int32_t last = first;
  while (last < PointCount && PointOwner[size_t(last + 1)] == PointOwner[size_t(first)]) ++last;
  DialogReal = {double(first), double(last)};
}

void printdata::command3_Click() { done(QDialog::Accepted); }

// Escape and the close button arrive here too, through the overridden reject. It has to end with
// done, since calling reject would lead back here without end.
void printdata::Command2_Click() {
  DialogValue = 0;
  DialogReal = {0, 0};
  done(QDialog::Rejected);
}

void printdata::Command1_Click() { Config_Impressora(); }

void Show_Printdata() {
  // The window is destroyed on return; the answer outlives it because it sits in globals.
  printdata window(QApplication::activeWindow());
  Current_Dialogs().Modal_Window(window);
}
