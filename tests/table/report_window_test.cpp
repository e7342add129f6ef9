// The report window on the shared report text, shown offscreen.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <vector>

#include "table/install.h"
#include "lang/texts.h"
#include "core/report_text.h"
#include "table/report_window.h"
#include "support/wait_until.h"

namespace {

class ReportWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Load_English_Texts();
    ReportText.clear();
  }
  void TearDown() override {
    if (ReportWindow* w = Open_Report_Window()) delete w;
    ReportText.clear();
  }
};

TEST_F(ReportWindowTest, CaptionsAndCaretAtTheEndOfTheFirstLine) {
  struct Case {
    const char* text;
    int block;  // the caret's line, -1 = at the very start
  };
  const Case cases[] = {
      {"", -1},
      {"no line end", -1},
      {"*** Difference of Altitudes ***\r\nMaximum altitude = 2.000 m\r\n\r\nolder\r\n", 0},
      {"\r\nafter an empty first line", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ReportText = QString::fromLatin1(c.text);
    ReportWindow w(nullptr);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Report Window");
    EXPECT_EQ(w.Command2->text(), "Copy to ClipBoard");
    EXPECT_EQ(w.Command3->text(), "Clear");
    EXPECT_EQ(w.Command1->text(), "Exit");
    const QTextCursor cur = w.Text1->textCursor();
    if (c.block < 0) {
      EXPECT_EQ(cur.position(), 0);
    } else {
      EXPECT_EQ(cur.blockNumber(), c.block);
      EXPECT_TRUE(cur.atBlockEnd());
    }
    // Showing is no edit: the text keeps its CR LF line ends.
    EXPECT_EQ(ReportText, QString::fromLatin1(c.text));
  }
}

TEST_F(ReportWindowTest, TypedTextJoinsTheReportAndStaysUnderTheNextBlock) {
  ReportText = "*** A ***\r\nx = 1\r\n\r\n";
  {
    ReportWindow w(nullptr);
    w.show();
    w.Text1->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.Text1, "my note");
    QTest::keyClick(w.Text1, Qt::Key_Return);
    EXPECT_EQ(ReportText, "*** A ***\r\nx = 1\r\n\r\nmy note\r\n");
    QTest::keyClick(&w, Qt::Key_Escape);  // Esc is Exit
    EXPECT_FALSE(w.isVisible());
  }
  // Exit keeps the text; the next report goes in front of it.
  ReportText = "*** B ***\r\ny = 2\r\n\r\n" + ReportText;
  ReportWindow w(nullptr);
  EXPECT_TRUE(w.Text1->toPlainText().endsWith("my note\n"));
  EXPECT_TRUE(w.Text1->toPlainText().startsWith("*** B ***\n"));
}

TEST_F(ReportWindowTest, CopyAndClear) {
  QClipboard* clip = QApplication::clipboard();
  ReportText = "*** A ***\r\nx = 1\r\n";
  ReportWindow w(nullptr);
  w.show();
  clip->setText("before");
  w.Command2->click();
  EXPECT_EQ(clip->text(), "*** A ***\r\nx = 1\r\n");
  w.Command3->click();
  EXPECT_TRUE(ReportText.isEmpty());
  EXPECT_TRUE(w.Text1->toPlainText().isEmpty());
  // Copy with an empty box leaves the clipboard empty.
  clip->setText("before");
  w.Command2->click();
  EXPECT_TRUE(clip->text().isEmpty());
  w.Command1->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(ReportText.isEmpty());
}

TEST_F(ReportWindowTest, ModelessWindowIsRefreshedWhenShownAgain) {
  ReportText = "*** first ***\r\n";
  Show_relatorio(Show::Modeless);
  ReportWindow* w = Open_Report_Window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  ReportText = "*** second ***\r\n\r\n" + ReportText;
  Show_relatorio(Show::Modeless);
  EXPECT_EQ(Open_Report_Window(), w);
  // At the next turn of the event loop.
  Wait_Until([&] { return w->Text1->toPlainText() == "*** second ***\n\n*** first ***\n"; });
}

}  // namespace

