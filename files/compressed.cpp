#include "files/compressed.h"

#include "core/long_operation.h"
#include "platform/app/zero_pages.h"
#include "platform/atomic_file.h"
#include "platform/cores.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstdio>
#include <libdeflate.h>
#include <memory>
#include <new>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A native file holds at most a few hundred megabytes; a stream that expands past this is
// refused rather than filling the disk.
constexpr qint64 kMaxExpanded = qint64(2) << 30;
constexpr qsizetype kChunk = 1 << 20;
constexpr qint64 kReadPart = qint64(8) << 20;  // bytes a reading thread takes at least
// Level 2 of this deflater packs native files as tightly as zlib's default level, many
// times faster; the stream stays plain gzip.
constexpr int kLevel = 2;
// Deflate cannot expand a byte stream by more than this factor, so a damaged size field in
// the trailer never makes us reserve more than the input could hold.
constexpr qint64 kMaxInflateRatio = 1032;

// Files are packed as gzip members of this much input each, deflated side by side. Every
// member carries its own length in an extra field of its header (subfield "QL"), which gzip
// and every other reader skip, so that ours can be expanded side by side as well.
constexpr qint64 kMemberInput = qint64(4) << 20;
constexpr int kMemberHeader = 20;  // 10 fixed bytes, XLEN, and the 8-byte subfield
constexpr int kMemberTrailer = 8;  // CRC-32 and the input size

std::uint32_t le32(const char* p) {
  return std::uint32_t(quint8(p[0])) | std::uint32_t(quint8(p[1])) << 8 | std::uint32_t(quint8(p[2])) << 16 |
         std::uint32_t(quint8(p[3])) << 24;
}
void putLe32(char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

unsigned workersFor(std::size_t jobs) {
  const unsigned cores = unsigned(Usable_Cores());
  return unsigned(std::min<std::size_t>({jobs, std::size_t(cores), 16}));
}

// Runs job(i) for i in [0, count) on a few threads; each worker takes the next index.
template <class Job>
void sideBySide(std::size_t count, Job job) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) job(i);
  };
  std::vector<std::thread> workers;
  for (unsigned w = 1; w < workersFor(count); ++w) workers.emplace_back(work);
  work();
  for (std::thread& t : workers) t.join();
}

struct Member {
  qint64 at = 0, length = 0;  // in the packed file, header to trailer
  qint64 out = 0, size = 0;   // in the expanded bytes
};

// Our own members from the start of the file, each header and length checked against what is
// there; empty when the file does not start with one (a stream of another gzip writer), and
// false when it starts with one that is damaged.
bool ourMembers(const char* p, qint64 size, std::vector<Member>& members) {
  auto isOurs = [&](qint64 at) {
    return size - at >= kMemberHeader + kMemberTrailer && quint8(p[at]) == 0x1F && quint8(p[at + 1]) == 0x8B &&
           p[at + 2] == 8 && p[at + 3] == 4 && quint8(p[at + 10]) == 8 && p[at + 11] == 0 && p[at + 12] == 'Q' &&
           p[at + 13] == 'L' && p[at + 14] == 4 && p[at + 15] == 0;
  };
  qint64 at = 0, out = 0;
  while (isOurs(at)) {
    const qint64 length = le32(p + at + 16);
    if (length < kMemberHeader + kMemberTrailer || length > size - at) return false;
    const qint64 expanded = le32(p + at + length - 4);
    if (expanded > length * kMaxInflateRatio) return false;
    members.push_back(Member{at, length, out, expanded});
    out += expanded;
    if (out > kMaxExpanded) return false;
    at += length;
  }
  return true;
}

