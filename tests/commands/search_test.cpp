// The search toolbar's name list and its selection, Select All, and the View menu popped up
// under the main toolbar's buttons.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <map>

#include "fixture.h"


namespace {

// The tests fill the global data arrays, open a list through a toolbar button and pick from it
// with choose(). Waypoints, points and selections count from 1 in those arrays, which the helpers
// here take into account.
class SearchTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    form_ = start();
  }

  // Gives point i + 1 the owner owners[i]. Count and bound are set before Grow_Data_Arrays so that
  // there is room for the writes after it; nine owners give points 1 to 9 and a bound of at least
  // 8.
  static void setOwners(const std::vector<int32_t>& owners) {
    PointCount = int32_t(owners.size());
    // The bound only grows, so a shorter list after a longer one does not lower it.
    PointGrowBound = std::max(PointGrowBound, PointCount - 1);
    Grow_Data_Arrays();
    for (size_t i = 0; i < owners.size(); ++i) PointOwner[i + 1] = owners[i];
    // The zero behind the last point ends its run, even where a longer list from an earlier case
    // left an owner there.
    PointOwner[owners.size() + 1] = 0;
  }
  // Slot 0 is not part of the selection, so the copy starts at slot 1.
  static std::vector<int32_t> selectedPoints() {
    return std::vector<int32_t>(SelectedPoints.begin() + 1, SelectedPoints.begin() + 1 + SelectedPointCount);
  }
  // Each entry becomes "text=data", which lets one comparison cover the order, the names and the
  // stored index.
  QStringList items() const {
    QStringList t;
    for (int i = 0; i < form_->Combo1->count(); ++i) t << form_->Combo1->itemText(i) + "=" + form_->Combo1->itemData(i).toString();
    return t;
  }
  // Picks an entry and then runs the double-click handler, which works on the current entry. A
  // missing text fails the test but returns only from this helper.
  void choose(const QString& text) {
    const int i = form_->Combo1->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    form_->Combo1->setCurrentIndex(i);
    Combo1_DblClick();
  }

  MainForm* form_ = nullptr;
};

TEST_F(SearchTest, WaypointNamesAreListedTrimmedSortedAndCapped) {
  WaypointCount = 40000;
  WaypointGrowBound = WaypointCount - 1;
  Grow_Data_Arrays();
  // The names run backwards: waypoint 1 would be N40000 and waypoint 40000 is N00001. Sorted order
  // is thus the reverse of index order, which shows whether the cap is applied before or after
  // sorting.
  for (int i = 1; i <= WaypointCount; ++i) WaypointName[size_t(i)] = QStringLiteral("N%1").arg(40001 - i, 5, 10, QLatin1Char('0'));
  // The spaces go before the cut: the 30 characters kept start at the "A". The name also sorts
  // ahead of all the "N" names.
  WaypointName[1] = "   A waypoint name of more than thirty characters  ";
  WaypointListChanged = -1;
  NameListMode = 0;
  clickKey(form_->Toolbar2, "FindData");
  ASSERT_FALSE(!isOpen(form_->Combo1));
  // The first 32700 waypoints are taken and then sorted. Waypoint 32700 has 40001 - 32700 = 7301,
  // the lowest number among them; sorting all 40000 first would put N00001 here.
  EXPECT_EQ(form_->Combo1->count(), 32700);
  EXPECT_EQ(form_->Combo1->itemText(0), "A waypoint name of more than t");
  EXPECT_EQ(form_->Combo1->itemData(0).toInt(), 1);
  EXPECT_EQ(form_->Combo1->itemText(1), "N07301");  // waypoint 32700 is the last listed
  EXPECT_EQ(form_->Combo1->itemData(1).toInt(), 32700);
  EXPECT_EQ(form_->Combo1->currentText(), "A waypoint name of more than t");
  EXPECT_EQ(WaypointListChanged, 0);
  // A second click closes it; reopening an unchanged list keeps its items.
  clickKey(form_->Toolbar2, "FindData");
  EXPECT_TRUE(!isOpen(form_->Combo1));
  // The name changes but WaypointListChanged stays 0, so the reopened list must still hold the old
  // items.
  WaypointName[2] = "Changed";
  clickKey(form_->Toolbar2, "FindData");
  EXPECT_EQ(form_->Combo1->findText("Changed"), -1);
  // The comments mode closes the open list; the next click lists comments.
  clickKey(form_->Toolbar2, "WptComment");
  EXPECT_EQ(NameListMode, 1);
  EXPECT_TRUE(!isOpen(form_->Combo1));
}

