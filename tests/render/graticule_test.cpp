#include "grid_fixture.h"

#include "core/coordinates.h"
#include "support/absent_window.h"

#include <QRegularExpression>

namespace {

class Graticule : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    CoordinateFormat = QStringLiteral("dd.ddddd");
  }
  std::vector<int> Vertical_Xs() const {
    std::vector<int> xs;
    for (const auto& l : Lines(kBlue))
      if (l.x1 == l.x2) xs.push_back(l.x1);
    return xs;
  }
  std::vector<int> Horizontal_Ys() const {
    std::vector<int> ys;
    for (const auto& l : Lines(kBlue))
      if (l.y1 == l.y2) ys.push_back(l.y1);
    return ys;
  }
};

TEST_F(Graticule, StepsForTheSpansOfTheThreeFormats) {
  ViewLatMin = 10;
  ViewLonMin = 20;
  struct Case {
    int format;
    double latSpan, lonSpan, parallel, meridian;
    int decimals;
  } cases[] = {
      {0, 180, 360, 30, 30, 0},          // world view
      {0, 0.2, 0.3, 0.05, 0.05, 3},      // fewer than six steps across: halved
      {0, 35, 35, 10, 5, 0},            // 10, three steps across: halved; parallels double
      {0, 0.5, 0.3, 0.1, 0.05, 3},      // five meridians, ten parallels: parallels double
      {1, 0.4, 0.5, 5.0 / 60, 5.0 / 60, 0},  // ten minutes, halved to five
      {1, 0.01, 0.01, 0.2 / 60, 0.1 / 60, 0},
      {2, 0.01, 0.01, 10.0 / 3600, 5.0 / 3600, 0},
      {2, 0.001, 0.001, 1.0 / 3600, 0.5 / 3600, 0},
      {0, 2, 20, 1, 2, 1},              // twenty meridians: doubled
  };
  for (const Case& c : cases) {
    render::GraticuleSteps g = render::Graticule_Steps(c.format, c.latSpan, c.lonSpan);
    SCOPED_TRACE(testing::Message() << c.format << " " << c.latSpan << " " << c.lonSpan);
    EXPECT_NEAR(g.meridian, c.meridian, 1e-12);
    EXPECT_NEAR(g.parallel, c.parallel, 1e-12);
    if (c.format == 0 && c.meridian < 5) {
      EXPECT_EQ(g.decimals, c.decimals);
    }
  }
  // A span of a thousand degrees or more still gives a step.
  EXPECT_GT(render::Graticule_Steps(0, 2000, 2000).meridian, 0);
  EXPECT_GT(render::Graticule_Steps(1, 2000, 2000).parallel, 0);
}

