// Printed data lists: the chooser's ranges and renumbering, and the lines on a real PDF.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/variables.h"
#include "fixture.h"
#include "platform/printer/printer.h"
#include "print/data_lists.h"
#include "print/printdata.h"

using printer::Printer;

namespace {

// Names match indexes (W1 at 1) only when no waypoint exists yet, because Add_Waypoint appends.
// All of them share one position, with altitude and time 0.
void Some_Waypoints(int n) {
  for (int i = 1; i <= n; ++i) PrintTest::Add_Waypoint(QStringLiteral("W%1").arg(i), -23.5, -46.5);
}

// For both indexes 0 leaves the kind out, 1 takes all of it and 2 a part. `from` and `to` are read
// only when waypoints is 2, `entry` only when tracks is 2.
struct Choice {
  int waypoints;  // option index
  int tracks;
  QString from{}, to{};
  QString entry{};  // Combo1 entry for tracks == 2
};

// Only registers a script, so it has to be called before Print_List_Of_Data opens the chooser. The
// choice is captured by value because the caller's temporary is gone by the time the script runs.
void Choose(ScriptedDialogs& dialogs, const Choice& c) {
  dialogs.Drive_Windows_Of<printdata>([c](printdata& w) {
    w.Option2_Click(c.waypoints);
    if (c.waypoints == 2) {
      w.Text1->setText(c.from);
      w.Text2->setText(c.to);
    }
    w.Option1_Click(c.tracks);
    if (c.tracks == 2) {
      // `entry` must be the text as the list shows it, trimmed or replaced by "<Unamed>", not the
      // raw track name. A text that isn't found gives index -1, which clears the selection.
      w.Combo1->setCurrentIndex(w.Combo1->findText(c.entry));
      w.Combo1_Click();
    }
    w.command3_Click();
  });
}

// Lines whose first field is the counter.
QStringList Counter_Lines(const QString& text, const QString& counter) {
  // Lines_With alone is too wide: a distance such as 00001.113 on the line of point 00002 also
  // contains "00001". Checking the start of the trimmed line leaves only the counter's own line.
  QStringList out;
  for (const QString& line : Lines_With(text, counter))
    if (line.trimmed().startsWith(counter)) out << line;
  return out;
}

}  // namespace

TEST_F(PrintTest, WaypointRangeIsReadAsTheListNeedsIt) {
  Some_Waypoints(12);
  // Expected readings with 12 waypoints: an empty last field repeats the first, a reversed pair is
  // swapped, and a minus sign is dropped (-2 gives 2). A last number above 12 is cut to 12, but a
  // range wholly above it gives 0, 0. Halves go to the even number, so 2.5 and 3.5 become 2 and 4.
  // Text and a number too large to hold read as 0.
  struct Case {
    const char* first;
    const char* last;
    int from, to;
  } const cases[] = {
      {"5", "", 5, 5},      {"9", "3", 3, 9},   {"-2", "4", 2, 4}, {"13", "20", 0, 0}, {"10", "99", 10, 12},
      {"abc", "", 0, 0},    {"2.5", "3.5", 2, 4}, {"1e300", "3", 0, 3}, {"", "", 0, 0},
  };
  printdata w(nullptr);
  w.Option2_Click(2);
  for (const Case& c : cases) {
    w.Text1->setText(QString::fromLatin1(c.first));
    w.Text2->setText(QString::fromLatin1(c.last));
    EXPECT_EQ(DialogValue, c.from) << c.first << ".." << c.last;
    EXPECT_EQ(DialogValue2, c.to) << c.first << ".." << c.last;
  }
  // Taking all waypoints must replace the 0, 0 left by the last case with the full range 1 to 12.
  w.Option2_Click(1);
  EXPECT_EQ(DialogValue, 1);
  EXPECT_EQ(DialogValue2, 12);
  EXPECT_FALSE(w.Text1->isEnabled());
}

