/*
 * Drives the export options window in code: a request goes into the constructor, controls are
 * clicked or edited, and the optional result is read back. The window works out its proposals and
 * enabled choices while it is constructed, so many checks follow construction directly.
 * Command1_Click stands for OK and Command2_Click for Cancel; result stays empty until an OK is
 * accepted. The kinds of data on offer come from the program's global tracks, waypoints and
 * routes, so a test that needs them fills those before it builds the window.
 */
#include "tests/formats/gis/scripted_gis_fixture.h"

#include "platform/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using Options = ScriptedGisTest;

namespace {

// The defaults describe a window with no rectangular grids to list (mask 0) and no extent. The
// datum is taken from the global at the time of the call.
ExportRequest request(ExportKind kind, CoordinateOffer offer = CoordinateOffer::All, std::int32_t mask = 0, double metres = 0) {
  ExportRequest r;
  r.kind = kind;
  r.offer = offer;
  r.gridMask = mask;
  r.northSouthMetres = metres;
  r.datum = CurrentDatum;
  return r;
}
// The argument order differs from request(): the extent comes first and the mask precedes the
// offer, so dxf(1000, mask) sets a height of 1000 metres and leaves the offer at All.
ExportRequest dxf(double metres, std::int32_t mask = 0, CoordinateOffer offer = CoordinateOffer::All) {
  return request(ExportKind::Dxf, offer, mask, metres);
}

}  // namespace

// The proposal grows in steps with the north-south extent. 23700 and 23699 pin one edge: the first
// still proposes 300, one metre less drops to 100. The 5000000 row uses an offer without
// rectangular grids, and the proposal is still made.
TEST_F(Options, ProposesTheTextHeightFromTheExtent) {
  struct Case {
    double metres;
    CoordinateOffer offer;
    float height;
  } cases[] = {{250000, CoordinateOffer::All, 2000}, {29000, CoordinateOffer::All, 300}, {300, CoordinateOffer::All, 1},
               {23700, CoordinateOffer::All, 300},   {23699, CoordinateOffer::All, 100}, {5000000, CoordinateOffer::GeographicOrLocal, 50000}};
  for (const Case& c : cases) {
    savedxf w(dxf(c.metres, 0, c.offer));
    EXPECT_FLOAT_EQ(w.textHeight(), c.height) << c.metres;
    EXPECT_EQ(w.Combo1->currentText(), vb::Str(c.height, 7)) << c.metres;
    EXPECT_EQ(w.Label3->text(), UIText[843]) << "the last rule that ran";
  }
}

TEST_F(Options, AnswersTheOptionsChosen) {
  // "12.345" is cut to its first five characters, "12.34", before it becomes a number, so the
  // answer is 12.34 and not a rounded 12.35. The comparison is exact, which a float member could
  // not pass for 12.34.
  struct Case {
    bool unticked;  // layers and colours unticked, local metres chosen
    const char* height;
    ExportCoordinates coordinates;
    double answered;  // the height keeps the five characters the window has room for
  } cases[] = {{false, "500", ExportCoordinates::Geographic, 500},
               {true, "2.5", ExportCoordinates::Local, 2.5},
               {false, "12.345", ExportCoordinates::Geographic, 12.34}};
  for (const Case& c : cases) {
    savedxf w(dxf(250000, 1));
    if (c.unticked) {
      // Both boxes start ticked, so one click on each clears them; the rows that skip this expect
      // layers and colours to be true.
      w.Check1->click();
      w.Check2->click();
      w.Option1[2]->click();
    }
    w.Combo1->setEditText(QString::fromLatin1(c.height));
    w.Command1_Click();
    ASSERT_TRUE(w.result) << c.height;
    EXPECT_EQ(w.result->layers, !c.unticked) << c.height;
    EXPECT_EQ(w.result->colours, !c.unticked) << c.height;
    EXPECT_EQ(w.result->coordinates, c.coordinates) << c.height;
    EXPECT_EQ(w.result->textHeight, c.answered) << c.height;
  }
}

// The field is filled with zeros on the left and cut on the right, without rounding: 2.5 gives
// "002.5" and 12.345 gives "12.34". 95000 is the largest height tried here and fills the field
// exactly.
TEST_F(Options, HeightFieldIsFiveCharacters) {
  const std::pair<float, const char*> cases[] = {{500, "00500"}, {2.5f, "002.5"}, {12.345f, "12.34"}, {95000, "95000"}, {1, "00001"}};
  for (const auto& [h, field] : cases) EXPECT_EQ(Text_Height_Field(h), QString::fromLatin1(field)) << h;
}

