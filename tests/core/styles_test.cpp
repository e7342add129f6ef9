/*
 * Exercises the numbered table of waypoint text styles: its defaults, finding or adding a record,
 * the run of sized styles and the removal of unused ones. Each test starts with the four default
 * styles, so the first one added becomes number 5. WaypointStyleCount and the style index of each
 * waypoint are global and have to agree, which the compaction test checks through the store
 * invariants.
 */
#include "core/styles.h"
#include "store_fixture.h"
#include "support/fake_desktop.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

namespace {

class Styles : public testing::Test {
 protected:
  void SetUp() override {
    Reset_Store();
    // A face that is surely installed, so that find-or-add keeps it.
    installed = QFontDatabase::families().value(0);
    // Reset_Store has already built the defaults with another face, so they are built again after
    // the change.
    DefaultFontName = installed;
    Create_Default_Styles();
  }
  QString installed;
  static WaypointStyle style(const QString& face) {
    WaypointStyle s;
    s.FontHeight = -10;
    s.FontWeight = 700;
    Set_Face_Name(s, face);
    return s;
  }
};

TEST_F(Styles, DefaultsFollowTheScreen) {
  FakeDesktop desktop;
  // Heights follow the screen resolution. Both results fit eight points: 8 * 120 / 72 is 13.3,
  // rounded to 13, and 8 * 96 / 72 is 10.7, rounded to 11. The minus sign means character height,
  // as in GDI fonts.
  desktop.dpi = 120;
  WaypointStyle s;
  Default_Text_Style(1, s);
  EXPECT_EQ(s.FontHeight, -13);
  EXPECT_EQ(s.DisplayMode, 0);
  Default_Text_Style(9, s);
  EXPECT_EQ(s.DisplayMode, 2);
  desktop.dpi = 96;
  Default_Text_Style(4, s);
  EXPECT_EQ(s.FontHeight, -11);
  EXPECT_EQ(s.DisplayMode, 3);
  EXPECT_EQ(s.BoxFlags, 155);
  EXPECT_EQ(s.BoxColour, 0x00FFFF);
  EXPECT_EQ(Get_Style_Face_Name(4), installed);
}

TEST_F(Styles, FindOrAddReusesEqualStyles) {
  WaypointStyle a = style(installed);
  EXPECT_EQ(Add_Text_Style(a, false), 5);
  WaypointStyle same = style(installed);
  EXPECT_EQ(Add_Text_Style(same, false), 5);
  EXPECT_EQ(WaypointStyleCount, 5);
  // true adds a record even though an equal one exists, so the same style now stands at both 5 and
  // 6.
  EXPECT_EQ(Add_Text_Style(same, true), 6);
  // Another face is another style: a name not installed falls back to the default face,
  // which still differs from the record the search compared.
  WaypointStyle other = style("No Such Face Anywhere");
  EXPECT_EQ(Add_Text_Style(other, false), 7);
  EXPECT_EQ(Get_Style_Face_Name(7), installed);
  WaypointStyle bad = style(installed);
  // Values outside their range are replaced on adding and not refused: height 5 becomes -12, mode
  // 7 becomes 2 and limit 9000 becomes 0.
  bad.FontHeight = 5;
  bad.DisplayMode = 7;
  bad.DisplayLimit = 9000;
  const auto n = Add_Text_Style(bad, false);
  EXPECT_EQ(WaypointStyles[size_t(n)].FontHeight, -12);
  EXPECT_EQ(WaypointStyles[size_t(n)].DisplayMode, 2);
  EXPECT_EQ(WaypointStyles[size_t(n)].DisplayLimit, 0.0f);
}

TEST_F(Styles, FourthStyleTakesTheTextBoxMode) {
  // Lowering the count makes the next style number 4, which gets mode 3 whatever mode was asked
  // for.
  WaypointStyleCount = 3;
  WaypointStyle s = style(installed);
  s.DisplayMode = 0;
  EXPECT_EQ(Add_Text_Style(s, true), 4);
  EXPECT_EQ(WaypointStyles[4].DisplayMode, 3);
}

TEST_F(Styles, SizedRun) {
  // The result is the number of the first style in the run, here 5 of 5 to 10. A second call finds
  // the run and adds nothing.
  EXPECT_EQ(Ensure_Size_Styles(), 5);
  EXPECT_EQ(WaypointStyleCount, 10);
  EXPECT_EQ(WaypointStyles[10].FontWeight, 700);
  EXPECT_EQ(WaypointStyles[8].DisplayLimit, 70.0f);
  EXPECT_EQ(Ensure_Size_Styles(), 5);
  EXPECT_EQ(WaypointStyleCount, 10);
  Create_Default_Styles();
  for (int i = 0; i < 4; ++i) {
    WaypointStyle s = style(installed);
    Add_Text_Style(s, true);
  }
  EXPECT_EQ(WaypointStyleCount, 8);
  // With eight styles in the table and no run among them, the answer is 0.
  EXPECT_EQ(Ensure_Size_Styles(), 0);
}

TEST_F(Styles, CompactionDropsUnusedStyles) {
  // Styles 5 to 12 get text colours 0 to 7, so a moved record can be recognised by its colour:
  // style 11 carries 6.
  for (int i = 0; i < 8; ++i) {
    WaypointStyle s = style(installed);
    s.TextColour = i;
    Add_Text_Style(s, true);
  }
  ASSERT_EQ(WaypointStyleCount, 12);
  // 40000 waypoints go past 32767, the largest 16-bit signed number. They use styles 1 to 9 in
  // turn, which leaves 10 to 12 without users for now.
  for (int i = 0; i < 40000; ++i) {
    const auto w = Add_Waypoint("w", 0, 0);
    WaypointStyleIndex[size_t(w)] = std::int16_t(1 + i % 9);
  }
  // 15 lies beyond the twelve styles and comes back as 3. Styles 10 and 12 have no user and are
  // dropped, so 11 becomes 10 and its waypoint's index is changed to match.
  WaypointStyleIndex[7] = 15;
  WaypointStyleIndex[8] = 11;  // the only user of style 11
  Clamp_Waypoint_Styles();
  EXPECT_EQ(WaypointStyleCount, 10);
  EXPECT_EQ(WaypointStyleIndex[7], 3);
  EXPECT_EQ(WaypointStyleIndex[8], 10);
  EXPECT_EQ(WaypointStyles[10].TextColour, 6);  // old style 11 moved down
  EXPECT_EQ(WaypointStyles.size(), 14u);
  EXPECT_STORE_OK();
}

TEST_F(Styles, NativeRecordAndEmptyFace) {
  WaypointStyleRecord r;
  r.FontHeight = -20;
  r.FaceName = "Nowhere Sans";
  r.BoxShape = 2;
  WaypointStyle s;
  // The record is changed too: its missing face is replaced by the default one in the source as
  // well.
  Copy_Text_Style(s, r);
  EXPECT_EQ(r.FaceName, installed);
  EXPECT_EQ(s.FontHeight, -20);
  EXPECT_EQ(s.BoxShape, 2);
  // A face name of zero bytes counts as empty, and the default face is returned for it.
  WaypointStyles[2].FaceName.fill(0);
  EXPECT_EQ(Get_Style_Face_Name(2), installed);
}

}  // namespace
