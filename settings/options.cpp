// The options dialog's window: loading, activation, tabs, OK, Cancel and the reset.

#include "settings/options.h"

#include "core/status_panels.h"
#include "core/library.h"
#include "core/variables.h"
#include "lang/messages.h"
#include "platform/app/dialogs.h"
#include "settings/options_link.h"
#include "settings/options_internal.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using optionsdlg::T;

void DropDownCombo::showPopup() {
  emit dropDown();
  QComboBox::showPopup();
}

options::options(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("options"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  Build_Window();
  Form_Load();
}

options::~options() = default;

void options::Build_Window() {
  TabStrip1 = new QTabWidget(this);
  TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
  Frame1.assign(10, nullptr);
  Frame1[1] = Build_General();
  Frame1[2] = Build_Units();
  Frame1[3] = Build_Coordinates();
  Frame1[4] = Build_Images();
  Frame1[5] = Build_Printer();
  Frame1[6] = Build_Profile();
  Frame1[7] = Build_Datum();
  Frame1[8] = Build_User_Grid();
  Frame1[9] = Build_Internet();
  for (int i = 1; i <= 9; ++i) {
    Frame1[size_t(i)]->setObjectName(QStringLiteral("Frame1_%1").arg(i));
    const int caption = i == 9 ? 1078 : 432 + i;
    const int tab = TabStrip1->addTab(Frame1[size_t(i)], T(caption));
    TabStrip1->tabBar()->setTabData(tab, QString::number(i));  // the tab's Tag
  }
  connect(TabStrip1, &QTabWidget::currentChanged, this, [this] { TabStrip1_Click(); });

  Command1 = new QPushButton(T(22), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  Command1->setDefault(true);
  Command2 = new QPushButton(T(23), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  Command2->setAutoDefault(false);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  auto* top = new QVBoxLayout(this);
  top->addWidget(TabStrip1, 1);
  top->addLayout(buttons);
}

// Putting each setting into its control runs the control's own event, as the user's
// change would; those events write back the value just shown.
void options::Form_Load() {
  loading_ = true;
  setWindowTitle(T(432));
  Load_Units_Lists();
  Load_Images_And_Profile();
  Load_Coordinates();
  Load_Units();
  TabStrip1->setCurrentIndex(0);
  Load_General();
  Load_Printer();
  Load_Images_Checks();
  Load_Internet();
  // 7935 by 6460 twips, grown where this platform's fonts need more room.
  adjustSize();
  setFixedSize(sizeHint().expandedTo(QSize(7935 / 15, 6460 / 15)));
  loading_ = false;
}

void options::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!activatedOnce_) Form_Activate();
}

void options::Form_Activate() {
  // The datum the data are expressed in, and the edit marks, are taken when the dialog
  // opens only: a datum chosen before a visit to a sub-window still counts as a change
  // at OK, and typed user datum or user grid values are not forgotten.
  const bool first = !activatedOnce_;
  if (first) DatumAtActivation = CurrentDatum;
  activatedOnce_ = true;
  const bool datumEdited = first ? false : UserDatumEdited;
  const bool gridEdited = first ? false : UserGridEdited;
  QStringList typed;
  for (QLineEdit* t : {Text1[0], Text1[1], Text1[2], Text2, Text3}) typed << t->text();
  Fill_Datum_List();
  if (datumEdited && CurrentDatum == MaxDatumIndex) {
    int i = 0;
    for (QLineEdit* t : {Text1[0], Text1[1], Text1[2], Text2, Text3}) t->setText(typed[i++]);
  }
  UserDatumEdited = datumEdited;
  UserGridEdited = gridEdited;
  if (GpsPort == 0) GpsPort = 1;
  if (GpsPort >= 1 && GpsPort <= Combo9->count()) Combo9->setCurrentIndex(GpsPort - 1);
}

void options::TabStrip1_Click() {
  const int tab = TabStrip1->currentIndex();
  if (tab < 0) return;
  const int n = TabStrip1->tabBar()->tabData(tab).toString().toInt();
  if (n < 1 || n > 9) return;
  if (TabStrip1->currentWidget() != Frame1[size_t(n)]) TabStrip1->setCurrentWidget(Frame1[size_t(n)]);
  if (n == 2) Update_Clocks();
}

void options::Update_Clocks() {
  const QTime now = QTime::currentTime();
  Label4->setText(now.toString(QStringLiteral("hh:mm")));
  Label5->setText(now.addSecs(UtcOffsetMinutes * 60).toString(QStringLiteral("hh:mm")));
}

void options::Command1_Click() {
  try {
    if (!Run_Ok_Steps()) return;
  } catch (const std::exception&) {
    Show_Message(7, QString());
    return;
  }
  accept();
}

namespace {

// A result panel of the status bar emptied and hidden: it showed a figure in the old unit.
void clearResultPanel(int panel) {
  Status_Panels().Set_Panel_Text(panel, QString());
  Status_Panels().Set_Panel_Visible(panel, false);
}

}  // namespace

bool options::Run_Ok_Steps() {
  if (!Tracker_Server_Step()) return false;
  // 1, 2: units; the result panels of the status bar go blank in the old unit.
  if (!PendingAreaUnit.isEmpty()) {
    AreaUnitName = PendingAreaUnit;
    AreaUnitFactor = PendingAreaFactor;
    clearResultPanel(4);
  }
  if (!PendingLengthUnit.isEmpty()) {
    LengthUnitName = PendingLengthUnit;
    LengthUnitFactor = PendingLengthFactor;
    clearResultPanel(5);
  }
  // 3: coordinate format and grid, with the datum the grid requires.
  if (!PendingCoordinateFormat.isEmpty()) {
    CoordinateFormat = PendingCoordinateFormat;
    CurrentGrid = CoordinateFormat == QLatin1String("UTM") ? PendingGrid : std::int16_t(0);
    qlrlib::LoadSystemVars(10, CurrentGrid);
    const std::int16_t d = qlrlib::DatumForGrid(CurrentGrid, CurrentDatum);
    if (d >= 1) {
      if (Show_Message(58, optionsdlg::Datum_Name(d)) == 6) {
        CurrentDatum = d;
        qlrlib::LoadSystemVars(0, d);
        CurrentEllipsoid = qlrlib::GetEllipsoidParameters(255, &SemiMajorAxis, &InverseFlattening);
        forcedDatum_ = true;
      }
    }
    ZoneExtrapolation = float(qlrlib::ExtrapolationK());
  }
  // 4: the true grid button follows the format.
  Options_Link().Set_True_Grid_Button(CoordinateFormat == QLatin1String("UTM"), TrueGridOption != 0);
  // 5: printer.
  PrinterLineWidth = PendingLineWidth;
  qlrlib::LoadSystemVars(9, PrinterLineWidth);
  PrintCorrectionX = PendingCorrectionX;
  PrintCorrectionY = PendingCorrectionY;
  // 6, 7.
  ImperialUnits = 0;
  for (int n = 62; n <= 65; ++n)
    if (LengthUnitName == T(n)) ImperialUnits = -1;
  if (!PendingAltitudeUnit.isEmpty()) AltitudeUnitName = PendingAltitudeUnit;
  // 8: datum.
  if ((CurrentDatum == MaxDatumIndex && UserDatumEdited) || CurrentDatum != DatumAtActivation) {
    const bool forced = forcedDatum_;
    if (!Pergunta_Datum(forced)) return false;
  }
  forcedDatum_ = false;
  // 9: user grid.
  if (!UserGridEdited) return true;
  return User_Grid_Step();
}

// Cancel and the close box: pending values are dropped, immediate changes stay. A datum
// chosen on the Datum tab goes back, since the data were not converted to it.
void options::Command2_Click() { reject(); }

void options::reject() {
  if (CurrentDatum != DatumAtActivation && DatumAtActivation >= 1 && DatumAtActivation <= MaxDatumIndex) {
    CurrentDatum = DatumAtActivation;
    qlrlib::LoadSystemVars(0, CurrentDatum);
    CurrentEllipsoid = qlrlib::GetEllipsoidParameters(255, &SemiMajorAxis, &InverseFlattening);
  }
  QDialog::reject();
}

void options::Command11_Click() {
  if (Show_Message(27, QString()) != 6) return;
  ResetSettingsOnExit = -1;
  Show_Message(28, QString());
}

void Show_Options(QWidget* owner) {
  try {
    options dialog(owner);
    dialog.exec();
  } catch (const qlrlib::LibraryError& e) {
    // Without the geodesy library the dialog cannot show the datums and grids.
    Msg_Box(QString::fromStdString(e.what()), MsgStyle::Critical, Product_Title());
  }
}

#include "moc_options.cpp"