TEST_F(Options, RefusesTextsOver95Kilometres) {
  savedxf w(dxf(250000));
  w.Combo1->setEditText(QStringLiteral("95000.5"));
  // The first OK shows the hint and leaves both the window and the typed text as they were. The
  // second OK on the same text is accepted and answers 95000, which is also what the first five
  // characters of "95000.5" say.
  w.Command1_Click();
  EXPECT_EQ(w.Label3->text(), UIText[846]);
  EXPECT_FALSE(w.result) << "the window stays open";
  EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("95000.5"));
  w.Command1_Click();
  ASSERT_TRUE(w.result);
  EXPECT_EQ(w.result->textHeight, 95000);
}

TEST_F(Options, OfferChoosesTheCoordinateOptions) {
  // Mask: UTM (0), RTM (9) and Swiss (3), listed in the window's order.
  const std::int32_t mask = 1 | (1 << 9) | (1 << 3);
  // The mask is the same in the three rows, so the empty list in the first two comes from the
  // offer and not from a lack of grids.
  struct Case {
    CoordinateOffer offer;
    bool rectangular, local;
    int entries;
  } cases[] = {{CoordinateOffer::Geographic, false, false, 0}, {CoordinateOffer::GeographicOrLocal, false, true, 0},
               {CoordinateOffer::All, true, true, 3}};
  for (const Case& c : cases) {
    savedxf w(dxf(1000, mask, c.offer));
    EXPECT_TRUE(w.Option1[0]->isChecked()) << int(c.offer);
    EXPECT_EQ(w.Option1[1]->isEnabled(), c.rectangular) << int(c.offer);
    EXPECT_EQ(w.Option1[2]->isEnabled(), c.local) << int(c.offer);
    EXPECT_EQ(w.Combo2->count(), c.entries) << int(c.offer);
  }
  savedxf w(dxf(1000, mask));
  EXPECT_EQ(w.chosenGrid(), 0) << "the first entry, UTM";
  // Position in the list, bit in the mask and index in GridNames are three different numberings.
  // Entry 2 shows GridNames[9] but answers grid 3, so a position must be translated before it is
  // used as a grid.
  EXPECT_EQ(w.Combo2->itemText(0), GridNames[3]);
  EXPECT_EQ(w.Combo2->itemText(1), GridNames[21]);
  EXPECT_EQ(w.Combo2->itemText(2), GridNames[9]);
  EXPECT_FALSE(w.Combo2->isEnabled());
  w.Option1[1]->click();
  EXPECT_TRUE(w.Combo2->isEnabled());
  EXPECT_EQ(w.Label3->text(), UIText[839]);
  // Calling the signal does not move the combo's current index; it just runs what is connected to
  // it. The check on chosenGrid therefore depends on the window handling activated and using its
  // argument.
  w.Combo2->activated(2);
  EXPECT_EQ(w.chosenGrid(), 3);
  w.Command1_Click();
  ASSERT_TRUE(w.result);
  EXPECT_EQ(w.result->coordinates, ExportCoordinates::Grid);
  EXPECT_EQ(w.result->grid, 3);
}

TEST_F(Options, CancelAndTheTitleBarAnswerCancelled) {
  savedxf a(dxf(1000));
  a.show();
  a.Command2_Click();
  EXPECT_FALSE(a.result);
  // Closing by the title bar must count as Cancel in each mode, because a caller tells the two
  // outcomes apart by whether result holds a value.
  for (ExportKind kind : {ExportKind::Dxf, ExportKind::Mif, ExportKind::Shapefile}) {
    savedxf b(request(kind, kind == ExportKind::Mif ? CoordinateOffer::Geographic : CoordinateOffer::All, 0, 1000));
    b.show();
    b.close();
    EXPECT_FALSE(b.result) << int(kind);
  }
}

