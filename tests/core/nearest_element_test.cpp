// The data core's hand-over to the library's nearest-element search, over a real map file.

#include "core/library.h"
#include "core/topo.h"
#include "store_fixture.h"
#include "tests/geodesy/vectormap/map_writer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(NearestMapElement, WaypointsFindTheNamedElementAndSkipThoseWithoutPosition) {
  Reset_Store();
  ImperialUnits = 0;
  QTemporaryDir dir;
  testmap::WMap map;
  // The element has the same coordinates as the waypoint "here", which is why the distance
  // expected below is 0 metres.
  map.layers.push_back(testmap::WLayer{0, {}, {}, {testmap::WPoint{testmap::units(0.3), testmap::units(0.3), 1, 0, 0, "Well"}}});
  const QString file = dir.filePath("a.map");
  ASSERT_TRUE(testmap::writeFile(file, testmap::buildMap(map)));
  // The library writes into these buffers, so they are filled with blanks to their full width
  // beforehand.
  std::string path = file.toStdString(), name(40, ' ');
  std::uint8_t reserved = 9, show = 0, hide = 0;
  ASSERT_EQ(qlrlib::LoadSingleMetaMap(path.data(), name.data(), &reserved, &show, &hide), 1);

  Add_Waypoint("here", 0.3, 0.3);
  // -9999 marks a waypoint without a position. It still occupies index 2, so "far" stays at index
  // 3.
  Add_Waypoint("nowhere", -9999, -9999);
  Add_Waypoint("far", 5, 5);
  EXPECT_EQ(Find_Nearest_Map_Element(10, 1, 1, 3), 1);
  std::string found(255, ' '), in(39, ' ');
  std::int32_t metres = -1, x = 0, y = 0;
  EXPECT_EQ(qlrlib::GetNearestElement(1, found.data(), in.data(), &metres, &x, &y), 1);
  EXPECT_EQ(found.substr(0, 5), "Well ");
  EXPECT_EQ(metres, 0);
  EXPECT_EQ(qlrlib::GetNearestElement(2, found.data(), in.data(), &metres, &x, &y), 0);
  // "far" has a position but lies hundreds of kilometres from the only element, so it gets no
  // result either. Only the return value tells, as the buffers may still hold the first answer.
  EXPECT_EQ(qlrlib::GetNearestElement(3, found.data(), in.data(), &metres, &x, &y), 0);

  char none[] = "";
  qlrlib::LoadBackMapCatalog(none);
}

}  // namespace
