/*
 * Drives the map library through its exported calls and checks pixels, return codes and the
 * engine's tables. Most tests build a WMap, register it with addMap() or loadCatalog(), draw it
 * into a 200 x 200 image and then count colours or run a search. The engine and the system
 * variables are global, so the fixture resets them around each test, and tests that change one
 * often put it back themselves. The search calls for drawn elements work on the list left by the
 * last drawing, so draw() has to come before them.
 */
#include "geodesy/internal.h"
#include "geodesy/qlrmain.h"
#include "geodesy/vectormap/engine.h"
#include "platform/gdi/gdi.h"
#include "tests/geodesy/vectormap/map_writer.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

using namespace testmap;

namespace {

// Qt keeps references to argc and argv for the life of the application, hence the statics. The
// clipboard test has no fixture and relies on the application made here.
struct AppEnvironment : ::testing::Environment {
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_vectormap";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
  }
};
// Registered while statics are initialised, before the tests run. GoogleTest takes ownership of
// the environment.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

// Colours as GDI holds them, with red in the low byte: 0x0000FF is red, while a QRgb of that value
// would be blue.
constexpr std::uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

// Makes the text buffers that the library fills. It writes through data(), so the string must
// already have the full length the call expects.
std::string blanks(int n) { return std::string(size_t(n), ' '); }

// Gives each test a folder, a white image with a device context on it, and an engine without maps.
// One degree of the default view covers the whole image, so latitude 0.5 is row 100 and longitude
// 0.25 is column 50.
class VectorMap : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QImage image{200, 200, QImage::Format_RGB32};
  gdi::Handle dc = 0;

  void SetUp() override {
    image.fill(Qt::white);
    dc = gdi::CreateImageDC(&image);
    // Starting values for variables that tests change, so a value left behind does not reach the
    // next test. Number 10 is not among them; the grid tests set it before use.
    for (auto [n, v] : {std::pair{0, 217}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {8, 0}, {9, 1}, {12, 100}, {13, 0}})
      LoadSystemVars(std::int16_t(n), v);
    // Drawings go to this context until a test puts another one here, as the printing test does.
    LoadSystemVars(6, dc);
    qlrgeo::g_sys.clipDivisor = 1;
    gdi::LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfWeight = 400;
    // Label text is therefore blue, which lets tinted(2, ...) tell it from red and green map
    // content.
    lf.lfWidth = std::int32_t(kBlue);  // label colour
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    LoadLabelFont(reinterpret_cast<const std::uint8_t*>(&lf));
    char empty[] = "";
    LoadBackMapCatalog(empty);
  }
  void TearDown() override {
    char empty[] = "";
    LoadBackMapCatalog(empty);
    // The context draws into image, so it has to go before the members are destroyed.
    gdi::DeleteDC(dc);
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  // Returns the number of maps registered so far, this one included, or 0 if the map was refused.
  // The path goes in as a copy because the library cuts it after the folder.
  int addMap(const QString& file, const WMap& m) {
    EXPECT_TRUE(writeFile(path(file), buildMap(m)));
    std::string p = path(file).toStdString();
    std::string name = blanks(40);
    std::uint8_t reserved = 9, show = 0, hide = 0;
    return LoadSingleMetaMap(p.data(), name.data(), &reserved, &show, &hide);
  }
  // Returns the number of maps in the catalog. Index.pjc is overwritten, so a test has one such
  // catalog at a time.
  int loadCatalog(const std::vector<WCatalogEntry>& entries) {
    EXPECT_TRUE(writeFile(path("Index.pjc"), buildCatalog(entries)));
    std::string p = path("Index.pjc").toStdString();
    return LoadBackMapCatalog(p.data());
  }
  // The view is one degree square from (0, 0), 200 x 200 pixels.
  int draw(float scale = 1.0f, double e = 1, double n = 1, double w = 0, double s = 0) {
    // The order is east, north, west, south. xs and ys are pixels per MapUnit, while scale on its
    // own selects the zoom code, so a test can change the levels shown without changing the
    // geometry. The two zeros are the grid scales, needed only in grid mode. The result is 0 when
    // all maps loaded and 1 after a load error.
    double view[4] = {e, n, w, s};
    const double xs = image.width() / ((e - w) * mapformat::kUnitsPerDegree);
    const double ys = image.height() / ((n - s) * mapformat::kUnitsPerDegree);
    const int r = DrawMetaRegions(scale, ys, xs, 0, 0, view);
    gdi::GdiFlush();
    return r;
  }
  // Exact matches only, which suits lines and fills but not smooth text. Without an area the whole
  // image is searched.
  int count(std::uint32_t bgr, QRect area = QRect()) {
    gdi::GdiFlush();
    if (area.isNull()) area = image.rect();
    const QRgb want = qRgb(int(bgr & 255), int((bgr >> 8) & 255), int((bgr >> 16) & 255));
    int n = 0;
    // bottom() and right() of a QRect are the last row and column inside it, hence the <=.
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += (image.pixel(x, y) | 0xFF000000u) == want;
    return n;
  }
  // Pixels leaning to one colour (text is drawn smooth, so not all in its exact colour).
  int tinted(int channel, QRect area) {
    gdi::GdiFlush();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const QRgb c = image.pixel(x, y);
        const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
        // The channel must lead both others by more than 60. Blue text blended half into white is
        // about (127, 127, 255) and counts; a faint (200, 200, 255) does not.
        n += v[channel] > v[(channel + 1) % 3] + 60 && v[channel] > v[(channel + 2) % 3] + 60;
      }
    return n;
  }
  // Finds grey symbols and other marks whose exact colour is not known; white is 255 and does not
  // count.
  int dark(QRect area) {
    gdi::GdiFlush();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += qGray(image.pixel(x, y)) < 200;
    return n;
  }
};

// A horizontal line at latitude 0.5 across most of the view.
WElement lineAcross(std::uint8_t pen, std::string name = {}, double lat = 0.5) {
  // Nine points from longitude 0.1 to 0.9 give eight steps, and a constant latitude keeps each y
  // step at 0. The far end may miss 0.9 slightly through step rounding.
  std::vector<std::pair<std::int32_t, std::int32_t>> pts;
  for (int i = 0; i <= 8; ++i) pts.push_back({units(0.1 + 0.1 * i), units(lat)});
  return polyline(pts, pen, std::move(name), 255);
}

// Five points, the last equal to the first, from the south-west corner by way of the south-east
// one. At the default view a size of 0.2 is 40 pixels.
WElement square(std::uint8_t pen, double w, double s, double size, std::string name = {}) {
  return polyline({{units(w), units(s)}, {units(w + size), units(s)}, {units(w + size), units(s + size)},
                   {units(w), units(s + size)}, {units(w), units(s)}},
                  pen, std::move(name), 255);
}

}  // namespace

// ---------------------------------------------------------------- registration