TEST_F(SearchTest, TracksAndRoutesAreListedAtTheirFirstPoints) {
  // Points 1-2 are track 1, 3-4 track 2 and 5 track 3; points 6-7 and 8-9 are two routes, whose
  // owners here start at 2500001.
  setOwners({1, 1, 2, 2, 3, 2500001, 2500001, 2500002, 2500002});
  TrackCount = 3;
  Grow_Track_Arrays();
  TrackName[1] = " North ";
  TrackName[2] = "East";
  TrackName[3] = "  ";  // a track without a name is not listed
  RouteStops.resize(10);
  RouteStops[1].RouteName = "Home";
  RouteStops[2].RouteName = "Home";
  NameListMode = 2;
  TrackListChanged = -1;
  clickKey(form_->Toolbar2, "FindData");
  // The number is the first point of each track or route. Routes stand in brackets, which sort
  // before letters; the second one appears under the plain word "Route".
  EXPECT_EQ(items(), QStringList({"(Home)=6", "(Route)=8", "East=3", "North=1"}));
  EXPECT_EQ(TrackListChanged, 0);
  // Nothing to list: the list stays closed.
  form_->Close_Search_Combos();
  // TrackListChanged is 0 by now and the box still has its old items, so those alone must not be
  // enough to open the list.
  PointCount = 0;
  clickKey(form_->Toolbar2, "FindData");
  EXPECT_TRUE(!isOpen(form_->Combo1));
}

TEST_F(SearchTest, ChoosingATrackSelectsItsSegmentsAfterTheOthers) {
  // Points 1 to 9 stay with track 1.
  std::vector<int32_t> owners(20, 1);
  for (int i = 9; i < 15; ++i) owners[size_t(i)] = 2;   // points 10..15
  for (int i = 15; i < 20; ++i) owners[size_t(i)] = 3;  // points 16..20
  setOwners(owners);
  TrackCount = 3;
  Grow_Track_Arrays();
  TrackName[1] = "One", TrackName[2] = "Two", TrackName[3] = "Three";
  SelectedPointCount = 3;
  // Point 5 belongs to track 1, while 12 and 13 are already part of the track about to be chosen.
  SelectedPoints[1] = 5, SelectedPoints[2] = 12, SelectedPoints[3] = 13;
  ShowTracks = 0;
  NameListMode = 2;
  TrackListChanged = -1;
  clickKey(form_->Toolbar2, "FindData");
  calls_.clear();
  choose("Two");
  // A selected point stands for the segment that ends at it. Track 2 has points 10 to 15 and so
  // segments 11 to 15; 10 would be the join from track 1. The old 12 and 13 are not doubled, and 5
  // stays in front.
  EXPECT_EQ(selectedPoints(), std::vector<int32_t>({5, 11, 12, 13, 14, 15}));
  EXPECT_EQ(PickedPointIndex, 11);
  // Choosing a track also switches the track layer on, so that the selection can be seen.
  EXPECT_NE(ShowTracks, 0);
  // The view is fitted to the selection and redrawn.
  EXPECT_EQ(calls_, QStringList{"draw 0"});
  EXPECT_FALSE(!isOpen(form_->Combo1)) << "the list stays open for the next choice";
  // A track of a single point has no segment: the selection of the next one stays.
  owners = {1, 2, 3, 3};
  setOwners(owners);
  TrackCount = 3;
  TrackName[2] = "Single";
  SelectedPointCount = 1;
  SelectedPoints[1] = 4;
  TrackListChanged = -1;
  // The list was left open by the last choice, and a click on the button would only close it.
  form_->Close_Search_Combos();
  clickKey(form_->Toolbar2, "FindData");
  choose("Single");
  EXPECT_EQ(selectedPoints(), std::vector<int32_t>({4}));
}

