// The worksheet writer: the BIFF2 records of its operations, byte by byte.

#include "formats/gis/worksheet/excel_file.h"
#include "tests/formats/qstring_print.h"
#include "tests/formats/tools.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

namespace {

// Records() cuts the file at this offset, so any change to the head moves it. The workbook test
// checks that the last format record ends exactly here.
constexpr int kHeadBytes = 390;  // BOF and the format list

class Worksheet : public testing::Test {
 protected:
  QString path(const QString& name) const { return dir.filePath(name); }
  // The records written by `body` between the head and the EOF record.
  QByteArray Records(const std::function<void(ExcelFile&)>& body) {
    const QString file = path("cells.xls");
    ExcelFile x;
    EXPECT_EQ(x.CreateFile(file), 0);
    body(x);
    EXPECT_EQ(x.CloseFile(), 0);
    const QByteArray b = File_Bytes(file);
    EXPECT_TRUE(b.endsWith(QByteArray::fromHex("0a000000")));
    // The last four bytes are the EOF record, a type and a zero length.
    return b.mid(kHeadBytes, b.size() - kHeadBytes - 4);
  }
  QTemporaryDir dir;
};

TEST_F(Worksheet, EmptyWorkbookIs496Bytes) {
  const QString file = path("empty.xls");
  ExcelFile x;
  ASSERT_EQ(x.CreateFile(file), 0);
  x.SetDefaultValues();
  x.setProtectSpreadsheet(false);
  ASSERT_EQ(x.CloseFile(), 0);
  const QByteArray b = File_Bytes(file);
  // 390 bytes of head, 96 of defaults, 6 for the protection record and 4 for EOF.
  ASSERT_EQ(b.size(), 496);
  EXPECT_EQ(b.left(14), QByteArray::fromHex("0900040002000a001f0002001700"));
  EXPECT_EQ(b.mid(14, 12), QByteArray::fromHex("1e00080007") + "General");
  const QByteArray currency = R"(#,##0\ "$";\-#,##0\ "$")";
  // The record length counts the byte that holds the text length too, hence the size plus one.
  EXPECT_TRUE(b.left(kHeadBytes).contains(QByteArray::fromHex("1e00") + char(currency.size() + 1) + '\0' +
                                          char(currency.size()) + currency));
  EXPECT_EQ(b.mid(kHeadBytes - 6), QByteArray::fromHex("1e000200") + QByteArray("\x01@", 2) + b.mid(kHeadBytes));
  // fromHex skips the blanks. The four margins are the double 1.5, and the font height 0xC8 is 200
  // twentieths, that is 10 points.
  const QByteArray defaults = QByteArray::fromHex(
      "2b0002000000"
      "280008000000000000 00f83f"
      "260008000000000000 00f83f"
      "270008000000000000 00f83f"
      "290008000000000000 00f83f"
      "250002001801"
      "31000a00c800010005") + "Arial" + QByteArray::fromHex("31000a00c800000005") + "Arial" +
                                 QByteArray::fromHex("24000400000a0012");
  EXPECT_EQ(b.mid(kHeadBytes, 96), defaults);
  EXPECT_EQ(b.mid(kHeadBytes + 96), QByteArray::fromHex("1200020000000a000000"));
}

TEST_F(Worksheet, CellRecords) {
  // Rows and columns count from 1 in the calls and from 0 in the records, low byte first: row
  // 40000 is stored as 39999, bytes 3F 9C. A text record has 8 bytes before its characters, so
  // "abc" gives the length 11.
  struct Case {
    const char* what;
    std::function<void(ExcelFile&)> write;
    QByteArray bytes;
  } cases[] = {
      {"text abc, row 1 column 1, font 0",
       [](ExcelFile& x) { x.WriteValue(2, 0, 1, 0, 1, 1, QString("abc"), 0); },
       QByteArray::fromHex("04000b0000000000000001 03616263")},
      {"number 1, row 2 column 1, font 1",
       [](ExcelFile& x) { x.WriteValue(1, 64, 1, 0, 2, 1, 1.0, 0); },
       QByteArray::fromHex("03000f00010000000040010000000000 00f03f")},
      {"empty text", [](ExcelFile& x) { x.WriteValue(2, 0, 0, 0, 1, 1, QString(), 0); },
       QByteArray::fromHex("040008000000000000000000")},
      {"row 40000 stored as 39999", [](ExcelFile& x) { x.WriteValue(0, 0, 0, 0, 40000, 3, 7, 0); },
       QByteArray::fromHex("020009003f9c02000000000700")},
      {"font 64 with format 2 gives 66", [](ExcelFile& x) { x.WriteValue(0, 64, 3, 64, 1, 1, 0, 2); },
       QByteArray::fromHex("0200090000000000404203 0000")},
      {"integer half to even", [](ExcelFile& x) { x.WriteValue(0, 0, 0, 0, 1, 1, 2.5, 0); },
       QByteArray::fromHex("02000900000000000000000200")},
      {"integer 65535", [](ExcelFile& x) { x.WriteValue(0, 0, 0, 0, 1, 1, 65535, 0); },
       QByteArray::fromHex("0200090000000000000000ffff")},
      {"value type 3 writes nothing", [](ExcelFile& x) { EXPECT_EQ(x.WriteValue(3, 0, 0, 0, 1, 1, 5, 0), 0); },
       QByteArray()},
      {"integer overflow writes nothing",
       [](ExcelFile& x) {
         // 65535.5 is below 65536 but rounds to it, so it no longer fits the two-byte field. The
         // range therefore has to be tested after rounding.
         for (double v : {-1.0, 65536.0, 65535.5, 1e12}) EXPECT_EQ(x.WriteValue(0, 0, 0, 0, 1, 1, v, 0), excel::ErrOverflow) << v;
       },
       QByteArray()},
      {"file password refused", [](ExcelFile& x) { EXPECT_NE(x.SetFilePassword("secret"), 0); }, QByteArray()},
      {"breaks 30, 10, 20",
       [](ExcelFile& x) {
         // The breaks come out sorted and less one, as 9, 19 and 29, so they have to be collected
         // before the record is written.
         for (int r : {30, 10, 20}) x.InsertHorizPageBreak(r);
       },
       QByteArray::fromHex("1b000800030009001300 1d00")},
      {"header, footer, row height, margin",
       [](ExcelFile& x) {
         x.SetHeader("H");
         x.SetFooter("");
         // Twelve points are stored as 240 twentieths, the bytes F0 00.
         x.SetRowHeight(3, 12);
         x.SetMargin(excel::LeftMargin, 0.5);
       },
       QByteArray::fromHex("14000200 0148 15000100 00"
                           "08001000 0200 0000 0001 f000 0000 00 0000 000000"
                           "26000800 000000000000e03f")},
  };
  for (const Case& c : cases) {
    const QByteArray want = QByteArray::fromHex(c.bytes.toHex().replace(" ", ""));
    EXPECT_EQ(Records(c.write).toHex(' '), c.bytes.toHex(' ')) << c.what;
    (void)want;
  }
}

TEST_F(Worksheet, LongTextsAreCutTo255) {
  const QByteArray r = Records([](ExcelFile& x) {
    x.WriteValue(2, 0, 0, 0, 1, 1, QString(300, 'x'), 0);
    x.SetFont(QString(280, 'f'), 10, 0);
  });
  // Text and font name each have a single length byte, so 255 is the most it can tell. The text
  // record has 4 + 8 bytes in front of its characters, the font record 4 + 5.
  ASSERT_EQ(r.size(), 4 + 8 + 255 + 4 + 5 + 255);
  // The record length takes two bytes and must follow the cut text: 263, not 308.
  EXPECT_EQ(std::uint8_t(r[2]) | (std::uint8_t(r[3]) << 8), 8 + 255);
  EXPECT_EQ(std::uint8_t(r[11]), 255);
  EXPECT_EQ(std::uint8_t(r[4 + 8 + 255 + 4 + 4]), 255);
}

TEST_F(Worksheet, FileStates) {
  ExcelFile fresh;
  // Closing an object that never had a file is no error, whereas a second close after a finished
  // file is one.
  EXPECT_EQ(fresh.CloseFile(), 0);

  const QString file = path("states.xls");
  ASSERT_TRUE(Put_File(file, "old sheet"));
  ExcelFile x;
  ASSERT_EQ(x.CreateFile(file), 0);
  x.WriteValue(2, 0, 0, 0, 1, 1, QString("new"), 0);
  EXPECT_EQ(File_Bytes(file), "old sheet");  // replaced only when complete
  EXPECT_EQ(x.CloseFile(), 0);
  EXPECT_EQ(File_Bytes(file).size(), kHeadBytes + 4 + 11 + 4);
  EXPECT_NE(x.CloseFile(), 0);
  EXPECT_NE(x.WriteValue(2, 0, 0, 0, 1, 1, QString("late"), 0), 0);

  // A new file on the same object starts with an empty page-break list.
  x.InsertHorizPageBreak(5);
  ASSERT_EQ(x.CreateFile(file), 0);
  EXPECT_EQ(x.CloseFile(), 0);
  // A break left over from before would add a record of 8 bytes here.
  EXPECT_EQ(File_Bytes(file).size(), kHeadBytes + 4);

  // A file that may not be replaced: an error, no file taken, the old bytes kept.
  const QString locked = path("locked.xls");
  ASSERT_TRUE(Put_File(locked, "keep me"));
  ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
  ExcelFile y;
  EXPECT_NE(y.CreateFile(locked), 0);
  EXPECT_NE(y.WriteValue(1, 0, 0, 0, 1, 1, 1.0, 0), 0);
  // The refused file was never taken, so the object closes like a fresh one. With the missing
  // folder below, the close reports the error.
  EXPECT_EQ(y.CloseFile(), 0);
  EXPECT_EQ(File_Bytes(locked), "keep me");

  // A folder that does not exist: the file is taken but unusable.
  ExcelFile z;
  EXPECT_NE(z.CreateFile(path("no/such/folder.xls")), 0);
  EXPECT_NE(z.WriteValue(1, 0, 0, 0, 1, 1, 1.0, 0), 0);
  EXPECT_NE(z.CloseFile(), 0);
  EXPECT_FALSE(QFileInfo::exists(path("no/such/folder.xls")));
}

}  // namespace
