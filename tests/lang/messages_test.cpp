// Every numbered message through scripted dialogs: composed text, caption, buttons, icon,
// default button and the value returned for each button.

#include "lang/messages.h"
#include "receivers/install.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Runs Show_Message against scripted dialogs and checks both the requests it makes and the values
// it returns. Expected values come from the rows of kCases, whose style number Buttons_Of and
// Icon_Of split into buttons and icon. The Messages fixture installs its ScriptedDialogs and a
// recorder for notices and log lines, so a test scripts an answer first, calls Show_Message, then
// reads what was shown. The text tables and the installed notices are global, so TearDown puts the
// notices back and reloads the English texts.
const QString kExtra = QStringLiteral("C:\\data\\trip.qlr");

// One expected row; with returnsAnswer false, Show_Message must give 0 whichever button was
// pressed.
struct Case {
  int number;
  const char16_t* text;
  int style;
  const char16_t* caption;
  bool returnsAnswer;
};

const Case kCases[] = {
#include "lang/message_cases.inc"
};

// Looks at the low three bits only and lists the answers in button order: 1 OK, 2 Cancel, 6 Yes, 7
// No. Style 36 is 32 + 4, so 36 & 7 = 4 gives {6, 7}. The order counts, because the list is
// compared with box.buttons as a whole.
std::vector<int> Buttons_Of(int style) {
  switch (style & 7) {
    case 1: return {1, 2};
    case 3: return {6, 7, 2};
    case 4: return {6, 7};
    default: return {1};
  }
}

// Reads other bits of the same number: 36 & 0x70 = 32 gives Question. A value outside the three
// cases counts as no icon.
MsgIcon Icon_Of(int style) {
  switch (style & 0x70) {
    case 16: return MsgIcon::Critical;
    case 32: return MsgIcon::Question;
    case 48: return MsgIcon::Warning;
    default: return MsgIcon::None;
  }
}

// Member order matters here: installed refers to dialogs, so it is declared after it and destroyed
// before it.
class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    Load_Language();
    // The notices installed until now are kept for TearDown, because recorded is destroyed
    // together with the fixture.
    before = Install_Receiver_Notices(&recorded);
  }
  void TearDown() override {
    Install_Receiver_Notices(before);
    Load_English_Texts();
  }

  // The notices and log lines, each log line with the number of boxes shown before it.
  struct Recorded : ReceiverNotices {
    Messages* test;
    explicit Recorded(Messages* t) : test(t) {}
    void No_Data_Notice(const NoDataNotice& n) override { test->notices.push_back(n); }
    void Protocol_Log_Line(const QString& line) override {
      test->log.push_back({line, int(test->dialogs.shown().size())});
    }
  } recorded{this};
  ReceiverNotices* before = nullptr;

  ScriptedDialogs dialogs;
  ScopedDialogs installed{dialogs};
  std::vector<std::pair<QString, int>> log;  // line, boxes shown before it
  std::vector<NoDataNotice> notices;
};

TEST_F(Messages, EveryBoxRowWithEveryButton) {
  ASSERT_EQ(std::size(kCases), 129u);  // all rows but the two notices and the number input
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.number);
    const std::vector<int> buttons = Buttons_Of(c.style);
    for (int button : buttons) {
      // Drops the box of the previous button, so that shown()[0] below is the one just asked for.
      dialogs.Clear();
      dialogs.Answer_Message(button);
      const int result = Show_Message(c.number, kExtra);
      EXPECT_EQ(result, c.returnsAnswer ? button : 0);
      ASSERT_EQ(dialogs.shown().size(), 1u);
      const MessageBoxRequest& box = dialogs.shown()[0].message;
      EXPECT_EQ(box.text, QString::fromUtf16(c.text));
      EXPECT_EQ(box.caption, QString::fromUtf16(c.caption));
      EXPECT_EQ(box.buttons, buttons);
      EXPECT_EQ(box.icon, Icon_Of(c.style));
      // Bit 256 makes the second button the default; defaultButton counts from 0.
      EXPECT_EQ(box.defaultButton, (c.style & 256) ? 1 : 0);
      EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join("\n").toStdString();
    }
  }
}

