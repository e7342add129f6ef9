/*
 * Checks how the width of the view and the chosen units become a scale, and how a chosen scale
 * becomes a view. Calc_Scale takes the width in metres, picks a round step and sets the figure,
 * the list index, the level and the window's text; Draw_Scale then draws the bar from that figure,
 * so it needs Calc_Scale first. Redim_Scale goes the other way and changes the view edges.
 */
#include "doc_fixture.h"

namespace {

class Scale : public RenderDoc {};

TEST_F(Scale, StepListIndexAndLevelFollowTheViewWidth) {
  struct Case { double width; std::int16_t imperial; const char* unit; std::int32_t figure; int list; float level; const char* text; };
  // The step is about a twentieth of the width: 19000 m gives 950, which the ladder takes to 1000.
  // For miles the figure is in thousandths, so 5000 is 5 nmi. The level is two steps in
  // kilometres, as 2 times 1.609 for one mile.
  const Case cases[] = {
      {2000, 0, "km", 100, 7, 0.2f, "1:100 m"},
      {19000, 0, "km", 1000, 14, 2.0f, "1:1 km"},
      {40000, -1, "mi", 1000, 16, 3.218f, "1:1 mi"},
      {20000, -1, "yd", 1000, 14, 1.8288f, "1:1000 yd"},
      {200000, -1, "nmi", 5000, 21, 18.52f, "1:5 nmi"},
  };
  for (const Case& c : cases) {
    window->scaleText.clear();
    ImperialUnits = c.imperial;
    LengthUnitName = QString::fromLatin1(c.unit);
    ScaleUnit = 1;
    ViewWidthMetres = float(c.width);
    Calc_Scale(-1);
    EXPECT_EQ(ScaleFigure, c.figure) << c.width;
    EXPECT_EQ(render::ScaleListIndex, c.list) << c.width;
    EXPECT_NEAR(ScaleLevel, c.level, 1e-4) << c.width;
    EXPECT_EQ(window->scaleText, QString::fromLatin1(c.text)) << c.width;
  }
}

TEST_F(Scale, FigureUnderFiveLeavesLevelAndListAlone) {
  ViewWidthMetres = 19000;
  Calc_Scale(-1);
  // A twentieth of 90 m is 4.5, below the smallest step. The first call leaves known values to
  // compare with.
  ViewWidthMetres = 90;
  Calc_Scale(-1);
  EXPECT_EQ(ScaleFigure, 5);
  EXPECT_FLOAT_EQ(ScaleLevel, 2.0f);
  EXPECT_EQ(render::ScaleListIndex, 14);
}

TEST_F(Scale, LadderThresholdsAreNotAllNinetyFivePercent) {
  EXPECT_EQ(render::Scale_Ladder_Step(render::Scale_Ladder_Index(69.9)), 50);
  // 75 is taken from 70 upwards, about 93 percent, while 10 is taken from 9, which is 90 percent.
  EXPECT_EQ(render::Scale_Ladder_Step(render::Scale_Ladder_Index(70)), 75);
  EXPECT_EQ(render::Scale_Ladder_Step(render::Scale_Ladder_Index(8.9)), 5);
  EXPECT_EQ(render::Scale_Ladder_Step(render::Scale_Ladder_Index(9)), 10);
  EXPECT_EQ(render::Scale_Ladder_Step(render::Scale_Ladder_Index(949)), 750);
  EXPECT_EQ(render::Scale_Ladder_Step(render::Scale_Ladder_Index(2e6)), 1000000);
}

TEST_F(Scale, ListsHoldTheMetricAndTheYardMileEntries) {
  QStringList t;
  std::vector<double> v;
  render::Scale_List(t, v);
  ASSERT_EQ(t.size(), 36);
  EXPECT_EQ(t[0], "1:5 m");
  EXPECT_EQ(t[14], "1:1 km");
  EXPECT_EQ(v[14], 1000);
  EXPECT_EQ(t[35], "1:1000 km");
  ImperialUnits = -1;
  LengthUnitName = "nmi";
  render::Scale_List(t, v);
  // The same lists are passed again, so the size also shows that they are replaced and not
  // extended.
  ASSERT_EQ(t.size(), 38);
  EXPECT_EQ(t[15], "1:1500 yd");
  EXPECT_EQ(t[16], "1:1 nmi");
  // From entry 16 on the values are thousandths of a mile: 1500 is 1.5 nmi.
  EXPECT_EQ(v[17], 1500);
}

TEST_F(Scale, BarReadsZeroStepAndTwiceTheStep) {
  // About 2000 m across at the equator.
  Set_View(-0.009, 0, 0.009, 0.01796630568239043, 800, 800);
  ViewWidthMetres = 2000;
  Calc_Scale(-1);
  ASSERT_EQ(ScaleFigure, 100);
  Draw_Scale(-1);
  auto texts = Ops(render::RecordedOp::Text);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]->text, "0");
  EXPECT_EQ(texts[1]->text, "100");
  EXPECT_EQ(texts[2]->text, "200 m");
  auto boxes = Ops(render::RecordedOp::Rectangle);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]->brush.kind, render::BS_NULL);
  EXPECT_EQ(boxes[1]->brush.kind, render::BS_SOLID);
  EXPECT_EQ(boxes[1]->brush.colour, render::RGBc(0, 0, 128));
  // Two steps are one tenth of the width: 80 pixels, starting at 80.
  auto l = rec->pointsOf(*boxes[0]), r = rec->pointsOf(*boxes[1]);
  EXPECT_EQ(l[0].x, 80);
  EXPECT_NEAR(r[1].x - 1, 160, 1);
}

TEST_F(Scale, RedimToFiveMetresAndRefusalBeyondTheWorld) {
  Set_View(-0.5, -0.5, 0.5, 0.5, 1000, 1000);
  DrawingInProgress = -1;  // no redraw from here
  ScaleUnit = 1;
  // Redim_Scale expects twice the step, and the view becomes twenty steps wide: 100 m here.
  ScaleFigure = 10;  // a choice of 1:5 m
  Redim_Scale(-1);
  double mid = 0;
  double w = 6378137 * (double(ViewLonMax) - ViewLonMin) * render::kPi / 180 * std::cos(mid);
  EXPECT_NEAR(w, 100, 5);
  Set_View(-0.5, -0.5, 0.5, 0.5, 1000, 1000);
  // This would need a view of 40000 km, so the edges must stay as they were.
  ScaleFigure = 2000000 * 2;
  ViewWidthMetres = 111000;
  Redim_Scale(-1);
  EXPECT_FLOAT_EQ(ViewLonMin, -0.5f);
  EXPECT_FLOAT_EQ(ViewLonMax, 0.5f);
  DrawingInProgress = 0;
}

}  // namespace
