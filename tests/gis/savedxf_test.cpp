/*
 * These tests open the savedxf window with a request text and a number, work its controls as a
 * user would and read the answer from w.result. A request made of a letter, a space and an extent
 * offers text height and coordinate options; cSHP and aMIF offer kinds of data instead. The answer
 * is a short text read by position, so a changed order or width of its parts fails a comparison.
 * Tracks, waypoints and routes are global and are added before the window that should see them is
 * built.
 */
#include "gis/gis_fixture.h"

#include "platform/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using Options = GisTest;

TEST_F(Options, ProposesTheTextHeightFromTheExtent) {
  // The extents 23699 and 23700 pin an edge: the first proposes 100, the second 300. Proposals go
  // in steps rather than in proportion, so 29000 still gets 300.
  struct Case {
    const char* text;
    float height;
  } cases[] = {{"c 250000", 2000}, {"c 29000", 300}, {"c 300", 1}, {"c 23700", 300}, {"c 23699", 100}, {"b 5000000", 50000}};
  for (const Case& c : cases) {
    savedxf w({QString::fromLatin1(c.text), 0});
    EXPECT_FLOAT_EQ(w.textHeight(), c.height) << c.text;
    EXPECT_EQ(w.Combo1->currentText(), vb::Str(c.height, 7)) << c.text;
    EXPECT_EQ(w.Label3->text(), UIText[843]) << "the last rule that ran";
  }
}

TEST_F(Options, AnswersEightCharacters) {
  savedxf w({QStringLiteral("c 250000"), 1});
  w.Combo1->setEditText(QStringLiteral("500"));
  w.Command1_Click();
  // The characters are one check box, the index of the chosen Option1 button, the other check box
  // and the height in five places: 1, 0, 1, 00500.
  EXPECT_EQ(w.result.DialogText, QStringLiteral("10100500"));
  savedxf off({QStringLiteral("c 250000"), 1});
  // Both boxes start ticked, so one click each clears them. With Option1[2] and 2.5 the parts
  // become 0, 2, 0 and 002.5.
  off.Check1->click();
  off.Check2->click();
  off.Option1[2]->click();
  off.Combo1->setEditText(QStringLiteral("2.5"));
  off.Command1_Click();
  EXPECT_EQ(off.result.DialogText, QStringLiteral("020002.5"));
}

TEST_F(Options, HeightFieldIsFiveCharacters) {
  // Short numbers are filled with zeros on the left, and 12.345 loses its last digit to fit. The
  // height 95000 already takes all five places.
  const std::pair<float, const char*> cases[] = {{500, "00500"}, {2.5f, "002.5"}, {12.345f, "12.34"}, {95000, "95000"}, {1, "00001"}};
  for (const auto& [h, field] : cases) EXPECT_EQ(Text_Height_Field(h), QString::fromLatin1(field)) << h;
}

TEST_F(Options, RefusesTextsOver95Kilometres) {
  savedxf w({QStringLiteral("c 250000"), 0});
  w.Combo1->setEditText(QStringLiteral("95000.5"));
  w.Command1_Click();
  EXPECT_EQ(w.Label3->text(), UIText[846]);
  EXPECT_TRUE(w.result.Cancelled()) << "the window stays open";
  EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("95000.5"));
  // The box still holds 95000.5, but the second press is accepted and answers with the limit,
  // 95000. The refusal therefore comes once for the same text.
  w.Command1_Click();
  EXPECT_EQ(w.result.DialogText, QStringLiteral("10195000"));
}

TEST_F(Options, LetterChoosesTheCoordinateOptions) {
  // Mask: UTM (0), RTM (9) and Swiss (3), listed in the window's order.
  const std::int32_t mask = 1 | (1 << 9) | (1 << 3);
  struct Case {
    const char* letter;
    bool rectangular, local;
    int entries;
    std::int32_t value;
  } cases[] = {{"a", false, false, 0, mask}, {"b", false, true, 0, mask}, {"c", true, true, 3, 0}};
  for (const Case& c : cases) {
    savedxf w({QString::fromLatin1(c.letter) + QStringLiteral(" 1000"), mask});
    EXPECT_TRUE(w.Option1[0]->isChecked()) << c.letter;
    EXPECT_EQ(w.Option1[1]->isEnabled(), c.rectangular) << c.letter;
    EXPECT_EQ(w.Option1[2]->isEnabled(), c.local) << c.letter;
    EXPECT_EQ(w.Combo2->count(), c.entries) << c.letter;
    // With a and b the mask passes through unchanged (521 here). With c it becomes 0, because
    // DialogValue then carries the number of one grid.
    EXPECT_EQ(w.result.DialogValue, c.value) << c.letter;
  }
  savedxf w({QStringLiteral("c 1000"), mask});
  // The indexes into GridNames are not the bit numbers of the mask, so the list order is checked
  // by name and the answer separately below.
  EXPECT_EQ(w.Combo2->itemText(0), GridNames[3]);
  EXPECT_EQ(w.Combo2->itemText(1), GridNames[21]);
  EXPECT_EQ(w.Combo2->itemText(2), GridNames[9]);
  EXPECT_FALSE(w.Combo2->isEnabled());
  w.Option1[1]->click();
  EXPECT_TRUE(w.Combo2->isEnabled());
  EXPECT_EQ(w.Label3->text(), UIText[839]);
  // Calling the signal reports row 2 as chosen without moving the combo's own index. The answer is
  // 3, a bit number of the mask, and neither the row nor the name index 9.
  w.Combo2->activated(2);
  EXPECT_EQ(w.result.DialogValue, 3);
  w.Command1_Click();
  EXPECT_EQ(w.result.DialogText.mid(1, 1), QStringLiteral("1"));
}

