// The Internet tab over the section "INTERNET" of a real qlrpro.ini.

#include "options_fixture.h"

#include "core/variables.h"
#include "platform/app/registry.h"
#include "settings/internet_sources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextCursor>

namespace {

// Ids 1, 2 and 4 have the three parts of a source; id 3 has two and serves as the damaged line.
// The byte A7 is the Latin-1 "§" that stands for a "|" inside a template, as a plain bar would
// split the line into more parts. The section before it shows whether other sections survive a
// change.
const QByteArray kThree =
    "[OTHER]\r\n1|keep me\r\n"
    "[INTERNET]\r\n"
    "1|Alpha|https://a.example/?q=<Y=D1>,<X=D1>\r\n"
    "2|Beta|http://b.example/map\xA7z=<Z=UTM>\r\n"
    "3|broken line\r\n"
    "4|Delta|https://d.example/<Y=D2>\r\n";

// The captions in row order, so a comparison checks the sorting by id as well as the content.
QStringList Names(QListWidget* list) {
  QStringList names;
  for (int r = 0; r < list->count(); ++r) names << list->item(r)->text();
  return names;
}

// Chooses a row as a user would. QComboBox does not emit activated when the row is set from code,
// so the signal is sent by hand; without it a handler on activated would not run.
void Pick(QComboBox* combo, int row) {
  combo->setCurrentIndex(row);
  emit combo->activated(row);
}

}  // namespace

TEST_F(OptionsTest, InternetListAndChoice) {
  Write_List_File(kThree);
  // This is the id of a source, not its row: id 2 is Beta in row 1.
  InternetMapSource = 2;
  options& d = Open();
  // The line with two parts is not listed.
  EXPECT_EQ(Names(d.List2), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Delta")}));
  EXPECT_EQ(d.List2->currentRow(), 1);
  EXPECT_EQ(d.Text7->text(), QStringLiteral("Beta"));
  EXPECT_EQ(d.Text6->toPlainText(), QStringLiteral("http://b.example/map|z=<Z=UTM>"));
  // Row 2 is Delta, whose id is 4 because the damaged id 3 takes no row. Using the row number plus
  // one would give 3 here.
  d.List2->setCurrentRow(2);
  EXPECT_EQ(InternetMapSource, 4);  // at once, also when cancelled
  d.Command2_Click();
  EXPECT_EQ(InternetMapSource, 4);
  EXPECT_EQ(d.Combo13->currentText(), QStringLiteral("WGS 1984 (GPS)"));
  EXPECT_EQ(d.Combo13->findData(304), -1);  // the user datum is not offered
  EXPECT_EQ(d.Combo15->count(), 14);
  EXPECT_EQ(d.Combo15->itemText(1), QStringLiteral("New Zealand"));
}

TEST_F(OptionsTest, InternetAddTakesTheFirstFreeIdAndTheTemplateRules) {
  Write_List_File(kThree);
  options& d = Open();
  // A template of ten characters is too short; eleven is taken.
  d.Text7->setText(QStringLiteral("  Gam|ma "));
  d.Text6->setPlainText(QStringLiteral("http://www"));
  d.Command15[0]->click();
  EXPECT_EQ(d.List2->count(), 3);
  d.Text6->setPlainText(QStringLiteral("http://www."));
  // The typed name "  Gam|ma " is stored as "Gamma": the outer blanks go, and so does the bar,
  // which would otherwise start a new part of the line.
  d.Command15[0]->click();
  // Id 3 was free among the listed sources: its two-part line is replaced.
  EXPECT_EQ(Names(d.List2), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma"),
                                         QStringLiteral("Delta")}));
  // The new source becomes the chosen one, and its row follows its id: 3 comes between Beta (2)
  // and Delta (4).
  EXPECT_EQ(InternetMapSource, 3);
  EXPECT_EQ(d.List2->currentItem()->text(), QStringLiteral("Gamma"));
  EXPECT_TRUE(List_File().contains("3|Gamma|http://www.\r\n"));
  EXPECT_FALSE(List_File().contains("broken line"));
  // Writing one entry must leave the section in front of it byte for byte as it was.
  EXPECT_TRUE(List_File().startsWith("[OTHER]\r\n1|keep me\r\n"));

  // A "|" of the template is stored as "§", line breaks are dropped, and it comes back.
  d.Text7->setText(QStringLiteral("Epsilon"));
  d.Text6->setPlainText(QStringLiteral("https://e.example/a|b\nc"));
  d.Command15[0]->click();
  // Ids 1 to 4 are now taken, so this one gets 5. The literal is split after A7 because "b" and
  // "c" are hex digits and would be read as part of the escape.
  EXPECT_TRUE(List_File().contains("5|Epsilon|https://e.example/a\xA7" "bc\r\n"));
  EXPECT_EQ(d.Text6->toPlainText(), QStringLiteral("https://e.example/a|bc"));

  // Blank names add nothing; a blank name is no reason to touch the file.
  const QByteArray before = List_File();
  // The template below is long enough and well formed, so the blank name alone is what stops the
  // entry. It is dropped without a message, unlike a bad address.
  d.Text7->setText(QStringLiteral("   "));
  d.Text6->setPlainText(QStringLiteral("https://f.example/long enough"));
  d.Command15[0]->click();
  EXPECT_EQ(List_File(), before);
  EXPECT_TRUE(Messages().empty());
}