// Expands our members into one buffer side by side; each must fill exactly its size and match
// its checksum.
bool expandMembers(const char* packed, const std::vector<Member>& members, char* out) {
  std::atomic<bool> ok{true};
  sideBySide(members.size(), [&](std::size_t i) {
    if (!ok) return;
    const Member& m = members[i];
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    const char* body = packed + m.at + kMemberHeader;
    const size_t bodySize = size_t(m.length - kMemberHeader - kMemberTrailer);
    const bool good = d && libdeflate_deflate_decompress(d, body, bodySize, out + m.out, size_t(m.size), nullptr) == LIBDEFLATE_SUCCESS &&
                      libdeflate_crc32(0, out + m.out, size_t(m.size)) == le32(packed + m.at + m.length - 8);
    if (d) libdeflate_free_decompressor(d);
    if (!good) ok = false;
  });
  return ok;
}

void progress(qint64 done, qint64 total) {
  if (total > 0) Long_Operation().Progress(double(done) * 100.0 / double(total));
}

// The whole of `in`, read in parts side by side (the copies out of the system's cache are
// most of the time a read takes); false when it is larger than `limit` or a read fails.
bool readWhole(QFile& in, qint64 limit, std::unique_ptr<char[]>& bytes, qint64& size) {
  const qint64 total = in.size();
  if (total < 0 || total > limit) return false;
  bytes.reset(new (std::nothrow) char[size_t(std::max<qint64>(total, 1))]);
  if (!bytes) return false;
  Advise_Large_Pages(bytes.get(), size_t(total));
  const int fd = in.handle();
  const std::size_t parts = std::size_t(std::max<qint64>(1, total / kReadPart));
  std::atomic<bool> ok{fd >= 0};
  sideBySide(parts, [&](std::size_t i) {
    const qint64 from = total * qint64(i) / qint64(parts), to = total * qint64(i + 1) / qint64(parts);
    for (qint64 at = from; at < to && ok;) {
      const ssize_t n = ::pread(fd, bytes.get() + at, size_t(std::min<qint64>(kChunk, to - at)), off_t(at));
      if (n <= 0) ok = false;  // shorter than it was, or a read error
      else at += n;
    }
  });
  size = total;
  progress(total / 2, total);
  return ok;
}

}  // namespace

namespace {

// The whole expansion of source in `plain`, expanding to at most `limit` bytes.
bool expand(const QString& source, qint64 limit, QByteArray& plain) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  std::unique_ptr<char[]> packed;
  qint64 packedSize = 0;
  if (!readWhole(in, kMaxExpanded + kMaxExpanded / 1000 + 64, packed, packedSize) || packedSize < 18) return false;
  in.close();

  std::vector<Member> members;
  if (!ourMembers(packed.get(), packedSize, members)) return false;
  try {
    if (!members.empty()) {
      const qint64 total = members.back().out + members.back().size;
      if (total > limit) return false;
      // Left unfilled here: the members fill it side by side (and fault its pages in so).
      plain = QByteArray(qsizetype(total), Qt::Uninitialized);
      Advise_Large_Pages(plain.data(), size_t(total));
      if (!expandMembers(packed.get(), members, plain.data())) {
        plain.clear();
        return false;
      }
      return true;
    }
    // Another writer's stream. The trailer's size field (modulo 4 GiB) is the first guess
    // for the output; the buffer doubles while the stream needs more, up to the limit.
    qint64 guess = le32(packed.get() + packedSize - 4);
    guess = std::clamp<qint64>(guess, 1, packedSize * kMaxInflateRatio);
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> d(libdeflate_alloc_decompressor(),
                                                                                  libdeflate_free_decompressor);
    if (!d) return false;
    for (qint64 capacity = std::min(guess, limit); capacity > 0;) {
      plain = QByteArray(qsizetype(capacity), Qt::Uninitialized);
      size_t used = 0, plainSize = 0;
      const libdeflate_result rc = libdeflate_gzip_decompress_ex(d.get(), packed.get(), size_t(packedSize), plain.data(),
                                                                 size_t(capacity), &used, &plainSize);
      if (rc == LIBDEFLATE_SUCCESS) {
        plain.truncate(qsizetype(plainSize));
        return true;
      }
      if (rc != LIBDEFLATE_INSUFFICIENT_SPACE || capacity >= limit) break;
      capacity = std::min(capacity * 2, limit);
    }
  } catch (const std::bad_alloc&) {
  }
  plain.clear();
  return false;
}

}  // namespace

