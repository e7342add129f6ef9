// The password dialog: fixed-length digits typed twice, returned only in DialogText.

#include <QLineEdit>
#include <QPushButton>

#include "core/dialog_slots.h"
#include "editing/wpassword.h"
#include "fixture.h"

namespace {

// Tries the length rule and the check of the two entries on PasswordModel alone, then the same
// path through the WPassword window. DialogValue2 brings in the length asked for, and Load writes
// back the length used. Load also empties DialogText, which is filled again only by an accepted
// answer.
class PasswordTest : public EditingTest {};

TEST_F(PasswordTest, LengthIsClampedAndOnlyEqualFullPasswordsPass) {
  const struct {
    std::int32_t asked, length;
  } lengths[] = {{3, 6}, {6, 6}, {12, 12}, {20, 16}};
  for (const auto& l : lengths) {
    DialogValue2 = l.asked;
    PasswordModel m;
    m.Load();
    EXPECT_EQ(m.length(), l.length);
    EXPECT_EQ(DialogValue2, l.length);
  }
  DialogValue2 = 6;
  // Text left by an earlier dialog must not pass for a password.
  DialogText = QStringLiteral("stale");
  PasswordModel m;
  m.Load();
  EXPECT_TRUE(DialogText.isEmpty());
  const struct {
    const char *first, *second;
    PasswordModel::Answer answer;
    const char* message;
  } cases[] = {
      {"12345", "12345", PasswordModel::Answer::TooShort, "Type a password with 6 characters!"},
      {"123456", "123457", PasswordModel::Answer::Differ, "Confirm correctly the password!"},
      {"123456", "123456", PasswordModel::Answer::Accepted, nullptr},
  };
  for (const auto& c : cases) {
    // Reading the messages also clears them, so the next read holds this case's alone.
    Messages();
    EXPECT_EQ(m.OK(QString::fromLatin1(c.first), QString::fromLatin1(c.second)), c.answer);
    const QStringList shown = Messages();
    if (c.message) EXPECT_EQ(shown, QStringList{QString::fromLatin1(c.message)});
    else EXPECT_TRUE(shown.isEmpty());
  }
  // The accepted pair comes last, after two refusals on the same model.
  EXPECT_EQ(DialogText, "123456");
}

TEST_F(PasswordTest, WindowDropsLettersAndCancelReturnsNothing) {
  DialogValue2 = 6;
  {
    WPassword w;
    // Only the letters are dropped; the insert is not refused as a whole.
    w.Text1[0]->insert(QStringLiteral("1a2b3"));
    EXPECT_EQ(w.Text1[0]->text(), "123");
    EXPECT_EQ(w.Text1[0]->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.Text1[0]->maxLength(), 6);
    w.Text1[0]->setText(QStringLiteral("654321"));
    w.Text1[1]->setText(QStringLiteral("654321"));
    Shot(w, QStringLiteral("wpassword"));
    w.Command2->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  EXPECT_EQ(DialogText, "654321");
  {
    // DialogText still holds 654321 here, so the check after the cancel shows that the old
    // password is gone too.
    WPassword w;
    w.Text1[0]->setText(QStringLiteral("111111"));
    w.Command1->click();
  }
  EXPECT_TRUE(DialogText.isEmpty());
}

}  // namespace