TEST_F(Messages, ComposedTextsFromTheirPieces) {
  const std::pair<int, QString> cases[] = {
      {17, "The maximum value allowed is "},  // an empty extra text leaves the joiner
      {77, "The SHP file name must have 8 characters.\nDo you wish to reduce the name to \"\"?"},
      {58, "You chose a coordinate system that uses the following datum:\r---> \rIt is strongly recommended "
           "that the current datum be modified to this datum.\rDo you want to modify the current datum "
           "(Recommended)?"},
      {10, "     Invalid File!"},
      {37, "GPS doesn't accept Routes with repeated names of Waypoints.\rDo you want to modify them before "
           "sending to GPS?\r"},
      {130, "Port  : Communication Aborted!"},
  };
  for (const auto& [n, text] : cases) {
    dialogs.Clear();
    Show_Message(n, QString());
    ASSERT_EQ(dialogs.shown().size(), 1u) << n;
    EXPECT_EQ(dialogs.shown()[0].message.text, text) << n;
  }
  dialogs.Clear();
  dialogs.Answer_Message(2);
  EXPECT_EQ(Show_Message(20, "trip.qlr"), 2);
  // The request still holds the carriage return; the Qt dialog tests read \n at this place in the
  // QMessageBox for the same message.
  EXPECT_EQ(dialogs.shown()[0].message.text, "trip.qlr\rSave current File?");
  EXPECT_EQ(dialogs.shown()[0].message.caption, "GPS Quillorant");
  EXPECT_EQ(dialogs.shown()[0].message.icon, MsgIcon::Question);
}

TEST_F(Messages, EnterAndEscape) {
  const struct {
    int number, key, expected;
  } cases[] = {
      {40, ScriptedDialogs::kEnter, 7},   // second button is the default
      {108, ScriptedDialogs::kEnter, 7},
      {21, ScriptedDialogs::kEnter, 6},
      {20, ScriptedDialogs::kEscape, 2},  // Yes/No/Cancel: Esc is Cancel
      {9, ScriptedDialogs::kEscape, 2},
      {15, ScriptedDialogs::kEscape, 1},  // OK alone: Esc is OK
      {3, ScriptedDialogs::kEnter, 0},    // a notice answers 0 whatever is pressed
  };
  for (const auto& c : cases) {
    dialogs.Clear();
    dialogs.Answer_Message(c.key);
    EXPECT_EQ(Show_Message(c.number, kExtra), c.expected) << c.number;
    EXPECT_TRUE(dialogs.problems().isEmpty()) << c.number;
  }
  // Style 36 is 32 + 4, a question icon with Yes and No; escapeAnswer 0 means that Esc has no
  // answer to give.
  MessageBoxRequest yesNo = MessageBoxRequest::FromStyle(36, "c", "t");
  EXPECT_EQ(yesNo.escapeAnswer, 0);  // a Yes/No box cannot be dismissed
}

TEST_F(Messages, NumbersWithoutAMessageShowNothing) {
  const std::set<int> without = {66, 69, 101, 102, 103, 106, 109, 111, 133, 140};
  std::set<int> withRow = {1, 2, 16};
  for (const Case& c : kCases) withRow.insert(c.number);
  // Exactly one of the two must hold for each number. Of the 142 numbers 0 to 141, 10 have no
  // message and 1, 2 and 16 are added by hand, which leaves 129, the size of kCases checked above.
  // So no row can repeat a number or lie outside the range.
  for (int n = 0; n <= 141; ++n) EXPECT_NE(withRow.count(n) == 1, without.count(n) == 1) << n;

  for (int n : {66, 69, 101, 102, 103, 106, 109, 111, 133, 140, 142, -1, 1000, INT32_MIN, INT32_MAX}) {
    // With an answer of 1 waiting, a box shown by mistake could return 1 instead of the expected
    // 0.
    dialogs.Answer_Message(1);
    EXPECT_EQ(Show_Message(n, QString()), 0) << n;
  }
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(notices.empty());
}

