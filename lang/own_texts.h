#pragma once
// Texts of this program's own that the numbered tables of the language files do not hold
// (the tracker server's list of unknown units, its questions about them; damaged files, the
// filter of every supported kind, the reference guide; saves that did not happen; values of a file
// that were not numbers; the trash), in English and Portuguese. Load_English_Texts and Load_Portuguese_Texts fill OwnTexts with the others;
// a language of the language file keeps the English ones.

#include <cstdint>

#include "lang/texts.h"

enum class OwnText : std::uint16_t {
  UnknownUnits = 1,        // "Unknown units"
  RegisterUnit,            // "Register..."
  DismissUnit,             // "Dismiss"
  GiveUnitToVehicle,       // %1 serial, %2 address, %3 vehicle name
  FieldRefusesSeparators,  // a name or phone with "|" or a line break
  PortMappedElsewhere,     // %1 port, %2 the other host
  ListenFailed,            // %1 port, %2 the system's reason
  DamagedNotRead,          // a damaged file refused
  DamagedReadInPart,       // a damaged file kept in part
  SaveUnderNewName,
  Line,                    // "line", of a fault
  ReadBeforeFault,         // what came in before the fault
  Points,
  Waypoints,
  AllSupportedFiles,       // the first filter of the open dialog
  GuideNotFound,
  ReferenceGuide,
  FileNotWritten,          // a save that did not happen; the old file stays
  FileReadOnly,
  SettingsNotSaved,
  NotNumbersInFile,        // a file read whole whose values were not all numbers
  ValuesRepaired,          // "Values repaired:", then how many
  TrashNotOpened,          // no program opens the trash; the folder follows
  BackupNotKept,           // a save went ahead without its old version in the trash
  SetLeftAsItIs,           // a set that a stopped save left unfinished, and why
  SetJournalNotItsOwn,
  SetChangedSince,         // then the file
  SetNotWritable,          // then the system's reason
  SetNewFilesKept,         // then where they are
  KeptWork,                // the work of a session that ended without asking: where it is
  KeptWorkOf,              // the document it is the work on
  KeptWorkOpen,            // the question, with what each answer does
  Last = KeptWorkOpen,
};

extern TextTable OwnTexts;  // 0..Last, element 0 empty

void Fill_English_Own_Texts(TextTable& texts);
void Fill_Portuguese_Own_Texts(TextTable& texts);

// The text in the current language (English when the table is not loaded).
QString Own_Text(OwnText text);

// "trip.gpx, line 2137" (the line only when known, above 0).
QString Fault_Place_Text(const QString& fileName, long line);
// "Read before the fault: 287 points, 3 waypoints".
QString Read_Counts_Text(std::int64_t points, std::int64_t waypoints);
