/*
 * Three modal option dialogs whose choices reach the caller through shared state instead of return
 * values. Each window builds its widgets from numbered interface texts and, on OK, passes their
 * state to a small class without widgets that turns it into numbers and flags. The
 * repeated-waypoint and repeated-tracklog dialogs write DialogValue, DialogValue2 and DialogText,
 * of which Load resets the last two as the window is built; the union dialog reads and writes its
 * two settings directly. A typed distance goes through Option_Distance, which the metre conversion
 * builds on.
 */
#include "tools/option_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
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

#include "core/dialog_slots.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/vb.h"

namespace {

QString txt(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

QComboBox* distanceBox(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->addItems(Option_Distances());
  return box;
}

QHBoxLayout* okCancel(QPushButton*& ok, QPushButton*& cancel, QWidget* parent) {
  ok = new QPushButton(txt(22), parent);
  cancel = new QPushButton(txt(23), parent);
  ok->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace

QStringList Option_Distances() {
  QStringList l{txt(427)};
  for (int v : {5, 10, 20, 30, 50, 100, 200, 500, 1000}) l << QString::number(v);
  return l;
}

QString Option_Default_Distance() { return ImperialUnits ? QStringLiteral("30") : QStringLiteral("20"); }

QString Option_Unit_Label(bool spaced) {
  const QString unit = txt(ImperialUnits ? 63 : 60);
  return spaced ? QStringLiteral("< ") + unit + QStringLiteral(" >") : QStringLiteral("<") + unit + QStringLiteral(">");
}

// Four characters are enough for the longest listed value, 1000; a typed 12345 is read as 1234,
// and -20 as 20.
double Option_Distance(const QString& text) { return std::abs(vb::Val(text.left(4))); }

std::int32_t Option_Distance_Metres(const QString& text) {
  double v = vb::RoundEven(Option_Distance(text));
  // The yards are already whole here and are rounded again after conversion: 30 yards give 27.432
  // and so 27 metres.
  if (ImperialUnits) v = vb::RoundEven(v * 0.9144);
  // The cap keeps the cast within the 32-bit range, where a larger double would make it undefined.
  return std::int32_t(std::min(v, 2147483647.0));
}

void RepeatedWaypointOptions::Load() {
  flags_ = 0;
  DialogValue2 = 0;
  DialogText.clear();
}

void RepeatedWaypointOptions::Choose_Action(int index) {
  // An index outside the six actions leaves the earlier choice in place.
  if (index >= 0 && index < 6) flags_ = kActions[index];
}

void RepeatedWaypointOptions::OK(const QString& distanceText, bool sixLetters, const QString& initials, bool lower,
                                 bool upper, bool accents) {
  // DialogValue means metres for action 16 and a name length for 8 and 32; for the other actions
  // it keeps whatever it held before.
  if (flags_ == 16) DialogValue = Option_Distance_Metres(distanceText);
  if (flags_ == 8 || flags_ == 32) DialogValue = sixLetters ? 6 : 10;
  if (flags_ == 64) DialogText = initials;
  std::int32_t f = flags_;
  // The added bits never coincide with an action's bit, so adding works like OR: action 16 with
  // upper case and accents gives 16 + 128 + 256 = 400.
  if (lower) f += 1;
  if (upper) f += 128;
  if (accents) f += 256;
  DialogValue2 = f;
}

// The sums OK stores are never negative, so this value cannot be taken for a choice.
void RepeatedWaypointOptions::Cancel() { DialogValue2 = -9999; }

void RepeatedTrackOptions::Load() {
  mode_ = 0;
  DialogValue2 = 0;
  DialogText.clear();
}

void RepeatedTrackOptions::OK(const QString& distanceText) {
  DialogValue = Option_Distance_Metres(distanceText);
  DialogValue2 = mode_;
}

// Modes start at 1, so 0 is free to mean cancelled; Load stores it too, so closing the window
// without either button reads the same.
void RepeatedTrackOptions::Cancel() { DialogValue2 = 0; }

QString TrackUnionOptions::Shown_Distance() {
  return TrackUnionMaxDistance != 0 ? QString::number(double(TrackUnionMaxDistance)) : txt(427);
}

std::array<bool, 3> TrackUnionOptions::Shown_Flags() {
  return {(TrackUnionFlags & 1) != 0, (TrackUnionFlags & 2) != 0, (TrackUnionFlags & 4) != 0};
}

void TrackUnionOptions::OK(const QString& distanceText, bool name, bool style, bool colour) {
  // Unlike the other dialogs, this keeps the number in the unit shown, neither rounded nor
  // converted to metres, so Shown_Distance can put it back as it is.
  TrackUnionMaxDistance = float(Option_Distance(distanceText));
  // The byte is rebuilt from the three ticks, so other bits are dropped: name and colour without
  // style give 1 + 4 = 5.
  TrackUnionFlags = std::uint8_t((name ? 1 : 0) + (style ? 2 : 0) + (colour ? 4 : 0));
}

Repetidos::Repetidos(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("repetidos"));
  setWindowTitle(txt(813));
  auto* layout = new QVBoxLayout(this);
  Frame1 = new QGroupBox(txt(814), this);
  auto* grid = new QGridLayout(Frame1);
  const int texts[6] = {375, 815, 816, 817, 818, 819};
  // Both sets of radio buttons share Frame1 as parent; without separate groups Qt would treat all
  // eight as one exclusive set.
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    QString caption = txt(texts[i]);
    if (i == 3) caption += QStringLiteral("...");
    if (i == 5) caption += QStringLiteral(":");
    Option1[size_t(i)] = new QRadioButton(caption, Frame1);
    group->addButton(Option1[size_t(i)]);
    grid->addWidget(Option1[size_t(i)], i, 0);
    connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Choose_Action(i); });
  }
  Combo1 = distanceBox(Frame1);
  Label1 = new QLabel(Option_Unit_Label(true), Frame1);
  grid->addWidget(Combo1, 3, 1);
  grid->addWidget(Label1, 3, 2);
  auto* letters = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    Option2[size_t(i)] = new QRadioButton((i == 0 ? QStringLiteral("6 ") : QStringLiteral("10 ")) + txt(820), Frame1);
    letters->addButton(Option2[size_t(i)]);
    grid->addWidget(Option2[size_t(i)], 2 + 2 * i, 3);
  }
  Text1 = new QLineEdit(QStringLiteral("Way"), Frame1);
  Text1->setMaxLength(255);
  grid->addWidget(Text1, 5, 1, 1, 2);
  layout->addWidget(Frame1);
  const int checks[3] = {822, 823, 821};
  for (int i = 0; i < 3; ++i) {
    Check2[size_t(i)] = new QCheckBox(txt(checks[i]), this);
    layout->addWidget(Check2[size_t(i)]);
  }
  // At most one case conversion.
  connect(Check2[0], &QCheckBox::toggled, this, [this](bool on) {
    // Unticking makes the other box emit toggled(false), which its handler ignores, so the pair
    // cannot call each other endlessly; both may stay unticked.
    if (on) Check2[1]->setChecked(false);
  });
  connect(Check2[1], &QCheckBox::toggled, this, [this](bool on) {
    if (on) Check2[0]->setChecked(false);
  });
  layout->addLayout(okCancel(Command1, Command2, this));
  connect(Command1, &QPushButton::clicked, this, [this] { Press_OK(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Press_Cancel(); });

  model.Load();
  Combo1->setEditText(Option_Default_Distance());
  Option1[0]->setChecked(true);
  // setChecked does not emit clicked, so the first action is passed on by hand; it must follow
  // Load, which zeroes the flags.
  Choose_Action(0);
}

