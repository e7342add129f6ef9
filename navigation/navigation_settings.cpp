/*
 * Builds the navigation settings dialog and binds its controls to the program's global settings.
 * The constructor creates the widgets, loads them from the globals and connects the signals last,
 * so loading does not write anything back through them. Most controls change their global as soon
 * as the user touches them. The track register waits: its mode sits in FormMode and its interval
 * in the text of Combo1 until Command1_Click copies both out. Ticking the register or picking a
 * mode leads to Fill_Interval_Lists, which rebuilds the interval box in the unit of that mode.
 */
#include "navigation/navigation_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QVBoxLayout>
#include <cmath>

#include "core/data.h"
#include "core/program_state.h"
#include "core/main_window.h"
#include "platform/app/single_window.h"
#include "platform/vb.h"
#include "lang/texts.h"
#include "platform/app/resource_picture.h"
#include "core/live_state.h"
#include "navigation/navigation_link.h"
#include "core/variables.h"
#include "core/windows.h"

namespace {

QString Dialog_Text(int n) { return n >= 0 && size_t(n) < FileDialogTexts.size() ? FileDialogTexts[size_t(n)] : QString(); }
// Values beyond a thousand million either way are pinned there before the cast, because casting a
// double that does not fit an int is undefined. Callers that store 16 bits still have to narrow
// the range themselves.
int Rounded(double v) {
  const double r = vb::RoundEven(v);
  return r > 1e9 ? 1000000000 : r < -1e9 ? -1000000000 : int(r);
}

}  // namespace

// Entry 0 is a caption and the rest are plain minutes. The constructor matches the stored interval
// against entries 1 and up, and the Combo2 handler reads the picked text back as a number, so a
// new entry must stay a bare number.
QStringList Autosave_Minutes_List() {
  return {UI_Text(44), "1", "3", "5", "10", "15", "20", "25", "30", "40", "50", "60", "90", "120"};
}

