#pragma once
// The save dispatcher: writes the current data to CurrentFileName in the format of its
// ending, with the save dialog when there is no name, when the format is not saved again
// without asking, or for Save As.

#include <QString>
#include <cstdint>

// How a save finds its name: the document's own (the dialog only when it has none or its
// format is not saved again without asking), or always from the dialog (Save As).
enum class SaveMode { AsIs, AskName };

// With refresh a written file clears DataModified, goes to the recent files and the map
// is redrawn. True only when the data were written. A failed or cancelled save keeps
// DataModified, the document's name and the file already on disk. The batch conversion
// never asks.
bool Save_Data_File(bool refresh, SaveMode mode = SaveMode::AsIs);

// Writes the data to file, a name saved without the dialog, and leaves the document as it
// was: its name, its modified state, its selection, the caption and the folder of the last
// save (the program's autosave when it ends unattended). True only when the data were written.
bool Save_Data_Copy(const QString& file);

// The data into the autosave file without a dialog, the document left as it was: the file the
// user chose, else the program folder's own. True only when the data were written.
bool Save_Autosave();
// The program folder's own autosave file, used when none is chosen.
QString Program_Autosave_File();

// The file type chosen in the save dialog (1-based entry of the save filter); the batch
// conversion sets it for its target. It picks the variants of ".map", ".rte" and ".txt".
extern std::int16_t SaveDialogFileType;

// The writer a name leads to with a file type, for the writer table: "native",
// "compressed", "vectormap", "winaprs", "kml", "varnode", "gpx", "pcx5", "dxf",
// "shapefile", "mif", "excel", "dbf", "lowrance", "magellan", "ozi", "waypointplus", "text".
QString Save_Writer_Kind(const QString& name, std::int16_t fileType);
// The endings saved again under their name without the dialog.
bool Is_Saved_Without_Asking(const QString& name);
// A name typed in the save dialog that the dispatcher accepts.
bool Is_Save_Name_Accepted(const QString& name);
