// The grid drawn on a real painted surface: pictures to look at, and a check that no two
// labels of a view cover each other.

#include "grid_fixture.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>

namespace {

class GridPicture : public GridTest {
 protected:
  QImage image{1000, 700, QImage::Format_RGB32};
  std::unique_ptr<render::PainterSurface> surface;

  // Draws the grid on the image and, over a recording of the same view, returns the label
  // boxes in pixels.
  std::vector<QRect> Draw(double south, double west, double north, double east, bool grid = false) {
    if (grid) Grid_View(south, west, north, east, image.width(), image.height());
    else View(south, west, north, east, image.width(), image.height());
    Grad(0);
    std::vector<QRect> boxes;
    for (const auto& op : rec->ops) {
      if (op.kind != render::RecordedOp::Text) continue;
      QFontMetrics fm(render::Make_QFont(rec->fonts[size_t(op.font)]));
      const auto& p = rec->points[op.first];
      boxes.push_back(QRect(p.x, p.y, fm.horizontalAdvance(op.text), fm.height()));
    }
    image.fill(Qt::white);
    surface = std::make_unique<render::PainterSurface>(&image);
    surface->scale = rec->scale;
    render::MapSurface = surface.get();
    Grad(0);
    surface->flush();
    render::MapSurface = nullptr;
    return boxes;
  }
  void Save(const QString& name) {
    const QString folder = QStringLiteral(QLR_BIN_DIR "/../grid-pictures");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + u'/' + name));
  }
  static void Expect_Apart(const std::vector<QRect>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " and " << j;
  }
  int Ink() const {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
  }
};

TEST_F(GridPicture, UtmAcrossAZoneBoundary) {
  const auto boxes = Draw(40.7, 4, 42.8, 8);
  ASSERT_GT(boxes.size(), 10u);
  Expect_Apart(boxes);
  for (const QRect& b : boxes) EXPECT_TRUE(image.rect().contains(b)) << b.x() << "," << b.y();
  EXPECT_GT(Ink(), 2000);
  Save(QStringLiteral("utm.png"));
}

// True-grid drawing with the drawing toolbar docked at the left: no label is printed over
// another (the lowest row against the first column) or cut at the toolbar's edge.
TEST_F(GridPicture, UtmTrueGridLabelsStayApartAndRightOfTheToolbar) {
  constexpr int toolbar = 30;
  map->bars.toolbar4Visible = true;
  map->bars.toolbar4Width = toolbar;
  Toolbar4Align = 3;
  struct Case {
    double south, west, north, east;
  } cases[] = {{-23.75, -47.0, -23.45, -46.5}, {-23.62, -46.80, -23.55, -46.70}, {47.0, 8.0, 47.6, 9.0}};
  for (const Case& v : cases) {
    SCOPED_TRACE(v.south);
    const auto boxes = Draw(v.south, v.west, v.north, v.east, true);
    ASSERT_GT(boxes.size(), 4u);
    Expect_Apart(boxes);
    for (const QRect& b : boxes) {
      EXPECT_GE(b.x(), toolbar) << b.x() << "," << b.y();
      EXPECT_TRUE(image.rect().contains(b)) << b.x() << "," << b.y();
    }
  }
  Save(QStringLiteral("utm-true-grid.png"));
}

TEST_F(GridPicture, DegreeMinuteGraticule) {
  CoordinateFormat = QStringLiteral("dd mm'");
  const auto boxes = Draw(46.95, 8, 47.5, 9);
  ASSERT_GT(boxes.size(), 8u);
  Expect_Apart(boxes);
  for (const QRect& b : boxes) EXPECT_TRUE(image.rect().contains(b)) << b.x() << "," << b.y();
  EXPECT_GT(Ink(), 2000);
  Save(QStringLiteral("graticule.png"));
}

// A view a little wider than the world: the parallels' labels near the bottom never print
// over the meridians' row, "-180" and "-90" included, in every degree format.
TEST_F(GridPicture, WorldGraticuleLabelsStayApart) {
  for (const char* format : {"dd.ddddd", "dd mm'", "dd mm'ss''"}) {
    SCOPED_TRACE(format);
    CoordinateFormat = QString::fromLatin1(format);
    const auto boxes = Draw(-95, -185, 95, 185);
    ASSERT_GT(boxes.size(), 12u);
    Expect_Apart(boxes);
    if (QString::fromLatin1(format) == QLatin1String("dd mm'")) Save(QStringLiteral("world-graticule.png"));
  }
}

}  // namespace
