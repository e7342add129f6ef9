// The options dialog driven as the user drives it: immediate and pending controls, OK,
// Cancel, the reset, the datum and the user grid.

#include "options_fixture.h"

#include "core/library.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/app/registry.h"
#include "settings/store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

#include <cmath>

namespace {

// The list row whose data is value.
int Row_Of(QListWidget* list, int value) {
  // Matches on the number stored with the row, not on its text or position. When no row has it the
  // result is -1, which as a current row means no selection at all.
  for (int r = 0; r < list->count(); ++r)
    if (list->item(r)->data(Qt::UserRole).toInt() == value) return r;
  return -1;
}

// Setting the index from code does not make Qt emit activated, which it keeps for a choice by the
// user, so the signal is sent by hand. It is sent even when the row was already the current one.
void Pick(QComboBox* combo, int row) {
  combo->setCurrentIndex(row);
  emit combo->activated(row);
}

// The rectangular format is clicked first because the grid list is disabled while a degree format
// is chosen.
void Pick_Grid(options& d, int grid) {
  d.Option1[3]->click();
  d.List1->setCurrentRow(Row_Of(d.List1, grid));
}

// The datum number is looked up in the item data. A datum that the list does not hold gives row
// -1.
void Pick_Datum(options& d, int datum) { Pick(d.Combo3, d.Combo3->findData(datum)); }

}  // namespace

TEST_F(OptionsTest, OpensWithNineTabsAndShowsTheSettings) {
  options& d = Open();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("GPS Quillorant Options"));
  ASSERT_EQ(d.TabStrip1->count(), 9);
  EXPECT_EQ(d.TabStrip1->tabText(0), QStringLiteral("General"));
  EXPECT_EQ(d.TabStrip1->tabText(8), QStringLiteral("Internet"));
  EXPECT_GE(d.width(), 529);
  EXPECT_GE(d.height(), 430);
  // DatumAtActivation is the datum a later conversion starts from, the first number in
  // Convert_Data_Datum(217,220). With nothing picked yet it equals the datum in force.
  EXPECT_EQ(d.DatumAtActivation, CurrentDatum);
  EXPECT_TRUE(d.PendingCoordinateFormat.isEmpty());
  EXPECT_TRUE(d.PendingLengthUnit.isEmpty());
  EXPECT_EQ(d.Combo1->currentText(), QStringLiteral("Kilometer - km"));
  EXPECT_EQ(d.Label2->text(), QStringLiteral("WGS 1984 (GPS)"));
  EXPECT_EQ(d.Label8->text(), QStringLiteral("Datum #217"));
  EXPECT_FALSE(d.Text2->isEnabled());  // the user datum is not chosen
  // Opening neither writes the wheel setting nor asks anything.
  EXPECT_EQ(GetSetting(QStringLiteral("Quillorant"), QStringLiteral("Startup"), QStringLiteral("MouseWheel"),
                       QStringLiteral("none")),
            QStringLiteral("none"));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(OptionsTest, CancelKeepsImmediateChangesAndDropsPendingOnes) {
  // Both flags start at 0, so that one click on each check box has to turn them to -1, the value
  // for on.
  AskTrackUnion = 0;
  PrintInScale = 0;
  options& d = Open();
  d.Check1->click();              // immediate
  d.Check7->click();              // immediate, on the Printer tab
  Pick(d.Combo10, 2);             // bearing, immediate
  Pick(d.Combo1, 2);              // feet, pending
  Pick(d.Combo6, 1);              // altitude in feet, pending
  Pick(d.Combo5, 4);              // printer line width, pending
  d.Slider1->setValue(-20);       // pending correction
  d.Option1[1]->click();          // format, pending
  Pick_Datum(d, 220);             // the datum takes effect at once ...
  EXPECT_EQ(CurrentDatum, 220);
  // Slot 0 of the library's system variables follows CurrentDatum. The two are checked together
  // here and after Cancel, since a map computed with one and labelled with the other would be
  // wrong.
  EXPECT_EQ(qlrlib::GetSystemVars(0), 220);
  d.Command2_Click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(AskTrackUnion, -1);
  EXPECT_EQ(PrintInScale, -1);
  EXPECT_EQ(BearingFormat, 2);
  EXPECT_EQ(LengthUnitName, QStringLiteral("km"));
  EXPECT_EQ(AltitudeUnitName, QStringLiteral("m"));
  EXPECT_EQ(PrinterLineWidth, 1);
  // The slider counts from 50, so -20 would have become 50 - 20 = 30 had the dialog been left with
  // OK.
  EXPECT_EQ(PrintCorrectionX, 50);
  EXPECT_EQ(CoordinateFormat, QStringLiteral("dd.ddddd"));
  // ... and goes back with Cancel: the data were not converted to it.
  EXPECT_EQ(CurrentDatum, 217);
  EXPECT_EQ(qlrlib::GetSystemVars(0), 217);
  EXPECT_TRUE(calls.filter(QStringLiteral("Convert")).isEmpty());
}

TEST_F(OptionsTest, CloseBoxIsCancel) {
  options& d = Open();
  Pick_Datum(d, 220);
  // Closing the window takes the same way back as the Cancel button: the datum already in force is
  // undone.
  d.close();
  EXPECT_EQ(CurrentDatum, 217);
}

