#pragma once
// The built-in English texts, as compiled tables; Load_English_Texts copies them into the
// program-wide tables.

#include <cstddef>
#include <cstdint>

namespace english {

struct NumberedText {
  std::uint16_t number;
  const char16_t* text;
};

// UIText: only the entries that have a text, in ascending order; the others stay empty.
extern const NumberedText kUIText[];
extern const std::size_t kUITextCount;

// Dense tables, element i holds entry i + 1.
extern const char16_t* const kSymbolNames[273];
extern const char16_t* const kStyleNames[75];
extern const char16_t* const kFileDialogTexts[64];
extern const char16_t* const kGridNames[31];
extern const char16_t* const kColumnNames[12];

}  // namespace english
