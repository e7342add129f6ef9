// The find and replace window on the data arrays, shown offscreen; map texts from a
// scripted library search.

#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/live_state.h"
#include "core/map_values.h"
#include "core/program_state.h"
#include "core/undo.h"
#include "core/variables.h"
#include "fixture.h"
#include "platform/app/dialogs.h"
#include "tools/find.h"

namespace {

// Each test starts from known values in the globals that the window reads, with dialogs answered
// by a script and map texts taken from mapTexts. The window works straight on the global data
// arrays, so a test adds data first, then opens a FindWindow with search, and afterwards reads
// both the result list and the arrays.
class FindTest : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    scoped = std::make_unique<ScopedDialogs>(dialogs);
    // The five low bits, 1 + 2 + 4 + 8 + 16, tick every kind of data; 16 alone is Maps. The
    // matching bits 32, 64 and 128 start cleared, so a test that needs one adds it.
    FindOptions = 31;
    // An entry of the list of page sizes, not a size: entry 0 gives 10 items and entry 1 gives 20.
    FindElementCount = 1;
    FindText.clear();
    ReplaceText.clear();
    DialogValue = 0;
    LiveSource = 0;
    LoadedMapCount = 0;
    ShowMapImages = -1;
    ImageCount = 0;
    mapSearches = 0;
  }
  // The dialog script is taken down before the fixture's members go. The two counts are globals
  // that outlive the fixture, so they return to zero for whatever test runs next.
  void TearDown() override {
    scoped.reset();
    LoadedMapCount = 0;
    ImageCount = 0;
  }
  // Collects the texts of message boxes in the order shown and skips other kinds of dialog, so a
  // test can compare the full list or just the last one.
  QStringList Messages() const {
    QStringList m;
    for (const auto& s : dialogs.shown())
      if (s.kind == ScriptedDialogs::Shown::Kind::Message) m << s.message.text;
    return m;
  }
  static QStringList Names(const FindWindow& f, int column = 1) {
    QStringList n;
    for (int i = 0; i < f.ListView1->topLevelItemCount(); ++i) n << f.ListView1->topLevelItem(i)->text(column);
    return n;
  }
  static QStringList Keys(const FindWindow& f) {
    QStringList n;
    for (int i = 0; i < f.ListView1->topLevelItemCount(); ++i)
      n << f.ListView1->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return n;
  }
  // The entry is a comment, a zero character and a file name. The count goes up before the arrays
  // grow, since the entries are 1-based. West 10, north 5, width 2 and height 1 cover longitudes
  // 10 to 12 and latitudes 4 to 5, the range the click test looks for.
  void Add_Image(const QString& entry) {
    ++ImageCount;
    Grow_Image_Arrays();
    ImageFileName[size_t(ImageCount)] = entry;
    ImageWest[size_t(ImageCount)] = 10;
    ImageNorth[size_t(ImageCount)] = 5;
    ImageWidth[size_t(ImageCount)] = 2;
    ImageHeight[size_t(ImageCount)] = 1;
  }
  ScriptedDialogs dialogs;
  std::unique_ptr<ScopedDialogs> scoped;
  // The library's search, scripted: each text of mapTexts found in map m1.
  struct ScriptedSearch final : MapTextSearch {
    FindTest& t;
    explicit ScriptedSearch(FindTest& test) : t(test) {}
    // The searched text is ignored: every entry of mapTexts counts as a hit, up to max. The call
    // is counted so that a test can prove the library was not asked.
    std::int32_t Find(const QString&, std::int16_t max, std::int16_t) override {
      ++t.mapSearches;
      return std::min<std::int32_t>(max, std::int32_t(t.mapTexts.size()));
    }
    std::int32_t Get(std::int16_t i, QString& name, QString& map, std::int32_t& e, std::int32_t& n, std::int32_t& w,
                     std::int32_t& s) override {
      // Hits are numbered from 1; 0 is the answer for a number outside the list.
      if (i < 1 || size_t(i) > t.mapTexts.size()) return 0;
      // Name and map come back padded with spaces, as from a fixed-length buffer. The list is
      // expected to show "x road" and "m1", so the window has to trim both.
      name = t.mapTexts[size_t(i - 1)] + QString(200, u' ');
      map = QStringLiteral("m1") + QString(38, u' ');
      // One degree in the library's integer scale, where 2^31 stands for 720 degrees. West 1 and
      // east 3 units must therefore bring longitudes 1 to 3 into view when the hit is clicked.
      const std::int32_t unit = std::int32_t(2147483648.0 / 720);
      e = 3 * unit, n = 2 * unit, w = 1 * unit, s = 1 * unit;
      return 2;
    }
  } search{*this};
  // Declared after search, which takes a reference to the fixture while it is still being built.
  // That works because the constructor stores the reference and reads nothing through it.
  std::vector<QString> mapTexts;
  int mapSearches = 0;
};