TEST_F(Options, ShapefileModeOffersTheKindsOfData) {
  // Nothing at all: no kind chosen, the answer has the coordinates alone.
  {
    savedxf w(request(ExportKind::Shapefile));
    EXPECT_EQ(w.windowTitle(), UIText[825]);
    EXPECT_EQ(w.Label3->text(), UIText[838]);
    for (QRadioButton* o : w.Option2) EXPECT_FALSE(o->isEnabled());
    w.Command1_Click();
    ASSERT_TRUE(w.result);
    // data is an optional of its own: OK is still accepted with nothing to export, and the caller
    // sees the missing kind here.
    EXPECT_FALSE(w.result->data);
    EXPECT_EQ(w.result->coordinates, ExportCoordinates::Geographic);
  }
  // Only a filled track.
  Add_Track(3, -20);
  // Style 18 makes the track filled, which moves it from the lines to the areas. With this as the
  // sole data, the first two buttons stay disabled and the third is preselected.
  TrackStyle[1] = 18;
  {
    savedxf w(request(ExportKind::Shapefile));
    EXPECT_FALSE(w.Option2[0]->isEnabled());
    EXPECT_FALSE(w.Option2[1]->isEnabled());
    EXPECT_TRUE(w.Option2[2]->isChecked());
    w.Command1_Click();
    ASSERT_TRUE(w.result);
    EXPECT_EQ(w.result->data, ExportData::Areas);
  }
  // Waypoints come first; a route enables the lines.
  Add_Waypoint(QStringLiteral("A"), -20, -45);
  Add_Route(2, QStringLiteral("R"));
  {
    savedxf w(request(ExportKind::Mif, CoordinateOffer::Geographic));
    EXPECT_EQ(w.windowTitle(), UIText[826]);
    EXPECT_EQ(w.Label3->text(), UIText[837]);
    EXPECT_TRUE(w.Label1->text().isEmpty());
    for (QRadioButton* o : w.Option2) EXPECT_TRUE(o->isEnabled());
    EXPECT_TRUE(w.Option2[0]->isChecked());
    // The preselected button is the first one, so the click proves that the answer follows the
    // user's choice and not the proposal.
    w.Option2[1]->click();
    w.Command1_Click();
    ASSERT_TRUE(w.result);
    EXPECT_EQ(w.result->data, ExportData::Lines);
    EXPECT_EQ(w.result->coordinates, ExportCoordinates::Geographic);
  }
}

// In every mode each caption shows whole inside its frame, each comment line is tall enough
// for the longest text it can show, and nothing overlaps.
TEST_F(Options, TextsShowWholeAndApart) {
  for (ExportKind kind : {ExportKind::Dxf, ExportKind::Shapefile, ExportKind::Mif}) {
    SCOPED_TRACE(int(kind));
    savedxf w(request(kind, kind == ExportKind::Mif ? CoordinateOffer::Geographic : CoordinateOffer::All, 1, 250000));
    w.show();
    // Pending show and layout events have to be handled first, or the geometry read below could be
    // from before the window was laid out.
    QApplication::processEvents();
    const QRect inside = w.rect();
    std::vector<QRect> frames;
    for (QGroupBox* f : {w.Frame1, w.Frame2, w.Frame3, w.Frame4, w.Frame5}) {
      if (!f->isVisible()) continue;
      EXPECT_TRUE(inside.contains(f->geometry())) << f->title().toStdString();
      // Each visible frame is compared with those already collected, which covers every pair once.
      // Hidden frames are skipped, since modes may reuse the same place.
      for (const QRect& other : frames) EXPECT_FALSE(other.intersects(f->geometry())) << f->title().toStdString();
      frames.push_back(f->geometry());
    }
    std::vector<QAbstractButton*> captions{w.Check1, w.Check2, w.Command1, w.Command2};
    for (QRadioButton* o : w.Option1) captions.push_back(o);
    for (QRadioButton* o : w.Option2) captions.push_back(o);
    for (QAbstractButton* b : captions) {
      if (!b->isVisible()) continue;
      // A button narrower than its size hint would cut its caption; the next check also catches
      // one that is wide enough but runs past its parent's edge.
      EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
      EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry())) << b->text().toStdString();
    }
    const QLabel* lines[] = {w.Label2, w.Label3, w.Label1};
    for (const QLabel* l : lines) EXPECT_TRUE(w.Frame2->rect().contains(l->geometry()));
    // The array is in top-to-bottom order. QRect::bottom() is the last row inside the rectangle,
    // so a label at 0 with height 20 has bottom 19 and the next may begin at 20.
    for (int i = 1; i < 3; ++i) EXPECT_LE(lines[i - 1]->geometry().bottom(), lines[i]->geometry().top());
    // Each hint the middle line can show, and the two others as they stand.
    for (int n = 837; n <= 846; ++n) {
      // The hints are put in directly because reaching each one through the controls would need a
      // different state. heightForWidth gives the height of the wrapped text at the label's
      // present width.
      w.Label3->setText(UIText[size_t(n)]);
      EXPECT_LE(w.Label3->heightForWidth(w.Label3->width()), w.Label3->height()) << n;
    }
    for (const QLabel* l : {w.Label1, w.Label2}) EXPECT_LE(l->heightForWidth(l->width()), l->height()) << l->text().toStdString();
  }
}
