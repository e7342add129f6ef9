/*
 * Builds the import option window from an ImportRequest and reads back the ImportResult that its
 * constructor and its controls fill in. DialogValue3 of the request picks the layout: 0 samples a
 * dBase table, 1 a MID file and 2 offers the grid choice, while the same field of the result
 * carries the chosen grid. Most tests never show the window, since the result is already filled
 * once it is built. Some defaults travel through program-wide variables such as CurrentDatum,
 * AltitudeUnitName and DialogValue2, so these have to be set before the window or the click that
 * uses them.
 */
#include "tests/formats/gis/scripted_gis_fixture.h"

#include <QApplication>
#include <QRadioButton>

#include "formats/gis/gis_common.h"
#include "formats/gis/xbase/bullet.h"
#include "core/dialog_slots.h"
#include "support/fake_options_link.h"
#include "core/variables.h"

using ImportWindow = ScriptedGisTest;

namespace {

// A dBase table of `fields` character fields F1.. and `records` rows; row r of field f
// holds "r.f", except that field 2 of row 1 is empty.
void makeTable(const QString& file, int fields, int records) {
  // A failed ASSERT in here ends this helper alone; the test that called it goes on.
  BulletEngine engine;
  auto table = engine.CreateDatabase(file);
  for (int f = 1; f <= fields; ++f) table->AddField(QStringLiteral("F%1").arg(f), 67, 8, 0);
  ASSERT_EQ(table->CreateTable(), 0);
  // The new table is opened again under the alias T, and the rows are added through that handle.
  auto open = engine.OpenDatabase(file, QStringLiteral("T"), TableWriteMode);
  ASSERT_TRUE(open);
  for (int r = 1; r <= records; ++r) {
    open->AppendStart();
    // The skipped field keeps what AppendStart left in it, which gives the sampling test its empty
    // value.
    for (int f = 1; f <= fields; ++f)
      if (!(r == 1 && f == 2)) open->AssignField(f, QStringLiteral("%1.%2").arg(r).arg(f));
    open->Append();
  }
  // Closed by its alias, so that the rows are written out before a window opens the file.
  ASSERT_EQ(engine.CloseDatabase(QStringLiteral("T")), 0);
}

}  // namespace

TEST_F(ImportWindow, ListsTheGridsOfTheMaskInItsOrder) {
  ImportRequest r;
  r.DialogValue3 = 2;
  // Bit b of the mask offers GridNames[2 * b + 1]: bits 0, 1 and 10 give the names 1, 3 and 21, in
  // rising order.
  r.DialogSingle = 1 | 2 | (1 << 10);
  importfile w(r);
  ASSERT_EQ(w.List2->count(), 3);
  EXPECT_EQ(w.List2->item(0)->text(), GridNames[1]);
  EXPECT_EQ(w.List2->item(1)->text(), GridNames[3]);
  EXPECT_EQ(w.List2->item(2)->text(), GridNames[21]);
  EXPECT_EQ(w.List2->currentRow(), 0);
  // The first row is selected from the start and gives -1, the geographic grid; row 1 gives 0, so
  // the result is not the row number.
  EXPECT_EQ(w.result.DialogValue3, -1);
  EXPECT_EQ(w.result.DialogValue2, CurrentDatum);
  w.List2->setCurrentRow(1);
  EXPECT_EQ(w.result.DialogValue3, 0);
  EXPECT_FALSE(w.result.DialogText.isEmpty()) << "the zone of the grid's middle";
  // The handler is called directly, and its datum replaces the current one proposed above.
  w.Command3_Click();
  EXPECT_EQ(w.result.DialogValue2, 99999);
}

TEST_F(ImportWindow, TitleBarCloseIsOk) {
  ImportRequest r;
  r.DialogValue3 = 2;
  r.DialogSingle = 1;
  importfile w(r);
  // Nothing is clicked before the close, so the datum checked is the one the window proposed by
  // itself.
  w.show();
  w.close();
  EXPECT_EQ(w.result.DialogValue2, CurrentDatum);
}

TEST_F(ImportWindow, EmptyMaskLeavesTheLocalGrid) {
  // DialogSingle keeps its default here, so no predefined grid is on offer; the window then checks
  // the local grid and disables both choices.
  ImportRequest r;
  r.DialogValue3 = 2;
  r.DialogFileName = QStringLiteral("9999");
  importfile w(r);
  EXPECT_TRUE(w.Option2[0]->isChecked());
  EXPECT_FALSE(w.Option2[0]->isEnabled());
  EXPECT_FALSE(w.Option2[1]->isEnabled());
  EXPECT_EQ(w.result.DialogText, QStringLiteral("USERGRID"));
  // The name given in the request does not pass into the result of this layout.
  EXPECT_TRUE(w.result.DialogFileName.isEmpty());
}

