/*
 * A modal window that edits HoverTipFlags in place, one bit per check box. The constructor builds
 * the boxes, connects them and then loads the bits through the same handler that serves the user's
 * clicks. Bit 0 is the master switch: it enables the other boxes and the hover-tip timer, while
 * their own bits keep their values.
 */
#include "settings/hovertip_dialog.h"

#include "core/variables.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "settings/options_link.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Text(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

// Bits 17 to 21 have no box; their slots in Check1 stay null, so loops over all 29 slots need this
// test or a null check.
bool Has_Box(int i) { return (i >= 0 && i <= 16) || (i >= 22 && i <= 28); }

}  // namespace

confdica::confdica(QWidget* owner) : QDialog(owner), Check1(29, nullptr) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(Text(579));
  for (int i = 0; i < 29; ++i) {
    if (!Has_Box(i)) continue;
    // The captions run on without the gap in the bits: box 16 takes text 596 and box 22 takes 597.
    Check1[size_t(i)] = new QCheckBox(Text(580 + (i <= 16 ? i : i - 5)), this);
    Check1[size_t(i)]->setObjectName(QStringLiteral("Check1_%1").arg(i));
  }

  WaypointFrame = new QGroupBox(Text(11), this);
  auto* wl = new QVBoxLayout(WaypointFrame);
  for (int i = 22; i <= 28; ++i) wl->addWidget(Check1[size_t(i)]);
  wl->addStretch();

  TrackFrame = new QGroupBox(Text(176), this);
  auto* tl = new QVBoxLayout(TrackFrame);
  tl->setSpacing(2);
  // Display order only; each box still stands for the bit of its own index.
  for (int i : {2, 1, 16, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) tl->addWidget(Check1[size_t(i)]);

  Command1 = new QPushButton(Text(22), this);
  Command1->setDefault(true);
  Command1->setAutoDefault(true);

  auto* left = new QVBoxLayout;
  left->addWidget(Check1[0]);
  left->addWidget(WaypointFrame, 1);
  left->addWidget(Command1, 0, Qt::AlignLeft);
  auto* top = new QHBoxLayout(this);
  top->addLayout(left);
  top->addWidget(TrackFrame, 1);

  // Load: the marks from the bits; each mark set runs the box's click, which finds its
  // bit already set.
  for (int i = 0; i < 29; ++i) {
    if (!Has_Box(i)) continue;
    QCheckBox* box = Check1[size_t(i)];
    // Connected before the mark is set, so a set bit 0 also starts the timer through Check1_Click.
    connect(box, &QCheckBox::toggled, this, [this, i] { Check1_Click(i); });
    box->setChecked((std::uint32_t(HoverTipFlags) >> i) & 1u);
  }
  // A new box is already unchecked, so a clear bit 0 raises no toggled signal and the other boxes
  // must be disabled here.
  if (!Check1[0]->isChecked()) {
    for (int i = 1; i < 29; ++i)
      if (Check1[size_t(i)]) Check1[size_t(i)]->setEnabled(false);
  }
  connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
  // Esc closes the window as OK does: every change is already made.
  adjustSize();
  setFixedSize(sizeHint().expandedTo(QSize(478, 287)));
}

void confdica::Check1_Click(int index) {
  if (!Has_Box(index)) return;
  const std::uint32_t bit = 1u << index;
  // Only the clicked box's bit changes, so bits without a box survive. The unsigned copy keeps the
  // shifts and masks clear of the sign bit.
  std::uint32_t flags = std::uint32_t(HoverTipFlags);
  if (Check1[size_t(index)]->checkState() == Qt::Checked)
    flags |= bit;
  else
    flags &= ~bit;
  HoverTipFlags = std::int32_t(flags);
  if (index == 0) {
    const bool on = flags & 1u;
    for (int i = 1; i < 29; ++i)
      if (Check1[size_t(i)]) Check1[size_t(i)]->setEnabled(on);
    Options_Link().Set_Hover_Tip_Timer(on);
  }
}

void Show_Hover_Tip_Settings(QWidget* owner) {
  confdica window(owner);
  Current_Dialogs().Modal_Window(window);
}

#include "moc_hovertip_dialog.cpp"