TEST_F(Messages, NumberInputReadsTheLeadingWholeNumber) {
  // Blanks inside the number are skipped, and halves go to the even neighbour: 2.5 gives 2, 3.5
  // gives 4, -7.5 gives -8. Too large a number stops at INT32_MAX. Cancel gives 0, so a caller
  // cannot tell it from a typed 0.
  const std::pair<std::optional<QString>, int> cases[] = {
      {"12abc", 12}, {"2.5", 2}, {"3.5", 4}, {"1 5", 15}, {"abc", 0}, {"", 0}, {std::nullopt, 0},
      {"-7.5", -8},  {"1e3", 1000}, {"99999999999", INT32_MAX},
  };
  for (const auto& [typed, expected] : cases) {
    dialogs.Clear();
    dialogs.Answer_Input(typed);
    EXPECT_EQ(Show_Message(16, kExtra), expected) << (typed ? typed->toStdString() : "Cancel");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto& shown = dialogs.shown()[0];
    EXPECT_EQ(shown.kind, ScriptedDialogs::Shown::Kind::Input);
    EXPECT_EQ(shown.input.prompt, "Type the number of rows:");
    EXPECT_EQ(shown.input.caption, "GPS Quillorant");
    EXPECT_TRUE(shown.input.defaultText.isEmpty());
  }
}

TEST_F(Messages, NoDataNoticesShowNoBoxAndLog) {
  EXPECT_EQ(Show_Message(1, QString()), 0);
  EXPECT_EQ(Show_Message(2, QString()), 0);
  EXPECT_TRUE(dialogs.shown().empty());
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].number, 1);
  EXPECT_EQ(notices[0].dialogText, "No Data on\rSerial Port!");
  EXPECT_EQ(notices[0].consoleText, "No Data");
  EXPECT_EQ(notices[1].number, 2);
  EXPECT_EQ(notices[1].dialogText, "No data on Serial Port!");
  // Both notices write the same log line, although their dialog texts differ.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].first, "No Data on Serial Port");
  EXPECT_EQ(log[1].first, "No Data on Serial Port");

  // The program's own, with no receiver window open and the log off: nothing happens and
  // nothing breaks.
  Install_Receiver_Notices(&Program_Receiver_Notices());
  // The recorder no longer listens from here on. Message 4 is tried too, because it writes a log
  // line besides showing its box.
  EXPECT_EQ(Show_Message(1, QString()), 0);
  EXPECT_EQ(Show_Message(4, QString()), 0);
}

TEST_F(Messages, RefusedCommandIsLoggedAfterTheBox) {
  EXPECT_EQ(Show_Message(4, QString()), 0);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].first, "Message: GPS not able!");
  EXPECT_EQ(log[0].second, 1);  // written once the box was shown
}

TEST_F(Messages, TextsComeFromTheCurrentTable) {
  // Changed after loading, so the new texts appear only if Show_Message looks them up at the time
  // of the call.
  UIText[892] = "Nenhum dado selecionado!";
  UIText[886] = "Erro interno";
  Show_Message(5, QString());
  Show_Message(0, QString());
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[0].message.text, "Nenhum dado selecionado!");
  EXPECT_EQ(dialogs.shown()[1].message.caption, "Erro interno");

  UIText.clear();  // tables not loaded: empty texts, no crash
  dialogs.Clear();
  // No answer is scripted after Clear, and 6, the first button, is expected back. The carriage
  // return survives the empty table, so it does not come from UIText.
  EXPECT_EQ(Show_Message(20, "x"), 6);
  EXPECT_EQ(dialogs.shown()[0].message.text, "x\r");
}

}  // namespace