TEST_F(VectorMap, EmptyCatalogAndLimits) {
  // With no maps registered, GetMapLimits() returns 0 and leaves the caller's value alone, whereas
  // GetLastMetaError() does write: it overwrites the text with blanks.
  char empty[] = "";
  EXPECT_EQ(LoadBackMapCatalog(empty), 0);
  double e = 7, n = 7, w = 7, s = 7;
  EXPECT_EQ(GetMapLimits(0, &e, &n, &w, &s), 0);
  EXPECT_EQ(e, 7);
  EXPECT_EQ(draw(), 0);
  char err[] = "xxxxxxxx";
  EXPECT_EQ(GetLastMetaError(err), 0);
  EXPECT_STREQ(err, "        ");
}

TEST_F(VectorMap, CatalogHeaderChecks) {
  WMap m;
  m.layers.push_back(WLayer{0, {}, {lineAcross(0)}, {}});
  const QByteArray bytes = buildMap(m);
  writeFile(path("a.map"), bytes);
  // The same map twice is accepted, as entries are not compared with each other.
  EXPECT_EQ(loadCatalog({entryFor("a", bytes), entryFor("a", bytes)}), 2);
  double e, n, w, s;
  EXPECT_EQ(GetMapLimits(0, &e, &n, &w, &s), 1);
  EXPECT_NEAR(w, 0.1, 1e-6);
  // The tolerance is wider than for the west side because the east end is reached through eight
  // rounded steps, while the west end is the stored start.
  EXPECT_NEAR(e, 0.9, 0.006);
  struct Case {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"no maps", buildCatalog({})},
      {"version 11", buildCatalog({entryFor("a", bytes)}, 11)},
      {"short", buildCatalog({entryFor("a", bytes), entryFor("a", bytes)}).left(111 + 59 + 30)},
      {"header only", buildCatalog({entryFor("a", bytes)}).left(100)},
  };
  // Two maps are registered when the loop begins. A refused catalog must also drop what was there
  // before, so the limits call has to return 0 as well.
  for (const Case& c : cases) {
    QByteArray b = c.bytes;
    if (std::string(c.what) == "short") {
      auto* h = reinterpret_cast<std::uint8_t*>(b.data());
      mapformat::put16(h + 49, 2);
    }
    writeFile(path("Index.pjc"), b);
    std::string p = path("Index.pjc").toStdString();
    EXPECT_EQ(LoadBackMapCatalog(p.data()), 0) << c.what;
    EXPECT_EQ(GetMapLimits(0, &e, &n, &w, &s), 0) << c.what;
  }
}

TEST_F(VectorMap, SingleMapsRegister) {
  WMap m;
  m.name = "Lisbon";
  m.hideLevel = 255;
  m.showLevel = 3;
  m.layers.push_back(WLayer{0, {}, {lineAcross(0)}, {}});
  writeFile(path("a.map"), buildMap(m));
  std::string p = path("a.map").toStdString();
  std::string name = blanks(40);
  std::uint8_t reserved = 9, show = 0, hide = 7;
  // The outputs start with values that differ from the expected ones, so the checks show that the
  // call wrote them.
  EXPECT_EQ(LoadSingleMetaMap(p.data(), name.data(), &reserved, &show, &hide), 1);
  EXPECT_EQ(name, "Lisbon" + blanks(34));
  EXPECT_EQ(reserved, 0);
  EXPECT_EQ(show, 3);
  EXPECT_EQ(hide, 0);  // 255 is reported as 0 ...
  EXPECT_EQ(vmap::engine().catalog[0].hideLevel, 255);  // ... and kept as it is
  EXPECT_EQ(vmap::engine().catalog[0].stem, "a");
  // c_str() stops at the terminator the library put into the buffer; the size of p itself has not
  // changed.
  EXPECT_EQ(std::string(p.c_str()), (dir.path() + "/").toStdString());  // the caller's path is cut after the folder
  // The same map again: two maps, one folder.
  EXPECT_EQ(addMap("a.map", m), 2);
  EXPECT_EQ(vmap::engine().folders.size(), 1u);
  // File names of 39 characters are taken, of 40 not.
  EXPECT_EQ(addMap(QString(35, 'b') + ".map", m), 3);
  EXPECT_EQ(addMap(QString(36, 'c') + ".map", m), 0);
  // Version above 10 is refused; 9 registers.
  m.version = 11;
  // A refusal returns 0 and takes no place in the catalog: the version 9 map after it becomes
  // number 4.
  EXPECT_EQ(addMap("v11.map", m), 0);
  m.version = 9;
  EXPECT_EQ(addMap("v9.map", m), 4);
  EXPECT_EQ(draw(), 1);  // ... but does not load
  char err[] = "        ";
  EXPECT_EQ(GetLastMetaError(err), 3);
}

TEST_F(VectorMap, CatalogStemsLeavingTheFolderAreRefused) {
  QDir(dir.path()).mkdir("sub");
  WMap m;
  m.layers.push_back(WLayer{0, {}, {lineAcross(0)}, {}});
  const QByteArray bytes = buildMap(m);
  writeFile(path("outside.map"), bytes);
  writeFile(path("sub/Index.pjc"), buildCatalog({entryFor("../outside", bytes)}));
  std::string p = path("sub/Index.pjc").toStdString();
  // The entry itself is accepted; the stem is turned down only when the drawing tries to load the
  // map. outside.map exists and is intact, so nothing but the stem can stop it.
  EXPECT_EQ(LoadBackMapCatalog(p.data()), 1);
  EXPECT_EQ(draw(), 1);
  char err[] = "        ";
  EXPECT_EQ(GetLastMetaError(err), 1);  // as a file that cannot be opened
  // The line would be black, the default pen colour.
  EXPECT_EQ(count(0), 0);
}

// ---------------------------------------------------------------- regions

TEST_F(VectorMap, RegionsFollowZoomCodeHideLevelAndView) {
  // Level 0 is bit 4096 and level 5 is bit 128. Code 3 wants the first only, code 7 wants both.
  WMap m;
  m.layers.push_back(WLayer{0, {}, {lineAcross(0)}, {}});
  m.layers.push_back(WLayer{5, {}, {lineAcross(0, {}, 0.3)}, {}});
  m.hideLevel = 8;
  ASSERT_EQ(addMap("a.map", m), 1);
  auto& e = vmap::engine();
  auto levels = [&] {
    std::vector<int> v;
    for (auto& r : e.regions) v.push_back(r.levels);
    return v;
  };
  const float code3 = 600, code7 = 50;
  EXPECT_EQ(vmap::zoomCode(code3), 3);
  draw(code3);
  EXPECT_EQ(levels(), std::vector<int>{4096});
  EXPECT_EQ(e.elements.size(), 1u);
  draw(code7);
  // Only the missing level is loaded, as a second region behind the first. Going back to code 3
  // drops that region together with its element and steps.
  EXPECT_EQ(levels(), (std::vector<int>{4096, 128}));
  EXPECT_EQ(e.elements.size(), 2u);
  draw(code3);
  EXPECT_EQ(levels(), std::vector<int>{4096});
  EXPECT_EQ(e.elements.size(), 1u);
  EXPECT_EQ(e.steps.size(), 8u);
  // Hide level: shown up to code 8, gone at 9, back at 8.
  draw(20);  // code 8
  EXPECT_EQ(e.regions.size(), 2u);
  draw(5);  // code 9
  EXPECT_TRUE(e.regions.empty());
  // The tables must empty along with the regions, and loadedMask must go to 0, or the next drawing
  // would take the levels as still loaded.
  EXPECT_TRUE(e.elements.empty() && e.steps.empty());
  EXPECT_EQ(e.catalog[0].loadedMask, 0);
  draw(code7);
  EXPECT_EQ(levels(), std::vector<int>{4096 | 128});  // both levels in one load
  // Panned far away (the load window is three views wide) and back.
  draw(code7, 11, 11, 10, 10);
  EXPECT_TRUE(e.regions.empty());
  EXPECT_EQ(e.catalog[0].loadedMask, 0);
  draw(code7);
  EXPECT_EQ(e.regions.size(), 1u);
  EXPECT_EQ(e.elements.size(), 2u);
  // Step indexes start from 0 again after a reload, since the old steps are gone.
  EXPECT_EQ(e.elements[0].firstStep, 0);
}

