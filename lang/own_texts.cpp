/*
 * Keeps the program's own texts in two languages and hands them out by OwnText number. A fill
 * function lays one language's entries into a table indexed by that number, and lookups read the
 * shared table OwnTexts, falling back to the English entries wherever it has nothing. The last two
 * functions build short phrases from such lookups, so they follow the current language too.
 */
#include "lang/own_texts.h"

#include <cstddef>

// Empty until a fill function is given it; Own_Text already works before that, in English.
TextTable OwnTexts;

namespace {

// One slot for each number from 0 to Last, which is 33 while KeptWorkOpen is 32. Last has to stay
// equal to the highest number, because fill indexes the table by number without a range check.
constexpr std::size_t kCount = static_cast<std::size_t>(OwnText::Last) + 1;

// Each text carries its number, so the order of the entries in the tables below has no effect on
// lookups. The text must end in a zero character, since it is converted without a length.
struct Entry {
  OwnText number;
  const char16_t* text;
};

// Serves twice: as the source for the English table and as the fallback of Own_Text. A number
// missing here can therefore come out empty, so a new OwnText needs its entry here first. The
// texts for FileNotWritten, FileReadOnly and SettingsNotSaved also stand word for word in
// lang/saving_texts.cpp, and a change of wording has to be made in both places.
const Entry kEnglish[] = {
    {OwnText::UnknownUnits, u"Unknown units"},
    {OwnText::RegisterUnit, u"Register..."},
    {OwnText::DismissUnit, u"Dismiss"},
    {OwnText::GiveUnitToVehicle, u"Give the unit %1 (from %2) to the vehicle \"%3\"?"},
    {OwnText::FieldRefusesSeparators, u"A name or phone number may hold neither \"|\" nor line breaks."},
    {OwnText::PortMappedElsewhere, u"The router already maps port %1 to %2; that mapping was left alone."},
    {OwnText::ListenFailed, u"Port %1: %2"},
    {OwnText::DamagedNotRead, u"The file is damaged and was not read."},
    {OwnText::DamagedReadInPart, u"The file is damaged and was read only in part."},
    {OwnText::SaveUnderNewName, u"Save the data read under a new name; the damaged file is kept as it is."},
    {OwnText::Line, u"line"},
    {OwnText::ReadBeforeFault, u"Read before the fault:"},
    {OwnText::Points, u"points"},
    {OwnText::Waypoints, u"waypoints"},
    {OwnText::AllSupportedFiles, u"All supported files"},
    {OwnText::GuideNotFound, u"The reference guide was not found:"},
    {OwnText::ReferenceGuide, u"Reference Guide"},
    {OwnText::FileNotWritten, u"The file could not be written. The old file is kept unchanged."},
    {OwnText::FileReadOnly, u"The file is read-only and was not replaced. The old file is kept unchanged."},
    {OwnText::SettingsNotSaved, u"The settings could not be saved. The settings file was left as it was."},
    {OwnText::NotNumbersInFile, u"The file was read, but some of its values were not numbers. They were read as 0, or as no position, and the points without a position were left out."},
    {OwnText::ValuesRepaired, u"Values repaired:"},
    {OwnText::TrashNotOpened, u"No program on this machine opens the trash. The backup copies are kept in:"},
    {OwnText::BackupNotKept, u"The file was saved, but its old version could not be kept in the trash: no backup of it was kept."},
    {OwnText::SetLeftAsItIs, u"A save of these files was stopped before it was finished, and they were left as they are:"},
    {OwnText::SetJournalNotItsOwn, u"Its journal names other files than its own, or was written by another version of the program; nothing was done for it."},
    {OwnText::SetChangedSince, u"A file of the set was changed, replaced or deleted after the save stopped, and was not overwritten:"},
    {OwnText::SetNotWritable, u"The folder could not be written; the set is completed at the next open or start. The reason:"},
    {OwnText::SetNewFilesKept, u"The new files are kept, hidden, beside them:"},
    {OwnText::KeptWork, u"The last session ended without asking, and its work was kept in:"},
    {OwnText::KeptWorkOf, u"It is the work on:"},
    {OwnText::KeptWorkOpen, u"Open it now? Yes opens it. No leaves the file where it is, and a later session that ends without asking may write over it. Cancel asks again at the next start."},
};

// A number left out here shows its English text instead of a blank. The markers %1, %2 and %3 must
// keep the meaning they have in the English entry, though they may change places in the sentence.
const Entry kPortuguese[] = {
    {OwnText::UnknownUnits, u"Unidades desconhecidas"},
    {OwnText::RegisterUnit, u"Registrar..."},
    {OwnText::DismissUnit, u"Dispensar"},
    {OwnText::GiveUnitToVehicle, u"Atribuir a unidade %1 (de %2) ao veículo \"%3\"?"},
    {OwnText::FieldRefusesSeparators, u"Um nome ou número de telefone não pode conter \"|\" nem quebras de linha."},
    {OwnText::PortMappedElsewhere, u"O roteador já mapeia a porta %1 para %2; esse mapeamento foi mantido."},
    {OwnText::ListenFailed, u"Porta %1: %2"},
    {OwnText::DamagedNotRead, u"O arquivo está danificado e não foi lido."},
    {OwnText::DamagedReadInPart, u"O arquivo está danificado e foi lido apenas em parte."},
    {OwnText::SaveUnderNewName, u"Salve os dados lidos com um novo nome; o arquivo danificado é mantido como está."},
    {OwnText::Line, u"linha"},
    {OwnText::ReadBeforeFault, u"Lido antes do defeito:"},
    {OwnText::Points, u"pontos"},
    {OwnText::Waypoints, u"waypoints"},
    {OwnText::AllSupportedFiles, u"Todos os arquivos suportados"},
    {OwnText::GuideNotFound, u"O guia de referência não foi encontrado:"},
    {OwnText::ReferenceGuide, u"Guia de Referência"},
    {OwnText::FileNotWritten, u"Não foi possível gravar o arquivo. O arquivo antigo foi mantido sem alterações."},
    {OwnText::FileReadOnly, u"O arquivo é somente leitura e não foi substituído. O arquivo antigo foi mantido sem alterações."},
    {OwnText::SettingsNotSaved, u"Não foi possível salvar as configurações. O arquivo de configurações ficou como estava."},
    {OwnText::NotNumbersInFile, u"O arquivo foi lido, mas alguns de seus valores não eram números. Eles foram lidos como 0, ou como sem posição, e os pontos sem posição foram deixados de fora."},
    {OwnText::ValuesRepaired, u"Valores corrigidos:"},
    {OwnText::TrashNotOpened, u"Nenhum programa desta máquina abre a lixeira. As cópias de segurança estão em:"},
    {OwnText::BackupNotKept, u"O arquivo foi salvo, mas a versão antiga não pôde ser guardada na lixeira: nenhuma cópia de segurança foi mantida."},
    {OwnText::SetLeftAsItIs, u"A gravação destes arquivos foi interrompida antes de terminar, e eles foram deixados como estão:"},
    {OwnText::SetJournalNotItsOwn, u"O seu diário cita outros arquivos que não os seus, ou foi gravado por outra versão do programa; nada foi feito por ele."},
    {OwnText::SetChangedSince, u"Um arquivo do conjunto foi alterado, substituído ou apagado depois da interrupção, e não foi sobrescrito:"},
    {OwnText::SetNotWritable, u"Não foi possível gravar na pasta; o conjunto é completado na próxima abertura ou início. O motivo:"},
    {OwnText::SetNewFilesKept, u"Os arquivos novos estão guardados, ocultos, ao lado deles:"},
    {OwnText::KeptWork, u"A última sessão terminou sem perguntar, e o trabalho dela foi guardado em:"},
    {OwnText::KeptWorkOf, u"É o trabalho em:"},
    {OwnText::KeptWorkOpen, u"Abrir agora? Sim abre o arquivo. Não deixa o arquivo onde está, e uma sessão futura que termine sem perguntar pode gravar por cima dele. Cancelar pergunta de novo no próximo início."},
};

// Writes to the table it is given, not to OwnTexts by itself; Own_Text sees the result only if
// that table is OwnTexts. The number of entries is deduced from the array, so a table can grow
// without a change here.
template <std::size_t N>
void fill(TextTable& texts, const Entry (&entries)[N]) {
  // Blanks every slot before filling, so that no text of the language loaded before remains where
  // the new one has no entry. Slot 0 stays empty, as no OwnText has that number.
  texts.assign(kCount, QString());
  for (const Entry& e : entries) texts[static_cast<std::size_t>(e.number)] = QString::fromUtf16(e.text);
}

}  // namespace

