/*
 * Runs the dialog over global slots: DialogText, DialogValue, DialogValue2 and DialogAltitude
 * bring in the name, colour, style and class limit and take the answers back. Load has to come
 * first, because the widgets are built from what it copies into the model. Name and class edits
 * reach their slots at once, while colour and style wait in heldColour and heldStyle until OK
 * writes them. Cancelling therefore only marks DialogValue2 and does not restore a name or class
 * already changed, so that mark has to be tested before the other slots are used.
 */
#include "editing/trackprop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/colours.h"
#include "core/dialog_slots.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "editing/trackview.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "render/display_class.h"

namespace {
constexpr std::int32_t kGrey = Rgb(192, 192, 192);
}  // namespace

void TrackPropModel::Load() {
  title = UI_Text(DialogStyle == 1 ? 496 : 497);
  DialogText = DialogText.trimmed();
  name = DialogText;
  // Must be read before the 9999 in DialogValue2 is replaced further down.
  choiceMode = DialogValue2 == 9999;
  classGrey = false;
  if (choiceMode) {
    showColour = DefaultTrackColor;
    showStyle = DefaultTrackStyle;
  } else {
    // Grey is only for show: heldColour still takes the -9999, so OK without a pick returns -9999
    // and not grey.
    showColour = DialogValue == -9999 ? kGrey : DialogValue;
    classGrey = DialogValue == -9999;
    showStyle = DialogValue2 == -9999 ? 1 : DialogValue2;
  }
  if (showStyle < 1) showStyle = 1;
  // OK without a choice gives back what the caller passed.
  if (DialogValue2 == 9999) DialogValue2 = -9999;
  // Taken after the replacement above, so OK in choice mode without a pick returns -9999, which
  // stays distinct from the 9999 of Cancel.
  heldStyle = DialogValue2;
  heldColour = DialogValue;
}

void TrackPropModel::Name_Changed(const QString& text) {
  name = text;
  DialogText = text;
}

void TrackPropModel::Class_Chosen(float limit) {
  DialogAltitude = limit;
  classGrey = false;
}

void TrackPropModel::List_Click(std::int32_t tab, std::int32_t colour, std::int32_t style) {
  heldStyle = style;
  // A General entry changes only the style.
  if (tab > 1) heldColour = colour;
}

// The colour window needs a real colour to open on, so the mixed mark is replaced by the default.
std::int32_t TrackPropModel::Color_Dialog_Start() const { return heldColour == -9999 ? DefaultTrackColor : heldColour; }

void TrackPropModel::Default_Style() {
  heldStyle = DefaultTrackStyle;
  heldColour = DefaultTrackColor;
}

// A part still at -9999 is skipped: with style 3 and colour -9999 only the default style changes.
// The upper limit of 32 also keeps the narrowing to 16 bits exact.
void TrackPropModel::Set_As_Default() {
  if (heldColour != -9999) DefaultTrackColor = heldColour;
  if (heldStyle != -9999 && heldStyle >= 0 && heldStyle <= 32) DefaultTrackStyle = std::int16_t(heldStyle);
}

// Unticking only clears the flag; the colour and style taken at ticking stay held.
void TrackPropModel::Lock(bool ticked) {
  DefaultTrackLock = ticked ? 1 : 0;
  if (ticked) Default_Style();
}

void TrackPropModel::OK() {
  DialogValue = heldColour;
  TrackListChanged = -1;
  DialogValue2 = heldStyle;
}

void TrackPropModel::Cancel() { DialogValue2 = 9999; }

