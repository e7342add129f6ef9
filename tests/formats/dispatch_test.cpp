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
    std::function<bool(const QString&)> write;
    std::int32_t waypoints, points;
  };
  const FormatTable& t = Program_Format_Table();
  auto write = [&t](const char* format, const QString& file, ExportChoiceMask kinds = 0) {
    ExportOptions options;
    options.kinds = kinds;
    return t.Named(format)->write(file, options);
  };
  const Case cases[] = {
      {"d.kml", [&](const QString& f) { return write("kml", f); }, 1 + 3, 3 + 3},
      {"d.grm", [&](const QString& f) { return write("pcx5", f); }, 1, 3 + 3},
      {"d.usr", [&](const QString& f) { return write("lowrance", f); }, 1, 3 + 3},
      {"d.map", [&](const QString& f) { return write("winaprs", f); }, 1, 3 + 3},
      // The Magellan writer is given the set's name and names its files after it.
      {"d_w.upt", [&](const QString& f) { return write("magellan", QString(f).replace("_w.upt", ".upt"), 1); }, 1, 0},
      {"d.rte", [&](const QString& f) { return write("magellan", QString(f).replace(".rte", ".upt"), 16); }, 3, 3},
      {"d.wpt", [&](const QString& f) { return write("ozi", f, 1); }, 1, 0},
      {"d.plt", [&](const QString& f) { return write("ozi", f, 4); }, 0, 3},
  };
  dialogs_.Drive_Modal_Windows([](QDialog& w) { w.accept(); });
  for (const Case& c : cases) {
    Reset_Store();
    oneOfEach();
    ASSERT_TRUE(c.write(path(c.file))) << c.file;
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
