// The Images, Printer and Profile tabs.

#include "settings/options.h"

#include "core/variables.h"
#include "platform/app/dialogs.h"
#include "platform/vb.h"
#include "settings/options_internal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using optionsdlg::T;

// Wires five controls straight to their settings: a toggle writes its global at once, with no
// pending copy as the printer sliders have. The handlers also run when the Load methods set a
// state, and then write back what was just read.
QWidget* options::Build_Images() {
  auto* page = new QWidget;
  auto* config = new QGroupBox(T(453), page);
  Check9 = new QCheckBox(T(462), config);
  Check10 = new QCheckBox(T(463), config);
  Check11 = new QCheckBox(T(464), config);
  auto* cl = new QVBoxLayout(config);
  cl->addWidget(Check9);
  cl->addWidget(Check10);
  cl->addWidget(Check11);

  auto* small = new QGroupBox(T(1038) + QStringLiteral(":"), page);
  Option2 = {new QRadioButton(T(1040), small), new QRadioButton(T(1042), small)};
  auto* sl = new QVBoxLayout(small);
  for (QRadioButton* o : Option2) sl->addWidget(o);
  auto* large = new QGroupBox(T(1039) + QStringLiteral(":"), page);
  Option3 = {new QRadioButton(T(1041), large), new QRadioButton(T(1042), large)};
  auto* ll = new QVBoxLayout(large);
  for (QRadioButton* o : Option3) ll->addWidget(o);

  auto* top = new QVBoxLayout(page);
  top->addWidget(config);
  top->addWidget(small);
  top->addWidget(large);
  top->addStretch();

  // The first two boxes store the reverse of their state: checked gives 0, unchecked gives -1,
  // which is why Load_Images_Checks tests them with == 0. The third box stores -1 for checked.
  connect(Check9, &QCheckBox::toggled, this, [](bool on) { ShowRasterWhileDragging = on ? 0 : -1; });
  connect(Check10, &QCheckBox::toggled, this, [](bool on) { ShowMetafileWhileDragging = on ? 0 : -1; });
  connect(Check11, &QCheckBox::toggled, this, [](bool on) { SaveImagesInText = on ? -1 : 0; });
  for (int i = 0; i < 2; ++i) {
    // Changing the choice fires toggled twice, off for the old button and on for the new one. Only
    // the on call may write, or the index stored would depend on which of the two came last.
    connect(Option2[size_t(i)], &QRadioButton::toggled, this, [i](bool on) {
      if (on) Import256ColorsAs = std::uint8_t(i);
    });
    connect(Option3[size_t(i)], &QRadioButton::toggled, this, [i](bool on) {
      if (on) ImportTrueColorAs = std::uint8_t(i);
    });
  }
  return page;
}