// Only web addresses are stored: the opener hands them to the desktop.
TEST_F(OptionsTest, InternetRefusesTemplatesThatAreNotWebAddresses) {
  Write_List_File(kThree);
  options& d = Open();
  const QByteArray before = List_File();
  // Covers a local file, a bare path, a script, a mail address, a web scheme with an empty host,
  // and an ftp address behind a datum tag. The last shows that the tag is skipped before the
  // scheme is judged.
  for (const char* t : {"file:///etc/passwd", "/usr/bin/xterm -e sh", "javascript:alert(1)x",
                        "<D=217>ftp://x.example/", "https:///nohost/path", "mailto:a@example.org"}) {
    SCOPED_TRACE(t);
    d.Text7->setText(QStringLiteral("Bad"));
    d.Text6->setPlainText(QLatin1String(t));
    d.Command15[0]->click();
    // One message 7 is expected in every pass, so this relies on Messages() giving what came since
    // the previous call.
    EXPECT_EQ(Messages(), std::vector<int>{7});
    EXPECT_EQ(List_File(), before);
  }
  // Change is held to the same rule.
  d.List2->setCurrentRow(0);
  // Choosing the row fills both fields from the stored source; the texts set from here on replace
  // them before Change is pressed.
  d.Text7->setText(QStringLiteral("Alpha"));
  d.Text6->setPlainText(QStringLiteral("file:///home"));
  d.Command15[1]->click();
  EXPECT_EQ(Messages(), std::vector<int>{7});
  EXPECT_EQ(List_File(), before);
  // Leading datum and correction tags are allowed before the address.
  d.Text6->setPlainText(QStringLiteral("<D=220><H=-4>HTTPS://a.example/new"));
  // The scheme is accepted in capitals and the whole template, tags included, is stored as typed
  // under the same id.
  d.Command15[1]->click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(List_File().contains("1|Alpha|<D=220><H=-4>HTTPS://a.example/new\r\n"));
  EXPECT_TRUE(Is_Safe_Internet_Template(QStringLiteral("http://maps.example/?ll=<Y=D1>,<X=D1>")));
  // A control character anywhere makes the template unfit, even after a valid host.
  EXPECT_FALSE(Is_Safe_Internet_Template(QStringLiteral("http://a.example/\x01")));
}

TEST_F(OptionsTest, InternetNextIdAfterConsecutiveOnes) {
  QByteArray text = "[INTERNET]\r\n";
  // Ids 1 to 3 leave no gap, so the search for a free id has to run past the last one and give 4.
  for (int i = 1; i <= 3; ++i) text += QByteArray::number(i) + "|S" + QByteArray::number(i) + "|http://s.example/\r\n";
  Write_List_File(text);
  options& d = Open();
  d.Text7->setText(QStringLiteral("New"));
  d.Text6->setPlainText(QStringLiteral("http://new.example/"));
  d.Command15[0]->click();
  EXPECT_TRUE(List_File().contains("4|New|http://new.example/\r\n"));
}