TEST_F(PrintTest, ChooserRenumbersOwnersAndListsEveryTrackAndRoute) {
  Add_Track(QStringLiteral("Beta"), 2, {{1, 1}, {1, 2}});
  Add_Track(QString(), 5, {{2, 1}, {2, 2}, {2, 3}});
  Add_Track(QStringLiteral("  Alpha "), 9, {{3, 1}});
  Add_Route(QStringLiteral("South"), RouteOwnerBase + 7, {{4, 1}, {4, 2}});
  Add_Route(QStringLiteral("   "), RouteOwnerBase + 9, {{5, 1}, {5, 2}});
  // Add_Track stored the names under the old owners 2, 5 and 9. Slots 1 to 3 are filled here
  // because those are the numbers the tracks carry once the constructor has renumbered them.
  TrackName[1] = QStringLiteral("Beta"), TrackName[2] = QString(), TrackName[3] = QStringLiteral("  Alpha ");
  printdata w(nullptr);
  EXPECT_EQ(TrackCount, 3);
  // The point arrays count from 1, so the copy skips element 0 and ends after PointCount elements.
  const std::vector<std::int32_t> owners(PointOwner.begin() + 1, PointOwner.begin() + PointCount + 1);
  EXPECT_EQ(owners, (std::vector<std::int32_t>{1, 1, 2, 2, 2, 3, 2500001, 2500001, 2500002, 2500002}));
  QStringList texts;
  for (int i = 0; i < w.Combo1->count(); ++i) texts << w.Combo1->itemText(i);
  // Entries are trimmed and sorted, with routes in parentheses. The blank route becomes "(Route)"
  // and the track without a name "<Unamed>".
  EXPECT_EQ(texts, (QStringList{"(Route)", "(South)", "<Unamed>", "Alpha", "Beta"}));
  EXPECT_FALSE(w.Frame1->isEnabled());  // no waypoints

  w.Option1_Click(2);
  w.Combo1->setCurrentIndex(w.Combo1->findText(QStringLiteral("<Unamed>")));
  w.Combo1_Click();
  // DialogReal holds the first and last point of the pick: two points of the first track come
  // before, so the three of this one are 3 to 5.
  EXPECT_EQ(DialogReal[0], 3);
  EXPECT_EQ(DialogReal[1], 5);
  // Cancelling has to clear the range, since these globals outlive the window.
  w.Command2_Click();
  EXPECT_EQ(DialogReal[0], 0);
}

TEST_F(PrintTest, WaypointLinesOnThePage) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  Some_Waypoints(4);
  // -9999 in one coordinate is enough to mark a waypoint as having no position.
  WaypointLat[3] = -9999;
  Add_Waypoint(QStringLiteral("ABCDEFGHIJKLMN"), -23.12345, -46.5, -9999, 0, QStringLiteral("  a comment  "));
  Add_Waypoint(QStringLiteral("Timed"), 10, 20, 12.5, 3600 * 24 + 61);
  UtcOffsetMinutes = 60;  // local time is an hour behind UTC
  Printer().SetOrientation(printer::kLandscape);
  Choose(dialogs, {1, 0});
  Print_List_Of_Data();
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_EQ(Printer().Orientation(), printer::kLandscape);
  EXPECT_EQ(DialogValue, 0);
  const QString text = Pdf_Text(pdf());
  ASSERT_EQ(Lines_With(text, QStringLiteral("******** WAYPOINTS ********")).size(), 1);
  const QStringList five = Lines_With(text, QStringLiteral("00005"));
  ASSERT_EQ(five.size(), 1);
  // The name has 14 letters and is cut to ten. The space after J shows that the field ends there.
  EXPECT_TRUE(five[0].contains(QStringLiteral("ABCDEFGHIJ ")));
  EXPECT_FALSE(five[0].contains(QStringLiteral("ABCDEFGHIJK")));
  EXPECT_TRUE(five[0].contains(QStringLiteral("-23.1234500000000")));
  EXPECT_TRUE(five[0].contains(QStringLiteral("-46.5000000000000")));
  EXPECT_TRUE(five[0].contains(QStringLiteral("-009999.00")));
  EXPECT_TRUE(five[0].contains(QStringLiteral("00/00/00 00:00:00")));
  EXPECT_TRUE(five[0].contains(QStringLiteral("a comment")));
  // These are the icon 18, style 1 and text angle 0 that Add_Waypoint sets, anchored to the end of
  // the line.
  EXPECT_TRUE(five[0].contains(QRegularExpression(QStringLiteral("018 +01 +000\\.0\\s*$"))));
  const QStringList three = Lines_With(text, QStringLiteral("00003"));
  ASSERT_EQ(three.size(), 1);
  EXPECT_EQ(three[0].trimmed(), QStringLiteral("00003"));  // no position: only its index
  const QStringList six = Lines_With(text, QStringLiteral("00006"));
  ASSERT_EQ(six.size(), 1);
  // The time is 86461 seconds, one day and 61 seconds. Taking off the 60 minutes leaves 82861,
  // which is 23:01:01 on the day the count starts, 31/12/89.
  EXPECT_TRUE(six[0].contains(QStringLiteral("31/12/89 23:01:01"))) << six[0].toStdString();
  EXPECT_TRUE(six[0].contains(QStringLiteral("000012.50")));
  EXPECT_EQ(Pdf_Pages(pdf()), 1);  // the new page after the list waits for more
}

