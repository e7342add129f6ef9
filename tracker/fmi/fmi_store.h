#pragma once
// The fleet message store: six line-oriented tagged-text files, one per terminal list, in
// the folder "fmi" of the program's data folder. Values are written between their tags on
// one line each; "&", "<" and ">" go as entities and characters the code page cannot hold
// as numeric references, so every text reads back whole, while files written without any
// of them read as they always did.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <cstdint>
#include <vector>

#include "core/dates.h"

namespace fmi {

// One row of a list.
struct Record {
  QString eta;
  std::int16_t icon = 0;
  QString id, msgid;
  int bold = 0;
  GpsSeconds time = 0;
  QString text;
  QString latitude, longitude;  // the stop list only
};

inline constexpr int kStoreLists = 6;   // 0 inbox .. 5 driver statuses
inline constexpr int kDriverNames = 6;  // the drivers file read as names by number
inline constexpr int kStoreRows = 1000;

// "inbox.xml" .. "drstatus.xml"; 6 is the drivers file again. Empty outside 0..6.
QString Store_File_Name(int number);
QString Store_Folder();
QString Store_Path(int number);

QString Escape(const QString& value);
QString Unescape(const QString& value);

// Every record of the text, in the fixed tag order (a tag found out of order is not read).
std::vector<Record> Parse_FMI_Messages(const QString& text, int number);
// The records as the file's text (CR LF line ends).
QString Store_Text(const std::vector<Record>& rows, int number);
QByteArray Store_Bytes(const std::vector<Record>& rows, int number);  // Windows-1252

// The file's records; empty when it does not exist.
std::vector<Record> Read_FMI_File(int number);
// Driver names by number from the drivers file (the first record of a number wins).
// False when there is no drivers file.
bool Read_Driver_Names(QMap<std::int32_t, QString>& names);
// Rewrites the file of the list with the newest `maximum` rows by time, in their order;
// an empty list removes its file. False, with the old file kept, when it cannot be written.
bool Write_File(int number, const std::vector<Record>& rows, int maximum = kStoreRows, QString* error = nullptr);
// The rows the writer keeps: the newest `maximum` by time, in their order.
std::vector<Record> Newest_Rows(const std::vector<Record>& rows, int maximum);

// The next free entry number of a driver or status list, "000" formatted: below the
// smallest when that leaves room, else the first gap, else one past the largest.
QString Next_Free_Number(std::vector<std::int64_t> numbers);
// The entry number of a list line's number text; false for a text that reads as no number
// an entry can have (a stored file may hold anything there).
bool Entry_Number(const QString& text, std::int64_t& number);

}  // namespace fmi