TEST_F(VectorMap, ZoomCodeBounds) {
  // A bound belongs to the higher code: 5000 is already 1 and 5001 still 0; 0.05 is 13 and 0.051
  // still 12. A negative scale ends in the last code.
  struct {
    float s;
    int code;
  } cases[] = {{5001, 0}, {5000, 1}, {2000, 2}, {0.5f, 11}, {0.3f, 12}, {0.05f, 13}, {0.051f, 12}, {-1, 13}, {10, 9}};
  for (auto c : cases) EXPECT_EQ(vmap::zoomCode(c.s), c.code) << c.s;
}

TEST_F(VectorMap, PensAndStylesMergeAcrossMaps) {
  // The second pen of a and the first pen of b are equal, so four pens in the files become three
  // in the engine, and the element indexes have to be renumbered to match.
  WMap a, b;
  a.pens = {WPen{1, kRed}, WPen{2, kGreen}};
  a.styles = {WStyle{0, 0, 0, -12, 0, "Face A"}};
  a.layers.push_back(WLayer{0, {}, {lineAcross(0), lineAcross(1, {}, 0.4)}, {}});
  b.pens = {WPen{2, kGreen}, WPen{3, kBlue}};
  b.styles = {WStyle{0, 0, 0, -12, 0, "Face B"}, WStyle{1, 0, 0, -12, 0, "Face B"}};
  b.layers.push_back(WLayer{0, {}, {lineAcross(0, {}, 0.6), lineAcross(1, {}, 0.7)}, {}});
  ASSERT_EQ(addMap("a.map", a), 1);
  ASSERT_EQ(addMap("b.map", b), 2);
  draw();
  auto& e = vmap::engine();
  ASSERT_EQ(e.pens.size(), 3u);  // the shared green pen once
  EXPECT_EQ(e.elements[1].pen, e.elements[2].pen);
  // The first style of b differs from that of a only in its face and merges into it, so "Face A"
  // stays. The second has other flags and is kept apart.
  ASSERT_EQ(e.styles.size(), 2u);  // the same style whatever its face bytes
  EXPECT_EQ(std::string(reinterpret_cast<char*>(e.styles[0].face)), "Face A");
}

// ---------------------------------------------------------------- drawing

TEST_F(VectorMap, LinesAreasAndPenKinds) {
  WMap m;
  m.pens = {WPen{1, kRed}, WPen{0, kGreen}, WPen{12, kGreen}, WPen{128, kBlue}};
  // The square covers columns 120 to 160 and rows 140 to 180; the lines lie on rows 100, 140 and
  // 160.
  m.layers.push_back(WLayer{0, {square(3, 0.6, 0.1, 0.2)}, {lineAcross(0), lineAcross(1, {}, 0.3), lineAcross(2, {}, 0.2)}, {}});
  ASSERT_EQ(addMap("a.map", m), 1);
  EXPECT_EQ(draw(), 0);
  EXPECT_GT(count(kRed, QRect(0, 99, 200, 3)), 150);
  EXPECT_EQ(count(kGreen), 0);  // kinds 0 and 12 are not drawn
  // The rectangle lies wholly inside the square and has 30 x 30 = 900 pixels, which leaves some
  // room for whatever is drawn over the fill.
  EXPECT_GT(count(kBlue, QRect(125, 145, 30, 30)), 800);  // the filled square
  EXPECT_EQ(count(kBlue, QRect(0, 0, 100, 100)), 0);
  // Kind-1 lines are recorded for the labels and the search only when named; the area
  // is large, so it enters the list.
  EXPECT_EQ(vmap::engine().drawnLines, 1);
  char err[] = "        ";
  EXPECT_EQ(GetLastMetaError(err), 0);
}

TEST_F(VectorMap, RotatedViewTurnsTheMap) {
  WMap m;
  m.pens = {WPen{1, kRed}};
  // Latitude 0.25 is row 150 in the normal view and row 50 in the turned one.
  m.layers.push_back(WLayer{0, {}, {lineAcross(0, {}, 0.25)}, {}});
  ASSERT_EQ(addMap("a.map", m), 1);
  draw();
  EXPECT_GT(count(kRed, QRect(0, 148, 200, 4)), 150);
  // The first line must be wiped out, or both drawings would be on the image.
  image.fill(Qt::white);
  LoadSystemVars(3, 1);
  draw();
  LoadSystemVars(3, 0);
  EXPECT_GT(count(kRed, QRect(0, 48, 200, 4)), 150);
}

TEST_F(VectorMap, LineLeavingAndReEnteringIsDrawnInPieces) {
  WMap m;
  m.pens = {WPen{1, kRed}};
  // Out of the view to the north (beyond the clip window) and back in.
  m.layers.push_back(WLayer{0, {}, {polyline({{units(0.1), units(0.5)}, {units(0.3), units(0.5)}, {units(0.4), units(2.5)},
                                              {units(0.5), units(0.5)}, {units(0.9), units(0.5)}},
                                             0, {}, 255)},
                            {}});
  ASSERT_EQ(addMap("a.map", m), 1);
  // The middle point at latitude 2.5 is row -300, far above the image. The climb from column 60 to
  // 80 passes row 0 near column 65, and the way down comes back in near column 95.
  qlrgeo::g_sys.clipDivisor = 10;
  draw();
  qlrgeo::g_sys.clipDivisor = 1;
  EXPECT_GT(count(kRed, QRect(20, 99, 40, 3)), 30);
  // The flat part after the return starts at column 100. It would be missing if the rest of the
  // line were dropped at the first exit.
  EXPECT_GT(count(kRed, QRect(100, 99, 80, 3)), 70);
  EXPECT_GT(count(kRed, QRect(60, 0, 40, 90)), 20);  // the climbing parts, clipped at the window
}

