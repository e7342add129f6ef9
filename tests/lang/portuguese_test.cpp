// The built-in Portuguese tables against the English ones: same ranges, same coverage,
// English kept exactly where Portuguese keeps it, and the texts other code relies on.

#include "lang/texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Loads the built-in English and Portuguese texts one after the other and compares copies of the
// global tables they fill. english() and portuguese() each prepare the language lists, load, and
// return a snapshot as a Tables value, which later loads leave alone. expectCoverage then walks
// two snapshots entry by entry, using the lists of kept numbers to decide whether an entry must
// equal the English or differ from it. The last language loaded stays in the globals, and several
// tests read them directly after calling portuguese().
struct Tables {
  TextTable ui, symbols, styles, fileDialogs, grids, columns, names, menuNames;
};

// Copies the eight globals in the order of the fields of Tables. All have the same type, so a
// swapped pair would still compile and compare the wrong tables.
Tables snapshot() {
  return {UIText, SymbolNames, StyleNames, FileDialogTexts, GridNames, ColumnNames, LanguageNames,
          LanguageMenuNames};
}

// Gives both lists the indexes 0 to 2, of which the tests read 1 and 2. It has to run before a
// load, since it blanks whatever the lists held.
void prepareLists() {
  LanguageNames.assign(3, QString());
  LanguageMenuNames.assign(3, QString());
}

Tables english() {
  prepareLists();
  Load_English_Texts();
  return snapshot();
}

Tables portuguese() {
  prepareLists();
  Load_Portuguese_Texts();
  return snapshot();
}

// Numbers whose Portuguese text must equal the English one, such as 60 "m" or 127 "EPE". A number
// left out must differ, so a new text that is the same in both languages has to be added here.
const std::set<int> kKeptUIText = {
    7,    11,   12,   13,   22,   26,   27,   28,   29,   30,   32,   33,   38,   39,   42,   43,   44,
    45,   46,   47,   50,   54,   55,   56,   57,   58,   59,   60,   61,   62,   63,   64,   65,   66,
    69,   70,   71,   72,   73,   74,   75,   76,   78,   87,   92,   93,   99,   118,  124,  127,  128,
    129,  169,  211,  221,  312,  313,  316,  333,  360,  361,  384,  429,  439,  491,  492,  493,  599,
    630,  662,  711,  748,  808,  809,  1015, 1068, 1069, 1078, 1080, 1090, 1189, 1192, 1201, 1202, 1204,
    1221, 1231, 1241, 1244, 1253, 1259, 1279, 1300, 1303, 1308, 1328, 1375, 1376, 1413, 1471, 1486};

// For tables that are mostly kept: allBut(31, {1, 25, 30}) gives the other 28 numbers from 1 to
// 31.
std::set<int> allBut(int last, std::set<int> except) {
  std::set<int> kept;
  for (int k = 1; k <= last; ++k)
    if (!except.count(k)) kept.insert(k);
  return kept;
}

// The run from 266 to 273 at the end covers "Buzzer 1" to "Buzzer 8".
const std::set<int> kKeptSymbols = {4,   19,  23,  25,  38,  47,  48,  61,  64,  126, 143, 163, 213,
                                    214, 215, 219, 260, 266, 267, 268, 269, 270, 271, 272, 273};

// Every entry filled exactly where English fills it; the kept ones equal English, all the
// others are translated (differ from English).
void expectCoverage(const char* name, const TextTable& en, const TextTable& pt, const std::set<int>& kept) {
  // The loop indexes both tables by the size of en, so a difference in size must stop here. ASSERT
  // leaves only this helper; the calling test goes on with its next table.
  ASSERT_EQ(pt.size(), en.size()) << name;
  EXPECT_TRUE(pt[0].isEmpty()) << name;
  int translated = 0;
  for (std::size_t k = 1; k < en.size(); ++k) {
    SCOPED_TRACE(std::string(name) + " " + std::to_string(k));
    // Must come before the skip below, or a Portuguese text without an English counterpart would
    // go unnoticed.
    EXPECT_EQ(pt[k].isEmpty(), en[k].isEmpty()) << en[k].toStdString();
    if (en[k].isEmpty()) continue;
    if (kept.count(int(k))) {
      EXPECT_EQ(pt[k], en[k]);
    } else {
      EXPECT_NE(pt[k], en[k]);
      ++translated;
    }
  }
  // Matters only where kept is empty, as for StyleNames: at least one entry must then be
  // translated.
  EXPECT_GT(translated + int(kept.size()), 0);
}

