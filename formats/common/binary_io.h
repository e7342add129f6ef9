#pragma once
// Little-endian field readers and writers for the binary file formats. Fields are
// encoded one by one (never by copying a struct); a read past the end throws, so a
// truncated or lying file can never index outside its bytes.

#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace binio {

struct Truncated : std::runtime_error {
  Truncated() : std::runtime_error("file ends before its records do") {}
};

class Writer {
 public:
  QByteArray& bytes() { return out_; }
  void u8(std::uint8_t v) { out_.append(char(v)); }
  void i16(std::int16_t v) { raw(&v, 2); }
  void i32(std::int32_t v) { raw(&v, 4); }
  void f32(float v) { raw(&v, 4); }
  void f64(double v) { raw(&v, 8); }
  void boolean(bool v) { i16(v ? -1 : 0); }
  void zeros(int n) { out_.append(n, '\0'); }
  // Fixed-length text: cut to n bytes, blank-padded.
  void text(const QByteArray& ansi, int n) {
    const QByteArray cut = ansi.left(n);
    out_.append(cut);
    out_.append(n - int(cut.size()), ' ');
  }
  // Counted text: 16-bit byte count, then the bytes (cut to what the count can say).
  void string(const QByteArray& ansi) {
    const QByteArray cut = ansi.left(32767);
    i16(std::int16_t(cut.size()));
    out_.append(cut);
  }
  void append(const QByteArray& b) { out_.append(b); }

 private:
  void raw(const void* p, int n) {
    // The formats are little-endian, as is every machine this builds for.
    static_assert(std::endian::native == std::endian::little);
    out_.append(static_cast<const char*>(p), n);
  }
  QByteArray out_;
};

class Reader {
 public:
  explicit Reader(const QByteArray& bytes) : data_(bytes) {}
  qsizetype pos() const { return pos_; }
  qsizetype size() const { return data_.size(); }
  qsizetype remaining() const { return data_.size() - pos_; }
  bool atEnd() const { return pos_ >= data_.size(); }
  void need(qsizetype n) const {
    if (n < 0 || n > remaining()) throw Truncated();
  }
  std::uint8_t u8() { need(1); return std::uint8_t(data_[pos_++]); }
  std::int16_t i16() { std::int16_t v; raw(&v, 2); return v; }
  std::int32_t i32() { std::int32_t v; raw(&v, 4); return v; }
  float f32() { float v; raw(&v, 4); return v; }
  double f64() { double v; raw(&v, 8); return v; }
  bool boolean() { return i16() != 0; }
  void skip(qsizetype n) { need(n); pos_ += n; }
  QByteArray bytes(qsizetype n) { need(n); QByteArray b = data_.mid(pos_, n); pos_ += n; return b; }
  QByteArray text(int n) { return bytes(n); }
  // A negative count (a count above 32767 as written by a 16-bit writer) reads as unsigned.
  QByteArray string() { const std::uint16_t n = std::uint16_t(i16()); return bytes(n); }

 private:
  void raw(void* p, qsizetype n) {
    need(n);
    std::memcpy(p, data_.constData() + pos_, size_t(n));
    pos_ += n;
  }
  const QByteArray& data_;
  qsizetype pos_ = 0;
};

}  // namespace binio
