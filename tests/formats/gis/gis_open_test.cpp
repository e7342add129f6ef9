// The three GIS readers merged through the open dispatcher: the route points set aside
// come back after the new tracks, with their names, and the store holds together.

#include "tests/formats/gis_fixture.h"

#include "files/open_dispatch.h"

namespace {

class GisOpenTest : public GisTest {};

TEST_F(GisOpenTest, MergedFilesKeepTheRoutesLast) {
  struct Case {
    const char* name;
    const char* bytes;
    std::int32_t tracks, waypoints;
  } cases[] = {
      {"m.mif", "Version 300\nDelimiter \",\"\nCoordSys Earth Projection 1, 104\nData\nPoint 1 2\nPline 2\n1 1\n2 2\n"
                "Region 1\n  3\n0 0\n1 0\n1 1\n    Pen (1,2,0)\n    Brush (2,255)\n",
       2, 1},
      {"v.dbx", "\"[DEF]\"\n\"Max Nord=\",1\n\"Max Ost =\",1\n\"[Punkte]\"\n\"P0001 \",1000,1000,11268,1,\"F\",\"p\"\n"
                "\"[Orte]\"\n\"[Linien]\"\n\"L00001\",1,1,2,1,\"F\",\"Road\"\n\"D00001\",10,10\n\"[Flaechen]\"\n\"[EndeDB]\"\n",
       2, 1},
  };
  for (const Case& c : cases) {
    Reset_Store();
    Add_Track(3, 5);
    Add_Route(2, QStringLiteral("Home"));
    CurrentFileName = path("document.qlr");  // merged into a named document, which keeps its data
    const QString file = path(QString::fromLatin1(c.name));
    writeFile(file, QByteArray(c.bytes));
    dialogs_.Answer_File([&] {
      FileDialogResult r;
      r.accepted = true;
      r.files = {file};
      r.filterIndex = 1;
      return r;
    }());
    dialogs_.Answer_Message(MsgAnswer::Yes);  // the Varnode tags
    EXPECT_TRUE(Open_Data_File(OpenRequest{{}, false}, false)) << c.name;
    EXPECT_STORE_OK() << c.name;
    EXPECT_EQ(TrackCount, 1 + c.tracks) << c.name;
    EXPECT_EQ(WaypointCount, c.waypoints) << c.name;
    EXPECT_TRUE(Is_Route_Owner(PointOwner[size_t(PointCount)])) << c.name;
    EXPECT_EQ(RouteStops[1].RouteName, "Home") << c.name;
    messages();
  }
}

}  // namespace
