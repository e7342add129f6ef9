// The street under the vehicle: a small vector map of two streets drawn on a real picture,
// looked up by the library's search around the accepted position; the console caption and
// the globe viewer's live placemark carry it.

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>

#include "nav_fixture.h"
#include "render/map_view.h"
#include "render/surface.h"
#include "support/absent_map.h"
#include "tests/geodesy/vectormap/map_writer.h"
#include "vectormaps/projects.h"

using namespace testmap;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

constexpr double kMetresPerDegree = 111319.49;

// Two named streets running east-west across (0.1 .. 0.9) degrees and a named place beside
// the first (a point element, never a street).
QByteArray Streets_Map() {
  WMap m;
  m.name = "Centro";  // the file name names the map in a search result
  m.pens = {WPen{1, 0x0000FF}};
  auto street = [](double lat, std::string name) {
    std::vector<std::pair<std::int32_t, std::int32_t>> pts;
    for (int i = 0; i <= 8; ++i) pts.push_back({units(0.1 + 0.1 * i), units(lat)});
    return polyline(pts, 0, std::move(name), 255);
  };
  m.layers.push_back(WLayer{0, {}, {street(0.5, "Rua Alfa"), street(0.503, "Avenida Beta")},
                            {WPoint{units(0.5), units(0.5012), 7, 0, 0, "Padaria"}}});
  return buildMap(m);
}

class StreetNameTest : public NavTest {
 protected:
  QTemporaryDir dir;
  QImage picture{400, 400, QImage::Format_RGB32};
  QStringList captions;
  int ticks = 0;
  std::optional<MapWithVectorMaps> map;

  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_navigation";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    NavTest::SetUp();
    // The caption recorded.
    nav.setConsoleCaption = [this](const QString& t) { captions << t; };
    TempFolder = dir.path() + u'/';
    char none[] = "";
    qlrlib::LoadBackMapCatalog(none);
    LoadedMapCount = 0;
    const QString file = dir.filePath(QStringLiteral("centro.map"));
    ASSERT_TRUE(writeFile(file, Streets_Map()));
    ASSERT_TRUE(Open_Vector_Map_File(file));
    ASSERT_EQ(LoadedMapCount, 1);
    // Redraws go to a picture: each records the drawn elements the search goes over, and the
    // width of the view in metres. The zoom on the position at the first fix redraws too.
    picture.fill(Qt::white);
    render::Set_Window_Image(&picture);
    render::MapSurface = render::Window_Surface();
    map.emplace();
    nav.zoomIn = [] { render::Map_View().Redraw(render::RedrawKind::Full); };
    ShowWaypoints = ShowTracks = ShowRoutes = ShowGrid = ShowScaleBar = ShowMapImages = 0;
    ViewLonMin = 0, ViewLonMax = 1, ViewLatMin = 0, ViewLatMax = 1;
    render::Map_View().Redraw(render::RedrawKind::Full);
    ASSERT_NEAR(ViewWidthMetres, kMetresPerDegree, 100);
    StreetName = StreetDetail = QStringLiteral("old");
  }
  void TearDown() override {
    map.reset();
    render::MapSurface = nullptr;
    render::Set_Window_Image(nullptr);
    char none[] = "";
    qlrlib::LoadBackMapCatalog(none);
    LoadedMapCount = 0;
    NavAddressDistance = 0;
    NavTest::TearDown();
  }
  void Fix(double lat, double lon) {
    LiveFixLat = lat;
    LiveFixLon = lon;
    LiveFixTime = Gps(utc) + ticks;
    LiveFixNew = -1;
    ++ticks;
    clock.now += 0.5;
    utc = utc.addMSecs(500);
    Run_Navigation_Tick();
  }
};

TEST_F(StreetNameTest, TheNearestStreetWithinTheAddressDistance) {
  struct Case {
    double lat;
    float distance;  // metres
    const char* street;  // nullptr: none found
  } cases[] = {
      {0.5001, 50, "Rua Alfa"},        // 11 m north of it, the place 12 m away is no street
      {0.4998, 50, "Rua Alfa"},        // 22 m south
      {0.5029, 50, "Avenida Beta"},    // 11 m south of the avenue, 323 m from the street
      {0.5025, 400, "Avenida Beta"},   // both within: the nearer, not the first drawn
      {0.5005, 400, "Rua Alfa"},
      {0.5015, 50, nullptr},           // 167 m from both
      {0.3, 5000, nullptr},            // 22 km south
  };
  for (const Case& c : cases) {
    LivePositionLat = c.lat;
    LivePositionLon = 0.55;
    NavAddressDistance = c.distance;
    StreetName = StreetDetail = QStringLiteral("old");
    const bool found = Find_Street_Name();
    EXPECT_EQ(StreetSearchBusy, 0);
    if (!c.street) {
      EXPECT_FALSE(found) << c.lat << " " << StreetName.toStdString();
      continue;
    }
    ASSERT_TRUE(found) << c.lat;
    EXPECT_EQ(StreetName, QString::fromLatin1(c.street)) << c.lat;
    EXPECT_EQ(StreetDetail, QStringLiteral("centro")) << c.lat;
  }
  // Without loaded maps nothing is searched.
  LivePositionLat = 0.5001;
  NavAddressDistance = 50;
  LoadedMapCount = 0;
  EXPECT_FALSE(Find_Street_Name());
}

// The tick puts the street after ":::" in the console caption and into the placemark of
// temp.kml, which another program reads back; leaving the streets empties both.
TEST_F(StreetNameTest, TheCaptionAndTheLivePlacemarkCarryTheStreet) {
  NavAddressDistance = 50;
  LiveSource = 2;
  Start_Navigation();
  Fix(0.5001, 0.55);  // the first accepted fix: the set-up, no look-up yet
  Fix(0.5001, 0.5501);
  ASSERT_FALSE(captions.isEmpty());
  EXPECT_EQ(captions.back(), QStringLiteral("::: Rua Alfa (centro)"));
  EXPECT_EQ(StreetName, QStringLiteral("Rua Alfa"));
  EarthRefresh = 3;
  EarthFollowOn = -1;
  for (int i = 2; i <= 9; ++i) Fix(0.5001, 0.55 + i * 1e-4);  // past the viewer's refresh
  EarthFollowOn = 0;
  const QString kml = TempFolder + QStringLiteral("temp.kml");
  ASSERT_TRUE(QFile::exists(kml));
  QProcess babel;
  babel.start(QStringLiteral("gpsbabel"), {QStringLiteral("-w"), QStringLiteral("-i"), QStringLiteral("kml"), QStringLiteral("-f"),
                                          kml, QStringLiteral("-o"), QStringLiteral("unicsv"), QStringLiteral("-F"), QStringLiteral("-")});
  if (!babel.waitForStarted(-1)) GTEST_SKIP() << "gpsbabel is not installed";
  ASSERT_TRUE(babel.waitForFinished(-1));
  const QStringList lines = QString::fromUtf8(babel.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 2);
  const int name = int(lines[0].split(u',').indexOf(QStringLiteral("Name")));
  ASSERT_GE(name, 0) << lines[0].toStdString();
  EXPECT_EQ(lines[1].split(u',').value(name), QStringLiteral("\"Rua Alfa (centro)\"")) << lines[1].toStdString();

  Fix(0.5015, 0.5510);
  EXPECT_EQ(captions.back(), QStringLiteral(":::"));
  EXPECT_TRUE(StreetName.isEmpty());
  EXPECT_TRUE(StreetDetail.isEmpty());
  Stop_Navigation();
}

}  // namespace