TEST_F(ImportWindow, PredefinedAgainGivesTheZoneBoxBack) {
  ImportRequest r;
  r.DialogValue3 = 2;
  r.DialogSingle = 2;
  importfile w(r);
  // The result gets the zone in upper case while the box keeps it as typed. Going to the local
  // grid and back reads the box again, which is why the last check expects the lower-case 23k.
  w.Text3->setText(QStringLiteral("23k"));
  EXPECT_EQ(w.result.DialogText, QStringLiteral("23K"));
  w.Option2[0]->click();
  EXPECT_EQ(w.result.DialogText, QStringLiteral("USERGRID"));
  w.Option2[1]->click();
  EXPECT_EQ(w.result.DialogText, QStringLiteral("23k"));
}

TEST_F(ImportWindow, UnitChoice) {
  ImportRequest r;
  r.DialogValue3 = 2;
  r.DialogSingle = 1;
  r.DialogText2 = QStringLiteral("1");
  // Set before the window is built, because the first check reads the unit with no click in
  // between.
  AltitudeUnitName = QStringLiteral("ft");
  importfile w(r);
  EXPECT_EQ(w.result.DialogText2, UIText[62]);
  w.Option3[0]->click();
  EXPECT_EQ(w.result.DialogText2, UIText[60]);
}

// The unit buttons lie whole inside their frame, each at least as tall as it asks for, and the
// frame clear of the grid frame under it.
TEST_F(ImportWindow, TheUnitButtonsFitTheirFrame) {
  ImportRequest r;
  r.DialogValue3 = 2;
  r.DialogSingle = 1;
  r.DialogText2 = QStringLiteral("1");
  importfile w(r);
  w.show();
  // Lets the pending show and layout events run, so that the geometry read below is final.
  QApplication::processEvents();
  // QLR_SHOTS names an existing directory for a picture of the window; unset or empty, no picture
  // is saved.
  if (!qEnvironmentVariableIsEmpty("QLR_SHOTS")) w.grab().save(qEnvironmentVariable("QLR_SHOTS") + "/importfile.png");
  // contentsRect is in the frame's own coordinates, as is the geometry of the buttons inside it,
  // so the two compare directly.
  const QRect inside = w.Frame5->contentsRect();
  for (QRadioButton* b : w.Option3) {
    SCOPED_TRACE(b->text().toStdString());
    EXPECT_TRUE(inside.contains(b->geometry())) << b->geometry().top() << " " << b->geometry().bottom() << " in " << inside.top() << " " << inside.bottom();
    EXPECT_GE(b->height(), b->sizeHint().height());
    EXPECT_GE(b->width(), b->sizeHint().width());
  }
  EXPECT_FALSE(w.Option3[0]->geometry().intersects(w.Option3[1]->geometry()));
  EXPECT_FALSE(w.Frame5->geometry().intersects(w.Frame1->geometry()));
}

TEST_F(ImportWindow, SamplesADbaseTable) {
  const QString file = path("attr.dbf");
  // More fields than the window lists: of 30, the first 21 appear, F1 to F21.
  makeTable(file, 30, 5);
  ImportRequest r;
  r.DialogValue3 = 0;
  r.DialogSingle = 1;
  r.DialogFileName = file;
  importfile w(r);
  ASSERT_EQ(w.List1->count(), 21);
  EXPECT_EQ(w.List1->item(20)->text(), QStringLiteral("F21"));
  ASSERT_EQ(w.samples().size(), 21u);
  // Samples are indexed by field first and then by record, both from 0: [0][4] is field 1 of row
  // 5. An empty value in an existing row reads "---", while a place past the last row stays an
  // empty string.
  EXPECT_EQ(w.samples()[0][4], QStringLiteral("5.1"));
  EXPECT_TRUE(w.samples()[0][5].isEmpty()) << "five rows, five samples";
  EXPECT_EQ(w.samples()[1][0], QStringLiteral("---"));
  EXPECT_EQ(w.result.DialogValue, 0);
  EXPECT_EQ(w.result.DialogSingle, 0) << "name and comment both on the first field";
  EXPECT_EQ(w.result.DialogFileName, file);
  // The two options share one list, and each keeps its own row: row 3 goes to the first, and
  // changing to the second moves the list back to row 0.
  w.Option1[0]->click();
  w.List1->setCurrentRow(3);
  EXPECT_EQ(w.result.DialogValue, 3);
  EXPECT_EQ(w.Label5[0]->text(), QStringLiteral("F4"));
  EXPECT_TRUE(w.Label3->text().startsWith(QStringLiteral("1.4\n2.4\n")));
  w.Option1[1]->click();
  EXPECT_EQ(w.List1->currentRow(), 0);
  // At most 13 samples.
  const QString big = path("big.dbf");
  // Twenty rows give samples 0 to 12, the last from row 13, and the label holds one line break for
  // each.
  makeTable(big, 2, 20);
  r.DialogFileName = big;
  importfile b(r);
  EXPECT_EQ(b.samples()[0][12], QStringLiteral("13.1"));
  EXPECT_EQ(b.Label3->text().count(u'\n'), 13);
}

