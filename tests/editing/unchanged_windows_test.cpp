// Every window that shows the data, opened and closed without an edit, leaves the data and the
// document's modified flag as they were; an edit in them marks the document modified.

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "editing/novatrack.h"
#include "editing/novoway.h"
#include "editing/selection_commands.h"
#include "editing/trackprop.h"
#include "fixture.h"
#include "mainwindow/editing_link.h"
#include "profile/profile_window.h"
#include "table/report_window.h"
#include "table/table_window.h"
#include "tools/far_routes.h"
#include "tools/option_dialogs.h"
#include "tools/reducer.h"

namespace {

// The data a window could change, compared whole.
struct Document {
  std::vector<double> lat, lon;
  QStringList names;
  std::vector<std::int32_t> owners, times, numbers;
  std::vector<float> altitudes;
  std::vector<RouteStopInfo> stops;
  // The comparison is exact, also for coordinates and altitudes: a value rounded to what a box
  // shows counts as a change.
  bool operator==(const Document&) const = default;

  static Document Now() {
    Document d;
    // The arrays are used from slot 1 up to their count; what lies beyond the count is no part of
    // the document and is not compared.
    for (std::int32_t i = 1; i <= WaypointCount; ++i) {
      const size_t w = size_t(i);
      d.lat.push_back(WaypointLat[w]), d.lon.push_back(WaypointLon[w]);
      d.names << WaypointName[w] << WaypointComment[w];
      d.numbers.insert(d.numbers.end(), {WaypointIcon[w], WaypointStyleIndex[w], WaypointTextAngle[w], WaypointTime[w]});
      d.altitudes.push_back(WaypointAltitude[w]);
    }
    for (std::int32_t i = 1; i <= PointCount; ++i) {
      const size_t p = size_t(i);
      d.lat.push_back(PointLat[p]), d.lon.push_back(PointLon[p]);
      d.owners.push_back(PointOwner[p]), d.times.push_back(PointTime[p]);
      d.altitudes.push_back(PointAltitude[p]);
    }
    for (std::int32_t t = 1; t <= TrackCount; ++t) {
      d.names << TrackName[size_t(t)];
      d.numbers.insert(d.numbers.end(), {TrackColour[size_t(t)], TrackStyle[size_t(t)]});
      d.altitudes.push_back(TrackDisplayLimit[size_t(t)]);
    }
    // Waypoints, points and tracklogs share these lists with nothing between them, so the counts
    // are needed to tell apart documents whose values would run together alike.
    d.numbers.insert(d.numbers.end(), {WaypointCount, PointCount, TrackCount});
    d.stops.assign(RouteStops.begin(), RouteStops.end());
    return d;
  }
};

class UnchangedWindowsTest : public EditingTest {
 protected:
  // Values with more digits than the windows show: a window that stores what it shows
  // would change them.
  void SetUp() override {
    EditingTest::SetUp();
    // The window's own opener of the waypoint dialog.
    editing.waypointDialog = [](std::uint8_t caption) { Main_Form_Editing().Open_Waypoint_Dialog(caption); };
  }
  // Points 1 to 3 belong to the tracklog and 4 and 5 to the route; the cases name points by these
  // numbers, so a change in the order here changes what they open.
  void Data() {
    Add_Waypoint(-23.123456789012, -46.987654321098, 48, 3, QStringLiteral("Home"));
    WaypointAltitude[1] = 812.3456f;
    WaypointTime[1] = 1000000;
    Add_Waypoint(-23.5, -46.5, 18, 3, QStringLiteral("Shop"));
    Add_Track({{-23.111111111, -46.111111111}, {-23.222222222, -46.222222222}, {-23.333333333, -46.333333333}}, 1, 255);
    PointAltitude[2] = 700.125f;
    PointTime[1] = 500, PointTime[2] = 560, PointTime[3] = 620;
    Add_Route({{-23.4444444444, -46.4444444444}, {-23.5555555555, -46.5555555555}});
    RouteStops.resize(4);
    RouteStops[1] = {QStringLiteral("Way"), QStringLiteral("R1"), QStringLiteral("first"), 48, 3};
    RouteStops[2] = {QStringLiteral("Way"), QStringLiteral("R2"), QStringLiteral("second"), 48, 3};
  }
  // Runs `act` on the modal window the opener shows, once it is up.
  template <class Window>
  static void OnModal(std::function<void(Window*)> act) {
    // The opener blocks until its window closes, so the action has to be queued first; the timer
    // fires inside the window's own event loop. The action is captured by value because OnModal
    // has returned by then.
    QTimer::singleShot(0, [act] {
      // Set for whatever modal window is up, and left false if there is none.
      Acted() = QApplication::activeModalWidget() != nullptr;
      // A window of another type is closed, since otherwise the opener would never return and the
      // test would hang.
      if (auto* w = dynamic_cast<Window*>(QApplication::activeModalWidget())) act(w);
      else if (QWidget* other = QApplication::activeModalWidget()) other->close();
    });
  }
  // The window the case expected was there to act on.
  static bool& Acted() {
    // The queued action and the test body share this flag; it is handed out by reference so that
    // each run can reset it.
    static bool acted = false;
    return acted;
  }
  // The waypoint slots as the map's right click fills them for waypoint 1.
  static void EditWaypointSlots() {
    // The slots get the full stored values, while the boxes show fewer digits. OK must therefore
    // keep the value of a box that nobody changed.
    DialogReal = {WaypointLat[1], WaypointLon[1]};
    DialogName = WaypointName[1];
    DialogComment = WaypointComment[1];
    DialogStyle = WaypointStyleIndex[1];
    DialogIndex = 1;
    DialogMode = 4;
    DialogValue2 = WaypointIcon[1];
    DialogValue = WaypointTime[1];
    DialogAltitude = WaypointAltitude[1];
    DialogText = QString::number(WaypointTextAngle[1]);
  }
  // The table's editor box entered on a cell and left again, as the user clicks in and out.
  static void EnterAndLeaveEditor(TableWindow* w, std::int32_t row, std::int32_t col) {
    w->sheet.grid.SetCurrent(row, col);
    // The focus events are sent straight to the box, so its handlers run at once and do not depend
    // on the window system giving the test window the focus.
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(w->Text1, &in);
    QApplication::sendEvent(w->Text1, &out);
  }
};

// Each case opens one window over the same data and leaves it in one way. The whole document and
// the modified flag are then compared with what they were before, or must have changed if the case
// makes an edit.
TEST_F(UnchangedWindowsTest, OpenedAndClosedWithoutAnEdit) {
  struct Case {
    const char* window;
    std::function<void()> run;
    bool edits;         // the case makes a real change
    bool modal = true;  // shown modally
  };
  const Case cases[] = {
      {"data table, closed",
       [] {
         OnModal<TableWindow>([](TableWindow* w) { w->close(); });
         Show_Table_Window(nullptr);
       },
       false},
      {"data table, latitude cell entered and left",
       [] {
         OnModal<TableWindow>([](TableWindow* w) {
           // Two cells are visited in turn, then the editor is accepted with nothing typed;
           // showing a latitude in the box must not store its shortened text.
           EnterAndLeaveEditor(w, 1, 2);
           EnterAndLeaveEditor(w, 1, 1);
           w->Accept_Editor();
           w->close();
         });
         Show_Table_Window(nullptr);
       },
       false},
      {"data table, name typed",
       [] {
         OnModal<TableWindow>([](TableWindow* w) {
           w->sheet.grid.SetCurrent(1, 1);
           // No focus event is sent in this case, so the cell's former text is noted here by hand
           // before the new one is set.
           TableCellOldText = w->sheet.grid.Text();
           w->Text1->setText(QStringLiteral("Renamed"));
           w->Accept_Editor();
           w->close();
         });
         Show_Table_Window(nullptr);
       },
       true},
      {"profile",
       [] {
         // This window is not modal: the call returns with the window open, so no action is queued
         // and the case closes it itself.
         Show_Profile_Window(nullptr);
         QApplication::processEvents();
         if (ProfileWindow* w = Open_Profile_Window()) {
           w->close();
           // Deleted so that the next run opens a new window and finds nothing left of this one.
           delete w;
         }
       },
       false, false},
      {"waypoint dialog, OK",
       [] {
         // The slots are shared by several dialogs, so they are filled just before the opening.
         EditWaypointSlots();
         OnModal<novoway>([](novoway* w) { w->Command2_Click(); });
         Show_Waypoint_Dialog(QStringLiteral("Edit"));
       },
       false},
      {"waypoint dialog, closed",
       [] {
         EditWaypointSlots();
         OnModal<novoway>([](novoway* w) { w->close(); });
         Show_Waypoint_Dialog(QStringLiteral("Edit"));
       },
       false},
      {"waypoint dialog, renamed",
       [] {
         EditWaypointSlots();
         OnModal<novoway>([](novoway* w) {
           // The name is changed through the model, not typed in the box; OK then has a real
           // difference to store.
           w->model.Leave_Name(QStringLiteral("Away"));
           w->Command2_Click();
         });
         Show_Waypoint_Dialog(QStringLiteral("Edit"));
       },
       true},
      {"default waypoint of the options, OK",
       [] {
         // The slots as the options dialog's hook fills them.
         DialogReal = {0, 0};
         // These slots describe no waypoint of the document (index 0, position 0, 0), and OK here
         // must not write them into one.
         DialogName.clear();
         DialogComment.clear();
         DialogAltitude = 0;
         DialogIndex = 0;
         DialogValue = 0;
         DialogValue2 = 48;
         DialogText = QStringLiteral("0");
         DialogStyle = 3;
         DialogMode = 3;
         OnModal<novoway>([](novoway* w) { w->Command2_Click(); });
         Run_Waypoint_Dialog(nullptr, QStringLiteral("Default"));
       },
       false},
      {"selected waypoints dialog, OK",
       [] {
         // The two waypoints differ in name and position, so an OK without an edit must leave each
         // its own values and not level them.
         SelectedWaypointCount = 2;
         SelectedWaypoints[1] = 1, SelectedWaypoints[2] = 2;
         OnModal<novoway>([](novoway* w) { w->Command2_Click(); });
         Change_Selected_Waypoints();
       },
       false},
      {"tracklog dialog, OK",
       [] {
         // Point 3 is the tracklog's last point; the route case below uses point 5 in the same
         // way.
         DialogValue2 = 3;
         OnModal<novatrack>([](novatrack* w) { w->Command1_Click(); });
         Show_Track_Dialog(QStringLiteral("3"), QStringLiteral("Edit"));
       },
       false},
      {"route dialog, OK",
       [] {
         DialogValue2 = 5;
         OnModal<novatrack>([](novatrack* w) { w->Command1_Click(); });
         Show_Track_Dialog(QStringLiteral("5"), QStringLiteral("Edit"));
       },
       false},
      {"tracklog dialog, closed",
       [] {
         DialogValue2 = 3;
         OnModal<novatrack>([](novatrack* w) { w->close(); });
         Show_Track_Dialog(QStringLiteral("3"), QStringLiteral("Edit"));
       },
       false},
      {"tracklog dialog, renamed",
       [] {
         DialogValue2 = 3;
         OnModal<novatrack>([](novatrack* w) {
           // The box gets the focus before its text is set, as when a user types in it.
           w->Text11->setFocus();
           w->Text11->setText(QStringLiteral("Renamed"));
           w->Command1_Click();
         });
         Show_Track_Dialog(QStringLiteral("3"), QStringLiteral("Edit"));
       },
       true},
      {"tracklog reducer, closed",
       [] {
         // The reducer is opened with a segment of the tracklog selected; closing it must not thin
         // out any points.
         SelectedPointCount = 1;
         SelectedPoints[1] = 2;
         // Named only as a QDialog, so the action closes whichever dialog comes up.
         OnModal<QDialog>([](QDialog* w) { w->close(); });
         Show_Reducer(nullptr);
       },
       false},
      {"waypoints far from routes, closed",
       [] {
         OnModal<QDialog>([](QDialog* w) { w->close(); });
         Show_Far_From_Routes(nullptr);
       },
       false},
      {"repeated waypoints options, closed",
       [] {
         OnModal<QDialog>([](QDialog* w) { w->close(); });
         Show_Repeated_Waypoint_Options(nullptr);
       },
       false},
      {"repeated tracklogs options, closed",
       [] {
         OnModal<QDialog>([](QDialog* w) { w->close(); });
         Show_Repeated_Track_Options(nullptr);
       },
       false},
      {"tracklog union options, closed",
       [] {
         OnModal<QDialog>([](QDialog* w) { w->close(); });
         Show_Track_Union_Options(nullptr);
       },
       false},
      {"report window, closed",
       [] {
         OnModal<QDialog>([](QDialog* w) { w->close(); });
         Show_Report_Window(nullptr, true);
       },
       false},
      {"tracklog style of the selection, OK",
       [] {
         // Tracklog 1 alone is selected, and OK comes without a choice of style, colour or name.
         SelectedPointCount = 1;
         SelectedPoints[1] = 2;
         OnModal<trackprop>([](trackprop* w) { w->Command1->click(); });
         Change_Track_Style();
       },
       false},
  };
  for (const Case& c : cases) {
    // Each case runs with the flag clear and with it already set: a window could wrongly mark the
    // document, but it could also wipe the mark of an earlier edit.
    for (std::int16_t before : {std::int16_t(0), std::int16_t(-1)}) {
      SCOPED_TRACE(testing::Message() << c.window << ", modified before " << before);
      // The framework has already called SetUp once and will call TearDown after the last run, so
      // taking down first keeps the calls in pairs and gives each run fresh data.
      TearDown();
      SetUp();
      Data();
      const Document was = Document::Now();
      // Set after the data is built, so that building it has no say in the flag's starting value.
      DataModified = before;
      Acted() = false;
      c.run();
      // Work that a closing window left queued is done before the comparison, so a late change is
      // caught too.
      QApplication::processEvents();
      // Without this check a window that never opened would pass as one that changed nothing.
      EXPECT_EQ(Acted(), c.modal);
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
      if (c.edits) {
        // An edit leaves the flag at -1 from either starting value.
        EXPECT_EQ(DataModified, -1);
        EXPECT_FALSE(Document::Now() == was);
      } else {
        EXPECT_EQ(DataModified, before);
        EXPECT_TRUE(Document::Now() == was);
      }
    }
  }
}

// Owners with gaps are numbered again when the table lists them: that is a change of the
// data, and it is marked.
TEST_F(UnchangedWindowsTest, RenumberedOwnersMarkTheDocument) {
  Data();
  // All the tracklog's points move to owner 2, which leaves number 1 without points. Listing them
  // in the table turns owner 2 back into 1, and the flag must show it although the user only
  // closed the window.
  for (std::int32_t p = 1; p <= 3; ++p) PointOwner[size_t(p)] = 2;
  TrackCount = 2;
  TrackName[2] = TrackName[1];
  OnModal<TableWindow>([](TableWindow* w) { w->close(); });
  Show_Table_Window(nullptr);
  EXPECT_EQ(PointOwner[1], 1);
  EXPECT_EQ(DataModified, -1);
}

// In degrees, minutes and seconds the position boxes of the waypoint and tracklog dialogs show
// their whole texts (the far west and south have the longest).
TEST_F(UnchangedWindowsTest, PositionBoxesHoldTheirWholeTexts) {
  // Data is not called here, so the waypoint added next is number 1, the one EditWaypointSlots
  // reads, and the tracklog has points 1 and 2.
  CoordinateFormat = QStringLiteral("dd mm'ss''");
  Add_Waypoint(-89.9876543, -179.9876543, 48, 3, QStringLiteral("Far"));
  Add_Track({{-89.9876543, -179.9876543}, {-89.9765432, -179.9765432}}, 1, 255);
  auto fits = [](QLineEdit* box) {
    SCOPED_TRACE(box->text().toStdString());
    // The least length makes sure that a long text is measured; an empty or shortened one would
    // fit any box.
    EXPECT_GE(box->text().size(), 17);
    // Four pixels of the inner width are held back, so a text that only just touches the edges
    // does not pass.
    EXPECT_GE(box->contentsRect().width() - 4, box->fontMetrics().horizontalAdvance(box->text()));
  };
  {
    // The dialog is built directly on the slots, so they must be filled before its constructor
    // runs.
    EditWaypointSlots();
    novoway w;
    w.show();
    // The window has to be shown and its events handled first, as the box widths are settled only
    // then.
    QApplication::processEvents();
    for (QLineEdit* box : {w.Text1, w.Text2}) fits(box);
    Shot(w, QStringLiteral("novoway-dms"));
  }
  // Point 2 ends the only segment, so both of its ends are far south and west and all four boxes
  // hold long texts.
  DialogValue2 = 2;
  novatrack w;
  w.show();
  QApplication::processEvents();
  for (QLineEdit* box : {w.Text2, w.Text3, w.Text5, w.Text6}) fits(box);
  Shot(w, QStringLiteral("novatrack-dms"));
}

}  // namespace
