#pragma once
// The project builder `bmapcreate` and the map attributes window `bmapprop`.

#include <QString>

// Writes the folder's Index.pjc from the headers of its .map files when it has none; the
// catalog's path, or "" when the folder holds no map file of ours.
QString Ensure_Project_Catalog(const QString& folder, QString* error = nullptr);

// DialogValue 0: a new project from a folder; 1: the current project's name and folder.
void Show_bmapcreate();
// The map attributes: the name of the map and the zoom levels it is shown between.
void Show_bmapprop();