// Only the longitude is missing here, yet the latitude must not be printed either, and `group`
// must stay empty.
TEST_F(PrintTest, WaypointWithoutPositionHasItsIndexAndThreeTabs) {
  Some_Waypoints(2);
  WaypointLon[2] = -9999;
  QString group;
  EXPECT_EQ(Waypoint_List_Line(2, group), QStringLiteral("\t00002\t\t\t"));
  EXPECT_TRUE(group.isEmpty());
}

TEST_F(PrintTest, TrackAndRouteLinesOnThePages) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  // The second point has the same time as the first, the third has no position, and the fourth has
  // a position but no altitude. Each takes a different path through the distance and speed
  // columns.
  Add_Track(QString(), 1, {{0, 0, 10, 100}, {0, 0.01, 10, 100}, {-9999, -9999, -9999, 0}, {0, 0.02, -9999, 400}});
  Add_Route(QStringLiteral("Home"), RouteOwnerBase + 1, {{1, 1, 5}, {1, 1.01, 5}});
  Add_Route(QString(), RouteOwnerBase + 2, {{2, 2}});
  Add_Waypoint(QStringLiteral("W"), 1, 1);
  Printer().SetOrientation(printer::kLandscape);
  Choose(dialogs, {0, 1});
  Print_List_Of_Data();
  EXPECT_EQ(Pdf_Pages(pdf()), 2);  // the routes start a new page
  const QString text = Pdf_Text(pdf());
  const QStringList pages = text.split(u'\f');
  // pdftotext also ends the last page with a form feed, so the split can give an empty piece
  // beyond the two pages.
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("**** TRACKLOG:")));
  EXPECT_FALSE(pages[0].contains(QStringLiteral("ROUTE")));
  EXPECT_EQ(Lines_With(pages[0], QStringLiteral("TRACKLOG"))[0].trimmed(), QStringLiteral("**** TRACKLOG:"));

  const QStringList first = Counter_Lines(pages[0], QStringLiteral("00001"));
  ASSERT_EQ(first.size(), 1);
  EXPECT_TRUE(first[0].contains(QStringLiteral("0010.00")));
  EXPECT_FALSE(first[0].contains(QStringLiteral("km/h")));  // no segment before the first point
  const QStringList second = Counter_Lines(pages[0], QStringLiteral("00002"));
  ASSERT_EQ(second.size(), 1);
  // On the equator 0.01 degree is 6378137 m * pi / 180 * 0.01, about 1113 m, printed in
  // kilometres.
  EXPECT_TRUE(second[0].contains(QStringLiteral("00001.113")));  // 0.01 degree on the equator
  EXPECT_TRUE(second[0].contains(QStringLiteral("0.00km/h")));   // equal times
  EXPECT_EQ(Counter_Lines(pages[0], QStringLiteral("00003"))[0].trimmed(), QStringLiteral("00003"));
  const QStringList fourth = Counter_Lines(pages[0], QStringLiteral("00004"));
  ASSERT_EQ(fourth.size(), 1);
  // A missing altitude is printed as its marker value, unlike a missing position, which empties
  // the line.
  EXPECT_TRUE(fourth[0].contains(QStringLiteral("-9999.00")));
  EXPECT_FALSE(fourth[0].contains(QStringLiteral("km/h")));  // after a point without a position

  EXPECT_EQ(Lines_With(pages[1], QStringLiteral("**** ROUTE: Home")).size(), 1);
  const QStringList unnamed = Lines_With(pages[1], QStringLiteral("**** ROUTE:"));
  ASSERT_EQ(unnamed.size(), 2);
  EXPECT_EQ(unnamed[1].trimmed(), QStringLiteral("**** ROUTE:"));
  // RP numbers count all points, so after four track points RP6 is the second stop of Home. Its
  // symbol and style are both 0 from Add_Route's defaults and are expected to print as 048 and 03.
  const QStringList stop = Lines_With(pages[1], QStringLiteral("RP6"));
  ASSERT_EQ(stop.size(), 1);
  EXPECT_TRUE(stop[0].contains(QRegularExpression(QStringLiteral("stop +048 +03"))));
  EXPECT_TRUE(stop[0].contains(QStringLiteral("0005.00")));
}

