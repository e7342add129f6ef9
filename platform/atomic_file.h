#pragma once
// The one way the program replaces a file: the bytes go to a file beside the target, which
// is renamed over it only when every byte was written, flushed and no error was seen. On any
// failure the old file stays byte for byte and the caller gets a reason to show. A file the
// user may not write is refused, and a replaced file keeps its permissions.

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// Writes `bytes` as the whole new content of `path`. False with *error set on failure.
bool Write_File_Atomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Streaming form for writers that produce their output piece by piece: `produce` writes to
// the device and returns false to abandon the save (cancel, or its own error, which it may
// put in *error). Nothing replaces the target unless produce returned true and the device
// reported no error up to the rename.
bool Write_File_Atomically(const QString& path, const std::function<bool(QIODevice& out, QString* error)>& produce,
                           QString* error = nullptr);
