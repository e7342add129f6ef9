/*
 * Asks which kinds of data to export and returns the choice as a bit mask. Show_Export_Options and
 * the window talk through shared slots: DialogValue3 carries the mode in, with 1 for Magellan, and
 * DialogValue2 the mask out. The mode must be set before the window is built, because the
 * constructor ends with Form_Load, which reads it to choose texts, layout and the boxes ticked at
 * first.
 */
#include "formats/exchange/oziexport.h"

#include "core/data.h"
#include "core/dialog_slots.h"
#include "formats/exchange/exchange_common.h"
#include "formats/exchange/exchange_window.h"
#include "lang/texts.h"
#include "core/main_window.h"

#include <QCheckBox>
#include <QPushButton>

namespace {
QString ui(int n) { return size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }
// Twips to pixels at 96 dots an inch.
int px(int twips) { return twips * 96 / 1440; }
}  // namespace

oziexport::oziexport(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  const int tops[5] = {120, 600, 960, 1560, 2040}, heights[5] = {255, 255, 495, 255, 255};
  for (int k = 0; k < 5; ++k) {
    Check1[size_t(k)] = new QCheckBox(this);
    Check1[size_t(k)]->setGeometry(px(120), px(tops[k]), px(4935), px(heights[k]));
    // toggled also fires when the program sets a box, so the exclusion of pairs already works
    // during Form_Load.
    connect(Check1[size_t(k)], &QCheckBox::toggled, this, [this, k] { Check1_Click(k); });
  }
  Command1 = new QPushButton(this);
  Command2 = new QPushButton(this);
  Command1->setGeometry(px(1080), px(2520), px(1215), px(615));
  Command2->setGeometry(px(2640), px(2520), px(1215), px(615));
  Command1->setDefault(true);
  resize(px(5100), px(3225));
  connect(Command1, &QPushButton::clicked, this, [this] {
    DialogValue2 = 0;
    const int bits[5] = {1, 2, 4, 8, 16};
    // A hidden box adds nothing. Boxes 0, 2 and 3 give 1 + 4 + 8 = 13.
    for (int k = 0; k < 5; ++k)
      if (Check1[size_t(k)]->isChecked() && !Check1[size_t(k)]->isHidden()) DialogValue2 += bits[k];
    accept();
  });
  connect(Command2, &QPushButton::clicked, this, [this] {
    DialogValue2 = 0;
    reject();
  });
  Form_Load();
}

void oziexport::Form_Load() {
  Command1->setText(ui(22));
  Command2->setText(ui(23));
  const bool magellan = DialogValue3 == 1;
  setWindowTitle(ui(magellan ? 348 : 347));
  Check1[0]->setText(ui(349));
  Check1[1]->setText(ui(350));
  Check1[3]->setText(ui(352));
  Check1[4]->setText(ui(985));
  if (magellan) {
    Check1[2]->setText(ui(986));
    Check1[0]->setText(Check1[0]->text() + QStringLiteral(" (.upt)"));
    Check1[3]->setText(Check1[3]->text() + QStringLiteral(" (.upt)"));
    Check1[1]->setText(Check1[1]->text() + QStringLiteral(" (.log)"));
    Check1[2]->setText(Check1[2]->text() + QStringLiteral(" (.log)"));
    Check1[4]->setText(Check1[4]->text() + QStringLiteral(" (.rte)"));
  } else {
    // Only Magellan has the fifth choice. Without it the buttons and the lower edge move up, which
    // must happen before the size is fixed below.
    Check1[4]->setVisible(false);
    Check1[4]->setChecked(false);
    const int up = px(255);
    Command1->move(Command1->x(), Command1->y() - up);
    Command2->move(Command2->x(), Command2->y() - up);
    resize(width(), height() - up);
    Check1[2]->setText(ui(351));
  }
  setFixedSize(size());
  const std::int32_t routes = exchange::Route_Point_Count();
  const auto set = [](QCheckBox* b, bool enabled, bool ticked) {
    b->setEnabled(enabled);
    b->setChecked(ticked);
  };
  if (WaypointCount < 1) set(Check1[0], false, false);
  else set(Check1[0], true, true);
  if (PointCount - routes < 1) {
    set(Check1[1], false, false);
    set(Check1[2], false, false);
  } else if (!magellan) {
    // With one name for all tracks, splitting by name would give a single file, so that box is
    // switched off. If names differ, separate files are the preset.
    bool same = true;
    for (std::int32_t i = 2; i <= TrackCount && same; ++i) same = TrackName[size_t(i)] == TrackName[1];
    if (same) {
      set(Check1[1], false, false);
      set(Check1[2], true, true);
    } else {
      set(Check1[2], true, false);
      set(Check1[1], true, true);
    }
  } else {
    set(Check1[1], true, false);
    set(Check1[2], true, true);
  }
  if (routes < 1) {
    set(Check1[3], false, false);
    set(Check1[4], false, false);
  } else {
    set(Check1[4], magellan, false);
    set(Check1[3], true, true);
  }
}

void oziexport::Check1_Click(int index) {
  // The two pairs are exclusive.
  const int partner = index == 1 ? 2 : index == 2 ? 1 : index == 3 ? 4 : index == 4 ? 3 : -1;
  // Unticking the partner calls this method again for the partner, which is then unticked and
  // returns here, so the calls end. Both boxes of a pair may be off.
  if (partner < 0 || !Check1[size_t(index)]->isChecked()) return;
  Check1[size_t(partner)]->setChecked(false);
}

ExportChoiceMask Show_Export_Options(std::int32_t mode) {
  DialogValue3 = mode;
  // The zero remains if the window is closed without either button, so closing counts as choosing
  // nothing.
  DialogValue2 = 0;
  oziexport window(Main_Window().Owner());
  exchange::Show_Modal(window);
  return DialogValue2;
}
