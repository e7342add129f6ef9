#pragma once
// Pictures from files: every raster format Qt reads (TIFF through the image-format plugins),
// PCX with our own reader, and the test for metafile pictures, which are vector drawings.

#include <QByteArray>
#include <QImage>
#include <QString>

// The picture of a file, or a null image when the file is missing, damaged or of a kind
// that cannot be read.
QImage Load_Picture(const QString& path);
// A PCX picture from its bytes (8-bit palette or 24-bit in three planes, run-length coded);
// null when the bytes are not a complete PCX picture.
QImage Decode_PCX(const QByteArray& bytes);
// The file holds a Windows metafile (placeable, plain or enhanced): a vector picture.
bool Is_Metafile_Picture(const QString& path);