void Fill_English_Own_Texts(TextTable& texts) { fill(texts, kEnglish); }
void Fill_Portuguese_Own_Texts(TextTable& texts) { fill(texts, kPortuguese); }

// Tries the loaded table first, then the English entries. With Portuguese loaded, Points is number
// 13 and gives "pontos" from slot 13; with nothing loaded, the size test fails and the search
// gives "points".
QString Own_Text(OwnText text) {
  const auto n = static_cast<std::size_t>(text);
  // The size is tested before the slot is read, because the table may be empty or shorter than the
  // enumeration. An empty slot counts as missing, so a text can't be blanked on purpose through
  // the table.
  if (n < OwnTexts.size() && !OwnTexts[n].isEmpty()) return OwnTexts[n];
  for (const Entry& e : kEnglish)
    if (e.number == text) return QString::fromUtf16(e.text);
  // Reached for a number without an English entry, such as 0; the caller gets an empty string, not
  // an error.
  return {};
}

QString Fault_Place_Text(const QString& fileName, long line) {
  // Zero or a negative line means that the place is not known, and the name stands alone.
  if (line <= 0) return fileName;
  return fileName + QStringLiteral(", ") + Own_Text(OwnText::Line) + u' ' + QString::number(line);
}

// Both counts are written even when they are 0, and the nouns don't change with the number. With
// Portuguese loaded, 287 and 3 give "Lido antes do defeito: 287 pontos, 3 waypoints".
QString Read_Counts_Text(std::int64_t points, std::int64_t waypoints) {
  return Own_Text(OwnText::ReadBeforeFault) + u' ' + QString::number(points) + u' ' + Own_Text(OwnText::Points) +
         QStringLiteral(", ") + QString::number(waypoints) + u' ' + Own_Text(OwnText::Waypoints);
}