TEST_F(FindTest, MatchingAndReplacingOneField) {
  struct Case {
    const char* field;
    const char* text;
    std::uint8_t options;
    bool match;
    const char* replaced;  // by "c"
  };
  // Without 64 letter case is ignored and the last hit is the one replaced: "Xab-AB" gives
  // "Xab-c", but with 64 "Xc-AB". Bit 32 asks for the whole field when matching, yet replacing
  // does not look at it, so "Camp 2" does not match "Camp" and still turns into "c 2". Bit 128
  // replaces the whole field once the text is found in it.
  const Case cases[] = {
      {"Xab-AB", "ab", 0, true, "Xab-c"},       {"Xab-AB", "ab", 64, true, "Xc-AB"},
      {"Xab-AB", "aB", 64, false, "Xab-AB"},     {"camp", "Camp", 32, true, "c"},
      {"Camp 2", "Camp", 32, false, "c 2"},      {"Camp 2", "camp", 32 | 64, false, "Camp 2"},
      {"Camp 2", "amp", 128, true, "c"},         {"", "a", 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " / " + c.text + " / " + std::to_string(c.options));
    EXPECT_EQ(Find_Matches(QString::fromLatin1(c.field), QString::fromLatin1(c.text), c.options), c.match);
    bool changed = false;
    EXPECT_EQ(Find_Replace_Field(QString::fromLatin1(c.field), QString::fromLatin1(c.text), QStringLiteral("c"), c.options,
                                 changed),
              QString::fromLatin1(c.replaced));
  }
}

TEST_F(FindTest, MaxItemsPagesThroughTheHitsWhileReplacing) {
  for (int i = 1; i <= 25; ++i) Add_Waypoint(1, 1, QStringLiteral("Spot %1").arg(i));
  Add_Waypoint(1, 1, QStringLiteral("Other"));
  DialogValue = 1;
  FindElementCount = 0;  // 10
  FindWindow f(nullptr, search);
  EXPECT_EQ(f.FindMaxItems, 10);
  f.Text1->setText(QStringLiteral("spot"));
  f.Text2->setText(QStringLiteral("Place"));
  std::vector<int> pages;
  f.Command3_Click();  // an empty list is filled first
  // A page is recorded when its first row is current, which is just after it was filled. The guard
  // lies above the 25 replacements needed, so a window that never reports the end fails the test
  // instead of hanging it.
  for (int guard = 0; guard < 40 && Messages().isEmpty(); ++guard) {
    if (f.ListView1->currentItem() && f.ListView1->indexOfTopLevelItem(f.ListView1->currentItem()) == 0)
      pages.push_back(f.ListView1->topLevelItemCount());
    f.Command3_Click();
  }
  EXPECT_EQ(pages, (std::vector<int>{10, 10, 5}));
  EXPECT_EQ(Messages(), QStringList{"Search Concluded"});
  for (int i = 1; i <= 25; ++i) EXPECT_EQ(WaypointName[size_t(i)], QStringLiteral("Place %1").arg(i));
  EXPECT_EQ(WaypointName[26], "Other");
  EXPECT_EQ(DataModified, -1);
}