TEST_F(ImportWindow, UnreadableTablesLeaveTheCoordinatesAlone) {
  const QString empty = path("empty.dbf");
  // A well-formed table without records is treated like a damaged or missing one.
  makeTable(empty, 3, 0);
  writeFile(path("broken.dbf"), "not a table");
  for (const QString& file : {empty, path("broken.dbf"), path("missing.dbf"), path("other.txt")}) {
    ImportRequest r;
    r.DialogValue3 = 0;
    r.DialogSingle = 1;
    r.DialogFileName = file;
    importfile w(r);
    // An empty name in the result means that no attribute file is used, and the window keeps its
    // narrow width without the sample part.
    EXPECT_TRUE(w.result.DialogFileName.isEmpty()) << file.toStdString();
    EXPECT_EQ(w.width(), gis::Px(4425)) << file.toStdString();
  }
}

TEST_F(ImportWindow, SamplesAMidFile) {
  const QString file = path("data.mid");
  writeFile(file, "12,34\r\n");
  ImportRequest r;
  r.DialogValue3 = 1;
  r.DialogFileName = file;
  // 1 asks for tracks, where the dBase test above leaves the default.
  r.DialogValue = 1;
  importfile w(r);
  ASSERT_EQ(w.List1->count(), 2);
  EXPECT_EQ(w.List1->item(0)->text(), QStringLiteral("Field1"));
  EXPECT_EQ(w.List1->item(1)->text(), QStringLiteral("Field2"));
  EXPECT_EQ(w.samples()[0][0], QStringLiteral("12"));
  EXPECT_EQ(w.samples()[1][0], QStringLiteral("34"));
  EXPECT_TRUE(w.Option1[0]->isHidden()) << "tracks have one name field";
  EXPECT_EQ(w.Option1[1]->text(), UIText[645]);
  EXPECT_FALSE(w.Command2[1]->isEnabled());
}

TEST_F(ImportWindow, StyleButtonsSetTheDefaultsOfNewItems) {
  const QString file = path("attr.dbf");
  makeTable(file, 2, 1);
  FakeOptionsLink options;
  // A marker in the shared slot: the fake window below overwrites it with 0, and the check after
  // the click expects it back.
  DialogValue2 = 1234;
  options.defaultTrack = [](QWidget*, const DefaultTrackSlots& in) {
    EXPECT_EQ(in.colour, -9999);
    DialogValue2 = 0;  // the window's own use of the slots
    return DefaultTrackSlots{255, 21};
  };
  // The rotation comes as text and is stored in tenths, so 12.5 becomes 125. The 9999 for the
  // display leaves the stored value as it is.
  options.defaultWaypoint = [](QWidget*, const DefaultWaypointSlots&) { return DefaultWaypointSlots{77, QStringLiteral("12.5"), 9999}; };
  ImportRequest r;
  r.DialogSingle = 1;
  r.DialogFileName = file;
  r.DialogValue = 1;
  {
    importfile tracks(r);
    EXPECT_FALSE(tracks.Command2[1]->isEnabled());
    tracks.Command2[0]->click();
  }
  EXPECT_EQ(DefaultTrackColor, 255);
  EXPECT_EQ(DefaultTrackStyle, 21);
  EXPECT_EQ(DialogValue2, 1234) << "the caller's slots come back";
  r.DialogValue = 0;
  // Set to a known value first, so that the last check can show that the answer did not change it.
  DefaultWaypointDisplay = 2;
  {
    importfile points(r);
    points.Command2[1]->click();
  }
  EXPECT_EQ(DefaultWaypointIcon, 77);
  EXPECT_EQ(DefaultWaypointRotation, 125);
  EXPECT_EQ(DefaultWaypointDisplay, 2);
}