TEST_F(SearchTest, ChoosingAWaypointAddsItOnce) {
  WaypointCount = 3;
  Grow_Data_Arrays();
  WaypointName[1] = "Alpha", WaypointName[2] = "Beta", WaypointName[3] = "Gamma";
  NameListMode = 0;
  WaypointListChanged = -1;
  SelectedWaypointCount = 1;
  // Beta is selected beforehand, so choosing it must neither add it again nor move the view.
  SelectedWaypoints[1] = 2;
  ShowWaypoints = 0;
  clickKey(form_->Toolbar2, "FindData");
  calls_.clear();
  choose("Beta");
  EXPECT_EQ(SelectedWaypointCount, 1);
  EXPECT_TRUE(calls_.isEmpty()) << "the view stays";
  EXPECT_NE(ShowWaypoints, 0);
  choose("Gamma");
  EXPECT_EQ(SelectedWaypointCount, 2);
  EXPECT_EQ(SelectedWaypoints[2], 3);
  EXPECT_EQ(calls_, QStringList{"draw 0"});
  // Enter in the text field chooses too; nothing happens during a redraw.
  WindowDrawingInProgress = -1;
  calls_.clear();
  // The choice is made with the redraw flag up and must add nothing, which leaves Alpha free for
  // the next step.
  choose("Alpha");
  EXPECT_EQ(SelectedWaypointCount, 2);
  WindowDrawingInProgress = 0;
  form_->Combo1->setCurrentIndex(form_->Combo1->findText("Alpha"));
  // With the flag down, Enter goes the same way as the double-click and takes the count from 2 to
  // 3.
  emit form_->Combo1->lineEdit()->returnPressed();
  EXPECT_EQ(SelectedWaypointCount, 3);
}

// The list drops down under its box, a score of entries at a time, with the current scale in
// sight: a list over the box would put another entry under the pointer, which takes the
// highlight as soon as the pointer moves.
TEST_F(SearchTest, TheScaleListDropsUnderItsBoxWithTheCurrentScaleInSight) {
  form_->Combo3->clear();
  // The data is ten times the label, so 210 is the entry "1:21" in row 20. That is the first row a
  // list of 20 entries would not show from the top, so the list has to scroll.
  for (int v = 1; v <= 38; ++v) form_->Combo3->addItem(QStringLiteral("1:%1").arg(v), v * 10);
  ::ScaleFigure = 210;
  clickKey(form_->Toolbar2, "Scale");
  ASSERT_EQ(form_->Combo3->currentIndex(), 20);
  form_->Combo3->showPopup();
  QAbstractItemView* list = form_->Combo3->view();
  ASSERT_TRUE(list->isVisible());
  const QRect popup = list->window()->geometry();
  const QPoint boxBottom = form_->Combo3->mapToGlobal(QPoint(0, form_->Combo3->height()));
  // One pixel of overlap is allowed, for a frame that shares the box's edge.
  EXPECT_GE(popup.top(), boxBottom.y() - 1);
  EXPECT_LE(popup.height(), 22 * list->sizeHintForRow(0));  // 20 entries and the frame
  EXPECT_EQ(list->currentIndex().row(), 20);
  // The whole row must lie inside the visible part, not just touch it.
  EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->currentIndex())));
  form_->Combo3->hidePopup();
}

TEST_F(SearchTest, TheScaleListShowsTheCurrentScaleUnlessARedrawRuns) {
  form_->Combo3->clear();
  for (int v : {500, 1000, 2000}) form_->Combo3->addItem(QString::number(v), v);
  // With no entry chosen, the click's move to row 1 is a real change and fires the signal.
  form_->Combo3->setCurrentIndex(-1);
  ::ScaleFigure = 1000;
  std::vector<int> chosenWhileDrawing;
  // Records the redraw flag at the very moment the index changes; afterwards it is 0 again and
  // could not be seen.
  QObject::connect(form_->Combo3, &QComboBox::currentIndexChanged, [&](int) { chosenWhileDrawing.push_back(WindowDrawingInProgress); });
  clickKey(form_->Toolbar2, "Scale");
  EXPECT_EQ(form_->Combo3->currentIndex(), 1);
  // Exactly one change, made with the flag up. The list's handler ignores changes then, so showing
  // the current scale does not apply it again.
  EXPECT_EQ(chosenWhileDrawing, std::vector<int>{-1}) << "the list's handler is held still";
  EXPECT_EQ(WindowDrawingInProgress, 0);
  clickKey(form_->Toolbar2, "Scale");
  EXPECT_TRUE(!isOpen(form_->Combo3));
  form_->Combo3->setCurrentIndex(-1);
  // With a redraw already running, the click must leave the list without a choice.
  WindowDrawingInProgress = -1;
  clickKey(form_->Toolbar2, "Scale");
  EXPECT_EQ(form_->Combo3->currentIndex(), -1);
}