TEST_F(OptionsTest, OkWithNothingTouchedChangesNoUnitNorFormat) {
  ImperialUnits = -1;  // stale: the stored unit is kilometres
  PrinterLineWidth = 0;
  TrueGridOption = 0;
  options& d = Open();
  d.Command1_Click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(LengthUnitName, QStringLiteral("km"));
  EXPECT_EQ(AreaUnitName, QStringLiteral("hectares"));
  EXPECT_EQ(CoordinateFormat, QStringLiteral("dd.ddddd"));
  EXPECT_EQ(CurrentGrid, 0);
  EXPECT_EQ(CurrentDatum, 217);
  // OK derives the flag anew from the length unit, even when no unit was picked, so the stale -1
  // gives way to 0 for kilometres.
  EXPECT_EQ(ImperialUnits, 0);
  EXPECT_EQ(PrinterLineWidth, 1);  // a stored 0 comes back as 1
  // The button update is the only call recorded. Its first argument is 0 with a degree format and
  // 1 once OK has taken a rectangular grid.
  EXPECT_EQ(calls, QStringList{QStringLiteral("setTrueGridButton(0,0)")});
  EXPECT_TRUE(Messages().empty());
}

TEST_F(OptionsTest, OkAppliesPendingChoices) {
  // Area and length results shown in the old units.
  for (const int panel : {4, 5}) {
    absentWindow_.panels[panel] = QStringLiteral("12.5");
    absentWindow_.panelsVisible[panel] = true;
  }
  // The panels are filled before the dialog opens, so that OK finds results computed in the units
  // it is about to replace. It empties and hides both.
  options& d = Open();
  Pick(d.Combo1, 4);  // miles
  Pick(d.Combo2, 7);  // acres
  Pick(d.Combo6, 1);
  Pick(d.Combo5, 2);
  d.Slider2->setValue(-20);
  d.Command1_Click();
  EXPECT_EQ(LengthUnitName, QStringLiteral("mi"));
  // The factors are metres and square metres per unit, kept in single precision. Without the f
  // suffix the literal would be a double, and 1609.344 as a double is not equal to its float
  // value.
  EXPECT_EQ(LengthUnitFactor, 1609.344f);
  EXPECT_EQ(AreaUnitName, QStringLiteral("acres"));
  EXPECT_EQ(AreaUnitFactor, 4046.8564224f);
  EXPECT_EQ(AltitudeUnitName, QStringLiteral("ft"));
  EXPECT_EQ(ImperialUnits, -1);
  // The width is the row plus one, so row 2 gives 3. Slot 9 of the library gets the same number.
  EXPECT_EQ(PrinterLineWidth, 3);
  EXPECT_EQ(qlrlib::GetSystemVars(9), 3);
  // The vertical correction runs against its slider: 50 - (-20) = 70.
  EXPECT_EQ(PrintCorrectionY, 70);
  for (const int panel : {4, 5}) {
    EXPECT_TRUE(absentWindow_.panels[panel].isEmpty()) << panel;
    EXPECT_FALSE(absentWindow_.panelsVisible[panel]) << panel;
  }
}

// A grid whose datum differs from the current one: message 58 offers the datum.
TEST_F(OptionsTest, GridThatNeedsAnotherDatum) {
  // Answer 6 accepts the offered datum and 7 declines it. The grid and the format are taken in
  // both cases, only the datum and the data depend on the answer.
  for (const int answer : {6, 7}) {
    SCOPED_TRACE(answer);
    // The round before left format, grid and datum changed, so the settings are loaded again. The
    // list of calls is emptied separately, or the counts below would add up over the rounds.
    Load_Settings();
    calls.clear();
    // One waypoint is enough to count as data. Without data a change of datum would ask and
    // convert nothing.
    waypoints = {{QStringLiteral("A"), QString(), -23.5, -45.5}};
    options& d = Open();
    Pick_Grid(d, 5);  // British National Grid
    // The pick is only held in PendingGrid. CurrentGrid and slot 10 of the library follow at OK.
    EXPECT_EQ(d.PendingGrid, 5);
    dialogs.Answer_Message(answer);
    d.Command1_Click();
    EXPECT_EQ(Messages(), std::vector<int>{58});  // never message 30
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(CoordinateFormat, QStringLiteral("UTM"));
    EXPECT_EQ(CurrentGrid, 5);
    EXPECT_EQ(qlrlib::GetSystemVars(10), 5);
    if (answer == 6) {
      // Grid 5 belongs to datum 153. Accepting message 58 both changes the datum and converts the
      // data, so no separate conversion question follows.
      EXPECT_EQ(CurrentDatum, 153);
      EXPECT_EQ(qlrlib::GetSystemVars(0), 153);
      EXPECT_EQ(calls.filter(QStringLiteral("Convert")), QStringList{QStringLiteral("Convert_Data_Datum(217,153)")});
    } else {
      EXPECT_EQ(CurrentDatum, 217);
      EXPECT_TRUE(calls.filter(QStringLiteral("Convert")).isEmpty());
    }
    // Taking the grid also sets the zone extrapolation, whatever the answer about the datum was.
    EXPECT_EQ(ZoneExtrapolation, 20.0f);
    EXPECT_EQ(calls.filter(QStringLiteral("setTrueGridButton(1,")).size(), 1);
  }
}

TEST_F(OptionsTest, DatumQuestionAnswers) {
  struct Case {
    int answer;
    bool converted;
    int datumAfter;
  };
  // Answer 6 converts the data and keeps datum 220. Answer 7 keeps 220 but leaves the coordinates
  // as they are. Answer 2 goes back to 217, and the dialog closes all the same.
  for (const Case c : {Case{6, true, 220}, Case{7, false, 220}, Case{2, false, 217}}) {
    SCOPED_TRACE(c.answer);
    Load_Settings();
    calls.clear();
    // Track points alone count as data too, no waypoint is needed for the question.
    points = 10;
    UndoState = 1;  // something to undo before
    options& d = Open();
    Pick_Datum(d, 220);
    dialogs.Answer_Message(c.answer);
    d.Command1_Click();
    EXPECT_EQ(Messages(), std::vector<int>{30});
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(CurrentDatum, c.datumAfter);
    EXPECT_EQ(qlrlib::GetSystemVars(0), c.datumAfter);
    EXPECT_EQ(calls.contains(QStringLiteral("Convert_Data_Datum(217,220)")), c.converted);
    // A conversion drops the undo step, while the other two answers leave it at 1. The line
    // compares two truth values, so it checks both directions.
    EXPECT_EQ(UndoState == 0, c.converted);
    // The rounds without a conversion leave the state at 1, so it is cleared by hand.
    UndoState = 0;
  }
}

