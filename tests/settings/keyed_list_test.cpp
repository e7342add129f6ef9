/*
 * Checks the list file of numbered entries "id|text" under bracketed section headers, through its
 * set, remove and read functions. Each test gets its own folder, writes raw bytes with put, calls
 * a function and compares the bytes of the file, so line ends and blank lines count too. The
 * section name is passed as a variable because the functions turn it into its header form.
 */
#include "settings/keyed_list.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class KeyedList : public ::testing::Test {
 protected:
  // Keyed_List_Path() follows this variable, so it has to be set before a test touches the file;
  // TearDown removes it for the tests that follow.
  void SetUp() override { qputenv("QLR_HOME", dir.path().toUtf8()); }
  void TearDown() override { qunsetenv("QLR_HOME"); }
  QByteArray contents() {
    QFile f(Keyed_List_Path());
    // A marker text tells an absent file from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  void put(const QByteArray& bytes) {
    QFile f(Keyed_List_Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QTemporaryDir dir;
};

TEST_F(KeyedList, SetCreatesTheFileAndGivesTheHeaderForm) {
  QString section = "internet";
  Set_List_Entry(section, 3, "abc");
  EXPECT_EQ(section, "[INTERNET]");
  EXPECT_EQ(contents(), "[INTERNET]\r\n3|abc\r\n");
}

TEST_F(KeyedList, SetReplacesInPlaceInsertsAtSectionEndAndDropsEmptyLines) {
  put("[A]\r\n10|x\r\n1|y\r\n\r\n[B]\r\n5|z\r\n");
  QString a = "A", b = "b";
  Set_List_Entry(a, 1, "new");
  EXPECT_EQ(a, "[A]");
  EXPECT_EQ(contents(), "[A]\r\n10|x\r\n1|new\r\n[B]\r\n5|z\r\n");
  a = "a";
  Set_List_Entry(a, 2, "two");
  EXPECT_EQ(contents(), "[A]\r\n10|x\r\n1|new\r\n2|two\r\n[B]\r\n5|z\r\n");
  // Negative ids are valid, and an entry keeps its place of insertion rather than being sorted.
  Set_List_Entry(b, -4, "neg");
  EXPECT_EQ(contents(), "[A]\r\n10|x\r\n1|new\r\n2|two\r\n[B]\r\n5|z\r\n-4|neg\r\n");
  QString c = "C";
  Set_List_Entry(c, 1, "p|q");
  EXPECT_TRUE(contents().endsWith("[C]\r\n1|p|q\r\n"));
}

TEST_F(KeyedList, TextsCannotAddLinesOrSections) {
  QString s = "net";
  // Each line-break character becomes one blank, hence two blanks per break. The bracket text
  // stays inside entry 1 and starts no section.
  Set_List_Entry(s, 1, "a\r\n[EVIL]\r\n2|b");
  EXPECT_EQ(contents(), "[NET]\r\n1|a  [EVIL]  2|b\r\n");
  // A section name with a bracket and line breaks is refused whole, leaving the file unchanged.
  QString bad = "x]\r\n[y";
  Set_List_Entry(bad, 1, "z");
  EXPECT_EQ(contents(), "[NET]\r\n1|a  [EVIL]  2|b\r\n");
}

TEST_F(KeyedList, RemoveTouchesOnlyAnExistingEntry) {
  // The blank line and the missing last line end would both change in a rewrite, so equal bytes
  // prove there was none.
  const QByteArray original = "[A]\r\n\r\n1|a\r\n2|b\r\n[B]";
  put(original);
  QString a = "a", b = "B";
  Remove_List_Entry(a, 7);
  EXPECT_EQ(contents(), original);  // not rewritten
  Remove_List_Entry(b, 1);
  EXPECT_EQ(contents(), original);
  a = "A";
  Remove_List_Entry(a, 1);
  EXPECT_EQ(contents(), "[A]\r\n2|b\r\n[B]\r\n");
  QString missing = "none";
  Remove_List_Entry(missing, 1);
}

TEST_F(KeyedList, ReadStopsAtTheFirstBracket) {
  put("[X]\r\n1|a\r\n2|b\r\n[Y]\r\n3|c[d\r\n4|e\r\n");
  QString x = "x", y = "y", z = "z";
  QStringList entries{"kept"};
  // A section that is not found leaves the caller's list untouched; one that is found replaces it.
  EXPECT_EQ(Read_List_Section(z, entries), 0);
  EXPECT_EQ(entries, QStringList{"kept"});
  EXPECT_EQ(Read_List_Section(x, entries), 2);
  EXPECT_EQ(entries, (QStringList{"1|a", "2|b"}));
  // A "[" inside an entry does not end the section.
  EXPECT_EQ(Read_List_Section(y, entries), 2);
  EXPECT_EQ(entries, (QStringList{"3|c[d", "4|e"}));
  QFile::remove(Keyed_List_Path());
  EXPECT_EQ(Read_List_Section(x, entries), 0);
  EXPECT_FALSE(QFile::exists(Keyed_List_Path()));
}

}  // namespace
