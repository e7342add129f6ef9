/*
 * Holds the text tables as globals and fills them with the English texts from the arrays in
 * english_tables.h. Load_English_Texts gives each table its full size before copying, so a number
 * without an English text reads as an empty string. UI_Text is the checked way into UIText and
 * gives an empty string for a number outside it.
 */
#include "lang/texts.h"

#include "lang/english_tables.h"
#include "lang/own_texts.h"

#include <algorithm>

QString UI_Text(int number) {
  return number >= 0 && static_cast<size_t>(number) < UIText.size() ? UIText[static_cast<size_t>(number)] : QString();
}

TextTable UIText;
TextTable SymbolNames;
TextTable StyleNames;
TextTable FileDialogTexts;
TextTable GridNames;
TextTable ColumnNames;
TextTable LanguageNames;
TextTable LanguageMenuNames;
std::uint8_t LanguageCount = 0;
std::uint8_t CurrentLanguage = 0;

namespace {

constexpr std::size_t kSymbolCount = 273;

template <std::size_t N>
void Fill_Dense(TextTable& table, const char16_t* const (&texts)[N]) {
  // One element more than the source array, so text i lands at number i + 1 and element 0 stays
  // empty: three texts give a table 0..3.
  table.assign(N + 1, QString());
  for (std::size_t i = 0; i < N; ++i) table[i + 1] = QString::fromUtf16(texts[i]);
}

}  // namespace

void Fill_English_Symbol_Names(TextTable& names) {
  // Writes 1..273 only; an array shorter than that gets what fits and is never resized.
  const std::size_t last = names.empty() ? 0 : std::min(names.size() - 1, kSymbolCount);
  for (std::size_t k = 1; k <= last; ++k) names[k] = QString::fromUtf16(english::kSymbolNames[k - 1]);
}

void Load_English_Texts() {
  StyleNames.assign(76, QString());
  FileDialogTexts.assign(65, QString());
  GridNames.assign(32, QString());
  SymbolNames.assign(kSymbolCount + 1, QString());
  ColumnNames.assign(13, QString());
  UIText.assign(1527, QString());

  // The language routine sizes the lists first; make sure entries 1 and 2 exist anyway.
  if (LanguageNames.size() < 3) LanguageNames.resize(3);
  if (LanguageMenuNames.size() < 3) LanguageMenuNames.resize(3);
  LanguageMenuNames[1] = LanguageNames[1] = QStringLiteral("English");
  LanguageMenuNames[2] = LanguageNames[2] = QStringLiteral("Portuguese");

  Fill_Dense(GridNames, english::kGridNames);
  Fill_Dense(FileDialogTexts, english::kFileDialogTexts);
  Fill_Dense(StyleNames, english::kStyleNames);
  Fill_English_Symbol_Names(SymbolNames);
  Fill_Dense(ColumnNames, english::kColumnNames);
  for (std::size_t i = 0; i < english::kUITextCount; ++i) {
    const auto& e = english::kUIText[i];
    // These texts come as pairs of number and text, not as a dense list. A number past the table's
    // end is skipped rather than written out of bounds.
    if (e.number < UIText.size()) UIText[e.number] = QString::fromUtf16(e.text);
  }
  Fill_English_Own_Texts(OwnTexts);
}