// The two sliders and the line width go to Pending members, so the printer globals stay as they
// are while the user tries values; PrintInScale is the exception and changes at once. Load_Printer
// fills the pending values.
QWidget* options::Build_Printer() {
  auto* page = new QWidget;
  Label10 = {new QLabel(QStringLiteral("0")), new QLabel(QStringLiteral("0"))};
  auto* horizontal = new QGroupBox(T(451), page);
  (new QVBoxLayout(horizontal))->addWidget(Label10[0], 0, Qt::AlignCenter);
  auto* vertical = new QGroupBox(T(452), page);
  (new QVBoxLayout(vertical))->addWidget(Label10[1], 0, Qt::AlignCenter);

  Slider1 = new QSlider(Qt::Horizontal, page);
  Slider2 = new QSlider(Qt::Vertical, page);
  for (QSlider* s : {Slider1, Slider2}) {
    // This range keeps 50 + v and 50 - v within 0 to 100, so both fit the byte they are stored in.
    s->setRange(-50, 50);
    s->setSingleStep(1);
    s->setPageStep(5);
    s->setTickPosition(QSlider::TicksBothSides);
    s->setTickInterval(10);
  }

  auto* untitled = new QGroupBox(page);
  Check7 = new QCheckBox(T(461), untitled);
  Combo5 = new QComboBox(untitled);
  // The rows hold 1 to 10 in order, so row r stands for width r + 1; the handler below and
  // Load_Printer both count on that.
  for (int i = 1; i <= 10; ++i) Combo5->addItem(QString::number(i));
  auto* ul = new QFormLayout(untitled);
  ul->addRow(Check7);
  ul->addRow(T(467), Combo5);

  auto* grid = new QGridLayout(page);
  grid->addWidget(horizontal, 0, 0);
  grid->addWidget(vertical, 0, 1);
  grid->addWidget(Slider2, 0, 2, 4, 1);
  grid->addWidget(Slider1, 1, 0, 1, 2);
  grid->addWidget(untitled, 2, 0, 1, 2);
  grid->setRowStretch(3, 1);

  connect(Slider1, &QSlider::valueChanged, this, [this](int v) {
    PendingCorrectionX = std::uint8_t(50 + v);
    Label10[0]->setText(QString::number(v));
  });
  // The sign is the reverse of the horizontal slider's: 10 on the scale stores 40 here but 60
  // there. Load_Printer undoes it with the same subtraction.
  connect(Slider2, &QSlider::valueChanged, this, [this](int v) {
    PendingCorrectionY = std::uint8_t(50 - v);
    Label10[1]->setText(QString::number(v));
  });
  connect(Check7, &QCheckBox::toggled, this, [](bool on) { PrintInScale = on ? -1 : 0; });
  connect(Combo5, &QComboBox::activated, this, [this](int r) {
    if (r >= 0) PendingLineWidth = std::uint8_t(r + 1);
  });
  return page;
}

// ProfileColor is both the colour and the on/off mark: 0 means no own colour, anything else ticks
// Check13. Code that sets it to 0 therefore switches the option off.
QWidget* options::Build_Profile() {
  auto* page = new QWidget;
  auto* frame = new QGroupBox(T(454), page);
  Check13 = new QCheckBox(T(466), frame);
  Command12 = {new QPushButton(T(477), frame), new QPushButton(T(478), frame)};
  Combo11 = new QComboBox(frame);
  Combo11->setEditable(true);
  Text5 = new QLineEdit(frame);
  Label15 = new QLabel(frame);
  auto* distance = new QHBoxLayout;
  distance->addWidget(Text5, 1);
  distance->addWidget(Label15);
  auto* fl = new QFormLayout(frame);
  fl->addRow(Check13);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Command12[0]);
  buttons->addWidget(Command12[1]);
  buttons->addStretch();
  fl->addRow(buttons);
  fl->addRow(T(489), Combo11);
  fl->addRow(T(490) + QStringLiteral("..."), distance);
  auto* top = new QVBoxLayout(page);
  top->addWidget(frame);
  top->addStretch();

  connect(Check13, &QCheckBox::toggled, this, [this](bool on) {
    // A colour already set survives ticking, so loading a saved one does not replace it with blue.
    // Unticking drops the colour, and the next tick starts from blue again.
    if (on) {
      if (ProfileColor == 0) ProfileColor = 0xFF0000;  // pure blue
    } else {
      ProfileColor = 0;
    }
    Command12[0]->setEnabled(on);
  });
  for (int i = 0; i < 2; ++i)
    connect(Command12[size_t(i)], &QPushButton::clicked, this, [i] {
      // The reference goes to the global itself, so a cancelled colour dialog, which returns
      // before the assignment, leaves the old colour.
      std::int32_t& colour = i == 0 ? ProfileColor : ProfileTextColor;
      ColourDialogRequest request;
      request.colour = std::uint32_t(colour);
      request.preventFullOpen = true;
      const auto chosen = Current_Dialogs().Colour_Dialog(request);
      if (!chosen) return;
      colour = std::int32_t(*chosen);
      // 0 is the mark for "the track's own colour": black is kept as the nearest other
      // black, so that a black curve stays black.
      if (i == 0 && colour == 0) colour = 0x010000;
    });
  // Runs on each change of the text, and a value out of range keeps the last one accepted: typing
  // 200 stores 2, then 20, and the final 200 is ignored.
  auto takeAngle = [](const QString& text) {
    const double v = std::nearbyint(vb::Val(text));
    if (v >= -180 && v <= 180) ProfileTextAngle = std::int16_t(v);
  };
  connect(Combo11, &QComboBox::activated, this, [this, takeAngle](int r) {
    if (r >= 0) takeAngle(Combo11->itemText(r));
  });
  connect(Combo11, &QComboBox::editTextChanged, this, takeAngle);
  connect(Text5, &QLineEdit::textChanged, this, [](const QString& text) {
    double v = vb::Val(text);
    // The setting is kept in metres, so the limit below applies after conversion: 100 yards are
    // stored as 91.44.
    if (ImperialUnits) v *= 0.9144;
    if (v >= 0 && v < 10000) ProfileWaypointDistance = float(v);
  });
  return page;
}

