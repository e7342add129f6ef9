// Every row of the program's table of formats that both writes and reads: its writer writes
// a temporary path, the row that opens that path reads it back, and neither is told the
// file through the document's name, which stays empty.

#include "gis_fixture.h"

#include "files/format_table.h"
#include "formats/exchange/oziexport.h"
#include "formats/exchange/pcx5.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <cmath>

namespace {

class FormatRowsTest : public GisTest {};

struct Case {
  const char* row;
  const char* written;  // the path given to the writer
  const char* read;     // the file read back: the one the export leaves for the kinds asked
  std::function<void()> data;
  std::int32_t waypoints, points;
};

// A map background for the Varnode writer, which refuses a map without one, and a waypoint.
void mapWithWaypoint() {
  Add_Track(5, -24);
  TrackStyle[size_t(TrackCount)] = 17;
  TrackColour[size_t(TrackCount)] = 0xE6FFFF;
  TrackName[size_t(TrackCount)] = QStringLiteral("Map");
  Add_Waypoint(QStringLiteral("W1"), -23.5, -46.625);
}

void oneOfEachKind() {
  Add_Waypoint(QStringLiteral("W1"), -23.5, -46.625);
  Add_Track(3, -20);
  TrackName[1] = QStringLiteral("T");
  Add_Route(3, QStringLiteral("R"));
}

// The windows that ask export options answer for the waypoints alone.
const Case kCases[] = {
    {"native", "t.qlr", "t.qlr", oneOfEachKind, 1, 6},
    {"text", "t.txt", "t.txt", oneOfEachKind, 1, 6},
    {"kml", "t.kml", "t.kml", oneOfEachKind, 1 + 3, 6},  // the route's points also as placemarks
    {"shapefile", "t.shp", "t.shp", oneOfEachKind, 1, 0},
    {"dxf", "t.dxf", "t.dxf", oneOfEachKind, 2, 6},  // the whole drawing; the waypoint's text beside its point
    {"winaprs", "t.map", "t.map", oneOfEachKind, 1, 6},
    {"mif", "t.mif", "t.mif", oneOfEachKind, 1, 0},
    {"varnode", "t.dbx", "t.dbx", mapWithWaypoint, 1, 5},
    {"gpx", "t.gpx", "t.gpx", oneOfEachKind, 1, 6},
    {"ozi", "t.wpt", "t.wpt", oneOfEachKind, 1, 0},
    {"pcx5", "t.grm", "t.grm", oneOfEachKind, 1, 6},
    {"lowrance", "t.usr", "t.usr", oneOfEachKind, 1, 6},
    {"magellan", "t.upt", "t_w.upt", oneOfEachKind, 1, 0},
};

TEST_F(FormatRowsTest, EveryRowReadsBackWhatItWroteAtThePathItWasGiven) {
  // Rows that read and write, but not data: a background map is opened, not merged.
  QStringList rows;
  for (const FileFormat& f : Program_Format_Table().rows)
    if (f.read && f.write && !f.backgroundMap) rows << f.name;
  QStringList cases;
  for (const Case& c : kCases) cases << QString::fromLatin1(c.row);
  EXPECT_EQ(cases, rows);

  dialogs_.Drive_Windows_Of<oziexport>([](oziexport& w) {
    for (size_t k = 1; k < w.Check1.size(); ++k) w.Check1[k]->setChecked(false);
    w.Check1[0]->setChecked(true);
    w.Command1->click();
  });
  dialogs_.Drive_Windows_Of<pcx5>([](pcx5& w) { w.accept(); });
  dialogs_.Answer_Message(MsgAnswer::No);  // the Varnode reader: no tags kept
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.row);
    Reset_Store();
    Create_Default_Styles();
    c.data();
    CurrentFileName.clear();
    const FileFormat* writer = Program_Format_Table().Named(QString::fromLatin1(c.row));
    ASSERT_TRUE(writer && writer->write);
    std::optional<ExportOptions> options = ExportOptions{};
    if (writer->options) options = writer->options();
    ASSERT_TRUE(options);
    ASSERT_TRUE(writer->write(path(QString::fromLatin1(c.written)), *options)) << messages().join(u'|').toStdString();
    EXPECT_TRUE(CurrentFileName.isEmpty());

    Reset_Store();
    Create_Default_Styles();
    const QString file = path(QString::fromLatin1(c.read));
    const FileFormat* reader = Program_Format_Table().Opening(file.right(4).toLower(), file);
    ASSERT_TRUE(reader && reader->read);
    FormatRead read;
    read.newDocument = true;
    ASSERT_TRUE(reader->read(file, read)) << messages().join(u'|').toStdString();
    EXPECT_TRUE(CurrentFileName.isEmpty());
    EXPECT_EQ(WaypointCount, c.waypoints);
    EXPECT_EQ(PointCount, c.points);
    bool found = false;
    for (std::int32_t i = 1; i <= WaypointCount; ++i)
      found = found || (std::fabs(WaypointLat[size_t(i)] + 23.5) < 1e-4 && std::fabs(WaypointLon[size_t(i)] + 46.625) < 1e-4);
    EXPECT_TRUE(found) << "the waypoint comes back where it was";
    EXPECT_STORE_OK();
  }
}

}  // namespace