// The order is build, load, connect. Filling Combo3 makes its first item, 50, the current text;
// with the handler already connected that alone would overwrite NavTrackPointLimit with 50.
navigation::navigation(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("navigation"));
  setWindowTitle(UI_Text(654));
  auto* top = new QGridLayout(this);

  auto* frame1 = new QGroupBox(UI_Text(699), this);
  auto* g1 = new QGridLayout(frame1);
  Check1 = new QCheckBox(UI_Text(713), frame1);
  g1->addWidget(Check1, 0, 0, 1, 2);
  const QString m = UI_Text(60);
  const QString captions[3] = {UI_Text(705) + " (" + m + ")", UI_Text(706), UI_Text(707) + " (" + m + ")"};
  auto* group1 = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    Option1[size_t(i)] = new QRadioButton(captions[i], frame1);
    // The button id is the array index, 0 to 2. The register mode is that id plus one, since mode
    // 0 means the register is off.
    group1->addButton(Option1[size_t(i)], i);
    g1->addWidget(Option1[size_t(i)], i + 1, 0, 1, 2);
  }
  Combo1 = new QComboBox(frame1);
  Combo1->setEditable(true);
  Label1 = new QLabel(frame1);
  g1->addWidget(Combo1, 4, 0);
  g1->addWidget(Label1, 4, 1);
  auto* label4 = new QLabel(UI_Text(718), frame1);
  Combo3 = new QComboBox(frame1);
  Combo3->setEditable(true);
  Combo3->addItems({"50", "100", "250", "500", "1000", "2000", "3000", "4000", "5000"});
  g1->addWidget(label4, 5, 0);
  g1->addWidget(Combo3, 5, 1);
  top->addWidget(frame1, 0, 0, 2, 1);

  auto* frame3 = new QGroupBox(UI_Text(701), this);
  auto* g3 = new QVBoxLayout(frame3);
  auto* group2 = new QButtonGroup(this);
  const QString orient[3] = {UI_Text(708), UI_Text(709), QStringLiteral("Auto")};
  for (int i = 0; i < 3; ++i) {
    Option2[size_t(i)] = new QRadioButton(orient[i], frame3);
    group2->addButton(Option2[size_t(i)], i);
    g3->addWidget(Option2[size_t(i)]);
  }
  top->addWidget(frame3, 0, 1);

  auto* frame2 = new QGroupBox(UI_Text(700), this);
  auto* g2 = new QVBoxLayout(frame2);
  auto* group3 = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    Option3[size_t(i)] = new QRadioButton(UI_Text(710 + i), frame2);
    group3->addButton(Option3[size_t(i)], i);
    g2->addWidget(Option3[size_t(i)]);
  }
  top->addWidget(frame2, 1, 1);

  auto* frame5 = new QGroupBox(UI_Text(703), this);
  auto* g5 = new QGridLayout(frame5);
  Combo2 = new QComboBox(frame5);
  Combo2->addItems(Autosave_Minutes_List());
  Command3 = new QPushButton(QStringLiteral("File..."), frame5);
  Label2 = new QLabel(frame5);
  g5->addWidget(Combo2, 0, 0);
  g5->addWidget(new QLabel(UI_Text(717), frame5), 0, 1);
  g5->addWidget(Command3, 0, 2);
  g5->addWidget(Label2, 1, 0, 1, 3);
  top->addWidget(frame5, 2, 0);

  auto* frame4 = new QGroupBox(UI_Text(702), this);
  auto* g4 = new QVBoxLayout(frame4);
  Check3 = new QCheckBox(UI_Text(715), frame4);
  g4->addWidget(Check3);
  top->addWidget(frame4, 2, 1);

  auto* frameOther = new QGroupBox(this);
  auto* go = new QVBoxLayout(frameOther);
  Check2 = new QCheckBox(UI_Text(714), frameOther);
  Check4 = new QCheckBox(UI_Text(704), frameOther);
  Check7 = new QCheckBox(UI_Text(1314), frameOther);
  Check5 = new QCheckBox(UI_Text(1088), frameOther);
  for (QCheckBox* c : {Check2, Check4, Check7, Check5}) go->addWidget(c);
  top->addWidget(frameOther, 3, 0);

  auto* frame9 = new QGroupBox(QStringLiteral("Google Earth"), this);
  auto* g9 = new QGridLayout(frame9);
  Combo4 = new QComboBox(frame9);
  Combo4->setEditable(true);
  Combo4->addItems({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "15", "20", "30", "40", "60", "90", "120"});
  Text1 = new QLineEdit(frame9);
  Text1->setMaxLength(3);
  Text2 = new QLineEdit(frame9);
  Text2->setMaxLength(3);
  Check6 = new QCheckBox(UI_Text(1313), frame9);
  Check8 = new QCheckBox(UI_Text(1338), frame9);
  g9->addWidget(new QLabel(UI_Text(1185), frame9), 0, 0);
  g9->addWidget(Combo4, 0, 1);
  g9->addWidget(new QLabel(UI_Text(1311), frame9), 1, 0);
  g9->addWidget(Text1, 1, 1);
  g9->addWidget(new QLabel(UI_Text(1312), frame9), 2, 0);
  g9->addWidget(Text2, 2, 1);
  g9->addWidget(Check6, 3, 0, 1, 2);
  g9->addWidget(Check8, 4, 0, 1, 2);
  top->addWidget(frame9, 3, 1);

  auto* frame10 = new QGroupBox(this);
  auto* g10 = new QHBoxLayout(frame10);
  auto* group4 = new QButtonGroup(this);
  for (int i = 0; i < 5; ++i) {
    Option4[size_t(i)] = new QRadioButton(QString::number(i + 1), frame10);
    group4->addButton(Option4[size_t(i)], i);
    g10->addWidget(Option4[size_t(i)]);
  }
  top->addWidget(frame10, 4, 0);

  auto* frame11 = new QGroupBox(UI_Text(1315), this);
  auto* g11 = new QGridLayout(frame11);
  Combo5 = new QComboBox(frame11);
  Combo5->setEditable(true);
  Combo5->addItems({"Off", "5", "20", "30", "50", "70", "100", "200", "300", "500", "1000", "2000", "3000", "4000", "5000"});
  Command2 = new QPushButton(UI_Text(166), frame11);
  g11->addWidget(new QLabel(UI_Text(1316), frame11), 0, 0, 1, 3);
  g11->addWidget(Combo5, 1, 0);
  g11->addWidget(new QLabel(UI_Text(81), frame11), 1, 1);
  g11->addWidget(Command2, 1, 2);
  top->addWidget(frame11, 4, 1);

  Command1 = new QPushButton(Resource_Picture(2040), QStringLiteral("OK"), this);
  Command1->setDefault(true);
  top->addWidget(Command1, 5, 1, Qt::AlignRight);

  // Load.
  if (NavShipType < 0 || NavShipType > 4) NavShipType = 1;
  // NavShipType is used as an array index here, so a stored value outside 0 to 4 has just been
  // replaced by 1.
  Option4[size_t(NavShipType)]->setChecked(true);
  Text1->setText(QString::number(EarthTilt));
  Text2->setText(QString::number(EarthHeading));
  Check6->setChecked(EarthLockZoom != 0);
  Check8->setChecked(EarthAeroMode != 0);
  // FormMode and FormInterval are working copies. Closing the dialog without OK leaves
  // NavTrackMode and NavInterval as they were.
  FormMode = NavTrackMode;
  FormInterval = NavInterval;
  if (FormMode != 0) {
    Check1->setChecked(true);
    // Called by hand because setChecked does not emit clicked. It fills the point limit, the mode
    // button and the interval list from the copies taken above.
    Check1_Click();
  } else {
    for (QWidget* w : std::initializer_list<QWidget*>{Option1[0], Option1[1], Option1[2], Label1, Combo1, Combo3, label4})
      w->setEnabled(false);
    FormInterval = 0;
  }
  // Only 0 to 2 have a button; a larger stored value falls back to 0 before it is used as an
  // index.
  if (NavHeadingMode > 2) NavHeadingMode = 0;
  Option2[NavHeadingMode]->setChecked(true);
  Check3->setChecked(NavAutoLoad != 0);
  Check3->setEnabled(CatalogCount > 0);
  // The button order runs from the longest timer interval to the shortest and must agree with
  // kSpeeds in the handler below. Any other stored value leaves all three buttons clear.
  if (NavSimulationSpeed == 200) Option3[2]->setChecked(true);
  if (NavSimulationSpeed == 600) Option3[1]->setChecked(true);
  if (NavSimulationSpeed == 1000) Option3[0]->setChecked(true);
  frame2->setEnabled(SimulationMode != 0);
  const QStringList minutes = Autosave_Minutes_List();
  // Index 0, the caption, stands for no autosave and also for an interval the list does not offer.
  // A stored 300 seconds matches "5" times 60 and selects index 3; 90 seconds is no whole number
  // of minutes and shows index 0, with AutoSaveInterval itself unchanged.
  int autosaveIndex = 0;
  if (AutoSaveInterval % 60 == 0)
    for (int i = 1; i < minutes.size(); ++i)
      if (minutes[i].toInt() * 60 == AutoSaveInterval) autosaveIndex = i;
  Combo2->setCurrentIndex(autosaveIndex);
  Combo4->setCurrentText(QString::number(EarthRefresh));
  Combo5->setCurrentText(NavAddressDistance == 0 ? QStringLiteral("Off") : QString::number(NavAddressDistance));
  if (EarthRefresh < 1 || EarthRefresh > 120) EarthRefresh = 3;
  Show_Autosave_File();
  Check2->setChecked(NavBarometric != 0);
  Check4->setChecked(NavArrangeWindows != 0);
  Check7->setChecked(NavArrangeEarth != 0);
  Check5->setChecked(NavMarineSpeed != 0);
  loading_ = false;

  // Controls that apply their setting at once.
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  // idClicked comes from user clicks only, so the setChecked calls in Check1_Click do not run this
  // handler a second time.
  connect(group1, &QButtonGroup::idClicked, this, [this](int i) {
    FormMode = std::uint8_t(i + 1);
    Fill_Interval_Lists();
  });
  // The text changes with every keystroke, so a half-typed number arrives here too. Typing 250
  // passes through 2, which is ignored, then 25 and 250, which are both stored. Values outside 20
  // to 5000 leave the last accepted limit in force.
  connect(Combo3, &QComboBox::currentTextChanged, this, [](const QString& t) {
    const int v = Rounded(vb::Val(t));
    if (v >= 20 && v <= 5000) NavTrackPointLimit = std::int16_t(v);
  });
  connect(group2, &QButtonGroup::idClicked, this, [](int i) { NavHeadingMode = std::uint8_t(i); });
  connect(Check3, &QCheckBox::clicked, this, [](bool on) { NavAutoLoad = on ? -1 : 0; });
  connect(group3, &QButtonGroup::idClicked, this, [](int i) {
    static const int kSpeeds[] = {1000, 600, 200};
    NavSimulationSpeed = std::int16_t(kSpeeds[i]);
    // The running timer gets the new interval at once, so a simulation changes speed while the
    // dialog is still open.
    Navigation_Window().Set_Timer_Interval(NavSimulationSpeed);
  });
  connect(Combo2, &QComboBox::activated, this, [this](int) {
    const int minutesPicked = Rounded(vb::Val(Combo2->currentText()));
    // AutoSaveInterval is kept in seconds. The caption entry, having no leading digits, reads as
    // 0, which turns autosave off and greys the file button and the file name.
    AutoSaveInterval = minutesPicked * 60;
    Command3->setEnabled(AutoSaveInterval != 0);
    Label2->setEnabled(AutoSaveInterval != 0);
  });
  connect(Command3, &QPushButton::clicked, this, [this] {
    const QString filters = Dialog_Text(5) + QStringLiteral(" (*.qlr);;") + Dialog_Text(6) + QStringLiteral(" (*.gz);;") +
                            Dialog_Text(10) + QStringLiteral(" (*.txt)");
    Choose_Autosave_File(QFileDialog::getSaveFileName(this, UI_Text(698), AutoSaveFile, filters));
  });
  // The lambda keeps a reference to the setting and outlives this constructor, so only variables
  // that live as long as the program may be passed. Flags are stored as -1 for on and 0 for off.
  auto check = [](QCheckBox* c, std::int16_t& setting) {
    QObject::connect(c, &QCheckBox::clicked, c, [&setting](bool on) { setting = on ? -1 : 0; });
  };
  check(Check2, NavBarometric);
  check(Check4, NavArrangeWindows);
  check(Check7, NavArrangeEarth);
  check(Check5, NavMarineSpeed);
  check(Check8, EarthAeroMode);
  connect(Check6, &QCheckBox::clicked, this, [](bool on) {
    EarthLockZoom = on ? -1 : 0;
    if (!EarthFollowOn) return;
    if (EarthRefresh < 1 || EarthRefresh > 120) EarthRefresh = 3;
  });
  // Three characters are read and the result is held to 0 to 120, so it fits 16 bits; 500 is
  // stored as 120 although the box still shows 500.
  connect(Combo4, &QComboBox::currentTextChanged, this, [](const QString& t) {
    EarthRefresh = std::int16_t(std::clamp(Rounded(vb::Val(t.left(3))), 0, 120));
  });
  // Tilt is held to 0 to 90 and heading, below, to 0 to 360. An empty box reads as 0.
  connect(Text1, &QLineEdit::textEdited, this,
          [](const QString& t) { EarthTilt = std::int16_t(std::clamp(Rounded(vb::Val(t)), 0, 90)); });
  connect(Text2, &QLineEdit::textEdited, this,
          [](const QString& t) { EarthHeading = std::int16_t(std::clamp(Rounded(vb::Val(t)), 0, 360)); });
  connect(group4, &QButtonGroup::idClicked, this, [](int i) { NavShipType = std::int16_t(i); });
  // "Off" has no digits and reads as 0. Four plain digits give at most 9999, which fits 16 bits.
  // On 0 the last street found is wiped and the console title reset, so an old address does not
  // stay on show.
  connect(Combo5, &QComboBox::currentTextChanged, this, [](const QString& t) {
    NavAddressDistance = std::int16_t(std::max(0, Rounded(vb::Val(t.left(4)))));
    if (NavAddressDistance == 0 && NavigationConsoleOpen) {
      StreetName.clear();
      StreetDetail.clear();
      Navigation_Console().Set_Console_Caption(QStringLiteral(":::"));
    }
  });
  // Setting the text fires the handler above, and that handler is what stores the distance of 50.
  connect(Command2, &QPushButton::clicked, this, [this] { Combo5->setCurrentText(QStringLiteral("50")); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

// Switching off drops the chosen mode, so ticking the box again starts from mode 1. When switching
// on, the point limit is written into Combo3 here because a dialog opened with the register off
// still shows the first list item.
void navigation::Check1_Click() {
  const bool on = Check1->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{Option1[0], Option1[1], Option1[2], Label1, Combo1, Combo3})
    w->setEnabled(on);
  if (!on) {
    FormMode = 0;
    return;
  }
  Combo3->setCurrentText(QString::number(NavTrackPointLimit));
  if (FormMode != 0 && FormMode <= 3) {
    Option1[size_t(FormMode - 1)]->setChecked(true);
  } else {
    Option1[0]->setChecked(true);
    FormMode = 1;
  }
  Fill_Interval_Lists();
}

// Mode 2 counts seconds, the other modes a length. The stored interval is shown only when
// NavTrackMode was of the same kind: 90 saved in mode 2 appears as 00:01:30, but after a switch to
// mode 3 the box falls back to the caption entry rather than offering 90 as a distance.
void navigation::Fill_Interval_Lists() {
  Combo1->clear();
  if (FormMode == 2) {
    Combo1->addItems({UI_Text(43), "00:00:10", "00:00:30", "00:01:00", "00:02:00", "00:05:00", "00:10:00", "00:15:00",
                      "00:20:00", "00:30:00", "00:45:00", "01:00:00", "02:00:00", "03:00:00", "04:00:00"});
    Label1->setText(QStringLiteral("<hh:mm:ss>"));
    Combo1->setCurrentText(FormInterval != 0 && NavTrackMode == 2
                               ? QTime(0, 0).addSecs(FormInterval).toString(QStringLiteral("hh:mm:ss"))
                               : UI_Text(43));
  } else {
    Combo1->addItems({UI_Text(43), "10", "25", "50", "75", "100", "200", "500", "1000", "2000", "3000", "5000", "10000"});
    Label1->setText(QStringLiteral("< ") + (ImperialUnits ? UI_Text(63) : UI_Text(60)) + QStringLiteral(" >"));
    Combo1->setCurrentText(FormInterval != 0 && NavTrackMode != 2 ? QString::number(FormInterval) : UI_Text(43));
  }
}

// The caption entry, recognised by its first four characters, gives interval 0. In mode 2
// "00:01:30" becomes 90 seconds; in the other modes the sign is dropped, so -50 is stored as 50.
// Text that is not a valid time closes the dialog before either mode or interval is stored.
void navigation::Command1_Click() {
  const QString text = Combo1->currentText();
  std::int32_t interval = 0;
  if (text.left(4) != UI_Text(43).left(4)) {
    if (FormMode == 2) {
      const QTime t = QTime::fromString(text.trimmed(), QStringLiteral("hh:mm:ss"));
      if (!t.isValid()) {
        accept();  // not a time: the register stays as it was
        return;
      }
      interval = t.msecsSinceStartOfDay() / 1000;
    } else {
      interval = std::abs(Rounded(vb::Val(text)));
    }
  }
  NavInterval = interval;
  // Must be worked out before NavTrackMode is overwritten. It is true only when the register goes
  // from off to on or back; moving between modes 1, 2 and 3 keeps the profile.
  const bool switched = (FormMode == 0) != (NavTrackMode == 0);
  if (switched && ProfileWindowOpen) Navigation_Profile().Clear();
  NavTrackMode = FormMode;
  if (NavTrackMode != 0) {
    DataModified = -1;
    TrackListChanged = -1;
  }
  accept();
}

// An empty name means the file dialog was cancelled. The ending decides whether the name is taken,
// and the comparison is case-sensitive; with another ending the earlier file stays.
void navigation::Choose_Autosave_File(const QString& name) {
  if (name.isEmpty()) return;
  if (name.right(4) == QLatin1String(".txt") || name.right(4) == QLatin1String(".qlr") ||
      name.right(3) == QLatin1String(".gz")) {
    AutoSaveFile = name;
    Show_Autosave_File();
  }
}

// A path longer than 40 characters is cut for the label, and the tooltip carries it whole. The
// button and label are enabled only while an autosave interval is set.
void navigation::Show_Autosave_File() {
  Label2->setText(AutoSaveFile.size() > 40 ? AutoSaveFile.left(40) + QStringLiteral("... ") : AutoSaveFile);
  Label2->setToolTip(AutoSaveFile);
  Command3->setEnabled(AutoSaveInterval != 0);
  Label2->setEnabled(AutoSaveInterval != 0);
}

void Show_navigation(Show mode) {
  // QPointer turns null by itself when the window is deleted, so a later modeless call does not
  // follow a stale pointer. The modal branch uses its own short-lived dialog instead.
  static QPointer<navigation> window;
  if (mode == Show::Modeless) {
    Show_Single_Window(window, Main_Window().Owner());
    return;
  }
  navigation w(Main_Window().Owner());
  w.exec();
}
