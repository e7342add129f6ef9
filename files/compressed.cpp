#include "files/compressed.h"

#include "files/file_hooks.h"
#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <libdeflate.h>
#include <memory>
#include <new>

namespace {

// A native file holds at most a few hundred megabytes; a stream that expands past this is
// refused rather than filling the disk.
constexpr qint64 kMaxExpanded = qint64(2) << 30;
constexpr qsizetype kChunk = 1 << 20;
// Level 2 of this deflater packs native files as tightly as zlib's default level, many
// times faster; the stream stays plain gzip.
constexpr int kLevel = 2;
// Deflate cannot expand a byte stream by more than this factor, so a damaged size field in
// the trailer never makes us reserve more than the input could hold.
constexpr qint64 kMaxInflateRatio = 1032;

void progress(qint64 done, qint64 total) {
  if (File_Hooks().progress && total > 0) File_Hooks().progress(double(done) * 100.0 / double(total));
}

// The whole of `in`, read in chunks so the progress bar moves; false when it is larger than
// `limit` or a read fails.
bool readWhole(QFile& in, qint64 limit, std::unique_ptr<char[]>& bytes, qint64& size) {
  const qint64 total = in.size();
  if (total < 0 || total > limit) return false;
  bytes.reset(new (std::nothrow) char[size_t(std::max<qint64>(total, 1))]);
  if (!bytes) return false;
  size = 0;
  while (size < total) {
    const qint64 n = in.read(bytes.get() + size, std::min<qint64>(kChunk, total - size));
    if (n <= 0) return false;
    size += n;
    progress(size / 2, total);
  }
  return true;
}

}  // namespace

bool Decompress_File(const QString& source, QString& destinationFolder) {
  if (!destinationFolder.endsWith('/') && !destinationFolder.endsWith('\\')) destinationFolder += '/';
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const qint64 room = std::min(kMaxExpanded, QStorageInfo(destinationFolder).bytesAvailable());
  std::unique_ptr<char[]> packed;
  qint64 packedSize = 0;
  if (!readWhole(in, kMaxExpanded + kMaxExpanded / 1000 + 64, packed, packedSize) || packedSize < 18) return false;

  // The trailer's size field (modulo 4 GiB) is the first guess for the output; the buffer
  // doubles while the stream needs more, up to the free room.
  qint64 guess = qint64(quint8(packed[packedSize - 4])) | qint64(quint8(packed[packedSize - 3])) << 8 |
                 qint64(quint8(packed[packedSize - 2])) << 16 | qint64(quint8(packed[packedSize - 1])) << 24;
  guess = std::clamp<qint64>(guess, 1, packedSize * kMaxInflateRatio);
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  if (!d) return false;
  std::unique_ptr<char[]> plain;
  size_t plainSize = 0;
  bool ok = false;
  for (qint64 capacity = std::min(guess, room); capacity > 0;) {
    plain.reset(new (std::nothrow) char[size_t(capacity)]);
    if (!plain) break;
    size_t used = 0;
    const libdeflate_result rc = libdeflate_gzip_decompress_ex(d, packed.get(), size_t(packedSize), plain.get(),
                                                               size_t(capacity), &used, &plainSize);
    if (rc == LIBDEFLATE_SUCCESS) { ok = true; break; }
    if (rc != LIBDEFLATE_INSUFFICIENT_SPACE || capacity >= room) break;
    capacity = std::min(capacity * 2, room);
  }
  libdeflate_free_decompressor(d);
  packed.reset();
  if (!ok) return false;

  // A scratch copy in the private temporary folder: written beside and renamed into place,
  // so a failed write leaves any earlier copy, but not synced to disk.
  const QString target = QDir(destinationFolder).filePath("tmp_qlr.qlr");
  QTemporaryFile out(target + ".XXXXXX");
  if (!out.open() || out.write(plain.get(), qint64(plainSize)) != qint64(plainSize) || !out.flush()) return false;
  out.close();
  if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
    return false;
  out.setAutoRemove(false);
  progress(1, 1);
  return true;
}

bool Compress_File(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  std::unique_ptr<char[]> plain;
  qint64 plainSize = 0;
  if (!readWhole(in, kMaxExpanded, plain, plainSize)) return false;
  in.close();

  libdeflate_compressor* c = libdeflate_alloc_compressor(kLevel);
  if (!c) return false;
  const size_t bound = libdeflate_gzip_compress_bound(c, size_t(plainSize));
  std::unique_ptr<char[]> packed(new (std::nothrow) char[bound]);
  const size_t packedSize = packed ? libdeflate_gzip_compress(c, plain.get(), size_t(plainSize), packed.get(), bound) : 0;
  libdeflate_free_compressor(c);
  plain.reset();
  if (packedSize == 0) return false;

  AtomicFile file(target);
  if (!file.Open()) return false;
  QIODevice& out = file.Device();
  if (out.write(packed.get(), qint64(packedSize)) != qint64(packedSize)) return false;
  progress(1, 1);
  return file.Commit();
}
