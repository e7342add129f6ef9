// Every format that asks before it writes, through its row of the format table: the row's
// options run the real window (worked as a user would), the writer writes what was chosen
// to a temporary folder, and the file read back holds it.

#include "gis_fixture.h"

#include "files/save_dispatch.h"
#include "formats/exchange/oziexport.h"
#include "support/absent_map.h"

#include <QCheckBox>
#include <QPushButton>
#include <cmath>
#include <QRadioButton>

namespace {

class ExportOptionsTest : public GisTest {
 protected:
  // What a row's reader brings back from a file into an empty store.
  bool readBack(const QString& file) {
    Reset_Store();
    Create_Default_Styles();
    const FileFormat* f = Program_Format_Table().Opening(file.right(4).toLower(), file);
    if (!f || !f->read) return false;
    FormatRead read;
    read.newDocument = true;
    return f->read(file, read);
  }
  // Somewhere within the error of the text formats.
  static bool waypointAt(double lat, double lon) {
    for (std::int32_t i = 1; i <= WaypointCount; ++i)
      if (std::fabs(WaypointLat[size_t(i)] - lat) < 1e-5 && std::fabs(WaypointLon[size_t(i)] - lon) < 1e-5) return true;
    return false;
  }
  AbsentMap map_;  // the save dispatcher redraws
};

struct Case {
  const char* row;
  const char* file;     // written
  const char* readAs;   // the file the export leaves for the kind chosen
  int title;            // the window's caption, a text of UIText
  std::function<void(QDialog&)> choose;  // ticks and clicks before OK
  std::int32_t waypoints, tracks, points;
};

// Only the waypoints, in the kinds window.
void waypointsOnly(QDialog& d) {
  auto& w = static_cast<oziexport&>(d);
  for (size_t k = 1; k < w.Check1.size(); ++k) w.Check1[k]->setChecked(false);
  w.Check1[0]->setChecked(true);
}

const Case kCases[] = {
    {"ozi", "t.wpt", "t.wpt", 347, waypointsOnly, 1, 0, 0},
    {"magellan", "t.upt", "t_w.upt", 348, waypointsOnly, 1, 0, 0},
    // Layers off: the waypoint is its comment (beside it) and its point, the lines their vertices.
    {"dxf", "t.dxf", "t.dxf", 824, [](QDialog& d) { static_cast<savedxf&>(d).Check1->click(); }, 2, 2, 6},
    {"shapefile", "t.shp", "t.shp", 825, [](QDialog& d) { static_cast<savedxf&>(d).Option2[1]->click(); }, 0, 2, 6},
    {"mif", "t.mif", "t.mif", 826, [](QDialog&) {}, 1, 0, 0},
};

TEST_F(ExportOptionsTest, EveryRowThatAsksWritesWhatItsWindowChose) {
  QStringList asking;
  for (const FileFormat& f : Program_Format_Table().rows)
    if (f.options) asking << f.name;
  EXPECT_EQ(asking.size(), std::size(kCases)) << asking.join(u',').toStdString();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.row);
    EXPECT_TRUE(asking.contains(QString::fromLatin1(c.row)));
    Reset_Store();
    Create_Default_Styles();
    oneOfEach();
    QString title;
    const auto ok = [&c, &title](QDialog& w) {
      title = w.windowTitle();
      c.choose(w);
      if (auto* kinds = dynamic_cast<oziexport*>(&w)) kinds->Command1->click();
      else static_cast<savedxf&>(w).Command1->click();
    };
    dialogs_.Drive_Windows_Of<oziexport>(ok);
    dialogs_.Drive_Windows_Of<savedxf>(ok);
    const FileFormat* f = Program_Format_Table().Named(QString::fromLatin1(c.row));
    ASSERT_TRUE(f && f->options);
    const std::optional<ExportOptions> options = f->options();
    EXPECT_EQ(title, UIText[size_t(c.title)]);
    ASSERT_TRUE(options);
    ASSERT_TRUE(f->write(path(QString::fromLatin1(c.file)), *options)) << messages().join(u'|').toStdString();
    ASSERT_TRUE(readBack(path(QString::fromLatin1(c.readAs)))) << messages().join(u'|').toStdString();
    EXPECT_EQ(WaypointCount, c.waypoints);
    EXPECT_EQ(TrackCount, c.tracks);
    EXPECT_EQ(PointCount, c.points);
    if (c.waypoints > 0) {
      EXPECT_TRUE(waypointAt(-23.5, -46.625));
    }
  }
}

// Save as each of them, the window cancelled: nothing on disk, and the document keeps its name.
TEST_F(ExportOptionsTest, CancelledWindowWritesNothing) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.row);
    Reset_Store();
    Create_Default_Styles();
    oneOfEach();
    int shown = 0;
    dialogs_.Drive_Windows_Of<oziexport>([&shown](oziexport& w) { ++shown, w.Command2->click(); });
    dialogs_.Drive_Windows_Of<savedxf>([&shown](savedxf& w) { ++shown, w.Command2->click(); });
    const FileFormat* f = Program_Format_Table().Named(QString::fromLatin1(c.row));
    dialogs_.Answer_File(FileDialogResult{true, {path(QString::fromLatin1(c.file))}, f->saveFilter.front().position});
    CurrentFileName = path("document.qlr");
    EXPECT_FALSE(Save_Data_File(true, SaveMode::AskName));
    EXPECT_EQ(CurrentFileName, path("document.qlr"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{}) << c.file;
  }
}

}  // namespace
