// The language list and Language.dat: files written here byte by byte, read through
// Load_Language from a private program folder, with the user's locale set per case.

#include "lang/language_file.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>


namespace {

// Record groups of a block, in file order.
enum Group { kUI, kFileDialog, kSpare, kSymbol, kStyle, kColumn, kGroups };

struct Rec {
  // The slot the text goes to, signed so that a test can also write a negative one.
  std::int16_t index;
  QByteArray text;  // Windows-1252 bytes
};

struct TestBlock {
  // The block's own words for the file's languages, which replace the names in the header when
  // this block is loaded.
  std::vector<QByteArray> names;
  std::array<std::vector<Rec>, kGroups> groups;
};

// The defaults give a header the reader accepts, so a test changes only the field it is about.
// Version 139 is the newest one taken; 140 makes the reader ignore the file.
struct TestFile {
  std::int16_t version = 139;
  QByteArray signature = "language";
  // Setting this makes the header disagree with the names that follow, which is how a count out of
  // range is written.
  std::optional<int> languageCount;  // the header's n; the number of names otherwise
  std::vector<QByteArray> names;
  std::vector<TestBlock> blocks;
  std::optional<std::int16_t> uiCount;  // more records than any block has: padded
  std::int16_t gridCount = 0;           // enlarges GridNames; no records of its own
};

// Low byte first. Negative values work through their two's complement: -3 is written as FD FF.
void put16(QByteArray& out, int value) {
  out.append(char(value & 0xff));
  out.append(char((value >> 8) & 0xff));
}

// Index, length, then the bytes with no terminator: index 1 with "es loading" is 01 00 0A 00 and
// ten bytes.
void putRecord(QByteArray& out, int index, const QByteArray& text) {
  put16(out, index);
  put16(out, int(text.size()));
  out.append(text);
}

// The header counts are the largest group sizes; shorter groups are padded with records
// of index 0, which the reader ignores.
QByteArray build(const TestFile& f) {
  std::array<int, kGroups> counts{};
  for (const TestBlock& b : f.blocks)
    for (int g = 0; g < kGroups; ++g) counts[g] = std::max(counts[g], int(b.groups[g].size()));
  // Must not be lower than the largest UI group, because the loop below writes every record a
  // block has, whatever the count says.
  if (f.uiCount) counts[kUI] = *f.uiCount;

  QByteArray out;
  put16(out, f.version);
  // Padded or cut to exactly eight bytes, so a signature of another length cannot shift the fields
  // after it.
  out.append(f.signature.leftJustified(8, ' ', true));
  out.append(char(f.languageCount.value_or(int(f.names.size()))));
  put16(out, counts[kUI]);
  put16(out, counts[kFileDialog]);
  put16(out, f.gridCount);
  put16(out, counts[kSpare]);
  put16(out, counts[kSymbol]);
  put16(out, counts[kStyle]);
  put16(out, counts[kColumn]);
  // These bytes complete a header of 33: version 2, signature 8, language count 1, seven group
  // counts 14, and 8 zeros.
  out.append(QByteArray(8, '\0'));
  // Names carry index 0 because their order alone tells the language: the first becomes language
  // 3, after the two built-in ones.
  for (const QByteArray& name : f.names) putRecord(out, 0, name);
  for (const TestBlock& b : f.blocks) {
    for (const QByteArray& name : b.names) putRecord(out, 0, name);
    for (int g = 0; g < kGroups; ++g) {
      for (const Rec& r : b.groups[g]) putRecord(out, r.index, r.text);
      // With UI groups of four, four and two records the header says four, so the German block
      // gets two empty records. Without them the reader would take the next group's records for UI
      // texts.
      for (int i = int(b.groups[g].size()); i < counts[g]; ++i) putRecord(out, 0, QByteArray());
    }
  }
  return out;
}

// The tag at the front of the texts shows which block a loaded table came from.
TestBlock block(const char* tag, std::vector<QByteArray> names, std::vector<Rec> ui) {
  TestBlock b;
  b.names = std::move(names);
  b.groups[kUI] = std::move(ui);
  const QByteArray t(tag);
  b.groups[kFileDialog] = {{2, t + " opening"}};
  // The reader must step over this group. Its word "spare" occurs in no other record, so finding
  // it in a table would show a group read into the wrong place.
  b.groups[kSpare] = {{1, t + " spare"}, {2, t + " spare"}};
  b.groups[kSymbol] = {{1, t + " airport"}};
  b.groups[kStyle] = {{1, t + " general"}};
  b.groups[kColumn] = {{1, t + " index"}};
  return b;
}

// Spanish, French and German; each block names the three languages in its own words.
TestFile threeLanguages() {
  // In the tests below Spanish is language 3, French 4 and German 5. UI texts 2 and 3 are a
  // block's words for English and Portuguese in the language menu, and German leaves them out on
  // purpose.
  TestFile f;
  f.names = {"Spanish", "French", "German"};
  f.blocks = {
      block("es", {"Espa\xf1ol", "Franc\xe9s", "Alem\xe1n"},
            {{1, "es loading"}, {2, "Ingl\xe9s"}, {3, "Portugu\xe9s"}, {4, "es tracks"}}),
      block("fr", {"Espagnol", "Fran\xe7" "ais", "Allemand"},
            {{1, "fr loading"}, {2, "Anglais"}, {3, "Portugais"}, {4, "fr tracks"}}),
      block("de", {"Spanisch", "Franz\xf6sisch", "Deutsch"}, {{1, "de loading"}, {4, "de tracks"}}),
  };
  return f;
}

class LanguageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    // Installed before anything is loaded, so that the box about an invalid file is recorded and
    // never waits for a user.
    scope.emplace(dialogs);
    qputenv("QLR_HOME", home.path().toUtf8());
    // With these two unset, only the LC_ALL set by each case decides, not the locale of the
    // machine running the tests.
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANG");
    setLocale("en_US.UTF-8");
    // Copies of the complete built-in texts, against which later loads are compared. The second
    // call leaves Portuguese loaded, so a test has to load its own language before it looks at the
    // tables.
    english = builtIn(1);
    portuguese = builtIn(2);
  }
  void TearDown() override {
    scope.reset();
    qunsetenv("QLR_HOME");
    qunsetenv("LC_ALL");
    // Leave English and the automatic choice behind for the tests that follow in this run.
    builtIn(1);
    CurrentLanguage = 0;
  }

  static void setLocale(const char* locale) { qputenv("LC_ALL", locale); }

  static TextTable builtIn(int language) {
    // Cuts both name tables back to the two built-in languages, with slot 0 unused, so that names
    // from an earlier file don't linger.
    LanguageNames.assign(3, QString());
    LanguageMenuNames.assign(3, QString());
    if (language == 1)
      Load_English_Texts();
    else
      Load_Portuguese_Texts();
    return UIText;
  }

  QString path() const { return home.filePath("Language.dat"); }

  void write(const QByteArray& bytes) {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }

  static void load(int storedChoice) {
    // The stored choice goes in through the same variable that afterwards holds the language
    // really in use, so it must be set again before each load.
    CurrentLanguage = std::uint8_t(storedChoice);
    Load_Language();
  }

  // What a start without any language file gives for this stored choice.
  struct Outcome {
    int current, count;
    TextTable ui, menu, names;
    // Compares all five members, texts included, so a single check on an Outcome covers every
    // table it holds.
    bool operator==(const Outcome&) const = default;
  };
  static Outcome outcome() { return {CurrentLanguage, LanguageCount, UIText, LanguageMenuNames, LanguageNames}; }
  // Removes the file for good, so a test takes this baseline before it writes its own.
  Outcome withoutFile(int storedChoice) {
    QFile::remove(path());
    load(storedChoice);
    return outcome();
  }

  // The texts of the boxes shown since the last call.
  QStringList messagesShown() {
    QStringList texts;
    for (const auto& shown : dialogs.shown()) texts << shown.message.text;
    // Clearing lets a test that loads many files see only the boxes of its latest load.
    dialogs.Clear();
    return texts;
  }

  QTemporaryDir home;
  ScriptedDialogs dialogs;
  std::optional<ScopedDialogs> scope;
  TextTable english, portuguese;
};

