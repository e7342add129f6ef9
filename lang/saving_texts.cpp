/*
 * Keeps three texts about failed saves in English and Portuguese; loading a language refills the
 * shared table, and lookups fall back to English.
 */
#include "lang/saving_texts.h"

TextTable SavingTexts;

namespace {

const char16_t* const kEnglish[] = {
    u"",
    u"The file could not be written. The old file is kept unchanged.",
    u"The file is read-only and was not replaced. The old file is kept unchanged.",
    u"The settings could not be saved. The settings file was left as it was.",
};

const char16_t* const kPortuguese[] = {
    u"",
    u"Não foi possível gravar o arquivo. O arquivo antigo foi mantido sem alterações.",
    u"O arquivo é somente leitura e não foi substituído. O arquivo antigo foi mantido sem alterações.",
    u"Não foi possível salvar as configurações. O arquivo de configurações ficou como estava.",
};

// Both arrays must hold exactly four texts in the same order, since the position is the SavingText
// value. Slot 0 stays empty.
void fill(const char16_t* const (&texts)[4]) {
  SavingTexts.assign(4, QString());
  for (std::size_t i = 1; i < 4; ++i) SavingTexts[i] = QString::fromUtf16(texts[i]);
}

}  // namespace

void Load_English_Saving_Texts() { fill(kEnglish); }
void Load_Portuguese_Saving_Texts() { fill(kPortuguese); }

QString Saving_Text(SavingText which) {
  const std::size_t i = std::size_t(which);
  if (i < SavingTexts.size() && !SavingTexts[i].isEmpty()) return SavingTexts[i];
  // Not range-checked: the value must be 0 to 3, and 0 gives an empty text.
  return QString::fromUtf16(kEnglish[i]);
}
