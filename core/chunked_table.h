#pragma once
// A table indexed like a vector whose memory follows what it holds: it keeps the logical
// size its growers give it (bounds, counts and indices stay what they were), but a block of
// records is allocated, with every record at its default, only when one of them is first
// reached through a non-const access. A table sized by the point bound for a file without
// routes then costs a pointer per block.

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

template <typename T, std::size_t kBlock = 4096>
class ChunkedTable {
 public:
  using value_type = T;
  ChunkedTable() = default;
  ChunkedTable(const ChunkedTable& other) { *this = other; }
  ChunkedTable(ChunkedTable&&) noexcept = default;
  ChunkedTable& operator=(ChunkedTable&&) noexcept = default;
  ChunkedTable& operator=(const ChunkedTable& other) {
    if (this == &other) return *this;
    size_ = other.size_;
    blocks_.clear();
    blocks_.resize(other.blocks_.size());
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      if (!other.blocks_[b]) continue;
      blocks_[b] = std::make_unique<T[]>(kBlock);
      for (std::size_t i = 0; i < kBlock; ++i) blocks_[b][i] = other.blocks_[b][i];
    }
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() {
    blocks_.clear();
    size_ = 0;
  }
  // Records past a smaller size go back to their default, so that growing again finds them
  // as a vector would.
  void resize(std::size_t n) {
    const std::size_t blocks = (n + kBlock - 1) / kBlock;
    if (n < size_) {
      blocks_.resize(blocks);
      if (n % kBlock != 0 && blocks_.back())
        for (std::size_t i = n % kBlock; i < kBlock; ++i) blocks_.back()[i] = T();
    } else {
      blocks_.resize(blocks);
    }
    size_ = n;
  }

  T& operator[](std::size_t i) {
    std::unique_ptr<T[]>& b = blocks_[i / kBlock];
    if (!b) b = std::make_unique<T[]>(kBlock);
    return b[i % kBlock];
  }
  const T& operator[](std::size_t i) const {
    const std::unique_ptr<T[]>& b = blocks_[i / kBlock];
    if (!b) return none();
    return b[i % kBlock];
  }

  // Bytes held by the blocks allocated so far.
  std::size_t memoryBytes() const {
    std::size_t n = blocks_.capacity() * sizeof(std::unique_ptr<T[]>);
    for (const auto& b : blocks_)
      if (b) n += kBlock * sizeof(T);
    return n;
  }

  template <typename Table, typename Ref>
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = std::remove_reference_t<Ref>*;
    using reference = Ref;

    Iterator() = default;
    Iterator(Table* table, difference_type i) : table_(table), i_(i) {}
    reference operator*() const { return (*table_)[std::size_t(i_)]; }
    pointer operator->() const { return &**this; }
    reference operator[](difference_type n) const { return (*table_)[std::size_t(i_ + n)]; }
    Iterator& operator++() { ++i_; return *this; }
    Iterator operator++(int) { Iterator t = *this; ++i_; return t; }
    Iterator& operator--() { --i_; return *this; }
    Iterator operator--(int) { Iterator t = *this; --i_; return t; }
    Iterator& operator+=(difference_type n) { i_ += n; return *this; }
    Iterator& operator-=(difference_type n) { i_ -= n; return *this; }
    friend Iterator operator+(Iterator a, difference_type n) { return a += n; }
    friend Iterator operator+(difference_type n, Iterator a) { return a += n; }
    friend Iterator operator-(Iterator a, difference_type n) { return a -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.i_ - b.i_; }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.i_ == b.i_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.i_ <=> b.i_; }

   private:
    Table* table_ = nullptr;
    difference_type i_ = 0;
  };
  using iterator = Iterator<ChunkedTable, T&>;
  using const_iterator = Iterator<const ChunkedTable, const T&>;
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, std::ptrdiff_t(size_)}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, std::ptrdiff_t(size_)}; }

 private:
  static const T& none() {
    static const T value{};
    return value;
  }
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::size_t size_ = 0;
};
