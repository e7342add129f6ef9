// The report window on the shared report text, shown offscreen.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#include "table/install.h"
#include "lang/texts.h"
#include "core/report_text.h"
#include "table/report_window.h"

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
  EXPECT_EQ(w->Text1->toPlainText(), "*** second ***\n\n*** first ***\n");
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
