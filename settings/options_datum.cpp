// The Datum tab: the datum in force, the datum chooser, the user datum, and the
// question whether the loaded data are converted to a new datum.

#include "settings/options.h"

#include "core/data.h"
#include "core/library.h"
#include "core/undo.h"
#include "core/variables.h"
#include "lang/messages.h"
#include "settings/options_link.h"
#include "settings/options_internal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using optionsdlg::T;

namespace {

// Every point and waypoint from one datum to the other.
void Convert_Loaded_Data(std::int16_t from, std::int16_t to) {
  Options_Link().Convert_Data_Datum(from, to);
}

// Qt keeps override cursors on a stack, so the constructor's set needs exactly one restore. The
// destructor supplies it on a normal exit and when an exception leaves the block.
class BusyPointer {
 public:
  BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Creates and connects the widgets but leaves the lists and datum texts empty; Fill_Datum_List
// puts the contents in. The returned page has no parent, so the caller must give it one.
QWidget* options::Build_Datum() {
  auto* page = new QWidget;
  auto* current = new QGroupBox(T(450), page);
  Label2 = new QLabel(current);
  Label2->setObjectName(QStringLiteral("Label2"));
  (new QVBoxLayout(current))->addWidget(Label2);

  Combo3 = new QComboBox(page);
  Combo3->setMaxVisibleItems(20);
  Combo3->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  Combo3->setMinimumContentsLength(30);
  Label1 = new QLabel(page);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Label1->setMinimumHeight(Label1->fontMetrics().lineSpacing() * 3);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label8 = new QLabel(page);
  Label8->setObjectName(QStringLiteral("Label8"));
  Check12 = new QCheckBox(T(465), page);
  Command8 = new QPushButton(QStringLiteral("WGS 84"), page);
  Command10 = new QPushButton(T(476), page);

  UserDatumFrame = new QGroupBox(T(476), page);
  // The layout below picks captions by position: 0 to 2 are the shifts, 3 belongs to Text3, 4 to
  // Text2 and 5 to the ellipsoid list. Clearing first keeps these positions right if the page is
  // built again.
  UserDatumLabels.clear();
  for (const QString& caption : {QStringLiteral("dx"), QStringLiteral("dy"), QStringLiteral("dz"),
                                 T(479), T(480), T(48)})
    UserDatumLabels.push_back(new QLabel(caption, UserDatumFrame));
  Text1 = {new QLineEdit(UserDatumFrame), new QLineEdit(UserDatumFrame), new QLineEdit(UserDatumFrame)};
  Text2 = new QLineEdit(UserDatumFrame);
  Text2->setMaxLength(15);
  Text3 = new QLineEdit(UserDatumFrame);
  Text3->setMaxLength(15);
  Combo7 = new QComboBox(UserDatumFrame);
  Combo7->setMaxVisibleItems(20);
  auto* ul = new QGridLayout(UserDatumFrame);
  for (int i = 0; i < 3; ++i) {
    ul->addWidget(UserDatumLabels[size_t(i)], 0, 2 * i);
    ul->addWidget(Text1[size_t(i)], 0, 2 * i + 1);
  }
  ul->addWidget(UserDatumLabels[5], 1, 0);
  ul->addWidget(Combo7, 1, 1, 1, 5);
  ul->addWidget(UserDatumLabels[4], 2, 0, 1, 2);
  ul->addWidget(Text2, 2, 2, 1, 4);
  ul->addWidget(UserDatumLabels[3], 3, 0, 1, 2);
  ul->addWidget(Text3, 3, 2, 1, 4);

  auto* grid = new QGridLayout(page);
  grid->addWidget(current, 0, 0, 1, 3);
  grid->addWidget(Combo3, 1, 0, 1, 3);
  grid->addWidget(Label1, 2, 0, 1, 2);
  grid->addWidget(Label8, 2, 2, Qt::AlignRight | Qt::AlignTop);
  grid->addWidget(Check12, 3, 0);
  grid->addWidget(Command8, 3, 1);
  grid->addWidget(Command10, 3, 2);
  grid->addWidget(UserDatumFrame, 4, 0, 1, 3);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(5, 1);

  connect(Check12, &QCheckBox::toggled, this, [this](bool on) {
    GpsDatumListOnly = on ? -1 : 0;
    Fill_Datum_List();
  });
  // activated reports a choice by the user and not setCurrentIndex, so code can move the row
  // without choosing a datum again. The number comes from the item data because the rows are
  // sorted by name.
  connect(Combo3, &QComboBox::activated, this, [this](int r) {
    if (r >= 0) Choose_Datum(std::int16_t(Combo3->itemData(r).toInt()), false);
  });
  connect(Command8, &QPushButton::clicked, this, [this] { Choose_Datum(217, true); });
  connect(Command10, &QPushButton::clicked, this, [this] { Choose_Datum(MaxDatumIndex, true); });
  // Picking an ellipsoid just copies its figures into the two fields. The changed text marks the
  // user datum as edited, and Pergunta_Datum stores it later.
  connect(Combo7, &QComboBox::activated, this, [this](int r) {
    if (r < 0) return;
    double a = 0, f = 0;
    qlrlib::GetEllipsoidParameters(std::int16_t(Combo7->itemData(r).toInt()), &a, &f);
    Text2->setText(optionsdlg::Number_Text(a));
    Text3->setText(optionsdlg::Number_Text(f));
  });
  for (QLineEdit* t : {Text1[0], Text1[1], Text1[2], Text2, Text3})
    connect(t, &QLineEdit::textChanged, this, [this] { UserDatumEdited = true; });
  return page;
}

// Rebuilds both lists and shows the datum in force again. It ends in Enable_User_Datum, so figures
// typed but not yet stored are replaced by the stored ones.
void options::Fill_Datum_List() {
  QCoreApplication::processEvents();
  {
    const QSignalBlocker block(Combo3);
    Combo3->clear();
    QList<QPair<QString, int>> rows;
    for (int n = 1; n <= MaxDatumIndex; ++n) {
      const QString name = optionsdlg::Datum_Name(std::int16_t(n));
      if (!Check12->isChecked() || name.contains(QLatin1String("(GPS)"))) rows.append({name, n});
    }
    // Names that differ at most in case keep the order of their numbers.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) {
      return QString::compare(x.first, y.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& r : rows) Combo3->addItem(r.first, r.second);
  }
  {
    const QSignalBlocker block(Combo7);
    Combo7->clear();
    QList<QPair<QString, int>> rows;
    for (int e = 1; e <= MaxEllipsoidIndex; ++e) rows.append({optionsdlg::Ellipsoid_Name(std::int16_t(e)), e});
    std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) {
      return QString::compare(x.first, y.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& r : rows) Combo7->addItem(r.first, r.second);
  }
  const QString name = optionsdlg::Datum_Name(CurrentDatum);
  Label2->setText(name);
  {
    const QSignalBlocker block(Combo3);
    // With the GPS filter on, the datum in force may be absent from the list. findData then gives
    // -1, no row is selected, and the placeholder shows the name instead.
    const int row = Combo3->findData(int(CurrentDatum));
    Combo3->setCurrentIndex(row);
    Combo3->setPlaceholderText(row < 0 ? name : QString());
  }
  Label1->setText(optionsdlg::Datum_Region(CurrentDatum) + QStringLiteral("\n(") + T(48) +
                  QStringLiteral(": ") + optionsdlg::Ellipsoid_Name(CurrentEllipsoid) + QStringLiteral(")"));
  Label8->setText(T(46) + QStringLiteral(" #") + QString::number(CurrentDatum));
  Enable_User_Datum(CurrentDatum == MaxDatumIndex);
}

// Puts datum n into force at once, in the program variables and the library. The loaded data are
// not touched: DatumAtActivation still names their datum until Pergunta_Datum settles the matter.
void options::Choose_Datum(std::int16_t n, bool fromButton) {
  CurrentDatum = n;
  qlrlib::LoadSystemVars(0, n);
  // The library must have the new datum first: this call names no datum, and its results are kept
  // as the ellipsoid, axis and inverse flattening of the one just set.
  CurrentEllipsoid = qlrlib::GetEllipsoidParameters(255, &SemiMajorAxis, &InverseFlattening);
  if (fromButton) {
    // A choice in the list has already moved its row; after a button the list has to follow.
    const QSignalBlocker block(Combo3);
    const int row = Combo3->findData(int(n));
    Combo3->setCurrentIndex(row);
    Combo3->setPlaceholderText(row < 0 ? optionsdlg::Datum_Name(n) : QString());
  }
  const QString open = fromButton ? QStringLiteral("( ") : QStringLiteral("(");
  Label1->setText(optionsdlg::Datum_Region(n) + QStringLiteral("\n") + open + T(48) + QStringLiteral(": ") +
                  optionsdlg::Ellipsoid_Name(CurrentEllipsoid) + QStringLiteral(" )"));
  Label8->setText(T(46) + QStringLiteral(" #") + QString::number(n));
  Enable_User_Datum(n == MaxDatumIndex);
}

// Fills the fields from the stored user datum whichever datum is chosen, so they show its figures
// even while disabled.
void options::Enable_User_Datum(bool isUserDatum) {
  for (QLabel* l : UserDatumLabels) l->setEnabled(isUserDatum);
  for (QLineEdit* t : Text1) t->setEnabled(isUserDatum);
  UserDatumFrame->setEnabled(isUserDatum);
  Combo7->setEnabled(isUserDatum);
  Text2->setEnabled(isUserDatum);
  Text3->setEnabled(isUserDatum);
  Text1[0]->setText(optionsdlg::Number_Text(UserDatumDx));
  Text1[1]->setText(optionsdlg::Number_Text(UserDatumDy));
  Text1[2]->setText(optionsdlg::Number_Text(UserDatumDz));
  Text2->setText(optionsdlg::Number_Text(UserDatumSemiMajorAxis));
  Text3->setText(optionsdlg::Number_Text(UserDatumInverseFlattening));
  {
    const QSignalBlocker block(Combo7);
    Combo7->setCurrentIndex(Combo7->findData(int(MaxEllipsoidIndex)));
  }
  // Comes after the setText calls, which can raise the flag through textChanged.
  if (!isUserDatum) UserDatumEdited = false;
}

// Answer 6 converts the coordinates, 7 leaves them and changes the datum they count as, 2 returns
// to the datum they are in. forced converts without asking; with no waypoints and no points the
// question is skipped and 7 stands. The result is false when the user stops after a refused user
// datum.
bool options::Pergunta_Datum(bool forced) {
  int answer = 6;
  if (!forced) {
    answer = 7;
    if (WaypointCount > 0 || PointCount > 0) answer = Show_Message(30, QString());
  }
  if (answer == 2) {
    CurrentDatum = DatumAtActivation;
    qlrlib::LoadSystemVars(0, CurrentDatum);
    CurrentEllipsoid = qlrlib::GetEllipsoidParameters(255, &SemiMajorAxis, &InverseFlattening);
    return true;
  }
  if (CurrentDatum == MaxDatumIndex && UserDatumEdited) {
    // An empty shift counts as 0. An empty axis or flattening becomes 0 too and then fails the
    // range test.
    for (QLineEdit* t : {Text1[0], Text1[1], Text1[2], Text2, Text3})
      if (t->text().isEmpty()) t->setText(QStringLiteral("0"));
    // All five are read before anything is stored: a field that is not a number ends
    // OK with the user datum untouched.
    const double dx = optionsdlg::Locale_Number(Text1[0]->text());
    const double dy = optionsdlg::Locale_Number(Text1[1]->text());
    const double dz = optionsdlg::Locale_Number(Text1[2]->text());
    const double a = optionsdlg::Locale_Number(Text2->text());
    const double f = optionsdlg::Locale_Number(Text3->text());
    // The axis is in metres and f is the inverse flattening: 6378137 and 298.257 pass, 6378.137 or
    // 0.00335 do not. After a refusal, an answer other than 2 carries on with the stored user
    // datum.
    if (a >= 6376000 && a <= 6379000 && f >= 280 && f <= 310) {
      // Old and new user datum share one number, so a conversion between them would have the same
      // datum at both ends. Slots 5 to 9 take the old figures under the number MaxDatumIndex + 1,
      // before the variables are overwritten below.
      if (DatumAtActivation == MaxDatumIndex) {
        // The data are still in the old user datum: it waits in the temporary datum.
        qlrlib::LoadUserDatumVars(5, UserDatumDx);
        qlrlib::LoadUserDatumVars(6, UserDatumDy);
        qlrlib::LoadUserDatumVars(7, UserDatumDz);
        qlrlib::LoadUserDatumVars(8, UserDatumSemiMajorAxis);
        qlrlib::LoadUserDatumVars(9, UserDatumInverseFlattening);
        DatumAtActivation = std::int16_t(MaxDatumIndex + 1);
      }
      UserDatumDx = float(dx);
      UserDatumDy = float(dy);
      UserDatumDz = float(dz);
      UserDatumInverseFlattening = f;
      UserDatumSemiMajorAxis = a;
      qlrlib::LoadUserDatumVars(0, UserDatumDx);
      qlrlib::LoadUserDatumVars(1, UserDatumDy);
      qlrlib::LoadUserDatumVars(2, UserDatumDz);
      qlrlib::LoadUserDatumVars(3, UserDatumSemiMajorAxis);
      qlrlib::LoadUserDatumVars(4, UserDatumInverseFlattening);
    } else if (Show_Message(9, QString()) == 2) {
      // Told the user datum was not modified, the user stops here: nothing converted.
      return false;
    }
  }
  if (answer == 6) {
    Clear_Undo();  // converted data leave nothing to undo
    const BusyPointer busy;
    Convert_Loaded_Data(DatumAtActivation, CurrentDatum);
  }
  // The data are now expressed in the current datum (converted, or relabelled as the
  // user asked): a second OK must not convert them again.
  DatumAtActivation = CurrentDatum;
  // Left set, the flag would make the next OK read and store the fields again.
  UserDatumEdited = false;
  return true;
}