void options::Load_Images_And_Profile() {
  (Import256ColorsAs ? Option2[1] : Option2[0])->setChecked(true);
  (ImportTrueColorAs ? Option3[1] : Option3[0])->setChecked(true);

  Label15->setText(ImperialUnits ? T(63) : T(60));
  if (ProfileWaypointDistance < 0) ProfileWaypointDistance = 0;
  if (ProfileWaypointDistance > 10000) ProfileWaypointDistance = 10000;
  // Shown as a whole number: 300 m reads 300, or 328 in yards (328.08 rounded). When this changes
  // the field, the text handler stores the shown number back.
  const double shown = ImperialUnits ? std::floor(ProfileWaypointDistance / 0.9144 + 0.5)
                                     : std::floor(ProfileWaypointDistance);
  Text5->setText(QString::number(shown, 'f', 0));
  {
    // Without the blocker, clearing the box and adding its first row would send their texts to
    // takeAngle and overwrite ProfileTextAngle before it is shown.
    const QSignalBlocker block(Combo11);
    Combo11->clear();
    for (const char* a : {"90", "45", "0", "-45", "-90"}) Combo11->addItem(QLatin1String(a));
  }
  if (ProfileTextAngle < -180) ProfileTextAngle = -180;
  if (ProfileTextAngle > 180) ProfileTextAngle = 180;
  Combo11->setEditText(QString::number(ProfileTextAngle));
  if (ProfileColor != 0) {
    Check13->setChecked(true);
  } else {
    // The button is disabled by hand because a box that is already unticked sends no toggled
    // signal, so its handler would not do it.
    Check13->setChecked(false);
    Command12[0]->setEnabled(false);
  }
}

// Copies the printer settings into the controls and the pending values. A width above 10 has no
// row, so the list keeps its row while PendingLineWidth still carries the width.
void options::Load_Printer() {
  if (PrinterLineWidth == 0) PrinterLineWidth = 1;
  {
    const QSignalBlocker block(Combo5);
    if (PrinterLineWidth >= 1 && PrinterLineWidth <= 10) Combo5->setCurrentIndex(PrinterLineWidth - 1);
  }
  PendingLineWidth = PrinterLineWidth;
  Check7->setChecked(PrintInScale != 0);
  PendingCorrectionX = PrintCorrectionX;
  PendingCorrectionY = PrintCorrectionY;
  {
    // Blocked so that the pending corrections keep the exact stored bytes. A stored 120 would be
    // cut to 50 by the slider, and its handler would then make it 100.
    const QSignalBlocker b1(Slider1), b2(Slider2);
    Slider1->setValue(int(PrintCorrectionX) - 50);
    Slider2->setValue(50 - int(PrintCorrectionY));
  }
  // The blocked handlers did not update the labels, so they are filled here from what the sliders
  // really hold.
  Label10[0]->setText(QString::number(Slider1->value()));
  Label10[1]->setText(QString::number(Slider2->value()));
}

void options::Load_Images_Checks() {
  Check9->setChecked(ShowRasterWhileDragging == 0);
  Check10->setChecked(ShowMetafileWhileDragging == 0);
  Check11->setChecked(SaveImagesInText != 0);
}
