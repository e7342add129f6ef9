#include "files/compressed.h"

#include "files/file_hooks.h"
#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <zlib.h>

namespace {

// A native file holds at most a few hundred megabytes; a stream that expands past this is
// refused rather than filling the disk.
constexpr qint64 kMaxExpanded = qint64(2) << 30;
constexpr qsizetype kChunk = 1 << 16;

void progress(qint64 done, qint64 total) {
  if (File_Hooks().progress && total > 0) File_Hooks().progress(double(done) * 100.0 / double(total));
}

}  // namespace

bool Decompress_File(const QString& source, QString& destinationFolder) {
  if (!destinationFolder.endsWith('/') && !destinationFolder.endsWith('\\')) destinationFolder += '/';
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const qint64 inSize = in.size();

  AtomicFile file(QDir(destinationFolder).filePath("tmp_qlr.qlr"));
  if (!file.Open()) return false;
  QIODevice& out = file.Device();
  const qint64 room = std::min(kMaxExpanded, QStorageInfo(destinationFolder).bytesAvailable());

  z_stream zs{};
  if (inflateInit2(&zs, 15 + 16) != Z_OK) return false;  // gzip wrapper only
  QByteArray inBuf, outBuf(kChunk, '\0');
  qint64 written = 0;
  int rc = Z_OK;
  bool ok = true;
  while (ok && rc != Z_STREAM_END) {
    inBuf = in.read(kChunk);
    if (inBuf.isEmpty()) { ok = false; break; }  // the stream ends early
    zs.next_in = reinterpret_cast<Bytef*>(inBuf.data());
    zs.avail_in = uInt(inBuf.size());
    while (ok && zs.avail_in > 0 && rc != Z_STREAM_END) {
      zs.next_out = reinterpret_cast<Bytef*>(outBuf.data());
      zs.avail_out = uInt(outBuf.size());
      rc = inflate(&zs, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END) { ok = false; break; }
      const qsizetype n = outBuf.size() - qsizetype(zs.avail_out);
      written += n;
      if (written > room || out.write(outBuf.constData(), n) != n) ok = false;
    }
    progress(in.pos(), inSize);
  }
  inflateEnd(&zs);
  if (!ok) return false;  // the file beside the target goes with `file`
  return file.Commit();
}

bool Compress_File(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const qint64 inSize = in.size();
  AtomicFile file(target);
  if (!file.Open()) return false;
  QIODevice& out = file.Device();

  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  QByteArray outBuf(kChunk, '\0');
  bool ok = true;
  int flush = Z_NO_FLUSH;
  while (ok && flush != Z_FINISH) {
    QByteArray inBuf = in.read(kChunk);
    flush = in.atEnd() ? Z_FINISH : Z_NO_FLUSH;
    zs.next_in = reinterpret_cast<Bytef*>(inBuf.data());
    zs.avail_in = uInt(inBuf.size());
    do {
      zs.next_out = reinterpret_cast<Bytef*>(outBuf.data());
      zs.avail_out = uInt(outBuf.size());
      if (deflate(&zs, flush) == Z_STREAM_ERROR) { ok = false; break; }
      const qsizetype n = outBuf.size() - qsizetype(zs.avail_out);
      if (out.write(outBuf.constData(), n) != n) ok = false;
    } while (ok && zs.avail_out == 0);
    progress(in.pos(), inSize);
  }
  deflateEnd(&zs);
  if (!ok) return false;
  return file.Commit();
}
