// The built-in English tables: sizes, empty entries, the entries whose blanks matter, and a
// digest of every table so that any slip in a text shows up.

#include "lang/texts.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

#include <set>

namespace {

// Hashes elements 1 to the end as lines of number, tab, text and newline in UTF-8. With the number
// in the line, a text moved to another place changes the digest just as a changed letter does.
// Element 0 stays out, so its emptiness has its own check below.
QString Digest(const TextTable& t) {
  QCryptographicHash h(QCryptographicHash::Sha256);
  // The number is filled in first and the text last, so a percent sign with digits inside a text
  // is not taken for a place marker.
  for (size_t n = 1; n < t.size(); ++n) h.addData(QStringLiteral("%1\t%2\n").arg(n).arg(t[n]).toUtf8());
  return QString::fromLatin1(h.result().toHex());
}

class EnglishTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set to 0 so that the value 1 expected in the language list test must come from the load and
    // not from an earlier test.
    CurrentLanguage = 0;
    Load_Language();
  }
};

TEST_F(EnglishTexts, TablesHaveTheirSizesAndEmptyElementZero) {
  // Each size counts the unused element 0, so 1527 means texts 1 to 1526.
  EXPECT_EQ(UIText.size(), 1527u);
  EXPECT_EQ(SymbolNames.size(), 274u);
  EXPECT_EQ(StyleNames.size(), 76u);
  EXPECT_EQ(FileDialogTexts.size(), 65u);
  EXPECT_EQ(GridNames.size(), 32u);
  EXPECT_EQ(ColumnNames.size(), 13u);
  for (const TextTable* t : {&UIText, &SymbolNames, &StyleNames, &FileDialogTexts, &GridNames, &ColumnNames})
    EXPECT_TRUE((*t)[0].isEmpty());
  // UIText is left out here because it has empty entries of its own, which the next test lists by
  // number.
  for (const TextTable* t : {&SymbolNames, &StyleNames, &FileDialogTexts, &GridNames, &ColumnNames})
    for (size_t n = 1; n < t->size(); ++n) EXPECT_FALSE((*t)[n].isEmpty()) << n;
}

TEST_F(EnglishTexts, UITextIsEmptyExactlyWhereNoTextExists) {
  const std::set<int> empty = {21,   51,   52,   121,  122,  233,  504,  505,  615,  617,  647,
                               812,  1002, 1003, 1004, 1118, 1122, 1124, 1125, 1128, 1135, 1137,
                               1145, 1146, 1147, 1148, 1149, 1150, 1158, 1329, 1444};
  int filled = 0;
  for (int n = 1; n <= 1526; ++n) {
    // The comparison fails both ways: for a text missing where one belongs and for a text filled
    // in where none exists.
    EXPECT_EQ(UIText[size_t(n)].isEmpty(), empty.count(n) == 1) << n;
    filled += !UIText[size_t(n)].isEmpty();
  }
  // The set holds 31 numbers, and 1526 - 31 = 1495.
  EXPECT_EQ(filled, 1495);
}

