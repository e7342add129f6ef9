#include "platform/ansi.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Every byte through our table agrees with iconv's CP1252 (the five unassigned bytes,
// which iconv refuses, map to the C1 control of the same number as Windows does).
TEST(Ansi, AllBytesAgreeWithIconv) {
  const QString iconv = QStandardPaths::findExecutable("iconv");
  if (iconv.isEmpty()) GTEST_SKIP() << "iconv not installed";
  for (int b = 0; b < 256; ++b) {
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) {
      EXPECT_EQ(ansi::toUnicode(std::uint8_t(b)).unicode(), b);
      continue;
    }
    QProcess p;
    p.start(iconv, {"-f", "CP1252", "-t", "UTF-16LE"});
    p.write(QByteArray(1, char(b)));
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(-1));
    const QByteArray out = p.readAllStandardOutput();
    ASSERT_EQ(out.size(), 2) << "byte " << b;
    const char16_t expected = char16_t(uchar(out[0]) | (uchar(out[1]) << 8));
    EXPECT_EQ(ansi::toUnicode(std::uint8_t(b)).unicode(), expected) << "byte " << b;
  }
}

TEST(Ansi, RoundTripAndDefaultCharacter) {
  for (int b = 0; b < 256; ++b) EXPECT_EQ(ansi::fromUnicode(ansi::toUnicode(std::uint8_t(b))), b);
  EXPECT_EQ(ansi::fromUnicode(QString::fromUtf8("S\u00e3o \u20ac \u4e2d")), QByteArray("S\xe3o \x80 ?"));
  EXPECT_EQ(ansi::toUnicode(std::string_view("16\xf8N")), QString::fromUtf8("16\u00f8N"));
}