TEST_F(OptionsTest, DatumChangedWithoutDataAsksNothing) {
  options& d = Open();
  Pick_Datum(d, 220);
  Pick_Datum(d, 217);  // and back: no change at all
  d.Command1_Click();
  // The second opening is closed through dialog, because d still names the first one. This time
  // the datum does change, from 217 to 220, but with no points or waypoints there is nothing to
  // ask about.
  Pick_Datum(Open(), 220);
  dialog->Command1_Click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(CurrentDatum, 220);
  EXPECT_TRUE(calls.filter(QStringLiteral("Convert")).isEmpty());
}

// A datum chosen before a visit to a window opened from the dialog still counts at OK.
TEST_F(OptionsTest, DatumChosenBeforeASubWindowIsStillConverted) {
  waypoints = {{QStringLiteral("A"), QString(), -10, -50}};
  options& d = Open();
  Pick_Datum(d, 220);
  d.Command13->click();  // the hover-tip settings window, back again
  EXPECT_TRUE(calls.contains(QStringLiteral("openHoverTipSettings")));
  // Coming back from the other window must not take 220 as the new starting point. Otherwise OK
  // would compare 220 with 220, see no change and leave the waypoint in the old datum.
  EXPECT_EQ(d.DatumAtActivation, 217);
  dialogs.Answer_Message(6);
  d.Command1_Click();
  EXPECT_EQ(Messages(), std::vector<int>{30});
  EXPECT_TRUE(calls.contains(QStringLiteral("Convert_Data_Datum(217,220)")));
}

// OK refused by the user grid step, then OK again: the data are converted once.
TEST_F(OptionsTest, SecondOkDoesNotConvertAgain) {
  points = 5;
  options& d = Open();
  Pick_Datum(d, 220);
  // 1.25 lies above the upper limit of 1.2, which makes the user grid step refuse with message 8
  // after the datum question has been answered.
  d.Text4[3]->setText(QStringLiteral("1.25"));
  dialogs.Answer_Message(6);
  d.Command1_Click();
  EXPECT_EQ(Messages(), (std::vector<int>{30, 8}));
  EXPECT_TRUE(d.isVisible());
  d.Text4[3]->setText(QStringLiteral("1.2"));
  d.Command1_Click();
  // Messages() gives only what has come since it was last read. Empty here means that the second
  // OK did not ask about the datum again.
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(calls.filter(QStringLiteral("Convert")).size(), 1);
  EXPECT_EQ(UserGridScale, 1.2);
  // Grid 1 is the user grid, which edited fields put in force.
  EXPECT_EQ(CurrentGrid, 1);
}

TEST_F(OptionsTest, UserGridScaleLimits) {
  // The scale must lie between 0.8 and 1.2. These values fall just outside on either side, with 0
  // as the plain nonsense case.
  for (const char* scale : {"1.25", "0.79", "1.21", "0"}) {
    SCOPED_TRACE(scale);
    Load_Settings();
    options& d = Open();
    Pick(d.Combo1, 1);  // km, chosen in the same opening
    d.Text4[3]->setText(QLatin1String(scale));
    d.Command1_Click();
    EXPECT_EQ(Messages(), std::vector<int>{8});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(LengthUnitName, QStringLiteral("km"));  // the earlier steps are in force
    // A refused scale leaves both the stored value and the grid in force untouched, and the dialog
    // stays open for a correction.
    EXPECT_EQ(UserGridScale, 1.0);
    EXPECT_EQ(CurrentGrid, 0);
  }
  // Both limits themselves are accepted.
  for (const char* scale : {"1.2", "0.8"}) {
    SCOPED_TRACE(scale);
    Load_Settings();
    options& d = Open();
    d.Text4[3]->setText(QLatin1String(scale));
    d.Text4[2]->setText(QString());  // an empty field is taken as 0
    d.Command1_Click();
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(UserGridScale, QByteArray(scale).toDouble());
    EXPECT_EQ(UserGridFalseNorthing, 0);
    EXPECT_EQ(d.Text4[2]->text(), QStringLiteral("0"));
    EXPECT_EQ(CurrentGrid, 1);  // while the degree format stays
    EXPECT_EQ(CoordinateFormat, QStringLiteral("dd.ddddd"));
    EXPECT_EQ(qlrlib::GetSystemVars(10), 1);
  }
}

TEST_F(OptionsTest, UserGridFieldsThatCannotBeRead) {
  options& d = Open();
  // Text4 holds, from 0 to 3, the longitude of origin, the false easting, the false northing and
  // the scale. A longitude of 200 is out of range and gets message 7, the same as text that is no
  // number.
  d.Text4[0]->setText(QStringLiteral("200"));
  d.Command1_Click();
  EXPECT_EQ(Messages(), std::vector<int>{7});
  EXPECT_TRUE(d.isVisible());
  d.Text4[0]->setText(QStringLiteral("-45"));
  d.Text4[1]->setText(QStringLiteral("abc"));
  d.Command1_Click();
  EXPECT_EQ(Messages(), std::vector<int>{7});
  EXPECT_TRUE(d.isVisible());
  // On the second OK the origin of -45 was readable, yet it is not stored either: one bad field
  // stops the whole step.
  EXPECT_EQ(UserGridOrigin, 0);  // nothing of the tab was stored
  EXPECT_EQ(CurrentGrid, 0);
}

