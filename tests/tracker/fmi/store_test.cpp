// The six store files on disk: texts that would break the tags read back whole, files of
// the old unescaped form still read, the tag order, the newest rows kept, xmllint's view.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "fixture.h"
#include "tracker/fmi/fmi_store.h"

namespace {

class Store : public FmiTest {};

// The position is filled in for each list, so a test can also see which files leave it out. The
// blank before 10.5 has to survive the reading.
fmi::Record row(const QString& text, GpsSeconds time, const QString& eta = {}) {
  fmi::Record r;
  r.eta = eta;
  r.icon = 11;
  r.id = QStringLiteral("70215");
  r.msgid = QStringLiteral("0000ABCD");
  r.bold = 1;
  r.time = time;
  r.text = text;
  r.latitude = QStringLiteral(" 10.5");
  r.longitude = QStringLiteral("-45.25");
  return r;
}

// The marker text keeps a file that cannot be opened apart from an empty one.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST_F(Store, TextsThatWouldBreakTheTagsReadBackWhole) {
  const QStringList texts = {QStringLiteral("two\r\nlines"), QStringLiteral("a<b>c"), QStringLiteral("fish & chips &amp;"),
                             QStringLiteral("</text>"), QStringLiteral("</message><message><icon>3</icon>"),
                             QString::fromUtf8("smile \xF0\x9F\x98\x80 \xE2\x82\xAC \xC5\x8B")};
  // The two layouts: list 0 has neither eta nor position in its file, list 3 has both.
  for (int list : {0, 3}) {
    std::vector<fmi::Record> rows;
    for (int i = 0; i < texts.size(); ++i) rows.push_back(row(texts[i], 100 + i, list == 3 ? QStringLiteral("1.00km") : QString()));
    ASSERT_TRUE(fmi::Write_File(list, rows));
    const std::vector<fmi::Record> back = fmi::Read_FMI_File(list);
    ASSERT_EQ(back.size(), rows.size()) << list;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(back[i].text, rows[i].text) << i;
      EXPECT_EQ(back[i].eta, rows[i].eta);
      EXPECT_EQ(back[i].icon, 11);
      EXPECT_EQ(back[i].time, rows[i].time);
      EXPECT_EQ(back[i].bold, 1);
      // The rows of list 0 carried a latitude too, but its file does not hold one, so it reads
      // back empty.
      EXPECT_EQ(back[i].latitude, list == 3 ? rows[i].latitude : QString());
    }
  }
  // Each record has its own lines: the euro sign is the code page's 0x80, the rest references.
  const QByteArray bytes = fileBytes(fmi::Store_Path(0));
  // Six texts, six records: the tags inside the fifth text must be escaped, or the count would be
  // seven.
  EXPECT_EQ(bytes.count("<message>"), texts.size());
  // The emoji is U+1F600, decimal 128512, and the last letter U+014B, decimal 331. Neither is in
  // the windows-1252 code page, so they go out as references.
  EXPECT_TRUE(bytes.contains("<text>smile &#128512; \x80 &#331;</text>\r\n")) << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("<text>two\r\nlines</text>\r\n"));
  EXPECT_TRUE(bytes.startsWith("<message>\r\n<icon>11</icon>\r\n<id>70215</id>\r\n<msgid>0000ABCD</msgid>\r\n<bold>1</bold>\r\n"
                               "<time>00000064</time>\r\n"));

  const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
  // The checks above have run by now; only the outside view of the file is skipped.
  if (xmllint.isEmpty()) GTEST_SKIP() << "xmllint is needed";
  for (int list : {0, 3}) {
    QProcess p;
    p.setWorkingDirectory(fmi::Store_Folder());
    // A store file is a row of message elements with no declaration and no single root. The shell
    // adds both, and the declared encoding makes the euro's byte 0x80 legal.
    p.start(QStringLiteral("/bin/sh"),
            {"-c", QStringLiteral("(echo '<?xml version=\"1.0\" encoding=\"windows-1252\"?><store>'; cat %1; echo '</store>') | "
                                  "xmllint --noout -")
                       .arg(fmi::Store_File_Name(list))});
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  }
}

TEST_F(Store, AFileOfTheOldFormReadsAsBefore) {
  // The store has not made its folder yet, and QFile::copy does not create one.
  ASSERT_TRUE(QDir().mkpath(fmi::Store_Folder()));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QLR_TEST_DATA_DIR "/fmi/legacy_inbox.xml"), fmi::Store_Path(0)));
  const std::vector<fmi::Record> rows = fmi::Read_FMI_File(0);
  ASSERT_EQ(rows.size(), 2u);
  // The bare ampersand and the b tags are plain text here and must come through as they are, not
  // be taken for markup.
  EXPECT_EQ(rows[0].text, QString::fromUtf8("Fish & chips <b>now</b> \xC3\xA9t\xC3\xA9\r\nsecond line"));
  EXPECT_EQ(rows[0].id, "52004");
  EXPECT_EQ(rows[0].msgid, "1A2B3C4D");
  EXPECT_EQ(rows[0].time, 0x1A2B3C4D);
  EXPECT_EQ(rows[0].bold, 1);
  EXPECT_EQ(rows[1].icon, 7);
  EXPECT_EQ(rows[1].time, 0);
  EXPECT_TRUE(fmi::Read_FMI_File(1).empty());  // no outbox file: nothing
}

