#pragma once
// The lines of a text file's ANSI bytes, ended by CR LF, CR or a lone LF (a last line without
// an end is a line too), each turned into text only when asked for: the reader holds the
// bytes and one offset a line, so its memory stays near the file's size. A line longer than
// its format can hold makes the whole file damaged, found before any line is converted.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <vector>

namespace textfile {

class Lines {
 public:
  Lines() = default;
  // False, holding no lines, when a line has more than maxBytes bytes.
  bool Split(const QByteArray& bytes, qsizetype maxBytes);

  size_t size() const { return starts_.empty() ? 0 : starts_.size() - 1; }
  bool empty() const { return size() == 0; }
  // Line i from 0, converted from ANSI.
  QString operator[](size_t i) const;
  // Its length in bytes (ANSI: one a character).
  qsizetype Length(size_t i) const;

  class Iterator {
   public:
    Iterator(const Lines& lines, size_t at) : lines_(&lines), at_(at) {}
    QString operator*() const { return (*lines_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return at_ != o.at_; }

   private:
    const Lines* lines_;
    size_t at_;
  };
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, size()}; }

 private:
  qsizetype endOf(size_t i) const;
  QByteArray bytes_;
  std::vector<qsizetype> starts_;  // one a line, then the end of the bytes
};

}  // namespace textfile
