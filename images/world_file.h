#pragma once
// World files: the six numbers that place a picture (pixel width, two rotation terms, pixel
// height, the centre of the upper-left pixel), and the names a picture and its world file go by.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct WorldFile {
  double pixelWidth = 0, rotationY = 0, rotationX = 0, pixelHeight = 0, x = 0, y = 0;
};

enum class WorldFileStatus { Ok, Truncated, Rotated, Degenerate };

// Six numbers, one a line (blank lines and surrounding blanks ignored; a comma is taken as
// the decimal point only where no point is used).
WorldFileStatus Parse_World_File(const QByteArray& bytes, WorldFile& out);

// The outer edges of a picture of width x height pixels.
struct WorldExtent {
  double west, north, east, south;
};
WorldExtent World_File_Extent(const WorldFile& w, int width, int height);

// Extensions (lower case, with the dot) of the pictures the opener takes and of their world files.
bool Is_Geocoded_Picture_Extension(const QString& ext);
bool Is_World_File_Extension(const QString& ext);
// For a picture: the world files to look for; for a world file: the pictures.
QStringList Companion_Extensions(const QString& ext);
// The existing file of the stem with one of the extensions (any letter case), or "".
QString Find_Companion(const QString& path, const QStringList& extensions);
