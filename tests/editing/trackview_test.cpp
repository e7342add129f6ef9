// The style chooser: properties, tables, palette, and the sample pictures pixel by pixel.

#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>

#include "core/colours.h"
#include "editing/trackview.h"
#include "fixture.h"

namespace {

class TrackViewTest : public EditingTest {
 protected:
  QString currentKey(TrackView& v) {
    QListWidgetItem* item = v.ListView1->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toString() : QString();
  }
};

// Colour and style together pick the entry. Tabs count from 1 and rows from 0; readStyle is what
// Ttipo gives back, which differs where a written style has another number in the table: 19 reads
// as 17 and 20 as 18.
TEST_F(TrackViewTest, WritingColourAndStyleSelectsTheirEntry) {
  const struct {
    std::int32_t colour, style;
    int tab, row;
    std::int32_t readStyle;
  } cases[] = {
      {255, 3, 2, 1, 3},                        // Red Major Highway
      {Rgb(0, 255, 0), 3, 1, 2, 3},             // no feature: General "Double line" in green
      {Rgb(0, 128, 255), 19, 3, 0, 17},         // Hydrography I
      {Rgb(0, 128, 255), 20, 3, 1, 18},         // its bordered twin
      {Rgb(192, 192, 192), 17, 3, 8, 17},       // Metropolitan Area
  };
  for (const auto& c : cases) {
    // A new chooser for each case keeps the tab and row of the one before from passing for a
    // match.
    TrackView v;
    v.setTcor(c.colour);
    v.setTtipo(c.style);
    EXPECT_EQ(v.TabValue(), c.tab) << c.colour << ":" << c.style;
    EXPECT_EQ(v.ListView1->currentRow(), c.row);
    EXPECT_EQ(v.Ttipo(), c.readStyle);
    // isVisible is false for a child of a window that was never shown, so the frame's own hidden
    // flag decides here.
    EXPECT_EQ(v.Frame1->isVisible() || !v.Frame1->isHidden(), c.tab == 1) << "palette on General only";
  }
  TrackView v;
  v.setTcor(255);
  v.setTtipo(3);
  // Reading the messages also empties the list, so each check below finds one message alone.
  Messages();
  // A refused style or tab gives a message and leaves the old value: Ttipo stays 3 and the tab
  // stays 2.
  v.setTtipo(33);
  EXPECT_EQ(Messages(), QStringList{"Incompatible Ttipo!"});
  EXPECT_EQ(v.Ttipo(), 3);
  v.setTabValue(4);
  EXPECT_EQ(Messages(), QStringList{"Index Out of TabStrip Limits!"});
  EXPECT_EQ(v.TabValue(), 2);
  v.setTtipo(12);  // in no table: nothing changes
  EXPECT_EQ(v.TabValue(), 2);
  EXPECT_EQ(v.Ttipo(), 12);
}

TEST_F(TrackViewTest, ClicksSetColourAndStyleAndTellTheHost) {
  TrackView v;
  QSignalSpy list(&v, &TrackView::ListClick), colour(&v, &TrackView::ColorButtonClick);
  v.setTcor(Rgb(192, 192, 192));
  v.setTtipo(17);
  v.ListView1_ItemClick(8);
  // 12566463 is 191 * 65536 + 191 * 256 + 191, so the click puts the entry's own grey of 191 in
  // place of the 192 written before.
  EXPECT_EQ(v.Tcor(), 12566463) << "the Metropolitan Area grey is a shade darker";
  EXPECT_EQ(v.Ttipo(), 17);
  // Setting the properties sends no signal; only the click on the entry counts.
  EXPECT_EQ(list.count(), 1);

  v.setTcor(Rgb(10, 20, 30));
  v.setTtipo(1);  // General
  // A General entry carries a style and no colour of its own, so the colour set before stays.
  v.ListView1_ItemClick(1);
  EXPECT_EQ(v.Ttipo(), 2);
  EXPECT_EQ(v.Tcor(), Rgb(10, 20, 30));

  v.Command1_Click(20);
  EXPECT_EQ(v.Tcor(), Rgb(0, 0, 255));
  EXPECT_EQ(v.TabValue(), 1);
  EXPECT_EQ(v.ListView1->currentRow(), 1) << "the item stays selected";
  // The entries' keys are "colour:style", so a palette click has to write them again. Red is in
  // the low byte, which makes this one "16711680:2".
  EXPECT_EQ(v.ListView1->item(1)->data(Qt::UserRole).toString(), QString::number(Rgb(0, 0, 255)) + ":2");
  EXPECT_EQ(colour.count(), 1);
  EXPECT_EQ(v.Command1[0]->toolTip(), "RGB  255-0-0");
  EXPECT_EQ(TrackView::Palette_Button_Colour(5), TrackView::Palette_Button_Colour(7));
}

// Columns of the samples: which rows of a column are coloured.
std::vector<int> colouredRows(const QImage& image, int x, QRgb colour) {
  std::vector<int> rows;
  // Only an exact colour counts, so a blended shade at an edge would show up as a missing row.
  for (int y = 0; y < image.height(); ++y)
    if (image.pixel(x, y) == colour) rows.push_back(y);
  return rows;
}

TEST_F(TrackViewTest, SamplePicturesColumnByColumn) {
  const std::int32_t red = Rgb(255, 0, 0);
  const QRgb r = qRgb(255, 0, 0), k = qRgb(0, 0, 0), w = qRgb(255, 255, 255);
  // The samples are 12 rows high, and row 6 is the centre line.
  const int c = 6;
  struct Case {
    std::int16_t style;
    int x;
    QRgb colour;
    std::vector<int> rows;
  };
  // Columns are chosen where a pattern tells its style apart: for style 3, column 30 is red in
  // rows 5 and 7 with white between, while style 29 is checked both between its vertical lines
  // (column 30) and on one (column 32).
  const Case cases[] = {
      {0, 30, w, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {1, 30, r, {c}},
      {2, 30, r, {c - 1, c}},
      {3, 30, r, {c - 1, c + 1}},
      {3, 30, w, {0, 1, 2, 3, 4, c, 8, 9, 10, 11}},
      {17, 30, r, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {18, 0, k, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {18, 30, k, {1, 11}},
      {21, 30, r, {c - 4, c - 1, c + 2, c + 5}},
      {29, 30, r, {c - 3, c + 3}},
      {29, 32, r, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {30, 30, r, {0, c - 3, c, c + 3}},
      {23, 16, r, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {23, 17, r, {}},
      {6, 1, r, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {6, 3, r, {c}},
  };
  for (const Case& t : cases)
    EXPECT_EQ(colouredRows(Track_Style_Sample(red, t.style), t.x, t.colour), t.rows) << "style " << t.style << " column " << t.x;
  // Falling diagonals go down to the right, rising ones up to the right.
  const QImage fall = Track_Style_Sample(red, 25), rise = Track_Style_Sample(red, 27);
  // One column to the right is one row further down; for the rising lines it is one column to the
  // left.
  EXPECT_EQ(fall.pixel(10, 2), r);
  EXPECT_EQ(fall.pixel(11, 3), r);
  EXPECT_EQ(rise.pixel(14, 2), r);
  EXPECT_EQ(rise.pixel(13, 3), r);
  // The sample darkens this grey from 192 to 191, the same shade the list entry sets.
  EXPECT_EQ(Track_Style_Sample(Rgb(192, 192, 192), 17).pixel(30, c), qRgb(191, 191, 191));
  // Style 12 is in no table, and its sample stays white at the centre even when black is asked
  // for.
  EXPECT_EQ(Track_Style_Sample(0, 12).pixel(30, c), w);
}

TEST_F(TrackViewTest, PicturesOfEveryTab) {
  // This test only saves pictures and checks nothing, so it runs on request.
  if (qEnvironmentVariableIsEmpty("QLR_SHOTS")) GTEST_SKIP() << "QLR_SHOTS not set";
  const struct {
    std::int32_t colour, style;
  } tabs[] = {{Rgb(0, 128, 0), 2}, {255, 3}, {Rgb(0, 128, 255), 17}};
  int n = 0;
  for (const auto& t : tabs) {
    TrackView v;
    v.setTcor(t.colour);
    v.setTtipo(t.style);
    Shot(v, QStringLiteral("trackview-tab%1").arg(++n));
  }
}

}  // namespace