TEST_F(OptionsTest, InternetRemoveSelectsTheRowBefore) {
  Write_List_File(kThree);
  options& d = Open();
  // With row 0 removed there is no row before it, so the new first row is chosen and
  // InternetMapSource moves to its id, 2.
  d.List2->setCurrentRow(0);
  d.Command16->click();
  EXPECT_EQ(Names(d.List2), (QStringList{QStringLiteral("Beta"), QStringLiteral("Delta")}));
  EXPECT_EQ(d.List2->currentRow(), 0);
  EXPECT_EQ(InternetMapSource, 2);
  // Here the last of two rows goes and the choice falls back to row 0; removing that one too
  // leaves an empty list with no current row.
  d.List2->setCurrentRow(1);
  d.Command16->click();
  EXPECT_EQ(d.List2->currentRow(), 0);
  d.Command16->click();
  EXPECT_EQ(d.List2->count(), 0);
  EXPECT_EQ(d.List2->currentRow(), -1);
  EXPECT_TRUE(List_File().contains("3|broken line"));  // left as it is
  // With row -1 neither Remove nor Change may reach for an entry; the two clicks pass if nothing
  // fails.
  d.Command16->click();                                 // nothing chosen: nothing happens
  d.Command15[1]->click();
}

TEST_F(OptionsTest, InternetTokens) {
  options& d = Open();
  d.TabStrip1->setCurrentIndex(8);
  // A datum tag in small letters is already there. Picking 220 and then 90 must leave a single
  // tag, so a datum replaces the former one whatever its case.
  d.Text6->setPlainText(QStringLiteral("<d=5>http://x.example/?a=1"));
  Pick(d.Combo13, d.Combo13->findData(220));
  Pick(d.Combo13, d.Combo13->findData(90));
  EXPECT_EQ(d.Text6->toPlainText(), QStringLiteral("<D=90>http://x.example/?a=1"));

  // With the caret at the very start a token goes to the end.
  QTextCursor c = d.Text6->textCursor();
  // textCursor() returns a copy, so moving it changes nothing in the field until setTextCursor
  // hands it back.
  c.setPosition(0);
  d.Text6->setTextCursor(c);
  Pick(d.Combo14, 4);  // .mmmmm of the latitude
  EXPECT_EQ(d.Text6->toPlainText(), QStringLiteral("<D=90>http://x.example/?a=1<Y=M2>"));
  EXPECT_EQ(d.Text6->textCursor().position(), d.Text6->toPlainText().size());
  // Elsewhere at the caret, which moves past the token.
  c.setPosition(6);
  // Position 6 is just behind "<D=90>", which has six characters. The six of "<X=D1>" then put the
  // caret at 12.
  d.Text6->setTextCursor(c);
  // This button switches the coordinate tokens from latitude to longitude, so the same list now
  // writes X instead of Y.
  d.Option4[1]->click();
  Pick(d.Combo14, 0);
  EXPECT_EQ(d.Text6->toPlainText(), QStringLiteral("<D=90><X=D1>http://x.example/?a=1<Y=M2>"));
  EXPECT_EQ(d.Text6->textCursor().position(), 12);

  // Grid tokens carry the library's code of the grid; the grid in force stays.
  const std::int16_t grid = CurrentGrid;
  // The buttons of this group set the letter of the grid token: index 2 writes Y and index 0
  // writes Z. The caret goes from 12 to 19, as "<Y=BNG>" has seven characters.
  d.Option5[2]->click();
  Pick(d.Combo15, d.Combo15->findData(5));
  EXPECT_TRUE(d.Text6->toPlainText().contains(QStringLiteral("<X=D1><Y=BNG>http")));
  EXPECT_EQ(d.Text6->textCursor().position(), 19);
  d.Option5[0]->click();
  Pick(d.Combo15, d.Combo15->findData(14));
  EXPECT_TRUE(d.Text6->toPlainText().contains(QStringLiteral("<Y=BNG><Z=RDG>http")));
  // The code of a grid is obtained for the token without leaving that grid selected for the rest
  // of the program.
  EXPECT_EQ(CurrentGrid, grid);

  d.Command17->click();
  // The address start goes in front of everything, even the datum tag, and does not follow the
  // caret.
  EXPECT_TRUE(d.Text6->toPlainText().startsWith(QStringLiteral("http://www.<D=90>")));
}