// Reading as Latin-1 is enough, because it agrees with Windows-1252 from A0 up and every accented
// byte used here lies there, such as F1 for ñ.
QString tr1252(const char* bytes) { return QString::fromLatin1(bytes); }

TEST_F(LanguageFileTest, ChoicesHeadersAndRecords) {
  struct Case {
    const char* what;
    std::optional<TestFile> file;
    int stored;
    const char* locale;
    int current;
    int count;
    const char* text4;  // UIText 4 after loading: "en", "pt", or the block's text
    std::vector<QString> menu;  // LanguageMenuNames 1..count; empty: not checked
  };
  const QString english1 = QStringLiteral("English"), portuguese1 = QStringLiteral("Portuguese");
  const QString ingles = QString::fromUtf16(u"Inglês"), portugues = QString::fromUtf16(u"Português");

  TestFile v140 = threeLanguages();
  v140.version = 140;
  // Only newer versions are ignored: there is no lower limit, so -7 loads like 139.
  TestFile negative = threeLanguages();
  negative.version = -7;
  TestFile capital = threeLanguages();
  capital.signature = "Language";
  TestFile noLanguages = threeLanguages();
  noLanguages.languageCount = 0;
  TestFile nine = threeLanguages();
  // Eight is the most languages a file may bring, so nine is the first count beyond it.
  nine.languageCount = 9;
  // The renamed entry still has the French block, so "fr tracks" shows that the file's language
  // was taken and not the built-in Portuguese.
  TestFile withPortuguese = threeLanguages();
  withPortuguese.names[1] = "portuguese";  // lower case still matches

  // A stored 0 means automatic, 1 and 2 are built in, and higher numbers belong to the file. If
  // the file has no such language, it is set aside whole: choice 6 with languages up to 5 and
  // locale es_ES gives English and a count of 2, not Spanish.
  const std::vector<Case> cases = {
      {"no file, automatic, Brazil", std::nullopt, 0, "pt_BR.UTF-8", 2, 2, "pt", {ingles, portugues}},
      {"no file, automatic, Portugal", std::nullopt, 0, "pt_PT", 2, 2, "pt", {}},
      {"no file, automatic, German", std::nullopt, 0, "de_DE.UTF-8", 1, 2, "en", {english1, portuguese1}},
      {"no file, choice of a removed file", std::nullopt, 5, "de_DE", 1, 2, "en", {}},
      {"no file, removed choice, Brazil", std::nullopt, 5, "pt_BR", 2, 2, "pt", {}},
      {"no file, Portuguese chosen", std::nullopt, 2, "en_US", 2, 2, "pt", {}},
      {"choice beyond the file", threeLanguages(), 6, "es_ES", 1, 2, "en", {english1, portuguese1}},
      {"French chosen", threeLanguages(), 4, "en_US", 4, 5, "fr tracks",
       {"Anglais", "Portugais", "Espagnol", tr1252("Fran\xe7" "ais"), "Allemand"}},
      {"German leaves 2 and 3 alone", threeLanguages(), 5, "en_US", 5, 5, "de tracks",
       {english1, portuguese1, "Spanisch", tr1252("Franz\xf6sisch"), "Deutsch"}},
      {"automatic, Spanish (Mexico)", threeLanguages(), 0, "es_MX.UTF-8", 3, 5, "es tracks",
       {tr1252("Ingl\xe9s"), tr1252("Portugu\xe9s"), tr1252("Espa\xf1ol"), tr1252("Franc\xe9s"),
        tr1252("Alem\xe1n")}},
      {"automatic, Brazil, file present", threeLanguages(), 0, "pt_BR", 2, 5, "pt",
       {ingles, portugues, "Spanish", "French", "German"}},
      {"English chosen, file present", threeLanguages(), 1, "pt_BR", 1, 5, "en",
       {english1, portuguese1, "Spanish", "French", "German"}},
      {"Portuguese chosen, file present", threeLanguages(), 2, "en_US", 2, 5, "pt",
       {ingles, portugues, "Spanish", "French", "German"}},
      {"automatic, no match", threeLanguages(), 0, "ja_JP", 1, 5, "en", {}},
      {"a file language named Portuguese wins", withPortuguese, 0, "pt_BR", 4, 5, "fr tracks", {}},
      {"version 139", threeLanguages(), 4, "en_US", 4, 5, "fr tracks", {}},
      {"version 140 is ignored", v140, 4, "pt_BR", 2, 2, "pt", {ingles, portugues}},
      {"negative version", negative, 4, "en_US", 4, 5, "fr tracks", {}},
      {"capital signature is ignored", capital, 3, "en_US", 1, 2, "en", {}},
      {"no languages is ignored", noLanguages, 1, "en_US", 1, 2, "en", {}},
      {"nine languages is ignored", nine, 1, "en_US", 1, 2, "en", {}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed first, so that a case without a file doesn't read the one of the case before.
    QFile::remove(path());
    if (c.file) write(build(*c.file));
    setLocale(c.locale);
    load(c.stored);
    EXPECT_EQ(CurrentLanguage, c.current);
    EXPECT_EQ(LanguageCount, c.count);
    // One more than the count, because languages are numbered from 1 and slot 0 stays unused.
    EXPECT_EQ(LanguageNames.size(), std::size_t(c.count) + 1);
    EXPECT_EQ(LanguageMenuNames.size(), std::size_t(c.count) + 1);
    EXPECT_EQ(LanguageNames[1], english1);
    EXPECT_EQ(LanguageNames[2], portuguese1);
    // The table has 1526 texts and the unused slot 0. A shorter one ends the test here, before the
    // reads by index below.
    ASSERT_GE(UIText.size(), 1527u);
    const std::string t4 = c.text4;
    if (t4 == "en")
      EXPECT_EQ(UIText, english);
    else if (t4 == "pt")
      EXPECT_EQ(UIText, portuguese);
    else {
      EXPECT_EQ(UIText[4], QString::fromLatin1(c.text4));
      EXPECT_EQ(UIText[5], english[5]);  // what the block leaves alone stays English
    }
    EXPECT_TRUE(messagesShown().isEmpty());  // ignoring a file is silent
    if (!c.menu.empty()) {
      ASSERT_EQ(c.menu.size(), std::size_t(c.count));
      for (int k = 1; k <= c.count; ++k) EXPECT_EQ(LanguageMenuNames[k], c.menu[k - 1]) << k;
    }
  }
}

TEST_F(LanguageFileTest, BlockWritesEveryTableAndIgnoresTheSpareAndStrayIndices) {
  TestFile f = threeLanguages();
  // Block 2 (French): a repeated index (the later wins) and indices outside the table.
  auto& ui = f.blocks[1].groups[kUI];
  // Nine records in this group don't raise the table size, so 1527 stays the first index past the
  // end. The stray records must be dropped one by one while the good ones around them are kept.
  ui.push_back({7, "first"});
  ui.push_back({7, "second"});
  ui.push_back({0, "zero"});
  ui.push_back({-3, "negative"});
  ui.push_back({1527, "beyond"});
  // The last column slot is 12, so 13 is just outside.
  f.blocks[1].groups[kColumn].push_back({13, "beyond"});
  write(build(f));
  load(4);
  EXPECT_EQ(UIText[7], QStringLiteral("second"));
  EXPECT_EQ(UIText.size(), 1527u);
  // Slot 0 stays empty although a record names it, and this is what makes padding with index 0
  // harmless.
  EXPECT_TRUE(UIText[0].isEmpty());
  EXPECT_EQ(FileDialogTexts[2], QStringLiteral("fr opening"));
  EXPECT_EQ(SymbolNames[1], QStringLiteral("fr airport"));
  EXPECT_EQ(StyleNames[1], QStringLiteral("fr general"));
  EXPECT_EQ(ColumnNames[1], QStringLiteral("fr index"));
  EXPECT_EQ(ColumnNames.size(), 13u);
  // The header's grid count is 0 here, yet the table keeps its built-in size.
  EXPECT_EQ(GridNames.size(), 32u);
  for (const TextTable* t : {&UIText, &FileDialogTexts, &SymbolNames, &StyleNames, &ColumnNames})
    for (const QString& s : *t) EXPECT_FALSE(s.contains(QStringLiteral("spare")));
}

TEST_F(LanguageFileTest, HeaderCountsEnlargeTablesButNeverShrinkThem) {
  TestFile f = threeLanguages();
  f.uiCount = 1600;
  f.gridCount = 40;
  // The highest index the raised count allows: 1600 counted texts and slot 0 make a table of 1601.
  f.blocks[0].groups[kUI].push_back({1600, "es last"});
  write(build(f));
  load(3);
  ASSERT_EQ(UIText.size(), 1601u);
  EXPECT_EQ(UIText[1600], QStringLiteral("es last"));
  // Slots between the built-in texts and the file's last one exist but must be empty.
  for (int k = 1527; k < 1600; ++k) EXPECT_TRUE(UIText[k].isEmpty()) << k;
  EXPECT_EQ(GridNames.size(), 41u);
  EXPECT_EQ(GridNames[1], QStringLiteral("Geographic"));

  // Now the count lies below the built-in 1526, so it has no effect. The record at 1600 is still
  // in the file but falls outside the table again, and the earlier growth to 1601 must not survive
  // the new load.
  f.uiCount = 1000;
  write(build(f));
  load(3);
  EXPECT_EQ(UIText.size(), 1527u);
  EXPECT_EQ(UIText[1526], english[1526]);

  // A built-in language ignores the counts.
  f.uiCount = 1600;
  write(build(f));
  load(2);
  EXPECT_EQ(UIText.size(), 1527u);
}

TEST_F(LanguageFileTest, TruncatedFileIsRefusedWholeAndChangesNothing) {
  const QByteArray full = build(threeLanguages());
  // What language 4 falls back to with no file at all; every cut file must give exactly this
  // result.
  const Outcome expected = withoutFile(4);
  const QStringList invalidFile{QStringLiteral("     ") + english[898]};
  // Tries every shorter length, so the cut falls in the header, in record heads and inside texts.
  // Length 0 counts as a damaged file too and is reported, unlike a missing one.
  for (qsizetype size = 0; size < full.size(); ++size) {
    SCOPED_TRACE(size);
    write(full.left(size));
    load(4);
    EXPECT_EQ(outcome(), expected);
    EXPECT_EQ(messagesShown(), invalidFile);
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), full.left(size));  // never written
  }
  // The uncut file must load, or the refusals above would prove nothing.
  write(full);
  load(4);
  EXPECT_EQ(CurrentLanguage, 4);
  EXPECT_TRUE(messagesShown().isEmpty());

  // Under Portuguese the refusal is told in Portuguese.
  write(full.left(full.size() - 1));
  setLocale("pt_BR.UTF-8");
  load(0);
  EXPECT_EQ(CurrentLanguage, 2);
  EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("     ") + portuguese[898]});
}

