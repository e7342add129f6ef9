#pragma once
// The open dispatcher: the one way data files come in, from the open dialog (one file or
// several), the recent-file entries, the command line and the batch conversion.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "core/data.h"

// What to open: the files named (one, or several of one folder, read last to first), or
// none for the open dialog. A new document clears the data first; a merge keeps them and
// the document's name, or opens as new when there is neither a name nor a change.
struct OpenRequest {
  QStringList paths;
  bool newDocument = true;
};

// With refresh the call ends with caption, recent files, view fit, progress end and
// redraw. True only when every file named was read whole.
bool Open_Data_File(const OpenRequest& request, bool refresh);

// A recent-file entry's caption, "&1 path" to "&3 path".
bool Is_Recent_File_Caption(const QString& caption);

// The kind of a file for the reader table: its last four characters in lower case.
QString Open_File_Kind(const QString& path);
// One of the kinds that a format of the table opens (".gz" names are taken by their ending).
bool Is_Open_Kind(const QString& kind);
// Every such kind, as Open_File_Kind gives it.
QStringList Open_Kinds();

// Where the open and save dialogs start: the folder of the current document, else the
// folder used last, else the home folder; never the program's own data folder, where a
// user keeps no data.
QString Dialog_Start_Folder(const QString& lastFolder);

// The open dialog's filter: "All supported files" with every kind that has a reader, then
// the entries of the open filter (Open_File_Filter). Index 1 of the dialog is that entry, index i + 1 entry i
// of the open filter (OpenFilterIndex; 0 stands for all supported files).
QString Open_Dialog_Filter();

// The route points at the end of the arrays, set aside before a read and put back after
// it behind the new ones, renumbered after the routes read.
struct RouteSetAside {
  std::int32_t lastTrack = 0;  // the owner of the last point before them
  std::vector<double> lat, lon;
  std::vector<std::int32_t> owner, time;
  std::vector<float> altitude;
  std::vector<RouteStopInfo> stops;
  void Take();
  void Put_Back();
};

// The tidying after each read: route points left between tracks by a text file moved
// behind them (textFile), invalid points removed, trailing one-point tracks and routes
// dropped, the waypoint styles clamped.
void Tidy_After_Read(bool textFile);
