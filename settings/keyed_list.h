#pragma once
// The keyed list file qlrpro.ini: sections of numbered text entries ("3|text").
// Each call reads the whole file and, when it changes it, writes it whole again.

#include <QString>
#include <QStringList>
#include <cstdint>

// The file's path: qlrpro.ini in the program folder.
QString Keyed_List_Path();

// The section arguments come back in their header form "[NAME]".
void Set_List_Entry(QString& section, std::int16_t number, const QString& text);
void Remove_List_Entry(QString& section, std::int16_t number);
// Whole entry lines "number|text"; 0 leaves entries untouched.
std::int16_t Read_List_Section(QString& section, QStringList& entries);