TEST_F(Store, TagsAreReadOnlyInTheirOrder) {
  const QString text = QStringLiteral(
      "<message>\r\n<id>5</id>\r\n<eta>007</eta>\r\n<icon>3x</icon>\r\n<bold>10</bold>\r\n<time>0000001A99</time>\r\n"
      "<text>t</text>\r\n</message>\r\n"
      "<message></message>\r\n"                                  // empty: skipped
      "<message>\r\n<icon>-2</icon>\r\n<msgid></msgid>\r\n<time>00000000</time>\r\n<text>u</text>\r\n</message>\r\n"
      "<message>\r\n<icon>4</icon>\r\n");                        // no closing tag: skipped
  // Four blocks go in and two rows come out: the empty one and the unclosed one give no row and do
  // not disturb their neighbours.
  const std::vector<fmi::Record> rows = fmi::Parse_FMI_Messages(text, 4);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].eta, "007");
  // A number is read up to the first character that does not belong to it: 3x gives 3.
  EXPECT_EQ(rows[0].icon, 3);
  EXPECT_EQ(rows[0].id, "");  // it stands before eta
  EXPECT_EQ(rows[0].bold, 1);
  // Just the first eight hex digits count: 0000001A is 26, while all ten would give 0x1A99, 6809.
  EXPECT_EQ(rows[0].time, 26);
  EXPECT_EQ(rows[0].text, "t");
  EXPECT_EQ(rows[1].icon, -2);
  EXPECT_EQ(rows[1].time, 0);
  EXPECT_EQ(rows[1].text, "u");
}

TEST_F(Store, TheNewestThousandRowsAreKeptInTheirOrder) {
  std::vector<fmi::Record> rows;
  for (int i = 1; i <= 1500; ++i) rows.push_back(row(QString::number(i), i));  // oldest first
  // The times run from 1 to 1500, so a limit of 1000 drops 1 to 500 and leaves 501 to 1500, still
  // oldest first.
  ASSERT_TRUE(fmi::Write_File(1, rows, 1000));
  const std::vector<fmi::Record> back = fmi::Read_FMI_File(1);
  ASSERT_EQ(back.size(), 1000u);
  EXPECT_EQ(back.front().text, "501");
  EXPECT_EQ(back.back().text, "1500");
  std::reverse(rows.begin(), rows.end());  // newest first: the first thousand
  // The same thousand must stay although they now stand at the front: the time decides, not the
  // place in the list.
  ASSERT_TRUE(fmi::Write_File(1, rows, 1000));
  EXPECT_EQ(fmi::Read_FMI_File(1).front().text, "1500");
  EXPECT_EQ(fmi::Read_FMI_File(1).back().text, "501");
  // An emptied list leaves no file.
  ASSERT_TRUE(fmi::Write_File(1, {}));
  EXPECT_FALSE(QFile::exists(fmi::Store_Path(1)));
}

TEST_F(Store, DriverNamesByNumber) {
  QMap<std::int32_t, QString> names;
  EXPECT_FALSE(fmi::Read_Driver_Names(names));
  // The number comes from the eta field. 012 and 12 are both 12, and the first row wins, so Bob is
  // dropped and two names remain.
  ASSERT_TRUE(fmi::Write_File(4, {row("Ann", 1, "012"), row("Bob", 2, "12"), row("Cid", 3, "007")}));
  ASSERT_TRUE(fmi::Read_Driver_Names(names));
  EXPECT_EQ(names.size(), 2);
  EXPECT_EQ(names.value(12), "Ann");
  EXPECT_EQ(names.value(7), "Cid");
}

TEST_F(Store, AFileWhereTheFolderShouldBeIsLeftAlone) {
  QFile f(fmi::Store_Folder());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("mine");
  f.close();
  QString error;
  // The folder cannot be made because a file has its name. The write must fail with a text in
  // error and must not replace that file.
  EXPECT_FALSE(fmi::Write_File(0, {row("x", 1)}, 1000, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(fileBytes(fmi::Store_Folder()), "mine");
  EXPECT_TRUE(fmi::Write_File(0, {}));  // nothing to remove
  EXPECT_EQ(fileBytes(fmi::Store_Folder()), "mine");
}

}  // namespace
