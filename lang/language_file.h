#pragma once
// The language file Language.dat and the user's language, beyond what lang/texts.h declares.

#include <QString>
#include <QStringList>
#include <cstdint>

// The Windows language identifier that stands for a locale name ("pt_BR.UTF-8"), 0 if none.
std::uint16_t Language_Id_From_Locale(const QString& locale);
// The identifier of the user's language (LC_ALL, LC_MESSAGES, LANG).
std::uint16_t Get_System_Language_Id();
// The English name of an identifier's language; "English" when it is not in the table.
QString Language_Name_From_Id(std::uint16_t id);
// Where Language.dat is looked for, in order.
QStringList Language_File_Candidates();