namespace {

// The three buttons show their captions whole, side by side under the text box and inside
// the window, in the English texts and in a larger font alike.
TEST_F(ReportWindowTest, ButtonsShowWholeUnderTheText) {
  for (const double points : {0.0, 14.0}) {
    SCOPED_TRACE(points);
    ReportWindow w(nullptr);
    if (points > 0) {
      QFont big = w.font();
      big.setPointSizeF(points);
      w.setFont(big);
    }
    w.show();
    QApplication::processEvents();
    const QPushButton* buttons[] = {w.Command2, w.Command3, w.Command1};
    for (const QPushButton* b : buttons) {
      EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
      EXPECT_GE(b->height(), b->sizeHint().height()) << b->text().toStdString();
      EXPECT_TRUE(w.rect().contains(b->geometry())) << b->text().toStdString();
      EXPECT_GT(b->geometry().top(), w.Text1->geometry().bottom()) << b->text().toStdString();
    }
    EXPECT_LT(w.Command2->geometry().right(), w.Command3->geometry().left());
    EXPECT_LT(w.Command3->geometry().right(), w.Command1->geometry().left());
    EXPECT_TRUE(w.rect().contains(w.Text1->geometry()));
  }
}

}  // namespace

namespace {

QString boxOf(const QString& report) {
  QString t = report;
  return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// What a box given the whole of ReportText at once shows.
QString wholeBox() {
  QPlainTextEdit box;
  box.setPlainText(boxOf(ReportText));
  return box.toPlainText();
}

// The characters a window's box was given, counted from its document's own changes.
struct Given {
  explicit Given(ReportWindow* w) {
    QObject::connect(w->Text1->document(), &QTextDocument::contentsChange, w,
                     [this](int, int removed, int added) {
                       this->removed += removed;
                       this->added += added;
                     });
  }
  qsizetype added = 0, removed = 0;
};

// A unit's blocks go in at the top of the open window once a turn of the event loop, as
// they stand, without the window being given the whole text again.
TEST_F(ReportWindowTest, UnitBlocksReachTheOpenWindowAtTheTop) {
  ReportText = "*** older ***\r\nx = 1\r\n\r\n";
  Show_relatorio(Show::Modeless);
  ReportWindow* w = Open_Report_Window();
  ASSERT_NE(w, nullptr);
  Given given(w);
  const std::vector<std::vector<QString>> turns = {
      {"*** Message from Tracker ***\r\nTruck - 1/2/24 10:00\r\nLoad\r\ndelivered\r\n\r\n"},
      {"*** A ***\r\na\r\n\r\n", "*** B ***\r\nb\r\n\r\n", "*** C ***\r\nc\r\n\r\n"},
      // Lone line ends stay as they are in the text; the box breaks the line there too.
      {"*** lone ***\rCR and\nLF\r\n\r\n"},
  };
  for (const auto& blocks : turns) {
    const QString before = w->Text1->toPlainText();
    qsizetype length = 0;
    for (const QString& b : blocks) {
      Put_Report_Block(b);
      Show_relatorio(Show::Modeless);
      length += boxOf(b).size();
    }
    EXPECT_EQ(w->Text1->toPlainText(), before) << "not before the turn ends";
    const qsizetype added = given.added;
    Wait_Until([&] { return given.added > added; });
    EXPECT_EQ(given.added - added, length);
    EXPECT_EQ(w->Text1->toPlainText(), wholeBox());
    EXPECT_TRUE(w->Text1->textCursor().atBlockEnd());
    EXPECT_EQ(w->Text1->textCursor().blockNumber(), 0);
  }
  EXPECT_EQ(given.removed, 0);
  EXPECT_TRUE(ReportText.startsWith("*** lone ***\r"));
  EXPECT_TRUE(ReportText.endsWith("*** C ***\r\nc\r\n\r\n*** B ***\r\nb\r\n\r\n*** A ***\r\na\r\n\r\n"
                                  "*** Message from Tracker ***\r\nTruck - 1/2/24 10:00\r\nLoad\r\ndelivered\r\n\r\n"
                                  "*** older ***\r\nx = 1\r\n\r\n"));
}

// Far more blocks than the text keeps: the oldest whole blocks leave the bottom, the text and
// the box stay bounded and alike, and the box is given each block once.
TEST_F(ReportWindowTest, TheTextKeptIsBoundedTheOldestBlocksGoing) {
  Show_relatorio(Show::Modeless);
  ReportWindow* w = Open_Report_Window();
  ASSERT_NE(w, nullptr);
  Given given(w);
  auto block = [](int n) {
    return QStringLiteral("*** Message from Tracker ***\r\nV%1 - 1/2/24 10:00\r\n%2\r\n\r\n").arg(n).arg(QString(40 + n % 50, u'm'));
  };
  qsizetype length = 0;
  int n = 0;
  const qsizetype twice = 2 * ReportTextLimit;
  while (length < twice) {
    for (int k = 0; k < 300; ++k, ++n) {
      Put_Report_Block(block(n));
      Show_relatorio(Show::Modeless);
      length += boxOf(block(n)).size();
      ASSERT_LE(ReportText.size(), ReportTextLimit);
    }
    QApplication::processEvents();
  }
  Wait_Until([&] { return w->Text1->toPlainText().size() == boxOf(ReportText).size(); });
  EXPECT_EQ(w->Text1->toPlainText(), wholeBox());
  EXPECT_GT(ReportText.size(), ReportTextLimit - 200);
  EXPECT_TRUE(ReportText.startsWith(block(n - 1)));
  EXPECT_TRUE(ReportText.endsWith("m\r\n\r\n"));
  const qsizetype oldest = ReportText.lastIndexOf("*** Message");
  EXPECT_TRUE(ReportText.mid(oldest).startsWith("*** Message from Tracker ***\r\nV"));
  EXPECT_FALSE(ReportText.contains("\r\nV0 - "));
  EXPECT_EQ(given.added, length);
  EXPECT_EQ(given.added - given.removed, w->Text1->toPlainText().size());
}

// Text typed while a unit's block waits for the turn's end stays under it; a second window
// open (the modal one of a command) gets the block too, and the user's text after it.
TEST_F(ReportWindowTest, TypedTextAndASecondWindowKeepEveryBlock) {
  ReportText = "old\r\n";
  ReportWindow modal(nullptr);
  modal.show();
  Show_relatorio(Show::Modeless);
  ReportWindow* w = Open_Report_Window();
  ASSERT_NE(w, nullptr);
  Put_Report_Block("*** A ***\r\na\r\n\r\n");
  Show_relatorio(Show::Modeless);
  w->Text1->moveCursor(QTextCursor::End);
  QTest::keyClicks(w->Text1, "note");
  EXPECT_EQ(ReportText, "*** A ***\r\na\r\n\r\nold\r\nnote");
  Wait_Until([&] { return w->Text1->toPlainText() == "*** A ***\na\n\nold\nnote"; });
  Wait_Until([&] { return modal.Text1->toPlainText() == "*** A ***\na\n\nold\nnote"; });
  Put_Report_Block("*** B ***\r\n\r\n");
  Show_relatorio(Show::Modeless);
  Wait_Until([&] { return modal.Text1->toPlainText() == "*** B ***\n\n*** A ***\na\n\nold\nnote"; });
  EXPECT_EQ(w->Text1->toPlainText(), modal.Text1->toPlainText());
  // Clear in one window clears the other.
  modal.Command3->click();
  EXPECT_TRUE(ReportText.isEmpty());
  Wait_Until([&] { return w->Text1->toPlainText().isEmpty(); });
}

}  // namespace
