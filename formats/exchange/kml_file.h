#pragma once
// The KML files of the program: the save writer, the viewer file temp.kml, the live
// documents, and the reader that the open dispatcher calls.

#include <QString>
#include <cstdint>

// Writes target, the saved file or the viewer's. False with the
// description in *error when the file or an image copy could not be written; the old
// file then stays.
bool Write_KML_File(const QString& target, bool viewer, std::int16_t image, QString* error = nullptr);

// The link document (link) or the position document, replaced whole.
bool Write_Realtime_KML(const QString& target, double longitude, double latitude, float altitude, bool link,
                        QString* error = nullptr, const QString& streetName = QString(),
                        const QString& streetDetail = QString());

// Reads path into the data; false after the message when it could not be read.
bool Read_KML_File(const QString& path);
