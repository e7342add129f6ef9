// The hover-tip settings window: one box per bit, changed at once.

#include "options_fixture.h"

#include "core/variables.h"
#include "settings/hovertip_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace {

// Lists the indexes of the ticked boxes. The index of a box is the number of its bit, and bits
// without a box leave a null entry that has to be skipped.
std::vector<int> Ticked(const confdica& w) {
  std::vector<int> ticked;
  for (size_t i = 0; i < w.Check1.size(); ++i)
    if (w.Check1[i] && w.Check1[i]->isChecked()) ticked.push_back(int(i));
  return ticked;
}

}  // namespace

TEST_F(OptionsTest, HoverTipDefaultsShowTheirBoxes) {
  // 4203015 is 4194304 + 8192 + 512 + 7, that is bits 22, 13, 9 and 2 to 0, the indexes expected
  // below.
  HoverTipFlags = 4203015;
  confdica w;
  w.show();
  EXPECT_EQ(Ticked(w), (std::vector<int>{0, 1, 2, 9, 13, 22}));
  for (QCheckBox* b : w.Check1)
    if (b) {
      EXPECT_TRUE(b->isEnabled());
    }
  EXPECT_EQ(w.Check1[28]->text(), QStringLiteral("Icon Number"));
  EXPECT_EQ(w.Check1[16]->text(), QStringLiteral("Azimuth Angle"));
  EXPECT_EQ(w.Check1[22]->text(), QStringLiteral("Name/Comments"));
  EXPECT_EQ(w.WaypointFrame->title(), QStringLiteral("Waypoints"));
  EXPECT_EQ(HoverTipFlags, 4203015);  // loading changes nothing
  for (int i = 17; i <= 21; ++i) EXPECT_EQ(w.Check1[size_t(i)], nullptr);
}

TEST_F(OptionsTest, HoverTipBoxesChangeTheirBitAlone) {
  // Bits 17 to 21 and 29 to 31. They must survive every click, so a box may change its own bit but
  // not rebuild the whole value.
  const std::uint32_t kept = (0x1Fu << 17) | (0x7u << 29);  // bits without a box
  // Bit 31 makes the signed variable negative, so the checks below compare it as unsigned.
  HoverTipFlags = std::int32_t(kept | 1u | (1u << 28) | (1u << 5));
  confdica w;
  w.show();
  w.Check1[28]->click();
  EXPECT_EQ(std::uint32_t(HoverTipFlags), kept | 1u | (1u << 5));
  w.Check1[3]->click();
  EXPECT_EQ(std::uint32_t(HoverTipFlags), kept | 1u | (1u << 5) | (1u << 3));
  // Tips off: the other boxes grey out and keep their bits; the tip timer stops.
  w.Check1[0]->click();
  EXPECT_FALSE(w.Check1[5]->isEnabled());
  EXPECT_TRUE(w.Check1[5]->isChecked());
  EXPECT_EQ(std::uint32_t(HoverTipFlags), kept | (1u << 5) | (1u << 3));
  EXPECT_EQ(calls.last(), QStringLiteral("setHoverTipTimer(0)"));
  w.Check1[0]->click();
  EXPECT_TRUE(w.Check1[5]->isEnabled());
  EXPECT_EQ(calls.last(), QStringLiteral("setHoverTipTimer(1)"));
  w.Command1->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(std::uint32_t(HoverTipFlags) & kept, kept);
}

TEST_F(OptionsTest, HoverTipsOffAtOpening) {
  // Bits 1 and 2 without bit 0: box 0 is the main switch, so box 1 is ticked yet greyed, while box
  // 0 stays enabled to turn the tips on again.
  HoverTipFlags = 6;
  confdica w;
  w.show();
  EXPECT_TRUE(w.Check1[1]->isChecked());
  EXPECT_FALSE(w.Check1[1]->isEnabled());
  EXPECT_FALSE(w.Check1[28]->isEnabled());
  EXPECT_TRUE(w.Check1[0]->isEnabled());
  EXPECT_TRUE(w.Command1->isDefault());
}