TEST_F(PrintTest, RoutesAloneNeedNoPageBreakAndOneTrackPrintsAlone) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  Add_Route(QStringLiteral("A"), RouteOwnerBase + 1, {{1, 1}, {1, 2}});
  Add_Route(QStringLiteral("B"), RouteOwnerBase + 2, {{2, 2}});
  Choose(dialogs, {0, 1});
  Print_List_Of_Data();
  EXPECT_EQ(Pdf_Pages(pdf()), 1);

  Reset_Data_Arrays();
  // The builders append behind these counts, so they must be 0 for the new tracks to start at
  // point 1.
  PointCount = TrackCount = 0;
  Add_Track(QStringLiteral("One"), 1, {{0, 0}, {0, 1}});
  Add_Track(QStringLiteral("Two"), 2, {{1, 0}, {1, 1}, {1, 2}});
  Add_Track(QStringLiteral("Three"), 3, {{2, 0}});
  Choose(dialogs, {0, 2, {}, {}, QStringLiteral("Two")});
  Print_List_Of_Data();
  const QString text = Pdf_Text(pdf());
  EXPECT_EQ(Lines_With(text, QStringLiteral("TRACKLOG")), QStringList{Lines_With(text, QStringLiteral("TRACKLOG: Two"))});
  // Two lies at points 3 to 5 but its counter starts at 1, so 00003 is its last line and 00004
  // must not appear.
  EXPECT_EQ(Lines_With(text, QStringLiteral("00003")).size(), 1);
  EXPECT_TRUE(Lines_With(text, QStringLiteral("00004")).isEmpty());
}

TEST_F(PrintTest, PrintPointsWidensTheRangeToWholeTracks) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  Add_Track(QStringLiteral("One"), 1, {{0, 0}, {0, 1}, {0, 2}});
  Add_Track(QStringLiteral("Two"), 2, {{1, 0}, {1, 1}});
  Add_Track(QStringLiteral("Three"), 3, {{2, 0}, {2, 1}});
  // One holds points 1 to 3, Two 4 and 5, Three 6 and 7. The range 2 to 4 must therefore grow to 1
  // to 5.
  ASSERT_TRUE(Imprime_Dados(2, 2, 4));  // from inside One to inside Two
  // Imprime_Dados leaves the job open, so it has to be ended before the PDF can be read.
  ASSERT_TRUE(Printer().EndDoc());
  const QString text = Pdf_Text(pdf());
  EXPECT_EQ(Lines_With(text, QStringLiteral("TRACKLOG")).size(), 2);
  EXPECT_TRUE(Lines_With(text, QStringLiteral("Three")).isEmpty());
  EXPECT_EQ(Lines_With(text, QStringLiteral("00003")).size(), 1);
}

TEST_F(PrintTest, CancelAndNothingChosenPrintNothing) {
  Some_Waypoints(3);
  Add_Track(QStringLiteral("T"), 1, {{0, 0}, {0, 1}});
  // Both lists are chosen before cancelling, to show that the choice is dropped. The second run
  // confirms the window with nothing chosen.
  dialogs.Drive_Windows_Of<printdata>([](printdata& w) {
    w.Option2_Click(1);
    w.Option1_Click(1);
    w.Command2_Click();
  });
  Print_List_Of_Data();
  Choose(dialogs, {0, 0});
  Print_List_Of_Data();
  EXPECT_FALSE(QFile::exists(pdf()));
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(PrintTest, AFailingListReportsAndRestoresTheOrientation) {
  Some_Waypoints(3);
  Printer().SetOutputFile(dir.path());  // a folder: the job cannot be written
  Printer().SetOrientation(printer::kPortrait);
  dialogs.Drive_Windows_Of<printdata>([](printdata& w) {
    // The script changes the orientation while the chooser is open, so the portrait expected below
    // can only come from a restore after the failure.
    Printer().SetOrientation(printer::kLandscape);  // chosen in the set-up for this print
    w.Option2_Click(1);
    w.command3_Click();
  });
  Print_List_Of_Data();
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_FALSE(dialogs.shown()[0].message.text.isEmpty());
  EXPECT_EQ(Printer().Orientation(), printer::kPortrait);
  EXPECT_FALSE(Printer().InJob());
}

// Runs only when the folder is given in the environment, and checks no more than that the picture
// can be saved.
TEST_F(PrintTest, ChooserPicture) {
  const QString shots = qEnvironmentVariable("QLR_SCREENSHOT_DIR");
  if (shots.isEmpty()) GTEST_SKIP() << "QLR_SCREENSHOT_DIR not set";
  Some_Waypoints(3);
  Add_Track(QStringLiteral("Morning walk"), 1, {{0, 0}, {0, 1}});
  printdata w(nullptr);
  w.Option2_Click(2);
  w.Text1->setText(QStringLiteral("2"));
  w.Option1_Click(2);
  w.show();
  QApplication::processEvents();
  ASSERT_TRUE(QDir().mkpath(shots));
  EXPECT_TRUE(w.grab().save(QDir(shots).filePath(QStringLiteral("print_data_chooser.png"))));
}
