// Every exchange format through the open dispatcher: the file written by its writer opens
// by its extension, merged behind the data in memory with the routes kept last.

#include "formats_fixture.h"

#include "files/open_dispatch.h"
#include "files/format_table.h"
#include "formats/exchange/exchange_window.h"

#include <QDialog>

namespace {

using ExchangeDispatchTest = FormatTest;

TEST_F(ExchangeDispatchTest, WrittenFilesOpenByTheirExtension) {
  struct Case {
    const char* file;
    std::function<bool()> write;
    std::int32_t waypoints, points;
  };
  const FormatTable& t = Program_Format_Table();
  auto write = [&t](const char* format, ExportChoiceMask kinds = 0) {
    ExportOptions options;
    options.kinds = kinds;
    return t.Named(format)->write(CurrentFileName, options);
  };
  const Case cases[] = {
      {"d.kml", [&] { return write("kml"); }, 1 + 3, 3 + 3},
      {"d.grm", [&] { return write("pcx5"); }, 1, 3 + 3},
      {"d.usr", [&] { return write("lowrance"); }, 1, 3 + 3},
      {"d.map", [&] { return write("winaprs"); }, 1, 3 + 3},
      {"d_w.upt", [&] { CurrentFileName = CurrentFileName.replace("_w.upt", ".upt"); return write("magellan", 1); }, 1, 0},
      {"d.rte", [&] { CurrentFileName = CurrentFileName.replace(".rte", ".upt"); return write("magellan", 16); }, 3, 3},
      {"d.wpt", [&] { return write("ozi", 1); }, 1, 0},
      {"d.plt", [&] { return write("ozi", 4); }, 0, 3},
  };
  dialogs_.Drive_Modal_Windows([](QDialog& w) { w.accept(); });
  for (const Case& c : cases) {
    Reset_Store();
    oneOfEach();
    CurrentFileName = path(c.file);
    ASSERT_TRUE(c.write()) << c.file;
    Reset_Store();
    Add_Waypoint(QStringLiteral("BEFORE"), 1, 1);
    Add_Track(2, 1);
    Add_Route(2, QStringLiteral("OLD"));
    // Merged into the document through the open dialog.
    dialogs_.Answer_File(FileDialogResult{true, {path(c.file)}, 1});
    dialogs_.Answer_Message(7);  // no file names on tracklogs
    CurrentFileName = path("document.qlr");
    DataModified = -1;
    EXPECT_TRUE(Open_Data_File(OpenRequest{{}, false}, false)) << c.file << messages().join(u'|').toStdString();
    EXPECT_EQ(WaypointCount, 1 + c.waypoints) << c.file;
    EXPECT_EQ(PointCount, 2 + 2 + c.points) << c.file;
    EXPECT_EQ(WaypointName[1], QStringLiteral("BEFORE")) << c.file;
    // The routes in memory come after everything the file brought.
    EXPECT_EQ(RouteStops[size_t(PointCount - Track_Point_Count())].RouteName, QStringLiteral("OLD")) << c.file;
    EXPECT_STORE_OK() << c.file;
  }
}

}  // namespace
