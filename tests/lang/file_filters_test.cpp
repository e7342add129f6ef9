/*
 * Checks the filter texts offered by the open and save dialogs, their conversion to Qt name
 * filters, and the cutting of a path into folder and name. A filter text is one string of
 * descriptions and patterns in turn, parted by bars, which a helper cuts into pairs so that order
 * and content can be compared. The descriptions come from the language tables, so the fixture
 * loads the language before each filter test. The path test needs no texts and stands outside the
 * fixture.
 */
#include "core/file_filters.h"
#include "files/format_table.h"
#include "platform/app/dialogs.h"
#include "lang/texts.h"

#include <gtest/gtest.h>

namespace {

struct Entry {
  QString description, patterns;
};

// A closing bar leaves an odd number of parts with an empty last one: "A|*.a|" splits into three.
// The loop takes whole pairs only, so that empty part never becomes an entry.
std::vector<Entry> Entries(const QString& filter, bool* endsWithBar = nullptr) {
  QStringList parts = filter.split(u'|');
  if (endsWithBar) *endsWithBar = parts.size() % 2 == 1 && parts.last().isEmpty();
  std::vector<Entry> out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) out.push_back({parts[i], parts[i + 1]});
  return out;
}

class FileFilters : public ::testing::Test {
 protected:
  void SetUp() override { Load_Language(); }
};

TEST_F(FileFilters, SaveFilterNumbersTheWriters) {
  bool bar = false;
  const auto e = Entries(Save_File_Filter(), &bar);
  // Each number is the slot of the description in FileDialogTexts, and the row is the place in the
  // list. Patterns alone would not tell the rows apart, as *.txt and *.map both occur twice.
  const std::pair<int, const char*> expected[] = {
      {5, "*.qlr"},  {64, "*.qlz"}, {6, "*.gz"},   {53, "*.map"}, {10, "*.txt"},
      {60, "*.kml"}, {32, "*.dbx"}, {57, "*.gpx"}, {13, "*.dxf"}, {19, "*.shp"},
      {15, "*.mif"}, {35, "*.xls"}, {36, "*.dbf"}, {24, "*.usr"}, {59, "*.upt;*.log;*.rte"},
      {29, "*.ozy;*.wpt;*.plt;*.rte"}, {22, "*.grm"}, {11, "*.txt"}, {34, "*.map"}};
  // Stops the test on a wrong count, because the loop below reads 19 entries without checking.
  ASSERT_EQ(e.size(), 19u);
  EXPECT_TRUE(bar);
  for (size_t i = 0; i < 19; ++i) {
    EXPECT_EQ(e[i].description, FileDialogTexts[size_t(expected[i].first)]) << i + 1;
    EXPECT_EQ(e[i].patterns, expected[i].second) << i + 1;
  }
  // The loop only shows that filter and table agree with each other, so these literal texts pin
  // the words themselves at both ends of the list.
  EXPECT_EQ(e[0].description, "GPS Quillorant File (*.qlr)");
  EXPECT_EQ(e[18].description, "WinAPRS Map File 1.0 (.map)");
}

TEST_F(FileFilters, OpenFilterEndsWithAllFiles) {
  const QString f = Open_File_Filter();
  const auto e = Entries(f);
  ASSERT_EQ(e.size(), 19u);
  EXPECT_TRUE(f.startsWith("GPS Quillorant Files (*.qlr,*.qlz*,.gz)|*.qlr;*.qlz;*.gz|Text Format Files (*.txt)|"));
  EXPECT_TRUE(f.endsWith("|All Files (*.*)|*.*"));
  // The pattern *.* is not unique to the last entry, so a pattern alone does not show that all
  // files were chosen.
  EXPECT_EQ(e[15].description, "Magellan MMC Files (*.*)");
  EXPECT_EQ(e[15].patterns, "*.*");
  EXPECT_EQ(e[9].patterns, "*.tif;*.tiff;*.tfw");
}

