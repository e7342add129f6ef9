#pragma once
// The image autoload catalog: the images kept in native data files, listed with their
// extents so that the images meeting the view are loaded without loading the data.

#include <QString>
#include <cstdint>

// Autoload bookkeeping: the passes made and the first image number the autoload may drop.
extern std::int32_t AutoLoadPassCount;
extern std::int16_t AutoLoadFirstImage;

// Adds the images of every native file of the folder (their byte ranges checked against the
// file); returns the number of entries added. Nothing of the data is loaded.
int Build_Catalog_From_Folder(const QString& folder);
// The catalog file (.ctg): one line per entry, file names plain and relative to its folder.
bool Save_Catalog(const QString& path, QString* error = nullptr);
// Replaces the catalog by the file's entries; entries naming a path outside the folder, a
// missing file or bytes past its end are refused. False when the file is not a catalog.
bool Load_Catalog(const QString& path, int* refused = nullptr);
// Empties the catalog.
void Clear_Catalog();
// Loads the catalog images that meet the view; with AutoLoadFirstImage set it first drops
// the images it loaded that no longer meet it.
void AutoLoad();
// The catalog window, modal.
void Show_diretorio();
// The image-catalog window, then the catalog panel, its menu entries and a redraw.
void Show_Catalog_Directory();