TEST_F(LanguageFileTest, FuzzedFilesNeverCrashAndLeaveAConsistentLanguage) {
  const QByteArray full = build(threeLanguages());
  // A fixed seed makes this generator give the same numbers everywhere, so a failing round can be
  // repeated.
  std::mt19937 random(20261227);
  for (int round = 0; round < 400; ++round) {
    QByteArray bytes = full;
    const int flips = 1 + int(random() % 8);
    // The new byte may equal the old one or hit only the letters of a text, so some files stay
    // valid. The checks below must therefore hold for loaded and refused files alike.
    for (int i = 0; i < flips; ++i) bytes[int(random() % bytes.size())] = char(random() & 0xff);
    // Every fourth round also cuts the file, to anything from nothing to one byte short of its
    // full length.
    if (round % 4 == 0) bytes.truncate(int(random() % bytes.size()));
    write(bytes);
    // Stored choices run from 0 to 11, one past the highest language number a file can give.
    const int stored = int(random() % 12);
    load(stored);
    SCOPED_TRACE(round);
    EXPECT_LE(messagesShown().size(), 1);
    ASSERT_GE(LanguageCount, 2);
    // Two built-in languages and at most eight from a file.
    ASSERT_LE(LanguageCount, 10);
    // The automatic choice 0 must have been replaced by a real language by now.
    ASSERT_GE(CurrentLanguage, 1);
    ASSERT_LE(CurrentLanguage, LanguageCount);
    ASSERT_EQ(LanguageNames.size(), std::size_t(LanguageCount) + 1);
    ASSERT_EQ(LanguageMenuNames.size(), std::size_t(LanguageCount) + 1);
    ASSERT_GE(UIText.size(), 1527u);
    ASSERT_GE(SymbolNames.size(), 274u);
    EXPECT_EQ(LanguageNames[1], QStringLiteral("English"));
    // A file that was taken brings at least one language, so a count of 2 means it was not used
    // and no text of it may remain.
    if (LanguageCount == 2) {
      // Refused or ignored: exactly a built-in language.
      EXPECT_TRUE(UIText == english || UIText == portuguese);
    }
  }
}