TEST_F(FileFilters, SmallKinds) {
  const std::pair<int, QString> cases[] = {
      {2, "Map Files (*pjc;*.map)|*.pjc;*.map|All Files (*.*)|*.*"},
      {3, "GPS Quillorant Map Format (*.map)|*.map|All Files (*.*)|*.*"},
      {5, "Binary Files (*bin,*dwl)|*.bin;*.dwl|All Files (*.*)|*.*"},
      {10, "Windows Metafiles (.wmf)|*.wmf|"},
      {11, "Windows Enhance Metafiles (.emf)|*.emf|"},
      {12, "Windows Icon (*.ico)|*.ico|"},
      {14, "Microsoft Excel 2.1 Spreadsheet (*.xls)|*.xls|DBaseIV Database (*.dbf)|*.dbf|"},
  };
  // The kind is a single byte, so the cast keeps the value of every case here. Some lists end with
  // All Files and others with a bare closing bar, and the whole string is compared to hold that
  // difference.
  for (const auto& [kind, text] : cases) EXPECT_EQ(Get_File_Filter(std::uint8_t(kind)), text) << kind;

  const QString images = Get_File_Filter(6);
  EXPECT_TRUE(images.contains("|Tagged Image File Format (*.tif;*.tiff)|*.tif;*tiff|"));  // "*tiff" as it was
  EXPECT_EQ(Entries(images).size(), 10u);
  EXPECT_TRUE(images.endsWith("|*.ico|All Files (*.*)|*.*"));
  EXPECT_TRUE(Get_File_Filter(7).endsWith("|*.png|"));
  EXPECT_EQ(Entries(Get_File_Filter(7)).size(), 6u);
  // A kind without a filter gives an empty string, up to 255, the largest value the parameter can
  // hold.
  for (int kind : {4, 8, 9, 13, 15, 255}) EXPECT_TRUE(Get_File_Filter(std::uint8_t(kind)).isEmpty()) << kind;
}

TEST_F(FileFilters, QtNameFiltersCarryThePatterns) {
  const QStringList save = Qt_Name_Filters(Save_File_Filter());
  ASSERT_EQ(save.size(), 19);
  // The description keeps its own brackets and Qt's pattern list is added after it, so the
  // patterns show twice.
  EXPECT_EQ(save[0], "GPS Quillorant File (*.qlr) (*.qlr)");
  EXPECT_EQ(save[14], "Magellan MMC Files (*.upt;*.log;*.rte) (*.upt *.log *.rte)");
  const QStringList open = Qt_Name_Filters(Open_File_Filter());
  ASSERT_EQ(open.size(), 19);
  EXPECT_EQ(open[15], "Magellan MMC Files (*.*) (*)");
  EXPECT_EQ(open[18], "All Files (*.*) (*)");
  EXPECT_EQ(Get_Qt_File_Filters(6)[3], "Tagged Image File Format (*.tif;*.tiff) (*.tif *tiff)");
  EXPECT_TRUE(Get_Qt_File_Filters(4).isEmpty());
}

// The name starts after the last separator of either kind, and blanks around it are trimmed.
// Dropping the extension takes four characters, so trip.qlr gives trip but trip.jpeg gives
// "trip.", while abc stays whole.
TEST(SplitPath, FolderAndName) {
  const struct {
    QString full;
    bool drop;
    QString name, folder;
  } cases[] = {
      {"C:\\data\\trip.qlr", false, "trip.qlr", "C:\\data\\"},
      {"C:\\data\\trip.qlr", true, "trip", "C:\\data\\"},
      {"C:\\data\\a.txt", true, "a", "C:\\data\\"},
      {"C:\\data\\abc", true, "abc", "C:\\data\\"},
      {"C:\\data\\trip.jpeg", true, "trip.", "C:\\data\\"},
      {"/home/u/maps/trip.qlr", true, "trip", "/home/u/maps/"},
      {"/home/u\\mixed/x.gpx", false, "x.gpx", "/home/u\\mixed/"},
      {"/home/u/  spaced.txt  ", false, "spaced.txt", "/home/u/"},
      {"/home/u/", false, "", "/home/u/"},
      {"trip.qlr", false, "trip.qlr", "./"},
      {"", true, "", "./"},
  };
  for (const auto& c : cases) {
    // The starting value shows that the folder is always written, even for a bare name or an empty
    // path, where it becomes "./".
    QString folder = "untouched";
    EXPECT_EQ(Split_Path(c.full, folder, c.drop), c.name) << c.full.toStdString();
    EXPECT_EQ(folder, c.folder) << c.full.toStdString();
  }
}

}  // namespace