TEST_F(Graticule, WorldViewHasThirtyDegreeLinesAndWholeDegreeLabels) {
  View(-90, -180, 90, 180, 1440, 720);
  Grad(0);
  std::vector<int> xs = Vertical_Xs(), ys = Horizontal_Ys();
  ASSERT_EQ(xs.size(), 13u);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(xs[size_t(i)], Px(-180 + 30 * i));
  ASSERT_EQ(ys.size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(ys[size_t(i)], Py(-90 + 30 * i));
  for (const auto& l : Lines(kBlue)) EXPECT_EQ(l.style, render::PS_DOT);
  const QStringList labels = Labels(kBlue);
  // Parallels first, the one on the south edge unlabelled since it would end below it.
  EXPECT_EQ(labels.mid(0, 6), (QStringList{"-60", "-30", "0", "30", "60", "90"}));
  EXPECT_EQ(labels.mid(6, 3), (QStringList{"-180", "-150", "-120"}));
  // The meridian on the east edge has no room for any character of its label.
  EXPECT_EQ(labels.size(), 6 + 12);
  EXPECT_FALSE(labels.contains("180"));
  // The solid line style is back afterwards, the grid colour stays.
  EXPECT_EQ(rec->pen().style, render::PS_SOLID);
  EXPECT_EQ(rec->pen().colour, kBlue);
}

TEST_F(Graticule, SmallViewLabelsWithThreeDecimals) {
  View(45.0, 7.0, 45.2, 7.3);
  Grad(0);
  const QStringList labels = Labels(kBlue);
  EXPECT_TRUE(labels.contains("45.050")) << labels.join(' ').toStdString();
  EXPECT_TRUE(labels.contains("45.150"));
  EXPECT_TRUE(labels.contains("7.050"));
  // Meridians 0.05 apart from the first step above the west edge.
  std::vector<int> xs = Vertical_Xs();
  ASSERT_GE(xs.size(), 5u);
  EXPECT_EQ(xs[0], Px(7.05));
  EXPECT_EQ(xs[1], Px(7.10));
}

TEST_F(Graticule, DegreeMinuteLabelsShowWholeMinutes) {
  CoordinateFormat = QStringLiteral("dd mm'");
  View(47.0, 8.0, 47.4, 8.5);
  AbsentWindow window;
  Grad(0);
  const QStringList labels = Labels(kBlue);
  EXPECT_TRUE(labels.contains("47 05'")) << labels.join('|').toStdString();
  EXPECT_TRUE(labels.contains("08 05'"));
  EXPECT_TRUE(labels.contains("08 10'"));
  // Labels are no pointer position: the read-outs are left alone.
  EXPECT_TRUE(window.readouts.isEmpty()) << window.readouts.join('|').toStdString();
}

TEST_F(Graticule, DegreeMinuteSecondLabels) {
  CoordinateFormat = QStringLiteral("dd mm'ss''");
  View(47.0, 8.0, 47.005, 8.01);
  Grad(0);
  const QStringList labels = Labels(kBlue);
  // Five-second steps give whole seconds.
  EXPECT_TRUE(labels.contains("47 00' 05''")) << labels.join('|').toStdString();
  EXPECT_TRUE(labels.contains("08 00' 10''"));
  for (const QString& l : labels) {
    if (l.startsWith("47")) {
      EXPECT_TRUE(l.endsWith("''")) << l.toStdString();
    }
  }
}

// Every field of a sexagesimal label has two integer digits, zero minutes and seconds
// included ("90 00'", never "90 0" or "07 0'").
TEST_F(Graticule, SexagesimalLabelsHaveTwoDigitFields) {
  const QRegularExpression form(QStringLiteral("^-?\\d{2,3} \\d{2}(\\.\\d+)?'( \\d{2}(\\.\\d+)?'')?$"));
  struct Case {
    const char* format;
    double south, west, north, east;
    QStringList expected;
  };
  const Case cases[] = {
      {"dd mm'", -90, -180, 90, 180, {"00 00'", "-30 00'", "90 00'", "-180 00'", "-150 00'"}},
      {"dd mm'ss''", -90, -180, 90, 180, {"00 00'", "60 00'", "-120 00'"}},
      {"dd mm'", 46.9, 6.9, 47.3, 7.4, {"47 00'", "07 00'", "07 05'"}},
      {"dd mm'ss''", 46.0, 7.0, 46.005, 7.01, {"46 00' 05''", "07 00' 10''"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << " " << c.south << " " << c.west);
    CoordinateFormat = QString::fromLatin1(c.format);
    View(c.south, c.west, c.north, c.east);
    rec->ops.clear();
    Grad(0);
    const QStringList labels = Labels(kBlue);
    ASSERT_FALSE(labels.isEmpty());
    for (const QString& e : c.expected) EXPECT_TRUE(labels.contains(e)) << e.toStdString() << " in " << labels.join('|').toStdString();
    for (const QString& l : labels) {
      // A meridian label cut at the right edge is a beginning of the form.
      if (!l.endsWith(u'\'')) continue;
      EXPECT_TRUE(form.match(l).hasMatch()) << l.toStdString();
    }
  }
}

// A meridian's label starts a little right of its line, so a minus sign is not drawn on it.
TEST_F(Graticule, MeridianLabelsStartRightOfTheirLines) {
  View(-90, -180, 90, 180, 1440, 720);
  Grad(0);
  const auto texts = Texts(kBlue);
  int meridians = 0;
  for (const auto& t : texts) {
    if (!t.text.startsWith(u'-') || t.y < Py(-80)) continue;  // the negative ones along the bottom
    const double lon = t.text.toDouble();
    EXPECT_GE(t.x, Px(lon) + 1) << t.text.toStdString();
    EXPECT_LE(t.x, Px(lon) + 6) << t.text.toStdString();
    ++meridians;
  }
  EXPECT_EQ(meridians, 6);
}

TEST_F(Graticule, TurnedViewLabelsAtTheScreensLeftAndBottom) {
  ViewRotated = 1;
  View(45.0, 7.0, 45.2, 7.3);
  Grad(0);
  const auto texts = Texts(kBlue);
  ASSERT_FALSE(texts.empty());
  int parallels = 0, meridians = 0;
  for (const auto& t : texts) {
    if (t.text.startsWith("45")) {
      ++parallels;
      EXPECT_LT(t.x, 5);  // the east edge is on the left of the screen
    } else {
      ++meridians;
      EXPECT_GT(t.y, H - 30);
      EXPECT_LT(t.y, H);
    }
  }
  EXPECT_GT(parallels, 0);
  EXPECT_GT(meridians, 0);
}

TEST_F(Graticule, MeridianLabelNearTheRightEdgeIsCut) {
  View(45.0, 7.0, 45.2, 7.3);
  Grad(0);
  // The last meridian, 7.3, would print "7.300" past the edge: nothing of it fits.
  const QStringList labels = Labels(kBlue);
  EXPECT_FALSE(labels.contains("7.300"));
  EXPECT_TRUE(labels.contains("7.250") || labels.contains("7.2") || labels.contains("7.25"));
}

TEST_F(Graticule, PrinterTurnsWhiteIntoBlackAndUsesItsLineWidth) {
  GridColor = Rgb(255, 255, 255);
  map->windowSurface = false;
  PrinterLineWidth = 3;
  View(-90, -180, 90, 180);
  Grad(0);
  EXPECT_TRUE(Lines(render::RGBc(255, 255, 255)).empty());
  ASSERT_FALSE(Lines(0).empty());
  EXPECT_EQ(Lines(0)[0].width, 3);
  EXPECT_FALSE(Texts(0).empty());
  // The window keeps white.
  map->windowSurface = true;
  View(-90, -180, 90, 180);
  Grad(0);
  ASSERT_FALSE(Lines(render::RGBc(255, 255, 255)).empty());
  EXPECT_EQ(Lines(render::RGBc(255, 255, 255))[0].width, 1);
}

TEST_F(Graticule, PreviewFontIsAtLeastOnePoint) {
  map->windowSurface = false;
  PreviewDrawing = -1;
  PreviewPixelRatio = 0.01f;
  View(-90, -180, 90, 180);
  Grad(0);
  PreviewDrawing = 0;
  ASSERT_FALSE(Texts(kBlue).empty());
  EXPECT_EQ(Texts(kBlue)[0].fontHeight, -1);  // one point at 96 dpi
}

TEST_F(Graticule, BarsOverTheMapMoveTheLabels) {
  View(45.0, 7.0, 45.2, 7.3);
  Grad(0);
  auto bottomOf = [this] {
    int y = 0;
    for (const auto& t : Texts(kBlue))
      if (t.text.startsWith("7.")) y = t.y;
    return y;
  };
  auto leftOf = [this] {
    for (const auto& t : Texts(kBlue))
      if (t.text.startsWith("45.")) return t.x;
    return -1;
  };
  const int y0 = bottomOf(), x0 = leftOf();
  struct Case {
    int align;
    int dy, dx;
  } cases[] = {{2, 20 + 30, 0}, {3, 20, 40}, {1, 20, 0}, {4, 20, 0}};
  for (const Case& c : cases) {
    Toolbar4Align = std::int16_t(c.align);
    map->bars = render::GridWindowBars{20, true, 40, 30};
    View(45.0, 7.0, 45.2, 7.3);
    Grad(0);
    SCOPED_TRACE(c.align);
    EXPECT_NEAR(y0 - bottomOf(), c.dy, 1);
    EXPECT_NEAR(leftOf() - x0, c.dx, 1);
  }
}

TEST_F(Graticule, GridFormatWithAGridOutsideTheTableDrawsNothing) {
  CoordinateFormat = QStringLiteral("UTM");
  CurrentGrid = 15;
  View(45.0, 7.0, 45.2, 7.3);
  Grad(0);
  EXPECT_TRUE(rec->ops.empty());
  CoordinateFormat = QStringLiteral("DD.DDDDD");
  Grad(0);
  EXPECT_TRUE(rec->ops.empty());
  CurrentGrid = 0;
}

}  // namespace
