#pragma once
// The program's own texts about saves that did not happen, in the language of the text
// tables: what happened and that the old file stays. The loaders of the text tables fill
// them with the table of their language.

#include "lang/texts.h"

enum class SavingText { FileNotWritten = 1, FileReadOnly = 2, SettingsNotSaved = 3 };

extern TextTable SavingTexts;  // 0..3

void Load_English_Saving_Texts();
void Load_Portuguese_Saving_Texts();

// The text in the current language (English when its table has none).
QString Saving_Text(SavingText which);