TEST(LanguageFilePlace, DataFolderFirstThenBesideTheProgram) {
  QTemporaryDir home;
  qputenv("QLR_HOME", home.path().toUtf8());
  int argc = 1;
  char name[] = "test_lang";
  char* argv[] = {name, nullptr};
  // applicationDirPath needs an application, but only one may exist, so one is made here only if
  // none is running. It ends with the test, before the argc and argv it refers to.
  std::optional<QCoreApplication> app;
  if (!QCoreApplication::instance()) app.emplace(argc, argv);
  const QStringList paths = Language_File_Candidates();
  // The order decides: a file in the data folder comes ahead of one beside the program.
  ASSERT_EQ(paths.size(), 2);
  EXPECT_EQ(paths[0], home.filePath("Language.dat"));
  EXPECT_EQ(paths[1], QDir(QCoreApplication::applicationDirPath()).filePath("Language.dat"));
  qunsetenv("QLR_HOME");
}

TEST(SystemLanguage, LocaleStandsInForTheUserLanguage) {
  struct Case {
    const char* allLocale;  // LC_ALL, nullptr for unset
    const char* messages;   // LC_MESSAGES
    const char* lang;       // LANG
    const char* expected;
  };
  // LC_ALL comes first, then LC_MESSAGES, then LANG, so fr_CA in LC_MESSAGES beats de_DE in LANG.
  // A locale without a name in the table, such as vi_VN, gives English, and so does having none
  // set.
  const Case cases[] = {
      {"en_US.UTF-8", nullptr, nullptr, "English"},
      {"C", nullptr, nullptr, "English"},
      {"vi_VN", nullptr, nullptr, "English"},
      {"es_ES.UTF-8", nullptr, nullptr, "Spanish"},
      {"es", nullptr, nullptr, "Spanish"},
      {"sr_RS@latin", nullptr, nullptr, "Serbian"},
      {"sr_RS", nullptr, nullptr, "Serbian"},
      {"hr_HR.UTF-8", nullptr, nullptr, "Croatian"},
      {"pt_BR.UTF-8", nullptr, nullptr, "Portuguese"},
      {"pt_AO", nullptr, nullptr, "Portuguese"},
      {"zh_TW.UTF-8", nullptr, nullptr, "Chinese"},
      {"nb_NO", nullptr, nullptr, "Norwegian"},
      {nullptr, "fr_CA.UTF-8", "de_DE.UTF-8", "French"},
      {nullptr, nullptr, "de_AT.UTF-8", "German"},
      {"it_IT", nullptr, "de_DE", "Italian"},
      {nullptr, nullptr, nullptr, "English"},
  };
  // A null value removes the variable instead of leaving it alone, so nothing carries over from
  // one case to the next.
  auto set = [](const char* name, const char* value) {
    if (value)
      qputenv(name, value);
    else
      qunsetenv(name);
  };
  for (const Case& c : cases) {
    set("LC_ALL", c.allLocale);
    set("LC_MESSAGES", c.messages);
    set("LANG", c.lang);
    EXPECT_EQ(Get_System_Language_Name(), QLatin1String(c.expected))
        << (c.allLocale ? c.allLocale : "") << (c.lang ? c.lang : "");
  }
  qunsetenv("LC_ALL");
  qunsetenv("LC_MESSAGES");
  qunsetenv("LANG");
}

