#include "lang/own_texts.h"

#include <cstddef>

TextTable OwnTexts;

namespace {

constexpr std::size_t kCount = static_cast<std::size_t>(OwnText::Last) + 1;

struct Entry {
  OwnText number;
  const char16_t* text;
};

const Entry kEnglish[] = {
    {OwnText::UnknownUnits, u"Unknown units"},
    {OwnText::RegisterUnit, u"Register..."},
    {OwnText::DismissUnit, u"Dismiss"},
    {OwnText::GiveUnitToVehicle, u"Give the unit %1 (from %2) to the vehicle \"%3\"?"},
    {OwnText::FieldRefusesSeparators, u"A name or phone number may hold neither \"|\" nor line breaks."},
    {OwnText::PortMappedElsewhere, u"The router already maps port %1 to %2; that mapping was left alone."},
    {OwnText::ListenFailed, u"Port %1: %2"},
};

const Entry kPortuguese[] = {
    {OwnText::UnknownUnits, u"Unidades desconhecidas"},
    {OwnText::RegisterUnit, u"Registrar..."},
    {OwnText::DismissUnit, u"Dispensar"},
    {OwnText::GiveUnitToVehicle, u"Atribuir a unidade %1 (de %2) ao veículo \"%3\"?"},
    {OwnText::FieldRefusesSeparators, u"Um nome ou número de telefone não pode conter \"|\" nem quebras de linha."},
    {OwnText::PortMappedElsewhere, u"O roteador já mapeia a porta %1 para %2; esse mapeamento foi mantido."},
    {OwnText::ListenFailed, u"Porta %1: %2"},
};

template <std::size_t N>
void fill(TextTable& texts, const Entry (&entries)[N]) {
  texts.assign(kCount, QString());
  for (const Entry& e : entries) texts[static_cast<std::size_t>(e.number)] = QString::fromUtf16(e.text);
}

}  // namespace

void Fill_English_Own_Texts(TextTable& texts) { fill(texts, kEnglish); }
void Fill_Portuguese_Own_Texts(TextTable& texts) { fill(texts, kPortuguese); }

QString Own_Text(OwnText text) {
  const auto n = static_cast<std::size_t>(text);
  if (n < OwnTexts.size() && !OwnTexts[n].isEmpty()) return OwnTexts[n];
  for (const Entry& e : kEnglish)
    if (e.number == text) return QString::fromUtf16(e.text);
  return {};
}