// There are 15 waypoints, 20 tracklogs and one map text, 36 hits in all. The first page of 20
// takes 15 waypoints and 5 tracklogs, the second the other 15 tracklogs and the map text, which
// makes 16.
TEST_F(FindTest, DefaultEntryAndKindsFillingOnePage) {
  for (int i = 1; i <= 15; ++i) Add_Waypoint(1, 1, QStringLiteral("x%1").arg(i));
  for (int i = 1; i <= 20; ++i) {
    Add_Track({{0, 0}, {0, 1}});
    TrackName[size_t(TrackCount)] = QStringLiteral("x track %1").arg(i);
  }
  LoadedMapCount = 1;
  mapTexts = {QStringLiteral("x road")};
  FindWindow f(nullptr, search);
  EXPECT_EQ(f.FindMaxItems, 20);  // the default entry
  f.Text1->setText(QStringLiteral("x"));
  // False means the page filled up before all kinds were searched; true means the search reached
  // its end.
  EXPECT_FALSE(f.Search_Data(false));
  const QStringList keys = Keys(f);
  ASSERT_EQ(keys.size(), 20);
  EXPECT_EQ(keys[14], "15W");
  EXPECT_EQ(keys[15], "1T");
  EXPECT_EQ(keys[19], "5T");
  // A page already full must not start a library search.
  EXPECT_EQ(mapSearches, 0);
  EXPECT_EQ(f.FindResumeKind, 2);
  // The resume position is the last tracklog listed, so the next page begins at 6T.
  EXPECT_EQ(f.FindResumeIndex, 5);
  // The next page goes on with the tracklogs and ends with the map texts.
  EXPECT_TRUE(f.Search_Data(false));
  const QStringList next = Keys(f);
  ASSERT_EQ(next.size(), 16);
  EXPECT_EQ(next[0], "6T");
  EXPECT_EQ(next[15], "1M");
  EXPECT_EQ(f.ListView1->topLevelItem(15)->text(1), "x road");
  EXPECT_EQ(f.ListView1->topLevelItem(15)->text(2), "m1");
  EXPECT_EQ(mapSearches, 1);

  // Only Maps ticked and no map loaded: nothing.
  LoadedMapCount = 0;
  FindOptions = 16;
  EXPECT_TRUE(f.Search_Data(false));
  EXPECT_EQ(f.ListView1->topLevelItemCount(), 0);
}

TEST_F(FindTest, ReplaceRulesPerKind) {
  Add_Waypoint(1, 1, QStringLiteral("ab"));
  WaypointComment[1] = QStringLiteral("ab");
  Add_Waypoint(1, 1, QStringLiteral("keep"));
  WaypointComment[2] = QStringLiteral("xab");
  Add_Track({{0, 0}, {0, 1}});
  TrackName[1] = QStringLiteral("ab");
  Add_Route({{0, 0}, {0, 1}, {0, 2}});
  // The trailing space has to survive in the data although the list shows the name trimmed.
  for (int k = 1; k <= 3; ++k) RouteStops[size_t(k)].RouteName = QStringLiteral("Route ab ");
  Add_Route({{1, 0}, {1, 1}});
  Add_Image(QStringLiteral("ab map") + QChar(0) + QStringLiteral("/x/ab.png"));
  Add_Image(QStringLiteral("plain") + QChar(0) + QStringLiteral("/x/ab.png"));  // only the file name holds it
  Add_Image(QStringLiteral("ab without comment"));

  FindWindow f(nullptr, search);
  f.Text1->setText(QStringLiteral("ab"));
  f.Search_Data(false);
  // Waypoint 1 holds the text in name and comment and the route in three stops, but each is one
  // hit. Waypoint 2 is found by its comment alone. Image 3 has no zero character, hence no comment
  // to search.
  EXPECT_EQ(Keys(f), (QStringList{"1W", "2W", "1T", "1R", "1I"}));
  EXPECT_EQ(Names(f, 1)[3], "Route ab");

  // Replace All by nothing: a name is never emptied, a comment is, and hits are counted.
  ReplaceText.clear();
  f.Command4_Click();
  // Five is the number of hits listed, not of fields or stops changed. Waypoint 1 counts although
  // its name was refused, because its comment was emptied.
  EXPECT_EQ(Messages().back(), "5 replacements were made");
  EXPECT_EQ(WaypointName[1], "ab");
  EXPECT_EQ(WaypointComment[1], "");
  EXPECT_EQ(WaypointComment[2], "x");
  EXPECT_EQ(TrackName[1], "");
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(RouteStops[size_t(k)].RouteName, "Route  ") << k;
  EXPECT_EQ(RouteStops[4].RouteName, "R2");
  EXPECT_EQ(ImageFileName[1], QStringLiteral(" map") + QChar(0) + QStringLiteral("/x/ab.png"));
  EXPECT_EQ(ImageFileName[2], QStringLiteral("plain") + QChar(0) + QStringLiteral("/x/ab.png"));
  EXPECT_EQ(ImageFileName[3], "ab without comment");

  // Whole field: only the field that holds the text is replaced.
  Undo_Last_Edit();
  EXPECT_EQ(WaypointComment[1], "ab");
  EXPECT_EQ(TrackName[1], "ab");
  EXPECT_EQ(RouteStops[2].RouteName, "Route ab ");
  FindOptions = 31 | 128;
  // Leaves the name as the one field of waypoint 1 that holds the text, so a whole-field
  // replacement must pass over the comment.
  WaypointComment[1] = QStringLiteral("nothing here");
  // Set directly instead of through the text box: Command4_Click takes the replacement from this
  // global.
  ReplaceText = QStringLiteral("New");
  f.Command4_Click();
  // The image comments are not in the undo: the first image no longer holds the text.
  EXPECT_EQ(Messages().back(), "4 replacements were made");
  EXPECT_EQ(WaypointName[1], "New");
  EXPECT_EQ(WaypointComment[1], "nothing here");
  EXPECT_EQ(WaypointName[2], "keep");
  EXPECT_EQ(WaypointComment[2], "New");
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(RouteStops[size_t(k)].RouteName, "New") << k;
}