TEST_F(EnglishTexts, EntriesWhoseBlanksAndCharactersMatter) {
  // The comparison is exact, so an editor that strips a trailing blank or joins two blanks makes a
  // case fail. Characters outside ASCII are written as escapes and do not depend on the encoding
  // of the source.
  const std::pair<int, QString> cases[] = {
      {31, "Alt "},
      {34, "Eas "},
      {35, "Nor "},
      {217, "NMEA 0183 "},
      {219, "Simulation "},
      {515, "<<  Abort  >>"},
      {642, "Type the false origin of User Grid.     The imported data must be in meters."},
      {726, "GPS Datum must be the Same of  GPS Quillorant Datum"},
      {729, "GPS Quillorant  - Tracks / Routes"},
      {827, "Warning: the export in Rectangular Coordinates (ie. UTM)  is possible only if all data are in the "
            "same zone"},
      {1312, QString::fromUtf16(u"Rotation:  0-360\u00BA")},
      {1388, "New Driver or Status "},
      {1425, "Lock "},
      {1487, "Activate Safe Stop "},
      {1504, "less than "},
      {69, QString::fromUtf16(u"m\u00B2")},
      {1311, QString::fromUtf16(u"Tilt: 0-90\u00BA")},
      {1526, "API Version"},
      {1, "Loading Language File"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(UIText[size_t(n)], text) << n;
  EXPECT_EQ(StyleNames[4], "RGB ");
}

TEST_F(EnglishTexts, TextsNamingWindowsAreWordedForThisSystem) {
  EXPECT_EQ(UIText[501], "For Linux");
  EXPECT_EQ(UIText[921], "The ClipBoard doesn't have a valid picture!");
  EXPECT_EQ(UIText[1287], "The text was already copied to the ClipBoard.");
}

// A text is found by its number, so merging equal texts would shift the entries behind them.
TEST_F(EnglishTexts, EqualTextsStaySeparateEntries) {
  for (int n : {24, 140, 230}) EXPECT_EQ(UIText[size_t(n)], "Exit") << n;
  EXPECT_EQ(UIText[164], "Quit");
  EXPECT_EQ(UIText[243], "Quit");
  EXPECT_EQ(UIText[55], "m");
  EXPECT_EQ(UIText[60], "m");
  const std::pair<int, int> symbols[] = {{14, 123}, {49, 155},  {56, 209},  {81, 210},  {20, 206},
                                         {63, 131}, {22, 235}, {189, 236}, {116, 222}, {133, 223}};
  for (const auto& [a, b] : symbols) EXPECT_EQ(SymbolNames[size_t(a)], SymbolNames[size_t(b)]) << a;
  // Equality alone would also pass if both entries of a pair were wrong in the same way, so the
  // wording of two pairs is pinned as well.
  EXPECT_EQ(SymbolNames[14], "Fishing Area");
  EXPECT_EQ(SymbolNames[133], "Flag, Red");
  EXPECT_EQ(GridNames[10], "Swedish Grid");
  EXPECT_EQ(GridNames[11], "Swedish Grid");
  EXPECT_EQ(GridNames[16], "German Grid");
  EXPECT_EQ(GridNames[17], "German Grid");
}

// The masks are compared to the letter as they stand. A change to one of them also changes the
// digest of this table.
TEST_F(EnglishTexts, FileDialogTextsKeepTheirOddities) {
  EXPECT_EQ(FileDialogTexts[63], "GPS Quillorant Files (*.qlr,*.qlz*,.gz)");
  EXPECT_EQ(FileDialogTexts[56], "Map Files (*pjc;*.map)");
  EXPECT_EQ(FileDialogTexts[62], "Binary Files (*bin,*dwl)");
  EXPECT_EQ(FileDialogTexts[1], "All Files (*.*)");
  EXPECT_EQ(ColumnNames[12], "Scale");
}

// A digest tells only that a table differs, not where; the tests above point to single entries.
TEST_F(EnglishTexts, EveryTableMatchesItsDigest) {
  EXPECT_EQ(Digest(UIText), "516f4bf823586493ab4f5b42fb1c417a463db90b4532e84fd87b702add75f8ea");
  EXPECT_EQ(Digest(SymbolNames), "f892da1e857cc704354779f060da29f8c327cf6f933e78c735889be4202cddf1");
  EXPECT_EQ(Digest(StyleNames), "6a9cd7d45c92c85591e6bdf4b2677f92df66e2e984e176b769efe78d5fc9bc66");
  EXPECT_EQ(Digest(FileDialogTexts), "d2d319c317092d636f29d6e5af00ab7f6af66fd3f434b93048c9ed8282cad671");
  EXPECT_EQ(Digest(GridNames), "f981d2ac7a8b659f4a042853924bdd6a2057e0740461f11245cf24bf49c3a016");
  EXPECT_EQ(Digest(ColumnNames), "1b44f168e907c78c1a02bea3666c82a38f9e32ec685e9a68edf3a04f34e2c09a");
}

TEST_F(EnglishTexts, LanguageListAndReloadDiscardsEarlierTexts) {
  EXPECT_EQ(LanguageCount, 2);
  EXPECT_EQ(CurrentLanguage, 1);
  // Two languages take three elements, because element 0 is unused here too.
  ASSERT_EQ(LanguageNames.size(), 3u);
  EXPECT_EQ(LanguageNames[1], "English");
  EXPECT_EQ(LanguageNames[2], "Portuguese");
  EXPECT_EQ(LanguageMenuNames[1], "English");
  EXPECT_EQ(LanguageMenuNames[2], "Portuguese");

  // Four kinds of leftovers: a replaced text, a filled empty entry, a table grown to 1600 and a
  // change in a second table. The reload has to undo them all.
  UIText[892] = "Nenhum dado selecionado!";
  UIText[121] = "written by a language file";
  UIText.resize(1600, "x");
  SymbolNames[1] = "Aeroporto";
  Load_English_Texts();
  EXPECT_EQ(UIText.size(), 1527u);
  EXPECT_EQ(UIText[892], "No data selected!");
  EXPECT_TRUE(UIText[121].isEmpty());
  EXPECT_EQ(SymbolNames[1], "Airport");
}

TEST(EnglishSymbolNames, FillWritesOnlyEntriesOneTo273) {
  // The filler word shows what was not written: it must survive in element 0 and from element 274
  // on.
  TextTable names(300, "keep");
  Fill_English_Symbol_Names(names);
  EXPECT_EQ(names.size(), 300u);
  EXPECT_EQ(names[0], "keep");
  EXPECT_EQ(names[1], "Airport");
  EXPECT_EQ(names[273], "Buzzer 8");
  EXPECT_EQ(names[274], "keep");

  TextTable small(10, "keep");  // too short: filled as far as it goes, never resized
  Fill_English_Symbol_Names(small);
  EXPECT_EQ(small.size(), 10u);
  EXPECT_EQ(small[0], "keep");
  // The last element of the short table is filled like the same one of the long table.
  EXPECT_EQ(small[9], names[9]);
  TextTable none;
  Fill_English_Symbol_Names(none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
