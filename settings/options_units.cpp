// The Units and Coordinates tabs: length, area, altitude and bearing units, the time
// zone with its clocks, and the coordinate format with its grid.

#include "settings/options.h"

#include "core/library.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "settings/options_link.h"
#include "settings/options_internal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

using optionsdlg::T;

namespace {

// Index r pairs with the unit name T(60 + r) and with the list row T(81 + r), so the three orders
// must stay the same: row 2 is T(62) with 0.3048.
const double kLengthFactors[9] = {1, 1000, 0.3048, 0.9144, 1609.344, 1852, 1.1, 2.2, 6600};
const double kAreaFactors[12] = {1,          1000000,    100,   10000, 0.09290304, 0.83612736,
                                 2589988,    4046.8564224, 4.84, 24200, 48400,     43560000};

// The index is the radio button's index in Option1. The texts are compared with CoordinateFormat
// as they stand, so a changed character would leave a stored format without a button.
const char* const kFormats[3] = {"dd.ddddd", "dd mm'ss''", "dd mm'"};

QString Grid_Long_Name(int g) {
  const size_t n = size_t(2 * g + 2);
  return n < GridNames.size() ? GridNames[n] : QString();
}

}  // namespace

// The combos are created empty; Load_Units_Lists and Load_Units fill them. Units chosen here go
// into Pending variables, while the bearing format and the time zone are written to their globals
// at once.
QWidget* options::Build_Units() {
  auto* page = new QWidget;
  auto boxed = [page](int caption, QWidget* content) {
    auto* frame = new QGroupBox(T(caption), page);
    auto* l = new QVBoxLayout(frame);
    l->addWidget(content);
    return frame;
  };
  Combo1 = new QComboBox;
  Combo2 = new QComboBox;
  Combo6 = new QComboBox;
  Combo10 = new QComboBox;
  Combo4 = new QComboBox;
  Combo4->setMaxVisibleItems(16);
  Label4 = new QLabel;
  Label5 = new QLabel;
  Label4->setObjectName(QStringLiteral("Label4"));
  Label5->setObjectName(QStringLiteral("Label5"));

  auto* time = new QGroupBox(T(448), page);
  auto* tl = new QFormLayout(time);
  tl->addRow(T(468), Combo4);
  tl->addRow(T(469), Label4);
  tl->addRow(T(470), Label5);

  auto* grid = new QGridLayout(page);
  grid->addWidget(boxed(446, Combo1), 0, 0);
  grid->addWidget(boxed(447, Combo2), 0, 1);
  grid->addWidget(boxed(30, Combo6), 1, 0);
  grid->addWidget(boxed(596, Combo10), 1, 1);
  grid->addWidget(time, 2, 0, 1, 2);
  grid->setRowStretch(3, 1);

  connect(Combo1, &QComboBox::activated, this, [this](int r) {
    if (r < 0 || r >= int(LengthFactors.size())) return;
    PendingLengthUnit = T(60 + r);
    PendingLengthFactor = LengthFactors[size_t(r)];
  });
  connect(Combo2, &QComboBox::activated, this, [this](int r) {
    if (r < 0 || r >= int(AreaFactors.size())) return;
    PendingAreaUnit = T(69 + r);
    PendingAreaFactor = AreaFactors[size_t(r)];
  });
  connect(Combo6, &QComboBox::activated, this, [this](int r) {
    if (r == 0) PendingAltitudeUnit = T(60);
    if (r == 1) PendingAltitudeUnit = T(62);
  });
  connect(Combo10, &QComboBox::activated, this, [](int r) {
    // Rows "Deg", "Deg/Min", "Deg/Min/Sec" store 0, 1, 2.
    if (r >= 0 && r <= 2) BearingFormat = std::uint8_t(r);
  });
  // The row holds minutes east of UTC and the variable the negative: +2:00 has data 120, stores
  // -120, and a local 14:30 gives 12:30 in Label5. An emptied combo reports row -1, which must not
  // be stored.
  connect(Combo4, &QComboBox::currentIndexChanged, this, [this](int r) {
    if (r < 0) return;
    UtcOffsetMinutes = std::int16_t(-Combo4->itemData(r).toInt());
    const QTime local = QTime::fromString(Label4->text(), QStringLiteral("hh:mm"));
    if (local.isValid())
      Label5->setText(local.addSecs(UtcOffsetMinutes * 60).toString(QStringLiteral("hh:mm")));
  });
  return page;
}