TEST_F(FindTest, MapTextHitsCannotBeReplacedAndClicksShowTheHit) {
  Add_Waypoint(-20, -40, QStringLiteral("Alpha"));
  Add_Waypoint(-21, -41, QStringLiteral("Beta"));
  Add_Track({{0, 0}, {0, 1}, {0, 2}});
  TrackName[1] = QStringLiteral("Alpha trail");
  Add_Image(QStringLiteral("Alpha sheet") + QChar(0) + QStringLiteral("/x/a.png"));
  LoadedMapCount = 1;
  mapTexts = {QStringLiteral("Alpha road")};
  DialogValue = 1;
  FindWindow f(nullptr, search);
  f.Text1->setText(QStringLiteral("alpha"));
  f.Command1_Click();
  ASSERT_EQ(Keys(f), (QStringList{"1W", "1T", "1I", "1M"}));

  f.ListView1->setCurrentItem(f.ListView1->topLevelItem(3));
  f.Command3_Click();
  EXPECT_EQ(Messages(), QStringList{"Maps can not be changed!"});

  // A click on a waypoint selects it and clears the point selection; a click on a tracklog does
  // the reverse and selects from its second point on, here points 2 and 3 of 3.
  f.ListView1_ItemClick(f.ListView1->topLevelItem(0));
  EXPECT_EQ(SelectedWaypointCount, 1);
  EXPECT_EQ(SelectedWaypoints[1], 1);
  EXPECT_EQ(SelectedPointCount, 0);
  f.ListView1_ItemClick(f.ListView1->topLevelItem(1));
  EXPECT_EQ(SelectedWaypointCount, 0);
  ASSERT_EQ(SelectedPointCount, 2);
  EXPECT_EQ(SelectedPoints[1], 2);
  EXPECT_EQ(SelectedPoints[2], 3);
  f.ListView1_ItemClick(f.ListView1->topLevelItem(2));
  EXPECT_LE(ViewLonMin, 10);
  EXPECT_GE(ViewLonMax, 12);
  EXPECT_LE(ViewLatMin, 4);
  EXPECT_GE(ViewLatMax, 5);
  f.ListView1_ItemClick(f.ListView1->topLevelItem(3));
  EXPECT_LE(ViewLonMin, 1);
  EXPECT_GE(ViewLonMax, 3);
}

TEST_F(FindTest, LiveSourceAndUndoOfTheOpening) {
  Add_Waypoint(1, 1, QStringLiteral("ab"));
  // While the window is open a LiveSource of 0 becomes 6, and closing brings the 0 back. Another
  // value, here 2, stays as it is throughout.
  for (std::uint8_t source : {std::uint8_t(0), std::uint8_t(2)}) {
    LiveSource = source;
    {
      FindWindow f(nullptr, search);
      EXPECT_EQ(LiveSource, source == 0 ? 6 : source);
      f.close();
    }
    EXPECT_EQ(LiveSource, source);
  }
  DialogValue = 1;
  {
    FindWindow f(nullptr, search);
    f.Text1->setText(QStringLiteral("a"));
    f.Text2->setText(QStringLiteral("z"));
    f.Command4_Click();
    // The second click finds no "a" left in "zb". One undo must still lead back to "ab", so the
    // undo state has to be the one from before both clicks.
    f.Command4_Click();
  }
  EXPECT_EQ(WaypointName[1], "zb");
  EXPECT_EQ(FindText, "a");
  EXPECT_EQ(ReplaceText, "z");
  Undo_Last_Edit();
  EXPECT_EQ(WaypointName[1], "ab");
}

}  // namespace