TEST_F(SearchTest, SelectAllTakesTheSegmentsOfTheShownLayers) {
  struct Case {
    std::vector<int32_t> owners;
    bool tracks, routes, waypoints;
    std::vector<int32_t> points;
    int32_t waypointCount;
    bool redrawn;
  };
  const int32_t R = RouteOwnerBase;
  // A segment belongs to its end point, so the first point of each owner is missing from the
  // result. In the first case points 1-3 give 2 and 3, points 4-5 give 5, and the two routes give
  // 7 and 9. Owners with a single point give nothing.
  const Case cases[] = {
      {{1, 1, 1, 2, 2, R + 1, R + 1, R + 2, R + 2}, true, true, true, {2, 3, 5, 7, 9}, 2, true},
      {{1, 1, 1, 2, 2, R + 1, R + 1, R + 2, R + 2}, true, false, true, {2, 3, 5}, 2, true},
      {{1, 1, 1, 2, 2, R + 1, R + 1, R + 2, R + 2}, false, true, false, {7, 9}, 0, true},
      {{R + 1, R + 1, R + 1, R + 2}, true, true, false, {2, 3}, 0, true},
      {{1, 1, 2}, false, false, false, {}, 0, false},
      {{1}, true, true, false, {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.owners));
    setOwners(c.owners);
    WaypointCount = 2;
    Grow_Data_Arrays();
    ShowTracks = c.tracks ? -1 : 0;
    ShowRoutes = c.routes ? -1 : 0;
    ShowWaypoints = c.waypoints ? -1 : 0;
    // A leftover count of 7 shows that the command replaces the old selection instead of adding to
    // it, even where the result is empty.
    SelectedPointCount = 7;
    calls_.clear();
    form_->Menu("selecionatudo")->trigger();
    EXPECT_EQ(selectedPoints(), c.points);
    EXPECT_EQ(SelectedWaypointCount, c.waypointCount);
    // The view is redrawn only if something was selected.
    EXPECT_EQ(calls_ == QStringList{"draw 0"}, c.redrawn);
  }
}

// The View menu as the drop-down of "Zoom Tools" and "Show...".
class ViewDropdownTest : public SearchTest {
 protected:
  // Takes the visibility of every named entry of the View menu, so that a test can compare the
  // menu before and after a pop-up. Separators and other entries without a name are left out.
  std::map<QString, bool> visibility() const {
    std::map<QString, bool> v;
    for (QAction* a : form_->MenuOf("mnuview")->actions())
      if (!a->objectName().isEmpty()) v[a->objectName()] = a->isVisible();
    return v;
  }
  std::unique_ptr<ScriptedPopup> popup_;
  QStringList shownAtPopup_;
  // The name of the entry to trigger while the menu is up; empty means it closes without a choice.
  QString choice_;
  void SetUp() override {
    SearchTest::SetUp();
    // The script runs in place of the real pop-up. It first notes the visible entries, since their
    // visibility is put back once the menu closes, and then makes the choice.
    popup_ = std::make_unique<ScriptedPopup>([this](QMenu* menu, QPoint) {
      shownAtPopup_.clear();
      for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator()) shownAtPopup_ << a->objectName();
      if (!choice_.isEmpty()) form_->Menu(choice_)->trigger();
    });
  }
};

TEST_F(ViewDropdownTest, ShowOffersTheLayersAndLeavesTheMenuAsItWas) {
  const auto before = visibility();
  clickKey(form_->Toolbar1, "olho");
  EXPECT_EQ(shownAtPopup_, QStringList({"vwaypoint", "vtrack", "vroute", "vicon", "mnutrklabels", "grade", "mnuscala",
                                        "mnugrayscalemap", "mnuview_quit"}));
  // The entries hidden for the drop-down are shown again and the others are unchanged.
  EXPECT_EQ(visibility(), before);
  EXPECT_FALSE(form_->Toolbar1->value(17));
  // Closed without a choice: the next click only takes the marker down.
  EXPECT_EQ(form_->MenuOf("mnuview")->property("Tag").toString(), "1");
  // Emptied so that the list stays empty only if the script does not run on the next click.
  shownAtPopup_.clear();
  clickKey(form_->Toolbar1, "olho");
  EXPECT_TRUE(shownAtPopup_.isEmpty());
  EXPECT_EQ(form_->MenuOf("mnuview")->property("Tag").toString(), "0");
}

