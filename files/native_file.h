#pragma once
// Reading and writing the native data file.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

// Writes the current data as a version-211 file. The file is written beside the old one
// and renamed over it only when complete; false (after a message) leaves the old file.
bool Write_Native_File(const QString& path);

// Adds the file's contents to the current data: waypoints after the current ones, tracks
// numbered after lastTrack (which ends at the last track read), routes, images and styles;
// a new document also takes the file's datum, grid and display settings. The file is
// checked whole first: false (after its message) means nothing in memory changed.
// betweenPasses runs between the check pass and the decode pass (a test changes the file there).
bool Read_Native_File(const QString& path, std::int32_t& lastTrack, bool newDocument, const std::function<void()>& betweenPasses = {});

// The same for a native file already in memory, as a compressed file expands (path names
// it where the reader needs a name).
bool Read_Native_Bytes(const QString& path, const QByteArray& bytes, std::int32_t& lastTrack, bool newDocument);