void Repetidos::Choose_Action(int index) {
  // Each choice starts from all inputs disabled, then enables what the chosen flag reads in
  // RepeatedWaypointOptions::OK.
  Combo1->setEnabled(false);
  Option2[0]->setEnabled(false);
  Option2[1]->setEnabled(false);
  Text1->setEnabled(false);
  model.Choose_Action(index);
  switch (model.Flags()) {
    case 16:
      Combo1->setEnabled(true);
      break;
    case 8:
    case 32:
      Option2[0]->setEnabled(true);
      Option2[1]->setEnabled(true);
      // Choosing either of these actions goes back to 6 letters, even if 10 was picked before.
      Option2[0]->setChecked(true);
      break;
    case 64:
      Text1->setEnabled(true);
      break;
    default:
      break;
  }
}

void Repetidos::Press_OK() {
  model.OK(Combo1->currentText(), Option2[0]->isChecked(), Text1->text(), Check2[0]->isChecked(),
           Check2[1]->isChecked(), Check2[2]->isChecked());
  accept();
}

void Repetidos::Press_Cancel() {
  model.Cancel();
  reject();
}

Repetidas::Repetidas(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("repetidas"));
  setWindowTitle(txt(424));
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < 2; ++i) {
    Option1[size_t(i)] = new QRadioButton(txt(425 + i), this);
    layout->addWidget(Option1[size_t(i)]);
    connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { model.Choose_Mode(i + 1); });
  }
  auto* row = new QHBoxLayout;
  Combo1 = distanceBox(this);
  Label1 = new QLabel(Option_Unit_Label(true), this);
  row->addWidget(Combo1);
  row->addWidget(Label1);
  layout->addLayout(row);
  layout->addLayout(okCancel(Command1, Command2, this));
  connect(Command1, &QPushButton::clicked, this, [this] { Press_OK(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Press_Cancel(); });
  model.Load();
  Combo1->setEditText(Option_Default_Distance());
  Option1[0]->setChecked(true);
  model.Choose_Mode(1);
}