// The waypoint of origin gets easting 0 and northing 0: the false northing is minus the
// waypoint's projected northing, which PROJ computes independently.
TEST_F(OptionsTest, WaypointOfOriginFalseNorthingAgreesWithProj) {
  waypoints = {{QStringLiteral("Far"), QStringLiteral("c1"), 10, 5},
               {QStringLiteral("Origin"), QStringLiteral("c2"), -23.5, -45.5}};
  UserGridScale = 0.9996;
  options& d = Open();
  // The waypoint list is filled when it drops down, so the signal has to come before anything in
  // it can be counted or found.
  emit d.Combo8->dropDown();
  ASSERT_EQ(d.Combo8->count(), 2);
  // The row is searched by name because the list is sorted and need not follow the order of the
  // waypoints.
  const int row = d.Combo8->findText(QStringLiteral("Origin"));
  Pick(d.Combo8, row);
  EXPECT_EQ(d.Text4[0]->text(), QStringLiteral("-45.5"));
  EXPECT_EQ(d.Text4[1]->text(), QStringLiteral("00000000"));
  EXPECT_EQ(d.Text4[3]->text(), QStringLiteral("0.999600"));

  QProcess proj;
  // The same transverse Mercator projection as the user grid, with no false easting or northing
  // and latitude 0 as origin, so the second output number is the bare distance from the equator.
  // The cs2cs program must be found on the path.
  proj.start(QStringLiteral("cs2cs"),
             {QStringLiteral("+proj=longlat"), QStringLiteral("+ellps=WGS84"), QStringLiteral("+to"),
              QStringLiteral("+proj=tmerc"), QStringLiteral("+lon_0=-45.5"), QStringLiteral("+lat_0=0"),
              QStringLiteral("+k=0.9996"), QStringLiteral("+x_0=0"), QStringLiteral("+y_0=0"),
              QStringLiteral("-f"), QStringLiteral("%.3f")});
  ASSERT_TRUE(proj.waitForStarted(-1));
  // With projections given as parameter strings cs2cs reads longitude first, then latitude.
  proj.write("-45.5 -23.5\n");
  // The program reads until its input ends. Left open, the wait below, which has no time limit,
  // would never return.
  proj.closeWriteChannel();
  ASSERT_TRUE(proj.waitForFinished(-1));
  const QStringList fields = QString::fromUtf8(proj.readAllStandardOutput()).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  ASSERT_GE(fields.size(), 2);
  const double northing = fields[1].toDouble();
  // A degree of latitude is about 110.7 km, so 23.5 degrees south come to roughly -2.6 million
  // metres. The bound catches output that was not understood, which would read as 0.
  ASSERT_LT(northing, -2e6);
  const double shown = d.Text4[2]->text().toDouble();
  // The field shows whole metres, hence the tolerance of one metre.
  EXPECT_NEAR(shown, -northing, 1.0);
  // Seven characters means seven digits such as 26xxxxx with neither sign nor decimals: the false
  // northing is positive for a point south of the equator.
  EXPECT_EQ(d.Text4[2]->text().size(), 7);

  d.Command1_Click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(UserGridOrigin, -45.5);
  EXPECT_NEAR(UserGridFalseNorthing, -northing, 1.0);
  EXPECT_EQ(CurrentGrid, 1);
  // The origin now projects to the grid's own origin.
  double lat = -23.5, lon = -45.5;
  // The library writes into this buffer, so it must be an array of its own and not a pointer to a
  // literal.
  char zone[] = "     ";
  // The two numbers go in as degrees and come out as metres in the grid that OK has just put in
  // force.
  qlrlib::ConvGeoRect(&lat, &lon, zone);
  EXPECT_NEAR(lat, 0, 1.0);
  EXPECT_NEAR(lon, 0, 1.0);
}

TEST_F(OptionsTest, WaypointListShowsNamesOrComments) {
  waypoints = {{QStringLiteral("b"), QStringLiteral("second"), 0, 0}, {QStringLiteral("a"), QStringLiteral("first"), 0, 0}};
  options& d = Open();
  EXPECT_EQ(d.Combo8->placeholderText(), QStringLiteral("Waypoint Names"));
  emit d.Combo8->dropDown();
  EXPECT_EQ(d.Combo8->itemText(0), QStringLiteral("a"));
  // The item data is the waypoint's place counted from 1. "a" is sorted to the top row but is the
  // second waypoint, hence 2.
  EXPECT_EQ(d.Combo8->itemData(0).toInt(), 2);
  d.Check8->click();
  EXPECT_EQ(d.Combo8->placeholderText(), QStringLiteral("Waypoint Comments"));
  // The switch changes the placeholder at once, the rows only with the next drop-down. They are
  // then sorted by comment, so "second" follows "first".
  emit d.Combo8->dropDown();
  EXPECT_EQ(d.Combo8->itemText(1), QStringLiteral("second"));
}

TEST_F(OptionsTest, FormatClickReplacesTypedUserGridValues) {
  options& d = Open();
  d.Text4[3]->setText(QStringLiteral("1.1"));
  EXPECT_TRUE(d.UserGridEdited);
  d.Option1[2]->click();
  // Choosing a format fills the fields again from the stored user grid and clears the edited flag.
  // OK therefore skips the user grid step, and the grid stays 0 instead of becoming 1.
  EXPECT_EQ(d.Text4[3]->text(), QStringLiteral("1.000000"));
  EXPECT_FALSE(d.UserGridEdited);
  d.Command1_Click();
  EXPECT_EQ(CoordinateFormat, QStringLiteral("dd mm'"));
  EXPECT_EQ(CurrentGrid, 0);
}