QWidget* options::Build_Coordinates() {
  auto* page = new QWidget;
  auto* frame = new QGroupBox(T(449), page);
  Option1.clear();
  // The order is that of kFormats with the grid choice last, because the button's index goes to
  // Option1_Click.
  for (int caption : {491, 492, 493, 481}) Option1.push_back(new QRadioButton(T(caption), frame));
  List1 = new QListWidget(frame);
  // Sorting puts the rows in name order, so a row number is no grid number; the grid is kept in
  // the item's UserRole data.
  List1->setSortingEnabled(true);
  Check4 = new QCheckBox(T(459), frame);
  Check4->setIcon(QIcon::fromTheme(QStringLiteral("view-grid")));

  auto* l = new QGridLayout(frame);
  auto* options = new QVBoxLayout;
  for (QRadioButton* o : Option1) options->addWidget(o);
  options->addStretch();
  l->addLayout(options, 0, 0, 2, 1);
  l->addWidget(List1, 0, 1);
  l->addWidget(Check4, 1, 1);
  l->setColumnStretch(1, 1);
  auto* top = new QVBoxLayout(page);
  top->addWidget(frame);

  for (int i = 0; i < 4; ++i)
    connect(Option1[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Option1_Click(i);
    });
  connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
  // A click on the row that is already current changes no row, and arrow keys make no click; the
  // two signals cover both.
  connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
  connect(Check4, &QCheckBox::toggled, this, [](bool on) {
    TrueGridOption = on ? -1 : 0;
    Options_Link().Set_True_Grid_Pressed(TrueGridOption != 0);
  });
  return page;
}

void options::Load_Units_Lists() {
  Combo1->clear();
  for (int n = 81; n <= 89; ++n) Combo1->addItem(T(n));
  Combo2->clear();
  for (int n = 90; n <= 101; ++n) Combo2->addItem(T(n));
  Combo6->clear();
  Combo6->addItem(T(81));
  Combo6->addItem(T(83));
  Combo10->clear();
  // The order differs from that of the radio buttons: rows 0, 1, 2 must match the values of
  // BearingFormat.
  for (int n : {491, 493, 492}) Combo10->addItem(T(n));
  LengthFactors.assign(std::begin(kLengthFactors), std::end(kLengthFactors));
  AreaFactors.assign(std::begin(kAreaFactors), std::end(kAreaFactors));
  // Without the blocker, filling the list could move the current row, and List1_Click would set a
  // pending grid nobody chose.
  const QSignalBlocker block(List1);
  List1->clear();
  for (int g = 0; g <= 14; ++g) {
    auto* item = new QListWidgetItem(Grid_Long_Name(g));
    item->setData(Qt::UserRole, g);
    List1->addItem(item);
  }
  List1->setCurrentRow(-1);
}

void options::Load_Coordinates() {
  Check4->setEnabled(false);
  List1->setEnabled(false);
  for (int i = 0; i < 3; ++i)
    if (CoordinateFormat == QLatin1String(kFormats[i])) {
      // Checking a button runs Option1_Click through its signal, which sets the pending format;
      // with a degree format the grid then goes back to 0, here and in the library.
      Option1[size_t(i)]->setChecked(true);
      CurrentGrid = 0;
      qlrlib::LoadSystemVars(10, 0);
    }
  if (CoordinateFormat == QLatin1String("UTM")) Option1[3]->setChecked(true);
  Check4->setChecked(TrueGridOption != 0);
}