TEST_F(VectorMap, PreviewDrawsOnlyTheBaseOfKind4) {
  WMap m;
  m.pens = {WPen{4, kRed}};
  m.layers.push_back(WLayer{0, {}, {lineAcross(0)}, {}});
  ASSERT_EQ(addMap("a.map", m), 1);
  // Stays at 3 for both drawings, so variable 4 alone makes the difference between them.
  LoadSystemVars(9, 3);
  draw();
  const int whiteInside = count(0xFFFFFF, QRect(30, 96, 140, 9));
  const int black = count(0, QRect(30, 96, 140, 9));
  EXPECT_GT(black, 10);  // the dashed black line over the base
  // The rectangle has 140 x 9 = 1260 pixels, so at least one of them must have been painted.
  EXPECT_LT(whiteInside, 140 * 9);
  image.fill(Qt::white);
  LoadSystemVars(4, 1);
  draw();
  LoadSystemVars(4, 0);
  EXPECT_EQ(count(0, QRect(0, 90, 200, 20)), 0);
  EXPECT_GT(count(kRed, QRect(0, 99, 200, 3)), 150);
}

TEST_F(VectorMap, SymbolsTextOnlyPointsAndTheDrawnList) {
  // A 16 x 16 symbol: a green square on white, in a 4-bit bitmap.
  gdi::COLORREF palette[16] = {gdi::RGB(255, 255, 255), gdi::RGB(0, 255, 0)};
  std::uint8_t px[256];
  // Rows and columns 4 to 11 are set, 8 x 8 = 64 pixels, the number counted after drawing.
  for (int i = 0; i < 256; ++i) px[i] = (i / 16 >= 4 && i / 16 < 12 && i % 16 >= 4 && i % 16 < 12) ? 1 : 0;
  std::vector<std::int32_t> icons(266, 0);
  const gdi::Handle green = gdi::CreateDIBSection(16, 16, 4, palette, 16, px);
  icons[48] = green;
  icons[102] = green;
  icons[7] = green;
  // The call replaces the handles in the caller's array, so green keeps the original for the
  // comparison.
  LoadMetaIcons(icons.data());
  EXPECT_NE(icons[48], green);  // grey copies come back
  EXPECT_NE(icons[48], 0);
  WMap m;
  m.styles = {WStyle{}, WStyle{0, 3}};
  // Three cases: symbol 300, past the 266 slots of the icon table; symbol 102, which has an icon
  // but is not drawn; and symbol 7 with a text-only style.
  m.layers.push_back(WLayer{0, {}, {}, {WPoint{units(0.25), units(0.75), 300, 0, 0, {}}, WPoint{units(0.75), units(0.75), 102, 0, 0, {}},
                                       WPoint{units(0.75), units(0.25), 7, 0, 1, {}}}});
  ASSERT_EQ(addMap("a.map", m), 1);
  draw();
  EXPECT_EQ(count(kGreen, QRect(40, 40, 20, 20)), 64);  // symbol 300 drawn as 48
  EXPECT_EQ(count(kGreen), 64);                         // 102 and text-only points: no symbol
  // All three points enter the drawn list, so those without a visible symbol can still be found by
  // a search.
  EXPECT_EQ(vmap::engine().drawnCount, 3);
  // The replacement is made in the loaded point, not just while drawing.
  EXPECT_EQ(vmap::engine().points[0].symbol, 48);
  // Greyscale draws the grey copy.
  image.fill(Qt::white);
  LoadSystemVars(8, 1);
  draw();
  LoadSystemVars(8, 0);
  EXPECT_EQ(count(kGreen), 0);
  EXPECT_GT(dark(QRect(40, 40, 20, 20)), 0);
}

TEST_F(VectorMap, RecordingDcGetsAreasAndSymbolCircles) {
  WMap m;
  m.pens = {WPen{1, kRed}, WPen{128, kBlue}};
  m.layers.push_back(WLayer{0, {square(1, 0.6, 0.1, 0.2)}, {lineAcross(0)}, {}});
  ASSERT_EQ(addMap("a.map", m), 1);
  const gdi::Handle rec = gdi::CreateMetaFileDC();
  // Sets a second target next to the normal context. It is taken out again before the recording is
  // closed, so no later drawing uses a finished handle.
  LoadSystemVars(13, rec);
  draw();
  LoadSystemVars(13, 0);
  const gdi::Handle mf = gdi::CloseMetaFile(rec);
  // The recording is played into an image of its own, since the fixture's image also holds the red
  // line from the normal drawing.
  QImage replay(200, 200, QImage::Format_RGB32);
  replay.fill(Qt::white);
  const gdi::Handle rdc = gdi::CreateImageDC(&replay);
  gdi::PlayMetaFile(rdc, mf);
  gdi::GdiFlush();
  int blue = 0, red = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      // image pixels have red in the high byte, so blue is 0x0000FF here, the reverse of kBlue.
      blue += (replay.pixel(x, y) & 0xFFFFFF) == 0x0000FF;
      red += (replay.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    }
  EXPECT_GT(blue, 800);
  EXPECT_EQ(red, 0);  // lines are not recorded
  gdi::DeleteDC(rdc);
  gdi::DeleteMetaFile(mf);
}

TEST_F(VectorMap, GridModeProjectsIntoTheGrid) {
  WMap m;
  m.pens = {WPen{1, kRed}};
  m.layers.push_back(WLayer{0, {}, {lineAcross(0)}, {}});
  ASSERT_EQ(addMap("a.map", m), 1);
  LoadSystemVars(10, 0);  // UTM
  ExtrapolationK();
  LoadSystemVars(2, 1);
  // The grid scales: the view's corners in UTM metres over the image.
  double n0 = 0, e0 = 0, n1 = 1, e1 = 1;
  // Converts latitude and longitude in place to northing and easting, so the differences below are
  // metres. One degree of latitude is about 111 km, which gives roughly 0.0018 pixels a metre.
  ConvGeoRect(&n0, &e0, nullptr);
  ConvGeoRect(&n1, &e1, nullptr);
  double view[4] = {1, 1, 0, 0};
  const double xs = 200 / mapformat::kUnitsPerDegree;
  DrawMetaRegions(1.0f, xs, xs, 200 / (n1 - n0), 200 / (e1 - e0), view);
  LoadSystemVars(2, 0);
  gdi::GdiFlush();
  // Latitude 0.5 lies near the middle row; the line is a little curved in the grid.
  EXPECT_GT(count(kRed, QRect(0, 90, 200, 20)), 150);
  // The top rows must stay empty, which fails if the line is placed by its degrees instead of its
  // grid position.
  EXPECT_EQ(count(kRed, QRect(0, 0, 200, 80)), 0);
}