TEST_F(OptionsTest, RectangularGridsSelectsTheGridInForce) {
  CoordinateFormat = QStringLiteral("UTM");
  CurrentGrid = 20;  // beyond the last grid
  options& d = Open();
  // The correction happens on opening already, without OK. Grid 1 is then both in force and
  // selected in the list.
  EXPECT_EQ(CurrentGrid, 1);
  EXPECT_EQ(d.List1->currentItem()->data(Qt::UserRole).toInt(), 1);
  EXPECT_TRUE(d.Check4->isEnabled());
  d.Option1[0]->click();
  EXPECT_FALSE(d.List1->isEnabled());
}

TEST_F(OptionsTest, UserDatumIsStoredAndTheOldOneParked) {
  // The user datum in force, its dx edited, data converted from the old parameters.
  CurrentDatum = MaxDatumIndex;
  // Assigning the variable does not reach the library, so slot 0 is set as well.
  qlrlib::LoadSystemVars(0, CurrentDatum);
  points = 3;
  options& d = Open();
  EXPECT_TRUE(d.Text1[0]->isEnabled());
  d.Text1[0]->setText(QStringLiteral("-100"));
  dialogs.Answer_Message(6);
  d.Command1_Click();
  EXPECT_EQ(Messages(), std::vector<int>{30});
  EXPECT_EQ(UserDatumDx, -100.0f);
  // The datum number is the same before and after, only its parameters differ. The old ones are
  // parked under 305, so that the conversion can run from 305 to the edited 304 with both sets at
  // hand.
  EXPECT_EQ(calls.filter(QStringLiteral("Convert")), QStringList{QStringLiteral("Convert_Data_Datum(305,304)")});
  std::int16_t ellipsoid = 0;
  float dx = 0, dy = 0, dz = 0;
  qlrlib::GetDatumParameters(304, &ellipsoid, &dx, &dy, &dz);
  EXPECT_EQ(dx, -100.0f);
  qlrlib::GetDatumParameters(305, &ellipsoid, &dx, &dy, &dz);
  EXPECT_EQ(dx, 0.0f);
}

TEST_F(OptionsTest, UserDatumLimits) {
  struct Case {
    const char* a;
    const char* f;
    bool stored;
  };
  // The semi-major axis may run from 6376000 to 6379000 and the inverse flattening from 280 to
  // 310, ends included. Each refused case breaks just one of the two limits.
  for (const Case c : {Case{"6376000", "310", true}, Case{"6379000", "280", true},
                       Case{"6375999.9", "298", false}, Case{"6378137", "310.5", false}}) {
    SCOPED_TRACE(c.a);
    Load_Settings();
    const double before = UserDatumSemiMajorAxis;
    options& d = Open();
    d.Command10->click();  // the user datum
    EXPECT_EQ(CurrentDatum, MaxDatumIndex);
    d.Text2->setText(QLatin1String(c.a));
    d.Text3->setText(QLatin1String(c.f));
    d.Command1_Click();
    EXPECT_EQ(Messages(), c.stored ? std::vector<int>{} : std::vector<int>{9});
    // Unlike a refused user grid, refused datum values do not keep the dialog open unless message
    // 9 is answered with Cancel. The old values stay.
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(UserDatumSemiMajorAxis, c.stored ? QByteArray(c.a).toDouble() : before);
  }
}

// Told the user datum was refused, Cancel stops OK before anything is converted.
TEST_F(OptionsTest, RefusedUserDatumCancelStopsTheConversion) {
  points = 3;
  options& d = Open();
  d.Command10->click();
  // 400 is above the limit of 310 for the inverse flattening.
  d.Text3->setText(QStringLiteral("400"));
  dialogs.Answer_Message(6);  // convert the data
  dialogs.Answer_Message(2);  // message 9: Cancel
  d.Command1_Click();
  // Both questions come before any conversion, so Cancel at the second one can still stop it
  // although the first was answered with yes.
  EXPECT_EQ(Messages(), (std::vector<int>{30, 9}));
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(calls.filter(QStringLiteral("Convert")).isEmpty());
  d.Command2_Click();
  EXPECT_EQ(CurrentDatum, 217);
}

TEST_F(OptionsTest, GpsOnlyDatumList) {
  CurrentDatum = 2;
  qlrlib::LoadSystemVars(0, 2);
  CurrentEllipsoid = qlrlib::GetEllipsoidParameters(255, &SemiMajorAxis, &InverseFlattening);
  options& d = Open();
  const int all = d.Combo3->count();
  // Without the filter there is one row for each datum, the user datum included.
  EXPECT_EQ(all, MaxDatumIndex);
  d.Check12->click();
  EXPECT_EQ(GpsDatumListOnly, -1);
  EXPECT_LT(d.Combo3->count(), all);
  EXPECT_GT(d.Combo3->count(), 10);
  for (int r = 0; r < d.Combo3->count(); ++r) EXPECT_TRUE(d.Combo3->itemText(r).contains(QStringLiteral("(GPS)")));
  // The user datum, number 304, is no GPS datum and drops out of the filtered list.
  EXPECT_EQ(d.Combo3->findData(304), -1);
  EXPECT_EQ(d.Label8->text(), QStringLiteral("Datum #2"));  // still shown
  EXPECT_FALSE(d.Label2->text().isEmpty());
}