void options::Option1_Click(int index) {
  Check4->setEnabled(false);
  List1->setEnabled(false);
  if (index >= 0 && index <= 2) PendingCoordinateFormat = QLatin1String(kFormats[index]);
  if (index == 3) {
    PendingCoordinateFormat = QStringLiteral("UTM");
    PendingGrid = 0;
    Check4->setEnabled(true);
    List1->setEnabled(true);
    if (CurrentGrid > MaxGridIndex) {
      CurrentGrid = 1;
      qlrlib::LoadSystemVars(10, 1);
    }
    int row = 0;
    for (int r = 0; r < List1->count(); ++r)
      if (List1->item(r)->data(Qt::UserRole).toInt() == CurrentGrid) {
        row = r;
        break;
      }
    {
      // The signal is blocked and List1_Click called by hand, so the pending grid is set exactly
      // once, even if the row was already current.
      const QSignalBlocker block(List1);
      List1->setCurrentRow(row);
    }
    List1_Click();
  }
  // Comes last, because the origin text is laid out in the pending format chosen above and the
  // edited flag depends on PendingGrid.
  Refresh_User_Grid_Fields();
}

void options::List1_Click() {
  QListWidgetItem* item = List1->currentItem();
  if (!item) return;
  PendingCoordinateFormat = QStringLiteral("UTM");
  PendingGrid = std::int16_t(item->data(Qt::UserRole).toInt());
}

void options::Load_Units() {
  {
    const QSignalBlocker b1(Combo1), b2(Combo2), b6(Combo6), b10(Combo10);
    int row = 0;
    for (int r = 0; r < 9; ++r)
      if (T(60 + r) == LengthUnitName) row = r;
    Combo1->setCurrentIndex(row);
    row = 0;
    for (int r = 0; r < 12; ++r)
      if (T(69 + r) == AreaUnitName) row = r;
    Combo2->setCurrentIndex(row);
    Combo6->setCurrentIndex(AltitudeUnitName == T(60) ? 0 : AltitudeUnitName == T(62) ? 1 : -1);
    Combo10->setCurrentIndex(BearingFormat == 1 ? 1 : BearingFormat == 2 ? 2 : 0);
  }
  // This also clears the pending coordinate format, so a call made after Load_Coordinates wipes
  // what that put there.
  PendingCoordinateFormat.clear();
  PendingLengthUnit.clear();
  PendingAreaUnit.clear();
  PendingAltitudeUnit.clear();
  Fill_Time_Zones();
}

// Half hours from -11:00 to +14:00, and the four zones a quarter off, each after the
// half-hour row of its hour. A row's data is minutes east of UTC.
void options::Fill_Time_Zones() {
  // The first item added to an empty combo becomes current; unblocked, the handler would store
  // that row's -11:00 as 660 before the search below reads UtcOffsetMinutes.
  const QSignalBlocker block(Combo4);
  Combo4->clear();
  const QString h = T(54);
  for (int k = -22; k <= 28; ++k) {
    // k = -7 gives hours -3 and a remainder of -1, so "-3:30" with data -210. For k = -1 the hours
    // are 0 and lose the sign, which is added by hand.
    const int hours = k / 2;  // toward zero
    QString text = QString::number(hours) + (k % 2 == 0 ? QStringLiteral(":00") : QStringLiteral(":30"));
    if (k > 0) text.prepend(QLatin1Char('+'));
    if (k == -1) text.prepend(QLatin1Char('-'));
    Combo4->addItem(text + h, 30 * k);
    for (int quarter : {5, 8, 12, 13})
      if (k == 2 * quarter + 1)
        Combo4->addItem(QStringLiteral("+%1:45").arg(quarter) + h, quarter * 60 + 45);
  }
  int row = -1;
  for (int r = 0; r < Combo4->count(); ++r)
    if (Combo4->itemData(r).toInt() == -UtcOffsetMinutes) {
      row = r;
      break;
    }
  // An offset that no row has, say 17, is replaced by UTC, in the variable as well as in the list.
  if (row < 0) {
    UtcOffsetMinutes = 0;
    row = Combo4->findData(0);
  }
  Combo4->setCurrentIndex(row);
  Update_Clocks();
}