bool Expand_Compressed_File(const QString& source, QByteArray& plain) {
  plain.clear();
  const bool ok = expand(source, kMaxExpanded, plain);
  progress(1, 1);
  return ok;
}

qint64 Unpack_Room(qint64 bytesAvailable) {
  // Unknown free space (no mount entry for the folder, statvfs refused) does not stop the
  // unpacking: a real shortage shows in the write, which fails and leaves no file.
  return bytesAvailable < 0 ? kMaxExpanded : std::min(kMaxExpanded, bytesAvailable);
}

bool Decompress_File(const QString& source, QString& destinationFolder) {
  if (!destinationFolder.endsWith('/') && !destinationFolder.endsWith('\\')) destinationFolder += '/';
  const QStorageInfo volume(destinationFolder);
  const qint64 room = Unpack_Room(volume.isValid() ? volume.bytesAvailable() : -1);
  QByteArray plain;
  if (!expand(source, room, plain)) return false;

  // A scratch copy in the private temporary folder: written beside and renamed into place,
  // so a failed write leaves any earlier copy, but not synced to disk.
  const QString target = QDir(destinationFolder).filePath("tmp_qlr.qlr");
  QTemporaryFile out(target + ".XXXXXX");
  if (!out.open() || out.write(plain) != plain.size() || !out.flush()) return false;
  out.close();
  if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
    return false;
  out.setAutoRemove(false);
  progress(1, 1);
  return true;
}

bool Compress_File(const QString& source, const QString& target, QString* error) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  std::unique_ptr<char[]> plain;
  qint64 plainSize = 0;
  if (!readWhole(in, kMaxExpanded, plain, plainSize)) return false;
  in.close();

  // Members of kMemberInput bytes each (an empty file is one empty member), deflated side by
  // side; each is a complete gzip member, so the file is one plain gzip file.
  const std::size_t count = std::size_t(std::max<qint64>(1, (plainSize + kMemberInput - 1) / kMemberInput));
  std::vector<std::unique_ptr<char[]>> parts(count);
  std::vector<size_t> partSize(count, 0);
  sideBySide(count, [&](std::size_t i) {
    const qint64 from = qint64(i) * kMemberInput, n = std::min(kMemberInput, plainSize - from);
    libdeflate_compressor* c = libdeflate_alloc_compressor(kLevel);
    if (!c) return;
    const size_t bound = libdeflate_deflate_compress_bound(c, size_t(n));
    std::unique_ptr<char[]> part(new (std::nothrow) char[kMemberHeader + bound + kMemberTrailer]);
    const size_t body = part ? libdeflate_deflate_compress(c, plain.get() + from, size_t(n), part.get() + kMemberHeader, bound) : 0;
    libdeflate_free_compressor(c);
    if (body == 0 && n > 0) return;
    if (!part) return;
    char* h = part.get();
    const char head[16] = {'\x1f', '\x8b', 8, 4, 0, 0, 0, 0, 0, 3, 8, 0, 'Q', 'L', 4, 0};
    std::memcpy(h, head, sizeof head);
    const size_t length = kMemberHeader + body + kMemberTrailer;
    putLe32(h + 16, std::uint32_t(length));
    putLe32(h + kMemberHeader + body, libdeflate_crc32(0, plain.get() + from, size_t(n)));
    putLe32(h + kMemberHeader + body + 4, std::uint32_t(n));
    parts[i] = std::move(part);
    partSize[i] = length;
  });
  plain.reset();
  for (std::size_t i = 0; i < count; ++i)
    if (!parts[i]) return false;

  AtomicFile file(target);
  if (!file.Open(error)) return false;
  QIODevice& out = file.Device();
  // A failed write fails the commit, which says why.
  for (std::size_t i = 0; i < count; ++i)
    if (out.write(parts[i].get(), qint64(partSize[i])) != qint64(partSize[i])) break;
  progress(1, 1);
  return file.Commit(error);
}
