#pragma once
// Reading a map or catalog file: every read is checked against the file's size first.

#include <cstdint>
#include <cstdio>
#include <string>

namespace vmap {

class MapFile {
 public:
  MapFile() = default;
  MapFile(const MapFile&) = delete;
  MapFile& operator=(const MapFile&) = delete;
  ~MapFile() { close(); }
  bool open(const std::string& path) {
    close();
    f_ = std::fopen(path.c_str(), "rb");
    if (!f_) return false;
    if (std::fseek(f_, 0, SEEK_END) != 0) return close(), false;
    const long long n = ftello(f_);
    if (n < 0) return close(), false;
    size_ = std::uint64_t(n);
    return true;
  }
  void close() {
    if (f_) std::fclose(f_);
    f_ = nullptr;
    size_ = 0;
  }
  std::uint64_t size() const { return size_; }
  // Reads n bytes at offset, or nothing when they do not all lie in the file.
  bool read(std::uint64_t offset, std::uint64_t n, void* out) {
    if (!f_ || offset > size_ || n > size_ - offset) return false;
    if (n == 0) return true;
    if (fseeko(f_, off_t(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, size_t(n), f_) == size_t(n);
  }

 private:
  std::FILE* f_ = nullptr;
  std::uint64_t size_ = 0;
};

}  // namespace vmap
