#pragma once
// The text tables of the current language. Every table has the elements 0..N; element 0
// stays empty. Callers read entries by number, exactly as stored.

#include <QString>
#include <cstdint>
#include <vector>

using TextTable = std::vector<QString>;

extern TextTable UIText;           // 0..1526 (a language file may enlarge it)
extern TextTable SymbolNames;      // 0..273
extern TextTable StyleNames;       // 0..75
extern TextTable FileDialogTexts;  // 0..64
extern TextTable GridNames;        // 0..31
extern TextTable ColumnNames;      // 0..12
extern TextTable LanguageNames;    // 0..LanguageCount, English names
extern TextTable LanguageMenuNames;  // 0..LanguageCount, names in the current language
extern std::uint8_t LanguageCount;   // 2..10
extern std::uint8_t CurrentLanguage;  // 1-based; 0 = choose automatically

// The UIText entry of the current language; empty for a number the table does not hold.
QString UI_Text(int number);

void Load_English_Texts();
void Fill_English_Symbol_Names(TextTable& names);
void Load_Portuguese_Texts();
void Load_Language();
QString Get_System_Language_Name();
