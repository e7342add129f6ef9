#include "lang/texts.h"

// The built-in languages only: English and Portuguese in the list, English texts loaded.
void Load_Language() {
  LanguageNames.assign(3, QString());
  LanguageMenuNames.assign(3, QString());
  LanguageCount = 2;
  // Automatic (0) or an unknown choice becomes English; a recorded choice is kept for the settings.
  if (CurrentLanguage == 0 || CurrentLanguage > LanguageCount) CurrentLanguage = 1;
  Load_English_Texts();
}