TEST(PortugueseTexts, SameRangesAndCoverageAsEnglishWithTheKeptEntriesInEnglish) {
  const Tables en = english();
  const Tables pt = portuguese();
  expectCoverage("UIText", en.ui, pt.ui, kKeptUIText);
  expectCoverage("SymbolNames", en.symbols, pt.symbols, kKeptSymbols);
  expectCoverage("StyleNames", en.styles, pt.styles, {});
  expectCoverage("FileDialogTexts", en.fileDialogs, pt.fileDialogs, {38, 46, 47});
  // Only 1, 25 and 30 may differ from English. In Portuguese both 30 and 31 read "Dutch Grid", but
  // 31 is a kept entry while 30 has another text in English.
  expectCoverage("GridNames", en.grids, pt.grids, allBut(31, {1, 25, 30}));
  expectCoverage("ColumnNames", en.columns, pt.columns, {5, 9});
  // The comparison above ties these two to English, so they are empty in both languages.
  EXPECT_TRUE(pt.ui[121].isEmpty());
  EXPECT_TRUE(pt.ui[122].isEmpty());
}

TEST(PortugueseTexts, FixedTextsAreExact) {
  portuguese();
  // Points at the global table itself, not at a snapshot, so portuguese() has to run before the
  // texts are compared.
  struct Fixed {
    const TextTable* table;
    int number;
    const char16_t* text;
  };
  const Fixed fixed[] = {
      {&UIText, 2, u"Inglês"},
      {&UIText, 3, u"Português"},
      {&UIText, 31, u"Alt"},
      {&UIText, 34, u"Eas"},
      {&UIText, 35, u"Nor"},
      {&UIText, 43, u"Full"},
      {&UIText, 60, u"m"},
      {&UIText, 66, u"varas"},
      {&UIText, 67, u"braças"},
      {&UIText, 68, u"léguas"},
      {&UIText, 77, u"braça²"},
      {&UIText, 79, u"alqueirões"},
      {&UIText, 80, u"léguas²"},
      {&UIText, 115, u"Projeto"},
      {&UIText, 127, u"EPE"},
      {&UIText, 217, u"Interface NMEA 0183"},
      {&UIText, 219, u"Simulação"},
      {&UIText, 378, u"Aproximar "},
      {&UIText, 379, u"Afastar   "},
      {&UIText, 575, u"Último Arquivo de Catálogo"},
      {&UIText, 895, u"A escala do Grid do Usuário deve situar-se entre 0.8 a 1.2!"},
      {&UIText, 989, u"Os Estilos #1 a #4 não podem ser removidos!"},
      {&UIText, 1010, u"Identificação  Recebida!"},
      {&UIText, 1029, u"Criar Trilhas Amarelas de Fundo "},
      {&UIText, 1077, u"Registrar Pontos de Desligamento "},
      {&UIText, 1183, u"O programa Google Earth não foi encontrado! "},
      {&UIText, 1325, u"O programa Adobe Reader não foi encontrado! "},
      {&UIText, 1388, u"Novo Motorista ou Status"},
      {&UIText, 1425, u"Travar"},
      {&UIText, 1440, u"Por comando ##"},
      {&UIText, 1445, u"Website Ativado por Comando ##"},
      {&UIText, 1487, u"Ativar Parada Segura"},
      {&UIText, 1504, u"menor que"},
      {&StyleNames, 4, u"RGB"},
      {&FileDialogTexts, 5, u"Arquivo do GPS Quillorant (*.qlr)"},
      {&FileDialogTexts, 39, u"JPEG Compliant (*.jpg;*.jpeg;*.jpe;*.jfif)"},
      {&GridNames, 1, u"Geográficas"},
      {&GridNames, 2, u"(UTM) Universal Trans. Mercator"},
      {&GridNames, 25, u"Colombiano"},
      {&GridNames, 30, u"Dutch Grid"},
      {&GridNames, 31, u"Dutch Grid"},
      {&SymbolNames, 48, u"( Waypoint )"},
      {&SymbolNames, 266, u"Buzzer 1"},
      {&SymbolNames, 273, u"Buzzer 8"},
      {&LanguageMenuNames, 1, u"Inglês"},
      {&LanguageMenuNames, 2, u"Português"},
      {&LanguageNames, 1, u"English"},
      {&LanguageNames, 2, u"Portuguese"},
  };
  // Blanks count in this comparison: "Aproximar " and "Afastar   " are both padded to 10
  // characters.
  for (const Fixed& f : fixed) EXPECT_EQ((*f.table)[f.number], QString::fromUtf16(f.text)) << f.number;

  // The double blank before the bracket of three filter descriptions.
  for (int k : {48, 59, 62}) EXPECT_TRUE(FileDialogTexts[k].contains(QStringLiteral("  ("))) << k;
  // Numbered captions keep the number sign.
  EXPECT_TRUE(UIText[731].endsWith(QLatin1Char('#')));
}

