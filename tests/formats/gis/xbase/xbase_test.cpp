// The dBase table classes over real files: tables we write (checked byte by byte and by
// GDAL), tables GDAL writes and the fixture's table read back, and damaged tables.

#include "formats/gis/xbase/bullet.h"
#include "formats/gis/xbase/dbase_table.h"
#include "tests/formats/qstring_print.h"
#include "support/shared_fixtures.h"
#include "tests/formats/tools.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

const QString kFixture = Shared_Fixture("exchange/gis.osm_places_free_1.dbf");

// Width and decimals are those asked for. The table may store others, as the descriptor test
// shows.
struct FieldDef {
  const char* name;
  int type;
  int width, decimals;
};

// Writes a table through the calling order of the writers: create, define, open, append.
void Write_Table(const QString& path, const std::vector<FieldDef>& fields,
                 const std::vector<std::vector<QVariant>>& records) {
  // Opening for writing only works on a table that CreateTable has laid out, and the target file
  // is not replaced before CloseDatabase.
  BulletEngine engine;
  const auto created = engine.CreateDatabase(path);
  ASSERT_TRUE(created);
  for (const FieldDef& f : fields) created->AddField(QString::fromUtf8(f.name), f.type, f.width, f.decimals);
  ASSERT_EQ(created->CreateTable(), 0);
  const auto table = engine.OpenDatabase(path, "t", TableWriteMode);
  ASSERT_TRUE(table);
  for (const auto& values : records) {
    // AppendStart begins a blank record and Append adds it to the table. A field that gets no
    // value in between stays blank.
    table->AppendStart();
    for (size_t k = 0; k < values.size(); ++k) {
      // An invalid value stands for a field that is not assigned, which is not the same as zero:
      // zero in a field with decimals is written out.
      if (!values[k].isValid()) continue;
      if (values[k].typeId() == QMetaType::QString) table->AssignField(int(k + 1), values[k].toString());
      else table->AssignField(int(k + 1), values[k].toDouble());
    }
    table->Append();
  }
  // The alias was given as "t" and is found as "T", because aliases are kept in upper case.
  ASSERT_EQ(engine.CloseDatabase("T"), 0);
}

