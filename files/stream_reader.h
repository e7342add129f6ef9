#pragma once
// The field readers of binio::Reader over an open file instead of its bytes in memory: the
// file passes through one buffer of a fixed size, so reading a large file costs that buffer,
// not the file. Counts are still checked against the file's size before anything is sized
// from them; a read past the end, or one the device refuses, throws binio::Truncated.

#include "formats/common/binary_io.h"

#include <QIODevice>
#include <cstdint>
#include <cstring>
#include <memory>

namespace binio {

class StreamReader {
 public:
  // `size` is the length of the file as opened; reading starts at the device's position 0.
  StreamReader(QIODevice& device, qint64 size, qsizetype bufferBytes);
  qsizetype pos() const { return qsizetype(base_) + at_; }
  qsizetype size() const { return qsizetype(size_); }
  qsizetype remaining() const { return size() - pos(); }
  bool atEnd() const { return remaining() <= 0; }
  void need(qsizetype n) const {
    if (n < 0 || n > remaining()) throw Truncated();
  }
  std::uint8_t u8() { std::uint8_t v; raw(&v, 1); return v; }
  std::int16_t i16() { std::int16_t v; raw(&v, 2); return v; }
  std::int32_t i32() { std::int32_t v; raw(&v, 4); return v; }
  float f32() { float v; raw(&v, 4); return v; }
  double f64() { double v; raw(&v, 8); return v; }
  bool boolean() { return i16() != 0; }
  void skip(qsizetype n);
  QByteArray bytes(qsizetype n) {
    if (n >= 0 && n <= held()) {
      QByteArray b(buffer_.get() + at_, n);
      at_ += n;
      return b;
    }
    return bytesAcrossRefill(n);
  }
  QByteArray text(int n) { return bytes(n); }
  QByteArray string() { const std::uint16_t n = std::uint16_t(i16()); return bytes(n); }
  // Passes over n bytes and returns the CRC-32 of them (continuing `crc`).
  std::uint32_t skipChecksummed(qsizetype n, std::uint32_t crc = 0);

 private:
  qsizetype held() const { return len_ - at_; }
  void fill(qsizetype n);  // at least n bytes (n up to the buffer's size) held
  void raw(void* p, qsizetype n) {
    if (n <= held()) {  // bytes held are inside the file: no further check needed
      std::memcpy(p, buffer_.get() + at_, size_t(n));
      at_ += n;
      return;
    }
    rawAcrossRefill(p, n);
  }
  void rawAcrossRefill(void* p, qsizetype n);
  QByteArray bytesAcrossRefill(qsizetype n);
  void readExactly(char* to, qsizetype n);  // from the device, past the buffer

  QIODevice& device_;
  qint64 size_;
  std::unique_ptr<char[]> buffer_;
  qsizetype capacity_;
  qsizetype len_ = 0, at_ = 0;  // bytes held, and the next one to hand out
  qint64 base_ = 0;             // file position of buffer_[0]
};

}  // namespace binio
