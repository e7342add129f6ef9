// The lines of a text file's bytes: every kind of line end, the last line without one,
// and the line length limit.

#include "formats/common/text_lines.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList all(const textfile::Lines& lines) {
  QStringList out;
  for (const QString& l : lines) out << l;
  return out;
}

TEST(TextLines, EndsOfEveryKind) {
  struct Case {
    QByteArray bytes;
    QStringList lines;
  };
  // A CR directly before an LF is one end with it, other pairs are two: "\r\r\n\n" splits as CR,
  // CRLF, LF into three empty lines.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc\r\n", {"a", "b", "c"}},
      {"\r\n\r\n", {"", ""}},
      {"\r\r\n\n", {"", "", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {"\xe1gua\r\n", {QString::fromUtf8("\xc3\xa1gua")}},  // ANSI
  };
  for (const Case& c : cases) {
    textfile::Lines lines;
    ASSERT_TRUE(lines.Split(c.bytes, 100)) << c.bytes.toStdString();
    EXPECT_EQ(all(lines), c.lines) << c.bytes.toStdString();
    // Must stop here on a mismatch, since the loop below indexes c.lines by the count in lines.
    ASSERT_EQ(lines.size(), size_t(c.lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines.Length(i), c.lines[qsizetype(i)].size()) << c.bytes.toStdString();
    // The index one past the last line is allowed and gives an empty text.
    EXPECT_TRUE(lines[lines.size()].isEmpty());
  }
}

TEST(TextLines, ALineOverTheLimitRefusesTheWhole) {
  textfile::Lines lines;
  // Exactly 5 characters pass; the line end is not counted.
  ASSERT_TRUE(lines.Split("12345\r\n1234", 5));
  EXPECT_EQ(lines.size(), 2u);
  for (const QByteArray& bytes : {QByteArray("123456\r\nok"), QByteArray("ok\r\n123456"), QByteArray("ok\n123456\r\n")}) {
    EXPECT_FALSE(lines.Split(bytes, 5)) << bytes.toStdString();
    // The object still held two lines from the split above, so a refusal also drops earlier
    // content.
    EXPECT_TRUE(lines.empty());
  }
}

}  // namespace