trackprop::trackprop(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("trackprop"));
  model.Load();
  setWindowTitle(model.title);
  auto* top = new QVBoxLayout(this);
  Frame5 = new QGroupBox(UI_Text(740), this);
  auto* nameBox = new QHBoxLayout(Frame5);
  Text11 = new QLineEdit(model.name, Frame5);
  Text11->setMaxLength(255);
  nameBox->addWidget(Text11);
  Frame3 = new QGroupBox(UI_Text(739), this);
  auto* styleBox = new QGridLayout(Frame3);
  Check1 = new QCheckBox(UI_Text(1425), Frame3);
  Check1->setToolTip(UI_Text(1426));
  Combo1 = new QComboBox(Frame3);
  float limit = DialogAltitude;
  Select_Display_Class(0, limit, Combo1);
  Command5 = new QPushButton(Frame3);
  Command5->setToolTip(UI_Text(494));
  Command5->setIconSize(QSize(TrackSampleWidth, TrackSampleHeight));
  Command4 = new QPushButton(UI_Text(751), Frame3);
  Command4->setToolTip(UI_Text(732));
  styleBox->addWidget(Combo1, 0, 0, 1, 3);
  styleBox->addWidget(Check1, 1, 0);
  styleBox->addWidget(Command5, 1, 1);
  styleBox->addWidget(Command4, 1, 2);
  TrackView1 = new TrackView(this);
  Command1 = new QPushButton(UI_Text(22), this);
  Command1->setDefault(true);
  Command2 = new QPushButton(UI_Text(23), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  top->addWidget(Frame5);
  top->addWidget(Frame3);
  top->addWidget(TrackView1, 1);
  top->addLayout(buttons);
  if (!model.name.isEmpty()) {
    Text11->setFocus();
    Text11->selectAll();
  }
  // Comes after TrackView1 is created, so the icon is drawn through it.
  showDefaultSample();
  if (model.choiceMode) {
    Frame5->hide();
    Combo1->hide();
  } else {
    limit = DialogAltitude;
    Select_Display_Class(1, limit, Combo1);
    // Grey text shows that the tracklogs differ in class; the first choice in the box removes it.
    if (model.classGrey) Combo1->setStyleSheet(QStringLiteral("QComboBox { color: #C0C0C0; }"));
  }
  // Colour goes before style, because setTtipo looks for the list entry that matches both.
  TrackView1->setTcor(model.showColour);
  TrackView1->setTtipo(model.showStyle);
  Check1->setChecked(DefaultTrackLock != 0);

  // Signals are connected only after the widgets have their starting values, so filling them in
  // does not count as an edit by the user.
  connect(Text11, &QLineEdit::textChanged, this, [this](const QString& t) { model.Name_Changed(t); });
  connect(Combo1, &QComboBox::activated, this, [this] {
    float l = 0;
    Select_Display_Class(2, l, Combo1);
    model.Class_Chosen(l);
    Combo1->setStyleSheet(QString());
  });
  connect(TrackView1, &TrackView::ListClick, this,
          [this] { model.List_Click(TrackView1->TabValue(), TrackView1->Tcor(), TrackView1->Ttipo()); });
  connect(TrackView1, &TrackView::ColorButtonClick, this, [this] { model.Color_Button(TrackView1->Tcor()); });
  // A dismissed colour window returns no value and leaves heldColour as it was.
  connect(TrackView1, &TrackView::OpenColorWindow, this, [this] {
    ColourDialogRequest request;
    request.title = UI_Text(495);
    request.colour = std::uint32_t(model.Color_Dialog_Start());
    request.fullOpen = true;
    request.preventFullOpen = true;
    if (const std::optional<std::uint32_t> c = Current_Dialogs().Colour_Dialog(request)) model.Color_Chosen(std::int32_t(*c));
  });
  auto giveDefaults = [this] {
    model.Default_Style();
    TrackView1->setTcor(model.heldColour);
    TrackView1->setTtipo(model.heldStyle);
  };
  connect(Command5, &QPushButton::clicked, this, giveDefaults);
  connect(Command4, &QPushButton::clicked, this, [this] {
    model.Set_As_Default();
    showDefaultSample();
  });
  // Listens to clicked and not toggled, so only the user's own tick replaces the held style and
  // colour.
  connect(Check1, &QCheckBox::clicked, this, [this](bool on) {
    model.Lock(on);
    if (on) {
      TrackView1->setTcor(model.heldColour);
      TrackView1->setTtipo(model.heldStyle);
    }
  });
  connect(Command1, &QPushButton::clicked, this, [this] {
    model.OK();
    // Set before closing, so that reject can tell a confirmed dialog from a cancelled one.
    ok_ = true;
    accept();
  });
  connect(Command2, &QPushButton::clicked, this, [this] { reject(); });
}

void trackprop::showDefaultSample() {
  Command5->setIcon(QIcon(TrackView1 ? TrackView1->tImage(DefaultTrackColor, DefaultTrackStyle)
                                     : QPixmap::fromImage(Track_Style_Sample(DefaultTrackColor, DefaultTrackStyle))));
}

// Escape and the window's close button come through here too, so they leave the same mark as the
// Cancel button.
void trackprop::reject() {
  if (!ok_) model.Cancel();
  QDialog::reject();
}

void Show_Track_Properties(QWidget* owner) {
  trackprop dialog(owner);
  Current_Dialogs().Modal_Window(dialog);
}
