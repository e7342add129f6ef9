#pragma once
// The program's file formats, one row each: the names it opens and saves, its entries in the
// open and save dialogs' filters, its status text, its reader and writer, and what it is.
// Open, save, the filters, "All supported files", Convert Files and the desktop's list of
// file kinds all read Format_Table(): the program's own (Program_Format_Table), or the one a
// test installed, a copy with rows of its own.
// A row's claim, reader and writer are given the path of the file they claim, read or write;
// CurrentFileName names the document alone, and the dispatchers set it once a read or a
// write succeeded.

#include "formats/export_options.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A text of the dialogs: an entry of FileDialogTexts, so in the language chosen, or the text
// itself for a format the language files do not know.
struct FormatText {
  int dialogText = 0;
  QString text;
  QString Text() const;
  bool Empty() const { return dialogText <= 0 && text.isEmpty(); }
};

// One entry of a dialog's filter. Its position is the 1-based entry number a dialog gives
// back and the settings keep (in the save filter it picks the writer); 0 puts it after the
// numbered ones.
struct FilterEntry {
  FormatText text;
  QString patterns;  // "*.grm;*.trk"
  int position = 0;
};

// What one read is given beside the path, and the last track number it leaves.
struct FormatRead {
  std::int32_t lastTrack = 0;  // new tracks are numbered after it; then the last one read
  bool newDocument = false;
  const QByteArray* expansion = nullptr;  // a compressed file's native bytes, read from memory
  bool answer = false;                    // the answer to the format's question, when it has one
};

// A question asked once in an open call before the format's reader runs (message number of
// Show_Message, with the file's name when named); only for the kinds listed, every kind when
// none is. In a batch conversion the answer given once holds for the whole batch, unless
// batchYes takes it as yes without asking.
struct FormatQuestion {
  int message = 0;
  bool named = false;
  QStringList kinds;
  bool batchYes = false;
};

namespace format_holds {
enum : unsigned { Waypoints = 1, Tracks = 2, Routes = 4, Images = 8, Maps = 16 };
}

// A name's ending as the save side compares it: its last three characters in lower case.
inline QString Save_Ending(const QString& name) { return name.right(3).toLower(); }

struct FileFormat {
  QString name;  // the writer kind Save_Writer_Kind gives, unique

  // Opening. A kind is the name's last four characters in lower case ("tiff", ".gpx"); a
  // shorter one (".gz") is taken as an ending.
  QStringList openKinds;
  std::function<bool(const QString& path)> claims;  // where formats share a kind: whether the file is this one's
  FormatText status;             // the status bar while reading
  bool statusDots = true;
  FormatQuestion question;
  // True when the whole file was read; false after a message of its own.
  std::function<bool(const QString& path, FormatRead& read)> read;
  bool backgroundMap = false;  // opens as a background map: the list is reset first, no document name
  bool routesAmongTracks = false;  // may leave route points between tracks
  bool compressed = false;         // the native file compressed: expanded, then read and written as native

  // Saving. Endings are the name's last three characters in lower case.
  QStringList saveEndings;
  QStringList chosenEndings;  // taken only when this format's save entry was chosen
  bool anyName = false;       // takes a name no format's ending claims
  bool savedWithoutAsking = false;  // a plain Save of a name with one of saveEndings asks nothing
  bool replacedWhole = false;       // written beside the file and renamed over it when complete
  QString chosenWrittenAs;          // the ending a name of chosenEndings is written with
  // Asked before writing (nothing cancels, and nothing is written); its answer goes to the writer.
  std::function<std::optional<ExportOptions>()> options;
  bool exportOnly = false;  // the document keeps its name after the save
  // True when the file (or set of files) was written whole; false after a message of its own.
  // The options are those asked, or empty ones when the format asks nothing.
  std::function<bool(const QString& path, const ExportOptions& options)> write;

  std::vector<FilterEntry> openFilter, saveFilter;

  // What it is.
  unsigned holds = 0;      // format_holds
  bool asksDatum = false;  // its files do not say their datum: the reader may ask for it
  bool fileSet = false;    // a set of files beside each other, not one
  QString mimeType;        // for the desktop, when the type is registered or our own

  bool Opens(const QString& kind) const;
};

class FormatTable {
 public:
  virtual ~FormatTable() = default;
  std::vector<FileFormat> rows;

  // The first row that opens the kind and claims the file of path; null when none does.
  const FileFormat* Opening(const QString& kind, const QString& path) const;
  // The row a name saves in with a save-filter entry chosen (Save_Writer_Kind).
  const FileFormat* Saving(const QString& name, int fileType) const;
  const FileFormat* Named(const QString& name) const;
};

// The program's own formats, in the order the open dispatcher tries them.
FormatTable& Program_Format_Table();

// Gives the one installed before, so that a test can put it back.
FormatTable* Install_Format_Table(FormatTable* table);
FormatTable& Format_Table();

// The dialogs' filters, "description|patterns|...", from the installed table: the open one
// ends with all files, the save one with "|".
QString Open_File_Filter();
QString Save_File_Filter();

// The registered types of the formats opened, each once, in the order of the table.
QStringList Opened_Mime_Types();

// The notice of a format that cannot be read or written yet (false, after the box).
bool Format_Not_Available(const QString& format);