TEST(PortugueseTexts, ColumnNamesAreShortPlainAsciiFieldNames) {
  portuguese();
  const char* expected[] = {"",      "Indice", "Nome",    "Comentario", "Icone", "Altitude", "Data",
                            "Angulo", "Zona",   "Display", "Cor",        "Estilo", "Escala"};
  ASSERT_EQ(ColumnNames.size(), 13u);
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(ColumnNames[k], QLatin1String(expected[k]));
    // "Comentario" uses all 10 characters, so a longer name or an accented letter in this table
    // fails.
    EXPECT_LE(ColumnNames[k].size(), 10);
    for (QChar c : ColumnNames[k]) EXPECT_LT(c.unicode(), 0x80) << k;
  }
}

TEST(PortugueseTexts, NoTextsOfTheEarlierLanguageRemainAfterSwitching) {
  const Tables en = english();
  const Tables pt = portuguese();
  // A language file may have written over entries; loading a built-in language drops that.
  UIText[4] = QStringLiteral("left over");
  UIText.resize(1700, QStringLiteral("left over"));
  SymbolNames[1] = QStringLiteral("left over");
  // The loaders are called directly, without prepareLists, so they alone must remove the changes
  // made above.
  Load_English_Texts();
  const Tables enAgain = snapshot();
  // Comparing whole tables also compares their sizes, so entries left from the resize would show.
  EXPECT_EQ(enAgain.ui, en.ui);
  EXPECT_EQ(enAgain.symbols, en.symbols);
  Load_Portuguese_Texts();
  const Tables ptAgain = snapshot();
  EXPECT_EQ(ptAgain.ui, pt.ui);
  EXPECT_EQ(ptAgain.symbols, pt.symbols);
  EXPECT_EQ(ptAgain.styles, pt.styles);
  EXPECT_EQ(ptAgain.fileDialogs, pt.fileDialogs);
  EXPECT_EQ(ptAgain.grids, pt.grids);
  EXPECT_EQ(ptAgain.columns, pt.columns);
}

TEST(PortugueseTexts, EnglishSymbolNamesStayAvailableUnderPortuguese) {
  english();
  // Holds 0 to 273, the last symbol number; the caller sizes the table before it is filled.
  TextTable fromEnglish(274);
  Fill_English_Symbol_Names(fromEnglish);
  portuguese();
  TextTable fromPortuguese(274);
  Fill_English_Symbol_Names(fromPortuguese);
  EXPECT_EQ(fromPortuguese, fromEnglish);
  EXPECT_EQ(fromPortuguese[1], QStringLiteral("Airport"));
  // Shows that the global table really was Portuguese while the filled one stayed English.
  EXPECT_NE(SymbolNames[1], fromPortuguese[1]);
}

}  // namespace
