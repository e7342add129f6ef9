/*
 * Hands out the fields of an open file through one sliding buffer. Small reads are copied from the
 * buffer, while large byte blocks and long skips go past it to the device. Between calls the
 * device stands at base_ + len_, the end of the bytes held, and each path that moves the device
 * must restore that.
 */
#include "files/stream_reader.h"

#include <algorithm>
#include <cstring>
#include <libdeflate.h>

namespace binio {

StreamReader::StreamReader(QIODevice& device, qint64 size, qsizetype bufferBytes)
    : device_(device), size_(std::max<qint64>(size, 0)), capacity_(std::max<qsizetype>(bufferBytes, 16)) {
  buffer_ = std::make_unique<char[]>(size_t(capacity_));
  if (!device_.seek(0)) throw Truncated();
}

void StreamReader::readExactly(char* to, qsizetype n) {
  while (n > 0) {
    const qint64 got = device_.read(to, n);
    if (got <= 0) throw Truncated();  // shorter than it was, or a read error
    to += got;
    n -= qsizetype(got);
  }
}

void StreamReader::fill(qsizetype n) {
  if (held() >= n) return;
  // Keep what is left, then read up to the buffer's size (never past the file's end).
  std::memmove(buffer_.get(), buffer_.get() + at_, size_t(held()));
  base_ += at_;
  len_ -= at_;
  at_ = 0;
  // Callers have checked n against the file's size and the buffer's, so want covers the missing
  // bytes. With a capacity of 16, 4 bytes held and 100 left on the device, want is 12.
  const qsizetype want = qsizetype(std::min<qint64>(capacity_ - len_, size_ - (base_ + len_)));
  qsizetype got = 0;
  while (len_ + got < n) {
    const qint64 r = device_.read(buffer_.get() + len_ + got, want - got);
    if (r <= 0) throw Truncated();
    got += qsizetype(r);
  }
  len_ += got;
}

void StreamReader::rawAcrossRefill(void* p, qsizetype n) {
  need(n);
  fill(n);
  std::memcpy(p, buffer_.get() + at_, size_t(n));
  at_ += n;
}

void StreamReader::skip(qsizetype n) {
  need(n);
  if (n <= held()) {
    at_ += n;
    return;
  }
  const qint64 to = qint64(pos()) + n;
  if (!device_.seek(to)) throw Truncated();
  base_ = to;
  len_ = at_ = 0;
}

QByteArray StreamReader::bytesAcrossRefill(qsizetype n) {
  need(n);
  QByteArray out(n, Qt::Uninitialized);
  const qsizetype first = std::min(n, held());
  std::memcpy(out.data(), buffer_.get() + at_, size_t(first));
  at_ += first;
  if (first < n) {
    // The rest straight from the device; the buffer starts again after it.
    readExactly(out.data() + first, n - first);
    // Moves base_ to where the device now stands; the next fill reads on from there.
    base_ += len_ + (n - first);
    len_ = at_ = 0;
  }
  return out;
}

std::uint32_t StreamReader::skipChecksummed(qsizetype n, std::uint32_t crc) {
  need(n);
  while (n > 0) {
    fill(std::min(n, capacity_));
    const qsizetype k = std::min(n, held());
    crc = libdeflate_crc32(crc, buffer_.get() + at_, size_t(k));
    at_ += k;
    n -= k;
  }
  return crc;
}

}  // namespace binio