TEST_F(ViewDropdownTest, ZoomToolsOfferNoLayerSwitchAndKeepTheMagnifier) {
  const auto before = visibility();
  choice_ = "mnu_altitude_profile";  // an entry that takes the marker down
  form_->Toolbar1->setValue(13, false);
  clickKey(form_->Toolbar1, "lupatotal");
  for (const char* layer : {"vwaypoint", "vtrack", "vroute", "grade", "mnuscala", "mnutrackcolor", "vicon", "mnutrklabels"})
    EXPECT_FALSE(shownAtPopup_.contains(layer)) << layer;
  for (const char* zoom : {"zi", "zo", "gview", "lupa", "mnu_altitude_profile", "mnuselectmap", "mnu_googlemaps", "mnugoogle"})
    EXPECT_TRUE(shownAtPopup_.contains(zoom)) << zoom;
  EXPECT_EQ(visibility(), before);
  EXPECT_EQ(form_->MenuOf("mnuview")->property("Tag").toString(), "0");
  EXPECT_FALSE(form_->Toolbar1->value(13)) << "any choice but Magnify releases the button";
  // The magnifier chosen: the button stays pressed; the next click ends it without a pop-up.
  choice_.clear();
  MagnifyMode = 0;
  form_->Toolbar1->setValue(13, false);
  // The new script changes MagnifyMode directly, as if Magnify had been picked, and triggers no
  // menu entry.
  popup_->script = [](QMenu*, QPoint) { MagnifyMode = MagnifyMode ? 0 : -1; };
  clickKey(form_->Toolbar1, "lupatotal");
  EXPECT_TRUE(form_->Toolbar1->value(13));
  // Ending the magnifier must flip button 10, whatever its state was.
  const bool button10 = form_->Toolbar1->value(10);
  popup_->script = [](QMenu*, QPoint) { ADD_FAILURE() << "no pop-up"; };
  clickKey(form_->Toolbar1, "lupatotal");
  EXPECT_EQ(MagnifyMode, 0);
  EXPECT_FALSE(form_->Toolbar1->value(13));
  EXPECT_NE(form_->Toolbar1->value(10), button10);
  EXPECT_FALSE(form_->Menu("lupa")->isChecked());
}

TEST_F(SearchTest, TheMapListAppliesAChoiceButNotItsFilling) {
  form_->Combo2->clear();
  calls_.clear();
  // Adding the first item to an empty QComboBox makes it current, so both this and setCurrentIndex
  // below change the index. Neither may apply a project.
  form_->Combo2->addItem("(none)", 0);
  form_->Combo2->addItem("Roads", 4);
  form_->Combo2->setCurrentIndex(1);
  EXPECT_TRUE(calls_.isEmpty()) << "filling the list applies nothing";
  CurrentMapProject = 0;
  LoadedMapCount = 3;
  // Opening the list moves it to the entry whose data is CurrentMapProject, which is 0, and
  // applies that project.
  clickKey(form_->Toolbar2, "ChangeMap");
  EXPECT_EQ(form_->Combo2->currentIndex(), 0);
  // The project applied: no project, no maps.
  EXPECT_EQ(LoadedMapCount, 0);
  EXPECT_EQ(calls_, QStringList({"draw 0"}));
  EXPECT_TRUE(isOpen(form_->Combo2));
  calls_.clear();
  // Raised so that project 4 lies within the known projects.
  MapProjectCount = 4;
  LoadedMapCount = 3;
  form_->Combo2->setCurrentIndex(1);
  // Qt emits activated for a user's choice, not for setCurrentIndex, so the test sends it by hand.
  emit form_->Combo2->activated(1);
  EXPECT_EQ(CurrentMapProject, 4);
  // Project 4 is applied; it has no maps here, which is said.
  EXPECT_EQ(LoadedMapCount, 0);
  ASSERT_EQ(calls_.size(), 2);
  EXPECT_TRUE(calls_[0].startsWith("message ")) << calls_[0].toStdString();
  EXPECT_EQ(calls_[1], "draw 0");
  MapProjectCount = 0;
  EXPECT_FALSE(isOpen(form_->Combo2)) << "a choice closes the list";
  // During a redraw a choice is ignored.
  WindowDrawingInProgress = -1;
  calls_.clear();
  emit form_->Combo2->activated(0);
  EXPECT_TRUE(calls_.isEmpty());
  // The search-mode entries do not abort a drawing in progress; the buttons do.
  WindowDrawingInProgress = 0;
  // Puts the form in the middle of drawing a line, so that an abort has something to end.
  drawingALine();
  calls_.clear();
  clickKey(form_->Toolbar2, "WptComment");
  EXPECT_FALSE(calls_.contains("abortDrawing"));
  clickKey(form_->Toolbar2, "Scale");
  EXPECT_TRUE(calls_.contains("abortDrawing"));
}

}  // namespace
