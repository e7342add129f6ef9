#pragma once
// Filters of the file dialogs and the split of a full file name.

#include <QString>
#include <QStringList>
#include <cstdint>

// The filter of a kind of file dialog, "description|patterns|..." with the descriptions
// from FileDialogTexts; a kind without a filter gives "". The data files' open and save
// filters come from the table of formats (files/format_table.h).
QString Get_File_Filter(std::uint8_t kind);

// The same filter as Qt name filters, one entry each, in the same order.
QStringList Get_Qt_File_Filters(std::uint8_t kind);

// Returns the file name of fullName (blanks trimmed) and puts its folder, ending in a
// separator, into folder. Both "/" and "\" separate. A name without a folder gets "./".
// With dropExtension a name longer than 4 characters loses its last 4 ("." and 3 letters).
QString Split_Path(const QString& fullName, QString& folder, bool dropExtension);