TEST_F(OptionsTest, TimeZoneList) {
  // The stored offset is what must be added to local time to get UTC, so its sign is opposite to
  // the shown one: -345 minutes is +5:45, as 5 * 60 + 45 = 345.
  UtcOffsetMinutes = -345;
  options& d = Open();
  // Half-hour steps from -11:00 to +14:00 make 51 rows. The four quarter-hour zones +5:45, +8:45,
  // +12:45 and +13:45 bring them to 55.
  ASSERT_EQ(d.Combo4->count(), 55);
  EXPECT_EQ(d.Combo4->itemText(0), QStringLiteral("-11:00h"));
  EXPECT_EQ(d.Combo4->itemText(54), QStringLiteral("+14:00h"));
  EXPECT_EQ(d.Combo4->currentText(), QStringLiteral("+5:45h"));
  // The minus sign cannot come from the hour part here, which is 0, so this row needs a check of
  // its own.
  const int half = d.Combo4->findText(QStringLiteral("-0:30h"));
  ASSERT_GE(half, 0);
  EXPECT_EQ(d.Combo4->itemText(half + 1), QStringLiteral("0:00h"));
  EXPECT_EQ(d.Combo4->itemText(half + 2), QStringLiteral("+0:30h"));
  EXPECT_EQ(d.Combo4->itemText(d.Combo4->findText(QStringLiteral("+5:30h")) + 1), QStringLiteral("+5:45h"));
  for (const char* q : {"+8:45h", "+12:45h", "+13:45h"})
    EXPECT_GE(d.Combo4->findText(QLatin1String(q)), 0) << q;
  EXPECT_EQ(d.Combo4->findText(QStringLiteral("-1:30h")) + 1, d.Combo4->findText(QStringLiteral("-1:00h")));
  d.Combo4->setCurrentIndex(half);
  EXPECT_EQ(UtcOffsetMinutes, 30);  // at once
  d.TabStrip1->setCurrentIndex(1);
  const QTime local = QTime::fromString(d.Label4->text(), QStringLiteral("hh:mm"));
  ASSERT_TRUE(local.isValid());
  // The second label is local time plus the offset. addSecs wraps at midnight, so 23:50 correctly
  // becomes 00:20.
  EXPECT_EQ(d.Label5->text(), local.addSecs(30 * 60).toString(QStringLiteral("hh:mm")));

  // An offset no row has becomes 0 at once, also when the dialog is cancelled.
  UtcOffsetMinutes = 200;
  options& e = Open();
  EXPECT_EQ(UtcOffsetMinutes, 0);
  EXPECT_EQ(e.Combo4->currentText(), QStringLiteral("0:00h"));
  e.Command2_Click();
  EXPECT_EQ(UtcOffsetMinutes, 0);
}

TEST_F(OptionsTest, StoredNamesOutsideTheTables) {
  LengthUnitName = QStringLiteral("Meile");
  ImperialUnits = -1;
  BearingFormat = 7;
  options& d = Open();
  // A name outside the table is shown as metres, but only the display falls back. OK without a
  // pick keeps the stored name, as the last checks show.
  EXPECT_EQ(d.Combo1->currentText(), QStringLiteral("Meter - m"));
  EXPECT_EQ(d.Combo10->currentText(), QStringLiteral("Deg"));
  EXPECT_EQ(BearingFormat, 7);  // showing a text chooses nothing
  d.Command1_Click();
  EXPECT_EQ(LengthUnitName, QStringLiteral("Meile"));
  EXPECT_EQ(ImperialUnits, 0);
}

TEST_F(OptionsTest, WheelSettingIsWrittenAtOnce) {
  WheelZoom = 0;
  options& d = Open();
  const auto stored = [] {
    return GetSetting(QStringLiteral("Quillorant"), QStringLiteral("Startup"), QStringLiteral("MouseWheel"));
  };
  d.Check5->click();
  EXPECT_EQ(stored(), QStringLiteral("-1"));
  // Message 28 comes with the change to -1 and not with the change back to 0.
  EXPECT_EQ(Messages(), std::vector<int>{28});
  d.Check5->click();
  EXPECT_EQ(stored(), QStringLiteral("0"));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(WheelZoom, 0);
}

TEST_F(OptionsTest, GeneralResetAsksFirst) {
  options& d = Open();
  // Answer 7 declines the reset, so the flag stays 0. Only after a yes does message 28 follow the
  // question.
  dialogs.Answer_Message(7);
  d.Command11->click();
  EXPECT_EQ(ResetSettingsOnExit, 0);
  EXPECT_EQ(Messages(), std::vector<int>{27});
  dialogs.Answer_Message(6);
  d.Command11->click();
  EXPECT_EQ(ResetSettingsOnExit, -1);
  EXPECT_EQ(Messages(), (std::vector<int>{27, 28}));
}

TEST_F(OptionsTest, PortAndAutoDetection) {
  GpsPort = 0;
  GpsPortAutoDetect = 0;
  options& d = Open();
  // Port 0 has no row, and opening replaces it with 1. Rows count from 0 and ports from 1, so row
  // 254 below is port 255.
  EXPECT_EQ(GpsPort, 1);
  EXPECT_EQ(d.Combo9->currentText(), QStringLiteral("1"));
  Pick(d.Combo9, 254);
  EXPECT_EQ(GpsPort, 255);
  EXPECT_EQ(d.Combo9->count(), 255);
  d.Check6->click();
  EXPECT_EQ(GpsPortAutoDetect, -1);
  EXPECT_FALSE(d.Combo9->isEnabled());
  d.Check6->click();
  EXPECT_TRUE(d.Combo9->isEnabled());
  // Auto-detection only locks the list. The port chosen before is kept for when it is switched
  // off.
  EXPECT_EQ(GpsPort, 255);
}

