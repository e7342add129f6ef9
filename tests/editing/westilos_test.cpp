// The waypoint style dialog: the 64-byte record, the option rules and find-or-add on OK.

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/dialog_slots.h"
#include "core/styles.h"
#include "editing/westilos.h"
#include "fixture.h"

namespace {

// Covers the record's byte layout, then the rules of WaypointStyleEditor without a window, then
// the westilos window around that editor. DialogStyle carries a style number counted from one into
// the dialog and the answer back out, so a test sets it before Load or before building the window.
// Edits go to the editor's copy, and the answer is read after the window closes.
class StyleDialogTest : public EditingTest {};

TEST_F(StyleDialogTest, RecordRoundTripsItsSixtyFourBytes) {
  WaypointStyle s;
  s.FontHeight = -17;
  Set_Face_Name(s, QStringLiteral("Face"));
  s.DisplayMode = 3;
  s.TextColour = 0x123456;
  s.FontWeight = 700;
  s.DisplayLimit = 250;
  s.BoxFlags = 0xD5;
  s.BoxOpaque = -1;
  s.BoxColour = 0x00FFFF;
  s.Italic = 1, s.Underline = 0, s.StrikeOut = 1, s.BoxShape = 2;
  const auto bytes = Style_To_Bytes(s);
  EXPECT_EQ(bytes[0], 0xEF);  // -17, little-endian
  EXPECT_EQ(bytes[4], 'F');
  EXPECT_EQ(bytes[38], 3);
  EXPECT_EQ(bytes[52], 0xD5);
  // The flags 0xD5 sit at byte 52 and BoxOpaque starts at 54, so this byte must stay zero.
  EXPECT_EQ(bytes[53], 0);
  EXPECT_EQ(bytes[54], 0xFF);
  EXPECT_EQ(bytes[63], 2);
  EXPECT_EQ(Style_From_Bytes(bytes), s);
  // A face name without its zero byte ends at the field.
  auto full = bytes;
  // Fills all 34 bytes of the face field, 4 to 37, so the reader has to put the closing zero at
  // index 33 itself.
  for (int i = 4; i < 38; ++i) full[size_t(i)] = 'x';
  EXPECT_EQ(Style_From_Bytes(full).FaceName[33], 0);
}

TEST_F(StyleDialogTest, FontBorderAndBackgroundRules) {
  DialogStyle = 4;
  WaypointStyleEditor e;
  e.Load();
  FontChoice f;
  f.face = QString(40, u'F');
  f.pointSize = 9;
  f.bold = true;
  f.colour = 0x0000FF;
  e.Apply_Font(f, 96);
  // 9 points at 96 dots per inch are 9 * 96 / 72 = 12 pixels, kept as a negative height.
  EXPECT_EQ(e.copy.FontHeight, -12);
  EXPECT_EQ(e.copy.FontWeight, 700);
  EXPECT_EQ(e.copy.TextColour, 0x0000FF);
  EXPECT_EQ(strnlen(e.copy.FaceName.data(), 34), 33u) << "face names are cut to the field";
  f.bold = false;
  e.Apply_Font(f, 96);
  EXPECT_EQ(e.copy.FontWeight, 400);

  e.copy.BoxFlags = 0;  // as read from a file: colour number 0, width 0
  e.Set_Border(true);
  EXPECT_EQ(e.copy.BoxFlags & 15, 11);
  EXPECT_EQ(e.borderWidth(), 1);
  EXPECT_TRUE(e.border());
  e.Set_Width(2);
  // Width and colour are stored one above the number passed in: width 2 gives 3 in bits 4 and 5,
  // colour 4 gives 5 in the low four bits.
  EXPECT_EQ((e.copy.BoxFlags >> 4) & 3, 3);
  e.Set_Border_Colour(4);
  EXPECT_EQ(e.copy.BoxFlags & 15, 5);
  e.Set_Border(false);
  EXPECT_FALSE(e.border());

  const std::int32_t background = e.copy.BoxColour;
  e.Apply_Background(std::uint32_t(e.copy.TextColour));
  EXPECT_EQ(e.copy.BoxColour, background) << "a background equal to the text colour is ignored";
  e.Apply_Background(0x00FF00);
  EXPECT_EQ(e.copy.BoxColour, 0x00FF00);
}

TEST_F(StyleDialogTest, OkFindsOrAddsAndLeavingStoresNothing) {
  DialogStyle = 2;
  {
    westilos w;
    w.Command2->click();
  }
  EXPECT_EQ(DialogStyle, 2) << "OK without change returns the same style";
  EXPECT_EQ(WaypointStyleCount, 4);
  {
    westilos w;
    // Buttons count from zero, so button 3 is the kind of style 4, and no fifth style is added.
    w.Option1[3]->click();
    w.Command2->click();
  }
  EXPECT_EQ(DialogStyle, 4) << "the kind of style 4 already exists";
  {
    westilos w;
    w.editor.Set_Shadow(true);
    w.reject();
  }
  EXPECT_EQ(DialogStyle, 4);
  EXPECT_EQ(WaypointStyleCount, 4);
}

TEST_F(StyleDialogTest, TextBoxOptionsOnlyForTheTextBoxKind) {
  for (std::int16_t style : {1, 2, 3, 4}) {
    DialogStyle = style;
    westilos w;
    const bool box = style == 4;
    EXPECT_EQ(w.Check1->isEnabled(), box) << style;
    EXPECT_EQ(w.Option4[0]->isEnabled(), box);
    int checked = 0;
    // Summing the states also catches two buttons checked at once.
    for (QRadioButton* b : w.Option3) checked += b->isChecked();
    EXPECT_EQ(checked, box ? 1 : 0) << "alignment buttons cleared for kinds 0..2";
    Shot(w, QStringLiteral("westilos-kind%1").arg(style - 1));
  }
}

}  // namespace