TEST(SystemLanguage, IdentifierTable) {
  // The low ten bits of an identifier give the language and the rest its region, but the language
  // part is not always enough: 0x041a is Croatian and 0x081a Serbian, both with 0x1a. An unlisted
  // region falls back to English, as 0x0816 + 0x0400 = 0x0c16 shows.
  const std::pair<std::uint16_t, const char*> cases[] = {
      {0x0409, "English"},  {0x0000, "English"},    {0x042a, "English"},   {0x0c0a, "Spanish"},
      {0x040a, "Spanish"},  {0x500a, "Spanish"},    {0x081a, "Serbian"},   {0x0c1a, "Serbian"},
      {0x041a, "Croatian"}, {0x0416, "Portuguese"}, {0x0816, "Portuguese"}, {0x042f, "FYRO Macedonian"},
      {0x0430, "Sutu"},     {0x0465, "Divehi"},     {0x4001, "Arabic"},    {0x0c04, "Chinese"},
      {0x041c, "Albanian"}, {0x0816 + 0x0400, "English"},
  };
  for (const auto& [id, name] : cases) EXPECT_EQ(Language_Name_From_Id(id), QLatin1String(name)) << id;
  EXPECT_EQ(Language_Id_From_Locale("pt_BR.UTF-8"), 0x0416);
  EXPECT_EQ(Language_Id_From_Locale("pt_PT"), 0x0816);
  EXPECT_EQ(Language_Id_From_Locale("es_ES"), 0x0c0a);
  EXPECT_EQ(Language_Id_From_Locale("sr_RS@latin"), 0x081a);
  EXPECT_EQ(Language_Id_From_Locale("sr_RS"), 0x0c1a);
  // A locale that names no language gives 0, which the table above turns into English.
  EXPECT_EQ(Language_Id_From_Locale("POSIX"), 0);
}