TEST_F(OptionsTest, BackgroundColours) {
  struct Case {
    std::uint32_t colour;
    int dark;
    int entry;
    int value;
  };
  // Black: entry 6 (dark blue) becomes 5; white: entry 8 (yellow) becomes 5; dark blue
  // itself moves entry 6 to 13; grey 128 is not dark.
  for (const Case c : {Case{0x000000, 1, 6, 5}, Case{0xFFFFFF, 0, 8, 5}, Case{0x800000, 1, 6, 13},
                       Case{0x808080, 0, 6, 1}}) {
    SCOPED_TRACE(c.colour);
    auto& table = TrackColourTable;
    table.fill(0);
    // A mark in an entry that no background colour may touch; it must still be 77 at the end.
    table[11] = 77;
    // The grid lines start in the colour the background is about to get. They would vanish, so
    // they have to turn white on a dark background and black on any other.
    GridColor = std::int32_t(c.colour);
    // Styles whose text is in the new background colour change it, unless an opaque
    // text box of another colour holds the text.
    WaypointStyles.assign(4, WaypointStyle{});
    WaypointStyleCount = 3;
    WaypointStyles[1].TextColour = std::int32_t(c.colour);
    WaypointStyles[1].DisplayMode = 0;
    WaypointStyles[2].TextColour = std::int32_t(c.colour);
    WaypointStyles[2].DisplayMode = 3;
    // Flipping the low byte gives a box colour that differs from the background in each case, for
    // example 0x0000FF for black and 0xFFFF00 for white.
    WaypointStyles[2].BoxColour = std::int32_t(c.colour ^ 0x0000FF);
    WaypointStyles[3].TextColour = 0x00FF00;
    options& d = Open();
    dialogs.Answer_Colour(c.colour);
    d.Command4->click();
    EXPECT_EQ(WaypointStyles[1].TextColour, c.dark ? 0xFFFFFF : 0);
    EXPECT_EQ(WaypointStyles[2].TextColour, std::int32_t(c.colour));
    EXPECT_EQ(WaypointStyles[3].TextColour, 0x00FF00);
    EXPECT_EQ(MapBackColor, std::int32_t(c.colour));
    EXPECT_EQ(DarkBackground, c.dark);
    EXPECT_EQ(qlrlib::GetSystemVars(7), c.dark);
    EXPECT_EQ(table[c.entry], c.value);
    EXPECT_EQ(table[11], 77);
    EXPECT_EQ(GridColor, c.dark ? 0xFFFFFF : 0);
  }
  // Cancel in the colour dialog changes nothing.
  MapBackColor = 0x123456;
  dialog->Command4->click();
  EXPECT_EQ(MapBackColor, 0x123456);
}

TEST_F(OptionsTest, Fonts) {
  options& d = Open();
  // 72 points are one inch, so a label of that size must come out as exactly this many pixels.
  const int dpi = d.logicalDpiY();
  FontChoice grid;
  grid.face = QStringLiteral("No Such Face At All");
  grid.pointSize = 5;
  dialogs.Answer_Font(grid);
  d.Command6->click();
  // A size below the limit is raised to 8 and an unknown face replaced by the default one, whereas
  // the oversized font further down is refused as a whole, face included.
  EXPECT_EQ(GridFontSize, 8);
  EXPECT_EQ(GridFontName, DefaultFontName);
  grid.pointSize = 300;  // does not fit: nothing taken
  grid.face = QStringLiteral("Other");
  dialogs.Answer_Font(grid);
  d.Command6->click();
  EXPECT_EQ(GridFontName, DefaultFontName);
  EXPECT_EQ(GridFontSize, 8);

  FontChoice label;
  label.face = DefaultFontName;
  label.pointSize = 72;
  label.colour = 0xFF;
  label.bold = true;
  dialogs.Answer_Font(label);
  d.Command14->click();
  EXPECT_EQ(LabelFontSize, dpi);
  EXPECT_EQ(LabelColor, 0xFF);
  EXPECT_EQ(LabelBold, -1);
  label.pointSize = 1;
  dialogs.Answer_Font(label);
  d.Command14->click();
  // The label has a higher lower limit than the grid font, 12 instead of 8.
  EXPECT_EQ(LabelFontSize, 12);
}

TEST_F(OptionsTest, PrinterSliders) {
  PrintCorrectionX = 60;
  PrintCorrectionY = 60;
  options& d = Open();
  // The same stored 60 shows as 60 - 50 = 10 on the horizontal slider and as 50 - 60 = -10 on the
  // vertical one.
  EXPECT_EQ(d.Slider1->value(), 10);
  EXPECT_EQ(d.Slider2->value(), -10);
  EXPECT_EQ(d.Label10[0]->text(), QStringLiteral("10"));
  EXPECT_EQ(d.Label10[1]->text(), QStringLiteral("-10"));
  d.Slider2->setValue(-20);
  d.Command1_Click();
  EXPECT_EQ(PrintCorrectionY, 70);
  EXPECT_EQ(PrintCorrectionX, 60);
}

