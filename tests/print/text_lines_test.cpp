// The text-line printer on a real PDF: zones, columns, page breaks and jobs.

#include <QFile>
#include <QPainter>

#include "fixture.h"
#include "platform/printer/printer.h"

using printer::Printer;

TEST_F(PrintTest, TabsMoveToZonesAndColumns) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  auto& p = Printer();
  p.SetOrientation(printer::kLandscape);
  p.SetFont(QString(), 9);
  const double zone = 14 * p.ColumnWidth();
  ASSERT_TRUE(p.PrintPart(QStringLiteral("\tA")));
  EXPECT_GT(p.CurrentX, zone);  // the text starts at the second zone
  ASSERT_TRUE(p.PrintPart(QStringLiteral("\t")));
  EXPECT_NEAR(p.CurrentX, 2 * zone, 1e-6);
  ASSERT_TRUE(p.Tab(160));
  EXPECT_NEAR(p.CurrentX, 159 * p.ColumnWidth(), 1e-6);
  ASSERT_TRUE(p.Print(QStringLiteral("END")));
  EXPECT_EQ(p.CurrentX, 0);
  const double y = p.CurrentY;
  // From beyond the column, Tab goes to that column of the next line.
  ASSERT_TRUE(p.PrintPart(QStringLiteral("XXXXXXXXXXXXXXXXXXXX")));
  ASSERT_TRUE(p.Tab(5));
  EXPECT_NEAR(p.CurrentY, y + p.LineHeight(), 1e-6);
  EXPECT_NEAR(p.CurrentX, 4 * p.ColumnWidth(), 1e-6);
  ASSERT_TRUE(p.Print(QStringLiteral("Z")));
  ASSERT_TRUE(p.EndDoc());
  const QString text = Pdf_Text(pdf());
  const QStringList first = Lines_With(text, QStringLiteral("END"));
  ASSERT_EQ(first.size(), 1);
  EXPECT_TRUE(first[0].contains(QRegularExpression(QStringLiteral("A\\s{8,}END")))) << text.toStdString();
}

TEST_F(PrintTest, LinesRunOnToNewPagesAndALastNewPageAddsNone) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  auto& p = Printer();
  p.SetFont(QString(), 9);
  const int perPage = int(p.Height() / p.LineHeight());
  ASSERT_GT(perPage, 20);
  for (int i = 1; i <= perPage + 5; ++i) ASSERT_TRUE(p.Print(QStringLiteral("line %1").arg(i)));
  p.NewTextPage();
  ASSERT_TRUE(p.EndDoc());
  EXPECT_EQ(Pdf_Pages(pdf()), 2);
  const QString text = Pdf_Text(pdf());
  const qsizetype at = text.indexOf(QStringLiteral("line %1\n").arg(perPage + 1));
  ASSERT_GT(at, 0);
  EXPECT_TRUE(text.left(at).contains(u'\f'));  // the page break comes before the line that does not fit
  EXPECT_FALSE(text.left(text.indexOf(QStringLiteral("line %1\n").arg(perPage))).contains(u'\f'));
}

TEST_F(PrintTest, NewPageBetweenTextsBreaksOnce) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  auto& p = Printer();
  p.NewTextPage();  // nothing printed yet: no empty first page
  ASSERT_TRUE(p.Print(QStringLiteral("one")));
  p.NewTextPage();
  p.NewTextPage();
  ASSERT_TRUE(p.Print(QStringLiteral("two")));
  ASSERT_TRUE(p.EndDoc());
  EXPECT_EQ(Pdf_Pages(pdf()), 2);
}

TEST_F(PrintTest, DiscardedAndFailedJobsLeaveTheOldFile) {
  {
    QFile f(pdf());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  auto& p = Printer();
  ASSERT_TRUE(p.Print(QStringLiteral("thrown away")));
  p.KillDoc();
  QFile f(pdf());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("old"));
  f.close();

  // A folder in the place of the file: the job cannot start and says why.
  p.SetOutputFile(dir.path());
  EXPECT_FALSE(p.Print(QStringLiteral("x")));
  EXPECT_FALSE(p.LastError().isEmpty());
  EXPECT_FALSE(p.InJob());
}

TEST_F(PrintTest, AJobWithNothingDrawnWritesNoFile) {
  auto& p = Printer();
  ASSERT_TRUE(p.BeginJob());
  ASSERT_TRUE(p.EndDoc());
  EXPECT_FALSE(QFile::exists(pdf()));
}
