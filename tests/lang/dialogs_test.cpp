// The dialogs seam itself: style decoding, filter conversion and the scripted answers that
// every other folder's tests rely on.

#include "platform/app/dialogs.h"

#include <gtest/gtest.h>

namespace {

// A style is a sum of a button set, an icon in steps of 16 and a default button in steps of 256.
// So 292 = 4 + 32 + 256 is Yes and No, the question icon and the second button as default.
TEST(DialogsSeam, StyleValuesDecode) {
  const struct {
    int style;
    std::vector<int> buttons;
    MsgIcon icon;
    // The default is a position in the button list, counted from 0, but escape is an answer
    // number. It is 0 where Escape has no answer, as in a Yes/No box.
    int defaultButton, escape;
  } cases[] = {
      {0, {1}, MsgIcon::None, 0, 1},
      {49, {1, 2}, MsgIcon::Warning, 0, 2},
      {2 + 64, {3, 4, 5}, MsgIcon::Information, 0, 0},
      {3 + 512, {6, 7, 2}, MsgIcon::None, 2, 2},
      {5 + 16 + 256, {4, 2}, MsgIcon::Critical, 1, 2},
      {292, {6, 7}, MsgIcon::Question, 1, 0},
      {512 + 4, {6, 7}, MsgIcon::None, 0, 0},  // no third button: the first is the default
      {9, {1}, MsgIcon::None, 0, 1},           // unknown button set: OK alone
  };
  for (const auto& c : cases) {
    const MessageBoxRequest r = MessageBoxRequest::FromStyle(c.style, "caption", "text");
    EXPECT_EQ(r.buttons, c.buttons) << c.style;
    EXPECT_EQ(r.icon, c.icon) << c.style;
    EXPECT_EQ(r.defaultButton, c.defaultButton) << c.style;
    EXPECT_EQ(r.escapeAnswer, c.escape) << c.style;
  }
}

TEST(DialogsSeam, WindowsFiltersBecomeQtNameFilters) {
  EXPECT_EQ(Qt_Name_Filters("Text (*.txt)|*.txt|All Files (*.*)|*.*"),
            (QStringList{"Text (*.txt) (*.txt)", "All Files (*.*) (*)"}));
  // Semicolons become spaces, and stray blanks and the empty pattern after the last semicolon
  // vanish. Below, a description with an empty pattern part matches all files, while one without
  // any bar gives no filter.
  EXPECT_EQ(Qt_Name_Filters("Images|*.gif; *.png;|"), QStringList{"Images (*.gif *.png)"});
  EXPECT_EQ(Qt_Name_Filters("No patterns|"), QStringList{"No patterns (*)"});
  EXPECT_TRUE(Qt_Name_Filters("").isEmpty());
  EXPECT_TRUE(Qt_Name_Filters("lonely").isEmpty());
}

TEST(DialogsSeam, ScriptedAnswersInOrderThenDefaults) {
  ScriptedDialogs d;
  // Declared after the script, so it is destroyed first and the dialogs never point at a script
  // that is gone.
  ScopedDialogs installed(d);
  d.Answer_Message(7);
  d.Answer_Message(1);  // not a button of a Yes/No box
  d.Answer_Input(QString("first"));
  d.Answer_Input(std::nullopt);
  d.Answer_File({true, {"/tmp/a.gpx"}, 8});
  d.Answer_Colour(0x0000FFu);
  FontChoice font;
  font.face = "Sans";
  d.Answer_Font(font);

  // 4 + 256 is a Yes/No box with No, answer 7, as default. The first 7 is the scripted answer, the
  // second the default that replaces the unusable 1.
  EXPECT_EQ(Msg_Box("q", 4 + 256, "c"), 7);
  EXPECT_EQ(Msg_Box("q", 4 + 256, "c"), 7);  // refused answer: the default, and noted
  EXPECT_EQ(d.problems().size(), 1);
  EXPECT_EQ(Msg_Box("q", 3, "c"), 6);       // nothing scripted: Enter
  EXPECT_EQ(Input_Box("p", "c"), "first");
  EXPECT_EQ(Input_Box("p", "c", "d"), "");  // Cancel reads as empty, as in Basic
  EXPECT_EQ(Input_Box("p", "c"), "");

  FileDialogRequest fr;
  fr.title = "Save File";
  const FileDialogResult r = Current_Dialogs().File_Dialog(fr);
  EXPECT_TRUE(r.accepted);
  EXPECT_EQ(r.filterIndex, 8);
  EXPECT_FALSE(Current_Dialogs().File_Dialog(fr).accepted);
  // The scripted colour is returned, not the one the request proposes, which is only recorded.
  EXPECT_EQ(Current_Dialogs().Colour_Dialog({"Colour", 0x123456u, false, false}), std::optional<std::uint32_t>(0xFFu));
  EXPECT_FALSE(Current_Dialogs().Colour_Dialog({}).has_value());
  EXPECT_EQ(Current_Dialogs().Font_Dialog({}).value().face, "Sans");
  EXPECT_FALSE(Current_Dialogs().Font_Dialog({}).has_value());

  // Unanswered boxes are recorded too: three messages, three inputs, then two each for file,
  // colour and font. The inputs thus hold places 3 to 5, the files start at 6, the colours at 8
  // and the fonts at 10.
  ASSERT_EQ(d.shown().size(), 12u);
  EXPECT_EQ(d.shown()[4].kind, ScriptedDialogs::Shown::Kind::Input);
  EXPECT_EQ(d.shown()[4].input.defaultText, "d");
  EXPECT_EQ(d.shown()[6].file.title, "Save File");
  EXPECT_EQ(d.shown()[8].colour.colour, 0x123456u);
  EXPECT_EQ(d.shown()[10].kind, ScriptedDialogs::Shown::Kind::Font);
}

}  // namespace