TEST_F(OptionsTest, ProfileTab) {
  ImperialUnits = -1;
  ProfileWaypointDistance = 3000;
  ProfileColor = 0;
  ProfileTextAngle = 45;
  options& d = Open();
  // 3000 m are 3280.84 yd, shown rounded as 3281. The rounded figure is written back on opening,
  // so the distance becomes 3281 * 0.9144, about 3000.15 m.
  EXPECT_EQ(d.Text5->text(), QStringLiteral("3281"));
  EXPECT_EQ(d.Label15->text(), QStringLiteral("yd"));
  EXPECT_FLOAT_EQ(ProfileWaypointDistance, float(3281 * 0.9144));
  EXPECT_FALSE(d.Check13->isChecked());
  EXPECT_FALSE(d.Command12[0]->isEnabled());
  // From here on the field is read as metres. Five digits are refused and leave the last distance,
  // while 9999 is taken.
  ImperialUnits = 0;
  d.Text5->setText(QStringLiteral("10000"));
  EXPECT_FLOAT_EQ(ProfileWaypointDistance, float(3281 * 0.9144));
  d.Text5->setText(QStringLiteral("9999"));
  EXPECT_EQ(ProfileWaypointDistance, 9999.0f);
  // An angle out of range leaves the last one in place, but text that is no number counts as 0.
  d.Combo11->setEditText(QStringLiteral("200"));
  EXPECT_EQ(ProfileTextAngle, 45);
  d.Combo11->setEditText(QStringLiteral("-180"));
  EXPECT_EQ(ProfileTextAngle, -180);
  d.Combo11->setEditText(QStringLiteral("abc"));
  EXPECT_EQ(ProfileTextAngle, 0);
  d.Check13->click();
  EXPECT_EQ(ProfileColor, 0xFF0000);  // pure blue
  // Black stays a fixed colour rather than turning into "the track's own colour".
  dialogs.Answer_Colour(0);
  d.Command12[0]->click();
  EXPECT_NE(ProfileColor, 0);
  // The mask covers green and red, so only the blue byte may differ from 0. It has to, because 0
  // itself means the track's own colour.
  EXPECT_EQ(ProfileColor & 0x00FFFF, 0);
}

TEST_F(OptionsTest, TrueGridSwitchActsAtOnce) {
  CoordinateFormat = QStringLiteral("UTM");
  TrueGridOption = 0;
  bool pressed = false;
  options_.trueGridPressed = [&pressed](bool on) { pressed = on; };
  options& d = Open();
  d.Check4->click();
  EXPECT_EQ(TrueGridOption, -1);
  EXPECT_TRUE(pressed);
  d.Command2_Click();
  // The switch is one of the immediate controls, so Cancel does not take it back.
  EXPECT_EQ(TrueGridOption, -1);
}

TEST_F(OptionsTest, OpeningWithADegreeFormatResetsTheGrid) {
  // Grid 5 does not go with a degree format. Opening sets both the variable and the library's slot
  // to 0, and Cancel does not bring the 5 back.
  CurrentGrid = 5;
  qlrlib::LoadSystemVars(10, 5);
  options& d = Open();
  d.Command2_Click();
  EXPECT_EQ(CurrentGrid, 0);
  EXPECT_EQ(qlrlib::GetSystemVars(10), 0);
}

// In a comma-decimal locale the user datum reads back what it showed.
TEST_F(OptionsTest, UserDatumInACommaLocale) {
  // A default-constructed QLocale is the default in force, kept here to be put back at the end.
  // Tests that run later would otherwise read and write decimal commas.
  const QLocale kept;
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  options& d = Open();
  d.Command10->click();
  EXPECT_EQ(d.Text3->text(), QStringLiteral("298,2572236"));
  EXPECT_EQ(d.Text2->text(), QStringLiteral("6378137"));
  d.Text1[1]->setText(QStringLiteral("-12,5"));
  d.Text1[2]->setText(QStringLiteral("4.25"));  // a point is taken as well
  d.Command1_Click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(UserDatumDy, -12.5f);
  EXPECT_EQ(UserDatumDz, 4.25f);
  EXPECT_EQ(UserDatumInverseFlattening, 298.2572236);
  QLocale::setDefault(kept);
}

// The origin is written and read in the degree format chosen in the same opening.
TEST_F(OptionsTest, WaypointOfOriginInDegreesAndMinutes) {
  waypoints = {{QStringLiteral("Origin"), QString(), -23.5, -45.5125}};
  options& d = Open();
  // The format is clicked before the waypoint is picked, because the origin is written out at the
  // moment of the pick. -45.5125 is 45 degrees and 30.75 minutes west.
  d.Option1[2]->click();  // "dd mm'"
  emit d.Combo8->dropDown();
  Pick(d.Combo8, 0);
  EXPECT_NE(d.Text4[0]->text(), QStringLiteral("-45.5125"));
  d.Command1_Click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(CoordinateFormat, QStringLiteral("dd mm'"));
  EXPECT_NEAR(UserGridOrigin, -45.5125, 1e-6);
}

// Typed user datum values survive a visit to a window opened from the dialog.
TEST_F(OptionsTest, TypedUserDatumSurvivesASubWindow) {
  options& d = Open();
  d.Command10->click();
  d.Text1[0]->setText(QStringLiteral("-55"));
  d.Command13->click();
  EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("-55"));
  // The flag has to survive together with the text. Without it OK would take the fields as
  // untouched and not store -55.
  EXPECT_TRUE(d.UserDatumEdited);
  d.Command1_Click();
  EXPECT_EQ(UserDatumDx, -55.0f);
  EXPECT_EQ(CurrentDatum, MaxDatumIndex);
}

// A waypoint of origin picked without touching the Coordinates tab is written in decimal
// degrees, which OK reads back in every format in force.
TEST_F(OptionsTest, WaypointOfOriginInTheFormatInForce) {
  for (const char* format : {"dd mm'", "dd mm'ss''", "dd.ddddd", "UTM"}) {
    SCOPED_TRACE(format);
    Load_Settings();
    // Set after the loading, which would overwrite it. UTM is among the formats because the origin
    // is an angle even when positions are shown in metres.
    CoordinateFormat = QLatin1String(format);
    waypoints = {{QStringLiteral("Origin"), QString(), -23.5, -45.5125}};
    options& d = Open();
    emit d.Combo8->dropDown();
    Pick(d.Combo8, 0);
    d.Command1_Click();
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(d.isVisible());
    EXPECT_NEAR(UserGridOrigin, -45.5125, 1e-6);
  }
}