// Python's own map of Windows locale identifiers to locale names, an independent source:
// each name we read must give the language its identifier has.
TEST(SystemLanguage, AgreesWithAnIndependentIdentifierMap) {
  const QString python = QStandardPaths::findExecutable("python3");
  if (python.isEmpty()) GTEST_SKIP() << "python3 not installed";
  QProcess p;
  // JSON keys are texts, so each identifier arrives as a decimal number: 0x0416 comes as "1046"
  // and is turned back below.
  p.start(python, {"-c", "import json, locale; print(json.dumps({str(k): v for k, v in "
                         "locale.windows_locale.items()}))"});
  ASSERT_TRUE(p.waitForFinished(-1));
  const QJsonObject map = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  // If Python failed, its output would parse to an empty object, and the loop would pass without
  // checking anything.
  ASSERT_GT(map.size(), 100);
  int checked = 0;
  for (auto it = map.begin(); it != map.end(); ++it) {
    const auto id = std::uint16_t(it.key().toInt());
    const QString expected = Language_Name_From_Id(id);
    // English is also the answer for identifiers the table doesn't know, so such an entry can't
    // show whether the locale was read correctly.
    if (expected == QLatin1String("English")) continue;
    const QString locale = it.value().toString();
    // Compares language names and not identifiers, because a locale may lead to another identifier
    // of the same language.
    EXPECT_EQ(Language_Name_From_Id(Language_Id_From_Locale(locale)), expected) << locale.toStdString();
    ++checked;
  }
  // Guards against a table that answers English too often, which would skip nearly every entry
  // unnoticed.
  EXPECT_GT(checked, 100);
}

}  // namespace