TEST_F(VectorMap, PrintsToPdf) {
  WMap m;
  m.pens = {WPen{1, kRed}, WPen{133, kBlue}};
  m.layers.push_back(WLayer{0, {square(1, 0.6, 0.1, 0.2, "Lake")}, {lineAcross(0, "Main road")}, {}});
  ASSERT_EQ(addMap("a.map", m), 1);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path("map.pdf"));
  const gdi::Handle pdc = gdi::CreatePrinterDC(&printer);
  ASSERT_EQ(gdi::StartDoc(pdc, "map"), 1);
  // The engine prints when variable 6 holds the printer context. Both 5 and 6 are set back before
  // the document ends, so that the deleted context is not used again.
  LoadSystemVars(6, pdc);
  LoadSystemVars(5, 1);
  LoadSystemVars(12, 1200);
  double view[4] = {1, 1, 0, 0};
  // One degree spans 4000 pixels instead of 200, as suits a printer's resolution.
  const double s = 4000 / mapformat::kUnitsPerDegree;
  EXPECT_EQ(DrawMetaRegions(1.0f, s, s, 0, 0, view), 0);
  LoadSystemVars(5, 0);
  LoadSystemVars(6, dc);
  gdi::EndPage(pdc);
  gdi::EndDoc(pdc);
  gdi::DeleteDC(pdc);
  // Read only after the document has ended, when the PDF is complete. The check covers the file
  // signature, not what is on the page.
  QFile f(path("map.pdf"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(4) == "%PDF");
}

// ---------------------------------------------------------------- labels

TEST_F(VectorMap, PointLabelsDoNotOverlapOrTouchTheEdge) {
  WMap m;
  m.styles = {WStyle{0, 0, 0, -12, kRed}, WStyle{0, 0, 0, -12, kGreen}};
  // Symbol 102 draws no icon, so all tinted pixels come from text. Alpha starts at column 40 and
  // Bravo at column 50 on the same row, which makes their labels collide; Edge sits on row 2, too
  // near the border for 12-pixel text.
  m.layers.push_back(WLayer{0, {}, {}, {WPoint{units(0.2), units(0.5), 102, 0, 0, "Alpha"},
                                       WPoint{units(0.25), units(0.5), 102, 0, 1, "Bravo"},
                                       WPoint{units(0.5), units(0.99), 102, 0, 0, "Edge"}}});
  ASSERT_EQ(addMap("a.map", m), 1);
  draw();
  EXPECT_GT(tinted(0, QRect(40, 85, 60, 20)), 5);  // the first in list order
  EXPECT_EQ(tinted(1, image.rect()), 0);           // the second overlaps it
  EXPECT_EQ(tinted(0, QRect(0, 0, 200, 10)), 0);   // at the edge: left out
}

TEST_F(VectorMap, LineAndAreaLabelsInTheLabelFont) {
  WMap m;
  m.pens = {WPen{1, kRed}, WPen{128, kGreen}};
  // The line lies on row 40. The square spans columns 40 to 100 and rows 120 to 180, so its middle
  // is row 150.
  m.layers.push_back(WLayer{0, {square(1, 0.2, 0.1, 0.3, "Lake")}, {lineAcross(0, "Main road", 0.8)}, {}});
  ASSERT_EQ(addMap("a.map", m), 1);
  draw();
  // The device's own alignment (top, left) holds for them: the text hangs below the line.
  EXPECT_GT(tinted(2, QRect(0, 38, 200, 20)), 10);
  EXPECT_GT(tinted(2, QRect(20, 148, 100, 20)), 5);  // across the area at mid-height
  // A named line is recorded as well as the area, unlike the unnamed one in the test of pen kinds.
  EXPECT_GT(vmap::engine().drawnLines, 1);
}

TEST_F(VectorMap, SegmentAngles) {
  // Angles are in tenths of a degree. A step of 10 right and 10 up (y falls) gives 450, and
  // straight left is -1800 rather than 1800. A vertical segment takes the sign of its y step: 10
  // gives 900, -10 gives -900.
  EXPECT_EQ(vmap::segmentAngle(0, 0, 0, 10), 900);
  EXPECT_EQ(vmap::segmentAngle(0, 10, 0, 0), -900);
  EXPECT_EQ(vmap::segmentAngle(0, 0, 10, -10), 450);
  EXPECT_EQ(vmap::segmentAngle(0, 0, -10, 0), -1800);
  EXPECT_EQ(vmap::segmentAngle(0, 0, -10, 10), -1350);
}

// ---------------------------------------------------------------- text and nearest search

TEST_F(VectorMap, FindMapStringCases) {
  WMap m;
  std::vector<WPoint> pts;
  // Together with "ab", "AB" and the line "aab" these twelve names make 15 matches when case is
  // ignored.
  for (int i = 0; i < 12; ++i) pts.push_back(WPoint{units(0.5), units(0.5), 1, 0, 0, "x ab " + std::to_string(i)});
  pts.push_back(WPoint{units(0.1), units(0.2), 1, 0, 0, "ab"});
  pts.push_back(WPoint{units(0.1), units(0.2), 1, 0, 0, "AB"});
  m.layers.push_back(WLayer{0, {}, {lineAcross(0, "aab")}, pts});
  ASSERT_EQ(addMap("roads.map", m), 1);
  EXPECT_EQ(FindMapString("ab", 3, 3), 10);  // at least ten
  EXPECT_EQ(FindMapString("ab", 100, 3), 15);
  // 32 asks for the whole name, which leaves "ab" and "AB"; adding 64 makes case count and leaves
  // one.
  EXPECT_EQ(FindMapString("ab", 100, 3 | 32), 2);
  EXPECT_EQ(FindMapString("ab", 100, 3 | 32 | 64), 1);
  EXPECT_EQ(FindMapString("AaB", 100, 2), 1);
  std::string name = blanks(255), map = blanks(39);
  std::int32_t a, b, c, d;
  // Results are numbered from 1. The return value is 2 for a line and 0 past the last result; only
  // the search for "AaB" is held now.
  EXPECT_EQ(GetMetaDataFound(1, name.data(), map.data(), &a, &b, &c, &d), 2);
  EXPECT_EQ(name.substr(0, 4), "aab ");
  EXPECT_EQ(map.substr(0, 6), "roads ");
  EXPECT_EQ(c, units(0.1));
  EXPECT_EQ(GetMetaDataFound(2, name.data(), map.data(), &a, &b, &c, &d), 0);
  EXPECT_EQ(FindMapString("", 100, 3), 0);  // leaves the results
  EXPECT_EQ(GetMetaDataFound(1, name.data(), map.data(), &a, &b, &c, &d), 2);
}

