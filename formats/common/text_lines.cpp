/*
 * Records where each line of a file's bytes begins, so that indexing a line can find its end
 * between two offsets, strip the line end and convert just that piece.
 */
#include "formats/common/text_lines.h"

#include "platform/ansi.h"

#include <string_view>

namespace textfile {

bool Lines::Split(const QByteArray& bytes, qsizetype maxBytes) {
  bytes_.clear();
  starts_.clear();
  std::vector<qsizetype> starts;
  const char* p = bytes.constData();
  const qsizetype n = bytes.size();
  qsizetype start = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const char c = p[i];
    if (c != '\r' && c != '\n') continue;
    if (i - start > maxBytes) return false;
    starts.push_back(start);
    if (c == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (n - start > maxBytes) return false;
  // The bytes ab CR LF cd give the offsets 0 and 4, then 6 for the size. A file that ends in a
  // line end gets no empty line after it.
  if (start < n) starts.push_back(start);
  starts.push_back(n);
  starts_ = std::move(starts);
  bytes_ = bytes;
  return true;
}

qsizetype Lines::endOf(size_t i) const {
  const qsizetype start = starts_[i];
  qsizetype end = starts_[i + 1];
  const char* p = bytes_.constData();
  // Takes off one line end and no more: CR LF, a lone LF or a lone CR.
  if (end > start && p[end - 1] == '\n') --end;
  else if (end > start && p[end - 1] == '\r') return end - 1;
  if (end > start && p[end - 1] == '\r' && end == starts_[i + 1] - 1) --end;
  return end;
}

QString Lines::operator[](size_t i) const {
  if (i >= size()) return QString();
  return ansi::toUnicode(std::string_view(bytes_.constData() + starts_[i], size_t(endOf(i) - starts_[i])));
}

qsizetype Lines::Length(size_t i) const { return i < size() ? endOf(i) - starts_[i] : 0; }

}  // namespace textfile