void Repetidas::Press_OK() {
  model.OK(Combo1->currentText());
  accept();
}

void Repetidas::Press_Cancel() {
  model.Cancel();
  reject();
}

TrackUnion::TrackUnion(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("trackunion"));
  setWindowTitle(txt(854));
  auto* layout = new QVBoxLayout(this);
  Frame1 = new QGroupBox(txt(811), this);
  auto* f1 = new QGridLayout(Frame1);
  Label2 = new QLabel(txt(855) + QStringLiteral("..."), Frame1);
  Combo1 = distanceBox(Frame1);
  Label1 = new QLabel(Option_Unit_Label(false), Frame1);
  f1->addWidget(Label2, 0, 0, 1, 2);
  f1->addWidget(Combo1, 1, 0);
  f1->addWidget(Label1, 1, 1);
  layout->addWidget(Frame1);
  Frame2 = new QGroupBox(txt(1017) + QStringLiteral("..."), this);
  auto* f2 = new QVBoxLayout(Frame2);
  const std::array<bool, 3> ticked = TrackUnionOptions::Shown_Flags();
  for (int i = 0; i < 3; ++i) {
    Check1[size_t(i)] = new QCheckBox(txt(1018 + i), Frame2);
    Check1[size_t(i)]->setChecked(ticked[size_t(i)]);
    f2->addWidget(Check1[size_t(i)]);
  }
  layout->addWidget(Frame2);
  layout->addLayout(okCancel(Command1, Command2, this));
  connect(Command1, &QPushButton::clicked, this, [this] { Press_OK(); });
  connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
  Combo1->setEditText(TrackUnionOptions::Shown_Distance());
}

void TrackUnion::Press_OK() {
  TrackUnionOptions::OK(Combo1->currentText(), Check1[0]->isChecked(), Check1[1]->isChecked(), Check1[2]->isChecked());
  accept();
}

// exec() blocks until the dialog closes, so the slots hold the result when this returns.
void Show_Repeated_Waypoint_Options(QWidget* owner) {
  Repetidos d(owner);
  d.exec();
}

void Show_Repeated_Track_Options(QWidget* owner) {
  Repetidas d(owner);
  d.exec();
}

void Show_Track_Union_Options(QWidget* owner) {
  TrackUnion d(owner);
  d.exec();
}
