#pragma once
// The compressed native files (.qlz, .gz): gzip streams of one native data file.

#include <QByteArray>
#include <QString>

// Expands source into destinationFolder (a separator is appended when missing, in the
// caller's variable too) as "tmp_qlr.qlr", whatever name the stream stores. Refuses a
// stream that is not gzip, is damaged, or expands beyond what the folder can take.
bool Decompress_File(const QString& source, QString& destinationFolder);

// How much an unpacking may write into a folder with bytesAvailable free (negative: unknown,
// when the mount table or the file system does not say): never more than the format's limit.
qint64 Unpack_Room(qint64 bytesAvailable);

// The same expansion, with every check of the stream, into memory instead of a file (for the
// reader to take straight from there); false leaves `plain` empty.
bool Expand_Compressed_File(const QString& source, QByteArray& plain);

// Packs source into the gzip file target, written beside it and renamed over it when done.
// A failed write of target gives the system's reason in *error.
bool Compress_File(const QString& source, const QString& target, QString* error = nullptr);
