// The waypoint dialog's slot protocol per mode, its symbol list and angle preview, and the
// real window offscreen.

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/variables.h"
#include "editing/novoway.h"
#include "editing/symbol_list.h"
#include "fixture.h"

namespace {

// Plays the waypoint dialog through the Dialog slots, the globals by which an opener and the
// dialog exchange values. Open fills the slots and loads the model; the tests then call its Leave_
// and Choose_ methods in place of a user, close with OK or Cancel, and check the slots and the
// one-based waypoint arrays. A test that changes a slot after Open calls Load again, because the
// model's texts were taken from the earlier values. The SymbolList tests check codes, angles and
// drawing without this fixture, and the last tests run the real window.
class WaypointDialogTest : public EditingTest {
 protected:
  // The slots as an opener leaves them.
  void Open(std::uint8_t mode, double lat = 10, double lon = 20) {
    DialogMode = mode;
    DialogReal = {lat, lon};
    DialogName = QStringLiteral("OLD");
    DialogComment = QStringLiteral("first");
    // Modes 2 and 3 start with no symbol and no angle chosen, marked by 99998 and "99999". The
    // other modes start with the real symbol 48 and angle 0.
    DialogValue2 = mode == 2 || mode == 3 ? 99998 : 48;
    DialogText = mode == 2 || mode == 3 ? QStringLiteral("99999") : QStringLiteral("0");
    DialogValue = 0;
    DialogStyle = 3;
    DialogAltitude = 100;
    DialogIndex = 0;
    // Load comes last because the model builds its texts from the slots set above.
    m.Load();
  }
  WaypointDialogModel m;
};

TEST_F(WaypointDialogTest, NewWaypointTakesTheCommittedFields) {
  UtcOffsetMinutes = 180;
  // One waypoint already exists, so the new one must arrive at index 2.
  Add_Waypoint(1, 1);
  Open(1);
  EXPECT_EQ(m.altitudeText, "100.000");
  EXPECT_EQ(m.dateText, "00/00/00 00:00:00");
  EXPECT_EQ(DataModified, 0) << "opening is no change";
  // Commas are dropped from names and comments: "A,B,C" is stored as "ABC", and "x,y" below as
  // "xy".
  m.Leave_Name(QStringLiteral("A,B,C"));
  m.Leave_Altitude(QStringLiteral("60000"));
  EXPECT_EQ(m.altitudeText, "100.000") << "over 50,000 m refused and refilled";
  m.Leave_Position(QString(), QStringLiteral("45"), QStringLiteral("180"));
  EXPECT_EQ(DialogReal[1], 20) << "longitude 180 refused";
  // The two ranges differ at their ends: latitude 90 is accepted, while longitude 180 was refused
  // just above.
  m.Leave_Position(QString(), QStringLiteral("90"), QStringLiteral("-179.5"));
  EXPECT_EQ(DialogReal[0], 90);
  EXPECT_EQ(DialogReal[1], -179.5);
  // The all-zero date is valid input. It leaves only the UTC offset in seconds, 180 * 60 = 10800,
  // and OK stores that as the waypoint's time.
  m.Leave_Date(QStringLiteral("00/00/00 00:00:00"));
  EXPECT_EQ(DialogValue, 180 * 60);
  m.Leave_Comment_Line(QStringLiteral("x,y"));
  // The slider works in whole degrees and the waypoint stores tenths, so -45 becomes -450.
  m.Slider_Moved(-45);
  ASSERT_TRUE(m.OK());
  EXPECT_NE(DataModified, 0);
  ASSERT_EQ(WaypointCount, 2);
  EXPECT_EQ(WaypointName[2], "ABC");
  EXPECT_EQ(WaypointComment[2], "xy");
  EXPECT_EQ(WaypointLat[2], 90);
  EXPECT_EQ(WaypointTextAngle[2], -450);
  EXPECT_EQ(WaypointTime[2], 10800);
  EXPECT_EQ(WaypointAltitude[2], 100);
  EXPECT_EQ(WaypointIcon[2], 48);
  EXPECT_EQ(UndoWaypointKind, 4);
}

TEST_F(WaypointDialogTest, EditWritesChangedFieldsKeepsNamesAndFirstCommentLine) {
  Add_Waypoint(1, 2, 48, 4, "KEEP");
  Add_Waypoint(3, 4, 48, 3, "Other");
  WaypointComment[1] = "line one\r\nline two";
  Open(4, 1, 2);
  DialogName = "KEEP";
  DialogStyle = 4;  // a text box
  DialogComment = WaypointComment[1];
  DialogIndex = 1;
  // The name, style, comment and index were replaced after Open had loaded the model, so it must
  // load again to see them.
  m.Load();
  EXPECT_TRUE(m.multiLineComment);
  m.Leave_Name(QString());
  EXPECT_EQ(DialogName, "KEEP") << "an empty name keeps the old one";
  // Kind 0 holds a single line, so leaving the text box cuts the comment at its first line break.
  m.Choose_Kind(0);
  EXPECT_FALSE(m.multiLineComment);
  EXPECT_EQ(m.commentLine, "line one");
  ASSERT_TRUE(m.OK());
  EXPECT_EQ(WaypointComment[1], "line one");
  // The display mode is read through the waypoint's style index, since the choice is stored as a
  // row of the style table and not in the waypoint itself.
  EXPECT_EQ(WaypointStyles[size_t(WaypointStyleIndex[1])].DisplayMode, 0);
  EXPECT_EQ(WaypointName[1], "KEEP");
  EXPECT_EQ(DialogIndex, 0);

  // A name another waypoint has, in any case, is refused with a message; the window stays.
  Open(4, 1, 2);
  DialogName = "KEEP";
  DialogIndex = 1;
  m.Load();
  // Reading the messages also empties them, so the count below covers only the refused name.
  Messages();
  m.Leave_Name(QStringLiteral("other"));
  EXPECT_FALSE(m.OK());
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_EQ(WaypointName[1], "KEEP");
  // After a refusal the same model goes on: a free name and a second OK succeed without another
  // Load.
  m.Leave_Name(QStringLiteral("Third"));
  EXPECT_TRUE(m.OK());
  EXPECT_EQ(WaypointName[1], "Third");
}

TEST_F(WaypointDialogTest, EditKeepsTheNoPositionMarkUnlessAPositionWasTyped) {
  Add_Waypoint(-9999, -9999);
  for (bool typed : {false, true}) {
    // Both runs must start from the mark, so a position written by one cannot reach the other.
    WaypointLat[1] = WaypointLon[1] = -9999;
    Open(4, -9999, -9999);
    DialogName = WaypointName[1];
    DialogIndex = 1;
    m.Load();
    EXPECT_EQ(m.latitudeText, "-9999");
    // Only this call may replace the mark. Without it, OK must not take the -9999 shown in the
    // field for an entered position.
    if (typed) m.Leave_Position(QString(), QStringLiteral("5"), QStringLiteral("6"));
    ASSERT_TRUE(m.OK());
    EXPECT_EQ(WaypointLat[1], typed ? 5 : -9999);
    EXPECT_EQ(WaypointLon[1], typed ? 6 : -9999);
  }
}

TEST_F(WaypointDialogTest, MultiEditAndSymbolChoiceLeaveTheUnchangedMarks) {
  struct Case {
    std::uint8_t mode;
    bool chooseClass, chooseKind, cancel;
    std::int32_t symbol, value;  // DialogValue2 and DialogValue after closing
    std::int16_t style;          // DialogStyle after closing; -1: a style index
  };
  // In mode 3, 9999 in DialogValue or DialogStyle means that nothing was chosen there; the third
  // row chooses both and gets two style indices. Cancel is told from an OK without a symbol by
  // DialogValue2 alone: 99999 against 99998.
  const Case cases[] = {
      {3, false, false, false, 99998, 9999, 9999},
      {3, true, false, false, 99998, -1, 9999},
      {3, true, true, false, 99998, -1, -1},
      {2, false, false, true, 99999, 0, 3},
      {2, false, false, false, 99998, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << c.chooseClass << c.chooseKind << c.cancel);
    Open(c.mode);
    if (c.chooseClass) m.Choose_Class_Limit(30);
    if (c.chooseKind) m.Choose_Kind(1);
    if (c.cancel) m.Cancel();
    else ASSERT_TRUE(m.OK());
    EXPECT_EQ(DialogValue2, c.symbol);
    EXPECT_EQ(DialogText, "99999");
    // The -1 belongs to this table and is no slot value. The row number depends on the style
    // table's contents, so the test follows the index and checks the limit found there.
    if (c.value == -1) {
      ASSERT_GE(DialogValue, 1);
      EXPECT_EQ(WaypointStyles[size_t(DialogValue)].DisplayLimit, 30);
    } else {
      EXPECT_EQ(DialogValue, c.value);
    }
    if (c.style == -1) EXPECT_EQ(WaypointStyles[size_t(DialogStyle)].DisplayMode, 1);
    else EXPECT_EQ(DialogStyle, c.style);
    // These modes only hand answers back in the slots; adding or changing waypoints is left to the
    // opener.
    EXPECT_EQ(WaypointCount, 0);
  }
}

TEST_F(WaypointDialogTest, RoutePointDateComesBackAsSeconds) {
  Open(5);
  // Seconds count from 31/Dec/1989 00:00:00, so this date is one day, 86400, plus 10.
  m.Leave_Date(QStringLiteral("01/Jan/1990 00:00:10"));
  EXPECT_EQ(DialogValue, 86400 + 10);
  EXPECT_EQ(m.dateText, "01/Jan/1990 00:00:10");
  ASSERT_TRUE(m.OK());
  EXPECT_EQ(WaypointCount, 0);
  EXPECT_EQ(DialogValue, 86410);
}

TEST_F(WaypointDialogTest, BadInputLeavesTheSlotsUnchanged) {
  Open(1);
  // A date other than zero, so that a refused entry which cleared the slot would be noticed.
  DialogValue = 5000;
  m.Load();
  const auto before = std::make_tuple(DialogReal, DialogAltitude, DialogValue, DialogText);
  Messages();
  m.Leave_Position(QStringLiteral("zz"), QStringLiteral("north"), QStringLiteral("12x"));
  m.Leave_Altitude(QStringLiteral("high"));
  m.Leave_Date(QStringLiteral("32/13/2000"));
  m.Angle_Typed(QStringLiteral("181"));
  m.Angle_Typed(QStringLiteral("ten"));
  // The point (3, 4) is 5 away from the centre, inside the zone around it that gives no angle.
  m.Preview_Point(3, 4);
  EXPECT_EQ(std::make_tuple(DialogReal, DialogAltitude, DialogValue, DialogText), before);
  EXPECT_TRUE(Messages().isEmpty());
  // A date before the time origin is refused with a message, not mirrored after it.
  m.Leave_Date(QStringLiteral("30/Dec/1989 00:00:00"));
  EXPECT_EQ(DialogValue, 5000);
  EXPECT_EQ(Messages().size(), 1);
  // A style beyond the table opens style 3.
  DialogStyle = 99;
  m.Load();
  EXPECT_EQ(DialogStyle, 3);
}

TEST_F(WaypointDialogTest, FeetAndTheDefaults) {
  AltitudeUnitName = QStringLiteral("ft");
  Open(1);
  // 100 m is 328.08 ft, shown with one decimal; metres are shown with three. The slot itself stays
  // in metres, as the 304.8 below shows.
  EXPECT_EQ(m.altitudeText, "328.1");
  m.Leave_Altitude(QStringLiteral("1000"));
  EXPECT_FLOAT_EQ(DialogAltitude, 304.8f);
  DefaultWaypointIcon = 77;
  DefaultWaypointRotation = 4567;  // hundredths
  DefaultWaypointDisplay = 2;
  m.Waypoint_Default();
  EXPECT_EQ(DialogValue2, 77);
  // 4567 hundredths are 456.7 tenths, and the fraction is cut, not rounded.
  EXPECT_EQ(DialogText, "456");
  EXPECT_EQ(DialogStyle, 2);
  m.Choose_Symbol(12);
  m.Slider_Moved(90);
  m.Set_As_Default();
  EXPECT_EQ(DefaultWaypointIcon, 12);
  // The way back multiplies: 90 degrees are 900 tenths in the slot and 9000 hundredths in the
  // default.
  EXPECT_EQ(DefaultWaypointRotation, 9000);
}

TEST(SymbolList, FamiliesTabsAndCodesInUse) {
  // Tab 2 is missing here because its list depends on the waypoints in use; it is checked below.
  // Tabs 0 and 9 give the full list of 273, as tab 1 does.
  const struct {
    int tab;
    size_t count;
  } tabs[] = {{1, 273}, {3, 24}, {4, 184}, {5, 59}, {6, 68}, {7, 22}, {8, 28}, {9, 273}, {0, 273}};
  for (const auto& t : tabs) EXPECT_EQ(Tab_Codes(t.tab).size(), t.count) << "tab " << t.tab;
  for (int c = 1; c <= 273; ++c) EXPECT_NE(Symbol_Maker_Mask()[size_t(c)], 0) << c;
  EXPECT_EQ(Valid_Tab(9), 1);
  WaypointCount = 0;
  EXPECT_TRUE(Tab_Codes(2).empty());
  WaypointCount = 4;
  // The arrays must be grown to the new count before icons are written at 1 to 4.
  Grow_Data_Arrays();
  const int codes[] = {8, 48, 8, 18};
  for (int i = 0; i < 4; ++i) WaypointIcon[size_t(i + 1)] = std::int16_t(codes[i]);
  // A repeated code is listed once, at its first appearance, and the list is not sorted: 18 stays
  // after 48.
  EXPECT_EQ(Codes_In_Use(), (std::vector<int>{8, 48, 18}));
}

TEST(SymbolList, AngleFromAPointOfThePreview) {
  // Angles are tenths of a degree, and dy grows downwards, so (0, -20) is straight up, 900. For
  // (20, -10) the angle is 26.565 degrees, cut to 265. A distance of 10 along an axis gives none,
  // 11 does.
  const struct {
    int dx, dy;
    std::optional<int> angle;
  } cases[] = {{10, 0, std::nullopt}, {11, 0, 0},     {20, -10, 265}, {-20, 0, -1800},
               {0, -20, 900},         {0, 20, -900}, {0, 10, std::nullopt}, {-20, -20, 1350}, {-20, 20, -1350}};
  for (const auto& c : cases) EXPECT_EQ(Angle_From_Point(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
}

TEST(SymbolList, PreviewDrawsTheLabelOnlyWithAnAngle) {
  QImage a(81, 81, QImage::Format_RGB32), b(81, 81, QImage::Format_RGB32);
  Draw_Icone(a, 48, QStringLiteral("99999"), 3);
  Draw_Icone(b, 48, QStringLiteral("0"), 3);
  EXPECT_EQ(a.pixel(40 + 20, 40), qRgb(0, 0, 0)) << "the circle";
  EXPECT_NE(a, b) << "the label is drawn only with an angle";
  // Dark pixels are counted over a block right of and just below the centre at (40, 40), so the
  // test does not depend on the exact shape of the letters.
  int dark = 0;
  for (int x = 52; x < 80; ++x)
    for (int y = 41; y < 52; ++y) dark += qGray(b.pixel(x, y)) < 128;
  EXPECT_GT(dark, 5) << "label right of the centre at angle 0";
}

// The real window offscreen.
TEST_F(WaypointDialogTest, WindowCommitsTheFocusedFieldOnOkAndCancelMarks) {
  Add_Waypoint(0, 0, 8);
  Add_Waypoint(0, 0, 48);
  Open(1);
  {
    novoway w;
    w.show();
    w.Text3->setFocus();
    w.Text3->setText(QStringLiteral("NEW,ONE"));
    // The handler is called while the text is still in the focused field, so the click itself has
    // to commit it.
    w.Command2_Click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  ASSERT_EQ(WaypointCount, 3);
  EXPECT_EQ(WaypointName[3], "NEWONE");

  Open(2);
  {
    novoway w;
    EXPECT_TRUE(w.TabStrip1->isHidden()) << "symbols in use, without tabs";
    // Three waypoints exist by now, but the new one took symbol 48 from the slots, so only 8 and
    // 48 are in use.
    EXPECT_EQ(w.ListView1->count(), 2);
    EXPECT_EQ(w.ListView1->item(0)->data(Qt::UserRole).toString(), "8A");
    w.Command3->click();
  }
  EXPECT_EQ(DialogValue2, 99999);

  Open(3);
  WaypointIconSet = 9;
  // Mode 3 opens with no symbol; a real one is set here so that the list has an entry to select.
  DialogValue2 = 48;
  DialogText = "0";
  m.Load();
  {
    novoway w;
    EXPECT_EQ(w.TabStrip1->currentIndex(), 0) << "a stored tab 9 selects tab 1";
    EXPECT_EQ(w.ListView1->count(), 273);
    ASSERT_FALSE(w.ListView1->selectedItems().isEmpty());
    EXPECT_EQ(w.ListView1->selectedItems().first()->data(Qt::UserRole).toString(), "48A");
    EXPECT_TRUE(w.Frame2->isHidden());
  }
}

// Through the main window's service, modal as the openers show it; closing by the title bar
// counts as Cancel.
TEST_F(WaypointDialogTest, ServiceShowsTheWindowModallyAndClosingCancels) {
  Open(2);
  bool seen = false;
  // The modal call below does not return until the window closes, so the closing is queued first
  // and runs inside the dialog's own event loop. The reference to seen stays valid because the
  // test function is still waiting there.
  QTimer::singleShot(0, [&seen] {
    auto* w = qobject_cast<novoway*>(QApplication::activeModalWidget());
    seen = w != nullptr;
    if (w) w->close();
  });
  Show_Waypoint_Dialog(QStringLiteral("Select Waypoints by Symbols"));
  EXPECT_TRUE(seen);
  EXPECT_EQ(DialogValue2, 99999);
}

TEST_F(WaypointDialogTest, PicturesOfEveryMode) {
  if (qEnvironmentVariableIsEmpty("QLR_SHOTS")) GTEST_SKIP() << "QLR_SHOTS not set";
  Add_Waypoint(0, 0, 8);
  for (std::uint8_t mode = 1; mode <= 5; ++mode) {
    Open(mode, -23.5, -46.6);
    DialogComment = "A comment";
    // The comma joins both assignments under the if, so only mode 4 gets the text box style and
    // the two-line comment.
    if (mode == 4) DialogStyle = 4, DialogComment = "Box line 1\r\nline 2";
    if (mode != 2 && mode != 3) DialogValue = 1000000;
    novoway w;
    w.setWindowTitle(QStringLiteral("mode %1").arg(mode));
    Shot(w, QStringLiteral("novoway-mode%1").arg(mode));
  }
}

}  // namespace