TEST_F(OptionsTest, InternetCorrections) {
  struct Case {
    bool imperial;
    const char* typed;
    int button;
    const char* expected;
  };
  // Corrections are stored in whole metres: -3.5 gives -4, and 10 yards are 9.144 m and give 9.
  // Zero and a text without a number add no tag, while "12x" counts as its leading 12. Button 0
  // writes H and button 1 writes V.
  for (const Case c : {Case{false, "-3.5", 0, "<H=-4>t"}, Case{true, "10", 1, "<V=9>t"},
                       Case{false, "0", 0, "t"}, Case{false, "abc", 1, "t"}, Case{false, "12x", 1, "<V=12>t"}}) {
    SCOPED_TRACE(c.typed);
    // Set before the dialog opens, since the frame title with the unit is checked right after
    // opening.
    ImperialUnits = c.imperial ? -1 : 0;
    options& d = Open();
    EXPECT_EQ(d.ErrorFrame->title(), c.imperial ? QStringLiteral("Error - yd") : QStringLiteral("Error - m"));
    d.Text6->setPlainText(QStringLiteral("t"));
    d.TextError->setText(QLatin1String(c.typed));
    d.btError[size_t(c.button)]->click();
    EXPECT_EQ(d.Text6->toPlainText(), QLatin1String(c.expected));
  }
  // A second correction replaces the first of its letter only.
  ImperialUnits = 0;
  options& d = Open();
  d.Text6->setPlainText(QStringLiteral("<h=1><V=2>t"));
  d.TextError->setText(QStringLiteral("7"));
  d.btError[0]->click();
  // The tag to replace is found whatever its case: "<h=1>" becomes "<H=7>", and "<V=2>" is left
  // alone.
  EXPECT_EQ(d.Text6->toPlainText(), QStringLiteral("<H=7><V=2>t"));
  EXPECT_EQ(d.TextError->maxLength(), 5);
}

TEST(InternetSources, FilledAddressesOpenOnlyOnTheWeb) {
  // The minus signs, the comma and the percent escape of a filled-in address must pass; the
  // refused list below adds a blank inside the host name to the wrong schemes and the empty host.
  EXPECT_TRUE(Is_Safe_Internet_Url(QStringLiteral("https://maps.example/?ll=-23.5,-46.6")));
  EXPECT_TRUE(Is_Safe_Internet_Url(QStringLiteral("HTTP://maps.example/a%7Cb")));
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "http:///x", "ftp://x.example/",
                          "/usr/bin/xterm", "http://exa mple.com/"})
    EXPECT_FALSE(Is_Safe_Internet_Url(QLatin1String(bad))) << bad;
}

TEST_F(OptionsTest, TrackerServerSettings) {
  const auto setting = [](const char* key) {
    return GetSetting(QStringLiteral("Quillorant"), QStringLiteral("Tracker"), QString::fromLatin1(key), QStringLiteral("unset"));
  };
  // Starting values for the first case. The settings carry over from case to case, so each Open()
  // must show what the case before left behind.
  SaveSetting(QStringLiteral("Quillorant"), QStringLiteral("Tracker"), QStringLiteral("PortMapping"), QStringLiteral("1"));
  SaveSetting(QStringLiteral("Quillorant"), QStringLiteral("Tracker"), QStringLiteral("AddressService"),
              QStringLiteral("https://ip.example"));
  const struct {
    const char* typed;
    bool mapping;
    bool taken;
  } cases[] = {
      {"ftp://ip.example", false, false},
      {"file:///etc/passwd", false, false},
      {"ip.example", false, false},
      {"https://", false, false},
      {" http://203.0.113.9:8080 ", false, true},
      {"", true, true},
      {"HTTPS://ip.example/base", true, true},
  };
  // The four refused texts come first and leave the starting address in place. The later ones show
  // that outer blanks are trimmed, that an empty address is a valid choice, and that the scheme
  // may be in capitals.
  for (const auto& c : cases) {
    options& d = Open();
    EXPECT_TRUE(d.CheckPortMapping->isChecked() == (setting("PortMapping") == "1")) << c.typed;
    EXPECT_EQ(d.TextAddressService->text(), setting("AddressService")) << c.typed;
    const QString before = setting("AddressService");
    d.CheckPortMapping->setChecked(c.mapping);
    d.TextAddressService->setText(QString::fromLatin1(c.typed));
    // Forgets earlier messages, so that the count below belongs to this press of the button.
    dialogs.Clear();
    d.Command1_Click();
    // A refused address does not accept the dialog, and the stored address keeps its former value.
    EXPECT_EQ(d.result() == QDialog::Accepted, c.taken) << c.typed;
    if (c.taken) {
      EXPECT_EQ(setting("AddressService"), QString::fromLatin1(c.typed).trimmed()) << c.typed;
      EXPECT_EQ(setting("PortMapping"), c.mapping ? "1" : "0") << c.typed;
    } else {
      EXPECT_EQ(setting("AddressService"), before) << c.typed;
      // An assertion that stops the test, because the next line reads element 0.
      ASSERT_EQ(dialogs.shown().size(), 1u) << c.typed;
      EXPECT_TRUE(dialogs.shown()[0].message.text.contains("http:// or https://"));
    }
  }
}