class Xbase : public testing::Test {
 protected:
  QString path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

// Field definitions and values, checked in the bytes of the file.
TEST_F(Xbase, WrittenFieldsAndValues) {
  const QString file = path("cases.dbf");
  // The definitions ask for more than a field may have: numbers are held to 18 wide, a date
  // becomes 8 with no decimals, a flag 1, and names are cut to 11 characters in upper case.
  Write_Table(file,
              {{"index", 'N', 10, 0},
               {"longfieldname1", 'C', 5, 0},
               {"next", 'C', 4, 0},
               {"alt", 'N', 20, 2},
               {"when", 'D', 3, 3},
               {"flag", 'L', 9, 0},
               {"len", 'N', 20, 9}},
              {{0.0, QString("abcdefgh"), QString("keep"), 12.5, QVariant(), QString("T"), 0.0},
               {12.0, QString("\u00c1gua"), QVariant(), 0.0, QVariant(), QVariant(), -1.25},
               {QString("7.6 km"), QVariant(), QVariant(), QString("x"), QVariant(), QVariant(), 1e-9}});
  const QByteArray b = File_Bytes(file);
  ASSERT_GE(b.size(), 32);
  EXPECT_EQ(std::uint8_t(b[0]), 3);
  // Language byte 3 stands for Windows-1252, which is why the accented capital A is the single
  // byte C1 in the second record.
  EXPECT_EQ(std::uint8_t(b[29]), 0x03);
  // The header is 32 + 224 + 1 = 257 bytes, more than one byte can hold, so the test also covers
  // the high byte of the length.
  const int fields = 7, headerLength = 32 + 32 * fields + 1;
  // The leading 1 is the deletion mark, a blank for a live record. The sum is 65.
  const int recordLength = 1 + 10 + 5 + 4 + 18 + 8 + 1 + 18;
  EXPECT_EQ(std::uint8_t(b[4]), 3);
  EXPECT_EQ(std::uint8_t(b[8]) | (std::uint8_t(b[9]) << 8), headerLength);
  EXPECT_EQ(std::uint8_t(b[10]) | (std::uint8_t(b[11]) << 8), recordLength);
  EXPECT_EQ(b.size(), headerLength + 3 * recordLength + 1);
  EXPECT_EQ(b.back(), '\x1A');
  EXPECT_EQ(b[headerLength - 1], '\x0D');
  struct Descriptor {
    QByteArray name;
    char type;
    int width, decimals;
  } expected[] = {{"INDEX", 'N', 10, 0}, {"LONGFIELDNA", 'C', 5, 0}, {"NEXT", 'C', 4, 0}, {"ALT", 'N', 18, 2},
                  {"WHEN", 'D', 8, 0},   {"FLAG", 'L', 1, 0},         {"LEN", 'N', 18, 9}};
  for (int k = 0; k < fields; ++k) {
    const QByteArray d = b.mid(32 + 32 * k, 32);
    // A name of eleven characters fills its place and has no closing zero.
    EXPECT_EQ(d.left(11), expected[k].name + QByteArray(11 - expected[k].name.size(), '\0')) << k;
    EXPECT_EQ(d[11], expected[k].type) << k;
    EXPECT_EQ(std::uint8_t(d[16]), expected[k].width) << k;
    EXPECT_EQ(std::uint8_t(d[17]), expected[k].decimals) << k;
  }
  const QByteArray r1 = b.mid(headerLength, recordLength);
  // Numbers stand at the left of their field without a zero before the point. Zero in a field
  // without decimals leaves it blank, while nine decimals give ".000000000".
  EXPECT_EQ(r1, QByteArray(" ") + QByteArray(10, ' ') + "abcde" + "keep" + "12.50" + QByteArray(13, ' ') +
                    QByteArray(8, ' ') + "T" + ".000000000" + QByteArray(8, ' '));
  const QByteArray r2 = b.mid(headerLength + recordLength, recordLength);
  EXPECT_EQ(r2, QByteArray(" ") + "12" + QByteArray(8, ' ') + "\xc1gua " + QByteArray(4, ' ') + ".00" +
                    QByteArray(15, ' ') + QByteArray(9, ' ') + "-1.250000000" + QByteArray(6, ' '));
  const QByteArray r3 = b.mid(headerLength + 2 * recordLength, recordLength);
  // 7.6 is rounded to 8, since the field has no decimals.
  EXPECT_EQ(r3.mid(1, 10), QByteArray("8         "));  // a text read by its leading number
  // The text "x" has no leading number and counts as zero. Offset 20 is the mark plus the first
  // three fields, 1 + 10 + 5 + 4.
  EXPECT_EQ(r3.mid(20, 18), QByteArray(".00") + QByteArray(15, ' '));
  EXPECT_EQ(r3.mid(47, 18), QByteArray(".000000001") + QByteArray(8, ' '));
}

// GDAL reads what we write: types, widths, values, an empty number as null, accents.
TEST_F(Xbase, OgrinfoReadsOurTable) {
  const QString ogrinfo = Find_Tool("ogrinfo");
  if (ogrinfo.isEmpty()) GTEST_SKIP() << "ogrinfo not installed";
  const QString file = path("places.dbf");
  Write_Table(file, {{"Index", 'N', 10, 0}, {"Name", 'C', 12, 0}, {"Altitude", 'N', 20, 2}},
              {{0.0, QString("S\u00e3o Paulo"), 760.0}, {2.0, QString("\u00c1gua"), -3.25}});
  bool ok = false;
  const QString out = Run_Tool(ogrinfo, {"-al", "-ro", file}, &ok);
  ASSERT_TRUE(ok) << out.toStdString();
  EXPECT_TRUE(out.contains("Feature Count: 2")) << out.toStdString();
  EXPECT_TRUE(out.contains("INDEX: Integer64 (10.0)")) << out.toStdString();
  EXPECT_TRUE(out.contains("NAME: String (12.0)")) << out.toStdString();
  EXPECT_TRUE(out.contains("ALTITUDE: Real (18.2)")) << out.toStdString();
  // The index 0 was written as blanks, and GDAL takes a blank number for null. Readers of these
  // tables cannot tell a zero index from a missing one.
  EXPECT_TRUE(out.contains("INDEX (Integer64) = (null)")) << out.toStdString();
  EXPECT_TRUE(out.contains(QString::fromUtf8("NAME (String) = S\u00e3o Paulo"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QString::fromUtf8("NAME (String) = \u00c1gua"))) << out.toStdString();
  EXPECT_TRUE(out.contains("ALTITUDE (Real) = -3.25")) << out.toStdString();
}

TEST_F(Xbase, CreationEdgeCases) {
  BulletEngine engine;
  // An empty name gives no table object at all, while a name without an extension gets ".dbf".
  EXPECT_EQ(engine.CreateDatabase(QString()), nullptr);
  const auto none = engine.CreateDatabase(path("nofields"));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Filename(), path("nofields.dbf"));
  // A table without fields reports success and still makes no file, so the return value alone does
  // not prove that one exists.
  EXPECT_EQ(none->CreateTable(), 0);
  EXPECT_FALSE(QFileInfo::exists(path("nofields.dbf")));

  const auto memo = engine.CreateDatabase(path("memo.dbf"));
  memo->AddField("notes", 'M', 99, 4);
  memo->AddField("id", 'N', 5, 0);
  EXPECT_TRUE(memo->MemoSupport());
  memo->CreateTable();
  EXPECT_EQ(memo->DatabaseType(), TableKindWithMemo);
  // The table is opened and closed once because the files reach their place only at the close.
  ASSERT_TRUE(engine.OpenDatabase(path("memo.dbf"), "m", TableWriteMode));
  EXPECT_EQ(engine.CloseDatabase("m"), 0);
  // 0x8B marks a table with a memo file. The memo file has just its first block of 512 bytes, as
  // no memo was stored.
  EXPECT_EQ(std::uint8_t(File_Bytes(path("memo.dbf"))[0]), 0x8B);
  EXPECT_EQ(File_Bytes(path("memo.dbt")).size(), 512);

  // Index files are not kept: the calls say so and leave nothing.
  const auto open = engine.OpenDatabase(path("memo.dbf"), "m", TableReadMode);
  ASSERT_TRUE(open);
  EXPECT_NE(open->CreateIndex(path("memo.ix4"), "ID", 0), 0);
  EXPECT_NE(open->OpenIndex(path("memo.ix4"), "byid", 16), 0);
  EXPECT_EQ(open->IndexCount(), 0);
  open->SetIndex("byid");
  open->MoveFirst();
  EXPECT_TRUE(open->AtEOF());  // no records, and no index in use
  EXPECT_FALSE(QFileInfo::exists(path("memo.ix4")));
  engine.CloseDatabase("m");

  // Alias: upper-cased, an empty one ignored.
  BulletDatabase db;
  db.setAlias("wpts");
  db.setAlias("");
  EXPECT_EQ(db.Alias(), "WPTS");
  EXPECT_NE(engine.CloseDatabase("nothing"), 0);
}

// A table is built beside its target: the old file stays until the table is closed, and a
// table that can never be written leaves the old one as it was.
TEST_F(Xbase, OldTableStaysUntilClose) {
  const QString file = path("keep.dbf");
  ASSERT_TRUE(Put_File(file, "old table"));
  {
    BulletEngine engine;
    const auto created = engine.CreateDatabase(file);
    created->AddField("a", 'C', 3, 0);
    created->CreateTable();
    const auto table = engine.OpenDatabase(file, "k", TableWriteMode);
    ASSERT_TRUE(table);
    table->AppendStart();
    table->AssignField("A", QString("xyz"));
    table->Append();
    // The record is already counted by the table object, but the target still has its old bytes:
    // the new table replaces it in CloseDatabase.
    EXPECT_EQ(File_Bytes(file), "old table");
    EXPECT_EQ(table->RecordCount(), 1);
    EXPECT_EQ(engine.CloseDatabase("K"), 0);
  }
  // Header, one descriptor and the end mark, then a record of 1 + 3 bytes and the closing 1A: 70
  // bytes.
  EXPECT_EQ(File_Bytes(file).size(), 32 + 32 + 1 + 4 + 1);

  // A target that cannot be replaced has to fail in CreateTable, before any record is taken, and
  // opening it for writing then gives no table.
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
  const QByteArray before = File_Bytes(file);
  BulletEngine engine;
  const auto created = engine.CreateDatabase(file);
  created->AddField("b", 'C', 3, 0);
  EXPECT_NE(created->CreateTable(), 0);
  EXPECT_EQ(engine.OpenDatabase(file, "k", TableWriteMode), nullptr);
  EXPECT_EQ(File_Bytes(file), before);
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The fixture's table: fields, values by number and by name, the moves, the code page.
TEST_F(Xbase, ReadsTheFixtureTable) {
  SKIP_WITHOUT_SHARED_FIXTURE("exchange/gis.osm_places_free_1.dbf");
  BulletEngine engine;
  EXPECT_EQ(engine.OpenDatabase(path("missing.dbf"), "x", TableReadMode), nullptr);
  // A failed open must not leave an entry in the engine's list, or the numbers of later tables
  // would shift.
  EXPECT_EQ(engine.DatabaseCount(), 0);

  const auto t = engine.OpenDatabase(kFixture, "places", TableReadMode);
  ASSERT_TRUE(t);
  // The alias is matched in upper case, and the numbering starts at 1.
  EXPECT_EQ(engine.Databases("PLACES"), t);
  EXPECT_EQ(engine.Databases(1), t);
  EXPECT_EQ(t->RecordCount(), 490);
  ASSERT_EQ(t->FieldCount(), 5);
  const QStringList names = {"osm_id", "code", "fclass", "population", "name"};
  const int widths[] = {10, 4, 20, 10, 100};
  for (int k = 1; k <= 5; ++k) {
    // The second argument picks the property: 1 is the name, 2 the type, 3 the width.
    EXPECT_EQ(t->FieldInformation(k, 1).toString(), names[k - 1]);
    EXPECT_EQ(t->FieldInformation(k, 3).toInt(), widths[k - 1]);
  }
  EXPECT_EQ(t->FieldInformation(2, 2).toString(), "N");
  EXPECT_FALSE(t->FieldInformation(6, 1).isValid());
  // Opening does not move to a record. At record 0 a field reads as blanks of its full width, so
  // callers have to move first.
  EXPECT_EQ(t->recordNumber(), 0);
  EXPECT_EQ(t->FieldValue(5), QString(100, ' '));

  EXPECT_EQ(t->GotoRecord(1), 0);
  EXPECT_EQ(t->FieldValue(5).trimmed(), "Honolulu");
  EXPECT_EQ(t->FieldValue("NAME"), t->FieldValue(5));
  EXPECT_EQ(t->FieldValue("name"), t->FieldValue(5));
  // A text of digits is taken as a field number.
  EXPECT_EQ(t->FieldValue("5"), t->FieldValue(5));
  EXPECT_EQ(t->FieldValue("population").trimmed(), "390738");
  // An unknown field gives an empty text, shorter than the blanks of a field that exists but has
  // no value.
  EXPECT_EQ(t->FieldValue("nosuch"), QString());
  EXPECT_EQ(t->FieldValue(6), QString());

  // Read as it is (language byte 0, no .cpg): Windows-1252.
  t->GotoRecord(4);
  // The table holds the bytes C4 93. Read as Windows-1252 they are two characters, and with the
  // UTF-8 mark further down the same bytes become one, the e with a macron.
  EXPECT_EQ(t->FieldValue(5).trimmed(), QString::fromUtf8("K\u00c4\u201cahole"));

  t->MoveLast();
  EXPECT_EQ(t->recordNumber(), 490);
  EXPECT_FALSE(t->AtEOF());
  t->MoveNext();
  EXPECT_TRUE(t->AtEOF());
  // Going past the last record stops at count plus one, 491 here, which is what ends a MoveNext
  // loop.
  EXPECT_EQ(t->recordNumber(), 491);
  t->MoveFirst();
  EXPECT_FALSE(t->AtBOF());
  // Record 1 is not yet the beginning of file: the flag is set only by stepping back from it.
  t->MovePrevious();
  EXPECT_TRUE(t->AtBOF());
  // The error is returned, but the position is moved all the same, so the caller has to go to a
  // valid record before it reads on.
  EXPECT_EQ(t->GotoRecord(9999), dbase::NoSuchRecord);
  EXPECT_EQ(t->recordNumber(), 9999);
  EXPECT_EQ(engine.CloseDatabase("places"), 0);
  EXPECT_EQ(engine.DatabaseCount(), 0);

  // A copy with a .cpg naming UTF-8.
  ASSERT_TRUE(QFile::copy(kFixture, path("copy.dbf")));
  // The line break after the name must not spoil the match of the code page.
  ASSERT_TRUE(Put_File(path("copy.cpg"), "UTF-8\n"));
  const auto u = engine.OpenDatabase(path("copy.dbf"), "copy", TableReadMode);
  ASSERT_TRUE(u);
  u->GotoRecord(4);
  EXPECT_EQ(u->FieldValue(5).trimmed(), QString::fromUtf8("K\u0113ahole"));
}

// A table written by GDAL from a CSV: twelve fields, the twelfth found by name.
TEST_F(Xbase, ReadsTableWrittenByOgr2ogr) {
  const QString ogr2ogr = Find_Tool("ogr2ogr");
  if (ogr2ogr.isEmpty()) GTEST_SKIP() << "ogr2ogr not installed";
  ASSERT_TRUE(Put_File(path("in.csv"),
                       "a,b,c,d,e,f,g,h,i,j,k,twelfth\n"
                       "1,2,3,4,5,6,7,8,9,10,11,Cura\xc3\xa7\xc3\xa3o\n"
                       "x,,,,,,,,,,,last\n"));
  bool ok = false;
  Run_Tool(ogr2ogr, {"-f", "ESRI Shapefile", path("out.dbf"), path("in.csv")}, &ok);
  ASSERT_TRUE(ok);
  BulletEngine engine;
  const auto t = engine.OpenDatabase(path("out.dbf"), "csv", TableReadMode);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->FieldCount(), 12);
  EXPECT_EQ(t->RecordCount(), 2);
  EXPECT_EQ(t->FieldNumber("twelfth"), 12);
  EXPECT_EQ(t->FieldNumber("TWELFTH"), 12);
  // 0 means no such field, which is free for this use because fields count from 1.
  EXPECT_EQ(t->FieldNumber("thirteenth"), 0);
  int n = 0;
  QStringList seen;
  // The usual way through a table. The move stands in the loop head so that the end test follows
  // each step.
  for (t->MoveFirst(); !t->AtEOF(); t->MoveNext()) {
    seen << t->FieldValue("twelfth").trimmed();
    ++n;
  }
  EXPECT_EQ(n, 2);
  // Whatever code page GDAL chose, its mark beside or in the table names it.
  EXPECT_EQ(seen, QStringList({QString::fromUtf8("Cura\u00e7\u00e3o"), "last"}));
  EXPECT_EQ(t->recordNumber(), 3);
}

// Damaged tables open as none or read what is there; nothing reads past the file.
TEST_F(Xbase, DamagedTablesNeverCrash) {
  const QString good = path("good.dbf");
  Write_Table(good, {{"a", 'C', 4, 0}, {"n", 'N', 6, 1}}, {{QString("one"), 1.5}, {QString("two"), 2.5}});
  const QByteArray base = File_Bytes(good);
  ASSERT_GT(base.size(), 100);
  // The helpers take the bytes by value, so each case starts from an undamaged base.
  auto set16 = [](QByteArray b, int at, int v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
    return b;
  };
  auto set32 = [](QByteArray b, int at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = char((v >> (8 * k)) & 0xFF);
    return b;
  };
  // Apart from its size this table is consistent: 300 fields of one byte, records of 301 and a
  // header of 9633 bytes. Its refusal thus comes from the number of fields.
  QByteArray many(32 + 300 * 32 + 1, '\0');
  many[0] = 3;
  for (int k = 0; k < 300; ++k) {
    many[32 + 32 * k] = 'F';
    many[32 + 32 * k + 11] = 'C';
    many[32 + 32 * k + 16] = 1;
  }
  many[32 + 300 * 32] = 0x0D;
  many = set16(set16(many, 8, many.size()), 10, 301);

  QRandomGenerator random(34);
  QByteArray noise(400, '\0');
  for (char& c : noise) c = char(random.bounded(256));
  QByteArray noisyHeader = base;
  // The random places run from 4 to 93, inside the 97 bytes of the header, and leave the version
  // byte alone.
  for (int k = 0; k < 24; ++k) noisyHeader[4 + random.bounded(90)] = char(random.bounded(256));

  // The base has 120 bytes: a header of 97, two records of 11 and the end mark. Five bytes less
  // take the mark and part of the second record, so one record is left. A record length of 60000
  // fits no record, and 5 is less than the fields need. A count of a billion is held to the two
  // records present.
  struct Case {
    const char* what;
    QByteArray bytes;
    bool opens;
    int records;
  } cases[] = {
      {"whole", base, true, 2},
      {"empty", QByteArray(), false, 0},
      {"header cut to 20 bytes", base.left(20), false, 0},
      {"header cut inside the descriptors", base.left(50), false, 0},
      {"300 fields", many, false, 0},
      {"record length past the end", set16(base, 10, 60000), true, 0},
      {"fields past the record", set16(base, 10, 5), false, 0},
      {"header length past the end", set16(base, 8, 5000), false, 0},
      {"header length too small", set16(base, 8, 10), false, 0},
      {"too many records", set32(base, 4, 1000000000), true, 2},
      {"last record cut", base.left(base.size() - 5), true, 1},
      {"random bytes", noise, false, -1},
      {"random header bytes", noisyHeader, false, -1},
  };
  for (const Case& c : cases) {
    const QString file = path("bad.dbf");
    QFile::remove(file);
    ASSERT_TRUE(Put_File(file, c.bytes));
    BulletEngine engine;
    const auto t = engine.OpenDatabase(file, "bad", TableReadMode);
    // With random damage either outcome is right. The count -1 switches off both comparisons, and
    // what remains to check is that reading ends.
    if (c.records >= 0) { EXPECT_EQ(t != nullptr, c.opens) << c.what; }
    if (!t) continue;
    if (c.records >= 0) { EXPECT_EQ(t->RecordCount(), c.records) << c.what; }
    int read = 0;
    // The cap ends the loop even if the end of file never came, and the comparison after it would
    // then fail instead of the test hanging.
    for (t->MoveFirst(); !t->AtEOF() && read < 100000; t->MoveNext()) {
      // The numbers run from 0 to one past the last field, so both ends outside the valid range
      // are read as well.
      for (int k = 0; k <= t->FieldCount() + 1; ++k) t->FieldValue(k);
      ++read;
    }
    EXPECT_LE(read, t->RecordCount()) << c.what;
  }
}

TEST(XbaseBytes, TextAndBufferHelpers) {
  // Type 1 fills up with zero bytes to the given width, as a field name needs, and a longer text
  // is cut there.
  EXPECT_EQ(Text_To_Bytes("NAME", 11, 1), QByteArray("NAME") + QByteArray(7, '\0'));
  EXPECT_EQ(Text_To_Bytes("ABCDEFGHIJKLM", 11, 1), QByteArray("ABCDEFGHIJK"));
  // The literal is split because the hex escape would otherwise take the "c" as another digit.
  QByteArray buffer("a\tb\x01" "c");
  EXPECT_EQ(Bytes_To_Text(buffer, 4), "a b ");
  // The buffer itself is changed: tab and control byte are now blanks. A caller that still needs
  // the raw bytes has to copy them first.
  EXPECT_EQ(buffer, QByteArray("a b c"));
}

}  // namespace