TEST_F(VectorMap, FindMapStringReportsCorruptedNames) {
  WMap m;
  m.layers.push_back(WLayer{0, {}, {lineAcross(0, "fine"), lineAcross(0, "bad")}, {}});
  QByteArray bytes = buildMap(m);
  auto* h = reinterpret_cast<std::uint8_t*>(bytes.data());
  const std::uint32_t el = mapformat::u32(h + mapformat::hdr::elementOffset);
  // Points the name of the second element past the end of the name block. The file still
  // registers, because registering does not look at the names.
  mapformat::put32(h + el + mapformat::kElementSize + mapformat::element::nameOffset, 100000);
  writeFile(path("c.map"), bytes);
  std::string p = path("c.map").toStdString(), name = blanks(40);
  std::uint8_t r, s, hd;
  ASSERT_EQ(LoadSingleMetaMap(p.data(), name.data(), &r, &s, &hd), 1);
  // "zzz" matches neither name, so the one result can only be the report of the damage.
  EXPECT_EQ(FindMapString("zzz", 10, 3), 1);
  std::string text = blanks(255), map = blanks(39);
  std::int32_t a, b, c, d;
  EXPECT_EQ(GetMetaDataFound(1, text.data(), map.data(), &a, &b, &c, &d), 2);
  EXPECT_EQ(text.substr(0, 22), "*** File Corrupted ***");
}

TEST_F(VectorMap, NearestElementWithinTheLimit) {
  WMap a, b;
  a.layers.push_back(WLayer{0, {}, {lineAcross(0, "Road A"), lineAcross(0, {}, 0.5001)},
                            {WPoint{units(0.3), units(0.3), 1, 0, 0, "Well"}}});
  b.layers.push_back(WLayer{0, {}, {polyline({{units(2.1), units(2.5)}, {units(2.9), units(2.5)}}, 0, "Road B", 255)}, {}});
  ASSERT_EQ(addMap("a.map", a), 1);
  ASSERT_EQ(addMap("b.map", b), 2);
  // 20 m from road A (about 0.00018 degrees), a limit of 10 and of 50; on the well; on road B; ignored.
  const std::int32_t off = std::int32_t(20 / 111319.49 * mapformat::kUnitsPerDegree);
  // Pairs of x and y, one result slot per pair. The last pair, with the largest 32-bit value in
  // both, is the mark for a position to skip.
  std::int32_t pos[] = {units(0.5), units(0.5) - off, units(0.3), units(0.3), units(2.5), units(2.5),
                        2147483647, 2147483647};
  EXPECT_EQ(FindNearestElement(10, 4, pos), 2);
  std::string name = blanks(255), map = blanks(39);
  std::int32_t dist = -1, x, y;
  // Slots keep the numbers of the positions, so one without a hit returns 0 and does not shift the
  // later ones. A hit returns 1 for a point and 2 for a line.
  EXPECT_EQ(GetNearestElement(1, name.data(), map.data(), &dist, &x, &y), 0);
  EXPECT_EQ(GetNearestElement(2, name.data(), map.data(), &dist, &x, &y), 1);
  EXPECT_EQ(dist, 0);
  EXPECT_EQ(name.substr(0, 5), "Well ");
  EXPECT_EQ(GetNearestElement(3, name.data(), map.data(), &dist, &x, &y), 2);
  EXPECT_EQ(name.substr(0, 7), "Road B ");
  EXPECT_EQ(map.substr(0, 2), "b ");
  EXPECT_EQ(GetNearestElement(4, name.data(), map.data(), &dist, &x, &y), 0);
  EXPECT_EQ(FindNearestElement(50, 4, pos), 3);
  // Blanked so that "Road B" from the earlier call cannot be taken for a result.
  name = blanks(255);
  EXPECT_EQ(GetNearestElement(1, name.data(), map.data(), &dist, &x, &y), 2);
  EXPECT_EQ(name.substr(0, 7), "Road A ");  // the unnamed line is nearer, but never a result
  EXPECT_NEAR(dist, 20, 1);
}

// ---------------------------------------------------------------- element search thread

namespace {
// Polls until the search thread has finished and returns the first non-zero answer, or 0 after a
// million tries, so a stuck search fails the test instead of hanging it. With map given, the call
// that also reports the map name is used. text and map must already have their full length.
int waitForElement(std::uint8_t& found, std::int16_t& kind, double& lon, double& lat, std::string& text,
                   std::string* map = nullptr) {
  for (int i = 0; i < 1000000; ++i) {
    const int r = map ? GetCurrentElementEx(&found, &kind, &lon, &lat, text.data(), map->data())
                      : GetCurrentElement(&found, &kind, &lon, &lat, text.data());
    if (r) return r;
    // Gives up the processor so that the search thread can get on.
    std::this_thread::yield();
  }
  return 0;
}
}  // namespace

TEST_F(VectorMap, ElementSearchPointsFirstThenLines) {
  WMap m;
  m.pens = {WPen{1, kRed}, WPen{1, 144 | (112 << 8) | (64 << 16)}, WPen{128, kBlue}};
  m.layers.push_back(WLayer{0, {square(2, 0.6, 0.1, 0.3, "Park")},
                            {lineAcross(0, "Road"), lineAcross(1, "250", 0.45)},
                            {WPoint{units(0.5), units(0.52), 7, 0, 0, "Far"}, WPoint{units(0.5), units(0.505), 9, 0, 0, "Near"}}});
  ASSERT_EQ(addMap("a.map", m), 1);
  std::uint8_t found = 9;
  std::int16_t kind;
  double lon, lat;
  std::string text = blanks(255), map = blanks(39);
  EXPECT_EQ(StartElementSearch(0.5, 0.5, 1e-4f, 3, 0), 0);  // nothing drawn yet
  draw();
  // The radius is passed squared, in degrees. Far is 0.02 away and Near 0.005, so both lie inside
  // 0.03.
  const float r2 = float(0.03 * 0.03);
  // A started search returns more than 4000. A refused one returns the number of drawn entries,
  // which is at most 4000, so the two cannot be confused.
  ASSERT_GT(StartElementSearch(0.5, 0.5, r2, 3, 0), 4000);
  ASSERT_EQ(waitForElement(found, kind, lon, lat, text), 1);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(text.substr(0, 4), "Far ");  // the first in list order within the radius
  EXPECT_EQ(kind, 7);
  // The last argument 1 asks for the nearest element instead of the first in the list.
  ASSERT_GT(StartElementSearch(0.5, 0.5, r2, 3, 1), 4000);
  ASSERT_EQ(waitForElement(found, kind, lon, lat, text), 1);
  EXPECT_EQ(text.substr(0, 5), "Near ");
  // Lines only: the nearest of the road (0.5) and the contour (0.45).
  ASSERT_GT(StartElementSearch(0.5, 0.46, r2, 2, 1), 4000);
  ASSERT_EQ(waitForElement(found, kind, lon, lat, text, &map), 1);
  EXPECT_EQ(found, 4);
  EXPECT_EQ(text.substr(0, 4), "250 ");
  EXPECT_EQ(map.substr(0, 2), "a ");
  EXPECT_NEAR(lat, 0.45, 1e-4);
  // The position lies inside the square, 0.1 from its west and south sides. For an area the kind
  // returned is that of its pen, for a point it was the symbol.
  ASSERT_GT(StartElementSearch(0.7, 0.2, float(0.15 * 0.15), 2, 0), 4000);
  ASSERT_EQ(waitForElement(found, kind, lon, lat, text), 1);
  EXPECT_EQ(found, 3);
  EXPECT_EQ(kind, 128);
}