TEST_F(Options, CancelAndTheTitleBarAnswerCancelled) {
  savedxf a({QStringLiteral("c 1000"), 0});
  a.show();
  a.Command2_Click();
  // Seven nines cannot be mistaken for a full answer of eight characters or for the one or two
  // digits of the data modes.
  EXPECT_EQ(a.result.DialogText, QStringLiteral("9999999"));
  for (const char* text : {"c 1000", "aMIF", "cSHP"}) {
    savedxf b({QString::fromLatin1(text), 0});
    b.show();
    b.close();
    EXPECT_EQ(b.result.DialogText, QStringLiteral("9999999")) << text;
  }
}

TEST_F(Options, ShapefileModeOffersTheKindsOfData) {
  // Nothing at all: no kind chosen, the answer is the coordinate digit alone.
  {
    savedxf w({QStringLiteral("cSHP"), 0});
    EXPECT_EQ(w.windowTitle(), UIText[825]);
    EXPECT_EQ(w.Label3->text(), UIText[838]);
    for (QRadioButton* o : w.Option2) EXPECT_FALSE(o->isEnabled());
    w.Command1_Click();
    EXPECT_EQ(w.result.DialogText, QStringLiteral("0"));
  }
  // Only a filled track.
  Add_Track(3, -20);
  TrackStyle[1] = 18;
  {
    // The track stays for the next block, where the waypoint and the route join it and all three
    // kinds become available.
    savedxf w({QStringLiteral("cSHP"), 0});
    EXPECT_FALSE(w.Option2[0]->isEnabled());
    EXPECT_FALSE(w.Option2[1]->isEnabled());
    EXPECT_TRUE(w.Option2[2]->isChecked());
    w.Command1_Click();
    // The kind digit 2 comes before the coordinate digit 0.
    EXPECT_EQ(w.result.DialogText, QStringLiteral("20"));
  }
  // Waypoints come first; a route enables the lines.
  Add_Waypoint(QStringLiteral("A"), -20, -45);
  Add_Route(2, QStringLiteral("R"));
  {
    savedxf w({QStringLiteral("aMIF"), 0});
    EXPECT_EQ(w.windowTitle(), UIText[826]);
    EXPECT_EQ(w.Label3->text(), UIText[837]);
    EXPECT_TRUE(w.Label1->text().isEmpty());
    for (QRadioButton* o : w.Option2) EXPECT_TRUE(o->isEnabled());
    EXPECT_TRUE(w.Option2[0]->isChecked());
    w.Option2[1]->click();
    w.Command1_Click();
    EXPECT_EQ(w.result.DialogText, QStringLiteral("10"));
  }
}

// In every mode each caption shows whole inside its frame, each comment line is tall enough
// for the longest text it can show, and nothing overlaps.
TEST_F(Options, TextsShowWholeAndApart) {
  for (const char* request : {"c 250000", "cSHP", "aMIF"}) {
    SCOPED_TRACE(request);
    savedxf w({QString::fromLatin1(request), 1});
    w.show();
    // Visibility and geometry count only once the window is shown and its pending layout events
    // have run.
    QApplication::processEvents();
    const QRect inside = w.rect();
    std::vector<QRect> frames;
    for (QGroupBox* f : {w.Frame1, w.Frame2, w.Frame3, w.Frame4, w.Frame5}) {
      if (!f->isVisible()) continue;
      EXPECT_TRUE(inside.contains(f->geometry())) << f->title().toStdString();
      // A frame is compared with those already collected, so each visible pair is tested once.
      for (const QRect& other : frames) EXPECT_FALSE(other.intersects(f->geometry())) << f->title().toStdString();
      frames.push_back(f->geometry());
    }
    std::vector<QAbstractButton*> captions{w.Check1, w.Check2, w.Command1, w.Command2};
    for (QRadioButton* o : w.Option1) captions.push_back(o);
    for (QRadioButton* o : w.Option2) captions.push_back(o);
    for (QAbstractButton* b : captions) {
      if (!b->isVisible()) continue;
      EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
      EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry())) << b->text().toStdString();
    }
    const QLabel* lines[] = {w.Label2, w.Label3, w.Label1};
    for (const QLabel* l : lines) EXPECT_TRUE(w.Frame2->rect().contains(l->geometry()));
    // The labels are listed from top to bottom, which lets neighbours alone prove the order.
    for (int i = 1; i < 3; ++i) EXPECT_LE(lines[i - 1]->geometry().bottom(), lines[i]->geometry().top());
    // Each hint the middle line can show, and the two others as they stand.
    for (int n = 837; n <= 846; ++n) {
      w.Label3->setText(UIText[size_t(n)]);
      EXPECT_LE(w.Label3->heightForWidth(w.Label3->width()), w.Label3->height()) << n;
    }
    for (const QLabel* l : {w.Label1, w.Label2}) EXPECT_LE(l->heightForWidth(l->width()), l->height()) << l->text().toStdString();
  }
}