// A drawing and searches in turn, as fast as they come: the tables never change under a
// running search. Run under ThreadSanitizer as well.
TEST_F(VectorMap, SearchesAndDrawingsInterleave) {
  WMap m;
  m.pens = {WPen{1, kRed}};
  std::vector<WElement> lines;
  std::vector<WPoint> pts;
  // Latitudes run from 0.1 to 0.867, so all 60 lines are in view, and so is the grid of 20 x 10
  // points.
  for (int i = 0; i < 60; ++i) lines.push_back(lineAcross(0, "L" + std::to_string(i), 0.1 + i * 0.013));
  for (int i = 0; i < 200; ++i) pts.push_back(WPoint{units(0.1 + (i % 20) * 0.04), units(0.1 + (i / 20) * 0.08), 102, 0, 0, "P"});
  m.layers.push_back(WLayer{0, {}, lines, pts});
  ASSERT_EQ(addMap("a.map", m), 1);
  draw();
  int completed = 0;
  for (int round = 0; round < 200; ++round) {
    // The result is ignored on purpose: the search may be refused, and the round then reads
    // whatever result is there.
    StartElementSearch(0.37, 0.5 + (round % 7) * 0.01, 1e-4f, 3, 1);
    if (round % 3 == 0) {
      draw(round % 2 ? 1.0f : 600.0f);  // stops the search, reloads nothing or everything
    }
    std::uint8_t found;
    std::int16_t kind;
    double lon, lat;
    std::string text = blanks(255);
    if (waitForElement(found, kind, lon, lat, text) == 1 && found) ++completed;
  }
  // How many searches finish depends on thread timing, so no exact number can be expected.
  EXPECT_GT(completed, 0);
}

// ---------------------------------------------------------------- damaged files

TEST_F(VectorMap, DamagedMapsNeverCrash) {
  WMap m;
  m.pens = {WPen{1, kRed}, WPen{133, kBlue}};
  m.styles = {WStyle{}, WStyle{0, 3}};
  m.layers.push_back(WLayer{0, {square(1, 0.6, 0.1, 0.2, "Lake")}, {lineAcross(0, "Road")},
                            {WPoint{units(0.3), units(0.3), 5, 0, 1, "Name"}}});
  m.layers.push_back(WLayer{4, {}, {lineAcross(0, "Minor", 0.2)}, {}});
  const QByteArray good = buildMap(m);
  std::vector<QByteArray> variants;
  // Cuts every 7 bytes, from an empty file upward, so the end falls in the header, in the tables
  // and in the names.
  for (int cut = 0; cut < good.size(); cut += 7) variants.push_back(good.left(cut));
  // A fixed seed gives the same damage on each run, so a crash can be repeated.
  QRandomGenerator rng(12345);
  for (int i = 0; i < 300; ++i) {
    QByteArray b = good;
    const int flips = 1 + int(rng.bounded(8));
    for (int k = 0; k < flips; ++k) b[int(rng.bounded(b.size()))] = char(rng.bounded(256));
    variants.push_back(b);
  }
  // Wrong counts in the header and layer table.
  for (int field : {mapformat::hdr::elementCount, mapformat::hdr::stepCount, mapformat::hdr::pointCount,
                    mapformat::hdr::elementNamesSize, mapformat::hdr::elementOffset}) {
    // Nothing, too little, the largest signed and the largest unsigned value. The last two would
    // overflow a size computed in 32 bits or turn negative in a signed count.
    for (std::uint32_t v : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
      QByteArray b = good;
      mapformat::put32(reinterpret_cast<std::uint8_t*>(b.data()) + field, v);
      variants.push_back(b);
    }
  }
  // Overwrites the fields of the first layer record four bytes at a time with 0x40000000;
  // multiplied by a record size of 4 or more, that no longer fits 32 bits.
  for (int off = 0; off < mapformat::kLayerSize; off += 4) {
    QByteArray b = good;
    mapformat::put32(reinterpret_cast<std::uint8_t*>(b.data()) + mapformat::kMapHeaderSize + 10 + off, 0x40000000u);
    variants.push_back(b);
  }
  int loaded = 0;
  std::int32_t pos[] = {units(0.5), units(0.5)};
  for (size_t i = 0; i < variants.size(); ++i) {
    char empty[] = "";
    LoadBackMapCatalog(empty);
    writeFile(path("d.map"), variants[i]);
    std::string p = path("d.map").toStdString(), name = blanks(40);
    std::uint8_t r, s, hd;
    // Refusing a damaged file is a correct outcome. Only registered ones go on to the drawing and
    // the searches.
    if (!LoadSingleMetaMap(p.data(), name.data(), &r, &s, &hd)) continue;
    image.fill(Qt::white);
    loaded += draw(1.0f) == 0;
    draw(600.0f);
    FindMapString("a", 10, 3);
    FindNearestElement(1000, 1, pos);
    // Wait only for a search that started, and let it end before the next variant replaces the
    // tables.
    if (StartElementSearch(0.5, 0.5, 0.01f, 3, 1) > 4000) {
      std::uint8_t found;
      std::int16_t kind;
      double lon, lat;
      std::string text = blanks(255);
      waitForElement(found, kind, lon, lat, text);
    }
  }
  // Guards the test itself: if nearly all variants were refused early, the drawing code would
  // hardly be reached.
  EXPECT_GT(loaded, 10);
  // The intact map still draws after all that.
  char empty[] = "";
  LoadBackMapCatalog(empty);
  ASSERT_EQ(addMap("good.map", m), 1);
  image.fill(Qt::white);
  EXPECT_EQ(draw(), 0);
  EXPECT_GT(count(kRed), 100);
}

// ---------------------------------------------------------------- clipboard

TEST(Clipboard, BlocksGoThroughTheDesktopClipboard) {
  std::vector<std::uint8_t> block(1000);
  // 7 is odd, so the low byte goes through all 256 values before it repeats, and a shifted or
  // swapped block would show.
  for (size_t i = 0; i < block.size(); ++i) block[i] = std::uint8_t(i * 7);
  EXPECT_EQ(LoadBinaryDatatoClipBoard(0, block.data()), 0);
  ASSERT_EQ(LoadBinaryDatatoClipBoard(1000, block.data()), 1);
  const int size = GetBinaryDataFromClipBoard(1, nullptr);
  // The size reported covers the block and at least one byte more; the byte after the block is
  // checked to be zero below.
  EXPECT_GE(size, 1001);
  // Filled with 0xEE to show that mode 1 leaves the buffer alone.
  std::vector<std::uint8_t> back(size_t(size), 0xEE);
  EXPECT_EQ(GetBinaryDataFromClipBoard(1, back.data()), size);
  EXPECT_EQ(back[0], 0xEE);  // size only: nothing written
  EXPECT_EQ(GetBinaryDataFromClipBoard(0, back.data()), size);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), back.begin()));
  EXPECT_EQ(back[1000], 0);
  QGuiApplication::clipboard()->setText("just text");
  // Text from another source is not taken for a block, so the size is 0.
  EXPECT_EQ(GetBinaryDataFromClipBoard(1, nullptr), 0);
}

// ---------------------------------------------------------------- more drawing and search edges

TEST_F(VectorMap, HatchedAreasAndTickedLines) {
  WMap m;
  m.pens = {WPen{136, kBlue}, WPen{6, kRed}};  // white outline, vertical hatch in blue; ticks
  m.layers.push_back(WLayer{0, {square(0, 0.1, 0.1, 0.3)}, {lineAcross(1, {}, 0.8)}, {}});
  ASSERT_EQ(addMap("a.map", m), 1);
  // In opaque mode GDI fills the gaps of a hatch with the background colour; transparent leaves
  // the grey to show between the lines.
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  image.fill(Qt::gray);
  draw();
  // Inside the square every eighth column is blue, the rest untouched.
  int blueColumns = 0;
  // One pixel per column on row 150. The 40 columns from 30 to 69 hold 40 / 8 = 5 hatch lines
  // wherever the pattern starts.
  for (int x = 30; x < 70; ++x) blueColumns += count(kBlue, QRect(x, 150, 1, 1));
  EXPECT_EQ(blueColumns, 5);
  // Ticks reach above and below the line.
  EXPECT_GT(count(kRed, QRect(20, 36, 160, 3)), 5);
  EXPECT_GT(count(kRed, QRect(20, 41, 160, 3)), 5);
  gdi::SetBkMode(dc, gdi::OPAQUE);
}

TEST_F(VectorMap, FullDrawnListRefusesTheSearch) {
  WMap m;
  std::vector<WPoint> pts;
  // 64 points a row, from 0.1 to at most 0.868 in both directions, so all 4100 are in view and
  // only the limit of the list can leave some out.
  for (int i = 0; i < 4100; ++i) pts.push_back(WPoint{units(0.1 + (i % 64) * 0.012), units(0.1 + (i / 64) * 0.012), 102, 0, 0, {}});
  m.layers.push_back(WLayer{0, {}, {}, pts});
  ASSERT_EQ(addMap("a.map", m), 1);
  draw();
  EXPECT_EQ(vmap::engine().drawnCount, 4000);  // the 4001st is not recorded
  // The answer is the size of the list, the refusal described for 4000 or less. Reading afterwards
  // gives 1 with found at 0: finished, and nothing found.
  EXPECT_EQ(StartElementSearch(0.5, 0.5, 1.0f, 3, 0), 4000);
  std::uint8_t found = 9;
  std::int16_t kind = 0;
  double lon = 0, lat = 0;
  std::string text = blanks(255);
  EXPECT_EQ(GetCurrentElement(&found, &kind, &lon, &lat, text.data()), 1);
  EXPECT_EQ(found, 0);
}

TEST_F(VectorMap, NoResultIsReadWhileASearchRuns) {
  auto& e = vmap::engine();
  // Sets the engine's flags by hand, since a real search might end before the check. They must be
  // cleared again because the engine outlives the test.
  e.busy.store(1);
  std::uint8_t found = 9;
  std::int16_t kind = 5;
  double lon = 1, lat = 2;
  std::string text = blanks(255);
  EXPECT_EQ(GetCurrentElement(&found, &kind, &lon, &lat, text.data()), 0);
  EXPECT_EQ(found, 9);
  EXPECT_EQ(kind, 5);
  EXPECT_EQ(text, blanks(255));
  e.busy.store(0);
  e.drawing.store(1);
  e.drawnCount = 1;
  // The 1 is drawnCount, set above, and not a sign of success.
  EXPECT_EQ(StartElementSearch(0.5, 0.5, 1.0f, 3, 0), 1);  // refused while drawing
  e.drawing.store(0);
  e.drawnCount = 0;
}

TEST_F(VectorMap, DamagedCatalogsNeverCrash) {
  WMap m;
  m.layers.push_back(WLayer{0, {}, {lineAcross(0)}, {}});
  const QByteArray map = buildMap(m);
  writeFile(path("a.map"), map);
  const QByteArray good = buildCatalog({entryFor("a", map), entryFor("a", map), entryFor("a", map)});
  QRandomGenerator rng(99);
  for (int i = 0; i < 300; ++i) {
    // The first 40 rounds cut the file, the other 260 overwrite bytes. The loop condition draws a
    // new random limit at each pass, so a round changes between one and six bytes.
    QByteArray b = i < 40 ? good.left(int(rng.bounded(good.size()))) : good;
    for (int k = 0; k < 1 + int(rng.bounded(6)) && i >= 40; ++k) b[int(rng.bounded(b.size()))] = char(rng.bounded(256));
    writeFile(path("Index.pjc"), b);
    std::string p = path("Index.pjc").toStdString();
    const int n = LoadBackMapCatalog(p.data());
    // The count field of a catalog has 16 bits.
    EXPECT_LE(n, 65535);
    // Scales from 0 to 5999 include values above 5000, so zoom code 0 is covered too.
    draw(float(rng.bounded(6000)));
    std::int32_t pos[] = {units(0.5), units(0.5)};
    FindNearestElement(100, 1, pos);
    FindMapString("x", 10, 3);
  }
  EXPECT_EQ(loadCatalog({entryFor("a", map)}), 1);
  image.fill(Qt::white);
  EXPECT_EQ(draw(), 0);
  EXPECT_GT(count(0), 100);
}

TEST_F(VectorMap, OddViewsAndScalesDoNotCrash) {
  WMap m;
  m.pens = {WPen{6, kRed}, WPen{133, kBlue}};
  // An area, a line and a rotated point, all named, so that labels go through the same extreme
  // scales.
  m.layers.push_back(WLayer{0, {square(1, 0.2, 0.2, 0.5, "Area")}, {lineAcross(0, "Line")},
                            {WPoint{units(0.5), units(0.5), 5, 900, 0, "Point"}}});
  ASSERT_EQ(addMap("a.map", m), 1);
  struct View {
    double e, n, w, s, xs, ys;
  } views[] = {
      {1, 1, 0, 0, 1e-3, 1e-3},        // a thousand pixels a unit
      {1, 1, 1, 1, 1e300, 1e300},      // no extent at all
      {0, 0, 1, 1, 1e-4, 1e-4},        // turned inside out
      {180, 90, -180, -90, 1e-9, 1e-9},
      {0.5, 0.5, 0.49, 0.49, 1, 1},
  };
  // Both ways of projecting are run, as each has its own scales. 0 is the result for no load
  // error; what is painted is not checked.
  for (int grid : {0, 1}) {
    LoadSystemVars(10, 0);
    LoadSystemVars(2, grid);
    for (const View& v : views) {
      double view[4] = {v.e, v.n, v.w, v.s};
      EXPECT_EQ(DrawMetaRegions(1.0f, v.ys, v.xs, v.ys * 100, v.xs * 100, view), 0);
    }
  }
  LoadSystemVars(2, 0);
}
